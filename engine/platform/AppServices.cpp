#include "engine/platform/AppServices.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Settings.hpp"
#include "engine/platform/LinkOpener.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <chrono>
#include <ctime>

namespace candy {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Addresses reach the system's URL handler, so only web and store pages pass, judged by a strict
// reading of the scheme (letter, then letters, digits, "+", "-", "."; case does not matter) and
// nothing that could split or disguise the address: no spaces or control characters anywhere.
// The scheme in lower case, or "" when the address does not start with one.
std::string schemeOf(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        const bool fits =
            isAsciiLetter(c) || (i > 0 && (isAsciiDigit(c) || c == '+' || c == '-' || c == '.'));
        if (!fits) return {};
        scheme += asciiLower(c);
    }
    return scheme;
}

bool isWebScheme(const std::string& scheme) {
    return scheme == "http" || scheme == "https";
}
bool isStoreScheme(const std::string& scheme) {
    return scheme == "market" || scheme == "amzn" || scheme == "itms-apps";
}

bool isAllowedAddress(std::string_view url) {
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return false;
    }
    const std::string scheme = schemeOf(url);
    const bool web = isWebScheme(scheme);
    if (!web && !isStoreScheme(scheme)) return false;

    std::string_view rest = url.substr(url.find(':') + 1);
    if (!rest.starts_with("//")) return false;
    rest.remove_prefix(2);
    // A web address needs a host; a store address needs something to open.
    return web ? rest.find_first_of("/?#") != 0 && !rest.empty() : !rest.empty();
}

// Log lines are one line each: control characters (and the backslash, to keep it unambiguous)
// are written as escapes.
std::string escapeForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                out += fmt::format("\\x{:02x}", c);
            } else {
                out += ch;
            }
        }
    }
    return out;
}

bool isRealDate(Date d) {
    using namespace std::chrono;
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return false;
    return year_month_day{year{d.year}, month{static_cast<unsigned>(d.month)},
                          day{static_cast<unsigned>(d.day)}}
        .ok();
}

} // namespace

AppServices::AppServices(const Settings& settings, Log& log) : settings_(settings), log_(log) {}

bool AppServices::isOpenable(std::string_view url) {
    return isAllowedAddress(url);
}

bool AppServices::hasOpenableScheme(std::string_view url) {
    const std::string scheme = schemeOf(url);
    return isWebScheme(scheme) || isStoreScheme(scheme);
}

bool AppServices::openURL(std::string_view url) {
    if (!isAllowedAddress(url)) {
        log_.error(fmt::format("Refused to open address: {}", escapeForLog(url)));
        return false;
    }
    openedURLs_.emplace_back(url);
    if (!settings_.getBool("app.openUrlInBrowser")) return true;
    if (std::string why; !openLinkOutside(openedURLs_.back(), why)) {
        log_.error(fmt::format("Could not open address: {} ({})", escapeForLog(url), why));
        return false;
    }
    return true;
}

std::string AppServices::bundleIdentifier() const {
    return settings_.getString("app.bundleIdentifier");
}
std::string AppServices::platformName() const {
    return settings_.getString("app.platform");
}
bool AppServices::isDevelopmentBuild() const {
    return settings_.getBool("app.developmentBuild");
}

Date AppServices::today() const {
    if (todayFixed_) return fixedToday_;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return fixedToday_;
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool AppServices::setToday(Date date) {
    if (!isRealDate(date)) {
        log_.error(fmt::format("Refused to set today's date to {}-{}-{}: no such date", date.year, date.month,
                               date.day));
        return false;
    }
    fixedToday_ = date;
    todayFixed_ = true;
    return true;
}

void AppServices::setScreenSleepTimeout(int timeout) {
    screenSleepTimeout_ = timeout;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    // SDL can only keep the screen awake or leave it to the system; a timeout in seconds is the
    // system's business.
    if (timeout == kSleepNever) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

} // namespace candy
