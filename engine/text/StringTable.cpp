/*
 * Loads the JSON texts of one language folder plus the English one into two maps and answers
 * lookups by key from them. Changing the folder or the language only clears a flag; the next
 * lookup sees it and reads the files. A lookup tries the chosen language, then English, and text()
 * and english() finally fall back to the key itself. The maps are refilled on each load, so a
 * reference taken earlier must not be kept across a change of language or folder.
 */
#include "engine/text/StringTable.hpp"

#include "engine/text/Languages.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <vector>

namespace candy {

namespace fs = std::filesystem;

namespace {
std::string& defaultFolder() {
    static std::string folder;
    return folder;
}
} // namespace

void StringTable::setDefaultFolder(std::string folder) {
    defaultFolder() = std::move(folder);
}

void StringTable::setFolder(std::string folder) {
    folder_ = std::move(folder);
    loaded_ = false;
}

void StringTable::setLanguage(std::string_view code) {
    // Asked again at every scene load: an unknown code is told once.
    if (code == requested_) return;
    // The code as asked is kept apart from the language in use. With "xx" unknown, the first call
    // logs and settles on "en"; the second call with "xx" returns above without another line.
    requested_ = code;
    std::string chosen(code);
    if (!findLanguage(chosen)) {
        world_.log().error(fmt::format("no language \"{}\"; English is used (the game has {})", code, [] {
            std::string all;
            for (const Language& l : languages())
                all += (all.empty() ? "" : ", ") + std::string(l.code);
            return all;
        }()));
        chosen = "en";
    }
    // Tables already loaded stay when the outcome is the same language, as when an unknown code
    // falls back while English is in use.
    if (chosen == language_) return;
    language_ = std::move(chosen);
    loaded_ = false;
}

void StringTable::refresh() {
    if (choose_) setLanguage(choose_());
}

std::string_view StringTable::voice() const {
    const Language* l = findLanguage(language_);
    return l ? l->voice : std::string_view("en");
}

bool StringTable::readLanguage(const std::string& folder, std::string_view code, Entries& out,
                               std::string& error) {
    const fs::path dir = fs::path(folder) / std::string(code);
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(dir, ec)) return true;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified. Sorting makes the winner of a duplicate key predictable:
    // with the same key in a.json and b.json, the text of a.json stays and b.json is reported.
    std::sort(files.begin(), files.end());
    std::map<std::string, std::string, std::less<>> from; // key -> the file that gave it
    bool ok = true;
    // Only the first problem is kept in the error text, while reading goes on with the remaining
    // keys and files.
    auto fail = [&](const std::string& why) {
        if (ok) error = why;
        ok = false;
    };
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions turned off, bad JSON gives a discarded value. A file that could not be
        // opened leaves empty text, which ends the same way.
        const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            fail(fmt::format("{}: expected a JSON object", file.string()));
            continue;
        }
        const auto strings = doc.find("strings");
        if (strings == doc.end() || !strings->is_object()) {
            fail(fmt::format("{}: strings: expected an object of texts by key", file.string()));
            continue;
        }
        for (const auto& [key, value] : strings->items()) {
            if (!value.is_string()) {
                fail(fmt::format("{}: strings.{}: expected a text, got {}", file.string(), key,
                                 value.type_name()));
                continue;
            }
            if (auto seen = from.find(key); seen != from.end()) {
                fail(fmt::format("{}: strings.{}: the key is given already in {}", file.string(), key,
                                 seen->second));
                continue;
            }
            from.emplace(key, file.filename().string());
            out.emplace(key, value.get<std::string>());
        }
    }
    return ok;
}

void StringTable::load() {
    // Set before reading, so a failed read is reported once and not retried at each lookup;
    // setFolder() or a real language change clears it again.
    loaded_ = true;
    chosen_.clear();
    english_.clear();
    toldMissing_.clear();
    const std::string& folder = folder_.empty() ? defaultFolder() : folder_;
    std::string error;
    if (!readLanguage(folder, "en", english_, error)) world_.log().error("text table: " + error);
    // For English the second map stays empty, and lookup() goes straight to the English one.
    if (language_ != "en" && !readLanguage(folder, language_, chosen_, error))
        world_.log().error("text table: " + error);
}

const std::string* StringTable::lookup(std::string_view key, bool englishOnly) {
    if (!loaded_) load();
    if (!englishOnly && language_ != "en") {
        if (auto it = chosen_.find(key); it != chosen_.end()) return &it->second;
    }
    auto it = english_.find(key);
    if (it == english_.end()) return nullptr;
    // The insertion succeeds only the first time a key is missing, which limits the log to one
    // line per key until the next load.
    if (!englishOnly && language_ != "en" && toldMissing_.emplace(key).second)
        world_.log().line(fmt::format("no {} text for \"{}\"; English shown", language_, key));
    return &it->second;
}

const std::string& StringTable::orKey(std::string_view key, const std::string* found) {
    if (found) return *found;
    // The key is stored as its own text because a reference must be returned. load() does not
    // clear this map, so these references outlive a language change.
    auto [it, added] = unknown_.emplace(std::string(key), std::string(key));
    if (added) world_.log().error(fmt::format("no text for \"{}\" in any table", key));
    return it->second;
}

const std::string& StringTable::text(std::string_view key) {
    return orKey(key, lookup(key, false));
}

const std::string& StringTable::english(std::string_view key) {
    return orKey(key, lookup(key, true));
}

const std::string* StringTable::find(std::string_view key) {
    return lookup(key, false);
}

const std::string& localText(World& world, std::string_view key) {
    return world.service<StringTable>().text(key);
}

} // namespace candy
