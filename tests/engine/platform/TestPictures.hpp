#pragma once
// PNG files made in the test, for the loopback server to hand out.

#include "ScratchDir.hpp"

#include "engine/render/Texture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace candy::test {

// The bytes of a PNG file of a w x h picture in `fill`, its bottom-left pixel red and its
// top-right pixel blue.
inline std::string pngBytes(int w, int h, Color fill = Color{1, 1, 0, 1}) {
    Texture t;
    t.create(w, h, fill);
    t.setPixel(0, 0, Color{1, 0, 0, 1});
    t.setPixel(w - 1, h - 1, Color{0, 0, 1, 1});
    t.apply();
    const auto path = scratchDir() / "picture.png";
    std::string error;
    EXPECT_TRUE(t.savePng(path.string(), error)) << error;
    return readFile(path);
}

} // namespace candy::test
