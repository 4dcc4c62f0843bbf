#pragma once

#include "app/model/service/JSONWebserviceURLLoader.h"
#include "platform/http/FormFields.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpCompleteEvent.h"
#include "platform/http/HttpErrorEvent.h"
#include "platform/http/HttpHeaders.h"
#include "platform/http/HttpResponseStatusEvent.h"
#include "platform/http/HttpStatusEvent.h"
#include "platform/signals/Signal.h"
#include "platform/signals/Trackable.h"

#include <memory>
#include <optional>
#include <string>

namespace kwibo {

// Carries one request of the web service: a form-encoded POST through the
// app's one HTTP client (the runtime's, which the frame loop polls and
// whose cookie store keeps the session), the reply's
// max-age, and whatever the client reports, passed on as it comes through
// four signals tagged with the call id. It judges nothing itself.
class JSONWebService : public platform::Trackable {
public:
    // The client must outlive the transport.
    JSONWebService(int id, platform::HttpClient& httpClient);
    ~JSONWebService() override;

    // No fields sends a POST without a body.
    void sendPostRequestWithURLVariables(const std::string& url,
                                         const std::optional<platform::FormFields>& postVariables);

    int id() const { return _id; }
    int maxAge() const { return _maxAgeValue; }
    const JSONWebserviceURLLoader* loader() const { return _loader.get(); }
    // The final event has been reported.
    bool isFinished() const { return _finished; }

    // The completion (its text is the whole body), the call id, the max-age.
    platform::Signal<platform::HttpCompleteEvent&, int, int> jsonWebServiceCompleteSignal;
    platform::Signal<platform::HttpErrorEvent&, int> jsonWebServiceIOErrorSignal;
    platform::Signal<platform::HttpErrorEvent&, int> jsonWebServiceSecurityErrorSignal;
    platform::Signal<platform::HttpStatusEvent&, int> jsonWebServiceHttpStatus;

    // The max-age that the headers set, walked in order: the last
    // "Cache-Control" (exact case) holding "max-age=" decides; the rest
    // after the first "max-age=" must be one number, else 0.
    static int maxAgeFromHeaders(const platform::HttpHeaders& headers);

private:
    void onStatus(platform::HttpStatusEvent& event);
    void onResponseStatus(platform::HttpResponseStatusEvent& event);
    void onComplete(platform::HttpCompleteEvent& event);
    void onError(platform::HttpErrorEvent& event);

    int _id;
    platform::HttpClient& _httpClient;
    int _maxAgeValue = 0;
    bool _finished = false;
    std::unique_ptr<JSONWebserviceURLLoader> _loader;
};

} // namespace kwibo
