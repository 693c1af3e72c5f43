/*
 * Composes scene objects as JSON values that keep their keys in the order they were added. node
 * starts an object, place, add and child extend it in place and return the same reference, and
 * prop and trigger combine these into ready-made objects. Optional settings are mostly written
 * only when they differ from their default, which keeps the output short.
 */
#pragma once
// Small builders for the scene files the level generator writes: objects, components,
// references and placements as JSON, numbers rounded so the files stay readable.
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Math.h"

namespace zk::scenegen {

using J = nlohmann::ordered_json;

// Rounds to three decimals, halves away from zero. A float 0.1 widens to 0.10000000149 and comes
// out as 0.1 again.
inline double r3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}
inline J v3(Vec3 v) {
    return J::array({r3(v.x), r3(v.y), r3(v.z)});
}
inline J v2(float x, float y) {
    return J::array({r3(x), r3(y)});
}
inline J rgba(float r, float g, float b, float a = 1) {
    return J::array({r3(r), r3(g), r3(b), r3(a)});
}

inline J node(const std::string& name, bool active = true) {
    J o{{"name", name}};
    if (!active) o["active"] = false;
    return o;
}
// The position is written even at the origin; a zero rotation or unit scale is left out.
inline J& place(J& o, Vec3 position, Vec3 rotation = {}, Vec3 scale = Vec3::one()) {
    o["position"] = v3(position);
    if (!(rotation == Vec3{})) o["rotation"] = v3(rotation);
    if (!(scale == Vec3::one())) o["scale"] = v3(scale);
    return o;
}
inline J comp(const std::string& type, J fields = J::object()) {
    J c{{"type", type}};
    if (!fields.empty()) c["fields"] = std::move(fields);
    return c;
}
// The first call creates the "components" array, as push_back turns the missing entry's null into
// one. Components keep the order of the calls.
inline J& add(J& o, J component) {
    o["components"].push_back(std::move(component));
    return o;
}
// Takes the child by value: changes made to the caller's object afterwards do not reach the
// parent, so fill a child before attaching it.
inline J& child(J& o, J c) {
    o["children"].push_back(std::move(c));
    return o;
}
inline J ref(const std::string& path, const std::string& component) {
    return J{{"path", path}, {"component", component}};
}
inline J op(const std::string& target, const std::string& component, const std::string& name) {
    return J{{"target", target}, {"component", component}, {"operation", name}};
}
// Same as op, with an argument of whatever JSON type the caller passes.
inline J opArg(const std::string& target, const std::string& component, const std::string& name,
               J arg) {
    J b = op(target, component, name);
    b["arg"] = std::move(arg);
    return b;
}
inline J material(const std::string& name, J color, const std::string& texture = "",
                  bool transparent = false, bool unlit = false) {
    J m{{"name", name}, {"color", std::move(color)}};
    if (!texture.empty()) m["texture"] = texture;
    if (transparent) m["transparent"] = true;
    if (unlit) m["unlit"] = true;
    return m;
}
// A drawn primitive ("box", "cylinder", "sphere", "quad", "wedge").
inline J prop(const std::string& name, const std::string& mesh, J mat, Vec3 position, Vec3 rotation,
              Vec3 scale, bool shadows = true) {
    // The size of the drawn shape comes from the object's scale, so children added to it would be
    // scaled too.
    J o = node(name);
    place(o, position, rotation, scale);
    J f{{"mesh", mesh}, {"material", std::move(mat)}};
    if (!shadows) f["castShadows"] = false;
    add(o, comp("MeshRenderer", std::move(f)));
    return o;
}
// The size goes into the collider and the object keeps unit scale. Without a renderer component it
// draws nothing.
inline J trigger(const std::string& name, const std::string& tag, Vec3 position, float yaw,
                 Vec3 size) {
    J o = node(name);
    o["tag"] = tag;
    place(o, position, {0, yaw, 0});
    add(o, comp("BoxCollider", {{"isTrigger", true}, {"size", v3(size)}}));
    return o;
}

}  // namespace zk::scenegen
