#include "engine/core/Settings.hpp"

#include "engine/core/InputFile.hpp"
#include "engine/core/JsonText.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace candy {

namespace {

using nlohmann::json;

// Settings files nest little (the deepest known key has four parts).
constexpr std::size_t kMaxSettingsDepth = 16;

// Every known setting with its default. The default's JSON type is the type the key must keep.
// app.dataDir: empty means $XDG_DATA_HOME/candyshop, else ~/.local/share/candyshop.
// app.language: a language code (en, de, fr, es, pt-BR, tr) that this run speaks whatever the
// store holds; empty for the player's choice kept in the store (the system's at the first start).
// app.openUrlInBrowser: the headless runner turns it off so that no browser opens.
// ads.*: the simulated ad network. fill is "always", "never" or a repeating pattern of y (filled)
// and n (no fill) such as "yyn"; loadFrames is the frames from a load request to its answer;
// fullscreenCloseSeconds is the real time after which a headless full-screen ad closes itself,
// windowCloseSeconds the same in the window (where it counts down); minSecondsBetweenFullscreen
// is the frequency cap, the real time after one full-screen ad closed in which no other shows;
// the test units stand in for every unit identifier in development builds.
// input.keys.*: the machines' keys (I/K raise and lower, J/L turn, U/O in and out, N/M the
// rope and the bucket), beside the arrows and W, A, S, D of KeyboardAxes.
// window.*: the window's size when --window is not given, whether it starts full screen, and
// whether the light casts shadows (off spares a slow, GPU-less machine a pass a frame).
// ads.units.*: unit identifiers per store; a non-empty one replaces the facade's level data.
// ads.appId, ads.customNative.*: the app's identifier on the ad network, and the custom native
// panel's unit path (/network/folder/unit), the template it asks for and the other it can show.
// render.pictureCacheMB: decoded pictures kept for scenes loaded again (megabytes; 0 keeps none).
// render.shapeCacheMB: built primitive meshes kept for scenes loaded again (megabytes; 0 keeps none).
// render.scale: the share of each side of the window at which the 3D view is drawn and then scaled
// up (the user interface is always drawn at the full size); render.adaptiveScale lets a window
// lower it while frames come too slowly and raise it again up to render.scale, never below
// render.scaleFloor (see engine/render/ViewScale.hpp).
// scene.fileCacheMB: parsed scene and prefab files kept for loading again (megabytes of their text;
// 0 keeps none).
// app.stats: frame times summed up in the log at exit (--stats).
// audio.*: the volumes of the music, the sounds and the voices (0 to 1), and the click that every
// button plays (a WAV file under the assets folder; empty for none).
// store.*: hosts of the store pages that the game opens, and the publisher's developer account
// name that the more-games page lists.
// promo.host: the promotion server, an address to which the feeds' folder and file names are
// appended (by default the development server, tools/promo-server 8080, on the loopback address).
// help.idleSeconds: how long a child may do nothing useful before the level's help comes back.
// http.maxPictureSide: downloaded pictures wider or higher than this many pixels are refused.
// http.maxTransfers: downloads running at once; more wait their turn.
// promo.maxTextChars: a feed's texts (captions, names, addresses) longer than this are cut (a
// caption) or refused (an address). promo.passPictureKB: what the pictures that one reading of a
// feed names may take together (kilobytes).
constexpr const char* kDefaultTable = R"({
    "app.bundleIdentifier": "com.candyshop.builders",
    "app.platform": "Android",
    "app.store": "google",
    "app.developmentBuild": false,
    "app.openUrlInBrowser": true,
    "app.dataDir": "",
    "app.language": "",
    "window.width": 1280,
    "window.height": 720,
    "window.fullscreen": false,
    "window.shadows": true,
    "render.pictureCacheMB": 64,
    "render.shapeCacheMB": 8,
    "render.scale": 0.75,
    "render.adaptiveScale": true,
    "render.scaleFloor": 0.625,
    "scene.fileCacheMB": 4,
    "app.stats": false,
    "audio.music": 0.5,
    "audio.sound": 1.0,
    "audio.voice": 1.0,
    "audio.clickSound": "sounds/tap.wav",
    "help.idleSeconds": 10.0,
    "input.keys.ExcvatorBody.L": 1,
    "input.keys.ExcvatorBody.J": -1,
    "input.keys.ExcvatorArm.I": 1,
    "input.keys.ExcvatorArm.K": -1,
    "input.keys.ExcvatorForeArm.O": 1,
    "input.keys.ExcvatorForeArm.U": -1,
    "input.keys.ExcvatorHand.M": 1,
    "input.keys.ExcvatorHand.N": -1,
    "input.keys.CraneSwing.L": 1,
    "input.keys.CraneSwing.J": -1,
    "input.keys.CraneBoom.K": 1,
    "input.keys.CraneBoom.I": -1,
    "input.keys.CraneTelescope.U": 1,
    "input.keys.CraneTelescope.O": -1,
    "input.keys.CraneRod.O": 1,
    "input.keys.CraneRod.U": -1,
    "input.keys.Rope.N": 1,
    "input.keys.Rope.M": -1,
    "input.keys.BulldozerArm.K": 1,
    "input.keys.BulldozerArm.I": -1,
    "input.keys.BulldozerHand.O": 1,
    "input.keys.BulldozerHand.U": -1,
    "input.keys.DrillArm.K": 1,
    "input.keys.DrillArm.I": -1,
    "input.keys.DrillTurn.L": 1,
    "input.keys.DrillTurn.J": -1,
    "input.keys.PalletHand.I": 1,
    "input.keys.PalletHand.K": -1,
    "ads.fill": "always",
    "ads.loadFrames": 30,
    "ads.fullscreenCloseSeconds": 1.0,
    "ads.windowCloseSeconds": 5.0,
    "ads.minSecondsBetweenFullscreen": 120.0,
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
    "ads.appId": "app-1111111111111111~2222222222",
    "ads.customNative.unit": "/1234567/candyshop/native_panel",
    "ads.customNative.templateId": 20240002,
    "ads.customNative.otherTemplateId": 20240001,
    "store.googleHost": "play.google.com",
    "store.amazonHost": "www.amazon.com",
    "store.developerAccount": "Candy Shop Builders Studio",
    "promo.host": "http://127.0.0.1:8080",
    "http.maxPictureSide": 1024,
    "http.maxTransfers": 4,
    "promo.maxTextChars": 300,
    "promo.passPictureKB": 2048
})";

// The sane range of every numeric setting: sizes positive, volumes 0 to 1, frame counts and
// seconds within an hour or a day, caches within memory a device has.
struct Range {
    const char* key;
    double low, high;
};
constexpr Range kRanges[] = {
    {"window.width", 1, 16384},
    {"window.height", 1, 16384},
    {"render.pictureCacheMB", 0, 4096},
    {"render.shapeCacheMB", 0, 4096},
    {"render.scale", 0.25, 1},
    {"render.scaleFloor", 0.25, 1},
    {"scene.fileCacheMB", 0, 4096},
    {"audio.music", 0, 1},
    {"audio.sound", 0, 1},
    {"audio.voice", 0, 1},
    {"ads.loadFrames", 0, 216000},
    {"ads.fullscreenCloseSeconds", 0, 3600},
    {"ads.windowCloseSeconds", 0, 3600},
    {"ads.minSecondsBetweenFullscreen", 0, 86400},
    {"ads.rewardAmount", 0, 1e9},
    {"http.maxPictureSide", 1, 4096},
    {"http.maxTransfers", 1, 16},
    {"promo.maxTextChars", 1, 4096},
    {"promo.passPictureKB", 1, 65536},
};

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
    return fmt::format("\"{}\" should be {}, not {}", clipText(key, 80), typeName(defaultValue),
                       jsonExcerpt(v, 40));
}

bool inRange(const std::string& key, const json& value, std::string& error) {
    if (!value.is_number()) return true;
    if (key.rfind("input.keys.", 0) == 0) {
        if (std::abs(value.get<double>()) <= 1) return true;
        error = fmt::format("\"{}\" should be a number from -1 to 1, not {}", clipText(key, 80),
                            jsonExcerpt(value, 40));
        return false;
    }
    for (const Range& r : kRanges) {
        if (key != r.key) continue;
        const double v = value.get<double>();
        if (v >= r.low && v <= r.high) return true;
        error =
            fmt::format("\"{}\" should be from {} to {}, not {}", key, r.low, r.high, jsonExcerpt(value, 40));
        return false;
    }
    return true;
}

// Families of keys that a module reads by prefix rather than one by one; each value a number.
// input.keys.<Axis>.<Key>: a keyboard key's value on a named axis (see KeyboardAxes).
constexpr std::string_view kNumberFamilies[] = {"input.keys."};

bool inFamily(std::string_view key) {
    for (std::string_view f : kNumberFamilies)
        if (key.substr(0, f.size()) == f) return true;
    return false;
}

// Whether `key` is a group that known keys sit under ("window" for window.width).
bool isGroup(const std::string& key) {
    const std::string lead = key + ".";
    for (const auto& [known, v] : Settings::defaultTable().items())
        if (known.compare(0, lead.size(), lead) == 0) return true;
    for (std::string_view f : kNumberFamilies)
        if (f.substr(0, lead.size()) == lead || lead.substr(0, f.size()) == f) return true;
    return false;
}

size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

std::string unknownKey(const std::string& key) {
    std::string best;
    size_t bestDistance = 4;
    if (key.size() <= 64) {
        for (const auto& [known, v] : Settings::defaultTable().items()) {
            const size_t d = editDistance(key, known);
            if (d < bestDistance) {
                bestDistance = d;
                best = known;
            }
        }
    }
    if (!best.empty())
        return fmt::format("unknown setting \"{}\" (expected a known key; did you mean \"{}\"?)",
                           clipText(key, 80), best);
    return fmt::format(
        "unknown setting \"{}\" (expected a known key under app., window., ads., store., promo., http. "
        "or input.keys.)",
        clipText(key, 80));
}

// Flattens `source` into dotted keys of `out`, checking every key and its value's type. Stops
// at the first bad one.
bool mergeFlat(const json& source, const std::string& prefix, json& out, std::string& error) {
    const json& table = Settings::defaultTable();
    for (const auto& [name, value] : source.items()) {
        const std::string key = prefix.empty() ? name : prefix + "." + name;
        if (const auto known = table.find(key); known != table.end()) {
            if (!fitsType(*known, value)) {
                error = typeError(key, *known, value);
                return false;
            }
            if (!inRange(key, value, error)) return false;
            out[key] = value;
        } else if (value.is_object() && isGroup(key)) {
            if (!mergeFlat(value, key, out, error)) return false;
        } else if (inFamily(key) && value.is_number() && std::abs(value.get<double>()) <= 1) {
            out[key] = value;
        } else if (inFamily(key) || isGroup(key)) {
            error =
                fmt::format("\"{}\" should be {}, not {}", clipText(key, 80),
                            inFamily(key) ? "a number from -1 to 1" : "an object of the settings under it",
                            jsonExcerpt(value, 40));
            return false;
        } else {
            error = unknownKey(key);
            return false;
        }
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
    std::string text, unread;
    if (!readInputFile(path, text, unread)) {
        error = fmt::format("Cannot read settings file {}: {}", path, unread);
        return false;
    }

    json parsed;
    JsonTextError bad;
    if (!parseJsonText(text, kMaxSettingsDepth, parsed, bad, /*comments=*/true)) {
        if (bad.syntax)
            error = fmt::format("Settings file {}, line {}: not valid JSON: {}", path, bad.line, bad.what);
        else
            error = fmt::format("Settings file {}: {}: {}", path, bad.path, bad.what);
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
        error = fmt::format("Setting \"{}\" should look like key=value", clipText(keyEqualsValue, 120));
        return false;
    }
    const std::string key(keyEqualsValue.substr(0, equals));
    const std::string_view text = keyEqualsValue.substr(equals + 1);

    json value;
    JsonTextError notJson;
    const bool isJson = parseJsonText(text, kMaxSettingsDepth, value, notJson);
    const auto known = defaultTable().find(key);
    // "--set app.bundleIdentifier=123" means the text 123, not a number the key cannot hold.
    const bool wantsText = known != defaultTable().end() && known->is_string();
    if (!isJson || (wantsText && !value.is_string())) value = std::string(text);

    json single = json::object();
    single[key] = std::move(value);
    json merged = values_;
    std::string why;
    if (!mergeFlat(single, "", merged, why)) {
        error = fmt::format("Setting {}: {}", clipText(keyEqualsValue, 120), why);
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
