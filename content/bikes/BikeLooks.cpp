/*
 * Paints a small RGBA tyre texture pixel by pixel, with u running round the wheel and v round the
 * tyre's cross-section. The look number picks one colour from each of three parallel tables, and
 * the distance from the tread decides between side wall and tread pattern.
 */
#include "content/bikes/BikeLooks.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zk {

std::shared_ptr<Texture> makeTyreLook(int look) {
    // An out-of-range look takes the nearest valid one, so 7 becomes 3. A new look needs an entry
    // in all three tables as well as a higher count.
    look = std::clamp(look, 0, kTyreLookCount - 1);
    // Rubber, knob and side-wall colours: black knobby, tan-wall, red slick, blue-wall trail.
    const Color rubber[] = {
        {0.1f, 0.1f, 0.1f}, {0.11f, 0.1f, 0.09f}, {0.12f, 0.1f, 0.1f}, {0.09f, 0.09f, 0.11f}};
    const Color knob[] = {
        {0.2f, 0.2f, 0.2f}, {0.22f, 0.2f, 0.18f}, {0.55f, 0.1f, 0.1f}, {0.18f, 0.2f, 0.28f}};
    const Color wall[] = {
        {0.12f, 0.12f, 0.12f}, {0.62f, 0.48f, 0.3f}, {0.12f, 0.1f, 0.1f}, {0.15f, 0.3f, 0.65f}};
    const int w = 64, h = 32;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        // v runs round the tyre's cross-section: 0.5 is the inner rim side, 0 and 1 the tread.
        float v = (static_cast<float>(y) + 0.5f) / h;
        // Folding v makes both halves match: 0.1 and 0.9 each give 0.1.
        float fromTread = std::min(v, 1 - v);
        for (int x = 0; x < w; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / w;
            Color c = rubber[look];
            if (fromTread > 0.28f) {
                c = wall[look];
            } else if (look == 2) {
                // The slick has thin marks only in the two pixel rows at each edge, alternating
                // every 4 pixels.
                if (fromTread < 0.05f && static_cast<int>(u * 16) % 2) c = knob[look];
            } else {
                // The second row of knobs is shifted by one cell to make a checkerboard. The even
                // count of 12 keeps the alternation intact where u wraps round.
                int cell = static_cast<int>(u * 12) + (fromTread > 0.14f ? 1 : 0);
                bool knobby = (cell % 2 == 0) && std::fmod(fromTread, 0.14f) > 0.04f;
                if (knobby) c = knob[look];
            }
            std::size_t i = static_cast<std::size_t>((y * w + x) * 4);
            px[i] = static_cast<std::uint8_t>(c.r * 255);
            px[i + 1] = static_cast<std::uint8_t>(c.g * 255);
            px[i + 2] = static_cast<std::uint8_t>(c.b * 255);
            px[i + 3] = 255;
        }
    }
    return std::make_shared<Texture>(w, h, std::move(px), "tyre_look_" + std::to_string(look));
}

}  // namespace zk
