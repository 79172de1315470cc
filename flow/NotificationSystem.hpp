#pragma once
// The notification panel: brings an instruction on screen when a caller asks, makes the
// level-start ad calls, and turns the sky with game time.

#include "engine/core/Behaviour.hpp"

#include <cstdint>

namespace candy {

template <class T> class ClassBuilder;
class Animator;

class NotificationSystem : public Behaviour {
  public:
    Ref<Animator> anim; // fetched by code: its trigger "show" plays the panel's appearance

    static void bind(ClassBuilder<NotificationSystem>& c);
    // The registered panel of the level now running, or null.
    static NotificationSystem* Instance(World& world);

    // Registers when created, so that callers' before-first-frame handlers already find it.
    void onCreate() override;
    void onUpdate() override;
    void onDisable() override;
    // Brings the panel on screen and reads its text aloud.
    void Show();
    // The panel's text is still being read aloud.
    bool speaking() const;

  private:
    std::uint32_t speech_ = 0;
};

} // namespace candy
