#include "app/model/service/JSONWebService.h"

#include "platform/text/NumberReader.h"

#include <string_view>
#include <utility>

namespace kwibo {

using namespace platform;

JSONWebService::JSONWebService(int id, HttpClient& httpClient) : _id(id), _httpClient(httpClient) {}

JSONWebService::~JSONWebService() = default;

void JSONWebService::sendPostRequestWithURLVariables(const std::string& url,
                                                     const std::optional<FormFields>& postVariables)
{
    _loader = std::make_unique<JSONWebserviceURLLoader>();
    _loader->currentURLRequest.url = url;
    _loader->currentURLRequest.method = "POST";
    if (postVariables) {
        _loader->currentURLRequest.data = *postVariables;
    }
    auto& request = _loader->load(_httpClient);
    // Events come only from later polls, so listening after the start
    // loses nothing.
    request.addEventListener(HttpStatusEvent::HTTP_STATUS, this, &JSONWebService::onStatus);
    request.addEventListener(HttpResponseStatusEvent::HTTP_RESPONSE_STATUS, this, &JSONWebService::onResponseStatus);
    request.addEventListener(HttpCompleteEvent::COMPLETE, this, &JSONWebService::onComplete);
    request.addEventListener(HttpErrorEvent::IO_ERROR, this, &JSONWebService::onError);
    request.addEventListener(HttpErrorEvent::SECURITY_ERROR, this, &JSONWebService::onError);
}

int JSONWebService::maxAgeFromHeaders(const HttpHeaders& headers)
{
    constexpr std::string_view marker = "max-age=";
    int maxAge = 0;
    for (const auto& [name, value] : headers) {
        if (name != "Cache-Control") {
            continue;
        }
        const auto at = value.find(marker);
        if (at == std::string::npos) {
            continue;
        }
        // For "private, max-age=600" the marker is found at 9, so the text from 17 on, "600", is
        // read. A later Cache-Control without the marker leaves this value as it is.
        maxAge = NumberReader::toInt32(std::string_view(value).substr(at + marker.size()));
    }
    return maxAge;
}

// Listeners may drop this transport (its request has ended): each handler
// dispatches last, and a signal destroyed by its own listener stops there.

void JSONWebService::onStatus(HttpStatusEvent& event)
{
    jsonWebServiceHttpStatus.dispatch(event, _id);
}

void JSONWebService::onResponseStatus(HttpResponseStatusEvent& event)
{
    // Every reply starts from 0: headers without a max-age give none.
    _maxAgeValue = maxAgeFromHeaders(event.headers());
}

void JSONWebService::onComplete(HttpCompleteEvent& event)
{
    _finished = true;
    _loader->data = event.text();
    jsonWebServiceCompleteSignal.dispatch(event, _id, _maxAgeValue);
}

void JSONWebService::onError(HttpErrorEvent& event)
{
    _finished = true;
    if (event.type() == HttpErrorEvent::SECURITY_ERROR) {
        jsonWebServiceSecurityErrorSignal.dispatch(event, _id);
    } else {
        jsonWebServiceIOErrorSignal.dispatch(event, _id);
    }
}

} // namespace kwibo
