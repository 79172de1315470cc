/*
 * Turns the stored build index into a level number once, at the start, then drives a machine along
 * a filling road. Each update only adds the frame's time to driven_; place() works out the fill
 * and the position afresh from that total, so no error builds up in the position.
 */
#include "flow/LoadingShow.hpp"

#include "engine/core/World.hpp"
#include "engine/platform/PersistentStore.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectLayout.hpp"
#include "flow/SceneChain.hpp"

#include <algorithm>
#include <cmath>

namespace candy {

void LoadingShow::bind(ClassBuilder<LoadingShow>& c) {
    c.field("picture", &LoadingShow::picture);
    c.field("pictures", &LoadingShow::pictures);
    c.field("mover", &LoadingShow::mover);
    c.field("from", &LoadingShow::from);
    c.field("to", &LoadingShow::to);
    c.field("travelTime", &LoadingShow::travelTime);
    c.field("hop", &LoadingShow::hop);
    c.field("road", &LoadingShow::road);
    c.field("level", &LoadingShow::level);
    c.check([](const LoadingShow& s) -> std::string {
        return s.travelTime > 0 ? "" : "travelTime: expected a time above 0 seconds";
    });
}

void LoadingShow::onStart() {
    const int b = store(world()).getInt(prefs::kLevelToLoad, 0);
    // A stored 5 that is a level gives level 3 and so pictures[2]; an index that is no level gives
    // 0, which hides the picture.
    level = world().service<SceneLoader>().isLevel(b) ? b - 2 : 0; // level N is at build index N + 2
    const bool known = level >= 1 && level <= static_cast<int>(pictures.size()) && pictures[level - 1];
    if (picture) {
        if (known) picture->sprite = pictures[level - 1];
        picture->node().setActive(known);
    }
    driven_ = 0;
    place();
}

void LoadingShow::onUpdate() {
    driven_ += world().clock().deltaTime;
    place();
}

void LoadingShow::place() {
    // The bind check keeps travelTime above 0 for this division. With the default 6 seconds, 3
    // seconds driven gives a share of 0.5.
    const float share = std::clamp(driven_ / travelTime, 0.0f, 1.0f);
    if (road) road->setFillAmount(share);
    if (!mover) return;
    // Three hops a second while it drives; at the end of the road it stands still.
    const float bounce = share < 1 ? std::fabs(std::sin(driven_ * 3.0f * 3.14159265f)) * hop : 0.0f;
    mover->setAnchoredPosition(from + (to - from) * share - Vector2{0, bounce}); // y runs down
}

} // namespace candy
