#include "content/bikes/BikeModel.h"

#include <cmath>

#include "content/bikes/BikeParts.h"
#include "platform/core/Engine.h"
#include "platform/physics3d/WheelCollider.h"
#include "platform/render/MeshRenderer.h"

namespace zk {

void BikeModel::reflect(TypeBuilder<BikeModel>& t) {
    t.field("style", &BikeModel::style).range(0, 3);
    t.field("frameColor", &BikeModel::frameColor);
    t.field("accentColor", &BikeModel::accentColor);
    t.field("wheelRadius", &BikeModel::wheelRadius).range(0.1, 1);
    t.field("tyreWidth", &BikeModel::tyreWidth).range(0.005, 0.1);
    t.field("rake", &BikeModel::rake);
    t.field("seatTube", &BikeModel::seatTube).range(0.1, 1);
    t.field("crankArm", &BikeModel::crankArm).range(0.05, 0.3);
    t.field("gripHalfWidth", &BikeModel::gripHalfWidth).range(0.15, 0.5);
    t.field("gripRise", &BikeModel::gripRise);
    t.field("gripBack", &BikeModel::gripBack);
    t.field("rearRestY", &BikeModel::rearRestY);
    t.field("tyreMaterial", &BikeModel::tyreMaterial);
    t.field("partsMaterial", &BikeModel::partsMaterial);
    t.field("frontWheel", &BikeModel::frontWheel);
    t.field("rearWheel", &BikeModel::rearWheel);
    t.field("handlebar", &BikeModel::handlebar);
    t.field("forkLower", &BikeModel::forkLower);
    t.field("crank", &BikeModel::crank);
    t.field("pedalLeft", &BikeModel::pedalLeft);
    t.field("pedalRight", &BikeModel::pedalRight);
    t.field("saddle", &BikeModel::saddle);
    t.field("swingArm", &BikeModel::swingArm);
    t.field("shock", &BikeModel::shock);
    t.field("shockMount", &BikeModel::shockMount);
    t.field("coil", &BikeModel::coil);
    t.field("handles", &BikeModel::handles);
    t.field("handleStyles", &BikeModel::handleStyles);
    t.field("handTargetLeft", &BikeModel::handTargetLeft);
    t.field("handTargetRight", &BikeModel::handTargetRight);
    t.field("footTargetLeft", &BikeModel::footTargetLeft);
    t.field("footTargetRight", &BikeModel::footTargetRight);
}

Vec3 BikeModel::inBike(const SceneObject& node) const {
    return object().inverseTransformPoint(node.position());
}

void BikeModel::attach(SceneObject& node, const std::string& name, MeshData data,
                       const std::shared_ptr<Material>& material) {
    SceneObject& o = engine().createObject(name, &node);
    auto* r = o.addComponent<MeshRenderer>();
    r->mesh = std::make_shared<Mesh>(std::move(data), object().name() + "/" + name);
    r->mesh->gpuOnly = true;
    r->setSharedMaterial(material);
}

void BikeModel::onCreated() {
    if (!partsMaterial) partsMaterial = MaterialLibrary::get("bike_parts");
    if (!tyreMaterial) tyreMaterial = MaterialLibrary::get("tyre");
    BikePaint paint{frameColor, accentColor};
    FrameStyle fs = static_cast<FrameStyle>(style);

    BikeLayout l;
    l.style = fs;
    l.wheelRadius = wheelRadius;
    l.fullSuspension = swingArm.valid();
    l.frontAxle = inBike(*frontWheel);
    float rearY = rearRestY;
    if (rearY > 1e8f) {
        rearY = rearWheel->localPosition().y;
        if (SceneObject* p = rearWheel->parent())
            if (auto* w = p->getComponent<WheelCollider>()) rearY -= 0.25f * w->suspensionDistance;
    }
    l.rearAxle = object().inverseTransformPoint(
        rearWheel->parent() ? rearWheel->parent()->transformPoint({0, rearY, 0})
                            : Vec3{0, rearY, 0});
    l.crank = inBike(*crank);
    Vec3 steerUp{0, std::cos(rake * kDegToRad), std::sin(rake * kDegToRad)};
    Vec3 bar = inBike(*handlebar);
    bool dh = fs == FrameStyle::Downhill;
    l.headTop = bar - steerUp * 0.08f;
    l.headBottom = l.headTop - steerUp * (dh ? 0.15f : 0.13f);
    l.seatTop = l.crank + Vec3{0, 1, -0.32f}.normalized() * seatTube;
    l.saddle = saddle ? inBike(*saddle) : l.seatTop + Vec3{0, 0.12f, -0.04f};

    // The swing arm rests turned by the rear wheel's height (the bike's suspension visuals).
    Quat armRest = Quat::euler(rearY * 100 - 8, 0, 0);
    if (l.fullSuspension) {
        l.pivot = inBike(*swingArm);
        l.shock = shock ? inBike(*shock) : l.pivot;
        Vec3 mountLocal = shockMount ? shockMount->localPosition() : Vec3{0, 0.12f, -0.18f};
        l.shockMount = l.pivot + armRest * mountLocal;
    }

    attach(object(), "frame_mesh", makeFrame(l, paint), partsMaterial);
    for (SceneObject* w : {frontWheel.get(), rearWheel.get()}) {
        attach(*w, "wheel_mesh", makeWheel(wheelRadius, fs != FrameStyle::DirtJump, paint),
               partsMaterial);
        attach(*w, "tyre", makeTyre(wheelRadius, tyreWidth), tyreMaterial);
    }

    // The steering turns the handlebar node, raked back: parts on it are built in its turned
    // space so they line up at rest.
    Quat barRest = Quat::euler(rake, 0, 0);
    auto onBar = [&](Vec3 bikePoint) { return barRest.inverse() * (bikePoint - bar); };
    Vec3 fl = inBike(*forkLower);
    lowerRest_ = forkLower->localPosition();
    float st = dh ? 0.019f : 0.016f;
    Vec3 crown = l.headBottom - steerUp * 0.03f;
    // The fork's sliding node rides below the axle (the bike's suspension visuals put it
    // there); its legs reach up from the axle towards the crown.
    float axleAbove = l.frontAxle.y - fl.y;
    float legTop = axleAbove + (dh ? 0.34f : 0.27f);
    attach(*handlebar, "fork_upper",
           makeForkUpper(onBar(crown), onBar(fl + Vec3{0, legTop - 0.02f, 0}), st, dh,
                         onBar(l.headTop), paint),
           partsMaterial);
    attach(*forkLower, "fork_lower", makeForkLower(legTop, axleAbove, st, paint), partsMaterial);
    // Stem from the steerer to the bar clamp, which the variant nodes sit on.
    Vec3 clamp =
        handles.empty() || !handles[0] ? Vec3{0, 0.03f, 0.06f} : handles[0]->localPosition();
    {
        SolidBuilder m;
        m.color({0.1f, 0.1f, 0.11f, 1}).tube({0, -0.1f, 0}, {0, 0.02f, 0}, 0.017f, 0.017f, 12);
        m.tube({0, 0.01f, 0}, clamp, 0.018f, 0.016f, 10);
        attach(*handlebar, "stem", m.take(), partsMaterial);
    }
    for (int i = 0; i < handles.size(); ++i) {
        if (!handles[i]) continue;
        int shape = i < handleStyles.size() ? handleStyles[i] : i;
        attach(*handles[i], "bar", makeHandlebar(shape, gripHalfWidth, gripRise, gripBack, paint),
               partsMaterial);
    }

    if (l.fullSuspension) {
        attach(
            *swingArm, "swing_arm_mesh",
            makeSwingArm(armRest.inverse() * (l.rearAxle - l.pivot),
                         shockMount ? shockMount->localPosition() : Vec3{0, 0.12f, -0.18f}, paint),
            partsMaterial);
        float length = distance(l.shock, l.shockMount);
        if (shock) attach(*shock, "shock_body", makeShockBody(length), partsMaterial);
        if (coil) {
            // The coil is stretched along its y by the swing arm's turn: at rest by this.
            float restScale = 0.5f - 5 * armRest.x;
            attach(*coil, "coil_mesh", makeCoil(length * 0.75f / restScale, paint), partsMaterial);
        }
    }
    attach(*crank, "crank_mesh", makeCrank(crankArm, paint), partsMaterial);
    if (pedalRight) pedalRight->setLocalPosition({0.125f, 0, crankArm});
    if (pedalLeft) pedalLeft->setLocalPosition({-0.125f, 0, -crankArm});
    for (SceneObject* p : {pedalLeft.get(), pedalRight.get()})
        if (p) attach(*p, "pedal_mesh", makePedal(), partsMaterial);

    // The rider's targets: wrists just behind the grips, the hand pointing along the grip's
    // forward-down line; ankles above and behind the pedal spindles.
    auto placeHand = [&](SceneObject* t, float side) {
        if (!t) return;
        Vec3 grip = clamp + Vec3{side * (gripHalfWidth - 0.05f), gripRise, gripBack};
        Quat hand = Quat::euler(-80 - rake, side * -8.0f, 0);
        t->setLocalPosition(grip - hand * Vec3{0, -0.06f, 0});
        t->setLocalRotation(hand);
    };
    placeHand(handTargetLeft.get(), -1);
    placeHand(handTargetRight.get(), 1);
    // Level with the crank's own axes whatever way the pedal itself is turned (the right one is
    // turned about y so that it spins against the crank and stays level).
    for (SceneObject* t : {footTargetLeft.get(), footTargetRight.get()}) {
        if (!t) continue;
        Quat undo = t->parent() ? t->parent()->localRotation().inverse() : Quat::identity();
        t->setLocalPosition(undo * Vec3{0, 0.075f, -0.055f});
        t->setLocalRotation(undo);
    }
}

void BikeModel::onLateUpdate() {
    SceneObject* bar = handlebar.get();
    SceneObject* lower = forkLower.get();
    if (!bar || !lower || !lower->parent()) return;
    // The bar turns about the raked steering axis through its node; the lower legs go round the
    // same axis with it, so that they stay on the upper fork's tubes. Their height is the
    // suspension's, set by the physics step; their place across and along is worked out here
    // from where they stood at rest.
    Quat toBike = object().rotation().inverse();
    Quat turn = toBike * bar->rotation() * Quat::euler(rake, 0, 0).inverse();
    Vec3 pivot = inBike(*bar);
    SceneObject& parent = *lower->parent();
    Vec3 rest = object().inverseTransformPoint(
        parent.transformPoint({lowerRest_.x, lower->localPosition().y, lowerRest_.z}));
    Vec3 turned = pivot + turn * (rest - pivot);
    Vec3 local = parent.inverseTransformPoint(object().transformPoint(turned));
    lower->setLocalPosition({local.x, lower->localPosition().y, local.z});
    lower->setLocalRotation(parent.rotation().inverse() * object().rotation() * turn);
}

}  // namespace zk
