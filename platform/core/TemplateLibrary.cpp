// Template files and JSON file reading for the scene loader.
#include <fstream>
#include <iterator>

#include "platform/core/JsonReader.h"
#include "platform/core/SceneError.h"
#include "platform/core/SceneFile.h"

namespace zk {

// Reads JSON files and keeps templates by name, each as a parsed document and as a blueprint built
// from it. blueprint() calls document(), which calls exists() and then reads the file under dir_.
// Both results are cached, so later calls leave the file alone. The nested calls lock mutex_ again
// on the same thread, so it has to be a recursive mutex.
Json readJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneError(path.string() + ": cannot be read");
    // One read of the whole file into one buffer (a stream with no size, bit by bit).
    std::string text;
    in.seekg(0, std::ios::end);
    if (std::streamoff size = in.tellg(); size >= 0) {
        text.resize(static_cast<std::size_t>(size));
        in.seekg(0, std::ios::beg);
        in.read(text.data(), size);
        // A file that shrank after its size was taken gives fewer bytes: with size 10 and 7 read,
        // text is cut to 7 and no zero bytes trail the JSON.
        text.resize(static_cast<std::size_t>(in.gcount()));
    } else {
        in.clear();
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (in.bad()) throw SceneError(path.string() + ": cannot be read");
    try {
        return parseJson(text);
    } catch (const Json::exception& e) {
        throw SceneError(path.string() + ": not valid JSON: " + e.what());
    }
}

bool TemplateLibrary::exists(const std::string& name) const {
    std::lock_guard lock(mutex_);
    if (documents_.count(name)) return true;
    // Names already in documents_ have passed above; this check applies only to names about to
    // become a file path, so "a/b" is not looked up on disk.
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find("..") != std::string::npos) {
        return false;
    }
    std::error_code ec;
    return std::filesystem::is_regular_file(pathOf(name), ec);
}

std::filesystem::path TemplateLibrary::pathOf(const std::string& name) const {
    return dir_ / (name + ".json");
}

const Json& TemplateLibrary::document(const std::string& name) {
    std::lock_guard lock(mutex_);
    auto it = documents_.find(name);
    if (it != documents_.end()) return it->second;
    if (!exists(name)) throw SceneError("no template named '" + name + "'");
    return documents_.emplace(name, readJsonFile(pathOf(name))).first->second;
}

const SceneBlueprint& TemplateLibrary::blueprint(const std::string& name) {
    std::lock_guard lock(mutex_);
    auto it = blueprints_.find(name);
    if (it != blueprints_.end()) return *it->second;
    auto blueprint = SceneBlueprint::fromTemplate(document(name), pathOf(name).string(), *this);
    return *blueprints_.emplace(name, std::move(blueprint)).first->second;
}

void TemplateLibrary::registerTemplate(const std::string& name, Json document) {
    std::lock_guard lock(mutex_);
    documents_[name] = std::move(document);
    // The cached blueprint came from the old document; dropping it makes the next blueprint() call
    // build from the new one.
    blueprints_.erase(name);
}

}  // namespace zk
