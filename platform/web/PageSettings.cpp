/*
 * Splits the page's query at each '&' and '=' and fills the settings from the keys it knows. A bad
 * value is logged and leaves the setting as it was, so of repeated keys the last good one counts.
 */
#include "platform/web/PageSettings.h"

#include <string>

#include "engine/core/FromChars.h"
#include "engine/core/Log.h"

namespace web {

namespace {

// The whole text must be a number: "7x" fails, and out is written only on success.
template <typename T>
bool Parse(std::string_view text, T& out) {
    T value{};
    const auto [end, ec] = engine::FromChars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

}  // namespace

PageSettings PageSettings::FromQuery(std::string_view query) {
    PageSettings s;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const std::size_t eq = pair.find('=');
        const std::string_view key = pair.substr(0, eq);
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
        bool ok = true;
        if (key == "seed") {
            ok = Parse(value, s.seed);
        } else if (key == "matchSeconds") {
            float seconds = 0.0f;
            // Checked in a local first, so a value out of range, or NaN, never reaches the
            // settings.
            ok = Parse(value, seconds) && seconds > 0.0f && seconds <= 3600.0f;
            if (ok) s.matchSeconds = seconds;
        } else if (key == "software") {
            // Only "0" turns it off; a bare "software" turns it on.
            s.software = value != "0";
        } else {
            continue;  // the page's own parameters, and anything a link adds
        }
        if (!ok) engine::Log::Line("page: ignored " + std::string(pair));
    }
    return s;
}

}  // namespace web
