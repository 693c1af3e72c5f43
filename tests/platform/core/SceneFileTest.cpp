/*
 * Loads scenes from JSON, held in memory or on disk, and checks both what gets built and what a
 * refused load leaves behind. The usual route is to register JSON under a name, load that name,
 * then look up the built objects or catch SceneError and search its text. Expected errors are
 * message fragments, so the loader's wording is pinned here. Table-driven tests call restart() for
 * each case, so an object count of zero speaks for that case alone. The later tests cover
 * asynchronous loading, where the old scene must outlive a pending or failed load, and template
 * instances with their references and overrides.
 */
#include <fstream>

#include "platform/core/SceneFile.h"
#include "tests/platform/core/AllocationMeter.h"
#include "tests/platform/core/CoreFixture.h"

namespace zk::test {

// A value that every check accepts and no read can take: a fault that only shows when the
// objects are built.
struct Sealed {
    int n = 0;
};

}  // namespace zk::test

namespace zk {
// An empty string from check means no fault was found, so the load goes on to read, which throws.
// The specialization stands ahead of SealedBox because C++ wants it declared before the first use
// that would instantiate the primary template.
template <>
struct Codec<test::Sealed> : CodecBase<test::Sealed> {
    static std::string typeName() { return "Sealed"; }
    static std::string check(const Json&, const CheckContext&) { return ""; }
    static void read(const Json&, test::Sealed&, const ResolveContext&) {
        // The text carries no location. The test that uses it expects the loader to put the object
        // path, component and field in front.
        throw SceneError("sealed shut");
    }
    static Json write(const test::Sealed& v) { return v.n; }
};
}  // namespace zk

namespace zk::test {
namespace {

// Reflecting lid under the key "lid" is what brings Codec<Sealed> into a scene load.
class SealedBox : public Component {
  public:
    Sealed lid;
    static void reflect(TypeBuilder<SealedBox>& t) { t.field("lid", &SealedBox::lid); }
};

using SceneFiles = CoreTest;

// Bike's references point forward: World/Ground is a later sibling and UI a later root, so they
// can only be resolved with the whole file in view. "other" is a bare object path, while "peer"
// spells out both the object and the component type.
const char* kGood = R"({"objects": [
  {"name": "World", "children": [
    {"name": "Bike", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Recorder", "fields": {"label": "bike", "counter": 7, "numbers": [1, 2, 3],
                     "other": "World/Ground", "peer": {"path": "UI", "component": "Recorder"}}}]},
    {"name": "Ground", "components": [{"type": "Marker"}]}]},
  {"name": "UI", "active": false, "components": [{"type": "Recorder", "fields": {"label": "ui"}}]}]})";

TEST_F(SceneFiles, ALoadedSceneHasItsFieldsAndReferences) {
    engine().registerScene("good", Json::parse(kGood));
    engine().loadScene("good");
    SceneObject* bike = engine().find("World/Bike");
    ASSERT_NE(bike, nullptr);
    auto* r = bike->getComponent<Recorder>();
    EXPECT_EQ(r->label, "bike");
    EXPECT_EQ(r->counter, 7);
    EXPECT_EQ(r->numbers.size(), 3);
    EXPECT_EQ(r->other.get(), engine().findPath("World/Ground"));
    // UI is inactive in the file, and a reference to its component must resolve all the same.
    EXPECT_EQ(r->peer->label, "ui");
    EXPECT_EQ(bike->tag(), "Player");
    // The angle is compared with a tolerance because it is a computed floating-point value, not
    // the number stored in the file.
    EXPECT_NEAR(bike->eulerAngles().y, 90, 1e-3);
    EXPECT_FALSE(engine().findPath("UI")->activeInHierarchy());
    EXPECT_EQ(engine().activeSceneName(), "good");
}

// Each bad file gives one error naming the file, the object and the field, and creates nothing.
TEST_F(SceneFiles, BadFilesAreRefusedWholeWithOneClearError) {
    struct Case {
        const char* name;
        const char* json;
        // Only a fragment of the error, so a case spells out just the part it is about. List
        // positions count from zero: in [1, "two"] the string is reported at [1]. The case without
        // a name expects no object path, as there is no name to build one from.
        const char* message;
    } cases[] = {
        {"unknown component",
         R"({"objects": [{"name": "a", "children": [{"name": "b", "components": [{"type": "Nope"}]}]}]})",
         "object 'a/b': unknown component type 'Nope'"},
        {"unknown field",
         R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "fields": {"lable": "x"}}]}]})",
         "object 'a': component 'Recorder': unknown field 'lable'"},
        {"wrong type",
         R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "fields": {"speed": "fast"}}]}]})",
         "object 'a': component 'Recorder': field 'speed': expected a number, got a string"},
        {"out of range",
         R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "fields": {"counter": 5000}}]}]})",
         "field 'counter': value 5000 is outside [0, 1000]"},
        {"missing object",
         R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "fields": {"other": "a/ghost"}}]}]})",
         "field 'other': no object at path 'a/ghost'"},
        {"missing component",
         R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "fields": {"peer": "b"}}]}, {"name": "b"}]})",
         "field 'peer': object 'b' has no Recorder"},
        {"bad list element",
         R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "fields": {"numbers": [1, "two"]}}]}]})",
         "field 'numbers': [1]: expected an integer, got a string"},
        {"unknown key", R"({"objects": [{"name": "a", "postion": [0, 0, 0]}]})",
         "object 'a': unknown key 'postion'"},
        {"no name", R"({"objects": [{"components": []}]})", "missing 'name'"},
        {"missing template", R"({"objects": [{"template": "nothing_like_it", "name": "x"}]})",
         "object 'x': no template named 'nothing_like_it'"},
    };
    for (const auto& c : cases) {
        // A new engine for each case keeps objects and the scene registered as "bad" from carrying
        // over to the next one.
        Engine& e = restart();
        e.registerScene("bad", Json::parse(c.json));
        try {
            e.loadScene("bad");
            // ADD_FAILURE does not end the test, so the remaining cases still run after one loads
            // by mistake.
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const SceneError& err) {
            std::string what = err.what();
            // The scene prefix is looked for apart from the case's fragment, because the object
            // path and component may stand between the two.
            EXPECT_NE(what.find("scene 'bad': "), std::string::npos) << c.name << ": " << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << c.name << ": " << what;
        }
        EXPECT_EQ(e.objectCount(), 0u) << c.name;
    }
    EXPECT_TRUE(journal().empty());  // not one component was made, so none was created
}

// Covers the failure that checking cannot foresee. The value 1 passes Codec<Sealed>::check, and
// the throw comes from read, so the error must gain its location at that later stage too.
TEST_F(SceneFiles, AFieldThatFailsWhenReadNamesItsComponentAndField) {
    Registry::instance().add<SealedBox>("SealedBox");
    engine().registerScene("sealed", Json::parse(R"({"objects": [{"name": "a", "children": [
        {"name": "b", "components": [{"type": "SealedBox", "fields": {"lid": 1}}]}]}]})"));
    try {
        engine().loadScene("sealed");
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& err) {
        EXPECT_NE(std::string(err.what())
                      .find("object 'a/b': component 'SealedBox': field 'lid': sealed shut"),
                  std::string::npos)
            << err.what();
    }
    // Reading happens after checking has passed, so whatever was built before the throw must be
    // gone again.
    EXPECT_EQ(engine().objectCount(), 0u);
}

// Puts depth copies of open before inner and depth copies of close after it: nested(2, "[", "1",
// "]") gives "[[1]]". With an empty close it builds paths, so nested(2, "n/", "n", "") gives
// "n/n/n". A depth of zero returns inner alone.
std::string nested(int depth, const std::string& open, const std::string& inner,
                   const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// Files that would overflow the stack or expand past memory: refused with the file, the object
// path and, inside templates, the chain that got there.
TEST_F(SceneFiles, DepthAndExpansionAreBounded) {
    // The expected messages below spell the limit out as 64, so a change to this constant needs a
    // change to those texts as well.
    const int limit = SceneBlueprint::maxObjectDepth;
    // Builds a chain of exactly depth objects: depth - 1 wrappers and one innermost object without
    // children. tree(3) is two wrappers around a leaf. The last "]}" closes the objects array and
    // the file.
    auto tree = [](int depth) {
        return R"({"objects": [)" +
               nested(depth - 1, R"({"name": "n", "children": [)", R"({"name": "n"})", "]}") + "]}";
    };
    {
        // The limit itself is allowed: 64 levels must load, and the first case below shows that 65
        // must not.
        Engine& e = restart();
        e.registerScene("deepest", Json::parse(tree(limit)));
        EXPECT_NO_THROW(e.loadScene("deepest"));
    }
    // At 65 levels the path in the error has 65 names, which is 64 times "n/" and a final "n". The
    // field value is 20,000 nested arrays on a single shallow object, so the object limit cannot
    // catch it and the separate limit on values has to.
    struct Case {
        const char* name;
        std::string json;
        std::string message;
    } cases[] = {
        {"one level too deep", tree(limit + 1),
         "object '" + nested(limit, "n/", "n", "") + "': objects nest deeper than 64 levels"},
        {"20,000 levels", tree(20000), "objects nest deeper than 64 levels"},
        {"a deep field value",
         R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "fields": {"numbers": )" +
             nested(20000, "[", "1", "]") + "}}]}]}",
         "object 'a': component 'Recorder': field 'numbers': the value nests deeper than 32"},
        {"templates that each use the next twice",
         R"({"objects": [{"name": "r", "children": [{"template": "t0", "name": "x"}]}]})",
         "the scene expands to more than 20000 objects (template chain: t0 > t1 > t2 > t3 > "},
    };
    for (const auto& c : cases) {
        Engine& e = restart();
        // Each template from t0 to t24 holds two instances of the next, so every step doubles the
        // count: t25 would appear 2^25 = 33,554,432 times. The chain is only 27 objects deep
        // counting r, well within the depth limit, so the bound on the total must stop it. A
        // template may name one that is registered later, as t0 does with t1.
        for (int i = 0; i < 25; ++i) {
            const std::string next = "t" + std::to_string(i + 1);
            e.templates().registerTemplate(
                "t" + std::to_string(i),
                Json::parse(R"({"object": {"name": "t", "children": [{"template": ")" + next +
                            R"(", "name": "x"}, {"template": ")" + next + R"(", "name": "y"}]}})"));
        }
        // The leaf ends the chain. Without it the expansion would run into a missing template
        // instead of purely into the object bound.
        e.templates().registerTemplate("t25", Json::parse(R"({"object": {"name": "leaf"}})"));
        e.registerScene("bad", Json::parse(c.json));
        try {
            e.loadScene("bad");
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const SceneError& err) {
            std::string what = err.what();
            EXPECT_NE(what.find("scene 'bad': "), std::string::npos) << c.name << ": " << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << c.name << ": " << what;
        }
        EXPECT_EQ(e.objectCount(), 0u) << c.name;
    }
}

// A template's value is copied into every instance: a wrong one stops the load at its first
// copy, and the copies of a right one stop at the scene's bound on field values. Either way
// the error names the file, the object and the field, and the load never holds much more than
// the bound (200 copies of a 1 MB value would take 200 MB and more).
TEST_F(SceneFiles, ALargeTemplateValueIsCheckedBeforeItIsCopied) {
    // 1u << 20 characters, so one copy is 1 MiB and the number of copies can be read as megabytes.
    const std::string large(1u << 20, 'x');
    // One root "r" with children c0, c1 and so on, all instances of the same template. The built
    // scene therefore has copies + 1 objects.
    auto scene = [](const std::string& templateName, int copies) {
        Json children = Json::array();
        for (int i = 0; i < copies; ++i)
            children.push_back({{"template", templateName}, {"name", "c" + std::to_string(i)}});
        return Json{{"objects", {{{"name", "r"}, {"children", children}}}}};
    };
    // Makes a template whose single Recorder has one field set, so the same large string can be
    // tried on a field that rejects it and on one that takes it.
    auto withField = [&](const char* field, const Json& value) {
        return Json{{"object",
                     {{"name", "t"},
                      {"components", {{{"type", "Recorder"}, {"fields", {{field, value}}}}}}}}};
    };
    // The string is wrong for "speed", so the error comes at the first copy, c0, and names the
    // template's file. For "label" the copies c0 to c15 fill 16 MB exactly and c16 is the first to
    // go past. Fifteen copies stay below the bound and must load.
    struct Case {
        const char* name;
        const char* field;
        int copies;
        // An empty message marks a case that must load.
        std::string message;
    } cases[] = {
        {"a large value of the wrong type", "speed", 200,
         "templates/big.json: object 'r/c0': component 'Recorder': field 'speed': expected a "
         "number, got a string"},
        {"copies of a large value past the bound", "label", 200,
         "scene 'bad': object 'r/c16': component 'Recorder': field 'label': the scene expands "
         "to more than 16 MB of field values"},
        {"copies under the bound", "label", 15, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine& e = restart();
        e.templates().registerTemplate("big", withField(c.field, large));
        e.registerScene("bad", scene("big", c.copies));
        // Started after the template and scene are registered, so that the measurement is about
        // the load and not about building its input.
        AllocationMeter meter;
        std::string error;
        try {
            e.loadScene("bad");
        } catch (const SceneError& err) {
            error = err.what();
        }
        if (c.message.empty()) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(e.objectCount(), std::size_t(c.copies) + 1);
            continue;
        }
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(e.objectCount(), 0u);
        // The 8 MB on top leaves room for objects and bookkeeping. With a 16 MB bound this allows
        // 24 MB, far below the 200 MB that copying everything would need.
        EXPECT_LT(meter.peakAbove(), SceneBlueprint::maxFieldBytes + (8u << 20));
    }
}

TEST_F(SceneFiles, AFileOnDiskNamesItselfInErrors) {
    // The process id keeps test processes running at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("zk_scene_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    // The text stops before the object, the array and the outer object are closed. The temporary
    // stream is destroyed at the end of this statement, which flushes and closes the file before
    // it is loaded.
    std::ofstream(dir / "scenes" / "broken.json") << "{\"objects\": [ {\"name\": \"a\" ";
    // A separate engine is needed because the directory to load from is given when the engine is
    // constructed.
    Engine e(EngineOptions{dir});
    try {
        e.loadScene("broken");
        ADD_FAILURE();
    } catch (const SceneError& err) {
        EXPECT_NE(std::string(err.what()).find("broken.json: not valid JSON"), std::string::npos)
            << err.what();
    }
    EXPECT_THROW(e.loadScene("../broken"), SceneError);  // names stay inside scenes/
    std::filesystem::remove_all(dir);
}

TEST_F(SceneFiles, AsyncLoadReportsProgressAndWaitsForActivation) {
    engine().registerScene("old", Json::parse(R"({"objects": [{"name": "old"}]})"));
    engine().registerScene("good", Json::parse(kGood));
    engine().loadScene("old");
    auto load = engine().loadSceneAsync("good");
    // Must be set before the first frame, or the load could finish and replace the old scene
    // during the loop.
    load->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        engine().frame(1.0 / 60);
        progress.push_back(load->progress());
    }
    EXPECT_FALSE(load->isDone());
    // 0.9 is where a held load waits: everything is ready except the activation. isDone() stays
    // false there, so a caller that holds activation back cannot wait on isDone() before releasing
    // it.
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    // Equal neighbours count as sorted, so progress may stand still between frames but must not
    // fall.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_NE(engine().find("old"), nullptr);  // frames kept running on the old scene
    EXPECT_EQ(engine().find("World"), nullptr);
    load->allowSceneActivation = true;
    // One frame after the release is enough to remove the old scene, bring in the new one and
    // finish the load.
    engine().frame(1.0 / 60);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine().find("old"), nullptr);
    EXPECT_NE(engine().find("World"), nullptr);
    EXPECT_EQ(engine().activeSceneName(), "good");
}

TEST_F(SceneFiles, AFailedAsyncLoadKeepsTheOldScene) {
    engine().registerScene("old", Json::parse(R"({"objects": [{"name": "old"}]})"));
    engine().registerScene(
        "bad", Json::parse(R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})"));
    engine().loadScene("old");
    auto load = engine().loadSceneAsync("bad");
    engine().runFrames(3);
    // A failed load is also done, so isDone() alone does not mean success and failed() has to be
    // asked as well. The error goes to the log and is not thrown out of the frame loop.
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    EXPECT_NE(engine().find("old"), nullptr);
    EXPECT_TRUE(Log::contains("scene 'bad' was not loaded"));
}

TEST_F(SceneFiles, TemplatesAreCopiedWithRelativeReferencesAndOverrides) {
    // Paths inside a template start at its root, not at the object that holds the component: frame
    // reaches its sibling as "wheel", and "." is the root itself.
    engine().templates().registerTemplate("bike",
                                          Json::parse(R"({"object": {"name": "bike", "children": [
        {"name": "frame", "components": [{"type": "Recorder", "fields": {"label": "frame", "other": "wheel", "peer": "."}}]},
        {"name": "wheel", "components": [{"type": "Marker", "fields": {"value": 1}}]}],
        "components": [{"type": "Recorder", "fields": {"label": "root"}}]}})"));
    // The "object" of an override is a path from the instance's root, but a reference given as its
    // value is looked up in the scene, which is how frame can be pointed at Track, outside the
    // template.
    engine().registerScene("s", Json::parse(R"({"objects": [{"name": "Track"},
        {"template": "bike", "name": "Bike", "position": [5, 0, 0], "overrides": [
            {"object": "wheel", "component": "Marker", "field": "value", "value": 9},
            {"object": "frame", "component": "Recorder", "field": "other", "value": "Track"},
            {"object": ".", "component": "Recorder", "enabled": false}]}]})"));
    engine().loadScene("s");
    SceneObject* frame = engine().find("Bike/frame");
    ASSERT_NE(frame, nullptr);
    auto* r = frame->getComponent<Recorder>();
    EXPECT_EQ(r->other.get(), engine().find("Track"));  // the override, in the scene's scope
    EXPECT_EQ(r->peer.get(), engine().find("Bike")->getComponent<Recorder>());
    EXPECT_EQ(engine().find("Bike/wheel")->getComponent<Marker>()->value, 9);
    EXPECT_NEAR(engine().find("Bike")->position().x, 5, 1e-6);
    EXPECT_FALSE(engine().find("Bike")->getComponent<Recorder>()->enabled());
    // Only the root's Recorder was disabled by the "." override. The one on frame must be
    // untouched.
    EXPECT_TRUE(r->enabled());

    // Overrides belong to the scene's instance and must not reach the template: this copy has the
    // wheel value 1, not 9, and its frame refers to its own wheel, not to Track or to the wheel of
    // Bike.
    SceneObject& copy = engine().instantiate("bike");
    EXPECT_EQ(copy.name(), "bike(Clone)");
    EXPECT_EQ(copy.findChild("frame")->getComponent<Recorder>()->other.get(),
              copy.findChild("wheel"));
    EXPECT_EQ(copy.findChild("wheel")->getComponent<Marker>()->value, 1);
    SceneObject& placed =
        engine().instantiate(TemplateRef{"bike"}, {0, 3, 0}, Quat::euler(0, 180, 0));
    EXPECT_NEAR(placed.position().y, 3, 1e-6);
    EXPECT_THROW(engine().instantiate("no_such_template"), SceneError);
}

}  // namespace
}  // namespace zk::test
