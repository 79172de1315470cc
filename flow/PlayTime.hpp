#pragma once
// How long the child has played since the game started or since a grown-up last sent them back
// from a break, in game time (so a play script reaches it by stepping frames, and a paused game
// does not count), and the break reminder a grown-up chose in the corner: off, or 15, 30 or 45
// minutes, kept in the store ("app.breakReminder", minutes; 0 is off).
//
// Play scripts see it as "$playTime": seconds (played so far), reminderMinutes and due.

#include "engine/core/World.hpp"

namespace candy {

template <class T> class ClassBuilder;
class PlayTime;

// What scripts read as $playTime.
struct PlayTimeView {
    PlayTime* playTime = nullptr;
    static void bind(ClassBuilder<PlayTimeView>& c);
};

class PlayTime : public WorldService {
  public:
    static constexpr const char* kReminderKey = "app.breakReminder";
    // The choices the corner offers, in minutes (0: no reminder).
    static constexpr int kChoices[] = {0, 15, 30, 45};

    explicit PlayTime(World& world);
    ~PlayTime() override;

    double seconds() const;
    // Counts from nothing again (a grown-up ended a break).
    void restart();

    int reminderMinutes() const;
    // One of kChoices; any other value is refused with one line and changes nothing.
    bool setReminderMinutes(int minutes);
    // Whether the reminder is on and the play time has reached it.
    bool breakDue() const;

  private:
    World& world_;
    PlayTimeView view_;
    double since_ = 0; // the game time the count starts from
};

} // namespace candy
