#pragma once
// Stepping a headless world through an HTTP exchange with the loopback server.

#include "engine/platform/Http.hpp"
#include "support/TestWorld.hpp"

#include <functional>
#include <memory>

namespace candy::test {

// Generous: an exchange on the loopback address ends long before, however fast frames run.
constexpr long kHttpFrameLimit = 20'000'000;

// Steps the world until `done` holds (or the limit); the number of frames it took.
inline long stepUntil(TestWorld& w, const std::function<bool()>& done) {
    long frames = 0;
    while (!done() && frames < kHttpFrameLimit) {
        w.frames(1);
        ++frames;
    }
    return frames;
}

// Short time-outs and small caps, so that hostile servers end quickly.
inline HttpLimits loopbackLimits() {
    HttpLimits limits;
    limits.connectTimeoutMs = 2000;
    limits.totalTimeoutMs = 300;
    limits.maxBodyBytes = 64 * 1024;
    limits.maxRedirects = 3;
    limits.maxPictureSide = 64;
    return limits;
}

inline long stepUntilDone(TestWorld& w, const std::shared_ptr<HttpFetch>& fetch) {
    return stepUntil(w, [&] { return fetch->isDone; });
}

} // namespace candy::test
