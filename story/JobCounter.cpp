/*
 * Counts distinct job numbers and runs onAllDone when enough have come in: with jobs = 2, the
 * reports 5, 5, 7 leave done at 1, 1, 2.
 */
#include "story/JobCounter.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"

#include <fmt/format.h>

namespace candy {

void JobCounter::bind(ClassBuilder<JobCounter>& c) {
    c.field("jobs", &JobCounter::jobs);
    c.field("done", &JobCounter::done);
    c.field("onAllDone", &JobCounter::onAllDone);
    c.op("Report", &JobCounter::Report);
}

void JobCounter::Report(int job) {
    // Once the target is reached further reports are dropped, which keeps onAllDone from running
    // again.
    if (done >= jobs || !reported_.insert(job).second) return;
    done = static_cast<int>(reported_.size());
    world().log().line(fmt::format("Job done: {} ({} of {})", job, done, jobs));
    if (done >= jobs) onAllDone.run(world());
}

} // namespace candy
