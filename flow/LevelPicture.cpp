/*
 * Reads the level's unlock key once at start and sets the sprite and lock icon from it.
 */
#include "flow/LevelPicture.hpp"

#include "engine/platform/PersistentStore.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/Image.hpp"
#include "flow/SceneChain.hpp"

namespace candy {

void LevelPicture::bind(ClassBuilder<LevelPicture>& c) {
    c.field("levelno", &LevelPicture::levelno);
    c.field("picture", &LevelPicture::picture);
    c.field("greyPicture", &LevelPicture::greyPicture);
    c.field("lockIcon", &LevelPicture::lockIcon);
    // Readable by name, but the setter ignores the value and answers with a message, since the
    // state comes from the store.
    c.property<bool>(
        "greyed", [](const LevelPicture& p) { return p.greyed; },
        [](LevelPicture&, const bool&) { return std::string("is set from the player's progress"); });
}

void LevelPicture::onStart() {
    // Level 1 skips the store; for other levels a missing key reads as 0 and so counts as locked.
    greyed = levelno != 1 && store(world()).getInt(prefs::levelKey(levelno), 0) != 1;
    if (auto* image = getComponent<Image>()) image->sprite = greyed ? greyPicture : picture;
    if (Node* lock = lockIcon.get()) lock->setActive(greyed);
}

} // namespace candy
