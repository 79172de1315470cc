/*
 * Reads the level's star count once at start, then shows or hides the places and gives each one an
 * earned or empty sprite.
 */
#include "flow/LevelStars.hpp"

#include "engine/platform/PersistentStore.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/Image.hpp"
#include "flow/SceneChain.hpp"

#include <algorithm>

namespace candy {

void LevelStars::bind(ClassBuilder<LevelStars>& c) {
    c.field("levelno", &LevelStars::levelno);
    c.field("star", &LevelStars::star);
    c.field("slot", &LevelStars::slot);
    c.field("stars", &LevelStars::stars);
    // The setter refuses with a message, so the count can be read by name but not set.
    c.property<int>(
        "earned", [](const LevelStars& s) { return s.earned; },
        [](LevelStars&, const int&) { return std::string("is read from the player's progress"); });
}

void LevelStars::onStart() {
    // A stored value out of range (an old or hand-edited store) shows as the nearest it can.
    earned = std::clamp(store(world()).getInt(prefs::starsKey(levelno), 0), 0, 3);
    // With 2 earned, places 0 and 1 get star and place 2 gets slot; with 0 earned all places are
    // hidden. Empty references are skipped without shifting the others.
    for (size_t i = 0; i < stars.size(); ++i) {
        Node* place = stars[i].get();
        if (!place) continue;
        place->setActive(earned > 0);
        if (auto* image = place->getComponent<Image>())
            image->sprite = static_cast<int>(i) < earned ? star : slot;
    }
}

} // namespace candy
