/*
 * Builds a rider's body as separate rigid meshes, one for each listed bone that is found, with no
 * skinning. On creation the component picks a root, searches below it for each bone by prefixed
 * name, has the shape code fill a builder in that bone's own space, and puts the result on a new
 * object. That object either hangs from the bone or follows it from below this one. Limb lengths
 * are read from the skeleton once, at creation, so later changes to bone offsets do not reshape
 * the parts.
 */
#include "content/rider/RiderBody.h"

#include <functional>

#include "content/bikes/SolidBuilder.h"
#include "content/rider/RiderLooks.h"
#include "platform/anim/BoneFollower.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"

namespace zk {

namespace {
// Depth-first search through all descendants: the first match wins, the root itself is not tested,
// and null means no such bone.
SceneObject* below(SceneObject& root, const std::string& name) {
    std::function<SceneObject*(SceneObject&)> find = [&](SceneObject& o) -> SceneObject* {
        for (SceneObject* c : o.children()) {
            if (c->name() == name) return c;
            if (SceneObject* f = find(*c)) return f;
        }
        return nullptr;
    };
    return find(root);
}

// Where a bone's child sits in the bone's space, or `fallback` when there is no such child.
Vec3 childOffset(SceneObject& bone, const std::string& child, Vec3 fallback) {
    SceneObject* c = bone.findChild(child);
    return c ? c->localPosition() : fallback;
}

// The role is the bone name without its prefix; p puts the prefix back when looking up child
// bones. A role with no branch here leaves the builder empty, and onCreated then makes no part for
// it.
void shapePart(SolidBuilder& m, const std::string& role, SceneObject& bone, const std::string& p) {
    auto band = [&](RiderBand b) { m.band(b.v0, b.v1); };
    // The tube runs from the bone's own joint to the child's, r0 thick here and r1 there, so it
    // spans the gap whatever the skeleton's proportions.
    auto limb = [&](const char* child, Vec3 fallback, float r0, float r1, RiderBand b) {
        band(b);
        m.tube({}, childOffset(bone, p + child, fallback), r0, r1, 12);
    };
    if (role == "Hips") {
        band(kShortsBand);
        m.ellipsoid({0, -0.03f, -0.01f}, {0.15f, 0.1f, 0.11f});
    } else if (role == "Spine") {
        band(kJerseyBand);
        m.ellipsoid({0, 0.06f, -0.005f}, {0.145f, 0.1f, 0.1f});
    } else if (role == "Spine1") {
        band(kJerseyBand);
        m.ellipsoid({0, 0.07f, 0}, {0.16f, 0.1f, 0.105f});
    } else if (role == "Spine2") {
        band(kJerseyBand);
        m.ellipsoid({0, 0.05f, 0}, {0.18f, 0.11f, 0.11f});
    } else if (role == "Neck") {
        limb("Head", {0, 0.09f, 0}, 0.045f, 0.045f, kSkinBand);
    } else if (role == "Head") {
        band(kSkinBand);
        m.ellipsoid({0, 0.09f, 0.015f}, {0.085f, 0.105f, 0.1f});
        // The band holds for everything added after it, so the visor box below takes the helmet's
        // rows too.
        band(kHelmetBand);
        m.ellipsoid({0, 0.125f, -0.005f}, {0.11f, 0.09f, 0.13f});
        m.box({0, 0.14f, 0.125f}, {0.16f, 0.02f, 0.05f}, Quat::euler(-12, 0, 0));
    } else if (role == "LeftShoulder") {
        limb("LeftArm", {-0.12f, 0, 0}, 0.055f, 0.055f, kJerseyBand);
    } else if (role == "RightShoulder") {
        limb("RightArm", {0.12f, 0, 0}, 0.055f, 0.055f, kJerseyBand);
    } else if (role == "LeftArm" || role == "RightArm") {
        limb(role == "LeftArm" ? "LeftForeArm" : "RightForeArm", {0, -0.29f, 0}, 0.052f, 0.042f,
             kJerseyBand);
        band(kJerseyBand);
        m.ellipsoid({}, {0.055f, 0.055f, 0.055f});
    } else if (role == "LeftForeArm" || role == "RightForeArm") {
        limb(role == "LeftForeArm" ? "LeftHand" : "RightHand", {0, -0.27f, 0}, 0.04f, 0.032f,
             kSkinBand);
    } else if (role == "LeftHand" || role == "RightHand") {
        band(kGloveBand);
        m.ellipsoid({0, -0.05f, 0.005f}, {0.04f, 0.065f, 0.032f});
    } else if (role == "LeftUpLeg" || role == "RightUpLeg") {
        limb(role == "LeftUpLeg" ? "LeftLeg" : "RightLeg", {0, -0.44f, 0}, 0.075f, 0.052f,
             kShortsBand);
        band(kShortsBand);
        m.ellipsoid({}, {0.075f, 0.075f, 0.075f});
    } else if (role == "LeftLeg" || role == "RightLeg") {
        limb(role == "LeftLeg" ? "LeftFoot" : "RightFoot", {0, -0.42f, 0}, 0.05f, 0.037f,
             kSkinBand);
        // A ball at the knee as thick as the thigh's lower end (0.052) covers the joint when the
        // leg bends.
        band(kSkinBand);
        m.ellipsoid({}, {0.052f, 0.052f, 0.052f});
    } else if (role == "LeftFoot" || role == "RightFoot") {
        // The shoe is centred halfway to the toe and reaches 0.06 past both ends: with the
        // fallback toe at z 0.12, the centre is 0.06 and the half-length 0.12, so it spans -0.06
        // to 0.18.
        Vec3 toe = childOffset(bone, p + (role == "LeftFoot" ? "LeftToeBase" : "RightToeBase"),
                               {0, -0.06f, 0.12f});
        band(kShoeBand);
        m.ellipsoid({toe.x * 0.5f, toe.y * 0.5f - 0.01f, toe.z * 0.5f},
                    {0.048f, 0.04f, toe.z * 0.5f + 0.06f});
    }
}

const char* const kParts[] = {"Hips",     "Spine",     "Spine1",       "Spine2",
                              "Neck",     "Head",      "LeftShoulder", "RightShoulder",
                              "LeftArm",  "RightArm",  "LeftForeArm",  "RightForeArm",
                              "LeftHand", "RightHand", "LeftUpLeg",    "RightUpLeg",
                              "LeftLeg",  "RightLeg",  "LeftFoot",     "RightFoot"};
}  // namespace

void RiderBody::reflect(TypeBuilder<RiderBody>& t) {
    t.field("skeleton", &RiderBody::skeleton);
    t.field("onBones", &RiderBody::onBones);
    t.field("material", &RiderBody::material);
    t.field("bonePrefix", &RiderBody::bonePrefix);
}

void RiderBody::onCreated() {
    SceneObject* root = skeleton.get();
    // With no skeleton set, a body on bones searches below its own object, otherwise below its
    // parent.
    if (!root) root = onBones ? &object() : object().parent();
    if (!root) return;
    if (!material) {
        material = MaterialLibrary::get("rider");
        // A texture already on the shared material is kept; the first look is only a default.
        if (!material->mainTexture()) material->setMainTexture(TextureLibrary::get("rider_look_0"));
    }
    for (const char* role : kParts) {
        SceneObject* bone = below(*root, bonePrefix + role);
        if (!bone) continue;
        SolidBuilder m;
        shapePart(m, role, *bone, bonePrefix);
        if (m.empty()) continue;
        // The "part_" prefix keeps new parts from matching a bone name, since later searches walk
        // through them too.
        SceneObject& part =
            engine().createObject(std::string("part_") + role, onBones ? bone : &object());
        part.setLayer(object().layer());  // a first-person camera leaves the rider out by it
        auto* r = part.addComponent<MeshRenderer>();
        r->mesh = std::make_shared<Mesh>(m.take(), std::string("rider_") + role);
        r->mesh->gpuOnly = true;
        r->setSharedMaterial(material);
        if (!onBones) {
            // The bone must be set before follow(), which places the part at once.
            auto* f = part.addComponent<BoneFollower>();
            f->bone = bone;
            f->follow();
        }
        ++parts_;
    }
}

}  // namespace zk
