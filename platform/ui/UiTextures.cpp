/*
 * Answers image requests by id from a map, filling it on the first request for an id by decoding a
 * PNG to four bytes per pixel. Images made in code go into the same map, so they stand in front of
 * a file with that id. The map owns the images; callers get bare pointers.
 */
#include "platform/ui/UiTextures.h"

#include "platform/core/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace zk {

const UiImage* UiTextures::get(std::string_view id) {
    if (id.empty()) return nullptr;
    if (auto it = images_.find(id); it != images_.end()) return it->second.get();
    std::unique_ptr<UiImage> image;
    std::filesystem::path file = dir_ / (std::string(id) + ".png");
    int w = 0, h = 0, channels = 0;
    if (unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4)) {
        image = std::make_unique<UiImage>();
        image->width = w;
        image->height = h;
        image->pixels.assign(
            pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        image->version = 1;
        stbi_image_free(pixels);
    } else {
        Log::warning("ui: no texture '" + std::string(id) + "' (" + file.string() + ")");
    }
    UiImage* raw = image.get();
    // A failed load is stored too, as null, so asking again neither reads the disk nor warns.
    images_.emplace(std::string(id), std::move(image));
    return raw;
}

const UiImage* UiTextures::add(std::string id, UiImage image) {
    auto& slot = images_[id];
    // Replacing version 1 gives at least 2, while an image that arrives with version 5 keeps 5.
    // The old image is destroyed in the next step, so pointers got earlier for this id end here.
    std::uint64_t version = slot ? slot->version + 1 : 1;
    slot = std::make_unique<UiImage>(std::move(image));
    slot->version = std::max(slot->version, version);
    return slot.get();
}

}  // namespace zk
