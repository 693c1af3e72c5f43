#pragma once
// Recolours a UI graphic with a colour gradient laid across it, left to right or bottom to
// top, each time the graphic's mesh is rebuilt (a caption that fades from dark to light).
#include "platform/ui/ColorGradient.h"
#include "platform/ui/Graphic.h"

namespace zk {

class Gradient : public MeshModifier {
  public:
    enum class Type { Horizontal = 0, Vertical = 1 };
    enum class Blend { Override = 0, Add = 1, Multiply = 2 };

    Type _gradientType = Type::Horizontal;
    Blend _blendMode = Blend::Multiply;
    float _offset = 0;
    ColorGradient _effectGradient = ColorGradient::twoColors(Color::black(), Color::white());

    Type GradientType() const { return _gradientType; }
    void GradientType(Type type) { _gradientType = type; }
    Blend BlendMode() const { return _blendMode; }
    void BlendMode(Blend mode) { _blendMode = mode; }
    float Offset() const { return _offset; }
    void Offset(float offset) { _offset = offset; }
    const ColorGradient& EffectGradient() const { return _effectGradient; }
    void EffectGradient(ColorGradient gradient) { _effectGradient = std::move(gradient); }

    // Add: a + b; Multiply: a x b; Override (and anything else): b. Per channel, alpha too.
    Color BlendColor(Color colorA, Color colorB) const;

    // All vertices on one line across the gradient's direction (no span) sample its start,
    // shifted by the offset like any other.
    void modifyMesh(std::vector<UiVertex>& vertices) override;

    static void reflect(TypeBuilder<Gradient>& t);
};

// Registers the game's UI effect components, after the UI toolkit's (registerUiTypes(): a
// Gradient is a kind of its MeshModifier); safe to call any number of times.
void registerGameUiTypes();

}  // namespace zk
