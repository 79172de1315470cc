#pragma once
// Counts the jobs of a machine yard. Each job's volume reports its number; a job reported again
// (a crate pushed out and back in) still counts once. When every job is done, `onAllDone` runs.

#include "engine/core/Behaviour.hpp"
#include "engine/scene/ActionList.hpp"

#include <set>

namespace candy {

template <class T> class ClassBuilder;

class JobCounter : public Behaviour {
  public:
    int jobs = 1; // how many jobs the yard has
    int done = 0; // how many different jobs were reported so far
    ActionList onAllDone;

    static void bind(ClassBuilder<JobCounter>& c);
    void Report(int job);

  private:
    std::set<int> reported_;
};

} // namespace candy
