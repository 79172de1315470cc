/*
 * Drives two displays at separate paces: the counter re-arms itself with a delayed call that
 * onStart begins, while the needle turns in each late update from the vehicle's speed. onStart
 * looks for the vehicle first, because onLateUpdate does nothing without one.
 */
#include "machines/Petrol.hpp"

#include "engine/core/Node.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheeledVehicle.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/Text.hpp"

#include <cmath>
#include <fmt/format.h>

namespace candy {

void Petrol::bind(ClassBuilder<Petrol>& c) {
    c.field("FuelNeedle", &Petrol::FuelNeedle);
    c.field("time", &Petrol::time);
    c.field("car", &Petrol::car);
    c.field("vehicleLink", &Petrol::vehicleLink);
    c.field("decrement", &Petrol::decrement);
    c.field("factor", &Petrol::factor);
    c.op("TimeFormat", &Petrol::TimeFormat);
    c.check([](const Petrol& p) {
        return p.vehicleLink || p.car ? "" : "a vehicle is required: vehicleLink or car";
    });
}

float Petrol::needleRate(float speed) {
    // A speed of 12.7 gives 12 / 5 * 80 = 192 degrees per second, or 19.2 after the default factor
    // of 0.1.
    return std::trunc(speed) / 5.0f * 80.0f;
}

std::string Petrol::clockText(int seconds) {
    int s = seconds < 0 ? 0 : seconds;
    // Hours wrap after a day: 90061 seconds gives 01:01:01.
    return fmt::format("{:02}:{:02}:{:02}", s / 3600 % 24, s / 60 % 60, s % 60);
}

void Petrol::onStart() {
    if (Node* needle = FuelNeedle.get()) vec = needle->eulerAngles();
    // A link that is already set wins; the body is searched only when there is none.
    if (!vehicleLink)
        if (Rigidbody* body = car.get())
            vehicleLink = Ref<WheeledVehicle>(body->getComponent<WheeledVehicle>());
    TimeFormat();
}

void Petrol::TimeFormat() {
    ++timer;
    // Eight characters: short enough to be kept inside the string, with no allocation.
    if (Text* t = time.get()) t->text = clockText(timer);
    invoke("TimeFormat", 0.25f);
}

void Petrol::onLateUpdate() {
    WheeledVehicle* v = vehicleLink.get();
    if (!v) return;
    decrement = std::trunc(v->currentSpeed());
    Node* needle = FuelNeedle.get();
    if (!needle) return;
    vec = needle->eulerAngles();
    FuelNeedleRotation = needleRate(decrement);
    // The rate adds to the needle's present angle, so a steady speed keeps it turning.
    vec.z += FuelNeedleRotation * world().clock().deltaTime * factor;
    needle->setEulerAngles(vec);
}

} // namespace candy
