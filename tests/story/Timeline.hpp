#pragma once
// A level's timeline as the player sees it. Every frame the watched things are read (what a
// bubble says, whether it is open, how a character walks, gestures and turns, what is shown) and
// each change is kept with the frame it first showed in; frame 1 is the level's first frame.
// Directors start their story in that frame, so what one does T seconds into its story shows in
// frame at(T).

#include "engine/anim/Animator.hpp"
#include "engine/core/Node.hpp"
#include "engine/ui/Text.hpp"
#include "flow/ThoughtBouble.hpp"
#include "story/NPCActionsManger.hpp"
#include "support/TestWorld.hpp"

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace candy::test {

inline int at(double seconds) {
    return 1 + static_cast<int>(std::lround(seconds * 60));
}

struct Moment {
    int frame;
    std::string what;
};

// One moment a line, "frame: what", for comparing whole timelines with a readable difference.
inline std::string listed(const std::vector<Moment>& moments) {
    std::string out;
    for (const Moment& m : moments)
        out += fmt::format("{}: {}\n", m.frame, m.what);
    return out;
}

class Timeline {
  public:
    explicit Timeline(TestWorld& w) : w_(w) {}

    // A change of what `read` gives becomes the moment "`label` `value`".
    void watch(std::string label, std::function<std::string()> read) {
        watches_.push_back({std::move(label), std::move(read), {}});
        watches_.back().last = watches_.back().read();
    }

    void watchShown(const std::string& label, Node* node) {
        watch(label, [node] { return node->activeSelf() ? "shown" : "hidden"; });
    }

    // What a character's bubble says and whether it is open; how the character walks, which of
    // its held gestures it makes (those its animation machine has) and whether it is turning.
    void watchCharacter(Node* character, std::vector<std::string> gestures = {
                                             "isWaving", "IsWipingMouth", "isCheckingTime", "isSitting"}) {
        const std::string name = character->name();
        auto* actor = character->getComponent<NPCActionsManger>();
        if (ThoughtBouble* bubble = actor->tb.get()) {
            if (Text* line = bubble->RefernceOfOBJTEX.get())
                watch(name + " says", [line] { return "\"" + line->text + "\""; });
            if (auto* anim = bubble->getComponent<Animator>())
                watch(name + "'s bubble", [anim] { return anim->currentStateName(); });
        }
        auto* anim = character->getComponent<Animator>();
        watch(name, [anim] {
            const float speed = anim->getFloat("Speed_f");
            return speed == 0 ? std::string("stands") : fmt::format("walks at {}", speed);
        });
        for (const std::string& g : gestures)
            if (anim->hasParameter(g))
                watch(name + " " + g, [anim, g] { return anim->getBool(g) ? "on" : "off"; });
        auto turning = std::make_shared<float>(character->localEulerAngles().y);
        watch(name, [character, turning] {
            const float y = character->localEulerAngles().y;
            const bool turns = y != *turning;
            *turning = y;
            return turns ? "turns" : "stops turning";
        });
    }

    // Runs `act` after frame `frame` has been stepped (a hand-over, a press).
    void after(int frame, std::function<void()> act) { acts_.emplace(frame, std::move(act)); }

    // Steps up to and including frame `last`, keeping every change.
    void runTo(int last) {
        while (frame_ < last) {
            w_.frames(1);
            ++frame_;
            for (Watch& watch : watches_) {
                std::string now = watch.read();
                if (now != watch.last) moments.push_back({frame_, watch.label + " " + now});
                watch.last = std::move(now);
            }
            auto [from, to] = acts_.equal_range(frame_);
            for (auto it = from; it != to; ++it)
                it->second();
        }
    }

    int frame() const { return frame_; }

    // The moments whose text starts with `prefix`.
    std::vector<Moment> only(const std::string& prefix) const {
        std::vector<Moment> out;
        for (const Moment& m : moments)
            if (m.what.starts_with(prefix)) out.push_back(m);
        return out;
    }

    std::vector<Moment> moments;

  private:
    struct Watch {
        std::string label;
        std::function<std::string()> read;
        std::string last;
    };
    TestWorld& w_;
    std::vector<Watch> watches_;
    std::multimap<int, std::function<void()>> acts_;
    int frame_ = 0;
};

} // namespace candy::test
