#pragma once
// Frame times of a run, summed up in the log at exit when the setting app.stats is on (the
// command line's --stats): frames, median, 90th and 99th percentiles, the worst frame and its
// number, and how long after the start the first frame was done. Times are kept in a histogram
// whose steps grow by 2 % from 1 microsecond (to about 10 s; the worst frame is exact), so that
// counting allocates nothing per frame and percentiles are within 2 %.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace candy {

class FrameStats {
  public:
    using Clock = std::chrono::steady_clock;

    FrameStats();
    void add(double seconds);
    std::uint64_t frames() const { return frames_; }
    // The time below which `fraction` of the frames took (the upper edge of the bucket).
    double percentileMs(double fraction) const;
    // One line for the log.
    std::string summary() const;

  private:
    static constexpr double kFirstMs = 0.001;
    static constexpr double kGrowth = 1.02;
    static constexpr int kBuckets = 820;
    std::vector<std::uint32_t> buckets_;
    std::uint64_t frames_ = 0;
    double worstMs_ = 0;
    std::uint64_t worstFrame_ = 0;
    double firstDoneMs_ = 0;
    Clock::time_point start_;
};

} // namespace candy
