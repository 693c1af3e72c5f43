/*
 * Turns C++ field types into JSON and back through one set of static functions per type, Codec<T>,
 * picked at compile time. Lists and reflected structs work by recursion: each hands its parts to
 * the part type's codec and puts the index or field name in front of an error that comes back.
 * check reports a problem as text and success as an empty string. It must pass before read gets
 * the same value, because read converts, indexes and looks up fields on the strength of it. bind
 * is a separate pass that hands references and lists their owner and field name.
 */
#pragma once
// How each field type is read from and written to scene files. A codec checks a JSON value
// without touching the game (so a whole file is checked before anything is created), reads it
// into a field once the scene's objects exist, and writes it back for the script runner.
//
// Scene-file forms: bool, numbers, strings; Vec2/Vec3 [x, y(, z)]; Quat as Euler degrees
// [x, y, z]; Color [r, g, b(, a)] or "#rrggbb(aa)"; lists as arrays; references as an object
// path "a/b/c" or {"path": "a/b/c", "component": "TypeName"} or null; structs as objects;
// named assets (meshes, textures) as their name or null.
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace zk {

using Json = nlohmann::json;
// Declared only, because SceneObject.h is included near the end of this header. Code that needs
// the full types stands in templates or below that include.
class SceneObject;
class Component;

// What the checker knows about the file being loaded, before anything exists.
class CheckContext {
  public:
    virtual ~CheckContext() = default;
    virtual bool objectExists(const std::string& path) const = 0;
    // Registered type names of the components declared on that object.
    virtual std::vector<std::string> componentsAt(const std::string& path) const = 0;
    // The template codec asks this whatever knowsObjects() says, so the answer must be ready
    // before the file's objects are known.
    virtual bool templateExists(const std::string& name) const = 0;
    // False while a value is checked before the objects of its file are known: references
    // then need only be well formed (their targets are checked with the whole file).
    virtual bool knowsObjects() const { return true; }
};

// Finds the created objects of the file being loaded by path.
class ResolveContext {
  public:
    virtual ~ResolveContext() = default;
    // Null when nothing stands at the path; the reference codec turns that into a SceneError.
    virtual SceneObject* objectAt(const std::string& path) const = 0;
};

// A template named in a field, copied into the scene at run time (Engine::instantiate).
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

namespace detail {
std::string jsonKind(const Json& j);
// "" when a component of C++ type `type` (or a registered type named `typeName`) can be found
// on the object at `path`; otherwise the problem.
std::string checkComponentRef(const CheckContext& c, const std::string& path,
                              const std::type_info& type, const std::string& typeName);
Component* findComponent(SceneObject& object, const std::type_info& type,
                         const std::string& typeName);
// Splits a reference into its path and component type name. False means it is malformed, with the
// reason in `error`; true with an empty path means no reference.
bool parseRefJson(const Json& j, std::string& path, std::string& typeName, std::string& error);
std::string refToPath(const SceneObject* object);
std::string checkColor(const Json& j);
Color readColor(const Json& j);
}  // namespace detail

// Left undefined, so a field type without a codec fails to compile. Enable lets the integer, enum
// and floating-point codecs each claim a whole family of types through enable_if.
template <class T, class Enable = void>
struct Codec;

template <class T>
struct CodecBase {
    // Plain values need no context. This empty version lets lists and structs call Codec<T>::bind
    // on their parts without asking what T is.
    static void bind(T&, const FieldContext&) {}
};

template <>
struct Codec<bool> : CodecBase<bool> {
    static std::string typeName() { return "bool"; }
    static std::string check(const Json& j, const CheckContext&) {
        // Besides true and false, the integers 0 and 1 pass. 2 is refused, and so is 1.0, which
        // JSON holds as a floating-point number.
        return j.is_boolean() || (j.is_number_integer() && (j == 0 || j == 1))
                   ? ""
                   : "expected a bool, got " + detail::jsonKind(j);
    }
    static void read(const Json& j, bool& v, const ResolveContext&) {
        v = j.is_boolean() ? j.get<bool>() : j.get<int>() != 0;
    }
    static Json write(const bool& v) { return v; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : CodecBase<T> {
    static std::string typeName() { return "int"; }
    static std::string check(const Json& j, const CheckContext&) {
        if (!j.is_number_integer()) return "expected an integer, got " + detail::jsonKind(j);
        // The two ways JSON holds integers are compared apart. Read as long long,
        // 18446744073709551615 would become -1 and pass for an int; compared unsigned, it is above
        // 2147483647 and is refused. A negative number takes the second branch, so -1 for an
        // unsigned char falls below the minimum of 0.
        if (j.is_number_unsigned()
                ? j.get<unsigned long long>() >
                      static_cast<unsigned long long>(std::numeric_limits<T>::max())
                : (j.get<long long>() < static_cast<long long>(std::numeric_limits<T>::min()) ||
                   j.get<long long>() > static_cast<long long>(std::numeric_limits<T>::max()))) {
            return "integer " + j.dump() + " does not fit";
        }
        return "";
    }
    static void read(const Json& j, T& v, const ResolveContext&) { v = j.get<T>(); }
    static Json write(const T& v) { return v; }
};

// Enums travel as their integer values, not their names, so renumbering an enumerator changes what
// existing scene files mean.
template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> : CodecBase<T> {
    static std::string typeName() { return "int"; }
    static std::string check(const Json& j, const CheckContext&) {
        return j.is_number_integer() ? "" : "expected an integer, got " + detail::jsonKind(j);
    }
    static void read(const Json& j, T& v, const ResolveContext&) {
        v = static_cast<T>(j.get<int>());
    }
    static Json write(const T& v) { return static_cast<int>(v); }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> : CodecBase<T> {
    static std::string typeName() { return "float"; }
    static std::string check(const Json& j, const CheckContext&) {
        // Whole numbers pass too: 3 is as good as 3.5, and read converts either to T.
        return j.is_number() ? "" : "expected a number, got " + detail::jsonKind(j);
    }
    static void read(const Json& j, T& v, const ResolveContext&) { v = j.get<T>(); }
    static Json write(const T& v) { return v; }
};

template <>
struct Codec<std::string> : CodecBase<std::string> {
    static std::string typeName() { return "string"; }
    static std::string check(const Json& j, const CheckContext&) {
        return j.is_string() ? "" : "expected a string, got " + detail::jsonKind(j);
    }
    static void read(const Json& j, std::string& v, const ResolveContext&) {
        v = j.get<std::string>();
    }
    static Json write(const std::string& v) { return v; }
};

namespace detail {
// Shared by the vector and rotation codecs. The exact length matters because their read functions
// index j[0] up to j[N - 1] with no length test of their own.
template <int N>
std::string checkFloats(const Json& j) {
    if (!j.is_array() || j.size() != N) {
        return "expected an array of " + std::to_string(N) + " numbers, got " + jsonKind(j);
    }
    for (const auto& e : j) {
        if (!e.is_number()) return "expected numbers, got " + jsonKind(e) + " in the array";
    }
    return "";
}
}  // namespace detail

template <>
struct Codec<Vec2> : CodecBase<Vec2> {
    static std::string typeName() { return "Vec2"; }
    static std::string check(const Json& j, const CheckContext&) {
        return detail::checkFloats<2>(j);
    }
    static void read(const Json& j, Vec2& v, const ResolveContext&) {
        v = {j[0].get<float>(), j[1].get<float>()};
    }
    static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct Codec<Vec3> : CodecBase<Vec3> {
    static std::string typeName() { return "Vec3"; }
    static std::string check(const Json& j, const CheckContext&) {
        return detail::checkFloats<3>(j);
    }
    static void read(const Json& j, Vec3& v, const ResolveContext&) {
        v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    }
    static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct Codec<Quat> : CodecBase<Quat> {
    static std::string typeName() { return "Euler"; }
    static std::string check(const Json& j, const CheckContext&) {
        return detail::checkFloats<3>(j);
    }
    static void read(const Json& j, Quat& v, const ResolveContext&) {
        v = Quat::euler(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    }
    // One rotation has several sets of Euler angles, so the three numbers written may differ from
    // those in the file and still mean the same rotation.
    static Json write(const Quat& v) {
        Vec3 e = v.eulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
};

template <>
struct Codec<Color> : CodecBase<Color> {
    static std::string typeName() { return "Color"; }
    static std::string check(const Json& j, const CheckContext&) { return detail::checkColor(j); }
    static void read(const Json& j, Color& v, const ResolveContext&) { v = detail::readColor(j); }
    // Writes four channels in array form, even when the color was read from three channels or from
    // a hex string.
    static Json write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <>
struct Codec<TemplateRef> : CodecBase<TemplateRef> {
    static std::string typeName() { return "Template"; }
    static std::string check(const Json& j, const CheckContext& c) {
        if (j.is_null()) return "";
        if (!j.is_string()) return "expected a template name, got " + detail::jsonKind(j);
        return c.templateExists(j.get<std::string>())
                   ? ""
                   : "no template named '" + j.get<std::string>() + "'";
    }
    static void read(const Json& j, TemplateRef& v, const ResolveContext&) {
        v.name = j.is_null() ? "" : j.get<std::string>();
    }
    // No template is written as null, the form that check accepts and read turns back into an
    // empty name.
    static Json write(const TemplateRef& v) { return v.name.empty() ? Json() : Json(v.name); }
};

// Assets a scene file names by a string and a library makes once per name (meshes, textures):
// "name", or null for none. `Library` has knows(name), get(name) and the asset's `kind` as
// messages name it ("mesh"); the asset has name().
template <class Asset, class Library>
struct NamedAssetCodec : CodecBase<std::shared_ptr<Asset>> {
    // Null passes before the library is asked, so an unset asset needs no entry there. A name must
    // be known at this point, since read passes it straight to Library::get.
    static std::string check(const Json& j, const CheckContext&) {
        if (j.is_null()) return "";
        const std::string kind(Library::kind);
        if (!j.is_string()) return "expected a " + kind + " name, got " + detail::jsonKind(j);
        const std::string name = j.get<std::string>();
        return Library::knows(name) ? "" : "no " + kind + " named '" + name + "'";
    }
    static void read(const Json& j, std::shared_ptr<Asset>& v, const ResolveContext&) {
        v = j.is_null() ? nullptr : Library::get(j.get<std::string>());
    }
    static Json write(const std::shared_ptr<Asset>& v) { return v ? Json(v->name()) : Json(); }
};

// References to objects and components.
template <class T>
struct Codec<Ref<T>> {
    static std::string typeName() {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return "Object";
        } else {
            return "Ref";
        }
    }
    // The tests go from form to target: a malformed value gives its own error, an empty path is a
    // valid null reference, and only then are the object and its component looked up.
    static std::string check(const Json& j, const CheckContext& c) {
        std::string path, type, error;
        if (!detail::parseRefJson(j, path, type, error)) return error;
        if (path.empty()) return "";
        const bool objectRef = std::is_same_v<T, SceneObject>;
        // With the objects unknown, a missing target cannot be told from one not yet seen, so the
        // lookups are left out. A component type on an object reference is wrong in either case
        // and is reported now.
        if (!c.knowsObjects())
            return objectRef && !type.empty() ? "an object reference takes no component type" : "";
        if (!c.objectExists(path)) return "no object at path '" + path + "'";
        if constexpr (std::is_same_v<T, SceneObject>) {
            return type.empty() ? "" : "an object reference takes no component type";
        } else {
            return detail::checkComponentRef(c, path, typeid(T), type);
        }
    }
    static void read(const Json& j, Ref<T>& v, const ResolveContext& r) {
        std::string path, type, error;
        // The result is not tested because check has already parsed the same value.
        detail::parseRefJson(j, path, type, error);
        if (path.empty()) {
            v = nullptr;
            return;
        }
        SceneObject* o = r.objectAt(path);
        if (!o) throw SceneError("no object at path '" + path + "'");
        if constexpr (std::is_same_v<T, SceneObject>) {
            v = o;
        } else {
            // The cast gives null both when no component was found and when the one found is not a
            // T, so one test covers both.
            auto* t = dynamic_cast<T*>(detail::findComponent(*o, typeid(T), type));
            if (!t) throw SceneError("object '" + path + "' has no matching component");
            v = t;
        }
    }
    static Json write(const Ref<T>& v);
    static void bind(Ref<T>& v, const FieldContext& c) { v.setContext(c); }
};

template <class T>
struct Codec<List<T>> {
    static std::string typeName() { return "List<" + Codec<T>::typeName() + ">"; }
    // Stops at the first bad element and names its index. In a struct field `handles`, a bad third
    // element reads "handles: [2]: no object at path 'a/b'".
    static std::string check(const Json& j, const CheckContext& c) {
        if (!j.is_array()) return "expected an array, got " + detail::jsonKind(j);
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string e = Codec<T>::check(j[i], c);
            if (!e.empty()) return "[" + std::to_string(i) + "]: " + e;
        }
        return "";
    }
    static void read(const Json& j, List<T>& v, const ResolveContext& r) {
        v.clear();
        for (const auto& e : j) {
            // Each element starts from a fresh T, so fields that a record leaves out get T's
            // defaults and not values from the list's earlier contents.
            T item{};
            Codec<T>::read(e, item, r);
            v.push_back(std::move(item));
        }
    }
    static Json write(const List<T>& v) {
        Json out = Json::array();
        for (const auto& e : v)
            out.push_back(Codec<T>::write(e));
        return out;
    }
    static void bind(List<T>& v, const FieldContext& c) {
        v.setContext(c);
        for (int i = 0; i < v.size(); ++i) {
            // Names grow on the way down: element 1 of `sets` is bound as "sets[1]", and a
            // `handles` field inside it as "sets[1].handles".
            Codec<T>::bind(v[i], FieldContext{c.owner, c.field + "[" + std::to_string(i) + "]"});
        }
    }
};

// Plain data records (a bike's handlebar set, a level's tuning) with their own field list:
//   struct cycle { List<Ref<SceneObject>> handles; static void reflect(StructBuilder<cycle>&); };
template <class S>
class StructBuilder {
  public:
    // One member with its type erased, so that fields of different types can stand in one list.
    // The functions take the struct as an argument and hold no instance, so one Field serves every
    // S.
    struct Field {
        std::string name;
        std::function<std::string(const Json&, const CheckContext&)> check;
        std::function<void(S&, const Json&, const ResolveContext&)> read;
        std::function<Json(const S&)> write;
        std::function<void(S&, const FieldContext&)> bind;
    };
    // Captures the member pointer and fixes Codec<T> here, the last place where the member's type
    // is known.
    template <class T>
    void field(std::string name, T S::*member) {
        fields.push_back(
            {name, [](const Json& j, const CheckContext& c) { return Codec<T>::check(j, c); },
             [member](S& s, const Json& j, const ResolveContext& r) {
                 Codec<T>::read(j, s.*member, r);
             },
             [member](const S& s) { return Codec<T>::write(s.*member); },
             [member, name](S& s, const FieldContext& c) {
                 Codec<T>::bind(s.*member, FieldContext{c.owner, c.field + "." + name});
             }});
    }
    std::vector<Field> fields;
};

// A static reflect that takes a StructBuilder of the struct itself is what makes it a record and
// selects the codec below.
template <class S>
concept ReflectedStruct = requires(StructBuilder<S>& b) {
    S::reflect(b);
};

template <ReflectedStruct S>
struct Codec<S> {
    // The field list is built once, on first use, and shared by all values of S. It does not
    // change afterwards, so the pointers that find returns stay valid.
    static const StructBuilder<S>& info() {
        static const StructBuilder<S> b = [] {
            StructBuilder<S> s;
            S::reflect(s);
            return s;
        }();
        return b;
    }
    static std::string typeName() { return "Record"; }
    // Unknown keys are errors, so a misspelt field name does not pass unnoticed. Missing keys are
    // accepted.
    static std::string check(const Json& j, const CheckContext& c) {
        if (!j.is_object()) return "expected an object, got " + detail::jsonKind(j);
        for (auto it = j.begin(); it != j.end(); ++it) {
            const auto* f = find(it.key());
            if (!f) return "unknown field '" + it.key() + "'";
            std::string e = f->check(it.value(), c);
            if (!e.empty()) return it.key() + ": " + e;
        }
        return "";
    }
    // Visits only the keys present in the JSON, so a field left out keeps the value it had. find
    // is used without a null test because check has refused unknown names.
    static void read(const Json& j, S& v, const ResolveContext& r) {
        for (auto it = j.begin(); it != j.end(); ++it)
            find(it.key())->read(v, it.value(), r);
    }
    // Goes by the field list and not by what was read, so fields the scene file left out are
    // written too.
    static Json write(const S& v) {
        Json out = Json::object();
        for (const auto& f : info().fields)
            out[f.name] = f.write(v);
        return out;
    }
    static void bind(S& v, const FieldContext& c) {
        for (const auto& f : info().fields)
            f.bind(v, c);
    }

  private:
    static const typename StructBuilder<S>::Field* find(const std::string& name) {
        for (const auto& f : info().fields) {
            if (f.name == name) return &f;
        }
        return nullptr;
    }
};

}  // namespace zk

#include "platform/core/SceneObject.h"

namespace zk {
// Stands below the include because it calls through the component to its object. Only the path is
// written: a component reference loses any type name it was read with, and reading it back
// searches by T alone.
template <class T>
Json Codec<Ref<T>>::write(const Ref<T>& v) {
    T* t = v.get();
    if (!t) return Json();
    if constexpr (std::is_same_v<T, SceneObject>) {
        return detail::refToPath(t);
    } else {
        return detail::refToPath(&t->object());
    }
}
}  // namespace zk
