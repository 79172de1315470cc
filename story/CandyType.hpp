#pragma once
// Kinds of candy that customers ask for and that level data gives each candy.

namespace candy {

enum class CandyType : int {
    White = 0,
    Donut = 1,
    PurplePop = 2,
    blockyNone = 3, // nothing asked for yet
    Purple = 4,
    Red = 5,
    Blue = 6,
    Green = 7,
};

} // namespace candy
