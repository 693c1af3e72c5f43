#pragma once
// Scene and template files. A file is read and checked whole (component types, fields, value
// types, references and bound operations) before anything is created; a fault gives one
// SceneError naming the file, the object path and the field.
//
// Scene file:    {"objects": [OBJECT, ...]}
// Template file: {"object": OBJECT}
// OBJECT:  {"name": "a", "tag": "Untagged", "layer": 0, "active": true, "persistent": false,
//           "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//           "components": [{"type": "TypeName", "enabled": true, "fields": {"f": VALUE}}],
//           "children": [OBJECT, ...]}
//       or a template instance:
//          {"template": "bike_full", "name": "Bike", "position": ..., "active": ...,
//           "overrides": [{"object": "rigid_bike", "component": "bicycle_code",
//                          "field": "LegsPower", "value": 5},
//                         {"object": "Frame", "active": false},
//                         {"object": ".", "component": "Rider", "enabled": false}],
//           "components": [...], "children": [...]}   (added to the copy's root)
// References in a scene file are paths from a root ("World/Bike/rigid_bike"); inside a
// template they are relative to the template's root ("rigid_bike", "." for the root itself).
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/Math.h"

namespace zk {

class Engine;
class SceneObject;
struct TypeInfo;
struct FieldInfo;
class TemplateLibrary;

struct FieldValue {
    const FieldInfo* field = nullptr;
    Json value;
    std::string scope;  // path that relative references start from ("" = scene root)
};

struct ComponentBlueprint {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldValue> fields;
};

struct ObjectBlueprint {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool persistent = false;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    std::vector<ComponentBlueprint> components;
    std::vector<ObjectBlueprint> children;
    std::string origin;  // the file this object came from, for messages
};

class SceneBlueprint {
  public:
    // Bounds on what one file may ask for, so that no file can overflow the stack or expand
    // (template by template) past memory and time: objects nested in objects, objects made by
    // one load, the nesting of one field value, and the field values one load copies (strings
    // and keys by their length, every other value 8 bytes; the game's largest scene copies
    // about 120 KB).
    static constexpr int maxObjectDepth = 64;
    static constexpr std::size_t maxObjects = 20'000;
    static constexpr int maxValueDepth = 32;
    static constexpr std::size_t maxFieldBytes = std::size_t(16) << 20;

    // Throw SceneError on the first fault, naming the file, object and field.
    static std::unique_ptr<SceneBlueprint> fromScene(const Json& document, const std::string& file,
                                                     TemplateLibrary& templates);
    // The same, moving the file's own field values out of the document instead of copying.
    static std::unique_ptr<SceneBlueprint> fromScene(Json&& document, const std::string& file,
                                                     TemplateLibrary& templates);
    static std::unique_ptr<SceneBlueprint> fromTemplate(const Json& document,
                                                        const std::string& file,
                                                        TemplateLibrary& templates);

    // Creates the objects, not yet live: components made, fields read, references resolved.
    std::vector<std::unique_ptr<SceneObject>> build(Engine& engine,
                                                    std::vector<SceneObject*>& rootsOut) const;

    const std::vector<ObjectBlueprint>& roots() const { return roots_; }
    const std::string& file() const { return file_; }
    std::size_t objectCount() const;

  private:
    static std::unique_ptr<SceneBlueprint> parseScene(const Json& document, const std::string& file,
                                                      TemplateLibrary& templates,
                                                      bool ownsDocument);
    std::vector<ObjectBlueprint> roots_;
    std::string file_;
};

// Safe to use from the scene loader's worker thread and the main thread at once: a scene being
// read in the background looks templates up while the running scene copies them.
class TemplateLibrary {
  public:
    explicit TemplateLibrary(std::filesystem::path dir) : dir_(std::move(dir)) {}
    bool exists(const std::string& name) const;
    // The template's document; throws SceneError when missing or not JSON.
    const Json& document(const std::string& name);
    // Checked blueprint, cached.
    const SceneBlueprint& blueprint(const std::string& name);
    void registerTemplate(const std::string& name, Json document);
    std::filesystem::path pathOf(const std::string& name) const;
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
    mutable std::recursive_mutex mutex_;  // templates name templates: one thread nests
    std::map<std::string, Json> documents_;
    std::map<std::string, std::unique_ptr<SceneBlueprint>> blueprints_;
};

// Reads a JSON file; throws SceneError naming the file and the parse error.
Json readJsonFile(const std::filesystem::path& path);

}  // namespace zk
