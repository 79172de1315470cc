#pragma once
// Seeded mutations of the game's input files: JSON documents (scene files, prefabs, scene lists,
// settings) mutated by structure and by byte, and play scripts mutated by line and by token.
// The same seed and case number always give the same mutation, so a failure found in a long
// run is reproduced by its case number alone.

#include "support/TextRepeat.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace candy::fuzz {

class Rng {
  public:
    explicit Rng(std::uint64_t seed) : engine_(seed) {}
    // A number from 0 to n - 1 (0 when n is 0).
    size_t below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(engine_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(engine_) < p; }
    template <class T> const T& pick(const std::vector<T>& v) { return v[below(v.size())]; }

  private:
    std::mt19937_64 engine_;
};

// The text of `seed` (a JSON document) after a few structural and byte mutations.
std::string mutateJson(const std::string& seed, Rng& rng);
// The text of a play script after a few line and token mutations.
std::string mutateScript(const std::string& seed, Rng& rng);
// A "key=value" override for --set, often hostile.
std::string mutateOverride(Rng& rng);
using test::repeat;
// A few byte mutations of any text: flips, cuts, repeats and hostile inserts.
std::string mutateBytes(std::string text, Rng& rng, int rounds);

} // namespace candy::fuzz
