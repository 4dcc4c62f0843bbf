/*
 * Writes an analytics hit as one line of debug text. send() passes the hit to format(), which is
 * static and keeps no state, so the text can be had without writing it. Texts taken from the hit
 * are filtered on the way in, so a line break inside one cannot split the line.
 */
#include "platform/analytics/AnalyticsDebugSink.h"

#include "platform/debug/DebugConsole.h"

namespace kwibo::platform {
namespace {

// Texts come from locales and the server: keep each hit on one line.
std::string printable(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters; with the cast, UTF-8 text passes unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            c = '?';
        }
    }
    return out;
}

} // namespace

void AnalyticsDebugSink::send(const AnalyticsHit& hit)
{
    DebugConsole::line(format(hit));
}

std::string AnalyticsDebugSink::format(const AnalyticsHit& hit)
{
    std::string line = "analytics: ";
    if (hit.kind == AnalyticsHit::Kind::Pageview) {
        line += "pageview " + printable(hit.path);
    } else {
        line += "event " + printable(hit.category) + " " + printable(hit.action);
        // An empty label is still printed, as a pair of quotes; only an unset one is left out.
        if (hit.label) {
            line += " label \"" + printable(*hit.label) + "\"";
        }
    }
    if (!hit.customVars.empty()) {
        line += " [";
        for (std::size_t i = 0; i < hit.customVars.size(); ++i) {
            const auto& var = hit.customVars[i];
            line +=
                (i > 0 ? ", " : "") + std::to_string(var.slot) + " " + printable(var.name) + "=" + printable(var.value);
        }
        line += "]";
    }
    return line;
}

} // namespace kwibo::platform
