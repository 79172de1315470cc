#pragma once
// An axis-aligned rectangle: position of its smaller corner and its size.
//
// What "smaller corner" means depends on the space: on screen (y down) it is the top-left
// corner; in a texture (y up, like texture coordinates) it is the bottom-left one.

#include "engine/core/Math.hpp"

namespace candy {

template <class T> class ClassBuilder;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so a point on the border of two neighbours is inside both.
    constexpr bool contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;

    // Registered as the record "Rect": {"x", "y", "width", "height"}.
    static void bind(ClassBuilder<Rect>& c);
};

} // namespace candy
