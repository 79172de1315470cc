#pragma once
// Long texts built by repetition, for crafted and mutated inputs (deep nesting, long lines).

#include <string>

namespace candy::test {

// `s` written `n` times.
inline std::string repeat(const std::string& s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

} // namespace candy::test
