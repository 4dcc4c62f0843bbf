#include "app/model/service/JSONWebserviceURLLoader.h"

namespace kwibo {

platform::HttpRequest& JSONWebserviceURLLoader::load(platform::HttpClient& client)
{
    // The client keeps one cookie store for every request, so the session
    // cookie of the login goes back with every later call. HTTP/1.1 keeps
    // header names as the server wrote them: the max-age is read from
    // "Cache-Control" spelt exactly so.
    _request = client.post(currentURLRequest.url, currentURLRequest.data, platform::HttpVersion::Http11);
    return *_request;
}

} // namespace kwibo
