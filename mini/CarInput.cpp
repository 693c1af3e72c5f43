/*
 * Passes button presses to the linked car by writing HoriTemp, which the car's gas() and brake()
 * read in each physics step. With isMobile set, a value holds until the next call, so a press
 * lasts until ReleaseGasBrake writes 0.
 */
#include "mini/CarInput.h"

#include "mini/CarController.h"
#include "platform/core/Engine.h"

namespace zk {

void CarInput::reflect(TypeBuilder<CarInput>& t) {
    t.field("carController", &CarInput::carController);
    t.operation("Gas", &CarInput::Gas);
    t.operation("Brake", &CarInput::Brake);
    t.operation("ReleaseGasBrake", &CarInput::ReleaseGasBrake);
}

void CarInput::onStarted() {
    startRoutine(link());
}

Routine CarInput::link() {
    co_await WaitSeconds{0.3f};
    carController = engine().findComponent<CarController>();
}

void CarInput::Gas() {
    if (CarController* c = carController.get()) c->HoriTemp = 1;
}

void CarInput::Brake() {
    if (CarController* c = carController.get()) c->HoriTemp = -1;
}

void CarInput::ReleaseGasBrake() {
    if (CarController* c = carController.get()) c->HoriTemp = 0;
}

}  // namespace zk
