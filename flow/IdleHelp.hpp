#pragma once
// Help that comes back for a child who is stuck. While the level waits for the child (every
// condition holds), time without progress is counted; after `seconds` of it (0: the setting
// help.idleSeconds) the level's hint returns — nodes shown, pictures and controls pulsing — and
// the open request is said again: the latest open speech bubble of `bubbles` repeats its line,
// else the notification panel comes in again and reads its text (`panel`), else `line` is said in
// the narrator's voice. The hint stops as soon as the child acts (a press, a held axis or key)
// and comes back after the next `seconds` without progress; the line is said again every
// `seconds` while the child does nothing at all. For ever: a small child may be slow.
//
// Progress is level data: a change of a watched field (a director's counter or flag), a watched
// node moved by `moveDistance` (a machine, a load), or a call of Progress() from an action list.
// It sits beside a director and changes nothing in its timeline: nodes it shows it hides again,
// nodes already shown are left to their owners.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/ActionList.hpp"
#include "flow/IdleWatch.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class ThoughtBouble;

class IdleHelp : public Behaviour {
  public:
    float seconds = 0; // without progress before the help returns; 0 reads help.idleSeconds

    // When the help is wanted: every `when` holds, one of `whenActive` is shown (if any are
    // listed), none of `unlessActive` is (the level-complete screen, say).
    std::vector<IdleWatch> when;
    std::vector<Ref<Node>> whenActive;
    std::vector<Ref<Node>> unlessActive;

    // Progress.
    std::vector<IdleWatch> watch;
    std::vector<Ref<Node>> watchNodes;
    float moveDistance = 0.3f; // metres a watched node must move

    // The hint.
    std::vector<Ref<Node>> show;
    std::vector<Ref<Node>> pulse;
    float pulseScale = 0.18f;  // how much bigger at the top of a pulse
    float pulseSeconds = 0.8f; // one pulse
    ActionList onHelp;         // runs each time the hint returns

    // What is said again.
    std::vector<Ref<ThoughtBouble>> bubbles;
    bool panel = false;
    std::string line;
    std::string lineKey; // in the string table: `line` in the player's language

    // Code-set, for play scripts.
    bool shown = false; // the hint is up
    int times = 0;      // how often the help came back
    float idle = 0;     // seconds without progress

    static void bind(ClassBuilder<IdleHelp>& c);
    void onStart() override;
    void onLateUpdate() override;
    void onDisable() override;
    void Progress();
    // What the help said last is still being spoken.
    bool speaking() const;

  private:
    bool wanted() const;
    bool moved();
    bool fieldsChanged();
    void begin();
    void stop();
    void sayAgain();
    void animatePulse();
    void markPlaces();

    float limit_ = 10;
    bool progressCalled_ = false;
    float pulsePhase_ = 0;
    std::vector<IdleWatchReader> whenReaders_, watchReaders_;
    std::vector<float> watchValues_;
    std::vector<Vector3> places_;    // watched nodes where they were at the last progress
    std::vector<Vector3> restScale_; // pulsing nodes' own scale
    std::vector<bool> shownByHelp_;  // `show` nodes this help turned on
    // Who said the line last: a bubble, the panel, or the help's own voice.
    Ref<ThoughtBouble> saidBy_;
    bool saidByPanel_ = false;
    std::uint32_t speech_ = 0;
};

} // namespace candy
