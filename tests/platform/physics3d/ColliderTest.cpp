/*
 * Builds small scenes in code and checks what colliders do in them: catch bodies, answer rays,
 * raise trigger events, follow their nodes and reuse built mesh trees. Tests on the PhysicsTest
 * fixture create objects, run fixed steps where something has to move or be picked up, and compare
 * positions, ray hits or a log with values worked out from the shapes. The mesh tree test makes a
 * separate context for each sheet instead, because kept trees outlive the engine that built them.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "PhysicsFixture.h"

namespace zk::test {
namespace {

// Each static shape catches a falling ball; the ball comes to rest on its top.
TEST_F(PhysicsTest, EveryColliderKindCatchesAFallingBall) {
    struct Case {
        const char* kind;
        std::function<void(SceneObject&)> make;
        float top;  // height of the shape's top under the ball
    };
    const Case cases[] = {
        {"box",
         [](SceneObject& o) {
             o.addComponent<BoxCollider>()->size = {4, 1, 4};
         },
         0.5f},
        {"sphere", [](SceneObject& o) { o.addComponent<SphereCollider>()->radius = 1.5f; }, 1.5f},
        {"capsule",
         [](SceneObject& o) {
             auto* c = o.addComponent<CapsuleCollider>();
             c->radius = 0.5f;
             // The height includes the round ends: 3 / 2 puts the top at 1.5, where a height
             // without them would put it at 2.
             c->height = 3;
             c->direction = 1;
         },
         1.5f},
        {"hull",
         [](SceneObject& o) {
             // A pyramid with its apex straight below the ball, which has to balance there; a drop
             // point off to the side would let it roll down a face.
             o.addComponent<ConvexHullCollider>()->points = {
                 {-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}, {0, 1, 0}};
         },
         1.0f},
        {"mesh",
         [](SceneObject& o) {
             auto* m = o.addComponent<MeshCollider>();
             m->vertices = {{-3, 0.25f, -3}, {3, 0.25f, -3}, {3, 0.25f, 3}, {-3, 0.25f, 3}};
             // Both triangles are wound so that the cross product of their edges points up,
             // towards the ball.
             m->triangles = {0, 2, 1, 0, 3, 2};
         },
         0.25f},
        {"terrain",
         [](SceneObject& o) {
             auto* t = o.addComponent<TerrainCollider>();
             // The samples run from the node towards +x and +z, 8 cells of 1 m, so moving the node
             // back by 4 brings the middle sample under the ball.
             o.setPosition(o.position() + Vec3{-4, 0, -4});
             t->samplesX = t->samplesZ = 9;
             t->cellSize = 1;
             t->hillHeight = 2;
             t->hillSpacing = 8;  // one hill, its top (2 m) at the middle sample
         },
         2.0f},
    };
    float x = 0;
    for (const Case& c : cases) {
        SceneObject& shape = engine().createObject(c.kind);
        shape.setPosition({x, 0, 0});
        // Has to follow setPosition: the terrain maker adds its offset to the position it finds,
        // and placing the object afterwards would wipe that out.
        c.make(shape);
        RigidBody& ball = body(std::string("ball on ") + c.kind, {x, 4, 0});
        ball.object().getComponent<SphereCollider>()->radius = 0.25f;
        // 120 steps are 2.4 s. The longest drop, 3.5 m onto the mesh, takes about 0.85 s, which
        // leaves time to settle.
        steps(120);
        EXPECT_NEAR(ball.object().position().y, c.top + 0.25f, 0.03f) << c.kind;
        EXPECT_NEAR(ball.velocity().length(), 0, 0.05f) << c.kind;
        // Earlier shapes and balls stay in the scene, so each case gets its own place, well clear
        // of the widest shape, the 8 m terrain.
        x += 20;
    }
}

TEST_F(PhysicsTest, BadShapeDataIsLoggedAndLeftOutOfTheWorld) {
    ground(0);
    SceneObject& o = engine().createObject("bad terrain");
    o.setPosition({0, 2, 0});
    auto* t = o.addComponent<TerrainCollider>();
    t->samplesX = t->samplesZ = 3;
    // Three heights where 3 * 3 = 9 are needed, so the terrain gets no shape until the data is
    // corrected below.
    t->heights = {0, 1, 2};
    RigidBody& ball = body("ball", {0, 4, 0});
    // The hull sits below the ball's object, so this also shows that a rejected shape leaves the
    // ball's own sphere working.
    SceneObject& flat = engine().createObject("flat hull", &ball.object());
    flat.addComponent<ConvexHullCollider>()->points = {{0, 0, 0}, {1, 0, 0}};
    steps(100);
    EXPECT_TRUE(Log::contains("heights holds 3 values, samplesX * samplesZ is 9"));
    EXPECT_TRUE(Log::contains("a convex hull needs four points"));
    EXPECT_NEAR(ball.object().position().y, 0.5f, 0.03f) << "the ball falls through to the ground";
    // Fixed data is picked up once the collider says it changed.
    t->heights = {2, 2, 2, 2, 2, 2, 2, 2, 2};
    t->markChanged();
    // Half a metre in from the terrain's corner at the node, so the ball lands on the surface and
    // not on its edge. The node is at 2 and the heights are 2, so the surface is at 4 and a ball
    // of radius 0.5 rests at 4.5.
    ball.object().setPosition({0.5f, 5, 0.5f});
    ball.setVelocity({});
    steps(100);
    EXPECT_NEAR(ball.object().position().y, 4.5f, 0.03f);
}

TEST_F(PhysicsTest, RaycastReportsPointNormalDistanceAndCollider) {
    SceneObject& g = ground(0);
    SceneObject& ramp = engine().createObject("ramp");
    ramp.setPosition({10, 0, 0});
    // Turned by 45 degrees the box is a diamond in the xy plane with corners sqrt(2) from its
    // centre. Its upper right face is the line x + y = sqrt(2), measured from the centre, so the
    // ray at x = 10.5 meets it at sqrt(2) - 0.5.
    ramp.setRotation(Quat::euler(0, 0, 45));
    auto* rampBox = ramp.addComponent<BoxCollider>();
    rampBox->size = {2, 2, 2};

    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.point.y, 0, 1e-4);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4);
    EXPECT_NEAR(hit.distance, 5, 1e-4);
    EXPECT_EQ(hit.object(), &g);
    EXPECT_EQ(hit.rigidbody, nullptr);

    ASSERT_TRUE(world().raycast({10.5f, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider, rampBox);
    EXPECT_NEAR(hit.point.y, std::sqrt(2.0f) - 0.5f, 1e-3) << "on the diamond's upper right face";
    EXPECT_NEAR(hit.normal.x, std::sqrt(0.5f), 1e-3);
    EXPECT_NEAR(hit.normal.y, std::sqrt(0.5f), 1e-3);

    ASSERT_TRUE(world().raycast({10, 0.5f, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.object(), &g) << "a ray that starts inside the ramp does not see it";
    EXPECT_NEAR(hit.distance, 0.5f, 1e-4);

    SceneObject& rock = engine().createObject("rock");
    rock.setPosition({-10, 1, 0});
    auto* rockBall = rock.addComponent<SphereCollider>();
    // The centre is 3 m ahead and the default radius is 0.5, which gives a distance of 2.5.
    ASSERT_TRUE(world().raycast({-13, 1, 0}, {1, 0, 0}, 10, hit));
    EXPECT_EQ(hit.collider, rockBall);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3);

    EXPECT_FALSE(world().raycast({0, 5, 0}, {0, -1, 0}, 4.9f, hit)) << "too short";
    EXPECT_FALSE(world().raycast({0, 5, 0}, {0, 1, 0}, 100, hit)) << "nothing above";
}

TEST_F(PhysicsTest, RaycastOnAVastBoxIsExactToTheMillimetre) {
    // Suspension rays read the ground every step: an error here makes a parked bike hop.
    ground(0, {600, 1, 600});
    RaycastHit hit;
    // The ground's top is at 0, so the right distance is the start height itself. The points lie
    // at the middle and far out on the 300 m half width, where lost precision would show.
    for (Vec3 from : {Vec3{0, 0.5f, 0}, Vec3{-137.3f, 0.44f, 81.9f}, Vec3{250, 0.31f, -4}}) {
        ASSERT_TRUE(world().raycast(from, {0, -1, 0}, 1, hit));
        EXPECT_NEAR(hit.distance, from.y, 2e-4) << from.x << ", " << from.z;
    }
}

TEST_F(PhysicsTest, RaycastSkipsMaskedLayersTriggersAndTheIgnoredBody) {
    ground(0);
    SceneObject& roof = engine().createObject("roof");
    roof.setPosition({0, 3, 0});
    roof.setLayer(kIgnoreRaycastLayer);
    roof.addComponent<BoxCollider>()->size = {4, 0.2f, 4};
    SceneObject& zone = engine().createObject("zone");
    zone.setPosition({0, 2, 0});
    auto* trigger = zone.addComponent<BoxCollider>();
    trigger->isTrigger = true;
    RigidBody& ball = body("ball", {0, 1, 0});
    ball.isKinematic = true;

    RaycastHit hit;
    RaycastQuery q;
    // From the top down the ray passes roof, zone, ball and ground. Each query below changes what
    // is filtered out, and the first object left has to be the hit.
    ASSERT_TRUE(world().raycast({0, 5, 0}, {0, -1, 0}, 10, hit, q));
    EXPECT_EQ(hit.rigidbody, &ball) << "default layers skip the roof, casts skip triggers";
    q.ignore = &ball;
    ASSERT_TRUE(world().raycast({0, 5, 0}, {0, -1, 0}, 10, hit, q));
    EXPECT_EQ(hit.object()->name(), "ground");
    // Resetting the query also drops the ignored body, so from here on only the mask and the
    // trigger flag differ from the defaults.
    q = {};
    q.layerMask = kAllLayers;
    q.hitTriggers = true;
    ASSERT_TRUE(world().raycast({0, 5, 0}, {0, -1, 0}, 10, hit, q));
    EXPECT_EQ(hit.object(), &roof);
    // None of the four objects is on this layer, so the ray finds nothing even with triggers
    // allowed.
    q.layerMask = 1 << 5;
    EXPECT_FALSE(world().raycast({0, 5, 0}, {0, -1, 0}, 10, hit, q));
}

// Writes each trigger event as "own name, enter or exit, other name" into a list it does not own.
// Several objects can share one list, which then also records the order of the events between
// them. The list has to be set before a step can raise an event, since the handlers use the
// pointer unchecked.
class TriggerLog : public Component {
  public:
    std::vector<std::string>* log = nullptr;
    void onTriggerEnter(SceneObject& o) override {
        log->push_back(object().name() + " enter " + o.name());
    }
    void onTriggerExit(SceneObject& o) override {
        log->push_back(object().name() + " exit " + o.name());
    }
};

TEST_F(PhysicsTest, TriggersReportEnterAndExitOnceToBothObjects) {
    std::vector<std::string> log;
    world().setGravity({});
    SceneObject& gate = engine().createObject("gate");
    gate.setPosition({0, 0, 5});
    auto* box = gate.addComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {4, 4, 1};
    gate.addComponent<TriggerLog>()->log = &log;
    RigidBody& ball = body("ball", {0, 0, 0});
    ball.object().addComponent<TriggerLog>()->log = &log;
    // At 5 m/s the ball covers 0.1 m a step: it enters after about 40 steps, leaves after about 60
    // and is near z = 7 after 70.
    ball.setVelocity({0, 0, 5});
    steps(70);  // the ball overlaps the gate from z = 4 to z = 6
    EXPECT_EQ(log, (std::vector<std::string>{"gate enter ball", "ball enter gate", "gate exit ball",
                                             "ball exit gate"}));
    EXPECT_GT(ball.object().position().z, 6.0f) << "a trigger does not stop what passes through";
}

TEST_F(PhysicsTest, ABodyBelowAnotherBodysObjectIsItsOwn) {
    world().setGravity({});
    RigidBody& parent = body<BoxCollider>("parent", {0, 0, 0});
    SceneObject& child = engine().createObject("child", &parent.object());
    child.setLocalPosition({0, 0, 3});
    auto* sphere = child.addComponent<SphereCollider>();
    // The child has no body of its own, so its collider belongs to the nearest one above it. A ray
    // hit then names the child's collider but the parent's body.
    EXPECT_EQ(sphere->attachedRigidbody(), &parent);
    // A trigger below a body stays a volume of its own.
    SceneObject& sensor = engine().createObject("sensor", &parent.object());
    auto* s = sensor.addComponent<SphereCollider>();
    s->isTrigger = true;
    EXPECT_EQ(s->attachedRigidbody(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 5, 3}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider, sphere);
    EXPECT_EQ(hit.rigidbody, &parent);
}

// The world walks its still colliders only after one of their nodes moved: a move of the
// collider's own node, or of an ancestor, must still carry the collider along.
TEST_F(PhysicsTest, AStillColliderFollowsItsNodeAndItsAncestors) {
    SceneObject& stand = engine().createObject("stand");
    SceneObject& post = engine().createObject("post", &stand);
    auto* box = post.addComponent<BoxCollider>();
    box->size = {1, 1, 1};
    RaycastHit hit;
    // The box is the only collider here, so a miss means that it is not at x; hit.collider is read
    // only after a hit.
    auto hitsAt = [&](float x) {
        return world().raycast({x, 5, 0}, {0, -1, 0}, 10, hit) && hit.collider == box;
    };
    // Moves are made through the nodes, and a step follows each one before the rays look for the
    // box.
    steps(1);
    EXPECT_TRUE(hitsAt(0));
    stand.setPosition({10, 0, 0});
    steps(1);
    EXPECT_FALSE(hitsAt(0));
    EXPECT_TRUE(hitsAt(10)) << "moved by its parent";
    steps(3);
    EXPECT_TRUE(hitsAt(10)) << "steps with nothing moved leave it";
    post.setLocalPosition({5, 0, 0});
    steps(1);
    EXPECT_TRUE(hitsAt(15)) << "moved on its own";
    stand.setPosition({0, 0, 0});
    post.setLocalPosition({-3, 0, 0});
    steps(1);
    EXPECT_TRUE(hitsAt(-3)) << "both moved in one step";
}

// A bumpy sheet of triangles: a mesh big enough for a tree of many levels.
void bumpySheet(MeshCollider& m, float lift) {
    // 24 cells a side give 25 * 25 = 625 vertices and 24 * 24 * 2 = 1152 triangles. The indices
    // count from 0, so the mesh has to be empty on entry.
    constexpr int n = 24;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            m.vertices.push_back({float(x),
                                  0.3f * std::sin(float(x) * 0.7f) * std::cos(float(z) * 0.45f),
                                  float(z)});
    // Vertices are stored row by row along x, so this is the one at x = 9, z = 7, well inside the
    // sheet.
    m.vertices[7 * (n + 1) + 9].y += lift;
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            int a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            // Two triangles a cell, split along the edge from b to c and both wound to face up,
            // towards the rays.
            for (int i : {a, c, b, b, c, d})
                m.triangles.push_back(i);
        }
    }
}

// Where rays straight down over the sheet meet it, bit for bit.
std::vector<Vec3> rayHits(PhysicsWorld& w) {
    std::vector<Vec3> hits;
    for (float z = 0.25f; z < 24; z += 0.5f) {
        for (float x = 0.25f; x < 24; x += 0.5f) {
            RaycastHit hit;
            // A miss is stored as a point far below the sheet, so that entry i belongs to the same
            // ray in every list.
            hits.push_back(w.raycast({x, 5, z}, {0, -1, 0}, 10, hit) ? hit.point : Vec3{0, -99, 0});
        }
    }
    return hits;
}

// A mesh made again with the same triangles takes the tree the first one built (its rays meet
// it where they met the first, bit for bit); one vertex moved, and the mesh builds its own.
TEST(KeptMeshTrees, TheSameTrianglesTakeTheTreeAsBuiltAndOthersBuildTheirOwn) {
    // The kept trees are shared by the whole process, so any left by other tests have to go before
    // counting.
    MeshCollider::forgetKeptTrees();
    auto sheet = [](float lift) {
        TestContext context;
        SceneObject& o = context.engine().createObject("sheet");
        bumpySheet(*o.addComponent<MeshCollider>(), lift);
        context.engine().clock().setFixedStep(0.02);
        context.frames(3);
        return rayHits(PhysicsWorld::of(context.engine()));
    };
    // Forgetting the trees does not reset this count, so the checks compare against its value at
    // the start.
    std::size_t taken = MeshCollider::keptTreesTaken();
    std::vector<Vec3> first = sheet(0);
    EXPECT_EQ(MeshCollider::keptTreesTaken(), taken);
    std::vector<Vec3> again = sheet(0);
    EXPECT_EQ(MeshCollider::keptTreesTaken(), taken + 1) << "the mesh built its tree again";
    EXPECT_EQ(again, first);
    std::vector<Vec3> lifted = sheet(0.5f);
    EXPECT_EQ(MeshCollider::keptTreesTaken(), taken + 1) << "a changed mesh took a kept tree";
    EXPECT_NE(lifted, first) << "the lifted vertex changed no hit";
    MeshCollider::forgetKeptTrees();
    // With the store emptied this sheet has to build its tree anew. Equal hits show that the
    // earlier lifted sheet did not use the flat one's tree.
    EXPECT_EQ(sheet(0.5f), lifted) << "the lifted mesh's own tree against a fresh one";
    EXPECT_EQ(MeshCollider::keptTreesTaken(), taken + 1);
    MeshCollider::forgetKeptTrees();
}

}  // namespace

}  // namespace zk::test
