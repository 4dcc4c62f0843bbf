/*
 * Lets a caller end a request early and turns a finished outcome into events. Cancelling and
 * destruction both reach the core by id, through a weak reference, and do nothing more once the
 * core is gone. Delivery runs status, response, then one final event, and checks before each step
 * because a listener may cancel, drop the request or close the client.
 */
#include "platform/http/HttpRequest.h"

#include "platform/http/HttpClientCore.h"
#include "platform/http/HttpCompleteEvent.h"
#include "platform/http/HttpErrorEvent.h"
#include "platform/http/HttpOutcome.h"
#include "platform/http/HttpResponseStatusEvent.h"
#include "platform/http/HttpStatusEvent.h"

#include <utility>

namespace kwibo::platform {

HttpRequest::HttpRequest(Kind kind, std::string url, HttpVersion version, std::weak_ptr<HttpClientCore> core,
                         std::uint64_t id)
    : kind_(kind), url_(std::move(url)), version_(version), core_(std::move(core)), id_(id)
{}

HttpRequest::~HttpRequest()
{
    if (auto core = core_.lock()) {
        core->abandon(id_);
    }
}

void HttpRequest::cancel()
{
    if (cancelled_) {
        return;
    }
    // Set before the core is told, so a delivery already under way stops at its next check.
    cancelled_ = true;
    if (auto core = core_.lock()) {
        core->abandon(id_);
    }
}

bool HttpRequest::wanted(const std::shared_ptr<HttpRequest>& self)
{
    // The caller's own reference counts as one: 2 means somebody else still holds the request, 1
    // means the last owner let go.
    return !self->cancelled_ && self.use_count() > 1;
}

void HttpRequest::deliver(const std::shared_ptr<HttpRequest>& self, HttpOutcome& outcome,
                          const std::shared_ptr<HttpClientCore>& core)
{
    auto goOn = [&] { return !core->isClosed() && wanted(self); };
    if (!goOn()) {
        return;
    }
    self->finished_ = true;
    if (outcome.network) {
        HttpStatusEvent status(outcome.status);
        self->dispatchEvent(status);
        if (!goOn()) {
            return;
        }
        if (outcome.hasResponse) {
            // Headers and address are moved out, while the status stays readable for the complete
            // event below.
            HttpResponseStatusEvent response(outcome.status, std::move(outcome.headers),
                                             std::move(outcome.responseUrl));
            self->dispatchEvent(response);
            if (!goOn()) {
                return;
            }
        }
    }
    switch (outcome.end) {
    case HttpOutcome::End::Complete: {
        HttpCompleteEvent complete(outcome.status, std::move(outcome.body));
        self->dispatchEvent(complete);
        break;
    }
    case HttpOutcome::End::IoError: {
        HttpErrorEvent error(HttpErrorEvent::IO_ERROR, std::move(outcome.message));
        self->dispatchEvent(error);
        break;
    }
    case HttpOutcome::End::SecurityError: {
        HttpErrorEvent error(HttpErrorEvent::SECURITY_ERROR, std::move(outcome.message));
        self->dispatchEvent(error);
        break;
    }
    }
}

} // namespace kwibo::platform
