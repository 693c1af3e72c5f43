#pragma once
// How a surface is drawn: a main texture, a colour (with alpha) and whether it is blended.
// Materials are shared: every renderer holding "rider" holds the same object, so a change
// (the garage's new look) shows on all of them and lasts across scene changes.
#include <memory>
#include <string>

#include "platform/core/Codec.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace zk {

enum class BlendMode { Opaque, Transparent };

class Material {
  public:
    explicit Material(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    // nullptr draws plain white, so only the colour shows.
    const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
    void setMainTexture(std::shared_ptr<Texture> t) { mainTexture_ = std::move(t); }
    BlendMode blendMode() const { return blend_; }
    void setBlendMode(BlendMode b) { blend_ = b; }
    bool transparent() const { return blend_ == BlendMode::Transparent; }
    // Unlit surfaces ignore the light and shadows (particles, sky-coloured props).
    bool unlit() const { return unlit_; }
    void setUnlit(bool u) { unlit_ = u; }
    // An independent copy, named "NAME (Instance)".
    std::shared_ptr<Material> clone() const;

  private:
    std::string name_;
    Color color_ = Color::white();
    std::shared_ptr<Texture> mainTexture_;
    BlendMode blend_ = BlendMode::Opaque;
    bool unlit_ = false;
};

// Process-wide materials by name. The first mention of a name makes it (a scene file may give
// its colour, texture and blending then); later mentions share it unchanged.
class MaterialLibrary {
  public:
    static std::shared_ptr<Material> get(const std::string& name);
    static bool has(const std::string& name);
    // Forgets every material (tests).
    static void clear();
};

// Scene-file form: "name", or {"name": "rock", "color": [r, g, b, a], "texture": "checker",
// "transparent": false, "unlit": false} where the extra keys apply only if "rock" is new.
template <>
struct Codec<std::shared_ptr<Material>> : CodecBase<std::shared_ptr<Material>> {
    static std::string typeName() { return "Material"; }
    static std::string check(const Json& j, const CheckContext&);
    static void read(const Json& j, std::shared_ptr<Material>& v, const ResolveContext&);
    static Json write(const std::shared_ptr<Material>& v);
};

}  // namespace zk
