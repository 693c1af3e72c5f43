#pragma once
// A camera: draws the scene into its viewport rectangle of the screen, in depth order (lower
// depth first, so a higher one draws over it). It looks along its object's forward (+z).
//
// Viewport points: x and y run 0..1 across the camera's own rectangle from its bottom-left
// corner; z is the distance in world units in front of the camera. Screen points are pixels of
// the whole window from its bottom-left corner, with the same z.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace zk {

struct Mat4;

// Part of the screen, as fractions of its width and height from the bottom-left corner.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
    static void reflect(StructBuilder<ViewportRect>& b);
};

enum class CameraClear { Sky = 0, SolidColor = 1, DepthOnly = 2, Nothing = 3 };

class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    ViewportRect rect;
    CameraClear clearFlags = CameraClear::Sky;
    int cullingMask = ~0;  // the layers it draws: bit n for layer n
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    // The viewport in pixels of a screen of the given size.
    void pixelRect(int screenWidth, int screenHeight, float& x, float& y, float& w, float& h) const;
    float aspect() const;  // of the viewport on the current screen

    Vec3 worldToViewportPoint(Vec3 world) const;
    Vec3 viewportToWorldPoint(Vec3 viewport) const;
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
    // The viewport point under a screen pixel (z kept).
    Vec3 screenToViewportPoint(Vec3 screen) const;
    Vec3 viewportToScreenPoint(Vec3 viewport) const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    // Active cameras, lowest depth first (ties keep scene order).
    // The enabled cameras by depth (scene order among equals).
    static std::vector<Camera*> allCameras(Engine& engine);
    static std::vector<Camera*> allCameras();  // the running engine's
    // The active camera tagged "MainCamera", else the first of allCameras(), else nullptr.
    static Camera* main(Engine& engine);
    static Camera* main();  // the running engine's

    void onEnabled() override;
    void onDisabled() override;
    static void reflect(TypeBuilder<Camera>& t);
};

}  // namespace zk
