/*
 * Builds harness options as a chain: a starting value, then setters that write one field each and
 * return the same object by reference. Some setters write the harness's own fields, others the
 * nested runtime options that the harness copies when it makes its Runtime. The two client
 * functions only return a config, which counts once it is given to client().
 */
#include "harness/HarnessOptions.h"

#include "app/model/constants/ScreenMetrics.h"

#include <chrono>
#include <stdexcept>
#include <utility>

namespace kwibo {

HarnessOptions HarnessOptions::appScreen(int width, int height)
{
    const auto metrics = ScreenMetrics::compute(width, height);
    if (!metrics) {
        throw std::invalid_argument("HarnessOptions: screen size must be positive");
    }
    HarnessOptions o;
    o.pixelWidth = width;
    o.pixelHeight = height;
    // Two separate scales: the first sets how many pixels make a stage point, the second which
    // bitmap scale is used.
    o.contentScale = static_cast<float>(metrics->stageScaleFactor);
    o.assetScale = static_cast<float>(metrics->contentScaleFactor);
    return o;
}

platform::HttpClientConfig HarnessOptions::quickClient(std::string caFile)
{
    platform::HttpClientConfig config;
    config.caBundle = std::move(caFile);
    config.connectTimeout = std::chrono::milliseconds(1000);
    // A stalled transfer meets this 1 s limit before the 3 s total.
    config.lowSpeedTime = std::chrono::seconds(1);
    config.totalTimeout = std::chrono::milliseconds(3000);
    return config;
}

platform::HttpClientConfig HarnessOptions::patientClient(std::string caFile)
{
    platform::HttpClientConfig config;
    config.caBundle = std::move(caFile);
    config.connectTimeout = std::chrono::milliseconds(1000);
    config.lowSpeedTime = std::chrono::seconds(20);
    config.totalTimeout = std::chrono::milliseconds(40000);
    return config;
}

HarnessOptions& HarnessOptions::background(std::uint32_t rgb)
{
    stageColor = rgb;
    return *this;
}

HarnessOptions& HarnessOptions::unstarted()
{
    start = false;
    return *this;
}

HarnessOptions& HarnessOptions::inWindow()
{
    window = true;
    return *this;
}

HarnessOptions& HarnessOptions::webApi(std::optional<std::string> url)
{
    // An empty optional also overwrites a URL set earlier in the chain.
    runtime.apiUrl = std::move(url);
    return *this;
}

HarnessOptions& HarnessOptions::trusting(std::string caFile)
{
    runtime.caFile = std::move(caFile);
    return *this;
}

HarnessOptions& HarnessOptions::client(platform::HttpClientConfig config)
{
    // Replaces the whole config, so limits set in runtime.http before this call are lost.
    runtime.http = std::move(config);
    return *this;
}

HarnessOptions& HarnessOptions::storage(std::filesystem::path folder)
{
    runtime.storageDirectory = std::move(folder);
    return *this;
}

} // namespace kwibo
