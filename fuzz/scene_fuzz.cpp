// libFuzzer target for the scene-file loader. Each input is read as a scene document; one the
// checker accepts is loaded into a fresh engine and run for two frames (with the app paused and
// resumed between them), then loaded again over itself and run one more frame. Its components
// poke at references, lists, bound operations, routines, delayed calls and templates.
//
// Two invariants are enforced beyond "no crash, leak or hang": a scene the checker accepts must
// also load, since the game checks scene files ahead of building them; and wherever the
// loader's quick JSON reader takes an input, the general parser takes it and makes the same
// value.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/AllTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneError.h"
#include "platform/core/SceneFile.h"

namespace zk::fuzz {
namespace {

struct FuzzRecord {
    int count = 0;
    float weight = 0;
    std::string label;
    List<Vec3> points;
    Ref<SceneObject> anchor;
    static void reflect(StructBuilder<FuzzRecord>& s) {
        s.field("count", &FuzzRecord::count);
        s.field("weight", &FuzzRecord::weight);
        s.field("label", &FuzzRecord::label);
        s.field("points", &FuzzRecord::points);
        s.field("anchor", &FuzzRecord::anchor);
    }
};

// What a probe does to its `target` in its first update.
enum class Action {
    None,
    Hide,
    Show,
    Destroy,
    DestroyNow,
    Reparent,
    Spawn,
    Toggle,
    DropSelf,
    Count
};

class FuzzProbe : public Component {
  public:
    int count = 0;
    float speed = 1;
    bool flag = false;
    std::string label;
    Vec2 size;
    Vec3 offset;
    Quat turn;
    Color tint;
    int action = 0;
    Ref<SceneObject> target;
    Ref<FuzzProbe> peer;
    List<Ref<FuzzProbe>> peers;
    List<int> numbers;
    List<std::string> names;
    TemplateRef spawn;
    OperationBinding onPoke;
    std::string invokeName;
    FuzzRecord record;

    void onStarted() override {
        if (speed > 0) startRoutine(wander(speed));
        if (invokeName.empty()) return;
        if (flag) {
            invokeRepeating(invokeName, speed, speed);
        } else {
            invoke(invokeName, speed);
        }
    }
    void onUpdate() override {
        object().translate(offset * Time::deltaTime());
        if (!acted_) {
            acted_ = true;
            act();
        }
        for (int i = 0; i < peers.size(); ++i) {
            if (FuzzProbe* p = peers[i].get()) ++p->tally_;
        }
        // Any int may come from the file: a negative index must be the list's error, not UB.
        if (!numbers.empty()) tally_ += numbers[count % numbers.size()];
        if (FuzzProbe* p = peer.get()) p->label = label;
        if (!onPoke.empty()) onPoke.call();
        if (record.anchor)
            record.anchor->setLocalPosition(record.points.empty() ? Vec3{} : record.points[0]);
    }
    void onLateUpdate() override {
        if (flag) (void)target->name();  // throws when unset: the guard must catch it
    }

    void Poke() { ++tally_; }
    void Add(int n) { tally_ += n; }
    void Scale(float f) { speed *= f; }
    void Rename(std::string s) { label = std::move(s); }
    void Hide() { object().setActive(false); }
    void Vanish() { engine().destroy(object()); }
    void Quiet() {
        stopAllRoutines();
        cancelInvoke();
    }

    static void reflect(TypeBuilder<FuzzProbe>& t) {
        t.field("count", &FuzzProbe::count);
        t.field("speed", &FuzzProbe::speed).range(-1e6, 1e6);
        t.field("flag", &FuzzProbe::flag);
        t.field("label", &FuzzProbe::label);
        t.field("size", &FuzzProbe::size);
        t.field("offset", &FuzzProbe::offset);
        t.field("turn", &FuzzProbe::turn);
        t.field("tint", &FuzzProbe::tint);
        t.field("action", &FuzzProbe::action).range(0, static_cast<int>(Action::Count) - 1);
        t.field("target", &FuzzProbe::target);
        t.field("peer", &FuzzProbe::peer);
        t.field("peers", &FuzzProbe::peers);
        t.field("numbers", &FuzzProbe::numbers);
        t.field("names", &FuzzProbe::names);
        t.field("spawn", &FuzzProbe::spawn);
        t.field("onPoke", &FuzzProbe::onPoke);
        t.field("invokeName", &FuzzProbe::invokeName);
        t.field("record", &FuzzProbe::record);
        t.operation("Poke", &FuzzProbe::Poke);
        t.operation("Add", &FuzzProbe::Add);
        t.operation("Scale", &FuzzProbe::Scale);
        t.operation("Rename", &FuzzProbe::Rename);
        t.operation("Hide", &FuzzProbe::Hide);
        t.operation("Vanish", &FuzzProbe::Vanish);
        t.operation("Quiet", &FuzzProbe::Quiet);
    }

  private:
    Routine wander(float seconds) {
        co_await WaitSeconds{seconds};
        object().rotate({0, 1, 0});
        co_await EndOfFrame{};
        co_await NextFrame{};
        ++tally_;
    }

    void act() {
        SceneObject* t = target.get();
        switch (static_cast<Action>(action)) {
            case Action::Hide:
                if (t) t->setActive(false);
                break;
            case Action::Show:
                if (t) t->setActive(true);
                break;
            case Action::Destroy:
                if (t) engine().destroy(*t);
                break;
            case Action::DestroyNow:
                if (t && t != &object()) engine().destroyImmediate(*t);
                break;
            case Action::Reparent:
                object().setParent(t);
                break;  // a cycle throws, under the guard
            case Action::Spawn:
                if (!spawn.empty()) engine().instantiate(spawn, offset, turn, t);
                break;
            case Action::Toggle:
                if (t) {
                    for (const auto& c : t->components())
                        c->setEnabled(!c->enabled());
                }
                break;
            case Action::DropSelf:
                engine().destroy(*this);
                break;
            default:
                break;
        }
    }
    bool acted_ = false;
    long long tally_ = 0;  // wide enough that two frames of additions never overflow
};

// A probe with a base, so typed references and lookups meet inheritance.
class FuzzChild : public FuzzProbe {
  public:
    float extra = 0;
    static void reflect(TypeBuilder<FuzzChild>& t) { t.field("extra", &FuzzChild::extra); }
};

// Templates the inputs may use: references relative to the copy, nesting, and a loop.
void registerTemplates(TemplateLibrary& templates) {
    templates.registerTemplate("crate", Json::parse(R"({"object": {"name": "crate",
        "components": [{"type": "FuzzProbe", "fields": {"target": "lid", "peer": {"path": "lid", "component": "FuzzProbe"},
                        "onPoke": {"target": "lid", "operation": "Add", "arg": 2}}}],
        "children": [{"name": "lid", "components": [{"type": "FuzzProbe", "fields": {"target": ".", "speed": 0.01}},
                                                    {"type": "Spinner", "fields": {"degreesPerSecond": [0, 90, 0]}}]}]}})"));
    templates.registerTemplate("stack", Json::parse(R"({"object": {"name": "stack", "children": [
        {"template": "crate", "name": "bottom"},
        {"template": "crate", "name": "top", "position": [0, 1, 0],
         "overrides": [{"object": "lid", "component": "FuzzProbe", "field": "target", "value": "."}]}]}})"));
    templates.registerTemplate("fuse", Json::parse(R"({"object": {"name": "fuse",
        "components": [{"type": "Lifetime", "fields": {"seconds": 0}}, {"type": "FuzzChild", "fields": {"action": 6, "spawn": "crate"}}]}})"));
    templates.registerTemplate(
        "loop", Json::parse(R"({"object": {"name": "loop", "children": [{"template": "loop"}]}})"));
}

// The same kinds of values (a 1 unsigned is not a 1 signed or 1.0), the same bits of every
// double, the same keys in the same order.
bool sameToTheBit(const Json& a, const Json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_number_float()) {
        double x = a.get<double>(), y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !sameToTheBit(i.value(), j.value())) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameToTheBit(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

void registerTypes() {
    registerAllTypes();
    Registry::instance().add<FuzzProbe>("FuzzProbe");
    Registry::instance().add<FuzzChild, FuzzProbe>("FuzzChild");
}

}  // namespace
}  // namespace zk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zk;
    static const bool ready = [] {
        Log::setEcho(false);
        fuzz::registerTypes();
        return true;
    }();
    (void)ready;

    Json document = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    // The loader's quick reader takes only what the general parser takes, and makes its value
    // to the bit.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (std::optional<Json> quick = parseJsonFast(text)) {
        if (document.is_discarded() || !fuzz::sameToTheBit(*quick, document)) {
            std::fprintf(stderr, "the quick JSON reader differs from the general parser\n");
            std::abort();
        }
    }
    if (document.is_discarded()) return 0;

    // No template files: only the ones registered above exist.
    Engine engine(EngineOptions{std::filesystem::temp_directory_path() / "zembrik-fuzz-no-assets"});
    fuzz::registerTemplates(engine.templates());
    try {
        // The check moves the values out of a parse of its own, as a file's load does (a copy
        // of the document would recurse once per level of its nesting).
        (void)SceneBlueprint::fromScene(Json::parse(data, data + size), "fuzz", engine.templates());
    } catch (const SceneError&) {
        return 0;
    }
    engine.registerScene("fuzz", std::move(document));
    try {
        engine.loadScene("fuzz");
    } catch (const SceneError& e) {
        std::fprintf(stderr, "checked scene failed to load: %s\n", e.what());
        std::abort();
    }
    engine.runFrames(1);
    engine.setAppPaused(true);
    engine.setAppPaused(false);
    engine.runFrames(1);
    // Loading it again replaces it: everything goes but what was marked to survive.
    engine.loadScene("fuzz");
    engine.runFrames(1);
    Log::clearRecent();
    return 0;
}
