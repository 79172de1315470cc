/*
 * Each frame time is counted in a logarithmic bucket as it arrives, and percentiles are found
 * afterwards by walking the buckets from the fastest up.
 */
#include "app/FrameStats.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace candy {

FrameStats::FrameStats() : buckets_(kBuckets, 0), start_(Clock::now()) {}

void FrameStats::add(double seconds) {
    const double ms = seconds * 1000.0;
    // Times up to kFirstMs, zero included, skip the logarithm, and very long ones land in the last
    // bucket. For example, 10 ms gives 465.1, so bucket 466, whose upper edge is about 10.18 ms.
    const int bucket =
        ms <= kFirstMs
            ? 0
            : std::min(static_cast<int>(std::log(ms / kFirstMs) / std::log(kGrowth)) + 1, kBuckets - 1);
    ++buckets_[static_cast<size_t>(bucket)];
    ++frames_;
    if (frames_ == 1) firstDoneMs_ = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
    if (ms > worstMs_) {
        worstMs_ = ms;
        worstFrame_ = frames_;
    }
}

double FrameStats::percentileMs(double fraction) const {
    if (frames_ == 0) return 0;
    const auto wanted = static_cast<std::uint64_t>(std::ceil(fraction * static_cast<double>(frames_)));
    std::uint64_t seen = 0;
    for (int i = 0; i < kBuckets; ++i) {
        seen += buckets_[static_cast<size_t>(i)];
        // Needing at least one frame keeps fraction 0 from stopping at an empty bucket. The cap
        // makes a single 10 ms frame report 10, not 10.18.
        if (seen >= std::max<std::uint64_t>(wanted, 1))
            return std::min(kFirstMs * std::pow(kGrowth, i), worstMs_);
    }
    return worstMs_;
}

std::string FrameStats::summary() const {
    return fmt::format(
        "Frame times: {} frames, median {:.4f} ms, 90% {:.4f} ms, 99% {:.4f} ms, worst {:.3f} ms "
        "(frame {}), first frame done {:.1f} ms after start",
        frames_, percentileMs(0.5), percentileMs(0.9), percentileMs(0.99), worstMs_, worstFrame_,
        firstDoneMs_);
}

} // namespace candy
