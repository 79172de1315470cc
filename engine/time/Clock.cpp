/*
 * Advances the frame's times from one measured delta, counting negative deltas as zero.
 */
#include "engine/time/Clock.hpp"

#include <algorithm>

namespace candy {

void Clock::advance(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    realtimeSinceStartup += realDelta;
    // Only real time keeps the full delta: a 1 s frame at time scale 2 adds 1 to it, 1/3 to
    // unscaledTime and 2/3 to time.
    double clamped = std::min(realDelta, static_cast<double>(kMaxDeltaTime));
    unscaledDeltaTime = static_cast<float>(clamped);
    unscaledTime += clamped;
    double scaled = clamped * static_cast<double>(timeScale);
    deltaTime = static_cast<float>(scaled);
    time += scaled;
    smoothDeltaTime = frameCount == 0 ? deltaTime : smoothDeltaTime + (deltaTime - smoothDeltaTime) * 0.2f;
    ++frameCount;
}

void Clock::advanceRealOnly(double realDelta) {
    realtimeSinceStartup += std::max(0.0, realDelta);
    unscaledDeltaTime = 0;
    deltaTime = 0;
    ++frameCount;
}

} // namespace candy
