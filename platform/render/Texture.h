#pragma once
// RGBA8 pixels on the CPU side; the GL backend uploads them (again whenever `version` moves).
// Textures are shared: every material naming "checker" holds the same one.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Codec.h"

namespace zk {

class Texture {
  public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name = {});
    // Reads a PNG (or any format stb_image knows); nullptr and a log line when it cannot.
    static std::shared_ptr<Texture> loadPng(const std::filesystem::path& file);

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows top first, 4 bytes per pixel.
    const std::vector<std::uint8_t>& pixels() const { return rgba_; }
    void setPixels(int width, int height, std::vector<std::uint8_t> rgba);
    const std::string& name() const { return name_; }
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }
    // Nearest-neighbour sampling (pixel art, generated masks); linear with mipmaps otherwise.
    bool nearestFilter = false;

  private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> rgba_;
    std::string name_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

// Textures by name: a registered generator ("checker", "white", "particle", ...), else
// assets/textures/NAME.png. Each name is made once per process.
class TextureLibrary {
  public:
    using Generator = std::function<std::shared_ptr<Texture>()>;
    static void registerGenerator(const std::string& name, Generator generator);
    static bool knows(const std::string& name);
    // nullptr (with a warning) for a name that is neither generated nor a file.
    static std::shared_ptr<Texture> get(const std::string& name);
    static constexpr std::string_view kind = "texture";
};

template <>
struct Codec<std::shared_ptr<Texture>> : NamedAssetCodec<Texture, TextureLibrary> {
    static std::string typeName() { return "Texture"; }
};

}  // namespace zk
