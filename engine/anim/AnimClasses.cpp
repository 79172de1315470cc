/*
 * Enters the animation enums, records and classes in the one ClassRegistry under the names that
 * scene data uses for them. The enums list their values by hand, while records and classes are
 * added by type. It has to run before animation data is decoded, since the clip slot's decoder
 * looks its record up in the registry.
 */
#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorController.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/Registration.hpp"

namespace candy {

void registerAnimClasses() {
    auto& r = ClassRegistry::instance();
    r.addEnum<AnimParameterType>("AnimParameterType", {{"Float", AnimParameterType::Float},
                                                       {"Int", AnimParameterType::Int},
                                                       {"Bool", AnimParameterType::Bool},
                                                       {"Trigger", AnimParameterType::Trigger}});
    r.addEnum<AnimConditionMode>("AnimConditionMode", {{"Greater", AnimConditionMode::Greater},
                                                       {"Less", AnimConditionMode::Less},
                                                       {"Equals", AnimConditionMode::Equals},
                                                       {"NotEqual", AnimConditionMode::NotEqual},
                                                       {"If", AnimConditionMode::If},
                                                       {"IfNot", AnimConditionMode::IfNot}});
    r.addRecord<ClipKey>("ClipKey");
    r.addRecord<ClipTrack>("ClipTrack");
    // ClipSlotType finds this record by its C++ type. Without it a clip written inline in a state
    // fails to decode, and encodes as null.
    r.addRecord<ClipData>("ClipData");
    r.add<AnimationClip>("AnimationClip");
    r.addRecord<AnimParameter>("AnimParameter");
    r.addRecord<AnimCondition>("AnimCondition");
    r.addRecord<AnimTransition>("AnimTransition");
    r.addRecord<AnimState>("AnimState");
    r.addRecord<AnimLayer>("AnimLayer");
    r.add<AnimatorController>("AnimatorController");
    r.add<Animator>("Animator");
}

} // namespace candy
