/*
 * Ties the names used in data to the C++ types of the machines, in one function that fills the
 * shared ClassRegistry. Components, plain records and enumerations each go in by their own call.
 * The full headers are needed here because the templated calls work on the types themselves.
 */
#include "machines/MachineClasses.hpp"

#include "engine/scene/ClassRegistry.hpp"
#include "machines/BobbingArrow.hpp"
#include "machines/BullDozerControls.hpp"
#include "machines/ClearView.hpp"
#include "machines/CompactExcavatorControl.hpp"
#include "machines/CraneHandleUpandDown.hpp"
#include "machines/DoActionOnTriggerObject.hpp"
#include "machines/Driller.hpp"
#include "machines/ExcavatorControl.hpp"
#include "machines/ExcavatorCutterControl.hpp"
#include "machines/FollowCamera.hpp"
#include "machines/GoalPointer.hpp"
#include "machines/Hook.hpp"
#include "machines/KeepApart.hpp"
#include "machines/Loader.hpp"
#include "machines/LoadingObjects.hpp"
#include "machines/MachinePicker.hpp"
#include "machines/MachineSounds.hpp"
#include "machines/Magnet.hpp"
#include "machines/Mixture.hpp"
#include "machines/MobileCran.hpp"
#include "machines/MobileCrane.hpp"
#include "machines/MoveAnimation.hpp"
#include "machines/MySimpleAttach.hpp"
#include "machines/OnTriggerAndCollision.hpp"
#include "machines/PalletJack.hpp"
#include "machines/Petrol.hpp"
#include "machines/PickObjects.hpp"
#include "machines/PlayAreaLimits.hpp"
#include "machines/PointerActions.hpp"
#include "machines/RoadRoller.hpp"
#include "machines/RolledRoad.hpp"
#include "machines/VehicleReset.hpp"

namespace candy {

// The strings are separate from the C++ names: renaming a class in code leaves its registered name
// as it was, and changing a string changes the name the type is found under. MobileCrane and
// MobileCran are two different classes, one letter apart, so neither entry is a duplicate.
void registerMachineClasses() {
    auto& r = ClassRegistry::instance();
    r.add<ExcavatorControl>("ExcavatorControl");
    r.add<CompactExcavatorControl>("CompactExcavatorControl");
    r.add<ExcavatorCutterControl>("ExcavatorCutterControl");
    r.add<MobileCrane>("MobileCrane");
    r.add<MobileCran>("MobileCran");
    r.add<CraneHandleUpandDown>("CraneHandleUpandDown");
    r.add<Hook>("Hook");
    r.add<Magnet>("Magnet");
    r.add<BullDozerControls>("BullDozerControls");
    r.add<RoadRoller>("RoadRoller");
    r.add<Driller>("Driller");
    r.add<PalletJack>("PalletJack");
    // A record is a plain struct held by a component and not a Behaviour of its own; MachinePicker
    // keeps a list of these.
    r.addRecord<PickableMachine>("PickableMachine");
    r.add<MachinePicker>("MachinePicker");
    r.add<PointerActions>("PointerActions");
    // Enumerations give a text name to each value, so a new enumerator needs its own pair here
    // before it can be named.
    r.addEnum<TriggerType>(
        "TriggerType",
        {{"Enter", TriggerType::Enter}, {"Stay", TriggerType::Stay}, {"Exit", TriggerType::Exit}});
    // This type is nested in OnTriggerAndCollision, and its registered name carries the owner's
    // name and a dot, which keeps it distinct from a CaseTrigger in another class.
    r.addEnum<OnTriggerAndCollision::CaseTrigger>(
        "OnTriggerAndCollision.CaseTrigger", {{"EnterCase", OnTriggerAndCollision::CaseTrigger::EnterCase},
                                              {"StayCase", OnTriggerAndCollision::CaseTrigger::StayCase},
                                              {"ExitCase", OnTriggerAndCollision::CaseTrigger::ExitCase}});
    r.add<Loader>("Loader");
    r.add<Mixture>("Mixture");
    r.add<LoadingObjects>("LoadingObjects");
    r.add<MySimpleAttach>("MySimpleAttach");
    r.add<PickObjects>("PickObjects");
    r.add<DoActionOnTriggerObject>("DoActionOnTriggerObject");
    r.add<OnTriggerAndCollision>("OnTriggerAndCollision");
    r.add<MoveAnimation>("MoveAnimation");
    r.add<Petrol>("Petrol");
    r.add<MachineSounds>("MachineSounds");
    r.add<FollowCamera>("FollowCamera");
    r.add<PlayAreaLimits>("PlayAreaLimits");
    r.add<VehicleReset>("VehicleReset");
    r.add<BobbingArrow>("BobbingArrow");
    r.add<RolledRoad>("RolledRoad");
    r.add<KeepApart>("KeepApart");
    // Registered as a record like PickableMachine, while GoalPointer below is added as a
    // component.
    r.addRecord<GoalStep>("GoalStep");
    r.add<GoalPointer>("GoalPointer");
    r.add<ClearView>("ClearView");
}

} // namespace candy
