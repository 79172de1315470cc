#pragma once
// Loading the GL driver is a good part of opening a display: a software rasteriser's libraries
// are large and take tens of milliseconds to map and link. A runner with other work to do before
// it opens the display (setting up the world) starts the loading here first, on a worker that
// initialises an EGL display of its own (EGL is safe to call from any thread); Display::open
// waits for the worker before it starts video, and lets the worker's display go once its own
// context is made, by which time the driver's libraries are the context's too. Where there is no
// such EGL platform the worker finds nothing and opening the display goes as it always did.

namespace candy::gl {

// Starts the worker (once; later calls do nothing).
void startDriverPreload();
// Waits for the worker, if one was started.
void awaitDriverPreload();
// Waits for it and lets its display go.
void endDriverPreload();

} // namespace candy::gl
