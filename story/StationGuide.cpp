#include "story/StationGuide.hpp"

#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/Text.hpp"
#include "flow/NotificationSystem.hpp"
#include "story/LD8.hpp"

namespace candy {

void StationGuide::bind(ClassBuilder<StationGuide>& c) {
    c.field("ld", &StationGuide::ld);
}

void StationGuide::onLateUpdate() {
    LD8* d = ld.get();
    if (!d) return;
    Text* panelText = d->notificationText.get();
    if (d->ordering && !ordering_ && panelText) orderLine_ = panelText->text;
    ordering_ = d->ordering;
    // The register waits for a customer before it waits for the child.
    const bool waiting = d->paused && (d->expected != DonutProcess::TakeOder || d->ordering);
    const int step = waiting ? static_cast<int>(d->expected) : kNone;
    if (step == waitingFor_) return;
    // Between two waits the shop always passes through a moment of waiting for nothing (the
    // shopkeeper walking, the customer coming in), so a change of step is a new wait.
    waitingFor_ = step;
    for (size_t i = 0; i < shownByGuide_.size() && i < d->instructions.size(); ++i) {
        Node* arrow = d->instructions[i].get();
        if (!arrow) continue;
        if (static_cast<int>(i) == step) {
            if (!arrow->activeSelf()) {
                arrow->setActive(true);
                shownByGuide_[i] = true;
            }
        } else if (shownByGuide_[i]) {
            arrow->setActive(false);
            shownByGuide_[i] = false;
        }
    }
    // The first service's waits are announced by the director itself.
    if (step == kNone || d->index <= 1) return;
    if (step == static_cast<int>(DonutProcess::TakeOder) && panelText && !orderLine_.empty())
        panelText->text = orderLine_;
    if (NotificationSystem* n = NotificationSystem::Instance(world())) n->Show();
}

} // namespace candy
