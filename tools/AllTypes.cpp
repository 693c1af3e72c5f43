#include "tools/AllTypes.h"

#include "platform/core/CoreTypes.h"

namespace zk {

void registerAllTypes() {
    registerCoreTypes();
    // Each service and game folder adds its register function here as it lands
    // (registerPhysics3dTypes(), registerBikeTypes(), ...), and its library to zk_alltypes.
}

}  // namespace zk
