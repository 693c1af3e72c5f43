/*
 * The asset checker is run here on real files: each test writes scenes and templates into a
 * temporary folder, calls check() with the status it expects and compares the report line by line.
 * Tests index the lines directly, so they rely on the order of the report: scenes before
 * templates, and by file name within each folder. The TestContext base registers the game's
 * component types before a test body runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/support/TestContext.h"
#include "tools/SceneCheck.h"

namespace zk::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// An assets folder of its own under the temp directory, gone at the end of the test.
class SceneCheck : public ::testing::Test, public TestContext {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep test runs going on at the same time out of each
        // other's folders. A leftover folder of the same name is cleared first, as a stray file
        // would add a line to the report.
        assets = fs::temp_directory_path() /
                 ("zembrik-check-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(assets);
        fs::create_directories(assets / "scenes");
        fs::create_directories(assets / "templates");
    }
    void TearDown() override {
        // With an error code the removal doesn't throw, so a failed clean-up doesn't fail the
        // test.
        std::error_code ec;
        fs::remove_all(assets, ec);
    }

    // Returns the full path, which the expected lines start with or contain. The stream is a
    // temporary, so the file is flushed and closed before the path is returned, and an existing
    // file is replaced.
    std::string write(const std::string& relative, const std::string& text) {
        std::ofstream(assets / relative) << text;
        return (assets / relative).string();
    }
    // Runs the checker; its output, line by line.
    std::vector<std::string> check(int expectedStatus) {
        std::ostringstream out;
        // A wrong status prints the whole report but doesn't stop the test, so the lines can still
        // be compared.
        EXPECT_EQ(checkAssets(assets, out), expectedStatus) << out.str();
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    fs::path assets;
};

const char* kLamp = R"({"comment": "two objects", "object": {"name": "lamp",
    "components": [{"type": "Spinner", "fields": {"degreesPerSecond": [0, 10, 0]}}],
    "children": [{"name": "Bulb", "components": [{"type": "Lifetime", "fields": {"seconds": 3}}]}]}})";

TEST_F(SceneCheck, EachFileGetsOneLineAndABadOneNamesFileObjectAndField) {
    // Counts three objects: World and the template's two, lamp and Bulb. The override addresses
    // Bulb by its path below the template's root.
    std::string good = write("scenes/good.json", R"({"objects": [{"name": "World", "children": [
        {"template": "lamp", "name": "Lamp",
         "overrides": [{"object": "Bulb", "component": "Lifetime", "field": "seconds", "value": 1}]}]}]})");
    std::string bad = write("scenes/bad.json", R"({"objects": [{"name": "World", "children": [
        {"name": "Arm", "components": [{"type": "Spinner", "fields": {"degreesPerSecond": [0, "fast", 0]}}]}]}]})");
    std::string lamp = write("templates/lamp.json", kLamp);
    std::string broken =
        write("templates/broken.json", R"({"object": {"name": "broken", "children": [
        {"name": "Fuse", "components": [{"type": "Lifetime", "fields": {"seconds": -1}}]}]}})");
    // Adds no line: five files are written and four lines expected.
    write("scenes/notes.txt", "not a scene, not checked");

    // One bad file is enough for status 1, yet the files after it are still checked and reported.
    auto lines = check(1);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_THAT(lines[0], StartsWith(bad + ": object 'World/Arm': component 'Spinner': field "
                                           "'degreesPerSecond': "));
    EXPECT_EQ(lines[1], "ok  " + good + " (3 objects)");
    EXPECT_THAT(lines[2], StartsWith(broken + ": object 'broken/Fuse': component 'Lifetime': "
                                              "field 'seconds': value -1 is outside"));
    EXPECT_EQ(lines[3], "ok  " + lamp + " (2 objects)");

    // With both faulty files gone the same folder passes, so the status came from them alone.
    fs::remove(bad);
    fs::remove(broken);
    EXPECT_EQ(check(0).size(), 2u);
}

// Faults outside a field still give the file's one line, and it names the file.
TEST_F(SceneCheck, FilesThatCannotBeReadWholeAreNamed) {
    std::string lamp = write("templates/lamp.json", kLamp);
    // `expected` is a std::string because the last case builds its text from the temporary
    // folder's path.
    struct Case {
        const char* name;
        const char* scene;
        std::string expected;  // after "FILE: "
    } cases[] = {
        {"not json", R"({"objects": [{"name": "a")", "not valid JSON"},
        {"no objects", R"({"object": []})", "a scene file needs an \"objects\" array"},
        {"unknown type",
         R"({"objects": [{"name": "a", "children": [{"name": "b", "components": [{"type": "Sprocket"}]}]}]})",
         "object 'a/b': unknown component type 'Sprocket'"},
        {"bad override",
         R"({"objects": [{"template": "lamp", "overrides": [{"object": "Bulb", "component": "Lifetime", "field": "secs", "value": 1}]}]})",
         "object 'lamp/Bulb': component 'Lifetime': unknown field 'secs'"},
        // The template's own fault, named by the template's file, as seen from the scene.
        {"bad template", R"({"objects": [{"template": "fused"}]})",
         (assets / "templates" / "fused.json").string() + ": object 'fused': unknown key 'colour'"},
    };
    write("templates/fused.json", R"({"object": {"name": "fused", "colour": "red"}})");
    // Every case overwrites the same scene file, so the report keeps three lines: the scene, fused
    // and lamp. As fused is faulty in every round, status 1 says nothing about the scene; the
    // checks on the first line do that.
    for (const auto& c : cases) {
        std::string scene = write("scenes/scene.json", c.scene);
        auto lines = check(1);
        ASSERT_EQ(lines.size(), 3u) << c.name;
        EXPECT_THAT(lines[0], StartsWith(scene + ": ")) << c.name;
        EXPECT_THAT(lines[0], HasSubstr(c.expected)) << c.name;
        EXPECT_THAT(lines[1], StartsWith((assets / "templates" / "fused.json").string() + ": "));
        EXPECT_EQ(lines[2], "ok  " + lamp + " (2 objects)") << c.name;
    }
}

TEST_F(SceneCheck, AFolderWithoutScenesOrTemplatesFails) {
    // SetUp made both folders, so they have to go again. The single line left must name the assets
    // folder itself, there being no file to blame.
    fs::remove_all(assets / "scenes");
    fs::remove_all(assets / "templates");
    auto lines = check(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr(assets.string()));
}

}  // namespace
}  // namespace zk::test
