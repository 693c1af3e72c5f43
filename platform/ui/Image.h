#pragma once
// A rectangle of colour, optionally textured (an asset id: "coin" is assets/textures/coin.png),
// optionally filled only in part: horizontally or vertically from one edge, or radially round
// the centre (a countdown ring, a power bar).
#include <string>

#include "platform/ui/Graphic.h"

namespace zk {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  public:
    std::string texture;  // "" draws plain colour
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // 0 to 1
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right,
    // 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;  // radial only

    const UiImage* image(UiBuildContext& context) const override;
    void populateMesh(UiMesh& mesh, UiBuildContext& context) override;
    static void reflect(TypeBuilder<Image>& t);

  private:
    void radialFill(UiMesh& mesh, const UiRect& r, Vec2 uvMin, Vec2 uvMax, bool plain,
                    Vec2 whiteUv) const;
};

}  // namespace zk
