/*
 * Turns a fill policy into a repeating pattern of letters and reads one letter for each answer.
 */
#include "engine/ads/AdFill.hpp"

namespace candy {

std::string AdFill::set(std::string_view text) {
    std::string pattern;
    if (text == "always") {
        pattern = "y";
    } else if (text == "never") {
        pattern = "n";
    } else {
        const bool letters = text.find_first_not_of("yn") == std::string_view::npos;
        // Empty text is refused because next() indexes the pattern and divides by its length.
        if (text.empty() || !letters)
            return "expected \"always\", \"never\" or a pattern of y and n letters such as \"yyn\", got \"" +
                   std::string(text) + "\"";
        pattern = std::string(text);
    }
    text_ = std::string(text);
    pattern_ = std::move(pattern);
    position_ = 0;
    return {};
}

bool AdFill::next() {
    const bool filled = pattern_[position_] == 'y';
    // "yyn" gives filled, filled, no fill, then wraps to position 0.
    position_ = (position_ + 1) % pattern_.size();
    return filled;
}

} // namespace candy
