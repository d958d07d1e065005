/*
 * Exact distance, overlap, contact and sweep tests between spheres, capsules and oriented boxes. A
 * sphere is stored as a segment whose ends coincide, so spheres and capsules share the segment
 * code, while box tests move the other shape into the box's own frame. Sweeps of a sphere are
 * solved in closed form by swelling the target and casting a ray at it; a capsule swept at a
 * capsule or box instead steps forward by the gap that Closest reports. Nothing is kept between
 * calls. Box axes must be orthonormal and sweep directions unit length, because the formulas leave
 * out the corrections for anything else.
 */
#include "engine/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Compared with squared lengths in ClosestOnSegment and SegmentSegment, where it means a segment
// shorter than about 3e-4 counts as a point, but with plain direction components in the box code.
constexpr float kEps = 1e-7f;
constexpr float kInf = std::numeric_limits<float>::infinity();

// The transpose stands in for the inverse rotation, which holds only while the axes are unit
// length and mutually perpendicular.
Vec3 ToLocal(const WorldShape& box, const Vec3& p) { return glm::transpose(box.axes) * (p - box.center); }
Vec3 ToLocalDir(const WorldShape& box, const Vec3& d) { return glm::transpose(box.axes) * d; }
Vec3 ToWorld(const WorldShape& box, const Vec3& p) { return box.center + box.axes * p; }
Vec3 ClampToBox(const Vec3& p, const Vec3& h) { return glm::clamp(p, -h, h); }

// The fallback is returned as it is, so it must already be a unit vector. It takes over below a
// length of 1e-6, where dividing would mostly amplify rounding noise.
Vec3 SafeNormal(const Vec3& v, const Vec3& fallback) {
    float len2 = glm::dot(v, v);
    return len2 > 1e-12f ? v / std::sqrt(len2) : fallback;
}

// Expects a unit v. X is the helper axis unless v lies within about 26 degrees of it, which keeps
// the cross product well away from zero length.
Vec3 AnyPerpendicular(const Vec3& v) {
    Vec3 other = std::fabs(v.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, other));
}

/// Nearest point of the segment p0 + t d (t in [0, 1], box-local) to the box [-h, h]: the squared
/// distance is convex and piecewise quadratic in t, with breaks where a coordinate crosses a face
/// plane, so each piece is minimised exactly.
float SegmentBoxLocal(const Vec3& p0, const Vec3& d, const Vec3& h, float& bestT) {
    // Room for both ends plus at most two face crossings on three axes.
    float ts[8];
    int n = 0;
    ts[n++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A coordinate that hardly changes along the segment crosses no face plane, and dividing
        // by it would blow up.
        if (std::fabs(d[i]) <= kEps) continue;
        for (float bound : {-h[i], h[i]}) {
            float t = (bound - p0[i]) / d[i];
            if (t > 0.0f && t < 1.0f) ts[n++] = t;
        }
    }
    ts[n++] = 1.0f;
    for (int i = 1; i < n; ++i) // at most eight breaks: insertion sort
        for (int j = i; j > 0 && ts[j] < ts[j - 1]; --j) std::swap(ts[j], ts[j - 1]);
    float best = kInf;
    bestT = 0.0f;
    for (int k = 0; k + 1 < n; ++k) {
        float t0 = ts[k], t1 = ts[k + 1];
        // No coordinate crosses a face inside a piece, so the midpoint tells which faces the whole
        // piece lies beyond.
        float tm = 0.5f * (t0 + t1);
        float qa = 0, qb = 0, qc = 0;
        for (int i = 0; i < 3; ++i) {
            float x = p0[i] + tm * d[i];
            float bound;
            if (x > h[i]) bound = h[i];
            else if (x < -h[i]) bound = -h[i];
            else continue;
            // The distance past this face is e + t d[i]; its square is added to qa t^2 + qb t +
            // qc. Coordinates between the two faces add nothing.
            float e = p0[i] - bound;
            qa += d[i] * d[i];
            qb += 2.0f * d[i] * e;
            qc += e * e;
        }
        // The parabola's vertex, held within the piece. With qa near zero the distance is constant
        // here and the start will do. For p0 (-3, 2, 0), d (6, 0, 0) and h (1, 1, 1) the breaks
        // are 1/3 and 2/3; the first piece has qa 36, qb -24, qc 5, so t is 1/3 and f is 1. The
        // middle piece also gives 1 and does not replace it.
        float t = qa > kEps ? std::clamp(-qb / (2.0f * qa), t0, t1) : t0;
        float f = (qa * t + qb) * t + qc;
        if (f < best) {
            best = f;
            bestT = t;
        }
        // Zero means the segment has reached the box, and no later piece can do better.
        if (best <= 0.0f) break;
    }
    // Rounding can leave a tiny negative value, which would break the square roots callers take.
    return std::max(best, 0.0f);
}

// Nearest pair between a segment and a box. When the segment enters the box, both world points
// coincide up to rounding and dist2 is about zero, so they give no direction.
struct SegBox {
    float dist2;
    Vec3 onSegment; // world
    Vec3 onBox;     // world
    Vec3 localSeg;  // box-local point of the segment
};

// Moving into the box's frame is a rigid motion, so the t and squared distance found there hold in
// world space too.
SegBox SegmentBox(const Vec3& a, const Vec3& b, const WorldShape& box) {
    Vec3 p0 = ToLocal(box, a);
    Vec3 d = ToLocalDir(box, b - a);
    float t = 0;
    SegBox r;
    r.dist2 = SegmentBoxLocal(p0, d, box.half, t);
    r.localSeg = p0 + d * t;
    r.onSegment = a + (b - a) * t;
    r.onBox = ToWorld(box, ClampToBox(r.localSeg, box.half));
    return r;
}

/// Separating-axis test of two boxes. On overlap, `normal` is the axis of least penetration
/// pointing from a to b, and `depth` that penetration.
bool BoxBox(const WorldShape& a, const WorldShape& b, Vec3* normal, float* depth) {
    float R[3][3], AR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(a.axes[i], b.axes[j]);
            // The padding covers nearly parallel edges: their cross product is almost zero, and
            // rounding could otherwise report a gap that is not there.
            AR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    Vec3 tw = b.center - a.center;
    Vec3 t(glm::dot(tw, a.axes[0]), glm::dot(tw, a.axes[1]), glm::dot(tw, a.axes[2]));
    const Vec3& ha = a.half;
    const Vec3& hb = b.half;
    float bestDepth = kInf;
    Vec3 bestAxis(0, 1, 0);
    // Tests one candidate axis; false means it separates the boxes. For edge axes dist, ra and rb
    // are all scaled by len, the axis's length, so the sign of the overlap is right as it stands
    // but the depth has to be divided by len. Exact touching counts as overlap.
    auto consider = [&](float dist, float ra, float rb, const Vec3& axis, float len) {
        float over = ra + rb - std::fabs(dist);
        if (over < 0.0f) return false;
        // Nearly parallel edges give an axis too short to normalise, so it may still separate the
        // boxes but never becomes the normal. The strict comparison lets the face axes, tried
        // first, win ties.
        if (len > 1e-4f && over / len < bestDepth) {
            bestDepth = over / len;
            bestAxis = (dist < 0 ? -axis : axis) / len;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i) {
        float rb = hb[0] * AR[i][0] + hb[1] * AR[i][1] + hb[2] * AR[i][2];
        if (!consider(t[i], ha[i], rb, a.axes[i], 1.0f)) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ha[0] * AR[0][j] + ha[1] * AR[1][j] + ha[2] * AR[2][j];
        float dist = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (!consider(dist, ra, hb[j], b.axes[j], 1.0f)) return false;
    }
    // An axis along the cross product of two edges is perpendicular to both, so only the other two
    // half extents of each box project onto it.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ha[i1] * AR[i2][j] + ha[i2] * AR[i1][j];
            float rb = hb[j1] * AR[i][j2] + hb[j2] * AR[i][j1];
            // The centre offset dotted with the cross product, written in a's frame. Its sign
            // matches the world axis below only if a's axes are right-handed.
            float dist = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            Vec3 axis = glm::cross(a.axes[i], b.axes[j]);
            if (!consider(dist, ra, rb, axis, glm::length(axis))) return false;
        }
    }
    if (normal) *normal = bestAxis;
    if (depth) *depth = bestDepth;
    return true;
}

/// First t >= 0 at which o + t d enters the sphere (c, r), or -1. The caller knows o is outside.
float RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r) {
    Vec3 m = o - c;
    float b = glm::dot(m, d);
    float cc = glm::dot(m, m) - r * r;
    // Outside the sphere and moving away from its centre.
    if (cc > 0.0f && b > 0.0f) return -1.0f;
    float disc = b * b - cc;
    if (disc < 0.0f) return -1.0f;
    return std::max(0.0f, -b - std::sqrt(disc));
}

/// First entry of the ray into the capsule (a, b, r); the origin lies outside it.
float RayCapsuleOutside(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, float r) {
    float best = kInf;
    Vec3 ba = b - a, oa = o - a;
    float baba = glm::dot(ba, ba);
    if (baba > kEps) {
        float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa);
        // This is baba times the squared sine of the angle between ray and axis. A ray along the
        // axis has no usable cylinder equation and can only come in through an end sphere.
        float qa = baba - bard * bard;
        if (qa > kEps * baba) {
            float qb = baba * glm::dot(d, oa) - baoa * bard;
            float qc = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
            float h = qb * qb - qa * qc;
            if (h >= 0.0f) {
                float t = (-qb - std::sqrt(h)) / qa;
                // Position along the axis, scaled by baba. Only hits strictly between the ends
                // belong to the side; the rest of the infinite cylinder is ignored.
                float y = baoa + t * bard;
                if (t >= 0.0f && y > 0.0f && y < baba) best = t;
            }
        }
    }
    float ta = RaySphere(o, d, a, r);
    if (ta >= 0.0f) best = std::min(best, ta);
    float tb = RaySphere(o, d, b, r);
    if (tb >= 0.0f) best = std::min(best, tb);
    return best == kInf ? -1.0f : best;
}

float PointSegmentDist2(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 q = ShapeGeometry::ClosestOnSegment(a, b, p);
    return glm::dot(p - q, p - q);
}

/// Sweep of a sphere of radius r (box-local ray) against the box [-h, h]: the first entry into the
/// box swollen by r, which is three face slabs and twelve edge capsules.
bool RayRoundedBox(const Vec3& o, const Vec3& d, const Vec3& h, float r, float maxT, float& tHit, Vec3& normal,
                   Vec3& point) {
    Vec3 q = ClampToBox(o, h);
    float d2 = glm::dot(o - q, o - q);
    // A sweep that starts overlapping reports no hit. For a plain ray, an origin exactly on the
    // surface does not count as inside.
    if (r > 0.0f ? d2 < r * r : (std::fabs(o.x) < h.x && std::fabs(o.y) < h.y && std::fabs(o.z) < h.z)) return false;
    // The swollen box with square corners encloses the rounded one, so missing it is a sure miss
    // and its entry is a lower bound for the hit.
    Vec3 H = h + Vec3(r);
    float tmin = -kInf, tmax = kInf;
    int axis = -1;
    float sign = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // Running parallel to a pair of faces, the ray is either outside them for good or
        // unconstrained by them.
        if (std::fabs(d[i]) < kEps) {
            if (std::fabs(o[i]) > H[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (-H[i] - o[i]) * inv, t2 = (H[i] - o[i]) * inv;
        // The outward normal's sign on this axis: a ray going up enters by the lower face, and one
        // going down, found by the swap, by the upper.
        float s = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0 || tmax < 0.0f || tmin > maxT) return false;
    if (tmin >= 0.0f) {
        Vec3 pe = o + d * tmin;
        int j = (axis + 1) % 3, k = (axis + 2) % 3;
        // The entry lies above the flat part of the face, where rounded and square boxes agree.
        // From (-5, 0, 0) along +X with h 1 and r 0.5, H is 1.5 and tmin is 3.5; the normal is -X
        // and the point, moved back by r, is (-1, 0, 0).
        if (r == 0.0f || (std::fabs(pe[j]) <= h[j] && std::fabs(pe[k]) <= h[k])) {
            tHit = tmin;
            normal = Vec3(0.0f);
            normal[axis] = sign;
            point = pe - normal * r;
            return true;
        }
    }
    // Not on a face: the first touch is on the corner sphere or one of the three edges meeting
    // at the corner of the entry point's octant. Mirror that octant to (+, +, +).
    Vec3 pe = o + d * tmin;
    Vec3 sg(pe.x < 0 ? -1.0f : 1.0f, pe.y < 0 ? -1.0f : 1.0f, pe.z < 0 ? -1.0f : 1.0f);
    Vec3 mo = o * sg, md = d * sg;
    Vec3 oc = mo - h;
    float best = kInf;
    int edge = -1; // -1 corner, else the axis the edge runs along
    float tc = RaySphere(mo, md, h, r);
    if (tc >= 0.0f) best = tc;
    for (int k = 0; k < 3; ++k) {
        int i = (k + 1) % 3, j = (k + 2) % 3;
        float qa = md[i] * md[i] + md[j] * md[j];
        // A ray parallel to the edge cannot enter its cylinder from the side.
        if (qa <= kEps) continue;
        float qb = oc[i] * md[i] + oc[j] * md[j];
        float qc = oc[i] * oc[i] + oc[j] * oc[j] - r * r;
        float disc = qb * qb - qa * qc;
        if (disc <= 0.0f) continue;
        float t = (-qb - std::sqrt(disc)) / qa;
        // The cylinder counts only between the edge's ends, hence the bound on the coordinate
        // along it.
        if (t >= 0.0f && t < best && std::fabs(mo[k] + md[k] * t) < h[k]) {
            best = t;
            edge = k;
        }
    }
    // With nothing touched best is still infinite, so a finite maxT rejects that case here as
    // well.
    if (best > maxT) return false;
    tHit = best;
    Vec3 p = mo + md * best;
    Vec3 near = h; // nearest point of the corner or edge, mirrored
    // On an edge the nearest point shares the hit's coordinate along that edge; the other two stay
    // at the corner.
    if (edge >= 0) near[edge] = p[edge];
    // Multiplying by the same signs again undoes the mirroring.
    point = near * sg;
    normal = SafeNormal((p - near) * sg, -d);
    return true;
}

/// Sweep of a sphere (radius r) against the capsule core a-b of radius cr.
bool SweepSphereCapsule(const Vec3& o, const Vec3& d, float r, const Vec3& a, const Vec3& b, float cr, float maxT,
                        ShapeHit& hit) {
    // Adding the radii turns the moving sphere into a ray. Starting closer than that sum counts as
    // overlapping and reports no hit, and the reported point is brought back to the target's own
    // surface at cr.
    float R = cr + r;
    if (PointSegmentDist2(o, a, b) < R * R) return false;
    float t = RayCapsuleOutside(o, d, a, b, R);
    if (t < 0.0f || t > maxT) return false;
    Vec3 p = o + d * t;
    Vec3 q = ShapeGeometry::ClosestOnSegment(a, b, p);
    hit.distance = t;
    hit.normal = SafeNormal(p - q, -d);
    hit.point = q + hit.normal * cr;
    return true;
}
} // namespace

// All three points coincide, which lets the segment routines take a sphere without a special case.
WorldShape WorldShape::MakeSphere(const Vec3& c, float r) {
    WorldShape s;
    s.type = Sphere;
    s.center = s.a = s.b = c;
    s.radius = r;
    return s;
}

WorldShape WorldShape::MakeCapsule(const Vec3& a, const Vec3& b, float r) {
    WorldShape s;
    s.type = Capsule;
    s.a = a;
    s.b = b;
    s.center = 0.5f * (a + b);
    s.radius = r;
    return s;
}

// The columns of axes are the box's directions and half its extents from the centre along them.
WorldShape WorldShape::MakeBox(const Vec3& c, const Mat3& axes, const Vec3& half) {
    WorldShape s;
    s.type = Box;
    s.center = s.a = s.b = c;
    s.axes = axes;
    s.half = half;
    return s;
}

WorldShape ShapeDims::Place(const Vec3& position, const Mat3& rotation) const {
    switch (type) {
    case WorldShape::Box: return WorldShape::MakeBox(position, rotation, half);
    case WorldShape::Capsule: {
        // A column of the rotation is that local axis in world space. With identity rotation, axis
        // 1 and halfCore 0.5 at the origin, the core runs from (0, -0.5, 0) to (0, 0.5, 0), and
        // radius 0.5 makes the whole capsule 2 high.
        Vec3 off = rotation[axis] * halfCore;
        return WorldShape::MakeCapsule(position - off, position + off, radius);
    }
    default: return WorldShape::MakeSphere(position, radius);
    }
}

float ShapeDims::Volume() const {
    constexpr float kPi = 3.14159265f;
    switch (type) {
    case WorldShape::Box: return 8.0f * half.x * half.y * half.z;
    // A cylinder of length 2 halfCore plus the two end caps, which make one full sphere.
    case WorldShape::Capsule: return kPi * radius * radius * (2.0f * halfCore + 4.0f / 3.0f * radius);
    default: return 4.0f / 3.0f * kPi * radius * radius * radius;
    }
}

// Clamping keeps the answer on the segment; one too short to give a direction returns a, which
// avoids dividing by zero.
Vec3 ShapeGeometry::ClosestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    if (len2 <= kEps) return a;
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Returns the squared distance and puts the nearest points in c1 and c2. Either segment may be a
// single point; those cases are split off so that neither a nor e is divided by when tiny.
float ShapeGeometry::SegmentSegment(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, Vec3& c1,
                                    Vec3& c2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= kEps && e <= kEps) {
        // both points
    } else if (a <= kEps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments have many nearest pairs or an ill-conditioned quotient, so s
            // starts at 0 and t follows from it.
            s = denom > kEps * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves its segment it is clamped and s solved again for that end. For
            // (0,0,0)-(2,0,0) against (3,1,0)-(3,4,0), s first clamps from 1.5 to 1, t comes out
            // at -1/3 and becomes 0, and s stays 1: the squared distance is 2.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    return glm::dot(c1 - c2, c1 - c2);
}

// Touching counts as overlapping, and a positive margin also accepts shapes that are slightly
// apart.
bool ShapeGeometry::Overlap(const WorldShape& s, const WorldShape& t, float margin) {
    if (!s.isBox() && !t.isBox()) {
        Vec3 c1, c2;
        float r = s.radius + t.radius + margin;
        return SegmentSegment(s.a, s.b, t.a, t.b, c1, c2) <= r * r;
    }
    if (!s.isBox()) {
        float r = s.radius + margin;
        return SegmentBox(s.a, s.b, t).dist2 <= r * r;
    }
    if (!t.isBox()) {
        float r = t.radius + margin;
        return SegmentBox(t.a, t.b, s).dist2 <= r * r;
    }
    // For two boxes a zero or negative margin means the plain test. A positive one grows the half
    // extents, which keeps the corners square and so reaches further than the margin diagonally.
    if (margin <= 0.0f) return BoxBox(s, t, nullptr, nullptr);
    WorldShape grown = s;
    grown.half += Vec3(margin);
    return BoxBox(grown, t, nullptr, nullptr);
}

// Returns the gap between the surfaces, zero when they overlap.
float ShapeGeometry::Closest(const WorldShape& s, const WorldShape& t, Vec3& onS, Vec3& onT) {
    // The nearest points of the cores, moved out by the radii along the line between them.
    if (!s.isBox() && !t.isBox()) {
        Vec3 c1, c2;
        float dist = std::sqrt(SegmentSegment(s.a, s.b, t.a, t.b, c1, c2));
        // The cores meet, so there is no line between them to move along and dividing by dist
        // would fail.
        if (dist < 1e-6f) {
            onS = onT = c1;
            return 0.0f;
        }
        Vec3 n = (c2 - c1) / dist;
        onS = c1 + n * s.radius;
        onT = c2 - n * t.radius;
        return std::max(0.0f, dist - s.radius - t.radius);
    }
    if (!s.isBox() || !t.isBox()) {
        // The segment shape is handled first whichever argument it was; the points are swapped
        // back when written out.
        bool swap = s.isBox();
        const WorldShape& seg = swap ? t : s;
        const WorldShape& box = swap ? s : t;
        SegBox sb = SegmentBox(seg.a, seg.b, box);
        float dist = std::sqrt(sb.dist2);
        Vec3 onSeg = dist < 1e-6f ? sb.onBox : sb.onSegment + (sb.onBox - sb.onSegment) / dist * seg.radius;
        onS = swap ? sb.onBox : onSeg;
        onT = swap ? onSeg : sb.onBox;
        return std::max(0.0f, dist - seg.radius);
    }
    if (BoxBox(s, t, nullptr, nullptr)) {
        // Overlapping boxes have no nearest pair, so both outputs get one point midway between the
        // two projected centres.
        onS = onT = 0.5f * (ClosestPoint(s, t.center) + ClosestPoint(t, s.center));
        return 0.0f;
    }
    // Two separated boxes: alternating projections between convex sets converge to the nearest pair.
    Vec3 x = ClosestPoint(s, t.center), y = x;
    for (int i = 0; i < 24; ++i) {
        y = ClosestPoint(t, x);
        Vec3 nx = ClosestPoint(s, y);
        // Stops once x moves by less than 1e-6. Both points lie on their boxes, so ending early
        // can only overstate the gap.
        if (glm::dot(nx - x, nx - x) < 1e-12f) break;
        x = nx;
    }
    onS = x;
    onT = y;
    return glm::length(x - y);
}

// The normal points from t towards s, and for pairs with at most one box a negative depth means
// they are apart.
void ShapeGeometry::Contact(const WorldShape& s, const WorldShape& t, Vec3& point, Vec3& normal, float& depth) {
    if (!s.isBox() && !t.isBox()) {
        Vec3 c1, c2;
        float dist = std::sqrt(SegmentSegment(s.a, s.b, t.a, t.b, c1, c2));
        // Cores that cross have no nearest direction: part them across both.
        Vec3 axis = s.b - s.a, across = glm::cross(axis, t.b - t.a);
        Vec3 fallback = glm::dot(across, across) > kEps ? glm::normalize(across)
                        : glm::dot(axis, axis) > kEps  ? AnyPerpendicular(glm::normalize(axis))
                                                       : Vec3(0, 1, 0);
        normal = SafeNormal(c1 - c2, fallback);
        depth = s.radius + t.radius - dist;
        // Midway between the two surface points along the normal. For unit spheres s at x = 0 and
        // t at x = 1.5 the normal is -X, the depth 0.5, and the surface points 1 and 0.5 give a
        // point at x = 0.75.
        point = 0.5f * ((c1 - normal * s.radius) + (c2 + normal * t.radius));
        return;
    }
    if (s.isBox() && !t.isBox()) {
        // Reordering puts the box second, so this recurses only once. Depth and point do not
        // depend on the order, but the normal does.
        Contact(t, s, point, normal, depth);
        normal = -normal;
        return;
    }
    if (!s.isBox()) {
        SegBox sb = SegmentBox(s.a, s.b, t);
        float dist = glm::length(sb.onSegment - sb.onBox);
        // The core is outside the box, so the line between the nearest points is a reliable
        // normal.
        if (sb.dist2 > 1e-10f && dist > 1e-6f) {
            normal = (sb.onSegment - sb.onBox) / dist;
            depth = s.radius - dist;
            point = sb.onBox;
            return;
        }
        // The core reaches into the box: push it out through the face that frees the whole core
        // soonest (both ends past the face plane by the radius).
        Vec3 e0 = ToLocal(t, s.a), e1 = ToLocal(t, s.b);
        int axis = 0;
        float sign = 1.0f, least = kInf;
        for (int i = 0; i < 3; ++i)
            for (float sg : {-1.0f, 1.0f}) {
                // The end lying deepest behind the face decides. With half extent 1, radius 0.5
                // and ends at 0.8 and 2 along an axis, leaving by the positive face needs 0.5 + 1
                // - 0.8 = 0.7.
                float need = s.radius + t.half[i] - std::min(sg * e0[i], sg * e1[i]);
                if (need < least) {
                    least = need;
                    axis = i;
                    sign = sg;
                }
            }
        normal = t.axes[axis] * sign;
        depth = least;
        Vec3 onFace = sb.localSeg;
        onFace[axis] = sign * t.half[axis];
        point = ToWorld(t, ClampToBox(onFace, t.half));
        return;
    }
    Vec3 axis(0, 1, 0);
    float d = 0.0f;
    // BoxBox gives the axis from s to t, so it is negated to keep the convention. If the boxes are
    // apart, the defaults remain and depth is 0.
    BoxBox(s, t, &axis, &d);
    normal = -axis;
    depth = d;
    point = 0.5f * (ClosestPoint(s, t.center) + ClosestPoint(t, s.center));
}

// The shape is solid: a point already inside comes back unchanged, which also avoids dividing by
// zero for a point on the core.
Vec3 ShapeGeometry::ClosestPoint(const WorldShape& s, const Vec3& p) {
    if (s.isBox()) return ToWorld(s, ClampToBox(ToLocal(s, p), s.half));
    Vec3 q = ClosestOnSegment(s.a, s.b, p);
    Vec3 d = p - q;
    float len2 = glm::dot(d, d);
    if (len2 <= s.radius * s.radius) return p;
    return q + d * (s.radius / std::sqrt(len2));
}

void ShapeGeometry::Aabb(const WorldShape& s, Vec3& min, Vec3& max) {
    if (s.isBox()) {
        Vec3 e(0.0f);
        // Summing the absolute axes scaled by the half extents gives the reach along the world
        // axes. A cube of half extent 1 turned 45 degrees about Z reaches 0.707 + 0.707 = 1.414 in
        // X and Y.
        for (int i = 0; i < 3; ++i) e += glm::abs(s.axes[i]) * s.half[i];
        min = s.center - e;
        max = s.center + e;
        return;
    }
    min = glm::min(s.a, s.b) - Vec3(s.radius);
    max = glm::max(s.a, s.b) + Vec3(s.radius);
}

// Radius 0 makes this a ray cast. On a miss hit is left untouched; for a box, the distance needs
// no conversion because changing frames keeps lengths.
bool ShapeGeometry::SphereCast(const WorldShape& s, const Vec3& origin, const Vec3& dir, float radius,
                               float maxDistance, ShapeHit& hit) {
    if (s.isBox()) {
        float t;
        Vec3 n, p;
        if (!RayRoundedBox(ToLocal(s, origin), ToLocalDir(s, dir), s.half, radius, maxDistance, t, n, p)) return false;
        hit.distance = t;
        hit.normal = s.axes * n;
        hit.point = ToWorld(s, p);
        return true;
    }
    return SweepSphereCapsule(origin, dir, radius, s.a, s.b, s.radius, maxDistance, hit);
}

bool ShapeGeometry::CapsuleCast(const WorldShape& s, const Vec3& p1, const Vec3& p2, float radius, const Vec3& dir,
                                float maxDistance, ShapeHit& hit) {
    if (s.type == WorldShape::Sphere) {
        // The sphere meets the swept capsule where the capsule, swept backwards, meets its centre.
        ShapeHit back;
        if (!SweepSphereCapsule(s.center, -dir, 0.0f, p1, p2, radius + s.radius, maxDistance, back)) return false;
        // Moves the caster's core to the moment of contact; its nearest point to the sphere's
        // centre gives a normal pointing from the target to the caster.
        Vec3 q = ClosestOnSegment(p1 + dir * back.distance, p2 + dir * back.distance, s.center);
        hit.distance = back.distance;
        hit.normal = SafeNormal(q - s.center, -dir);
        hit.point = s.center + hit.normal * s.radius;
        return true;
    }
    // Conservative advancement: the plane through the nearest points separates the shapes, so the
    // caster may travel (gap / closing speed) before it can touch.
    WorldShape caster = WorldShape::MakeCapsule(p1, p2, radius);
    Vec3 onC, onS;
    float gap = Closest(caster, s, onC, onS);
    // Shapes that touch or overlap at the start report no hit, as in the sphere sweeps.
    if (gap <= 1e-5f) return false;
    float t = 0.0f;
    Vec3 n = SafeNormal(onC - onS, -dir);
    for (int i = 0; i < 48; ++i) {
        // n points from the target to the caster, so this is the speed at which the gap shrinks.
        // Moving along or away from the separating plane can never bring them together.
        float closing = -glm::dot(dir, n);
        if (closing <= 1e-6f) return false;
        // A gap of 2 closing at 0.5 per unit travelled allows a step of 4.
        t += gap / closing;
        if (t > maxDistance) return false;
        caster.a = p1 + dir * t;
        caster.b = p2 + dir * t;
        caster.center = 0.5f * (caster.a + caster.b);
        gap = Closest(caster, s, onC, onS);
        if (gap < 1e-4f) break;
        // The old normal is kept when the points are too close to give a new one.
        n = SafeNormal(onC - onS, n);
    }
    // The steps can run out before the gap closes, as on grazing paths; what is still further
    // apart than this counts as a miss.
    if (gap > 1e-2f) return false;
    hit.distance = t;
    hit.point = onS;
    hit.normal = n;
    return true;
}

} // namespace engine
