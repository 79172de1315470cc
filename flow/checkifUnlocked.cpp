/*
 * When it starts, a level button reads its level's flag from the store and, unless that is 1,
 * swaps in the lock picture and stops taking taps.
 */
#include "flow/checkifUnlocked.hpp"

#include "engine/platform/PersistentStore.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "flow/SceneChain.hpp"

namespace candy {

void checkifUnlocked::bind(ClassBuilder<checkifUnlocked>& c) {
    c.field("levelno", &checkifUnlocked::levelno);
    c.field("locked", &checkifUnlocked::locked);
}

void checkifUnlocked::onStart() {
    // Level 1 is always open: every button writes it each time the selection opens.
    storeAndSave(world(), prefs::levelKey(1), 1);
    // A missing key reads as 0 and so counts as locked; level 1 was written just above, so its own
    // button passes even on a first run.
    if (store(world()).getInt(prefs::levelKey(levelno), 0) == 1) return;
    if (auto* image = getComponent<Image>()) {
        image->sprite = locked;
        image->setNativeSize();
    }
    if (auto* button = getComponent<Button>()) button->setEnabled(false);
}

} // namespace candy
