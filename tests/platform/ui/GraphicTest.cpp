// Image meshes (fills), the mesh hook and the batched draw list.
#include "tests/platform/ui/UiFixture.h"

namespace zk::test {
namespace {

// Adds up signed triangle areas by the cross product: (0,0), (2,0), (0,2) gives +2, and the same
// corners the other way round give -2. A clockwise triangle therefore lowers the sum, so the
// result checks the winding as well as the size.
float meshArea(const UiMesh& m) {
    float area = 0;
    // Written as i + 2 < size so that an empty mesh ends the loop at once, where size - 2 would
    // wrap round.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
             c = m.vertices[m.indices[i + 2]].position;
        area += ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

// Works on one 200x100 image centred on its pivot, so local x runs from -100 to 100, y from -50 to
// 50, and the full area is 20000.
class FillTest : public UiTest {
  protected:
    void SetUp() override {
        // The base must be set up first, as box() and ui belong to it.
        UiTest::SetUp();
        image = box("Bar", {0, 0}, {200, 100}).addComponent<Image>();
        ui->layout();
    }
    // Rebuilds the image straight into a new mesh, without the draw list, so the vertices stay in
    // the image's own units and nothing is left over from an earlier case.
    UiMesh build() {
        UiMesh m;
        UiBuildContext c{*ui, 1};
        image->rebuild(m, c);
        return m;
    }
    Image* image = nullptr;
};

TEST_F(FillTest, LinearFillsCutFromTheirOrigin) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        float minX, maxX, minY, maxY;
    };
    // Origin 0 is the left or bottom edge and origin 1 the right or top. Vertical from the top
    // with 0.1 keeps 10 of the 100 units, y from 40 to 50. None ignores the amount, and 1.7 is
    // held to a full bar.
    const Case cases[] = {
        {FillMethod::None, 0, 0.3f, -100, 100, -50, 50},
        {FillMethod::Horizontal, 0, 0.25f, -100, -50, -50, 50},
        {FillMethod::Horizontal, 1, 0.25f, 50, 100, -50, 50},
        {FillMethod::Vertical, 0, 0.5f, -100, 100, -50, 0},
        {FillMethod::Vertical, 1, 0.1f, -100, 100, 40, 50},
        {FillMethod::Horizontal, 0, 1.7f, -100, 100, -50, 50},
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        UiMesh m = build();
        // A linear fill stays a single quad: its corners move in, and no triangles are added.
        ASSERT_EQ(m.vertices.size(), 4u);
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const auto& v : m.vertices) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y);
            maxY = std::max(maxY, v.position.y);
        }
        EXPECT_NEAR(minX, c.minX, 1e-3) << static_cast<int>(c.method) << " " << c.amount;
        EXPECT_NEAR(maxX, c.maxX, 1e-3) << static_cast<int>(c.method) << " " << c.amount;
        EXPECT_NEAR(minY, c.minY, 1e-3) << static_cast<int>(c.method) << " " << c.amount;
        EXPECT_NEAR(maxY, c.maxY, 1e-3) << static_cast<int>(c.method) << " " << c.amount;
    }
    image->fillMethod = FillMethod::Horizontal;
    image->fillAmount = 0;
    // Zero must give no vertices at all, rather than a quad without width.
    EXPECT_TRUE(build().vertices.empty()) << "an empty bar draws nothing";
}

TEST_F(FillTest, RadialFillCoversItsShareOfTheRectangleEitherWayRound) {
    image->fillMethod = FillMethod::Radial360;
    for (bool clockwise : {true, false}) {
        for (int origin = 0; origin < 4; ++origin) {
            for (float amount : {0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
                image->fillClockwise = clockwise;
                image->fillOrigin = origin;
                image->fillAmount = amount;
                UiMesh m = build();
                // Equal angles do not cover equal areas of a rectangle, except at the
                // quarter points between edge centres, so check the exact shares there.
                float area = meshArea(m);
                EXPECT_GT(area, 0) << "counter-clockwise triangles, " << clockwise;
                // Exact comparison of floats works here because the amounts come from the very
                // same literals. The other two, 0.1 and 0.8, are only checked for a positive area.
                if (amount == 0.25f || amount == 0.5f || amount == 1.0f) {
                    EXPECT_NEAR(area, 20000 * amount, 1)
                        << clockwise << " " << origin << " " << amount;
                }
            }
        }
    }
    // A quarter clockwise from the bottom covers the bottom-left quarter.
    image->fillClockwise = true;
    // Origin 0 starts at the middle of the bottom edge, and clockwise from there leads to the
    // left, so no vertex may pass x = 0 beyond rounding.
    image->fillOrigin = 0;
    image->fillAmount = 0.25f;
    // The range is a member of the temporary mesh that build() returns. Binding it keeps the whole
    // mesh alive until the loop ends.
    for (const auto& v : build().vertices)
        EXPECT_LE(v.position.x, 1e-3);
}

class Recolour : public MeshModifier {
  public:
    int calls = 0;
    void modifyMesh(std::vector<UiVertex>& vertices) override {
        ++calls;
        for (auto& v : vertices)
            v.color = {1, 0, 0, 1};
    }
};

TEST_F(UiTest, DrawListBatchesAtlasGraphicsAndRunsTheMeshHook) {
    // The boxes are 150 wide and 160 apart, so they leave gaps of 10 and the row from -875 to 715
    // fits on a 1920 wide canvas.
    for (int i = 0; i < 10; ++i) {
        SceneObject& b =
            box("B" + std::to_string(i), {-800.0f + 160 * static_cast<float>(i), 0}, {150, 80});
        b.addComponent<Image>()->color = {0, 0, 1, 1};
        SceneObject& l = box("L", {0, 0}, {150, 80}, &b);
        l.addComponent<Text>()->text = "Lv " + std::to_string(i + 1);
    }
    auto* hook = engine().find("B3")->addComponent<Recolour>();
    ui->layout();
    // Held by reference: the canvas refills the same list at each build, so the later checks see
    // the new batches without asking for the list again.
    const UiDrawList& list = ui->buildDrawList();
    ASSERT_EQ(list.batches.size(), 1u) << "panels, images and labels share the atlas";
    EXPECT_EQ(list.batches[0].image, &ui->atlas().image());
    EXPECT_EQ(hook->calls, 1);

    // A textured image between them splits the run; plain ones after it join a new batch.
    UiImage checker;
    // 2 x 2 pixels of 4 bytes each make the 16 bytes below.
    checker.width = checker.height = 2;
    checker.pixels.assign(16, 255);
    ui->textures().add("checker", checker);
    SceneObject& pic = box("Pic", {0, 300}, {100, 100});
    pic.addComponent<Image>()->texture = "checker";
    box("After", {0, -300}, {100, 100}).addComponent<Image>();
    ui->layout();
    ui->buildDrawList();
    // Batches keep the drawing order, so the last box cannot join the first atlas batch across the
    // picture: atlas, checker, atlas.
    ASSERT_EQ(list.batches.size(), 3u);
    EXPECT_EQ(list.batches[1].image, ui->textures().get("checker"));
    EXPECT_EQ(hook->calls, 2) << "the hook runs at every rebuild";

    // Vertices are in screen pixels; the hooked image came out red.
    const UiBatch& first = list.batches[0];
    bool red = false;
    for (const auto& v : first.vertices) {
        EXPECT_GE(v.position.x, 0);
        EXPECT_LE(v.position.x, 1920);
        // Gathers over all vertices, because the other boxes and labels in this batch keep their
        // own colours and only those of B3 turn red.
        red |= v.color == Color{1, 0, 0, 1};
    }
    EXPECT_TRUE(red);
    // Indices count from the start of their own batch, not from the start of the whole list.
    for (std::uint32_t index : first.indices)
        EXPECT_LT(index, first.vertices.size());
}

TEST_F(UiTest, PressedButtonIsTintedAndHiddenWidgetsAreNotDrawn) {
    Button& b = button("Go", {0, 0}, {100, 100});
    box("Hidden", {0, 0}, {100, 100}).addComponent<Image>()->object().setActive(false);
    pointers({down(1, at(0, 0))});
    ui->layout();
    const UiDrawList& list = ui->buildDrawList();
    ASSERT_EQ(list.batches.size(), 1u);
    // Four vertices are the button's quad alone. The hidden image would have added four more to
    // the same atlas batch.
    ASSERT_EQ(list.batches[0].vertices.size(), 4u);
    EXPECT_EQ(list.batches[0].vertices[0].color, b.pressedColor);
}

}  // namespace
}  // namespace zk::test
