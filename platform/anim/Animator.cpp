/*
 * Plays a controller's layered state machines on the nodes below its object, then bends the body
 * and limbs towards IK goals. Each update binds if needed, advances every layer into that layer's
 * own pose, blends the poses over the bind pose into the nodes' local transforms, and only then
 * runs the IK pass, which works from the resulting world positions. Binding gives each driven node
 * a slot, and that one index is shared by the bind transforms, the layer poses and the map from
 * bone ids. Parameter, trigger and layer weight setters bind first, because the controller decides
 * which names and layers exist.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/anim/AnimatorSystem.h"
#include "platform/anim/HumanIK.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace zk {

void Animator::onEnabled() {
    AnimatorSystem::of(engine()).add(*this);
}

// Looks the system up and accepts that there may be none, in which case there is no list to leave.
void Animator::onDisabled() {
    if (auto* s = engine().system<AnimatorSystem>()) s->remove(*this);
}

void Animator::reflect(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller);
    t.field("speed", &Animator::speed_);
    t.field("bonePrefix", &Animator::bonePrefix);
    t.field("armReach", &Animator::armReach).range(0.5, 1);
}

// Warns once for each name on this animator, so a setter called every frame with a wrong name does
// not flood the log.
void Animator::warnUnknown(const std::string& name) const {
    if (!warned_.insert(name).second) return;
    Log::warning(describe() + ": the controller has no parameter '" + name + "'");
}

// A parameter's id is its index in floats_. The table also has entries for ids this controller
// does not declare, so hasFloat_ decides whether the name counts as known; -1 means it does not.
int Animator::floatSlot(const std::string& name) const {
    int id = findParameterId(name);
    if (id < 0 || static_cast<std::size_t>(id) >= hasFloat_.size()) return -1;
    return hasFloat_[static_cast<std::size_t>(id)] ? id : -1;
}

void Animator::setFloat(const std::string& name, float value) {
    if (!bound_) bind();
    int slot = floatSlot(name);
    if (slot < 0) return warnUnknown(name);
    floats_[static_cast<std::size_t>(slot)] = value;
}

float Animator::getFloat(const std::string& name) const {
    int slot = floatSlot(name);
    return slot < 0 ? 0.0f : floats_[static_cast<std::size_t>(slot)];
}

// The trigger stays pending until a transition takes it or resetTrigger removes it, however many
// updates that needs.
void Animator::setTrigger(const std::string& name) {
    if (!bound_) bind();
    if (!knownTriggers_.count(name)) return warnUnknown(name);
    triggers_.insert(name);
}

void Animator::resetTrigger(const std::string& name) {
    triggers_.erase(name);
}

bool Animator::getTrigger(const std::string& name) const {
    return triggers_.count(name) > 0;
}

// A weight given to layer 0 has no effect: getLayerWeight and applyPose both take that layer as 1.
void Animator::setLayerWeight(int layer, float weight) {
    if (!bound_) bind();
    if (layer < 0 || layer >= layerCount()) return warnUnknown("layer " + std::to_string(layer));
    layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::getLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    return layer == 0 ? 1.0f : layers_[static_cast<std::size_t>(layer)].weight;
}

// During a fade this is already the state being entered, as startState switches at once.
std::string Animator::currentState(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return {};
    const auto& run = layers_[static_cast<std::size_t>(layer)];
    return controller_->layer(layer).states[static_cast<std::size_t>(run.state)].name;
}

// Counted in lengths of the state's motion and not wrapped: a looping state at 2.3 is three tenths
// into its third round.
float Animator::normalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    return layers_[static_cast<std::size_t>(layer)].time;
}

bool Animator::inTransition(int layer) const {
    if (layer < 0 || layer >= layerCount()) return false;
    return layers_[static_cast<std::size_t>(layer)].previous >= 0;
}

void Animator::setIKPosition(AvatarIKGoal g, Vec3 position) {
    goal_(g).position = position;
}
void Animator::setIKRotation(AvatarIKGoal g, Quat rotation) {
    goal_(g).rotation = rotation;
}
// Has to be set again in each IK pass, from onAnimatorIK: ikPass zeroes the weights before it
// calls the receivers, so a weight set earlier is lost. Positions and rotations do persist.
void Animator::setIKPositionWeight(AvatarIKGoal g, float weight) {
    goal_(g).positionWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::setIKRotationWeight(AvatarIKGoal g, float weight) {
    goal_(g).rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::setLookAtWeight(float weight, float body, float head, float eyes, float clamp) {
    lookAt_.weight = std::clamp(weight, 0.0f, 1.0f);
    lookAt_.body = std::clamp(body, 0.0f, 1.0f);
    lookAt_.head = std::clamp(head, 0.0f, 1.0f);
    lookAt_.eyes = std::clamp(eyes, 0.0f, 1.0f);
    lookAt_.clamp = std::clamp(clamp, 0.0f, 1.0f);
}

SceneObject* Animator::bone(std::string_view name) const {
    auto it = bonesByName_.find(name);
    return it == bonesByName_.end() ? nullptr : it->second;
}

// Clears a remembered failure too, so a corrected controller name gets another try. Layers start
// over in their default states, and the nodes' local transforms at this moment become the new bind
// pose.
void Animator::rebind() {
    bound_ = false;
    bindFailed_ = false;
    bind();
}

bool Animator::bind() {
    if (bound_) return true;
    // A failed lookup is remembered; otherwise every update would repeat it and log the error
    // again.
    if (bindFailed_) return false;
    controller_ = AnimatorControllerLibrary::get(controller);
    if (!controller_) {
        bindFailed_ = true;
        Log::error(describe() + ": no animator controller named '" + controller + "'");
        return false;
    }
    // Parameters keep values set before a rebind.
    for (const auto& [name, value] : controller_->floats()) {
        // Ids index the table directly, so it grows to fit the largest: id 7 needs eight entries.
        auto id = static_cast<std::size_t>(parameterId(name));
        if (id >= floats_.size()) {
            floats_.resize(id + 1, 0.0f);
            hasFloat_.resize(id + 1, 0);
        }
        // Already declared by an earlier bind, so the present value wins over the controller's
        // default.
        if (hasFloat_[id]) continue;
        hasFloat_[id] = 1;
        floats_[id] = value;
    }
    // Trees may name parameters the controller lacks: they read 0, as an unknown name did.
    if (floats_.size() < static_cast<std::size_t>(parameterIdCount())) {
        floats_.resize(static_cast<std::size_t>(parameterIdCount()), 0.0f);
        hasFloat_.resize(floats_.size(), 0);
    }
    knownTriggers_ = {controller_->triggers().begin(), controller_->triggers().end()};
    layers_.assign(static_cast<std::size_t>(controller_->layerCount()), LayerRun{});
    for (int i = 0; i < controller_->layerCount(); ++i) {
        LayerRun& run = layers_[static_cast<std::size_t>(i)];
        run.weight = i == 0 ? 1.0f : controller_->layer(i).defaultWeight;
        run.state = controller_->layer(i).defaultState;
    }

    bonesByName_.clear();
    // Walks the tree depth first, parents before children. Where two nodes share a name,
    // try_emplace keeps the first one met. The animator's own object is not among the bones.
    std::function<void(SceneObject&)> gather = [&](SceneObject& o) {
        for (SceneObject* c : o.children()) {
            bonesByName_.try_emplace(c->name(), c);
            gather(*c);
        }
    };
    gather(object());

    auto role = [&](const char* r) { return bone(bonePrefix + r); };
    slots_.clear();
    slotOf_.assign(static_cast<std::size_t>(boneIdCount()), -1);
    // A node gets a slot if some clip keys its name or if it carries the bone prefix. The second
    // group matters for IK: applyPose puts every slot back to its bind transform when nothing keys
    // it, so last frame's IK turns do not pile up on such a bone.
    for (const auto& [name, node] : bonesByName_) {
        int id = findBoneId(name);
        bool isRole = name.rfind(bonePrefix, 0) == 0;
        if (id < 0 && !isRole) continue;
        if (id >= 0) slotOf_[static_cast<std::size_t>(id)] = static_cast<int>(slots_.size());
        slots_.push_back(node);
    }
    bindRotation_.clear();
    bindPosition_.clear();
    for (SceneObject* s : slots_) {
        bindRotation_.push_back(s->localRotation());
        bindPosition_.push_back(s->localPosition());
    }
    for (auto& run : layers_)
        run.pose.reset(slots_.size());

    Quat rootInv = object().rotation().inverse();
    auto limb = [&](AvatarIKGoal g, const char* upper, const char* mid, const char* end,
                    Vec3 hint) {
        Limb& l = limbs_[static_cast<std::size_t>(g)];
        l = {role(upper), role(mid), role(end), Quat::identity(), hint.normalized()};
        // The end bone's rotation as seen from the object at bind time. A goal rotation can then
        // be given in the character's axes: one equal to the object's rotation brings the hand or
        // foot back to its bind orientation, whichever way the rig's bone axes point.
        if (l.end) l.endOffset = rootInv * l.end->rotation();
    };
    // Knees bend forward, elbows out, back and down.
    limb(AvatarIKGoal::LeftFoot, "LeftUpLeg", "LeftLeg", "LeftFoot", {-0.1f, 0, 1});
    limb(AvatarIKGoal::RightFoot, "RightUpLeg", "RightLeg", "RightFoot", {0.1f, 0, 1});
    limb(AvatarIKGoal::LeftHand, "LeftArm", "LeftForeArm", "LeftHand", {-0.6f, -0.5f, -0.6f});
    limb(AvatarIKGoal::RightHand, "RightArm", "RightForeArm", "RightHand", {0.6f, -0.5f, -0.6f});
    head_ = role("Head");
    chest_ = role("Spine2");
    spine_ = role("Spine");
    hips_ = role("Hips");
    Vec3 forward = object().rotation() * Vec3::forward();
    // The character's forward direction in the head's own axes, kept so that the look-at turn
    // knows which way the face points however the bone is oriented.
    if (head_) headFace_ = head_->rotation().inverse() * forward;
    if (chest_) chestFace_ = chest_->rotation().inverse() * forward;
    bound_ = true;
    return true;
}

// The old state must be saved before it is overwritten. With no fade there is no previous state
// and the switch is a cut. A start during a running fade drops the state that was still fading out
// and fades from the one that was fading in.
void Animator::startState(LayerRun& run, int state, float fade) {
    run.previous = fade > 0 ? run.state : -1;
    run.previousTime = run.time;
    run.state = state;
    run.time = 0;
    run.fade = fade > 0 ? 0 : 1;
    run.fadeDuration = fade;
}

void Animator::advance(int layerIndex, float dt) {
    const AnimLayer& layer = controller_->layer(layerIndex);
    LayerRun& run = layers_[static_cast<std::size_t>(layerIndex)];
    // The first match in list order wins, and a layer takes at most one transition per update; a
    // negative `from` matches any state. The trigger is used up here, so layers advanced later in
    // the same update no longer see it.
    for (const AnimTransition& t : layer.transitions) {
        if ((t.from < 0 || t.from == run.state) && triggers_.count(t.trigger)) {
            triggers_.erase(t.trigger);
            startState(run, t.to, t.fade);
            break;
        }
    }
    const Motion::Parameters params(floats_);
    // State time runs in units of the motion's length: 0.1 s at speed 1 through a 2 s motion adds
    // 0.05. The length is asked for each time because it can depend on the parameters.
    auto step = [&](int state, float& time) {
        const AnimState& s = layer.states[static_cast<std::size_t>(state)];
        float d = s.motion ? s.motion->duration(params) : 1.0f;
        time += dt * s.speed / d;
    };
    step(run.state, run.time);
    // Both states keep moving while they fade. A 0.2 s fade at 0.05 s per update gains 0.25 each
    // time and ends on the fourth. Time running backwards ends the fade at once, since it would
    // never reach 1.
    if (run.previous >= 0) {
        step(run.previous, run.previousTime);
        run.fade += run.fadeDuration > 0 ? dt / run.fadeDuration : 1;
        if (run.fade >= 1 || dt < 0) {
            run.fade = 1;
            run.previous = -1;
        }
    }
    // A state that does not loop leaves by itself once it has played through, but only after its
    // own fade in is over. If the exit fades, this update still shows the old state alone, because
    // the new one starts with weight 0.
    const AnimState& cur = layer.states[static_cast<std::size_t>(run.state)];
    if (!cur.loop && run.time >= 1 && cur.exitTo >= 0 && run.previous < 0)
        startState(run, cur.exitTo, cur.exitFade);

    // A layer over the first with no weight adds nothing to the pose (applyPose passes it by).
    if (layerIndex > 0 && run.weight <= 0) return;
    // Samples add up by weight, so the pose has to be emptied first.
    run.pose.reset(slots_.size());
    auto sample = [&](int state, float time, float weight) {
        const AnimState& s = layer.states[static_cast<std::size_t>(state)];
        // A state without a motion leaves its share of the weight unfilled, and the bind pose or
        // the layers below show through.
        if (!s.motion || weight <= 0) return;
        // A looping 2.3 samples at 0.3; without looping it holds the end at 1.
        float nt = s.loop ? time - std::floor(time) : std::clamp(time, 0.0f, 1.0f);
        s.motion->sample(nt, weight, params, slotOf_, run.pose);
    };
    // The two weights add up to 1: a fade at 0.25 takes 0.75 of the old state and 0.25 of the new.
    if (run.previous >= 0) sample(run.previous, run.previousTime, 1 - run.fade);
    sample(run.state, run.time, run.previous >= 0 ? run.fade : 1.0f);
}

// Each slot starts from its bind transform and the layers go over it in order, so a later layer
// covers the earlier ones. How much it covers is its own weight times how far its pose keys that
// bone: a fully keyed bone in a layer of weight 0.5 ends halfway between the result below and the
// layer's pose. Slots are written even when no layer keys them.
void Animator::applyPose() {
    for (std::size_t s = 0; s < slots_.size(); ++s) {
        Quat r = bindRotation_[s];
        Vec3 p = bindPosition_[s];
        for (std::size_t l = 0; l < layers_.size(); ++l) {
            const LayerRun& run = layers_[l];
            float w = l == 0 ? 1.0f : run.weight;
            if (w <= 0) continue;
            float rw = std::min(run.pose.rotationWeight(s), 1.0f) * w;
            if (rw > 0) r = rw >= 1 ? run.pose.rotation(s) : fastSlerp(r, run.pose.rotation(s), rw);
            float pw = std::min(run.pose.positionWeight(s), 1.0f) * w;
            if (pw > 0) p = lerp(p, run.pose.position(s), pw);
        }
        slots_[s]->setLocalRotation(r);
        slots_[s]->setLocalPosition(p);
    }
}

// The components are searched again only when the engine's structure generation has changed, which
// spares a dynamic_cast for each component on each pass.
const std::vector<std::pair<Component*, AnimatorIKReceiver*>>& Animator::ikReceivers() {
    std::uint64_t generation = engine().structureGeneration();
    if (ikReceiversFound_ && generation == ikReceiversGeneration_) return ikReceivers_;
    ikReceivers_.clear();
    for (const auto& c : object().components()) {
        if (auto* r = dynamic_cast<AnimatorIKReceiver*>(c.get()))
            ikReceivers_.emplace_back(c.get(), r);
    }
    ikReceiversFound_ = true;
    ikReceiversGeneration_ = generation;
    return ikReceivers_;
}

void Animator::ikPass() {
    // Every pass starts with nothing asked for. A goal that no receiver gives a position weight
    // counts as reached.
    for (Goal& g : goals_) {
        g.positionWeight = g.rotationWeight = 0;
        g.reached = true;
    }
    lookAt_.weight = 0;
    bool any = false;
    // Receivers are called once for each layer with an IK pass, but the goals are shared and
    // solved once afterwards, so what a later call sets replaces what an earlier one did.
    for (int l = 0; l < layerCount(); ++l) {
        if (!controller_->layer(l).ikPass) continue;
        for (const auto& [c, r] : ikReceivers()) {
            // Not before its set-up: an object shown during this frame starts next frame.
            if (c->destroyed() || !c->activeAndEnabled() || !c->started()) continue;
            any = true;
            engine().guard(c, "IK pass", [&, r = r] { r->onAnimatorIK(l); });
        }
    }
    if (!any) return;

    // The spine goes first because turning it carries the shoulders and head along. The limbs go
    // last, so that they are solved from where the body finally stands.
    spineTowardsHands();
    if (lookAt_.weight > 0) {
        // The chest takes half its share: weight 1 with body 0.6 turns it by 0.3.
        if (chest_ && lookAt_.body > 0)
            lookAtTurn(*chest_, chestFace_, lookAt_.position, lookAt_.weight * lookAt_.body * 0.5f,
                       lookAt_.clamp);
        if (head_ && lookAt_.head > 0)
            lookAtTurn(*head_, headFace_, lookAt_.position, lookAt_.weight * lookAt_.head,
                       lookAt_.clamp);
    }
    Quat root = object().rotation();
    for (std::size_t i = 0; i < goals_.size(); ++i) {
        Goal& g = goals_[i];
        const Limb& limb = limbs_[i];
        if (!limb.upper || !limb.mid || !limb.end) continue;
        if (g.positionWeight > 0) {
            // The hint lies half a unit from the middle joint, along the limb's bend direction
            // turned with the object, and so tells the solver which way the knee or elbow should
            // go.
            Vec3 hint = limb.mid->position() + root * limb.hintDir * 0.5f;
            g.reached =
                reachTwoBone(*limb.upper, *limb.mid, *limb.end, g.position, hint, g.positionWeight);
        }
        // Comes after the reach, because turning the upper bones also turns the hand or foot at
        // their end.
        if (g.rotationWeight > 0) {
            Quat want = g.rotation * limb.endOffset;
            limb.end->setRotation(slerp(limb.end->rotation(), want, g.rotationWeight));
        }
    }
}

// Leans the body so that hands can reach goals beyond arm's length. An armReach of 1 or more turns
// this off; below that it is the fraction of the arm's length a hand may use before the body has
// to help.
void Animator::spineTowardsHands() {
    if (armReach >= 1 || !spine_) return;
    // A few rounds, one hand after the other: each turns the spine (about its first bone) to
    // bring its shoulder within reach, and the other hand's next round corrects for that. The
    // turn of one round is limited, so that a goal far off (a pose that lets go of the bar)
    // cannot twist the body round.
    constexpr float kMaxTurnPerRound = 20 * kDegToRad;
    // A turn about the pivot carries the shoulders round it rigidly and leaves the arms'
    // lengths as they are, so the bones are read once per pivot and only the shoulders and the
    // pivot's rotation are turned here, round after round; the pivot's node gets the sum of its
    // turns once. (Turning the node every round had every read work the chain's world poses out
    // again, and normalised each turn into its local rotation.)
    struct Hand {
        const Goal* goal = nullptr;
        const Limb* limb = nullptr;
        Vec3 shoulder;
        float length = 0;
        bool carried = false;  // the shoulder hangs below the pivot, which turns it
    };
    std::array<Hand, 2> hands;
    int count = 0;
    for (AvatarIKGoal hand : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
        const Goal& g = goal_(hand);
        const Limb& limb = limbs_[static_cast<std::size_t>(hand)];
        // Only hands with a goal and a complete arm are stored, packed from the front: with the
        // right hand alone, it is entry 0.
        if (g.positionWeight <= 0 || !limb.upper || !limb.mid || !limb.end) continue;
        Vec3 elbow = limb.mid->position();
        hands[static_cast<std::size_t>(count++)] = {
            &g, &limb, limb.upper->position(),
            distance(limb.upper->position(), elbow) + distance(elbow, limb.end->position())};
    }
    if (count == 0) return;

    // The spine first; what it cannot bring within reach the hips lean the body towards.
    SceneObject* held = nullptr;
    Vec3 pivot;
    Quat rotation;
    bool turned = false;
    // Writes the summed turns to the node. This must happen before the pivot changes, because the
    // shoulders are then read back from the nodes.
    auto commit = [&] {
        if (held && turned) held->setRotation(rotation);
        turned = false;
    };
    for (int round = 0; round < 12; ++round) {
        // Six rounds go to the spine and six to the hips, or all twelve to the spine when there
        // are no hips. If a spine round finds nothing left to correct, the loop ends and the hips
        // stay still.
        SceneObject* pivotBone = round < 6 || !hips_ ? spine_ : hips_;
        if (pivotBone != held) {
            commit();
            // The hips carry the spine: the shoulders from where the spine's turns left them.
            if (held)
                for (int h = 0; h < count; ++h)
                    hands[static_cast<std::size_t>(h)].shoulder =
                        hands[static_cast<std::size_t>(h)].limb->upper->position();
            held = pivotBone;
            pivot = pivotBone->position();
            rotation = pivotBone->rotation();
            for (int h = 0; h < count; ++h) {
                Hand& hand = hands[static_cast<std::size_t>(h)];
                hand.carried = hand.limb->upper->isDescendantOf(*pivotBone);
            }
        }
        bool moved = false;
        for (int h = 0; h < count; ++h) {
            Hand& hand = hands[static_cast<std::size_t>(h)];
            const Goal& g = *hand.goal;
            Vec3 toGoal = g.position - hand.shoulder;
            float d = toGoal.length();
            // How far the goal lies beyond the allowed reach: an arm of 0.6 with armReach 0.95 may
            // use 0.57, so a goal 0.67 away leaves 0.10 to make up. A partial weight asks for that
            // part of it.
            float excess = (d - armReach * hand.length) * std::min(g.positionWeight, 1.0f);
            if (excess <= 1e-4f || d < 1e-6f) continue;
            // `to` is the shoulder moved straight towards the goal by the excess. The turn only
            // matches its direction from the pivot, as the shoulder stays on its circle, so one
            // round may fall short.
            Vec3 from = hand.shoulder - pivot, to = hand.shoulder + toGoal * (excess / d) - pivot;
            Quat turn = Quat::fromTo(from, to);
            // angleBetween answers in degrees, while the limit is in radians. A turn of 50 degrees
            // is scaled by 0.4 to stay at 20.
            float angle = angleBetween(Quat::identity(), turn) * kDegToRad;
            if (angle > kMaxTurnPerRound)
                turn = slerp(Quat::identity(), turn, kMaxTurnPerRound / angle);
            rotation = turn * rotation;
            // Covers this hand's own shoulder as well as the other one, so the next hand measures
            // from where this turn has put it.
            for (int o = 0; o < count; ++o) {
                Hand& other = hands[static_cast<std::size_t>(o)];
                if (other.carried) other.shoulder = pivot + turn * (other.shoulder - pivot);
            }
            turned = moved = true;
        }
        if (!moved) break;
    }
    // The last pivot's turns exist only in `rotation` until this call.
    commit();
}

// Without a controller nothing moves and the nodes keep their transforms. The speed scales fades
// as well as motions, since both run on the scaled time.
void Animator::update(float dt) {
    if (!bind()) return;
    float scaled = dt * speed_;
    for (int l = 0; l < layerCount(); ++l)
        advance(l, scaled);
    applyPose();
    ikPass();
}

}  // namespace zk
