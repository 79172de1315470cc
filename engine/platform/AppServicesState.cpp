/*
 * Shows the app services to scripts as properties. Getters read through the view's app pointer at
 * each access, so it must be set before any property is used. Setters return an error text, or an
 * empty string on success; only the date accepts a value.
 */
#include "engine/platform/AppServicesState.hpp"

#include "engine/platform/AppServices.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <fmt/format.h>

namespace candy {

namespace {
std::string readOnly() {
    return "is set by the game, not by a script";
}
} // namespace

void AppServicesView::bind(ClassBuilder<AppServicesView>& c) {
    using V = AppServicesView;
    c.property<std::vector<std::string>>(
        "openedURLs", [](const V& v) { return v.app->openedURLs(); },
        [](V&, const std::vector<std::string>&) { return readOnly(); });
    // The empty check is needed because back() on an empty vector is undefined.
    c.property<std::string>(
        "lastOpenedURL",
        [](const V& v) { return v.app->openedURLs().empty() ? std::string() : v.app->openedURLs().back(); },
        [](V&, const std::string&) { return readOnly(); });
    c.property<bool>(
        "quitRequested", [](const V& v) { return v.app->quitRequested(); },
        [](V&, const bool&) { return readOnly(); });
    c.property<int>(
        "screenSleepTimeout", [](const V& v) { return v.app->screenSleepTimeout(); },
        [](V&, const int&) { return readOnly(); });
    // Scripts fix the date so that runs that depend on it stay reproducible: "2026-12-22".
    c.property<std::string>(
        "today",
        [](const V& v) {
            Date d = v.app->today();
            return fmt::format("{:04}-{:02}-{:02}", d.year, d.month, d.day);
        },
        [](V& v, const std::string& text) {
            Date d;
            // The date is set only once all three numbers are read. "2026-02-30" parses, but
            // setToday refuses it, so the script gets the same error text as for malformed input.
            if (std::sscanf(text.c_str(), "%d-%d-%d", &d.year, &d.month, &d.day) != 3 || !v.app->setToday(d))
                return std::string("expected a date YYYY-MM-DD");
            return std::string();
        });
}

} // namespace candy
