#include "flow/NotificationSystem.hpp"

#include "adkit/VorelSdk.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/Instances.hpp"
#include "engine/render/Sky.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "flow/SceneChain.hpp"

namespace candy {

void NotificationSystem::bind(ClassBuilder<NotificationSystem>& c) {
    c.field("anim", &NotificationSystem::anim);
    c.op("Show", &NotificationSystem::Show);
}

NotificationSystem* NotificationSystem::Instance(World& world) {
    return world.service<Instances>().get<NotificationSystem>();
}

void NotificationSystem::onCreate() {
    if (VorelSdk* sdk = adFacade(world())) {
        sdk->HideBanner();
        sdk->HideNative();
        sdk->ShowSequence(0);
    }
    world().service<Instances>().set(this);
    anim = getComponent<Animator>();
}

void NotificationSystem::onUpdate() {
    // Game time, so the sky stands still while the game is paused.
    world().service<Sky>().setFloat("_Rotation", static_cast<float>(world().clock().time));
}

void NotificationSystem::Show() {
    if (anim) anim->setTrigger("show");
}

} // namespace candy
