#pragma once
// Rendering tests draw a headless world through a hidden display (SDL's offscreen driver with
// EGL). Where no offscreen GL is available the test is skipped, with the reason.

#include "engine/ads/AdOverlay.hpp"
#include "engine/gl/Display.hpp"
#include "tests/support/TestWorld.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace candy::test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

class Picture {
  public:
    std::vector<std::uint8_t> pixels; // top row first
    int width = 0, height = 0;
    Rgba at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    // Share of the pixels inside the rect whose colour is within `tolerance` of `c`.
    float shareNear(int x0, int y0, int x1, int y1, Rgba c, int tolerance = 40) const;
};

// Opens a hidden display of the given size, or skips the current test when none can be opened.
#define CANDY_OPEN_OFFSCREEN_DISPLAY(display, w, h)                                                          \
    do {                                                                                                     \
        ::candy::DisplayOptions opts__;                                                                      \
        opts__.width = (w);                                                                                  \
        opts__.height = (h);                                                                                 \
        opts__.hidden = true;                                                                                \
        opts__.assetRoot = std::string(CANDY_SOURCE_DIR) + "/assets";                                        \
        std::string error__;                                                                                 \
        if (!(display).open(opts__, error__)) GTEST_SKIP() << "no offscreen OpenGL here: " << error__;       \
        ::candy::addAdOverlay((display), opts__.assetRoot);                                                  \
    } while (0)

// Builds a scene file (assets under the repository's assets/) into the world's scene.
bool loadScene(TestWorld& world, const std::string& path, std::string& error);

// Draws the world once (after `frames` headless frames) and reads the picture back.
Picture renderFrame(Display& display, TestWorld& world, int frames = 1);

} // namespace candy::test
