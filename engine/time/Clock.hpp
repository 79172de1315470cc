#pragma once
// Frame clock. Game time is scaled by timeScale; real time is not.

#include <cstdint>

namespace candy {

struct Clock {
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

    float deltaTime = 0;         // scaled frame time (the fixed step inside fixed updates)
    float unscaledDeltaTime = 0; // real frame time, clamped
    float smoothDeltaTime = 0;   // scaled, smoothed over recent frames
    float fixedDeltaTime = kFixedDeltaTime;
    float timeScale = 1;
    double time = 0;                 // scaled seconds since start
    double unscaledTime = 0;         // real seconds since start (clamped frames)
    double realtimeSinceStartup = 0; // real seconds since start
    double fixedTime = 0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;

    // Starts a new frame of `realDelta` seconds.
    void advance(double realDelta);
    // A frame in which only real time passes (the world is held): game and unscaled time stand.
    void advanceRealOnly(double realDelta);
};

} // namespace candy
