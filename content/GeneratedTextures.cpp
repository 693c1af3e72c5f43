/*
 * Fills RGBA byte buffers pixel by pixel and wraps each one in a named Texture. The makers work
 * out a colour in floats and pass it to a shared writer, which clamps and rounds it to bytes. Rows
 * follow one another, so pixel (x, y) has index y * size + x.
 */
#include "content/GeneratedTextures.h"

#include <random>

namespace zk {

namespace {
// Adding 0.5 before the cast rounds to the nearest byte: 0.75 gives 191.75 and is stored as 191.
// The clamp keeps the cast within 0 to 255.
std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(clampf(v, 0, 1) * 255.0f + 0.5f);
}
void put(std::vector<std::uint8_t>& px, std::size_t i, Color c) {
    px[i * 4] = byte(c.r), px[i * 4 + 1] = byte(c.g), px[i * 4 + 2] = byte(c.b),
           px[i * 4 + 3] = byte(c.a);
}
}  // namespace

std::shared_ptr<Texture> makeCheckerTexture(int size, int cells, Color a, Color b) {
    std::vector<std::uint8_t> px(std::size_t(size) * std::size_t(size) * 4);
    // Both limits guard the divisions: zero cells counts as one, and more cells than pixels gives
    // squares one pixel wide.
    int cell = std::max(1, size / std::max(1, cells));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            put(px, std::size_t(y * size + x), ((x / cell + y / cell) % 2) ? b : a);
    }
    return std::make_shared<Texture>(size, size, std::move(px), "checker");
}

std::shared_ptr<Texture> makeSoftDotTexture(int size) {
    std::vector<std::uint8_t> px(std::size_t(size) * std::size_t(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixel centres are mapped to -1..1, which keeps the dot symmetric: at size 64 the
            // first is -0.984 and the last 0.984.
            float dx = (float(x) + 0.5f) / float(size) * 2 - 1,
                  dy = (float(y) + 0.5f) / float(size) * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = clampf(1 - d, 0, 1);
            // The cubic eases the falloff at the centre and the rim: 0.5 stays 0.5, while 0.25
            // drops to about 0.156.
            put(px, std::size_t(y * size + x), {1, 1, 1, a * a * (3 - 2 * a)});
        }
    }
    return std::make_shared<Texture>(size, size, std::move(px), "particle");
}

std::shared_ptr<Texture> makeNoiseTexture(int size, float contrast, unsigned seed) {
    // Coarse random lattice, bilinearly smoothed, plus fine grain; wraps at the edges.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1, 1);
    const int lattice = 16;
    std::vector<float> grid(lattice * lattice);
    for (float& g : grid)
        g = u(rng);
    std::vector<std::uint8_t> px(std::size_t(size) * std::size_t(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float gx = float(x) / float(size) * lattice, gy = float(y) / float(size) * lattice;
            int x0 = int(gx), y0 = int(gy);
            float fx = gx - float(x0), fy = gy - float(y0);
            // The modulo joins the last column and row to the first: x0 + 1 = 16 reads column 0.
            auto at = [&](int i, int j) {
                return grid[std::size_t(((j % lattice) * lattice) + (i % lattice))];
            };
            float v = lerpf(lerpf(at(x0, y0), at(x0 + 1, y0), fx),
                            lerpf(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
            float value = 1 - contrast * (0.5f + 0.35f * v + 0.15f * u(rng));
            put(px, std::size_t(y * size + x), {value, value, value, 1});
        }
    }
    return std::make_shared<Texture>(size, size, std::move(px), "noise");
}

}  // namespace zk
