#pragma once

#include "harness/HeadlessHarness.h"
#include "platform/http/HttpClientConfig.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kwibo {

// The harness's options with the groups the tests and tools set together
// named: a screen scaled as start-up scales the app, the web API the
// runtime talks to, what its client trusts and how long it waits, the
// storage folder. Each setter returns the options, so one expression
// builds them; they pass to HeadlessHarness as they are, and every field
// stays at hand for what no setter names.
struct HarnessOptions : platform::HeadlessHarness::Options {
    // A full screen of width x height pixels at the stage and bitmap scales
    // start-up picks for it (ScreenMetrics). A size that is not positive
    // throws std::invalid_argument.
    static HarnessOptions appScreen(int width, int height);

    // Client limits against a loopback server. Quick: a stalled server
    // ends a test within about a second. Patient: held replies wait for
    // the test's frames, which take real time on a loaded machine, so no
    // transfer may time out before its release.
    static platform::HttpClientConfig quickClient(std::string caFile);
    static platform::HttpClientConfig patientClient(std::string caFile);

    // The stage's colour where nothing is drawn.
    HarnessOptions& background(std::uint32_t rgb);
    // The framework waits for the app to start it, as the app's entry has it.
    HarnessOptions& unstarted();
    // A real window instead of the headless surface (still virtual time).
    HarnessOptions& inWindow();
    // The web API's base URL instead of the market's; none keeps the market's.
    HarnessOptions& webApi(std::optional<std::string> url);
    // A PEM bundle the client trusts instead of the build's.
    HarnessOptions& trusting(std::string caFile);
    HarnessOptions& client(platform::HttpClientConfig config);
    HarnessOptions& storage(std::filesystem::path folder);
};

} // namespace kwibo
