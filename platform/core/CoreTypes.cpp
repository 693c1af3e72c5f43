#include "platform/core/CoreTypes.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace zk {

void Spinner::onUpdate() {
    object().rotate(degreesPerSecond * Time::deltaTime());
}

void Spinner::reflect(TypeBuilder<Spinner>& t) {
    t.field("degreesPerSecond", &Spinner::degreesPerSecond);
}

void Lifetime::onStarted() {
    engine().destroy(object(), seconds);
}

void Lifetime::reflect(TypeBuilder<Lifetime>& t) {
    // A lifetime cannot be negative; a billion seconds already outlives any session.
    t.field("seconds", &Lifetime::seconds).range(0, 1e9);
}

void registerCoreTypes() {
    Registry::instance().add<Spinner>("Spinner");
    Registry::instance().add<Lifetime>("Lifetime");
}

}  // namespace zk
