/*
 * Switches the player's input from machine to machine. Select walks the whole list, turning the
 * chosen entry on and the others off, then hands the chosen machine to the chase camera or moves
 * the main camera to its view. Beckon, stillPicture and onUpdate share the beckoned index, the
 * picture's resting scale and a phase; the scale is recorded when a pulse starts and put back when
 * it ends. Choosing the beckoned machine ends its pulse.
 */
#include "machines/MachinePicker.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/WheeledVehicle.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "machines/BullDozerControls.hpp"
#include "machines/CompactExcavatorControl.hpp"
#include "machines/CraneHandleUpandDown.hpp"
#include "machines/Driller.hpp"
#include "machines/ExcavatorControl.hpp"
#include "machines/ExcavatorCutterControl.hpp"
#include "machines/FollowCamera.hpp"
#include "machines/MobileCran.hpp"
#include "machines/MobileCrane.hpp"
#include "machines/PalletJack.hpp"

#include <fmt/format.h>

#include <cmath>

namespace candy {

void PickableMachine::bind(ClassBuilder<PickableMachine>& c) {
    c.field("machine", &PickableMachine::machine);
    c.field("controls", &PickableMachine::controls);
    c.field("view", &PickableMachine::view);
    c.field("picture", &PickableMachine::picture);
}

void MachinePicker::bind(ClassBuilder<MachinePicker>& c) {
    c.field("machines", &MachinePicker::machines);
    c.field("follow", &MachinePicker::follow);
    c.field("selected", &MachinePicker::selected);
    c.field("beckoned", &MachinePicker::beckoned);
    c.field("pulse", &MachinePicker::pulse);
    c.op("Select", &MachinePicker::Select, {"index"});
    c.op("Beckon", &MachinePicker::Beckon, {"index"});
    c.op("Home", &MachinePicker::Home);
}

void MachinePicker::onStart() {
    // Applies the starting choice, so that just one entry is working from the outset; an index
    // outside the list is logged and changes nothing.
    Select(selected);
}

namespace {

// The components that work a machine from the player's input.
bool worksTheMachine(Behaviour* b) {
    return componentCast<ExcavatorControl>(b) || componentCast<CompactExcavatorControl>(b) ||
           componentCast<ExcavatorCutterControl>(b) || componentCast<MobileCrane>(b) ||
           componentCast<MobileCran>(b) || componentCast<CraneHandleUpandDown>(b) ||
           componentCast<BullDozerControls>(b) || componentCast<Driller>(b) || componentCast<PalletJack>(b);
}

// Goes through the whole tree under the node, since controls and vehicles may sit on any part of a
// machine. A vehicle is told that it has no driver and is not disabled; KeepApart reads that same
// state to leave a parked machine where it is.
void visit(Node& n, bool on) {
    for (auto& c : n.components()) {
        if (auto* v = componentCast<WheeledVehicle>(c.get()))
            v->setCanControl(on); // a vehicle not driven stands on its brakes
        else if (worksTheMachine(c.get()))
            c->setEnabled(on);
    }
    for (auto& ch : n.children())
        visit(*ch, on);
}

} // namespace

void MachinePicker::setWorking(Node& machine, bool on) {
    visit(machine, on);
}

void MachinePicker::Select(int index) {
    if (index < 0 || index >= static_cast<int>(machines.size())) {
        logError(fmt::format("MachinePicker: there is no machine {}", index));
        return;
    }
    selected = index;
    // Done before the new machine is set up, and it puts the picture back to its resting scale.
    // With nothing beckoned the index is -1, which a valid choice can't equal.
    if (index == beckoned) Beckon(-1);
    // Every entry is set, not just the old and new ones, so the result doesn't depend on what was
    // running before. Choosing the same machine again applies it afresh.
    for (int i = 0; i < static_cast<int>(machines.size()); ++i) {
        const PickableMachine& m = machines[static_cast<size_t>(i)];
        if (Node* n = m.machine.get()) setWorking(*n, i == index);
        if (Node* c = m.controls.get()) c->setActive(i == index);
    }
    const PickableMachine& m = machines[static_cast<size_t>(index)];
    if (FollowCamera* chase = follow.get()) {
        chase->target = m.machine;
        // A machine with no offset of its own keeps the one the camera already has: with two
        // offsets, index 2 changes only the target.
        if (index < static_cast<int>(chase->offsets.size()))
            chase->offset = chase->offsets[static_cast<size_t>(index)];
        return;
    }
    // Without a chase camera the view is taken once, at the moment of choosing. If the view or the
    // camera is missing, the camera stays where it is.
    Camera* camera = Camera::main(world());
    if (Node* view = m.view.get(); view && camera) {
        camera->node().setPosition(view->position());
        camera->node().setRotation(view->rotation());
    }
}

} // namespace candy

namespace candy {

// Gives null for an index outside the list, so callers can pass `beckoned` as it is, even at -1.
Node* MachinePicker::picture(int index) const {
    if (index < 0 || index >= static_cast<int>(machines.size())) return nullptr;
    return machines[static_cast<size_t>(index)].picture.get();
}

void MachinePicker::stillPicture() {
    if (Node* p = picture(beckoned)) p->setLocalScale(pictureRest_);
}

void MachinePicker::Beckon(int index) {
    // Beckoning the same machine again must not go further: it would restart the pulse from the
    // beginning.
    if (index == beckoned) return;
    if (index >= static_cast<int>(machines.size())) {
        logError(fmt::format("MachinePicker: there is no machine {} to beckon", index));
        return;
    }
    // Has to come before `beckoned` changes, because it finds the old picture by that index. It
    // also comes before the new resting scale is read, so a swollen size is not recorded if both
    // entries share a picture.
    stillPicture();
    beckoned = index < 0 ? -1 : index;
    phase_ = 0;
    if (Node* p = picture(beckoned)) pictureRest_ = p->localScale();
}

void MachinePicker::onUpdate() {
    Node* p = picture(beckoned);
    if (!p) return;
    // Swells and shrinks about twice a second, never smaller than it rests.
    phase_ = std::fmod(phase_ + 12.0f * world().clock().deltaTime, 6.2831853f);
    // The cosine starts at 1, so the pulse begins at the resting size; half a turn later it is -1
    // and a pulse of 0.15 gives 1.15 times that size.
    p->setLocalScale(pictureRest_ * (1 + pulse * 0.5f * (1 - std::cos(phase_))));
}

void MachinePicker::Home() {
    world().service<SceneLoader>().loadScene(0);
}

} // namespace candy
