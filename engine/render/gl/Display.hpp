#pragma once
// The window: an SDL2 window with an OpenGL 3.3 core context that draws the world and feeds
// the platform's mouse, touch and keyboard into the world's input. The runner drives it:
//
//   Display d; if (!d.open(options, error)) -> run headless instead
//   each frame: d.pollEvents(world) (false once the window is closed); world.step(dt);
//               the world's render callback calls d.render(world)
//
// This is the only part of the program that touches SDL video or GL.

#include <memory>
#include <string>

namespace candy {

class World;

struct DisplayOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false; // offscreen rendering (screenshots without a display)
    std::string title = "Candy Shop Builders";
    std::string assetRoot = "assets";
};

class Display {
  public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // False (with the reason) when no display can be opened.
    bool open(const DisplayOptions& options, std::string& error);
    bool isOpen() const;
    // Feeds pointer, keys and window size into world.input(); false once the window was closed.
    bool pollEvents(World& world);
    void render(World& world);
    // Writes the last drawn frame as a PNG file.
    bool screenshot(const std::string& path, std::string& error);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace candy
