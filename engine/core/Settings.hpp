#pragma once
// The game's settings: one JSON file over a built-in table of defaults, then command-line
// overrides. Values are held flat under dotted keys ("window.width"); a settings file may nest
// them ({"window": {"width": 800}}). Every key of the built-in table has a default and a type
// that files and overrides must keep; a key outside the table (a typo, most often) is refused,
// except under the families that modules read by prefix (input.keys.*, numbers). Files nest at
// most 16 levels.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace candy {

class Settings {
  public:
    // Starts from the built-in defaults.
    Settings();
    static Settings defaults();
    // The built-in table: every known key with its default value, which also fixes its type.
    static const nlohmann::json& defaultTable();

    // Merges a JSON object file over the current values. On error nothing changes and `error`
    // names the file and the line (bad JSON) or the key and the type it needs.
    bool loadFile(const std::string& path, std::string& error);
    // "key=value" from the command line. The value is read as JSON when it is JSON (a known text
    // key takes the raw text either way), otherwise as text.
    bool applyOverride(std::string_view keyEqualsValue, std::string& error);

    // The getters fall back to the table's default when the key is missing or holds another type,
    // and to `fallback` (or an empty or zero value) for keys outside the table.
    std::string getString(std::string_view key) const;
    std::string getString(std::string_view key, std::string_view fallback) const;
    int getInt(std::string_view key) const;
    int getInt(std::string_view key, int fallback) const;
    float getFloat(std::string_view key) const;
    float getFloat(std::string_view key, float fallback) const;
    bool getBool(std::string_view key) const;
    bool getBool(std::string_view key, bool fallback) const;

    void set(std::string_view key, nlohmann::json value);
    bool has(std::string_view key) const;
    const nlohmann::json& values() const { return values_; }

  private:
    nlohmann::json values_;
};

} // namespace candy
