#pragma once
// The chase rig: keeps the back camera behind and above `cameraTarget`, rolls it by a tenth
// of the target's roll, and widens its view while the rider pedals. The orbit camera and its
// fields are kept for the scene data but never run. Its close view (ChangeCamera) is the
// rider's own: from his eyes, without his body.
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace zk {

class Camera;
class controlHub;

class camSwitcher : public Component {
  public:
    Ref<Camera> backCamera;
    Ref<Camera> aroundCamera;
    Ref<SceneObject> cameraTarget;
    Ref<Camera> currentCamera;
    float dist = 3;
    float height = 1;
    float rotation = 10;  // pitch, degrees
    float distance = 3;
    float xSpeed = 10;
    float ySpeed = 10;
    float yMinLimit = -90;
    float yMaxLimit = 90;
    float distanceMin = 2;
    float distanceMax = 10;
    float x = 0;
    float y = 0;
    float smoothTime = 0.2f;
    float xSmooth = 0;
    float ySmooth = 0;
    float xVelocity = 0;
    float yVelocity = 0;
    float currentTargetAngle = 0;  // the camera's roll, degrees
    Ref<SceneObject> ctrlHub;
    Ref<controlHub> outsideControls;
    bool camerachange = false;  // the close view is on: no zoom

    // The layer of the rider's meshes in the bike templates, which the close view leaves out,
    // and the close view's vertical field of view.
    static constexpr int kRiderLayer = 9;
    static constexpr float kCloseViewFieldOfView = 75;

    void onStarted() override;
    void onLateUpdate() override;
    void ChangeCamera();
    void ChangeCameraCompleted();
    static void reflect(TypeBuilder<camSwitcher>& t);
};

}  // namespace zk
