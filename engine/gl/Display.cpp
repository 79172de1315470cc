#include "engine/gl/Display.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/World.hpp"
#include "engine/gl/DriverAllocations.hpp"
#include "engine/gl/DriverPreload.hpp"
#include "engine/gl/FrameHeap.hpp"
#include "engine/gl/RenderTarget.hpp"
#include "engine/gl/Renderer.hpp"

#include "engine/gl/GlApi.hpp"
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fmt/format.h>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace candy {

struct Display::Impl {
    DisplayOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoUp = false, ttfUp = false, imageUp = false;
    bool fullscreen = false;
    bool hasFrame = false;
    std::set<std::string> keysDown; // released on focus loss, so that none stays stuck
    // Pointer presses and releases that came after another one in the same poll: each waits for a
    // frame of its own, so that a quick click (down and up between two frames) is a press in one
    // frame and a release in the next rather than nothing at all.
    std::deque<std::pair<Vector2, bool>> pointerQueue;
    bool pointerDown = false; // as last given to the input
    // Keys pressed in this poll, and keys pressed and released in the last one: a quick tap is
    // held for one frame and let go in the next, as a quick click is.
    std::set<std::string> keysPressedThisPoll;
    std::vector<std::string> keyReleasesDue;
    bool pointerEdge = false; // given this poll
    // Touch in the browser: SDL makes the first finger down the mouse (the pointer); the others
    // are fingers of their own, each for an on-screen control.
    std::set<SDL_FingerID> fingersDown;
    SDL_FingerID pointerFinger = 0;
    bool pointerFingerDown = false;
    void finger(Input& input, const SDL_TouchFingerEvent& f, bool down);

    void pointerButton(Input& input, Vector2 at, bool down);
    std::unique_ptr<gl::RenderTarget> target;
    std::unique_ptr<gl::Renderer> renderer;

    void close();
    Vector2 drawableSize() const;
    Vector2 toPixels(int x, int y) const;
};

namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kInBrowser = true;
#else
constexpr bool kInBrowser = false;
#endif

// SDL_image writes a PNG through SDL_RWops and does not report a write that failed on closing
// (a full disk): the picture is encoded into memory here and written with every step checked.
struct MemoryFile {
    std::vector<std::uint8_t>& bytes;
    size_t pos = 0;
    static MemoryFile& of(SDL_RWops* c) { return *static_cast<MemoryFile*>(c->hidden.unknown.data1); }
};

bool encodePng(SDL_Surface* surface, std::vector<std::uint8_t>& out, std::string& error) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    MemoryFile file{out};
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &file;
    rw->size = [](SDL_RWops* c) -> Sint64 { return static_cast<Sint64>(MemoryFile::of(c).bytes.size()); };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        MemoryFile& f = MemoryFile::of(c);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(f.pos)
                                                    : static_cast<Sint64>(f.bytes.size());
        if (base + offset < 0) return SDL_SetError("seek before the start");
        f.pos = static_cast<size_t>(base + offset);
        return base + offset;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* data, size_t size, size_t count) -> size_t {
        MemoryFile& f = MemoryFile::of(c);
        const size_t n = size * count;
        if (f.bytes.size() < f.pos + n) f.bytes.resize(f.pos + n);
        if (n > 0) std::memcpy(f.bytes.data() + f.pos, data, n);
        f.pos += n;
        return count;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
        error = fmt::format("could not encode the picture: {}", IMG_GetError());
        return false;
    }
    return true;
}

bool writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = fmt::format("could not write {}: {}", path, std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    const int savedErrno = errno;
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        error = fmt::format("could not write {}: {}", path, std::strerror(savedErrno ? savedErrno : errno));
    return ok;
}

bool isHeadlessDriver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

bool startVideo(bool hidden, std::string& error) {
    // A hidden display draws with SDL's offscreen driver (EGL, no X server needed), unless the
    // environment picks a driver itself.
    const bool envDriver = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (hidden && !envDriver) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (rc != 0 && hidden && !envDriver) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
        rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (hidden && !envDriver) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (rc != 0) {
        error = fmt::format("SDL could not start video: {}", SDL_GetError());
        return false;
    }
    return true;
}

} // namespace

void Display::Impl::close() {
    [[maybe_unused]] gl::DriverAllocations driverAllocations;
    if (context) {
        SDL_GL_MakeCurrent(window, context);
        renderer.reset();
        target.reset();
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    if (ttfUp) TTF_Quit();
    if (imageUp) IMG_Quit();
    if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ttfUp = imageUp = videoUp = false;
    hasFrame = false;
}

Vector2 Display::Impl::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vector2 Display::Impl::toPixels(int x, int y) const {
    // Mouse positions come in window units; on a high-density screen the drawable has more pixels.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    const Vector2 d = drawableSize();
    return {static_cast<float>(x) * d.x / static_cast<float>(ww > 0 ? ww : 1),
            static_cast<float>(y) * d.y / static_cast<float>(wh > 0 ? wh : 1)};
}

Display::Display() : impl_(std::make_unique<Impl>()) {}

Display::~Display() {
    impl_->close();
}

bool Display::open(const DisplayOptions& options, std::string& error) {
    [[maybe_unused]] gl::DriverAllocations driverAllocations;
    Impl& d = *impl_;
    d.close();
    d.options = options;
    gl::keepFrameHeap();
    if (!kInBrowser && !options.hidden && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("SDL_VIDEODRIVER")) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    // A driver being loaded on a worker (see DriverPreload.hpp) is waited for before video starts;
    // the worker's own display goes when this returns, the context made or not.
    gl::awaitDriverPreload();
    struct EndPreload {
        ~EndPreload() { gl::endDriverPreload(); }
    } endPreload;
    if (!startVideo(options.hidden, error)) return false;
    d.videoUp = true;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.hidden && isHeadlessDriver(driver)) {
        error = fmt::format("only SDL's \"{}\" video driver could start", driver);
        d.close();
        return false;
    }

    // OpenGL 3.3 core on the desktop; in the browser OpenGL ES 3.0, which is WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kInBrowser ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        kInBrowser ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // the frame is drawn into our own target
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen && !options.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    d.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
    if (!d.window) {
        error = fmt::format("no window could be made: {}", SDL_GetError());
        d.close();
        return false;
    }
    d.fullscreen = options.fullscreen && !options.hidden;
    if (!options.hidden) SDL_SetWindowMinimumSize(d.window, 320, 240);
    d.context = SDL_GL_CreateContext(d.window);
    if (!d.context) {
        error = fmt::format("no OpenGL 3.3 core context: {}", SDL_GetError());
        d.close();
        return false;
    }
#ifndef __EMSCRIPTEN__
    if (epoxy_gl_version() < 33) {
        error = fmt::format("OpenGL {}.{} is too old (3.3 is needed)", epoxy_gl_version() / 10,
                            epoxy_gl_version() % 10);
        d.close();
        return false;
    }
#endif
    if (!options.hidden && options.vsync) {
        // Adaptive sync where the driver has it, else plain vsync.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }

    if (TTF_Init() == 0) d.ttfUp = true;
    d.imageUp = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;

    d.target = std::make_unique<gl::RenderTarget>();
    const Vector2 size = d.drawableSize();
    if (!d.target->resize(static_cast<int>(size.x), static_cast<int>(size.y))) {
        error = "the GL driver refused a framebuffer";
        d.close();
        return false;
    }
    d.renderer = std::make_unique<gl::Renderer>();
    d.renderer->setShadows(options.shadows);
    d.renderer->setViewScale(options.viewScale);
    if (!d.renderer->init(options.assetRoot, error)) {
        d.close();
        return false;
    }
    return true;
}

bool Display::isOpen() const {
    return impl_->window != nullptr;
}

void Display::setFullscreen(bool on) {
    Impl& d = *impl_;
    if (!d.window || d.options.hidden) return;
    if (SDL_SetWindowFullscreen(d.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) d.fullscreen = on;
}

void Display::Impl::pointerButton(Input& input, Vector2 at, bool down) {
    constexpr size_t kMostQueued = 16; // a flood of clicks keeps its last edges only
    const bool latest = pointerQueue.empty() ? pointerDown : pointerQueue.back().second;
    if (down == latest) {
        if (pointerQueue.empty())
            input.setPointer(at, down);
        else
            pointerQueue.back().first = at;
    } else if (pointerEdge || !pointerQueue.empty()) {
        if (pointerQueue.size() >= kMostQueued) pointerQueue.pop_front();
        pointerQueue.emplace_back(at, down);
    } else {
        input.setPointer(at, down);
        pointerDown = down;
        pointerEdge = true;
    }
}

void Display::Impl::finger(Input& input, const SDL_TouchFingerEvent& f, bool down) {
    const bool wasDown = fingersDown.count(f.fingerId) > 0;
    if (down)
        fingersDown.insert(f.fingerId);
    else
        fingersDown.erase(f.fingerId);
    // As SDL does: a new finger while none is the mouse becomes the mouse.
    if (down && !wasDown && !pointerFingerDown) {
        pointerFingerDown = true;
        pointerFinger = f.fingerId;
    }
    if (pointerFingerDown && f.fingerId == pointerFinger) {
        if (!down) pointerFingerDown = false;
        return; // the mouse events tell of this one
    }
    const Vector2 size = drawableSize();
    input.setFinger(static_cast<std::int64_t>(f.fingerId), {f.x * size.x, f.y * size.y}, down);
}

bool Display::pollEvents(World& world) {
    Impl& d = *impl_;
    if (!d.window) return false;
    Input& input = world.input();
    bool open = true;
    d.pointerEdge = false;
    d.keysPressedThisPoll.clear();
    for (const std::string& k : d.keyReleasesDue)
        input.releaseKey(k);
    d.keyReleasesDue.clear();
    if (!d.pointerQueue.empty()) {
        const auto [at, down] = d.pointerQueue.front();
        d.pointerQueue.pop_front();
        input.setPointer(at, down);
        d.pointerDown = down;
        d.pointerEdge = true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                for (auto& k : d.keysDown)
                    input.releaseKey(k);
                d.keysDown.clear();
                for (const std::string& k : d.keyReleasesDue)
                    input.releaseKey(k);
                d.keyReleasesDue.clear();
                d.pointerQueue.clear();
                d.pointerDown = false;
                input.setPointer(input.pointerPosition(), false);
            }
            break;
        case SDL_KEYDOWN: {
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11) {
                setFullscreen(!d.fullscreen);
                break;
            }
            std::string name = SDL_GetKeyName(e.key.keysym.sym);
            if (name.empty()) break;
            d.keysDown.insert(name);
            d.keysPressedThisPoll.insert(name);
            input.pressKey(name);
            break;
        }
        case SDL_KEYUP: {
            std::string name = SDL_GetKeyName(e.key.keysym.sym);
            if (name.empty()) break;
            d.keysDown.erase(name);
            if (d.keysPressedThisPoll.count(name))
                d.keyReleasesDue.push_back(name);
            else
                input.releaseKey(name);
            break;
        }
        case SDL_MOUSEMOTION:
            if (d.pointerQueue.empty())
                input.movePointer(d.toPixels(e.motion.x, e.motion.y));
            else
                d.pointerQueue.back().first = d.toPixels(e.motion.x, e.motion.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (kInBrowser) d.finger(input, e.tfinger, e.type != SDL_FINGERUP);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as the left button too (SDL turns fingers into mouse events).
            if (e.button.button == SDL_BUTTON_LEFT)
                d.pointerButton(input, d.toPixels(e.button.x, e.button.y), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        default:
            break;
        }
    }
    input.setScreenSize(d.drawableSize());
    return open;
}

void Display::setViewScale(float scale) {
    if (impl_->renderer) impl_->renderer->setViewScale(scale);
    impl_->options.viewScale = scale;
}

float Display::viewScale() const {
    return impl_->renderer ? impl_->renderer->viewScale() : impl_->options.viewScale;
}

gl::Renderer* Display::renderer() {
    return impl_->renderer.get();
}

void Display::render(World& world) {
    [[maybe_unused]] gl::DriverAllocations driverAllocations;
    Impl& d = *impl_;
    if (!d.window) return;
    SDL_GL_MakeCurrent(d.window, d.context);
    const Vector2 size = d.drawableSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    if (!d.target->resize(w, h)) return;
    // Projections between screen and world read the input's screen size: keep it in step with
    // what is drawn even when no events were polled (tests).
    world.input().setScreenSize(size);
    if (!d.options.hidden && d.renderer->viewScale() < 1) {
        // The view drawn smaller is scaled up by the copy into the window itself, and the user
        // interface drawn over it there: one full-size copy a frame, as at the full size. Such a
        // frame is not kept for readPixels (hidden displays keep theirs).
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        d.renderer->draw(world, w, h);
        d.hasFrame = false;
        SDL_GL_SwapWindow(d.window);
        return;
    }
    d.target->bind();
    d.renderer->draw(world, w, h);
    d.hasFrame = true;
    if (!d.options.hidden) {
        d.target->blitToWindow(w, h);
        SDL_GL_SwapWindow(d.window);
    }
}

void Display::finish() {
    if (impl_->context) glFinish();
}

bool Display::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    const Impl& d = *impl_;
    if (!d.window || !d.hasFrame) return false;
    SDL_GL_MakeCurrent(d.window, d.context);
    d.target->read(rgba);
    width = d.target->width();
    height = d.target->height();
    return true;
}

bool Display::screenshot(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!readPixels(rgba, w, h)) {
        error = "nothing has been drawn yet";
        return false;
    }
    // Screenshots are opaque pictures of the screen.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    std::vector<std::uint8_t> png;
    const bool encoded = encodePng(s, png, error);
    SDL_FreeSurface(s);
    return encoded && writeWholeFile(path, png, error);
}

int Display::width() const {
    return impl_->target ? impl_->target->width() : 0;
}
int Display::height() const {
    return impl_->target ? impl_->target->height() : 0;
}

std::string Display::driverName() const {
    if (!impl_->context) return {};
    auto text = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    return text(GL_RENDERER) + ", " + text(GL_VERSION);
}

} // namespace candy
