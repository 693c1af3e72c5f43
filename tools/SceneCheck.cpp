/*
 * Loads and builds each JSON file of the two asset folders in one shared engine and turns the
 * outcome into a line of text. checkAssets lists a folder with jsonFiles, runs checkFile on each
 * entry and catches what it throws, so one broken file does not hide the problems of the next. The
 * count of failures decides the exit code.
 */
#include "tools/SceneCheck.h"

#include <algorithm>
#include <exception>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneError.h"
#include "platform/core/SceneFile.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// A folder that is missing or can't be opened gives an empty list, through the error code instead
// of an exception. Subfolders are not entered.
std::vector<fs::path> jsonFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") {
            files.push_back(it->path());
        }
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// The objects are built as well as checked, so that anything the reader would trip on at
// load time shows here too. They never go live: no component hook runs.
std::size_t checkFile(Engine& engine, const fs::path& file, bool isTemplate) {
    Json document = readJsonFile(file);
    auto blueprint = isTemplate
                         ? SceneBlueprint::fromTemplate(document, file.string(), engine.templates())
                         : SceneBlueprint::fromScene(document, file.string(), engine.templates());
    std::vector<SceneObject*> roots;
    blueprint->build(engine, roots);
    return blueprint->objectCount();
}

// Flattens the message so that each file keeps to one line. A message naming only a template gets
// the checked file put in front, so the report shows both.
std::string problemLine(const fs::path& file, std::string what) {
    std::replace(what.begin(), what.end(), '\n', ' ');
    // Scene errors start with the file they are about; that may be a template the file uses.
    if (what.find(file.string()) == std::string::npos) what = file.string() + ": " + what;
    return what;
}

}  // namespace

int checkAssets(const fs::path& assets, std::ostream& out) {
    std::error_code ec;
    const fs::path scenes = assets / "scenes";
    const fs::path templates = assets / "templates";
    // One of the two folders is enough; the absent one just adds no files.
    if (!fs::is_directory(scenes, ec) && !fs::is_directory(templates, ec)) {
        out << assets.string() << ": no scenes/ or templates/ folder here\n";
        return 1;
    }
    Engine engine(EngineOptions{assets});
    int failed = 0;
    auto check = [&](const fs::path& file, bool isTemplate) {
        try {
            std::size_t objects = checkFile(engine, file, isTemplate);
            out << "ok  " << file.string() << " (" << objects
                << (objects == 1 ? " object)\n" : " objects)\n");
        } catch (const SceneError& e) {
            // A scene error is reported as it stands, while other exceptions below are marked as
            // unexpected.
            ++failed;
            out << problemLine(file, e.what()) << '\n';
        } catch (const std::exception& e) {
            ++failed;
            out << problemLine(file, std::string("unexpected failure: ") + e.what()) << '\n';
        }
    };
    for (const auto& file : jsonFiles(scenes))
        check(file, false);
    for (const auto& file : jsonFiles(templates))
        check(file, true);
    return failed == 0 ? 0 : 1;
}

}  // namespace zk
