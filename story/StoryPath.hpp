#pragma once
// A level's story walks as data: named lists of "turn, walk T seconds at S" steps that the
// level's director queues on its characters by name. The level's recipe places the stations
// where these walks end, from the same table (levels/src/paths/), so that a walk and the
// station it leads to cannot drift apart.

#include "engine/core/Asset.hpp"
#include "story/NPCActions.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class NPCActionsManger;

struct StoryWalk {
    std::string name;
    std::vector<NPCActions> steps;

    static void bind(ClassBuilder<StoryWalk>& c);
};

class StoryPath : public Asset {
  public:
    std::vector<StoryWalk> walks;

    static void bind(ClassBuilder<StoryPath>& c);
    // The walk called `name`, or null.
    const StoryWalk* walk(std::string_view name) const;
    // Queues the walk's steps on `who`, after what it is doing; an unknown walk is logged
    // and queues nothing.
    void play(NPCActionsManger* who, std::string_view name) const;
    // The names in `needed` that are no walk here, quoted and comma-separated ("" when none
    // is missing), for a director's load check.
    std::string missing(const std::vector<std::string_view>& needed) const;
    // "\"a\", \"b\" and \"c\"": the names for a message.
    static std::string quoted(const std::vector<std::string_view>& names);
};

} // namespace candy
