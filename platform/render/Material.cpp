/*
 * Keeps one shared Material per name in a process-wide map and converts scene-file JSON to and
 * from those shared objects. A scene value goes through check first, which reports the first
 * problem as text, and then through read, which relies on that check and takes the object from the
 * library. Writing stores only the name, so colour, texture and flags set at run time are not
 * saved.
 */
#include "platform/render/Material.h"

#include <map>

namespace zk {

namespace {
std::map<std::string, std::shared_ptr<Material>>& materials() {
    static std::map<std::string, std::shared_ptr<Material>> m;
    return m;
}
}  // namespace

std::shared_ptr<Material> Material::clone() const {
    auto copy = std::make_shared<Material>(*this);
    // The copy stays out of the library, so asking for this new name there makes a different
    // material. The texture pointer is copied, so both still share one texture.
    copy->name_ = name_ + " (Instance)";
    return copy;
}

std::shared_ptr<Material> MaterialLibrary::get(const std::string& name) {
    // A new name first gets an empty slot here, which the next line fills before anything is
    // returned.
    auto& m = materials()[name];
    if (!m) m = std::make_shared<Material>(name);
    return m;
}

bool MaterialLibrary::has(const std::string& name) {
    return materials().count(name) > 0;
}

void MaterialLibrary::clear() {
    materials().clear();
}

std::string Codec<std::shared_ptr<Material>>::check(const Json& j, const CheckContext& c) {
    if (j.is_null() || j.is_string()) return "";
    if (!j.is_object()) return "expected a material name or object, got " + detail::jsonKind(j);
    if (!j.contains("name") || !j["name"].is_string()) return "a material needs a \"name\"";
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        std::string e;
        if (k == "name") continue;
        if (k == "color") {
            e = detail::checkColor(it.value());
        } else if (k == "texture") {
            e = Codec<std::shared_ptr<Texture>>::check(it.value(), c);
        } else if (k == "transparent" || k == "unlit") {
            e = it.value().is_boolean() ? ""
                                        : "expected a bool, got " + detail::jsonKind(it.value());
        } else {
            // Unknown keys are errors, so a misspelt "colour" is reported rather than ignored.
            e = "unknown material key";
        }
        if (!e.empty()) return k + ": " + e;
    }
    return "";
}

void Codec<std::shared_ptr<Material>>::read(const Json& j, std::shared_ptr<Material>& v,
                                            const ResolveContext&) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (j.is_string()) {
        v = MaterialLibrary::get(j.get<std::string>());
        return;
    }
    std::string name = j["name"].get<std::string>();
    // This must be asked before get, which creates the name. If one scene entry makes "rock" red
    // and a later one says blue, the later one finds it present and it stays red.
    bool fresh = !MaterialLibrary::has(name);
    v = MaterialLibrary::get(name);
    if (!fresh) return;
    if (j.contains("color")) v->setColor(detail::readColor(j["color"]));
    if (j.contains("texture") && j["texture"].is_string()) {
        v->setMainTexture(TextureLibrary::get(j["texture"].get<std::string>()));
    }
    if (j.value("transparent", false)) v->setBlendMode(BlendMode::Transparent);
    v->setUnlit(j.value("unlit", false));
}

Json Codec<std::shared_ptr<Material>>::write(const std::shared_ptr<Material>& v) {
    return v ? Json(v->name()) : Json();
}

}  // namespace zk
