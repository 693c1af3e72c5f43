/*
 * Registers the input record's fields for reflection under their member names; it holds no logic,
 * so a new field needs its own line here to be registered.
 */
#include "bike/controlHub.h"

namespace zk {

void controlHub::reflect(TypeBuilder<controlHub>& t) {
    t.field("Vertical", &controlHub::Vertical);
    t.field("Horizontal", &controlHub::Horizontal);
    t.field("VerticalMassShift", &controlHub::VerticalMassShift);
    t.field("HorizontalMassShift", &controlHub::HorizontalMassShift);
    t.field("rearBrakeOn", &controlHub::rearBrakeOn);
    t.field("restartBike", &controlHub::restartBike);
    t.field("fullRestartBike", &controlHub::fullRestartBike);
    t.field("reverse", &controlHub::reverse);
}

}  // namespace zk
