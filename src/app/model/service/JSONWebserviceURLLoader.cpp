#include "app/model/service/JSONWebserviceURLLoader.h"

namespace kwibo {

platform::HttpRequest& JSONWebserviceURLLoader::load(platform::HttpClient& client)
{
    // The client keeps one cookie store for every request, so the session
    // cookie of the login goes back with every later call.
    _request = client.post(currentURLRequest.url, currentURLRequest.data);
    return *_request;
}

} // namespace kwibo
