/*
 * Turns what a graphic draws into a finished list of vertices and triangles. Rebuilding clears the
 * mesh, has the subclass fill it, passes the vertices through the modifiers on the same object and
 * multiplies the tint in last. The tint is stored apart from the colour, so changing state leaves
 * the colour field as it was.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace zk {

void UiMesh::addQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
    // Indices count from the vertices already present, so several quads can share one mesh: the
    // second quad's start at 4.
    auto base = static_cast<std::uint32_t>(vertices.size());
    // uv y grows downwards through the image (its first row is the top).
    vertices.push_back({{min.x, min.y}, {uvMin.x, uvMax.y}, color});
    vertices.push_back({{max.x, min.y}, {uvMax.x, uvMax.y}, color});
    vertices.push_back({{max.x, max.y}, {uvMax.x, uvMin.y}, color});
    vertices.push_back({{min.x, max.y}, {uvMin.x, uvMin.y}, color});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

RectTransform* Graphic::rectTransform() const {
    return object().getComponent<RectTransform>();
}

UiRect Graphic::rect() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->rect() : UiRect{};
}

const UiImage* Graphic::image(UiBuildContext& context) const {
    return &context.ui.atlas().image();
}

void Graphic::rebuild(UiMesh& mesh, UiBuildContext& context) {
    mesh.clear();
    populateMesh(mesh, context);
    // Modifiers are not called with an empty vertex list.
    if (mesh.vertices.empty()) return;
    // Modifiers run in component order, each seeing what the one before it left.
    for (const auto& c : object().components()) {
        auto* modifier = dynamic_cast<MeshModifier*>(c.get());
        if (!modifier || !modifier->activeAndEnabled()) continue;
        std::size_t count = mesh.vertices.size();
        modifier->modifyMesh(mesh.vertices);
        // A modifier that changed the vertex count would leave the triangles pointing nowhere.
        if (mesh.vertices.size() != count) {
            // Extra vertices are cut from the end and missing ones come back with default values.
            mesh.vertices.resize(count);
        }
    }
    if (tint_ != Color::white()) {
        for (auto& v : mesh.vertices)
            v.color = multiply(v.color, tint_);
    }
}

void Graphic::reflect(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color);
    t.field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace zk
