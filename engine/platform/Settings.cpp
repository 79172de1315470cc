#include "engine/platform/Settings.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <optional>

namespace candy {

namespace {

using nlohmann::json;

// Every known setting with its default. The default's JSON type is the type the key must keep.
// app.dataDir: empty means $XDG_DATA_HOME/candyshop, else ~/.local/share/candyshop.
// app.openUrlInBrowser: the headless runner turns it off so that no browser opens.
// ads.*: the simulated ad network. fill is "always", "never" or a repeating pattern of y (filled)
// and n (no fill) such as "yyn"; loadFrames is the frames from a load request to its answer;
// fullscreenCloseSeconds is the real time after which a headless full-screen ad closes itself;
// the test units stand in for every unit identifier in development builds.
// window.*: the window's size when --window is not given, whether it starts full screen, and
// whether the light casts shadows (off spares a slow, GPU-less machine a pass a frame).
// ads.units.*: unit identifiers per store; a non-empty one replaces the facade's level data.
// render.pictureCacheMB: decoded pictures kept for scenes loaded again (megabytes; 0 keeps none).
// app.stats: frame times summed up in the log at exit (--stats).
// store.*: hosts of the store pages that the game opens, and the publisher's developer account
// name that the more-games page lists.
constexpr const char* kDefaultTable = R"({
    "app.bundleIdentifier": "com.candyshop.builders",
    "app.platform": "Android",
    "app.store": "google",
    "app.developmentBuild": false,
    "app.openUrlInBrowser": true,
    "app.dataDir": "",
    "window.width": 1280,
    "window.height": 720,
    "window.fullscreen": false,
    "window.shadows": true,
    "render.pictureCacheMB": 64,
    "app.stats": false,
    "ads.fill": "always",
    "ads.loadFrames": 30,
    "ads.fullscreenCloseSeconds": 1.0,
    "ads.testUnit.banner": "test-unit/banner",
    "ads.testUnit.native": "test-unit/native",
    "ads.testUnit.interstitial": "test-unit/interstitial",
    "ads.testUnit.rewarded": "test-unit/rewarded",
    "ads.rewardType": "coins",
    "ads.rewardAmount": 10.0,
    "ads.units.google.banner": "",
    "ads.units.google.interstitial": "",
    "ads.units.google.native": "",
    "ads.units.google.houseInterstitial": "",
    "ads.units.google.rewarded": "",
    "ads.units.amazon.banner": "",
    "ads.units.amazon.interstitial": "",
    "ads.units.amazon.native": "",
    "ads.units.amazon.houseInterstitial": "",
    "ads.units.amazon.rewarded": "",
    "store.googleHost": "play.google.com",
    "store.amazonHost": "www.amazon.com",
    "store.developerAccount": "Candy Shop Builders Studio"
})";

bool fitsInt(const json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        return n >= INT_MIN && n <= INT_MAX;
    }
    return false;
}

bool fitsType(const json& defaultValue, const json& v) {
    if (defaultValue.is_boolean()) return v.is_boolean();
    if (defaultValue.is_number_integer()) return fitsInt(v);
    if (defaultValue.is_number()) return v.is_number();
    if (defaultValue.is_string()) return v.is_string();
    if (defaultValue.is_array()) return v.is_array();
    if (defaultValue.is_object()) return v.is_object();
    return true;
}

const char* typeName(const json& defaultValue) {
    if (defaultValue.is_boolean()) return "true or false";
    if (defaultValue.is_number_integer()) return "a whole number that fits in 32 bits";
    if (defaultValue.is_number()) return "a number";
    if (defaultValue.is_string()) return "a text in quotes";
    if (defaultValue.is_array()) return "a list";
    return "an object";
}

std::string typeError(const std::string& key, const json& defaultValue, const json& v) {
    std::string shown = v.dump();
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    return fmt::format("\"{}\" should be {}, not {}", key, typeName(defaultValue), shown);
}

// Flattens `source` into dotted keys of `out`, checking known keys' types. Stops at the first
// bad value.
bool mergeFlat(const json& source, const std::string& prefix, json& out, std::string& error) {
    const json& table = Settings::defaultTable();
    for (const auto& [name, value] : source.items()) {
        const std::string key = prefix.empty() ? name : prefix + "." + name;
        const auto known = table.find(key);
        if (known == table.end()) {
            if (value.is_object()) {
                if (!mergeFlat(value, key, out, error)) return false;
            } else {
                out[key] = value;
            }
            continue;
        }
        if (!fitsType(*known, value)) {
            error = typeError(key, *known, value);
            return false;
        }
        out[key] = value;
    }
    return true;
}

template <class T> std::optional<T> readAs(const json& object, std::string_view key) {
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) return it->template get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) return it->template get<bool>();
    } else if constexpr (std::is_same_v<T, int>) {
        if (fitsInt(*it)) return it->template get<int>();
    } else {
        if (it->is_number()) return it->template get<T>();
    }
    return std::nullopt;
}

template <class T> T read(const json& values, std::string_view key, T fallback) {
    if (auto v = readAs<T>(values, key)) return *v;
    if (auto v = readAs<T>(Settings::defaultTable(), key)) return *v;
    return fallback;
}

// nlohmann reports the byte where parsing stopped; people want the line.
int lineOfByte(const std::string& text, std::size_t byte) {
    const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// The reason part of a nlohmann message, without its "[json.exception...] parse error at ..." lead.
std::string parseReason(const std::string& what) {
    const auto lead = what.find("parse error");
    const auto colon = what.find(": ", lead == std::string::npos ? 0 : lead);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

} // namespace

Settings::Settings() : values_(defaultTable()) {}

Settings Settings::defaults() {
    return Settings();
}

const json& Settings::defaultTable() {
    static const json table = json::parse(kDefaultTable);
    return table;
}

bool Settings::loadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("Cannot read settings file {}", path);
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = fmt::format("Cannot read settings file {}", path);
        return false;
    }

    json parsed;
    try {
        parsed = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        error = fmt::format("Settings file {}, line {}: not valid JSON: {}", path, lineOfByte(text, e.byte),
                            parseReason(e.what()));
        return false;
    } catch (const json::exception& e) {
        error = fmt::format("Settings file {}: not valid JSON: {}", path, parseReason(e.what()));
        return false;
    }
    if (!parsed.is_object()) {
        error = fmt::format("Settings file {} should hold a JSON object, not {}", path, parsed.type_name());
        return false;
    }

    json merged = values_;
    std::string why;
    if (!mergeFlat(parsed, "", merged, why)) {
        error = fmt::format("Settings file {}: {}", path, why);
        return false;
    }
    values_ = std::move(merged);
    return true;
}

bool Settings::applyOverride(std::string_view keyEqualsValue, std::string& error) {
    const auto equals = keyEqualsValue.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        error = fmt::format("Setting \"{}\" should look like key=value", keyEqualsValue);
        return false;
    }
    const std::string key(keyEqualsValue.substr(0, equals));
    const std::string_view text = keyEqualsValue.substr(equals + 1);

    json value = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    const auto known = defaultTable().find(key);
    // "--set app.bundleIdentifier=123" means the text 123, not a number the key cannot hold.
    const bool wantsText = known != defaultTable().end() && known->is_string();
    if (value.is_discarded() || (wantsText && !value.is_string())) value = std::string(text);

    json single = json::object();
    single[key] = std::move(value);
    json merged = values_;
    std::string why;
    if (!mergeFlat(single, "", merged, why)) {
        error = fmt::format("Setting {}: {}", keyEqualsValue, why);
        return false;
    }
    values_ = std::move(merged);
    return true;
}

std::string Settings::getString(std::string_view key) const {
    return read<std::string>(values_, key, {});
}
std::string Settings::getString(std::string_view key, std::string_view fallback) const {
    return read<std::string>(values_, key, std::string(fallback));
}
int Settings::getInt(std::string_view key) const {
    return read<int>(values_, key, 0);
}
int Settings::getInt(std::string_view key, int fallback) const {
    return read<int>(values_, key, fallback);
}
float Settings::getFloat(std::string_view key) const {
    return read<float>(values_, key, 0.0f);
}
float Settings::getFloat(std::string_view key, float fallback) const {
    return read<float>(values_, key, fallback);
}
bool Settings::getBool(std::string_view key) const {
    return read<bool>(values_, key, false);
}
bool Settings::getBool(std::string_view key, bool fallback) const {
    return read<bool>(values_, key, fallback);
}

void Settings::set(std::string_view key, nlohmann::json value) {
    values_[std::string(key)] = std::move(value);
}

bool Settings::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

} // namespace candy
