#include "platform/http/HttpClient.h"

#include "platform/http/HttpClientCore.h"

#include <utility>

#ifndef KWIBO_CA_BUNDLE
#define KWIBO_CA_BUNDLE ""
#endif

namespace kwibo::platform {

HttpClient::HttpClient(HttpClientConfig config) : core_(std::make_shared<HttpClientCore>(std::move(config))) {}

HttpClient::~HttpClient()
{
    // A poll under way keeps the core until it returns; close it now so it
    // dispatches nothing more.
    core_->close();
}

std::shared_ptr<HttpRequest> HttpClient::post(const std::string& url, const FormFields& fields, HttpVersion version)
{
    return core_->post(url, fields, version);
}

std::shared_ptr<HttpRequest> HttpClient::get(const std::string& url, HttpVersion version)
{
    return core_->get(url, version);
}

std::shared_ptr<HttpRequest> HttpClient::readLocalText(const std::filesystem::path& path)
{
    return core_->readLocalText(path);
}

void HttpClient::poll()
{
    // The poll holds the core itself: a listener may destroy this client.
    core_->poll();
}

std::size_t HttpClient::pendingCount() const
{
    return core_->pendingCount();
}

std::chrono::milliseconds HttpClient::nextTimeout() const
{
    return core_->nextTimeout();
}

void HttpClient::waitForActivity(std::chrono::milliseconds maxWait)
{
    core_->waitForActivity(maxWait);
}

const HttpClientConfig& HttpClient::config() const
{
    return core_->config();
}

std::string HttpClient::buildCaBundle()
{
    return KWIBO_CA_BUNDLE;
}

} // namespace kwibo::platform
