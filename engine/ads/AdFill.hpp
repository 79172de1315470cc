#pragma once
// How the simulated ad network answers load requests: "always", "never", or a repeating pattern of
// 'y' (filled) and 'n' (no fill) letters such as "yyn", read one letter per completed load.

#include <string>
#include <string_view>

namespace candy {

class AdFill {
  public:
    static constexpr std::string_view kNoFillMessage = "No fill";

    AdFill() = default;
    // Replaces the policy and starts its pattern again; an unknown text changes nothing and
    // returns what was expected.
    std::string set(std::string_view text);
    const std::string& text() const { return text_; }

    // Whether the next completed load is filled.
    bool next();

  private:
    std::string text_ = "always";
    std::string pattern_ = "y";
    size_t position_ = 0;
};

} // namespace candy
