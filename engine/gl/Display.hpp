#pragma once
// The window: an SDL2 window with an OpenGL 3.3 core context that draws the world and feeds
// the platform's mouse, touch and keyboard into the world's input. The runner drives it:
//
//   Display d; if (!d.open(options, error)) -> run headless instead
//   each frame: d.pollEvents(world) (false once the window is closed); world.step(dt);
//               the world's render callback calls d.render(world)
//
// A hidden display draws without showing a window (SDL's offscreen video driver with EGL, so
// it needs no X server): screenshots and rendering tests use it.
//
// This is the only part of the program that touches SDL video or GL.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace candy {

class World;
namespace gl {
class Renderer;
}

struct DisplayOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false; // offscreen rendering (screenshots without a display)
    bool shadows = true; // the light's shadow map (off saves time on software GL)
    // The share of each side at which the 3D view is drawn, then scaled up into the picture (the
    // user interface is drawn at the full size); 1 draws it at the full size too.
    float viewScale = 1;
    std::string title = "Candy Shop Builders";
    std::string assetRoot = "assets";
};

class Display {
  public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // False (with the reason) when no display can be opened. A window that only SDL's offscreen
    // or dummy driver could make counts as no display unless `hidden` was asked for.
    bool open(const DisplayOptions& options, std::string& error);
    bool isOpen() const;
    // Feeds pointer, keys and window size into world.input() and the keyboard's axes (see
    // engine/input/KeyboardAxes.hpp); F11 toggles full screen. False once the window was closed.
    bool pollEvents(World& world);
    void render(World& world);
    // Waits until the GL has finished drawing (benchmarks time whole frames with it).
    void finish();
    // Writes the last drawn frame as a PNG file.
    bool screenshot(const std::string& path, std::string& error);
    // The last drawn frame as RGBA8 pixels, top row first; false before the first frame (and in a
    // shown window whose view is drawn at a share below 1, which draws straight into the window).
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    // Size of the drawn picture in pixels.
    int width() const;
    int height() const;
    void setFullscreen(bool on);
    // The 3D view's share of each side, from the next frame on (see DisplayOptions::viewScale).
    void setViewScale(float scale);
    float viewScale() const;
    // The renderer, to add passes to (null before open()).
    gl::Renderer* renderer();
    // What the GL driver reports, e.g. "llvmpipe (LLVM 15.0.6, 256 bits), 4.5 (Core Profile) Mesa".
    std::string driverName() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace candy
