/*
 * Holds named walks and copies their steps into a character's action queue on request. The check
 * in bind looks over the walks themselves, while missing lets a director test that the names it
 * will play exist. Lookup is a linear search by exact name, shared by play and missing.
 */
#include "story/StoryPath.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "story/NPCActionsManger.hpp"

#include <fmt/format.h>

#include <cmath>

namespace candy {

void StoryWalk::bind(ClassBuilder<StoryWalk>& c) {
    c.field("name", &StoryWalk::name);
    c.field("steps", &StoryWalk::steps);
}

void StoryPath::bind(ClassBuilder<StoryPath>& c) {
    c.field("walks", &StoryPath::walks);
    c.check([](const StoryPath& p) -> std::string {
        for (size_t i = 0; i < p.walks.size(); ++i) {
            const StoryWalk& w = p.walks[i];
            if (w.name.empty()) return fmt::format("walks[{}].name: expected the walk's name, got \"\"", i);
            // Comparing with earlier walks only tests each pair once. Duplicates are refused
            // because walk returns the first match, which would leave the later one unreachable.
            for (size_t j = 0; j < i; ++j)
                if (p.walks[j].name == w.name)
                    return fmt::format(
                        "walks[{}].name: expected a name no other walk has, got \"{}\" (also walks[{}])", i,
                        w.name, j);
            if (w.steps.empty())
                return fmt::format("walks[{}].steps: expected at least one step, got none", i);
            for (size_t k = 0; k < w.steps.size(); ++k) {
                const NPCActions& s = w.steps[k];
                // The finite test is needed as well as the sign test, since a NaN is not less than
                // 0. Speed may be negative: that is how a Rotate step turns the other way, its
                // time being the degrees.
                if (!std::isfinite(s.time) || !std::isfinite(s.speed) || s.time < 0)
                    return fmt::format(
                        "walks[{}].steps[{}]: expected a time of 0 or more and a finite speed, "
                        "got time {} and speed {}",
                        i, k, s.time, s.speed);
            }
        }
        return {};
    });
}

// The pointer leads into walks, so it is good only until that vector changes.
const StoryWalk* StoryPath::walk(std::string_view name) const {
    for (const StoryWalk& w : walks)
        if (w.name == name) return &w;
    return nullptr;
}

void StoryPath::play(NPCActionsManger* who, std::string_view name) const {
    if (!who) return;
    const StoryWalk* w = walk(name);
    if (!w) {
        if (World* wd = world())
            wd->log().error(fmt::format("StoryPath {}: no walk \"{}\"", this->name(), name));
        return;
    }
    // Steps are copied to the end of the queue, so later changes to the walk do not reach a
    // character that already has them.
    for (const NPCActions& s : w->steps)
        who->append(s.act, s.time, s.speed);
}

std::string StoryPath::missing(const std::vector<std::string_view>& needed) const {
    std::string names;
    for (std::string_view n : needed)
        if (!walk(n)) names += fmt::format("{}\"{}\"", names.empty() ? "" : ", ", n);
    return names;
}

std::string StoryPath::quoted(const std::vector<std::string_view>& names) {
    std::string out;
    // The first name is tested before the last, so a single name gets no "and"; two give "a" and
    // "b", with no comma.
    for (size_t i = 0; i < names.size(); ++i)
        out += fmt::format("{}\"{}\"", i == 0 ? "" : i + 1 == names.size() ? " and " : ", ", names[i]);
    return out;
}

} // namespace candy
