#pragma once
// Reflection: each component class lists its fields (for scene files, the script runner and
// the checker) and its public operations (for buttons, delayed calls and animation events) in
// one static function next to the class:
//
//   void GameManager::reflect(TypeBuilder<GameManager>& t) {
//       t.field("mode", &GameManager::mode).range(0, 2);
//       t.field("pausePanel", &GameManager::pausePanel);
//       t.operation("StartGame", &GameManager::StartGame);
//   }
//   Registry::instance().add<GameManager>("GameManager");
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/Codec.h"

namespace zk {

class Component;

enum class ArgKind { None, Int, Float, String };
using OpArg = std::variant<std::monostate, int, float, std::string>;
const char* toString(ArgKind kind);
std::string describe(const OpArg& arg);

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<std::string(const Json&, const CheckContext&)> check;  // "" when fine
    std::function<void(Component&, const Json&, const ResolveContext&)> read;
    std::function<Json(const Component&)> write;
    std::function<void(Component&)> bind;
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* field(std::string_view fieldName) const;  // own or inherited
    const OperationInfo* operation(std::string_view opName) const;
    bool isA(const TypeInfo& other) const;
    std::vector<const FieldInfo*> allFields() const;
};

template <class C>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    class FieldBuilder {
      public:
        FieldBuilder(FieldInfo& f) : f_(f) {}
        // Values outside [lo, hi] are rejected with a message naming the field.
        FieldBuilder& range(double lo, double hi) {
            auto inner = f_.check;
            std::string name = f_.name;
            f_.check = [inner, lo, hi, name](const Json& j, const CheckContext& c) -> std::string {
                std::string e = inner(j, c);
                if (!e.empty()) return e;
                if (j.is_number() && (j.get<double>() < lo || j.get<double>() > hi)) {
                    auto num = [](double v) {
                        return v == static_cast<double>(static_cast<long long>(v))
                                   ? std::to_string(static_cast<long long>(v))
                                   : Json(v).dump();
                    };
                    return "value " + j.dump() + " is outside [" + num(lo) + ", " + num(hi) + "]";
                }
                return "";
            };
            return *this;
        }

      private:
        FieldInfo& f_;
    };

    template <class T>
    FieldBuilder field(std::string name, T C::*member) {
        FieldInfo f;
        f.name = name;
        f.typeName = Codec<T>::typeName();
        f.check = [](const Json& j, const CheckContext& c) { return Codec<T>::check(j, c); };
        f.read = [member](Component& comp, const Json& j, const ResolveContext& r) {
            Codec<T>::read(j, static_cast<C&>(comp).*member, r);
        };
        f.write = [member](const Component& comp) {
            return Codec<T>::write(static_cast<const C&>(comp).*member);
        };
        f.bind = [member, name](Component& comp) {
            Codec<T>::bind(static_cast<C&>(comp).*member, FieldContext{&comp, name});
        };
        info_.fields.push_back(std::move(f));
        return FieldBuilder(info_.fields.back());
    }

    void operation(std::string name, void (C::*fn)()) {
        info_.operations.push_back(
            {std::move(name), ArgKind::None,
             [fn](Component& comp, const OpArg&) { (static_cast<C&>(comp).*fn)(); }});
    }
    void operation(std::string name, void (C::*fn)(int)) {
        info_.operations.push_back(
            {std::move(name), ArgKind::Int, [fn](Component& comp, const OpArg& a) {
                 (static_cast<C&>(comp).*fn)(std::get<int>(a));
             }});
    }
    void operation(std::string name, void (C::*fn)(float)) {
        info_.operations.push_back(
            {std::move(name), ArgKind::Float, [fn](Component& comp, const OpArg& a) {
                 (static_cast<C&>(comp).*fn)(std::get<float>(a));
             }});
    }
    void operation(std::string name, void (C::*fn)(std::string)) {
        info_.operations.push_back(
            {std::move(name), ArgKind::String, [fn](Component& comp, const OpArg& a) {
                 (static_cast<C&>(comp).*fn)(std::get<std::string>(a));
             }});
    }
    void operation(std::string name, void (C::*fn)(const std::string&)) {
        info_.operations.push_back(
            {std::move(name), ArgKind::String, [fn](Component& comp, const OpArg& a) {
                 (static_cast<C&>(comp).*fn)(std::get<std::string>(a));
             }});
    }

  private:
    TypeInfo& info_;
};

template <class T>
concept Reflected = requires(TypeBuilder<T>& t) {
    T::reflect(t);
};

class Registry {
  public:
    static Registry& instance();

    // Registers component class C under `name`, as a kind of Base (already registered, or
    // Component). Registering the same name twice keeps the first.
    template <class C, class Base = Component>
    const TypeInfo& add(std::string name) {
        if (const TypeInfo* existing = find(name)) return *existing;
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = typeid(C);
        info->base = of(typeid(Base));
        if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
            info->create = [] { return std::unique_ptr<Component>(new C()); };
        }
        if constexpr (Reflected<C>) {
            TypeBuilder<C> builder(*info);
            C::reflect(builder);
        }
        return insert(std::move(info));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* of(const std::type_info& type) const;
    template <class C>
    const TypeInfo* of() const {
        return of(typeid(C));
    }
    std::vector<const TypeInfo*> all() const;

    // Calls operation `name` on the component; an int argument is accepted where a float is
    // expected. Throws SceneError for an unknown operation or a wrong argument.
    static void invoke(Component& component, std::string_view name, const OpArg& arg = {});
    static bool hasOperation(const Component& component, std::string_view name);

  private:
    Registry();
    const TypeInfo& insert(std::unique_ptr<TypeInfo> info);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

// Name of the registered type of C, or "" when C is not registered (Component, SceneObject).
template <class C>
std::string registeredName() {
    const TypeInfo* t = Registry::instance().of<C>();
    return t ? t->name : std::string();
}

}  // namespace zk

namespace zk {

// An operation bound by name, as scene buttons and animation events hold it:
//   {"target": "Canvas/Menu", "component": "MenuManager", "operation": "ToPlay", "arg": 1}
// "component" may be left out: the first component of the target with that operation runs it.
struct OperationBinding {
    Ref<SceneObject> target;
    std::string component;
    std::string operation;
    OpArg arg;

    bool empty() const { return operation.empty(); }
    // Runs it under the engine's guard; false when it failed or found nothing to call.
    bool call() const;
};

template <>
struct Codec<OperationBinding> {
    static std::string typeName() { return "Operation"; }
    static std::string check(const Json& j, const CheckContext& c);
    static void read(const Json& j, OperationBinding& v, const ResolveContext& r);
    static Json write(const OperationBinding& v);
    static void bind(OperationBinding& v, const FieldContext& c) { v.target.setContext(c); }
};

}  // namespace zk
