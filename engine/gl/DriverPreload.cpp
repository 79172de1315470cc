#include "engine/gl/DriverPreload.hpp"

#include "engine/gl/DriverAllocations.hpp"

#include <dlfcn.h>
#include <epoxy/egl.h>
#include <mutex>
#include <system_error>
#include <thread>

namespace candy::gl {

namespace {

// EGL's own entry points, looked up in the library itself (the GL loader used for drawing is left
// alone: its choice between EGL and GLX follows the context SDL makes).
using GetProcAddress = void* (*)(const char*);
using GetPlatformDisplay = EGLDisplay (*)(EGLenum, void*, const EGLint*);
using Initialize = EGLBoolean (*)(EGLDisplay, EGLint*, EGLint*);
using Terminate = EGLBoolean (*)(EGLDisplay);
using ReleaseThread = EGLBoolean (*)();

struct Preload {
    ~Preload() {
        if (worker.joinable()) worker.join(); // a run that ended before opening its display
    }
    std::mutex mutex;
    std::thread worker;
    bool started = false;
    void* library = nullptr; // kept loaded for the rest of the run
    EGLDisplay display = EGL_NO_DISPLAY;
    Terminate terminate = nullptr;

    // On the worker: an EGL display that needs no window system, initialised, which loads the
    // driver and its libraries.
    void load() {
        [[maybe_unused]] DriverAllocations driverAllocations;
        library = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library) return;
        auto getProc = reinterpret_cast<GetProcAddress>(dlsym(library, "eglGetProcAddress"));
        auto initialize = reinterpret_cast<Initialize>(dlsym(library, "eglInitialize"));
        auto release = reinterpret_cast<ReleaseThread>(dlsym(library, "eglReleaseThread"));
        terminate = reinterpret_cast<Terminate>(dlsym(library, "eglTerminate"));
        if (!getProc || !initialize || !release || !terminate) return;
        auto platformDisplay = reinterpret_cast<GetPlatformDisplay>(getProc("eglGetPlatformDisplayEXT"));
        if (!platformDisplay) return;
        EGLDisplay d = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (d != EGL_NO_DISPLAY && initialize(d, &major, &minor)) display = d;
        release();
    }
};

Preload& preload() {
    static Preload p;
    return p;
}

} // namespace

void startDriverPreload() {
    Preload& p = preload();
    std::lock_guard lock(p.mutex);
    if (p.started) return;
    p.started = true;
    try {
        p.worker = std::thread([&p] { p.load(); });
    } catch (const std::system_error&) {
        // No thread to spare: the display loads the driver itself.
    }
}

void awaitDriverPreload() {
    Preload& p = preload();
    std::lock_guard lock(p.mutex);
    if (p.worker.joinable()) p.worker.join();
}

void endDriverPreload() {
    Preload& p = preload();
    std::lock_guard lock(p.mutex);
    if (p.worker.joinable()) p.worker.join();
    if (p.display != EGL_NO_DISPLAY) p.terminate(p.display);
    p.display = EGL_NO_DISPLAY;
}

} // namespace candy::gl
