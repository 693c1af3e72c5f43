/*
 * Holds RGBA images in memory and finds them by name. TextureLibrary::get() looks in the cache
 * first, then among the registered generators, then for a PNG in the assets' textures directory,
 * and caches what it finds. Pixels from every route pass through setPixels(), which checks their
 * size and raises the version.
 */
#include "platform/render/Texture.h"

#include <atomic>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace zk {

namespace {
std::uint64_t nextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
// A static inside a function is built on first use, so generators can be registered during another
// file's static initialisation.
std::map<std::string, TextureLibrary::Generator>& generators() {
    static std::map<std::string, TextureLibrary::Generator> g;
    return g;
}
std::map<std::string, std::shared_ptr<Texture>>& cache() {
    static std::map<std::string, std::shared_ptr<Texture>> c;
    return c;
}
std::filesystem::path textureFile(const std::string& name) {
    return Engine::defaultAssetsDir() / "textures" / (name + ".png");
}
}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : name_(std::move(name)), id_(nextTextureId()) {
    setPixels(width, height, std::move(rgba));
}

void Texture::setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // The sides are widened before multiplying so that large sizes do not overflow int; 2 x 2
    // pixels need exactly 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        Log::error("texture '" + name_ + "': " + std::to_string(rgba.size()) +
                   " bytes do not make " + std::to_string(width) + " x " + std::to_string(height) +
                   " RGBA pixels; using one white pixel");
        width = height = 1;
        rgba = {255, 255, 255, 255};
    }
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    ++version_;
}

std::shared_ptr<Texture> Texture::loadPng(const std::filesystem::path& file) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes the decoder return four channels whatever the file holds, which the copy
    // below relies on; `n` receives the file's own count.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::warning("texture '" + file.string() + "' could not be read: " + stbi_failure_reason());
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(data, data + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(w, h, std::move(rgba), file.stem().string());
}

void TextureLibrary::registerGenerator(const std::string& name, Generator generator) {
    // Replaces an earlier generator of that name, but a texture already cached under it stays.
    generators()[name] = std::move(generator);
}

bool TextureLibrary::knows(const std::string& name) {
    return generators().count(name) > 0 || std::filesystem::exists(textureFile(name));
}

std::shared_ptr<Texture> TextureLibrary::get(const std::string& name) {
    if (auto it = cache().find(name); it != cache().end()) return it->second;
    std::shared_ptr<Texture> t;
    if (auto g = generators().find(name); g != generators().end()) {
        t = g->second();
    } else if (std::filesystem::exists(textureFile(name))) {
        t = Texture::loadPng(textureFile(name));
    } else {
        Log::warning("no " + std::string(kind) + " named '" + name + "'");
    }
    // Failures are not cached, so a later call tries again.
    if (t) cache()[name] = t;
    return t;
}

}  // namespace zk
