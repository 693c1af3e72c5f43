#pragma once
// Something a canvas draws: it fills a mesh of coloured, textured triangles in its object's
// local space (its RectTransform's rectangle) each time the UI is rebuilt. MeshModifier
// components on the same object then see the vertex list and may change it (recolour, move
// vertices; not add or remove them) before it goes to the screen.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/render/UiDrawList.h"

namespace zk {

class UiSystem;
class RectTransform;

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;

    void clear() {
        vertices.clear();
        indices.clear();
    }
    // Two triangles; corners from bottom-left, counter-clockwise.
    void addQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);
};

// What a graphic knows while it builds its mesh.
struct UiBuildContext {
    UiSystem& ui;
    float canvasScale = 1;  // canvas units to pixels
};

class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true;  // pointers can hit it

    // Local rectangle (from the RectTransform; empty without one).
    UiRect rect() const;
    RectTransform* rectTransform() const;

    // The texture the mesh samples; nullptr for plain colour. The default is the UI atlas.
    virtual const UiImage* image(UiBuildContext& context) const;
    // Fills `mesh` in local space (cleared before the call).
    virtual void populateMesh(UiMesh& mesh, UiBuildContext& context) = 0;

    // populateMesh, then the mesh modifiers on this object, then the tint.
    void rebuild(UiMesh& mesh, UiBuildContext& context);
    // Multiplied into every vertex after the modifiers (a button's pressed or disabled look).
    void setTint(Color tint) { tint_ = tint; }
    Color tint() const { return tint_; }

    // Colour times tint for quick checks.
    static Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

    static void reflect(TypeBuilder<Graphic>& t);

  private:
    Color tint_ = Color::white();
};

class MeshModifier : public Component {
  public:
    // Called with the graphic's vertices in its local space each time it is rebuilt.
    virtual void modifyMesh(std::vector<UiVertex>& vertices) = 0;
};

}  // namespace zk
