#include "tools/AllTypes.h"

#include "ads/AdsManager.h"
#include "bike/BikeTypes.h"
#include "bike/CameraTypes.h"
#include "content/ContentTypes.h"
#include "content/LevelContentTypes.h"
#include "content/MiniTrack.h"
#include "content/bikes/BikeModelTypes.h"
#include "content/rider/RiderTypes.h"
#include "level/GameManager.h"
#include "menu/MenuManager.h"
#include "mini/ItemSpawner.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/CoreTypes.h"
#include "platform/physics2d/Physics2dTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "progress/Splash.h"
#include "showcase/ShowcaseTypes.h"
#include "ui/Gradient.h"

namespace zk {

void registerAllTypes() {
    registerCoreTypes();
    registerRenderTypes();
    registerContentTypes();
    registerLevelContentTypes();
    registerUiTypes();
    registerAudioTypes();
    registerGameUiTypes();
    registerBikeTypes();  // and the physics components it builds on
    registerCameraTypes();
    registerLevelTypes();
    registerProgressTypes();
    registerMenuTypes();
    registerRiderTypes();  // and the animator
    registerBikeModelTypes();
    registerAdsTypes();
    registerPhysics2dTypes();
    registerMiniTypes();
    registerMiniContentTypes();
    registerShowcaseTypes();
    // Each service and game folder adds its register function here as it lands
    // (registerPhysics3dTypes(), registerBikeTypes(), ...), and its library to zk_alltypes.
}

}  // namespace zk
