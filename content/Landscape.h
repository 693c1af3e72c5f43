#pragma once
// The ground of an outdoor scene, built when the scene starts: a square height field of rolling
// hills that rise into a ring of ridges at its border, carved to fit every track that is shown
// then (each TrackBuilder shapes the ground near its road), coloured by height, slope and what
// the tracks made of it (dirt, river bed, cliff face), with trees and rocks scattered from a
// seed away from the roads. The same heights feed its TerrainCollider, so the ground the bike
// meets is the ground that is drawn.
//
// The drawn ground and the collider keep full detail near the shown roads; blocks of ground
// farther out are drawn with half or a quarter of the grid points, and their heights are laid
// onto those coarser triangles, which keeps the collider and the drawing the same ground.
//
// It builds at start rather than at creation because the level's manager shows the level's
// track during creation; only tracks shown by then carve the ground. The ground's rows are
// worked out on a few threads, and the props are placed on a worker while the ground's mesh is
// laid out, so the frame that starts the scene stays short; every result is the same as on one
// thread.
//
// A start keeps what it worked out: the natural heights at the grid points, shared by every
// level laid over the same hills, and the level's finished heights, ground weights and block
// steps, taken again as they were when the same ground starts again with the same tracks (a
// level restarted). Each kept result is keyed by every input it was made from, so a taken one
// is the build, bit for bit. The props are placed again at each start, from the same seed.
#include <algorithm>
#include <memory>
#include <vector>

#include "content/PropSolids.h"
#include "platform/render/Mesh.h"

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace zk {

class MeshRenderer;
class TrackBuilder;

class Landscape : public Component {
  public:
    float size = 640;      // metres along each side; the object sits at the south-west corner
    int resolution = 200;  // cells along each side
    float amplitude = 6;   // metres, of the rolling hills
    float wavelength = 120;
    float ridgeHeight = 30;  // of the border ridges
    int seed = 1;
    int trees = 400;
    int rocks = 160;
    float clearance = 6;  // metres kept free of props beside each road
    Ref<MeshRenderer> propsRenderer;
    Color grassLow{0.33f, 0.50f, 0.22f, 1};
    Color grassHigh{0.52f, 0.58f, 0.30f, 1};
    Color dirtColor{0.50f, 0.40f, 0.27f, 1};
    Color sandColor{0.62f, 0.57f, 0.45f, 1};
    Color rockColor{0.48f, 0.46f, 0.43f, 1};
    Color leafColor{0.18f, 0.38f, 0.16f, 1};
    Color barkColor{0.36f, 0.25f, 0.16f, 1};

    // The natural ground before any track carves it, at a point of the object's x-z plane.
    float naturalHeight(float x, float z) const;
    // The built ground at a world point (after start; the natural height before).
    float heightAt(float worldX, float worldZ) const;

    void onStarted() override;
    static void reflect(TypeBuilder<Landscape>& t);

    // Whether the last start took its heights from a kept build, and whether it took the
    // natural heights from one.
    bool reusedBuild() const { return reusedBuild_; }
    bool reusedNaturalHeights() const { return reusedNatural_; }
    // Forgets the kept builds, so the next start builds everything afresh.
    static void forgetBuilds();

    static constexpr int kBlock = 8;                // cells along each side of a detail block
    static constexpr float kDetailMargin = 25;      // metres of full detail beyond a road's reach
    static constexpr float kHalfDetailReach = 150;  // metres of half detail beyond that
    static constexpr float kPropChunk = 80;         // metres along each side of a props chunk
    static constexpr int kGroundChunk = 3;  // detail blocks along each side of a ground chunk

  private:
    struct Wave {
        float kx, kz, phase, weight;
    };
    // An object's world-to-local placement, taken once on the main thread so that workers turn
    // world points into its space without reading the scene.
    struct LocalFrame {
        Vec3 position;
        Quat inverseRotation;
        Vec3 scale;
        Vec3 toLocal(Vec3 world) const;
    };
    static LocalFrame frameOf(const SceneObject& object);
    // The props as placed: drawn chunks (empty ones stay empty) and the solids the bike meets.
    struct PropsLayout {
        std::vector<MeshData> chunks;
        PropSolids solids;
    };
    static std::vector<Wave> wavesFor(int seed, float wavelength);
    float heightIn(const LocalFrame& self, float worldX, float worldZ) const;
    // Pure: reads the built heights and the tracks, writes nothing else.
    PropsLayout placeProps(const std::vector<const TrackBuilder*>& tracks, const LocalFrame& self,
                           const LocalFrame& space) const;
    void addProps(PropsLayout layout);
    // The drawn ground as children of this object, one renderer for each square of
    // kGroundChunk blocks, so that the view and the shadow map leave out what they do not see.
    void addGround(const MeshData& ground, const std::vector<int>& steps,
                   const std::vector<std::uint32_t>& vertexOf);
    int blocksPerSide() const;
    // The grid step (1, 2 or 4 cells) of each block, row by row.
    std::vector<int> blockSteps(const std::vector<const TrackBuilder*>& tracks) const;
    void simplifyFarBlocks(const std::vector<int>& steps);
    // Calls f(x, z, step) for the south-west grid point of every quad the ground is drawn with.
    template <class F>
    void forEachQuad(const std::vector<int>& steps, F&& f) const {
        int blocks = blocksPerSide();
        for (int bz = 0; bz < blocks; ++bz) {
            for (int bx = 0; bx < blocks; ++bx) {
                int step = steps[static_cast<std::size_t>(bz * blocks + bx)];
                int x0 = bx * kBlock, z0 = bz * kBlock;
                int x1 = std::min(x0 + kBlock, resolution), z1 = std::min(z0 + kBlock, resolution);
                for (int z = z0; z < z1; z += step)
                    for (int x = x0; x < x1; x += step)
                        f(x, z, step);
            }
        }
    }
    // What one start built, with the inputs it was built from.
    struct Build {
        std::vector<unsigned char> key;
        std::vector<float> heights, dirt, wet, rock;
        std::vector<int> steps;
    };
    std::vector<unsigned char> naturalKey() const;
    std::vector<unsigned char> buildKey(const std::vector<const TrackBuilder*>& tracks,
                                        const LocalFrame& self) const;
    // The natural heights at the grid points, kept or worked out.
    std::shared_ptr<const std::vector<float>> naturalGrid();
    bool reusedBuild_ = false;
    bool reusedNatural_ = false;
    mutable std::vector<Wave> waves_;
    mutable int waveSeed_ = -1;
    mutable float waveLength_ = -1;
    std::vector<float> heights_;
    float cell_ = 1;
};

}  // namespace zk
