#pragma once
// The frame is drawn into a framebuffer of our own and then copied to the window: the picture
// can be read back (screenshots, tests) whether or not a window is shown.

#include "engine/gl/GlApi.hpp"
#include "engine/render/ViewScale.hpp"

#include <cstdint>
#include <vector>

namespace candy::gl {

class RenderTarget {
  public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)creates the buffers when the size changed; false if the driver refuses them.
    bool resize(int width, int height);
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }
    GLuint id() const { return fbo_; }
    // Copies the picture to the window's framebuffer (of the given size).
    void blitToWindow(int windowWidth, int windowHeight) const;
    // Copies rect `from` of the picture into rect `to` of framebuffer `target` (GL's rects, origin
    // bottom-left), scaled with linear filtering where the sizes differ; binds `target` after.
    void blitInto(GLuint target, const PixelRect& from, const PixelRect& to) const;
    // RGBA8 pixels, top row first.
    void read(std::vector<std::uint8_t>& rgba) const;
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace candy::gl
