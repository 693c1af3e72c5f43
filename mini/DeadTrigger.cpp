#include "mini/DeadTrigger.h"

#include "mini/GameManagerMini.h"
#include "platform/core/SceneObject.h"

namespace zk {

void DeadTrigger::reflect(TypeBuilder<DeadTrigger>& t) {
    t.field("manager", &DeadTrigger::manager);
    t.field("enter", &DeadTrigger::enter);
    t.field("complete", &DeadTrigger::complete);
}

// Every ground contact starts a check of its own.
void DeadTrigger::onTriggerEnter(SceneObject& other) {
    if (other.compareTag("Ground")) {
        manager->isDead = true;
        manager->StartDead();
        enter = true;
    }
    if (other.compareTag("Complete") && !complete) {
        complete = true;
        manager->Completed();
    }
}

// Only the last contact counts: leaving one piece of ground clears the flag even while the
// sensor still touches another.
void DeadTrigger::onTriggerExit(SceneObject& other) {
    if (other.compareTag("Ground")) {
        manager->isDead = false;
        enter = false;
    }
}

}  // namespace zk
