#pragma once
// Textures of images, by asset id ("coin" is assets/textures/coin.png), read once with their
// pixels kept for the renderer to upload.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/UiDrawList.h"

namespace zk {

class UiTextures {
  public:
    explicit UiTextures(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // nullptr (and one warning per id) when there is no such PNG.
    const UiImage* get(std::string_view id);
    // A texture made in code (tests, generated art); replaces one of the same id.
    const UiImage* add(std::string id, UiImage image);

  private:
    std::filesystem::path dir_;
    std::map<std::string, std::unique_ptr<UiImage>, std::less<>> images_;
};

}  // namespace zk
