// The composition root of the game's types: each engine service registers its own components,
// then each game folder its own classes, each register function called once here.
#include "app/AllTypes.h"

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
#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/CoreTypes.h"
#include "platform/physics2d/Physics2dTypes.h"
#include "platform/physics3d/Physics3dTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "progress/Splash.h"
#include "runs/Runs.h"
#include "showcase/ShowcaseTypes.h"
#include "ui/Gradient.h"

namespace zk {

void registerAllTypes() {
    // The engine's services. A class registered as a kind of another needs that one first:
    // the UI toolkit's before the game's UI effects, for instance.
    registerCoreTypes();
    registerRenderTypes();
    registerUiTypes();
    registerAudioTypes();
    registerPhysics3dTypes();
    registerPhysics2dTypes();
    registerAnimTypes();

    // The game's folders, each with its own classes only.
    registerContentTypes();
    registerLevelContentTypes();
    registerBikeModelTypes();
    registerRiderTypes();
    registerMiniContentTypes();
    registerGameUiTypes();
    registerBikeTypes();
    registerCameraTypes();
    registerLevelTypes();
    registerProgressTypes();
    registerMenuTypes();
    registerAdsTypes();
    registerMiniTypes();
    registerShowcaseTypes();
    registerRunsTypes();
}

}  // namespace zk
