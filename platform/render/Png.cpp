/*
 * Writes an RGBA pixel buffer to a PNG file after checking its size and the target folder, logging
 * the outcome and returning whether it succeeded.
 */
#include <filesystem>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace zk {

bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
    // Widening before multiplying keeps large sizes from overflowing int. A 1280x720 image needs
    // 3,686,400 bytes; a longer buffer passes and its excess is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4) {
        Log::error("screenshot '" + file.string() + "': no pixels to write");
        return false;
    }
    // Only into a folder that exists: a path from a script or the command line must not make
    // folders anywhere on the disk.
    std::error_code ec;
    // A bare file name has no parent and skips this test. Passing `ec` makes a failed lookup
    // return false instead of throwing.
    if (file.has_parent_path() && !std::filesystem::is_directory(file.parent_path(), ec)) {
        Log::error("screenshot '" + file.string() + "': the folder '" +
                   file.parent_path().string() + "' does not exist");
        return false;
    }
    // The stride of width * 4 means rows must be tightly packed, top row first.
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::error("screenshot '" + file.string() + "' could not be written");
        return false;
    }
    Log::info("screenshot written to '" + file.string() + "'");
    return true;
}

}  // namespace zk
