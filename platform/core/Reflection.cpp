/*
 * Looks up registered component types, runs their named operations with checked arguments, and
 * turns JSON into references, colours and operation bindings. One registry, shared by the whole
 * process, finds a type by name or by C++ type, and a type's fields and operations are searched
 * from the type itself up through its bases. JSON is handled in two steps: a check that returns an
 * error text, empty when the value is good, and a read that relies on the check having passed. A
 * binding that has been read is fired later by call(), which picks a component on the target and
 * goes through Registry::invoke.
 */
#include "platform/core/Reflection.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneError.h"
#include "platform/core/SceneObject.h"

namespace zk {

const char* toString(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "an int";
        case ArgKind::Float:
            return "a float";
        case ArgKind::String:
            return "a string";
    }
    return "?";
}

std::string describe(const OpArg& arg) {
    // The case numbers are the positions of the alternatives in OpArg, so reordering the variant
    // breaks this, invoke(), check() and write() together. Strings are dumped as JSON, so an error
    // shows "5" in quotes and the int 5 without.
    switch (arg.index()) {
        case 1:
            return std::to_string(std::get<int>(arg));
        case 2:
            return Json(std::get<float>(arg)).dump();
        case 3:
            return Json(std::get<std::string>(arg)).dump();
        default:
            return "(none)";
    }
}

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    // The most derived type is searched first, so a field declared again in a derived type hides
    // the one in its base. operation() follows the same rule.
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const auto& f : t->fields) {
            if (f.name == fieldName) return &f;
        }
    }
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view opName) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const auto& o : t->operations) {
            if (o.name == opName) return &o;
        }
    }
    return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        // Types are compared by address, which works because lookups hand out the registry's own
        // TypeInfo objects. A type counts as being itself.
        if (t == &other) return true;
    }
    return false;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const FieldInfo*> out;
    std::vector<const TypeInfo*> chain;
    // Inserting at the front turns the walk upwards into base-first order, so inherited fields
    // come before a type's own. Unlike field(), this does not drop a base field whose name is
    // declared again.
    for (const TypeInfo* t = this; t; t = t->base)
        chain.insert(chain.begin(), t);
    for (const TypeInfo* t : chain) {
        for (const auto& f : t->fields)
            out.push_back(&f);
    }
    return out;
}

Registry::Registry() = default;

Registry& Registry::instance() {
    // Made on the first call, so code that runs during static initialisation can already register
    // types.
    static Registry r;
    return r;
}

const TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
    // The pointer is taken before the move empties info. types_ owns the object and both maps only
    // point to it; because it sits behind a unique_ptr, its address survives growth of the vector.
    TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    // Inserting a name or type a second time points the maps at the newer entry, while the older
    // one stays in types_ and is still listed by all().
    byName_[raw->name] = raw;
    byType_[raw->type] = raw;
    return *raw;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::of(const std::type_info& type) const {
    // The match is exact: a class that was not registered itself is not found through its base.
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::all() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_)
        out.push_back(t.get());
    return out;
}

namespace {
const OperationInfo* findOperation(const Component& c, std::string_view name) {
    // typeid on the reference gives the component's actual class, not Component. If that class is
    // unregistered, the component offers no operations, even those of a registered base.
    const TypeInfo* t = Registry::instance().of(typeid(c));
    return t ? t->operation(name) : nullptr;
}
}  // namespace

bool Registry::hasOperation(const Component& component, std::string_view name) {
    return findOperation(component, name) != nullptr;
}

void Registry::invoke(Component& component, std::string_view name, const OpArg& arg) {
    const OperationInfo* op = findOperation(component, name);
    if (!op) {
        throw SceneError(component.describe() + " has no operation '" + std::string(name) + "'");
    }
    // Works on a copy, so that the error below can still show the argument as the caller passed
    // it.
    OpArg a = arg;
    // An int widens to a float before the fit test, so 3 suits an operation that takes a float.
    // Nothing converts the other way: 3.0 is refused where an int is wanted.
    if (op->arg == ArgKind::Float && a.index() == 1) a = static_cast<float>(std::get<int>(a));
    bool fits = (op->arg == ArgKind::None && a.index() == 0) ||
                (op->arg == ArgKind::Int && a.index() == 1) ||
                (op->arg == ArgKind::Float && a.index() == 2) ||
                (op->arg == ArgKind::String && a.index() == 3);
    if (!fits) {
        throw SceneError(component.describe() + ": operation '" + std::string(name) + "' takes " +
                         toString(op->arg) + ", got " + describe(arg));
    }
    op->call(component, a);
}

// --- Codec helpers ---
namespace detail {

// The phrases carry their own article because callers put them straight after "got ".
std::string jsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unexpected value";
    }
}

bool parseRefJson(const Json& j, std::string& path, std::string& typeName, std::string& error) {
    // Clearing first means that null succeeds with both texts empty, which stands for an unset
    // reference. On failure path may already be filled, so the outputs count only when this
    // returns true.
    path.clear();
    typeName.clear();
    if (j.is_null()) return true;
    if (j.is_string()) {
        path = j.get<std::string>();
        return true;
    }
    if (j.is_object() && j.contains("path") && j["path"].is_string()) {
        // Refusing other keys turns a misspelt "component" into an error instead of a reference
        // that silently accepts a different component.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() != "path" && it.key() != "component") {
                error = "unknown key '" + it.key() + "' in a reference";
                return false;
            }
        }
        path = j["path"].get<std::string>();
        if (j.contains("component")) {
            if (!j["component"].is_string()) {
                error = "a reference's \"component\" must be a type name";
                return false;
            }
            typeName = j["component"].get<std::string>();
        }
        return true;
    }
    error = "expected an object path or {\"path\", \"component\"}, got " + jsonKind(j);
    return false;
}

std::string checkComponentRef(const CheckContext& c, const std::string& path,
                              const std::type_info& type, const std::string& typeName) {
    Registry& reg = Registry::instance();
    // Null when the field's C++ type is not registered; the tests on wanted are then skipped and
    // only typeName narrows the search.
    const TypeInfo* wanted = reg.of(type);
    const TypeInfo* named = nullptr;
    if (!typeName.empty()) {
        named = reg.find(typeName);
        if (!named) return "unknown component type '" + typeName + "'";
        // The JSON may narrow the field's type but not leave it: the named type must be the wanted
        // one or derive from it.
        if (wanted && !named->isA(*wanted)) {
            return "'" + typeName + "' is not a " + wanted->name;
        }
    }
    for (const auto& name : c.componentsAt(path)) {
        const TypeInfo* t = reg.find(name);
        // A component name the registry does not know cannot be compared with either type, so it
        // never satisfies the reference.
        if (!t) continue;
        if (named && !t->isA(*named)) continue;
        if (wanted && !t->isA(*wanted)) continue;
        return "";
    }
    // The message names the narrowest type that was asked for.
    std::string what = named ? named->name : (wanted ? wanted->name : std::string("component"));
    return "object '" + path + "' has no " + what;
}

Component* findComponent(SceneObject& object, const std::type_info& type,
                         const std::string& typeName) {
    Registry& reg = Registry::instance();
    const TypeInfo* wanted = reg.of(type);
    // An unknown typeName gives null here and so filters nothing; checkComponentRef is the step
    // that refuses such a name.
    const TypeInfo* named = typeName.empty() ? nullptr : reg.find(typeName);
    for (const auto& c : object.components()) {
        const Component& component = *c;
        // The first match in component order wins, and derived types count. This mirrors the test
        // in checkComponentRef, so a change to one needs the same change in the other.
        const TypeInfo* t = reg.of(typeid(component));
        if (named && (!t || !t->isA(*named))) continue;
        if (wanted && (!t || !t->isA(*wanted))) continue;
        return c.get();
    }
    return nullptr;
}

std::string refToPath(const SceneObject* object) {
    return object ? object->path() : std::string();
}

std::string checkColor(const Json& j) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Seven characters are '#' and three pairs of digits, nine add a pair for alpha. The
        // search for other characters starts at 1 to step over the '#'.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            return "";
        }
        return "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"";
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        return "expected a colour [r, g, b] or [r, g, b, a], got " + jsonKind(j);
    }
    for (const auto& e : j) {
        // Only the kind is tested, not the range, so parts below 0 or above 1 pass and are read
        // unchanged.
        if (!e.is_number()) return "colour parts must be numbers";
    }
    return "";
}

// Needs a value that checkColor accepted: stoi throws on text that is not hexadecimal, and the
// array elements are read without a size test.
Color readColor(const Json& j) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Part i is the pair of digits at 1 + 2i. In "#ff8000" part 1 is "80", which is 128 / 255,
        // about 0.502.
        auto part = [&](int i) { return std::stoi(s.substr(1 + i * 2, 2), nullptr, 16) / 255.0f; };
        return {part(0), part(1), part(2), s.size() == 9 ? part(3) : 1.0f};
    }
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
            j.size() == 4 ? j[3].get<float>() : 1.0f};
}

}  // namespace detail

// --- Bound operations ---

bool OperationBinding::call() const {
    SceneObject* o = target.get();
    // get() is null both for an unset and for a destroyed target. Either way the binding logs a
    // warning and returns false instead of throwing as a dereference would.
    if (!o || operation.empty()) {
        Log::warning("bound operation '" + operation + "': target " + target.context().describe() +
                     " is not set or was destroyed");
        return false;
    }
    for (const auto& c : o->components()) {
        // A destroyed component can still be in the list and must not be picked.
        if (c->destroyed()) continue;
        if (!component.empty() && c->typeName() != component) continue;
        // The first component that offers the operation is chosen by name alone. The argument
        // plays no part, so a misfit makes invoke() throw and does not move on to the next
        // component.
        if (!Registry::hasOperation(*c, operation)) continue;
        Component* comp = c.get();
        // Returning here ends the loop, so the iteration is never resumed after an operation that
        // may have changed the object's components.
        return o->engine().guard(comp, operation, [&] { Registry::invoke(*comp, operation, arg); });
    }
    Log::warning("bound operation '" + operation + "': nothing on '" + o->path() + "' offers it");
    return false;
}

namespace {
// Stands in where Codec<int>::check demands a context but checkArg has no scene to ask.
struct NoObjects : CheckContext {
    bool objectExists(const std::string&) const override { return false; }
    std::vector<std::string> componentsAt(const std::string&) const override { return {}; }
    bool templateExists(const std::string&) const override { return false; }
};
std::string checkArg(const Json& j) {
    // Integers become an int argument: one that does not fit would arrive as another number.
    if (j.is_number_integer() && !Codec<int>::check(j, NoObjects()).empty()) {
        return "\"arg\" " + j.dump() + " does not fit an int";
    }
    if (j.is_null() || j.is_number() || j.is_string()) return "";
    return "\"arg\" must be a number or a string";
}
OpArg readArg(const Json& j) {
    // The integer test must come first, because is_number() is true for integers as well. JSON 2
    // becomes an int and 2.0 a float; null falls through to the empty alternative, which is what
    // ArgKind::None expects.
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    return std::monostate{};
}
}  // namespace

std::string Codec<OperationBinding>::check(const Json& j, const CheckContext& c) {
    // Null is a valid binding that calls nothing; read() turns it into an empty one.
    if (j.is_null()) return "";
    if (!j.is_object() || !j.contains("target") || !j["target"].is_string() ||
        !j.contains("operation") || !j["operation"].is_string()) {
        return "expected {\"target\": path, \"operation\": name}";
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "target" && it.key() != "component" && it.key() != "operation" &&
            it.key() != "arg") {
            return "unknown key '" + it.key() + "' in an operation binding";
        }
    }
    std::string path = j["target"].get<std::string>();
    std::string op = j["operation"].get<std::string>();
    if (j.contains("component") && !j["component"].is_string()) {
        return "an operation binding's \"component\" must be a type name";
    }
    std::string comp = j.value("component", std::string());
    if (std::string e = checkArg(j.value("arg", Json())); !e.empty()) return e;
    // Up to here only the shape of the JSON is tested. Paths and operations can be judged only by
    // a context that knows the scene's objects.
    if (!c.knowsObjects()) return "";
    if (!c.objectExists(path)) return "no object at path '" + path + "'";
    OpArg arg = readArg(j.value("arg", Json()));
    for (const auto& name : c.componentsAt(path)) {
        // The component name must match exactly, as in call(). A base type's name does not select
        // a derived component, unlike in a component reference.
        if (!comp.empty() && name != comp) continue;
        const TypeInfo* t = Registry::instance().find(name);
        const OperationInfo* info = t ? t->operation(op) : nullptr;
        if (!info) continue;
        // Repeats the rule of invoke(), including an int being accepted for a float, so that a
        // misfit shows up at check time. Keep the two in step.
        bool fits = info->arg == ArgKind::None    ? arg.index() == 0
                    : info->arg == ArgKind::Int   ? arg.index() == 1
                    : info->arg == ArgKind::Float ? (arg.index() == 1 || arg.index() == 2)
                                                  : arg.index() == 3;
        // A misfit is final even if a later component would take the argument, because call() also
        // stops at the first one offering the operation.
        if (!fits) return "operation '" + op + "' of " + name + " takes " + toString(info->arg);
        return "";
    }
    return "nothing on '" + path + "' offers operation '" + op + "'";
}

void Codec<OperationBinding>::read(const Json& j, OperationBinding& v, const ResolveContext& r) {
    if (j.is_null()) {
        v = OperationBinding{};
        return;
    }
    // Indexing a const Json needs the key to exist, so "target" and "operation" rely on check()
    // having passed; the optional keys go through value() with a default.
    Codec<Ref<SceneObject>>::read(j["target"], v.target, r);
    v.component = j.value("component", std::string());
    v.operation = j["operation"].get<std::string>();
    v.arg = readArg(j.value("arg", Json()));
}

Json Codec<OperationBinding>::write(const OperationBinding& v) {
    // An empty binding is written as null, which read() turns back into an empty one.
    if (v.empty()) return Json();
    Json out = {{"target", Codec<Ref<SceneObject>>::write(v.target)}, {"operation", v.operation}};
    if (!v.component.empty()) out["component"] = v.component;
    // Int and float are written as different JSON number kinds, so readArg() restores the same
    // alternative. With no argument the key is left out.
    switch (v.arg.index()) {
        case 1:
            out["arg"] = std::get<int>(v.arg);
            break;
        case 2:
            out["arg"] = std::get<float>(v.arg);
            break;
        case 3:
            out["arg"] = std::get<std::string>(v.arg);
            break;
        default:
            break;
    }
    return out;
}

}  // namespace zk
