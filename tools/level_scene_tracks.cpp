#include "tools/level_scene_tracks.h"

#include <algorithm>
#include <random>

#include "content/MeshBuilder.h"
#include "content/PropSolids.h"

namespace zk::scenegen {

constexpr float kBound = 215;  // tracks stay this far from the centre, inside the ridges
constexpr float kStep = 12;    // metres between control points
// A stunt kicker: short and steep, so that the bike is over its lip a quarter of a second after
// its trigger at the foot and spends the stunt's pushes in the air.
constexpr float kKickHeight = 0.8f;
constexpr float kKickLength = 4.0f;

Vec3 dirOf(float heading) {
    return {std::sin(heading * kDegToRad), 0, std::cos(heading * kDegToRad)};
}

// A self-avoiding wander: each step picks the turn that keeps the road clear of itself and of
// the border while following a random wish, and the road's height follows the ground within
// the grade limit. Zones force their own shape: a long straight descent heading east for the
// slope, straight and level over a bridge, nearly straight along a cliff.
void walk(TrackPlan& plan, const WalkRules& r, const Ground& ground) {
    std::mt19937 rng(r.seed);
    std::uniform_real_distribution<float> u(-1, 1);
    Vec3 p = r.start;
    p.y = ground.at(p.x, p.z);
    float heading = r.heading, wish = 0;
    plan.points = {p};
    for (float s = kStep; s <= r.length + kStep * 0.5f; s += kStep) {
        bool ends = s < 24 || s > r.length - 24;
        bool bridge = false, cliff = false;
        for (const Zone& b : plan.bridges)
            bridge = bridge || b.contains(s, 14);
        for (Vec3 c : plan.cliffs)
            cliff = cliff || Zone{c.x, c.y}.contains(s, 6);
        bool slope = plan.slope.contains(s, 30);
        // A run-up and its ramp lie on a straight: the bike meets the kicker square.
        bool runUp = false;
        for (const Zone& u : plan.runUps)
            runUp = runUp || u.contains(s, 12);
        wish = clampf(wish * 0.6f + u(rng) * r.maxTurn, -r.maxTurn, r.maxTurn);
        float limit = r.maxTurn;
        if (slope) {
            wish = clampf(deltaAngle(heading, 90), -r.maxTurn - 10, r.maxTurn + 10);
            limit = r.maxTurn + 10;
        }
        if (bridge || ends || runUp) limit = 2, wish = 0;
        if (cliff) limit = std::min(limit, 5.0f), wish = clampf(wish, -5, 5);
        float best = -1e9f, turn = 0;
        TrackPlan::Bend* bend = nullptr;
        for (TrackPlan::Bend& b : plan.bends)
            if (s > b.from && s <= b.to + 1e-3f) bend = &b;
        if (bend && s - kStep <= bend->from) {
            // Entering a bend: the side with the more room, the wish when both have it.
            auto room = [&](float sign) {
                float h = heading, step = std::abs(bend->turn) * kStep /
                                          std::max(bend->to - bend->from, kStep) * sign;
                Vec3 q = p;
                float clear = 60, out = 0;
                for (int k = 0; k < 8; ++k) {
                    if (float(k) * kStep < bend->to - bend->from) h += step;
                    q = q + dirOf(h) * kStep;
                    for (std::size_t i = 0; i + 2 < plan.points.size(); ++i)
                        clear = std::min(
                            clear, Vec2{q.x - plan.points[i].x, q.z - plan.points[i].z}.length());
                    out = std::max(out, std::max(std::abs(q.x), std::abs(q.z)) - kBound);
                }
                return std::min(clear, 40.0f) - std::max(out, 0.0f) * 4;
            };
            float wished = bend->turn < 0 ? -1.0f : 1.0f;
            float sign = room(-wished) > room(wished) + 1 ? -wished : wished;
            bend->turn = std::abs(bend->turn) * sign;
            if (bend->cliff >= 0) plan.cliffs[std::size_t(bend->cliff)].z = sign > 0 ? -1.0f : 1.0f;
        }
        if (bend) limit = 0;
        for (int c = 0; c <= 12 && !bend; ++c) {
            float t = -limit + 2 * limit * float(c) / 12;
            Vec3 q = p + dirOf(heading + t) * (kStep * 3);
            float clear = 60;
            for (std::size_t i = 0; i + 4 < plan.points.size(); ++i)
                clear =
                    std::min(clear, Vec2{q.x - plan.points[i].x, q.z - plan.points[i].z}.length());
            float out = std::max(std::abs(q.x), std::abs(q.z)) - kBound;
            float score =
                std::min(clear, 50.0f) - std::abs(t - wish) * 0.5f - std::max(out, 0.0f) * 4;
            if (score > best) best = score, turn = t;
        }
        if (bend) turn = bend->turn * kStep / std::max(bend->to - bend->from, kStep);
        heading += turn;
        Vec3 next = p + dirOf(heading) * kStep;
        float want = ground.at(next.x, next.z) + r.hill * std::sin(s * 6.2831853f / 80);
        float grade = r.maxGrade;
        if (ends) grade = 0.02f;
        // The start pad: the first two steps stay level, so the spline is flat all round the
        // start and a bike waiting out the countdown does not roll away.
        if (bridge || s <= 2 * kStep) grade = 0.0f;
        if (plan.slope.contains(s)) want = p.y - r.maxGrade * kStep;
        for (const Zone& u : plan.runUps) {
            if (u.contains(s)) {
                want = p.y - plan.runUpGrade * kStep;
                grade = std::max(grade, plan.runUpGrade);
            } else if (s > u.to && s <= u.to + 36) {
                grade = 0;  // the kicker and its landing lie level
            }
        }
        // A descent eases in and out over a step at each end: the ground's cells, a few metres
        // across, follow a sag or a crest only as straight lines, and would rise through a road
        // that bends sharply from one grade to another.
        for (const Zone& d : plan.descents) {
            if (d.contains(s)) {
                bool end = s - d.from < kStep || d.to - s < kStep;
                float g = plan.descentGrade * (end ? 0.5f : 1.0f);
                want = p.y - g * kStep;
                grade = std::max(grade, g);
            }
        }
        if (s <= 2 * kStep) grade = 0;
        next.y = p.y + clampf(want - p.y, -grade * kStep, grade * kStep);
        p = next;
        plan.points.push_back(p);
    }
    plan.path = TrackPath(plan.points, 1.0f);
}

TrackPlan walkBest(const TrackPlan& plan, WalkRules rules, const Ground& ground, float enough) {
    TrackPlan best;
    float bestScore = -1e9f;
    unsigned seed = rules.seed;
    for (unsigned attempt = 0; attempt < 150; ++attempt) {
        TrackPlan tried = plan;
        rules.seed = seed + 100u * attempt;
        walk(tried, rules, ground);
        float out = 0;
        for (Vec3 p : tried.points)
            out = std::max(out, std::max(std::abs(p.x), std::abs(p.z)) - kBound);
        float clearance = selfClearance(tried.path);
        float score = std::min(clearance, enough) - 100 * out;
        if (score > bestScore) best = tried, bestScore = score;
        if (out <= 0 && clearance >= enough) break;
    }
    return best;
}

// Smallest distance between parts of the road more than 60 m apart along it.
float selfClearance(const TrackPath& path) {
    float best = 1e9f;
    const auto& s = path.samples();
    for (std::size_t i = 0; i < s.size(); i += 3)
        for (std::size_t j = i + 60; j < s.size(); j += 3)
            best = std::min(
                best, Vec2{s[i].position.x - s[j].position.x, s[i].position.z - s[j].position.z}
                          .length());
    return best;
}

J vecList(const std::vector<Vec3>& v) {
    J a = J::array();
    for (Vec3 p : v)
        a.push_back(v3(p));
    return a;
}

const J kPostMat = material("post_white", rgba(0.92f, 0.92f, 0.9f));
const J kCheckMat = material("banner_checkpoint", rgba(1.0f, 0.78f, 0.15f));
const J kFinishMat = material("banner_finish", rgba(1, 1, 1), "checker");
const J kCoinMat = material("coin_gold", rgba(1.0f, 0.78f, 0.18f));
const J kWaterMat = material("water", rgba(0.22f, 0.46f, 0.62f, 0.78f), "", true);
const J kRampMat = material("ramp_wood", rgba(0.66f, 0.48f, 0.30f), "noise");
const J kStuntMat = material("ramp_stunt", rgba(0.95f, 0.45f, 0.15f), "noise");
const J kSignMat = material("sign_yellow", rgba(0.98f, 0.8f, 0.12f));
const J kSignMarkMat = material("sign_black", rgba(0.08f, 0.08f, 0.08f));

// A gate across the road in its parent's frame (x across the road): two posts and a banner.
// `ground` is the road's height in that frame.
void addGate(J& parent, float width, const J& bannerMat, float bannerHeight, float ground) {
    float half = width * 0.5f + 0.6f;
    for (int side = -1; side <= 1; side += 2) {
        J post = prop(side < 0 ? "PostL" : "PostR", "cylinder", kPostMat,
                      {half * float(side), ground + 1.6f, 0}, {}, {0.16f, 3.2f, 0.16f});
        post["layer"] = kPropsLayer;
        add(post, comp("CapsuleCollider", {{"radius", 0.5}, {"height", 1}}));
        child(parent, post);
    }
    child(parent, prop("Banner", "box", bannerMat, {0, ground + 3.0f, 0}, {},
                       {2 * half, bannerHeight, 0.08f}));
}

J trackObject(const TrackPlan& plan) {
    J t = node("Track");
    J bridges = J::array(), cliffs = J::array();
    for (const Zone& b : plan.bridges)
        bridges.push_back(v2(b.from, b.to));
    for (Vec3 c : plan.cliffs)
        cliffs.push_back(v3(c));
    add(t, comp("TrackBuilder", {{"points", vecList(plan.points)},
                                 {"width", r3(plan.width)},
                                 {"bridges", bridges},
                                 {"cliffs", cliffs},
                                 {"fences", vecList(plan.fences)}}));
    for (auto& [key, value] : plan.look.items())
        t["components"][0]["fields"][key] = value;
    add(t, comp("MeshRenderer", {{"material", material("track_dirt", rgba(1, 1, 1), "noise")}}));
    return t;
}

// Everything of one level under its root: road, start, route, checkpoints, coins, slope
// triggers, rivers and cliffs with their dead zones, ramps and the finish.
J levelRoot(const std::string& name, const TrackPlan& plan, const Marks& marks) {
    const TrackPath& path = plan.path;
    float L = path.length(), hw = plan.width * 0.5f;
    J root = node(name, false);
    child(root, trackObject(plan));

    J start = node("Start");
    place(start, path.at(3).position + Vec3{0, 0.65f, 0}, {0, path.headingAt(3), 0});
    child(root, start);

    J route = node("Route");
    int k = 0;
    for (float s = 8; s < L; s += 5) {
        J w = node("wp" + std::to_string(k++));
        place(w, path.at(s).position);
        child(route, w);
    }
    J last = node("wp" + std::to_string(k));
    place(last, path.at(L).position);
    child(route, last);
    child(root, route);

    if (marks.startingPoint)
        child(root,
              trigger("StartingPoint", "StartingPoint", path.at(12).position + Vec3{0, 1.5f, 0},
                      path.headingAt(12), {plan.width + 4, 3, 2}));

    J cps = node("CheckPoints");
    for (std::size_t i = 0; i < marks.checkpoints.size(); ++i) {
        float s = marks.checkpoints[i];
        // The volume is hidden once reached; the gate around it stays.
        J c = node("CheckPoint" + std::to_string(i + 1));
        place(c, path.at(s).position + Vec3{0, 1.5f, 0}, {0, path.headingAt(s), 0});
        child(c, trigger("Volume", "checkPoints", {}, 0, {plan.width + 2, 3, 2}));
        addGate(c, plan.width, kCheckMat, 0.5f, -1.5f);
        child(cps, c);
    }
    child(root, cps);

    J coins = node("Coins");
    for (std::size_t i = 0; i < marks.coins.size(); ++i) {
        TrackSample a = path.at(marks.coins[i].x);
        J c = node("Coin" + std::to_string(i + 1));
        c["tag"] = "Coins";
        place(c, a.position + TrackPath::rightOf(a.forward) * marks.coins[i].y + Vec3{0, 1.0f, 0});
        add(c, comp("SphereCollider", {{"isTrigger", true}, {"radius", 0.9}}));
        add(c, comp("Spin", {{"degreesPerSecond", v3({0, 120, 0})}}));
        child(c, prop("Disc", "cylinder", kCoinMat, {}, {90, 0, 0}, {0.7f, 0.08f, 0.7f}));
        child(coins, c);
    }
    child(root, coins);

    if (plan.slope.from >= 0) {
        J slope = node("LongSlope");
        child(slope, trigger("SlopeEnter", "SlopeEnter",
                             path.at(plan.slope.from).position + Vec3{0, 1.5f, 0},
                             path.headingAt(plan.slope.from), {plan.width + 6, 4, 2}));
        child(slope,
              trigger("SlopeExit", "SlopeExit", path.at(plan.slope.to).position + Vec3{0, 1.5f, 0},
                      path.headingAt(plan.slope.to), {plan.width + 6, 4, 2}));
        child(root, slope);
    }

    for (std::size_t i = 0; i < plan.bridges.size(); ++i) {
        const Zone& b = plan.bridges[i];
        float mid = (b.from + b.to) * 0.5f, len = b.to - b.from + 5;
        TrackSample a = path.at(mid);
        float yaw = path.headingAt(mid);
        J river = node("River" + std::to_string(i + 1));
        child(river, prop("Water", "quad", kWaterMat, a.position - Vec3{0, 2.4f, 0}, {0, yaw, 0},
                          {52, 1, len}, false));
        child(river,
              trigger("DeadZone", "DeadZone", a.position - Vec3{0, 3.2f, 0}, yaw, {56, 2.8f, len}));
        child(root, river);
    }
    for (std::size_t i = 0; i < plan.cliffs.size(); ++i) {
        Vec3 c = plan.cliffs[i];
        J cliff = node("Cliff" + std::to_string(i + 1));
        int j = 0;
        for (float s = c.x; s < c.y; s += 8) {
            TrackSample a = path.at(s + 4);
            Vec3 side = TrackPath::rightOf(a.forward) * (c.z < 0 ? -1.0f : 1.0f);
            child(cliff, trigger("DeadZone" + std::to_string(++j), "DeadZone",
                                 a.position + side * (hw + 11) - Vec3{0, 12, 0},
                                 path.headingAt(s + 4), {16, 9, 9}));
        }
        child(root, cliff);
    }

    // Chevron boards on the outside of every bend, from a little before it, pointing the way
    // round; the rider sees them face on as he comes up to them.
    if (!plan.bends.empty()) {
        J signs = node("Signs");
        int k = 0;
        for (const TrackPlan::Bend& b : plan.bends) {
            float side = b.turn > 0 ? -1.0f : 1.0f;  // the outside
            float len = b.to - b.from;
            for (float at : {b.from - 14, b.from - 3, b.from + len * 0.35f, b.from + len * 0.7f}) {
                TrackSample a = path.at(at);
                Vec3 spot = a.position + TrackPath::rightOf(a.forward) * (side * (hw + 0.7f));
                J sign = node("Chevron" + std::to_string(++k));
                place(sign, spot, {0, path.headingAt(at), 0});
                child(sign, prop("Post", "cylinder", kPostMat, {0, 0.6f, 0.05f}, {},
                                 {0.08f, 1.2f, 0.08f}));
                child(sign, prop("Board", "box", kSignMat, {0, 1.35f, 0}, {}, {1.0f, 0.7f, 0.06f}));
                // ">" for a bend to the right, "<" to the left.
                float point = b.turn > 0 ? 1.0f : -1.0f;
                for (float up : {1.0f, -1.0f})
                    child(sign, prop(up > 0 ? "MarkTop" : "MarkBottom", "box", kSignMarkMat,
                                     {0, 1.35f + up * 0.12f, -0.045f}, {0, 0, up * point * 38},
                                     {0.42f, 0.09f, 0.02f}, false));
                child(signs, sign);
            }
        }
        child(root, signs);
    }

    J ramps = node("Ramps");
    for (std::size_t i = 0; i < marks.ramps.size(); ++i) {
        auto [s, tag] = marks.ramps[i];
        float height = kKickHeight, length = kKickLength;
        TrackSample a = path.at(s - length * 0.5f);
        float yaw = path.headingAt(s);
        J ramp = node("Ramp" + std::to_string(i + 1));
        place(ramp, a.position - Vec3{0, 0.05f, 0}, {0, yaw, 0}, {3.4f, height, length});
        add(ramp, comp("MeshRenderer", {{"mesh", "wedge"}, {"material", kStuntMat}}));
        add(ramp,
            comp("ConvexHullCollider",
                 {{"points", vecList(wedgeCorners())}, {"friction", 0.9}, {"surface", "wood"}}));
        child(ramps, ramp);
        // The stunt's trigger begins at the kicker's lip: the body reaches it as the front wheel
        // leaves the lip, so the stunt starts with the rear wheel on the lip.
        if (!tag.empty())
            child(ramps, trigger(tag + std::to_string(i + 1), tag,
                                 path.at(s + 0.4f).position + Vec3{0, height + 1.3f, 0}, yaw,
                                 {3.6f, 2.6f, 1.2f}));
    }
    if (!marks.ramps.empty()) child(root, ramps);

    // The finish counts across the road and its flat verge both sides: a rider who passes
    // beside the banner has crossed the line too. The gate's posts stand at the verge's edge,
    // where the fences beside the road end.
    J finish = node("Finish");
    float fs = L - 6, across = finishSpan(plan.width);
    child(finish, trigger("Line", "Complete", path.at(fs).position + Vec3{0, 1.5f, 0},
                          path.headingAt(fs), {across, 3, 3}));
    J gate = node("Gate");
    place(gate, path.at(fs).position, {0, path.headingAt(fs), 0});
    addGate(gate, across - 1.2f, kFinishMat, 0.9f, 0);
    child(finish, gate);
    J fx = node("Fireworks", false);
    place(fx, path.at(fs).position + Vec3{0, 3.2f, 0});
    add(fx, comp("ParticleSystem",
                 {{"rateOverTime", 90},
                  {"startLifetime", 2.2},
                  {"startSpeed", 7},
                  {"spreadAngle", 40},
                  {"emitRadius", hw},
                  {"startSize", 0.35},
                  {"endSize", 0.12},
                  {"startColor", rgba(1, 0.8f, 0.2f, 1)},
                  {"endColor", rgba(1, 0.3f, 0.5f, 0)},
                  {"gravity", v3({0, -6, 0})},
                  {"maxParticles", 400},
                  {"seed", 5},
                  {"material", material("finish_sparks", rgba(1, 1, 1), "particle", true, true)}}));
    child(finish, fx);
    child(root, finish);
    return root;
}

}  // namespace zk::scenegen
