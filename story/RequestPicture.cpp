/*
 * Polls the text of each actor's bubble late in the frame and, when it changes during an open
 * request, hands the bubble the icon for the expected candy.
 */
#include "story/RequestPicture.hpp"

#include "engine/render/Sprite.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/Text.hpp"
#include "flow/ThoughtBouble.hpp"
#include "story/DirectorLevel1.hpp"
#include "story/NPCActionsManger.hpp"

namespace candy {

void RequestPicture::bind(ClassBuilder<RequestPicture>& c) {
    c.field("ld", &RequestPicture::ld);
    c.field("icons", &RequestPicture::icons);
}

void RequestPicture::onLateUpdate() {
    if (!ld) return;
    const auto& actors = ld->GameActors;
    lastLines_.resize(actors.size());
    for (size_t k = 0; k < actors.size(); ++k) {
        ThoughtBouble* tb = actors[k] ? actors[k]->tb.get() : nullptr;
        if (!tb || !tb->RefernceOfOBJTEX) continue;
        const std::string& line = tb->RefernceOfOBJTEX->text;
        if (line == lastLines_[k]) continue;
        // Stored before the request is checked, so a line that appeared while nothing was asked
        // brings up no picture when a request opens later.
        lastLines_[k] = line;
        auto kind = static_cast<size_t>(ld->expectedCandy);
        if (ld->paused && kind < icons.size()) tb->ShowPicture(icons[kind]);
    }
}

} // namespace candy
