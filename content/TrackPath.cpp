/*
 * Turns control points into evenly spaced samples, then answers questions about the line by
 * distance or by place in the x-z plane. The constructor fills samples_ once, and at() and
 * headingAt() interpolate between them. nearest() reads a grid of segment indices, which
 * buildIndex() fills on the first query and again whenever the reach changes. That grid is mutable
 * state behind const methods, so threads sharing a path need a lock around nearest().
 */
#include "content/TrackPath.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only bend it, the slope at p1 being (p2 - p0) /
// 2. Neighbouring segments therefore join without a kink.
Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

// Height is dropped first, so a steep climb doesn't shorten the result. A vertical or zero vector
// has no flat direction and gives the fallback.
Vec3 flatUnit(Vec3 v, Vec3 fallback) {
    Vec3 f{v.x, 0, v.z};
    float len = f.length();
    return len > 1e-5f ? f * (1.0f / len) : fallback;
}

}  // namespace

TrackPath::TrackPath(const std::vector<Vec3>& points, float spacing) {
    if (points.size() < 2) return;
    spacing = std::max(spacing, 0.05f);
    // A dense polyline first, then even steps along its length.
    std::vector<Vec3> dense;
    constexpr int kSteps = 24;
    // The end points stand in for the neighbours missing at each end. The index is signed because
    // the first segment asks for -1.
    auto point = [&](std::ptrdiff_t i) {
        i = std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(points.size()) - 1);
        return points[static_cast<std::size_t>(i)];
    };
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        auto k = static_cast<std::ptrdiff_t>(i);
        for (int s = 0; s < kSteps; ++s)
            dense.push_back(
                catmullRom(point(k - 1), point(k), point(k + 1), point(k + 2), float(s) / kSteps));
    }
    // Each segment stops at t = 23/24, so the last control point has to be added here.
    dense.push_back(points.back());

    std::vector<float> along(dense.size(), 0);
    for (std::size_t i = 1; i < dense.size(); ++i)
        along[i] = along[i - 1] + (dense[i] - dense[i - 1]).length();
    float total = along.back();
    // A whole number of intervals puts the last sample exactly on the end: 10 m at a spacing of
    // 1.5 gives 7 steps of about 1.43 m.
    int count = std::max(1, static_cast<int>(std::round(total / spacing)));
    std::size_t j = 0;
    for (int k = 0; k <= count; ++k) {
        float d = total * float(k) / float(count);
        // d only grows, so j never has to go back; the bound keeps j + 1 inside the polyline.
        while (j + 2 < dense.size() && along[j + 1] < d)
            ++j;
        // Repeated control points make spans of zero length, which must not be divided by.
        float span = std::max(along[j + 1] - along[j], 1e-6f);
        float t = clampf((d - along[j]) / span, 0, 1);
        samples_.push_back({lerp(dense[j], dense[j + 1], t), {}, d});
    }
    // Directions need both neighbours, so they wait until all positions exist; the two ends use a
    // one-sided difference.
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        Vec3 a = samples_[i == 0 ? 0 : i - 1].position;
        Vec3 b = samples_[std::min(i + 1, samples_.size() - 1)].position;
        samples_[i].forward = flatUnit(b - a, Vec3::forward());
    }
}

TrackSample TrackPath::at(float distance) const {
    if (samples_.empty()) return {};
    if (distance <= 0) return samples_.front();
    if (distance >= length()) return samples_.back();
    float step = length() / float(samples_.size() - 1);
    // Even spacing gives the segment by division, without a search. The limit keeps i + 1 valid if
    // rounding reaches the last sample.
    auto i = std::min(static_cast<std::size_t>(distance / step), samples_.size() - 2);
    const TrackSample& a = samples_[i];
    const TrackSample& b = samples_[i + 1];
    float t = clampf((distance - a.distance) / std::max(b.distance - a.distance, 1e-6f), 0, 1);
    return {lerp(a.position, b.position, t), flatUnit(lerp(a.forward, b.forward, t), a.forward),
            distance};
}

float TrackPath::headingAt(float distance) const {
    Vec3 f = at(distance).forward;
    // With x first, the angle runs from +z towards +x; a forward along -x gives -90, returned as
    // 270.
    float yaw = std::atan2(f.x, f.z) * kRadToDeg;
    return yaw < 0 ? yaw + 360 : yaw;
}

void TrackPath::buildIndex(float reach) const {
    indexReach_ = reach;
    cell_ = std::max(8.0f, reach);
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const TrackSample& s : samples_) {
        lo = {std::min(lo.x, s.position.x), std::min(lo.y, s.position.z)};
        hi = {std::max(hi.x, s.position.x), std::max(hi.y, s.position.z)};
    }
    // The margin of one reach means that a point outside the grid is too far from the line to be
    // found.
    origin_ = {lo.x - reach, lo.y - reach};
    cellsX_ = static_cast<int>((hi.x - lo.x + 2 * reach) / cell_) + 1;
    cellsZ_ = static_cast<int>((hi.y - lo.y + 2 * reach) / cell_) + 1;
    cells_.assign(static_cast<std::size_t>(cellsX_ * cellsZ_), {});
    for (std::size_t i = 0; i + 1 < samples_.size(); ++i) {
        Vec3 a = samples_[i].position, b = samples_[i + 1].position;
        // A segment is listed in every cell its box, grown by reach, touches, so a query reads
        // just one cell. With reach and cell 10, origin -10 and x from 20 to 21, that is columns 2
        // to 4.
        int x0 = static_cast<int>((std::min(a.x, b.x) - reach - origin_.x) / cell_);
        int x1 = static_cast<int>((std::max(a.x, b.x) + reach - origin_.x) / cell_);
        int z0 = static_cast<int>((std::min(a.z, b.z) - reach - origin_.y) / cell_);
        int z1 = static_cast<int>((std::max(a.z, b.z) + reach - origin_.y) / cell_);
        for (int z = std::max(z0, 0); z <= std::min(z1, cellsZ_ - 1); ++z)
            for (int x = std::max(x0, 0); x <= std::min(x1, cellsX_ - 1); ++x)
                cells_[static_cast<std::size_t>(z * cellsX_ + x)].push_back(static_cast<int>(i));
    }
}

TrackPath::Nearest TrackPath::nearest(Vec2 xz, float reach) const {
    Nearest best;
    if (empty()) return best;
    if (reach != indexReach_) buildIndex(reach);
    // floor is needed here: a plain cast would turn -0.5 into 0 and accept a point outside the
    // grid.
    int cx = static_cast<int>(std::floor((xz.x - origin_.x) / cell_));
    int cz = static_cast<int>(std::floor((xz.y - origin_.y) / cell_));
    if (cx < 0 || cz < 0 || cx >= cellsX_ || cz >= cellsZ_) return best;
    float bestSq = reach * reach;
    for (int i : cells_[static_cast<std::size_t>(cz * cellsX_ + cx)]) {
        const TrackSample& a = samples_[static_cast<std::size_t>(i)];
        const TrackSample& b = samples_[static_cast<std::size_t>(i) + 1];
        Vec2 pa{a.position.x, a.position.z}, pb{b.position.x, b.position.z};
        Vec2 ab = pb - pa, ap = xz - pa;
        float lenSq = std::max(ab.x * ab.x + ab.y * ab.y, 1e-8f);
        float t = clampf((ap.x * ab.x + ap.y * ab.y) / lenSq, 0, 1);
        Vec2 c = pa + ab * t;
        Vec2 d = xz - c;
        float dSq = d.x * d.x + d.y * d.y;
        if (dSq >= bestSq) continue;
        bestSq = dSq;
        best.found = true;
        best.along = a.distance + (b.distance - a.distance) * t;
        best.height = a.position.y + (b.position.y - a.position.y) * t;
        best.offset = std::sqrt(dSq);
        // Beyond the line's ends d also points along the track, so lateral can be near 0 while
        // offset is large.
        Vec3 right = rightOf(a.forward);
        best.lateral = d.x * right.x + d.y * right.z;
    }
    return best;
}

}  // namespace zk
