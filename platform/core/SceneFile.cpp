/*
 * Turns the JSON of a scene or template file into a tree of blueprints, and that tree into live
 * objects. Parsing expands templates in place, recursing through children while counters shared by
 * the whole load bound depth, object count and field bytes. Field values stay JSON, each kept with
 * the scope its references start from, because a reference may name an object further down the
 * file; they are checked against the full tree once parsing is done. Building then makes every
 * object and component first and reads the field values second, for the same reason. Faults are
 * thrown as SceneError with the file and object path.
 */
#include "platform/core/SceneFile.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneError.h"
#include "platform/core/SceneObject.h"

namespace zk {
namespace {

// Roots have no leading slash: an empty parent and "Canvas" give "Canvas", and "Menu" below it
// gives "Canvas/Menu". The index keys in checkAll and in build are made this way, so a change here
// affects how references are looked up in both.
std::string joinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Where a reference written in a file points: relative paths start at the scope.
std::string resolvePath(const std::string& scope, const std::string& path) {
    // An empty scope is that of a scene file, whose paths start at the scene's roots and are used
    // as written. With scope "Canvas/Shop", both "Title" and "./Title" become "Canvas/Shop/Title",
    // while "." and an empty path mean the scope object itself.
    if (scope.empty()) return path;
    if (path.empty() || path == ".") return scope;
    if (path.rfind("./", 0) == 0) return scope + "/" + path.substr(2);
    return scope + "/" + path;
}

// A key outside these sets stops the load, so a misspelled key is reported instead of ignored. A
// new key must be added here as well as to the code that reads it. "comment" is accepted and not
// read.
const std::set<std::string> kObjectKeys = {"name",     "tag",        "layer",  "active",
                                           "position", "rotation",   "scale",  "components",
                                           "children", "persistent", "comment"};
// The keys of a plain object plus "template" and "overrides".
const std::set<std::string> kInstanceKeys = {
    "template", "name",      "tag",        "layer",    "active",     "position", "rotation",
    "scale",    "overrides", "components", "children", "persistent", "comment"};

// Serves one load: the counters, the template stack and the set of checked values build up over
// all roots. checkAll comes last, when the root vector no longer grows, because the index it makes
// points into that vector.
class Parser {
  public:
    // With `ownsDocument`, the file's own field values are moved into the blueprint rather
    // than copied (the document is the caller's to drop); a template's are always copied.
    Parser(TemplateLibrary& templates, std::string rootFile, bool ownsDocument = false)
        : templates_(templates), rootFile_(std::move(rootFile)), ownsDocument_(ownsDocument) {}

    // Does not return, so the callers go on below a failed test without an else and may rely on
    // what was tested.
    [[noreturn]] static void fail(const std::string& origin, const std::string& path,
                                  const std::string& what) {
        throw SceneError(origin + ": object '" + path + "': " + what);
    }

    // Parses one object (or template instance) under `parentPath`. `scope` is where the
    // references of this file start.
    ObjectBlueprint parseObject(const Json& j, const std::string& parentPath,
                                const std::string& scope, const std::string& origin) {
        if (!j.is_object())
            fail(origin, parentPath + "/?", "expected an object, got " + detail::jsonKind(j));
        if (j.contains("template")) return parseInstance(j, parentPath, scope, origin);
        return parsePlain(j, parentPath, scope, origin, nullptr);
    }

    // " (template chain: a > b > c)" while inside templates, else "".
    std::string chain() const {
        if (stack_.empty()) return "";
        std::string text = " (template chain: ";
        for (std::size_t i = 0; i < stack_.size(); ++i)
            text += (i ? " > " : "") + stack_[i];
        return text + ")";
    }

    // Works in two walks: the first indexes every object by path, the second checks field values
    // against that index. With a single walk, a reference to an object later in the file would
    // look broken.
    void checkAll(const std::vector<ObjectBlueprint>& roots) {
        index_.clear();
        std::function<void(const ObjectBlueprint&, const std::string&)> addIndex =
            [&](const ObjectBlueprint& o, const std::string& parent) {
                std::string p = joinPath(parent, o.name);
                index_.emplace(p, &o);  // the first of equal siblings wins, as at run time
                for (const auto& c : o.children)
                    addIndex(c, p);
            };
        for (const auto& r : roots)
            addIndex(r, "");
        std::function<void(const ObjectBlueprint&, const std::string&)> check =
            [&](const ObjectBlueprint& o, const std::string& parent) {
                std::string p = joinPath(parent, o.name);
                for (const auto& c : o.components) {
                    for (const auto& fv : c.fields) {
                        // Made anew for each value, as two fields of one component can have
                        // different scopes: a template's own value starts at the copy's root, an
                        // override at the scope of the file that wrote it.
                        Checker ctx(*this, fv.scope);
                        std::string e = fv.field->check(fv.value, ctx);
                        if (!e.empty()) {
                            fail(o.origin, p,
                                 "component '" + c.type->name + "': field '" + fv.field->name +
                                     "': " + e);
                        }
                    }
                }
                for (const auto& c : o.children)
                    check(c, p);
            };
        for (const auto& r : roots)
            check(r, "");
    }

  private:
    // What a value's check needs before the file's objects are known: references pass if
    // well formed (checkAll checks what they name), templates are looked up.
    class FormOnly : public CheckContext {
      public:
        explicit FormOnly(const TemplateLibrary& templates) : templates_(templates) {}
        bool knowsObjects() const override { return false; }
        bool objectExists(const std::string&) const override { return true; }
        std::vector<std::string> componentsAt(const std::string&) const override { return {}; }
        bool templateExists(const std::string& name) const override {
            return templates_.exists(name);
        }

      private:
        const TemplateLibrary& templates_;
    };

    // Answers the checks of checkAll from index_, which must be filled before. It holds the parser
    // and the scope by reference, so it may not outlive the field value it was made for.
    class Checker : public CheckContext {
      public:
        Checker(const Parser& p, const std::string& scope) : p_(p), scope_(scope) {}
        bool objectExists(const std::string& path) const override {
            return p_.index_.count(resolvePath(scope_, path)) > 0;
        }
        std::vector<std::string> componentsAt(const std::string& path) const override {
            std::vector<std::string> out;
            auto it = p_.index_.find(resolvePath(scope_, path));
            if (it == p_.index_.end()) return out;
            for (const auto& c : it->second->components)
                out.push_back(c.type->name);
            return out;
        }
        bool templateExists(const std::string& name) const override {
            return p_.templates_.exists(name);
        }

      private:
        const Parser& p_;
        const std::string& scope_;
    };

    static void checkKeys(const Json& j, const std::set<std::string>& allowed,
                          const std::string& origin, const std::string& path) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!allowed.count(it.key())) fail(origin, path, "unknown key '" + it.key() + "'");
        }
    }

    // Reads one optional setting: an absent key gives the fallback, a value of the wrong form
    // stops the load. The two contexts know no objects or templates and are there to satisfy the
    // codec's interface, so this suits plain values such as strings, numbers and vectors, not
    // references.
    template <class T>
    static T read(const Json& j, const char* key, const std::string& origin,
                  const std::string& path, T fallback) {
        auto found = j.find(key);
        if (found == j.end()) return fallback;
        const Json& value = *found;
        struct NoFiles : CheckContext {
            bool objectExists(const std::string&) const override { return false; }
            std::vector<std::string> componentsAt(const std::string&) const override { return {}; }
            bool templateExists(const std::string&) const override { return false; }
        } none;
        std::string e = Codec<T>::check(value, none);
        if (!e.empty()) fail(origin, path, std::string("'") + key + "': " + e);
        struct NoObjects : ResolveContext {
            SceneObject* objectAt(const std::string&) const override { return nullptr; }
        } noObjects;
        T v = fallback;
        Codec<T>::read(value, v, noObjects);
        return v;
    }

    // Each setting falls back to what the blueprint already holds. For a plain object that is the
    // blueprint's default; for an instance it is the template's value, so an instance that writes
    // just "position" keeps the template's tag, layer and scale.
    static void readPlacement(const Json& j, ObjectBlueprint& o, const std::string& origin,
                              const std::string& path) {
        o.tag = read<std::string>(j, "tag", origin, path, o.tag);
        o.layer = read<int>(j, "layer", origin, path, o.layer);
        o.active = read<bool>(j, "active", origin, path, o.active);
        o.persistent = read<bool>(j, "persistent", origin, path, o.persistent);
        o.position = read<Vec3>(j, "position", origin, path, o.position);
        o.rotation = read<Quat>(j, "rotation", origin, path, o.rotation);
        o.scale = read<Vec3>(j, "scale", origin, path, o.scale);
    }

    // fallback is the template's name for an instance, which may leave its own name out, and null
    // where a name is required. The contains test has to come first, since indexing a const Json
    // with a missing key is undefined.
    static std::string readName(const Json& j, const std::string& origin,
                                const std::string& parentPath, const std::string* fallback) {
        if (!j.contains("name")) {
            if (fallback) return *fallback;
            fail(origin, joinPath(parentPath, "?"), "missing 'name'");
        }
        if (!j["name"].is_string() || j["name"].get<std::string>().empty()) {
            fail(origin, joinPath(parentPath, "?"), "'name' must be a non-empty string");
        }
        std::string name = j["name"].get<std::string>();
        // '/' separates the levels of a path: an object named "A/B" would get the same index key
        // as a child B of A.
        if (name.find('/') != std::string::npos) {
            fail(origin, joinPath(parentPath, name), "a name may not contain '/'");
        }
        return name;
    }

    // Appends to what the blueprint already has, so the components an instance lists come after
    // those of its template. Nothing merges by type: a second entry of the same type makes a
    // second component.
    void parseComponents(const Json& list, ObjectBlueprint& o, const std::string& path,
                         const std::string& scope, const std::string& origin) {
        if (!list.is_array()) fail(origin, path, "'components' must be an array");
        for (const auto& cj : list) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                fail(origin, path, "each component needs a \"type\" string");
            }
            for (auto it = cj.begin(); it != cj.end(); ++it) {
                if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields" &&
                    it.key() != "comment") {
                    fail(origin, path,
                         "component '" + cj["type"].get<std::string>() + "': unknown key '" +
                             it.key() + "'");
                }
            }
            std::string typeName = cj["type"].get<std::string>();
            const TypeInfo* type = Registry::instance().find(typeName);
            if (!type) fail(origin, path, "unknown component type '" + typeName + "'");
            // An abstract or not default-constructible type is registered without a create
            // function. Refusing it here lets build call create without a test.
            if (!type->create)
                fail(origin, path, "component type '" + typeName + "' cannot be created");
            ComponentBlueprint c;
            c.type = type;
            if (cj.contains("enabled")) {
                if (!cj["enabled"].is_boolean()) {
                    fail(origin, path, "component '" + typeName + "': 'enabled' must be a bool");
                }
                c.enabled = cj["enabled"].get<bool>();
            }
            if (cj.contains("fields")) {
                const Json& fields = cj["fields"];
                if (!fields.is_object()) {
                    fail(origin, path, "component '" + typeName + "': 'fields' must be an object");
                }
                for (auto it = fields.begin(); it != fields.end(); ++it) {
                    // Finds inherited fields too, so a file may set a base class's field on a
                    // derived component.
                    const FieldInfo* f = type->field(it.key());
                    if (!f) {
                        fail(origin, path,
                             "component '" + typeName + "': unknown field '" + it.key() + "'");
                    }
                    setField(c, f, it.value(), scope, origin, path);
                }
            }
            o.components.push_back(std::move(c));
        }
    }

    // Field values are read and checked by recursive codecs; their nesting is bounded first,
    // without recursion. Returns what the value costs the scene's bound on expanded values:
    // strings and keys by their length, every other value 8 bytes.
    static std::size_t checkValueDepth(const Json& value, const std::string& origin,
                                       const std::string& path, const std::string& typeName,
                                       const FieldInfo* f) {
        std::size_t bytes = 0;
        // An explicit stack in place of recursion, so a deeply nested value can't exhaust the call
        // stack before it is refused. The value itself is level 1: in {"id": 7, "tags": ["a",
        // "bc"]} the number and the array are at level 2 and the strings at level 3. The cost is 2
        // + 4 for the keys, 8 for the number and 1 + 2 for the strings, 17 in all; arrays and
        // objects add nothing of their own.
        std::vector<std::pair<const Json*, int>> pending{{&value, 1}};
        while (!pending.empty()) {
            auto [v, depth] = pending.back();
            pending.pop_back();
            if (depth > SceneBlueprint::maxValueDepth) {
                fail(origin, path,
                     "component '" + typeName + "': field '" + f->name + "': the value nests " +
                         "deeper than " + std::to_string(SceneBlueprint::maxValueDepth) +
                         " levels");
            }
            if (v->is_string()) {
                bytes += v->get_ref<const std::string&>().size();
            } else if (v->is_object()) {
                for (auto it = v->begin(); it != v->end(); ++it) {
                    bytes += it.key().size();
                    pending.emplace_back(&it.value(), depth + 1);
                }
            } else if (v->is_array()) {
                for (const Json& element : *v)
                    pending.emplace_back(&element, depth + 1);
            } else {
                bytes += 8;
            }
        }
        return bytes;
    }

    // A template's value is copied into each of its instances: it is checked before its first
    // copy (its form here; what its references name once the whole file is read, in checkAll),
    // so that a bad one stops the load there, and what all the copies of one load add up to is
    // bounded. A value of the file itself is copied once and checked in checkAll.
    void setField(ComponentBlueprint& c, const FieldInfo* f, const Json& value,
                  const std::string& scope, const std::string& origin, const std::string& path) {
        // Order matters from here on: the depth is tested before a recursive check or a copy
        // touches the value, and its size is taken before take() may move it away.
        const std::string& typeName = c.type->name;
        const std::size_t bytes = checkValueDepth(value, origin, path, typeName, f);
        // Each value of a template document is checked once per load, however many copies.
        if (!stack_.empty() && checkedTemplateValues_.insert(&value).second) {
            // A value is recognised by its address, so a template used fifty times has each value
            // checked on its first copy. This relies on the library keeping a document in place
            // for the whole load.
            FormOnly form(templates_);
            if (std::string e = f->check(value, form); !e.empty()) {
                fail(origin, path, "component '" + typeName + "': field '" + f->name + "': " + e);
            }
        }
        // Written as a subtraction so that a huge value can't overflow the sum. fieldBytes_ grows
        // only after this test has passed, so it stays within the limit and the difference can't
        // wrap below zero.
        if (bytes > SceneBlueprint::maxFieldBytes - fieldBytes_) {
            fail(rootFile_, path,
                 "component '" + typeName + "': field '" + f->name + "': the scene expands to " +
                     "more than " + std::to_string(SceneBlueprint::maxFieldBytes >> 20) +
                     " MB of field values" + chain());
        }
        fieldBytes_ += bytes;
        // Nothing reads a value of the file itself again once it is set.
        auto take = [&]() -> Json {
            // Moving is allowed only for the caller's own document and outside templates: a
            // template's document is read again for its next copy, which would find the value
            // gone. The const_cast undoes the const that the shared parsing code puts on the
            // document.
            if (ownsDocument_ && stack_.empty()) return std::move(const_cast<Json&>(value));
            return value;
        };
        // A field set before, as when an override hits a template's value, is replaced and not
        // listed twice. Value and scope change together, otherwise the new reference would be
        // looked up from the old file's starting point. The bytes of the replaced value stay
        // counted.
        for (auto& fv : c.fields) {
            if (fv.field == f) {
                fv.value = take();
                fv.scope = scope;
                return;
            }
        }
        c.fields.push_back({f, take(), scope});
    }

    // Children are added after those already there, so an instance's extra children follow the
    // template's. They keep the scope they are given: it changes on entering a template, not on
    // going down a level.
    void parseChildren(const Json& list, ObjectBlueprint& o, const std::string& path,
                       const std::string& scope, const std::string& origin) {
        if (!list.is_array()) fail(origin, path, "'children' must be an array");
        for (const auto& cj : list)
            o.children.push_back(parseObject(cj, path, scope, origin));
    }

    // Makes one object and, through parseChildren, all below it. nameOverride is given for a
    // template's root, so that the paths of everything inside the copy start with the instance's
    // name and not with the name in the template file.
    ObjectBlueprint parsePlain(const Json& j, const std::string& parentPath,
                               const std::string& scope, const std::string& origin,
                               const std::string* nameOverride) {
        std::string name = nameOverride ? *nameOverride : readName(j, origin, parentPath, nullptr);
        std::string path = joinPath(parentPath, name);
        // Every walk over the tree recurses once per level: the depth is bounded before any.
        struct Level {
            int& depth;
            // Increments the parser's depth_ and binds to it; the destructor takes the step back
            // on a return as well as on a throw, so siblings start from the same depth.
            explicit Level(int& d) : depth(++d) {}
            ~Level() { --depth; }
        } level(depth_);
        // Named from the file being loaded: the path and the template chain start there.
        if (depth_ > SceneBlueprint::maxObjectDepth) {
            fail(rootFile_, path,
                 "objects nest deeper than " + std::to_string(SceneBlueprint::maxObjectDepth) +
                     " levels" + chain());
        }
        // Counts expanded objects, since a small file can grow fast: in a chain of ten templates,
        // each but the last holding two instances of the next, one instance of the first makes 1 +
        // 2 + 4 + ... + 512 = 1023 objects. The count is tested before the body is parsed, so the
        // load stops at the first object over the limit.
        if (++objects_ > SceneBlueprint::maxObjects) {
            fail(rootFile_, path,
                 "the scene expands to more than " + std::to_string(SceneBlueprint::maxObjects) +
                     " objects" + chain());
        }
        checkKeys(j, kObjectKeys, origin, path);
        ObjectBlueprint o;
        o.name = name;
        o.origin = origin;
        readPlacement(j, o, origin, path);
        if (j.contains("components")) parseComponents(j["components"], o, path, scope, origin);
        if (j.contains("children")) parseChildren(j["children"], o, path, scope, origin);
        return o;
    }

    // Expands the template first and then lays the instance's settings over the result: placement,
    // overrides, components, children. Limits and errors inside the template go by the template's
    // file, those of the settings by the file that holds the instance.
    ObjectBlueprint parseInstance(const Json& j, const std::string& parentPath,
                                  const std::string& scope, const std::string& origin) {
        if (!j["template"].is_string())
            fail(origin, joinPath(parentPath, "?"), "'template' must be a string");
        std::string templateName = j["template"].get<std::string>();
        std::string name = readName(j, origin, parentPath, &templateName);
        std::string path = joinPath(parentPath, name);
        checkKeys(j, kInstanceKeys, origin, path);
        // The stack holds the templates being expanded right now, so a that contains b that
        // contains a is caught at the second a. Two instances of one template side by side are
        // fine, as the first is popped before the second begins.
        for (const auto& t : stack_) {
            if (t == templateName)
                fail(origin, path, "template '" + templateName + "' contains itself");
        }
        if (!templates_.exists(templateName))
            fail(origin, path, "no template named '" + templateName + "'");
        const Json& doc = templates_.document(templateName);
        std::string templateFile = templates_.pathOf(templateName).string();
        if (!doc.is_object() || !doc.contains("object")) {
            fail(templateFile, templateName, "a template file needs an \"object\"");
        }
        // Pushed before the contents are parsed: a filled stack tells setField that a value
        // belongs to a template and must be copied, and gives chain() its text.
        stack_.push_back(templateName);
        // The copy's own references start at the copy's root, which takes the instance's name
        // (and faults inside it are named by the copy's path).
        const Json& root = doc["object"];
        ObjectBlueprint o;
        if (root.is_object() && !root.contains("template")) {
            // Called for its checks alone, the result is dropped: a template's root needs a valid
            // name of its own even though the copy takes the instance's.
            readName(root, templateFile, parentPath, nullptr);
            // path is passed as the scope: in an instance "Shop" under "Canvas", the template's
            // reference "Title" means "Canvas/Shop/Title", so each copy refers to its own parts.
            o = parsePlain(root, parentPath, path, templateFile, &name);
        } else {
            o = parseObject(root, parentPath, path, templateFile);
        }
        o.name = name;
        // Popped before the instance's own settings are read, so that their values count as the
        // outer file's. If that file is itself a template, its name is still on the stack.
        stack_.pop_back();
        // The instance's own settings are written in the outer file, in its scope.
        readPlacement(j, o, origin, path);
        o.origin = origin;
        // Overrides run before the instance's components and children are added, so they reach
        // what came from the template and not what the instance adds.
        if (j.contains("overrides")) applyOverrides(j["overrides"], o, path, scope, origin);
        if (j.contains("components")) parseComponents(j["components"], o, path, scope, origin);
        if (j.contains("children")) parseChildren(j["children"], o, path, scope, origin);
        return o;
    }

    // Walks down from the copy's root one name at a time and gives null when a step has no match.
    // Among siblings of equal name the first wins, as in the path index. The pointer is good until
    // a children vector on the way changes.
    static ObjectBlueprint* findBlueprint(ObjectBlueprint& root, const std::string& relative) {
        if (relative.empty() || relative == ".") return &root;
        ObjectBlueprint* cur = &root;
        std::stringstream ss(relative);
        std::string part;
        while (std::getline(ss, part, '/')) {
            ObjectBlueprint* next = nullptr;
            for (auto& c : cur->children) {
                if (c.name == part) {
                    next = &c;
                    break;
                }
            }
            if (!next) return nullptr;
            cur = next;
        }
        return cur;
    }

    // Entries are applied in list order, so a later one wins over an earlier one for the same
    // setting. Each may change the object's own settings, switch a component on or off, set one
    // field, or do these together.
    void applyOverrides(const Json& list, ObjectBlueprint& root, const std::string& path,
                        const std::string& scope, const std::string& origin) {
        if (!list.is_array()) fail(origin, path, "'overrides' must be an array");
        for (const auto& ov : list) {
            if (!ov.is_object()) fail(origin, path, "each override must be an object");
            if (ov.contains("object") && !ov["object"].is_string()) {
                fail(origin, path, "override: \"object\" must be a path in the template");
            }
            std::string rel = ov.value("object", std::string());
            ObjectBlueprint* target = findBlueprint(root, rel);
            // Used for messages: the full path of the object aimed at, so that a fault names the
            // child and not just the instance's root.
            std::string targetPath = rel.empty() || rel == "." ? path : path + "/" + rel;
            if (!target) fail(origin, targetPath, "override: no such object in the template");
            for (auto it = ov.begin(); it != ov.end(); ++it) {
                static const std::set<std::string> keys = {"object",   "component", "field",
                                                           "value",    "active",    "position",
                                                           "rotation", "enabled",   "comment"};
                if (!keys.count(it.key()))
                    fail(origin, targetPath, "override: unknown key '" + it.key() + "'");
            }
            target->active = read<bool>(ov, "active", origin, targetPath, target->active);
            target->position = read<Vec3>(ov, "position", origin, targetPath, target->position);
            target->rotation = read<Quat>(ov, "rotation", origin, targetPath, target->rotation);
            // An entry that just moves, turns or hides the object is done here and needs no
            // "component".
            if (!ov.contains("field") && !ov.contains("enabled")) continue;
            if (!ov.contains("component") || !ov["component"].is_string() ||
                (ov.contains("field") && (!ov["field"].is_string() || !ov.contains("value")))) {
                fail(origin, targetPath,
                     "override: a field override needs \"component\", \"field\" and \"value\", "
                     "a switch \"component\" and \"enabled\"");
            }
            std::string typeName = ov["component"].get<std::string>();
            ComponentBlueprint* comp = nullptr;
            // Takes the first component whose type has exactly this name; a derived type does not
            // match its base's name, and a second component of the same type can't be reached from
            // here.
            for (auto& c : target->components) {
                if (c.type->name == typeName) {
                    comp = &c;
                    break;
                }
            }
            if (!comp)
                fail(origin, targetPath,
                     "override: no component '" + typeName + "' on this object");
            comp->enabled = read<bool>(ov, "enabled", origin, targetPath, comp->enabled);
            if (!ov.contains("field")) continue;
            const FieldInfo* f = comp->type->field(ov["field"].get<std::string>());
            if (!f) {
                fail(origin, targetPath,
                     "component '" + typeName + "': unknown field '" +
                         ov["field"].get<std::string>() + "'");
            }
            // The outer scope goes with the value: in a scene file, an override value "Player"
            // means the scene's root Player, whereas the same text inside the template would mean
            // a Player below the copy.
            setField(*comp, f, ov["value"], scope, origin, targetPath);
        }
    }

    TemplateLibrary& templates_;
    std::string rootFile_;
    bool ownsDocument_ = false;
    // Names of the templates being expanded, outermost first. Empty means the parser is in the
    // loaded file itself, which setField uses to choose between copying and moving.
    std::vector<std::string> stack_;
    int depth_ = 0;
    std::size_t objects_ = 0;     // made by this load, templates expanded
    std::size_t fieldBytes_ = 0;  // field values copied by this load, likewise
    std::unordered_set<const Json*> checkedTemplateValues_;
    // Points into the roots passed to checkAll, so it holds good just while that vector and the
    // children in it stay unchanged.
    std::unordered_map<std::string, const ObjectBlueprint*> index_;
};

std::size_t countObjects(const ObjectBlueprint& o) {
    std::size_t n = 1;
    for (const auto& c : o.children)
        n += countObjects(c);
    return n;
}

}  // namespace

// For a document the caller still needs: its values are copied and it is left as it was.
std::unique_ptr<SceneBlueprint> SceneBlueprint::fromScene(const Json& document,
                                                          const std::string& file,
                                                          TemplateLibrary& templates) {
    return parseScene(document, file, templates, false);
}

// For a document the caller gives up: its field values are moved out, which spares a second copy
// of a large scene. The caller should not read them afterwards.
std::unique_ptr<SceneBlueprint> SceneBlueprint::fromScene(Json&& document, const std::string& file,
                                                          TemplateLibrary& templates) {
    return parseScene(document, file, templates, true);
}

std::unique_ptr<SceneBlueprint> SceneBlueprint::parseScene(const Json& document,
                                                           const std::string& file,
                                                           TemplateLibrary& templates,
                                                           bool ownsDocument) {
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        throw SceneError(file + ": a scene file needs an \"objects\" array");
    }
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (it.key() != "objects" && it.key() != "comment") {
            throw SceneError(file + ": unknown key '" + it.key() + "'");
        }
    }
    auto blueprint = std::make_unique<SceneBlueprint>();
    blueprint->file_ = file;
    Parser parser(templates, file, ownsDocument);
    // The empty parent path and scope make the scene's roots the starting point of both paths and
    // references. The parser keeps no pointers to the roots during this loop, so push_back may
    // move them.
    for (const auto& o : document["objects"])
        blueprint->roots_.push_back(parser.parseObject(o, "", "", file));
    parser.checkAll(blueprint->roots_);
    return blueprint;
}

// Loads a template on its own rather than as an instance. The parser's template stack starts out
// empty, so the file's own values are checked in checkAll, and they are copied because ownership
// of the document is not passed on.
std::unique_ptr<SceneBlueprint> SceneBlueprint::fromTemplate(const Json& document,
                                                             const std::string& file,
                                                             TemplateLibrary& templates) {
    if (!document.is_object() || !document.contains("object")) {
        throw SceneError(file + ": a template file needs an \"object\"");
    }
    auto blueprint = std::make_unique<SceneBlueprint>();
    blueprint->file_ = file;
    Parser parser(templates, file);
    const Json& root = document["object"];
    // The root's name serves as the scope, as a lone root's path is its name: with a root "Shop",
    // the reference "Title" means "Shop/Title", just as it would inside a copy.
    std::string rootName = root.is_object() && root.contains("name") && root["name"].is_string()
                               ? root["name"].get<std::string>()
                               : std::string();
    blueprint->roots_.push_back(parser.parseObject(root, "", rootName, file));
    parser.checkAll(blueprint->roots_);
    return blueprint;
}

// Counts with templates expanded, so the result is the number of objects one build makes.
std::size_t SceneBlueprint::objectCount() const {
    std::size_t n = 0;
    for (const auto& r : roots_)
        n += countObjects(r);
    return n;
}

// Leaves the blueprint unchanged, so it can be built more than once. The returned vector owns all
// the objects in one flat list, while parents, children and rootsOut hold plain pointers to them;
// the caller has to keep the list alive as long as those are used.
std::vector<std::unique_ptr<SceneObject>> SceneBlueprint::build(
    Engine& engine, std::vector<SceneObject*>& rootsOut) const {
    std::vector<std::unique_ptr<SceneObject>> out;
    std::unordered_map<std::string, SceneObject*> index;
    // Remembers each component with its blueprint, so that the fields can be read after the whole
    // tree exists. The path and the object are kept for error messages.
    struct Made {
        const ComponentBlueprint* blueprint;
        Component* component;
        std::string path;
        const ObjectBlueprint* object;
    };
    std::vector<Made> made;

    std::function<SceneObject*(const ObjectBlueprint&, SceneObject*, const std::string&)> create =
        [&](const ObjectBlueprint& s, SceneObject* parent, const std::string& parentPath) {
            auto obj = std::make_unique<SceneObject>(engine, s.name);
            SceneObject* raw = obj.get();
            std::string path = joinPath(parentPath, s.name);
            // emplace keeps the first of equal paths, matching the index that checkAll used, so a
            // reference leads to the same object that was checked.
            index.emplace(path, raw);
            raw->setTag(s.tag);
            raw->setLayer(s.layer);
            raw->activeSelf_ = s.active;
            raw->persistent_ = s.persistent;
            raw->localPosition_ = s.position;
            raw->localRotation_ = s.rotation;
            raw->localScale_ = s.scale;
            if (parent) {
                raw->parent_ = parent;
                parent->children_.push_back(raw);
            }
            for (const auto& cs : s.components) {
                std::unique_ptr<Component> c = cs.type->create();
                Component* craw = c.get();
                craw->enabled_ = cs.enabled;
                raw->attach(std::move(c));
                made.push_back({&cs, craw, path, &s});
            }
            // Stored before the children are made, so a parent comes before its descendants in the
            // result. raw stays valid after the move, as the object itself remains where it was
            // allocated.
            out.push_back(std::move(obj));
            for (const auto& child : s.children)
                create(child, raw, path);
            return raw;
        };
    for (const auto& r : roots_)
        rootsOut.push_back(create(r, nullptr, ""));

    // The run-time counterpart of Checker: it resolves a path with the same rule but yields the
    // live object, or null when there is none.
    class Resolver : public ResolveContext {
      public:
        Resolver(const std::unordered_map<std::string, SceneObject*>& index,
                 const std::string& scope)
            : index_(index), scope_(scope) {}
        SceneObject* objectAt(const std::string& path) const override {
            auto it = index_.find(resolvePath(scope_, path));
            return it == index_.end() ? nullptr : it->second;
        }

      private:
        const std::unordered_map<std::string, SceneObject*>& index_;
        const std::string& scope_;
    };
    // Begins once all objects exist, so a field may refer to an object created after its own. For
    // each component the values from the file are read first and then all fields are bound,
    // inherited and unset ones included, so that each gets its owner and name.
    for (const auto& m : made) {
        for (const auto& fv : m.blueprint->fields) {
            Resolver r(index, fv.scope);
            // A codec knows the value but not where it was written, so its message is wrapped with
            // the file, object, component and field.
            try {
                fv.field->read(*m.component, fv.value, r);
            } catch (const std::exception& e) {
                throw SceneError(m.object->origin + ": object '" + m.path + "': component '" +
                                 m.blueprint->type->name + "': field '" + fv.field->name +
                                 "': " + e.what());
            }
        }
        // Lists were filled: their elements learn their names now.
        for (const FieldInfo* f : m.blueprint->type->allFields())
            f->bind(*m.component);
    }
    return out;
}

}  // namespace zk
