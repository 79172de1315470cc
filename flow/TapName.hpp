#pragma once
// A thing's name, as level data: a tap on its collision volume (or on a part of its body that has
// no tap component of its own) says the name aloud in the narrator's voice and shows it in the
// level's tap label near the finger for a moment. A drag that starts on it names nothing. A new
// name cuts the one still being said short, wherever that was tapped.

#include "engine/core/Behaviour.hpp"
#include "flow/TapGesture.hpp"

#include <cstdint>
#include <string>

namespace candy {

template <class T> class ClassBuilder;

class TapName : public Behaviour {
  public:
    std::string text; // "bucket", "lollipop": in English, as the log prints it
    std::string key;  // in the string table: what is shown and said in the player's language

    static void bind(ClassBuilder<TapName>& c);
    // Says and shows the name, as a tap does.
    void Say();
    // Whether the name is being said (only ever with sound on).
    bool speaking() const;

    void onMouseDown() override { gesture_.press(*this); }
    void onMouseDrag() override { gesture_.drag(*this); }
    void onMouseUp() override;
    void onDisable() override;

  private:
    // The name in the player's language.
    const std::string& shown();
    void stopSpeech();
    TapGesture gesture_;
    std::uint32_t speech_ = 0;
};

} // namespace candy
