#include "tools/AllTypes.h"

#include "bike/BikeTypes.h"
#include "platform/audio/AudioSource.h"
#include "content/ContentTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "ui/Gradient.h"

namespace zk {

void registerAllTypes() {
    registerCoreTypes();
    registerRenderTypes();
    registerContentTypes();
    registerUiTypes();
    registerAudioTypes();
    registerGameUiTypes();
    registerBikeTypes();  // and the physics components it builds on
    // Each service and game folder adds its register function here as it lands
    // (registerPhysics3dTypes(), registerBikeTypes(), ...), and its library to zk_alltypes.
}

}  // namespace zk
