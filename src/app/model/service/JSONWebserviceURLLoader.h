#pragma once

#include "platform/http/FormFields.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpRequest.h"

#include <memory>
#include <string>

namespace kwibo {

// What a transport asks for: kept beside the load so the reply can be
// matched with its request.
struct URLRequest {
    std::string url;
    std::string method = "POST";
    platform::FormFields data;
};

// The HTTP client's load of one request, with the request it loads kept
// beside it and the reply text once the load has completed.
class JSONWebserviceURLLoader {
public:
    URLRequest currentURLRequest;
    // The body as text, set when the load completes.
    std::string data;

    // Starts the POST on the client, over HTTP/1.1; the returned request
    // reports on the client's later polls.
    platform::HttpRequest& load(platform::HttpClient& client);

    platform::HttpRequest* request() const { return _request.get(); }

private:
    std::shared_ptr<platform::HttpRequest> _request;
};

} // namespace kwibo
