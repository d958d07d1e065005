/*
 * Collects triangles corner by corner and welds them into an indexed mesh at the end. Shape
 * methods work out points in local space and pass them to Face3, which applies the top of the
 * transform stack, fixes the winding from an outward hint and calls Emit to append corners to four
 * parallel arrays. Spheres, capsules, tori and frustums are profiles spun by AddLathe. Colour,
 * texturing, smoothing and detail are builder state read while a shape is added, so they must be
 * set before it. Build leaves the collected corners in place.
 */
#include "engine/render/MeshBuilder.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace engine {

namespace {
constexpr float kTau = 6.28318530718f;

Vec3 FacetNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    return len > 1e-12f ? n / len : Vec3(0, 1, 0);
}
} // namespace

MeshBuilder::MeshBuilder() { stack_.push_back(Mat4(1.0f)); }

// Composes with the current top, so a child transform applies first and its parents after it.
void MeshBuilder::PushTransform(const Mat4& m) { stack_.push_back(stack_.back() * m); }

void MeshBuilder::PushTransform(const Vec3& p, const Quat& r, const Vec3& s) {
    PushTransform(glm::translate(Mat4(1.0f), p) * glm::mat4_cast(r) * glm::scale(Mat4(1.0f), s));
}

void MeshBuilder::PopTransform() {
    // The bottom entry is the constructor's identity and must stay, because Point and Dir read
    // stack_.back() without checking.
    if (stack_.size() <= 1) {
        Log::Warning("MeshBuilder: PopTransform without a matching PushTransform");
        return;
    }
    stack_.pop_back();
}

Vec3 MeshBuilder::Point(const Vec3& p) const { return Vec3(stack_.back() * Vec4(p, 1.0f)); }

// Under scale (2, 1, 1) the direction (1, 1, 0) becomes (0.5, 1, 0) before normalising, which
// stays at right angles to the stretched surface. Taking the 3x3 part leaves translation out.
Vec3 MeshBuilder::Dir(const Vec3& d) const {
    // Directions go through the inverse transpose (right under non-uniform scale).
    Mat3 m = glm::transpose(glm::inverse(Mat3(stack_.back())));
    Vec3 r = m * d;
    float len = glm::length(r);
    return len > 1e-12f ? r / len : d;
}

// Expects a point and normal already transformed. The four arrays grow together, three entries per
// triangle, as Warp and Build rely on; without texturing the uv is zeroed, so it cannot keep Build
// from welding corners.
void MeshBuilder::Emit(const Vec3& p, const Vec3& n, const Vec2& uv) {
    positions_.push_back(p);
    normals_.push_back(n);
    uvs_.push_back(textured_ ? uv : Vec2(0.0f));
    colors_.push_back(color_);
}

// Callers may list the corners in either direction: if the facet normal opposes outward, two
// corners swap, which also repairs the winding under a mirroring transform.
void MeshBuilder::Face3(const Vec3 p[3], const Vec3 n[3], const Vec2 uv[3], const Vec3& outward) {
    Vec3 a = Point(p[0]), b = Point(p[1]), c = Point(p[2]);
    Vec3 out = Dir(outward);
    Vec3 fn = FacetNormal(a, b, c);
    if (glm::length(glm::cross(b - a, c - a)) < 1e-12f) return; // degenerate (cone tips)
    int order[3] = {0, 1, 2};
    if (glm::dot(fn, out) < 0.0f) {
        std::swap(order[1], order[2]);
        fn = -fn;
    }
    const Vec3 pts[3] = {a, b, c};
    // Indexing by k keeps each corner's normal and uv with its point after the swap.
    for (int k : order) Emit(pts[k], smooth_ ? Dir(n[k]) : fn, uv[k]);
}

void MeshBuilder::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward) {
    const Vec3 p[3] = {a, b, c};
    const Vec3 n[3] = {outward, outward, outward};
    const Vec2 uv[3] = {{0, 0}, {0, 1}, {1, 1}};
    Face3(p, n, uv, outward);
}

// The corners must run round the edge in order, since the quad is cut along a to c. Using outward
// as the normal of each corner keeps the quad flat even with smoothing on.
void MeshBuilder::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward) {
    const Vec3 n[3] = {outward, outward, outward};
    const Vec3 p1[3] = {a, b, c};
    const Vec2 uv1[3] = {{0, 0}, {0, 1}, {1, 1}};
    Face3(p1, n, uv1, outward);
    const Vec3 p2[3] = {a, c, d};
    const Vec2 uv2[3] = {{0, 0}, {1, 1}, {1, 0}};
    Face3(p2, n, uv2, outward);
}

void MeshBuilder::AddBox(const Vec3& size) { AddRoundedBox(size, 0.0f, 0); }

// Rounds down unless the fraction is at least 0.75: at detail 0.5, 7 gives 3 (3.5 + 0.25 floored);
// at detail 0.75, 5 gives 4 (3.75 + 0.25). At full detail the count passes through unchanged, even
// below minimum.
int MeshBuilder::Detailed(int count, int minimum) const {
    if (detail_ >= 1.0f) return count;
    return std::max(minimum, static_cast<int>(std::floor(count * detail_ + 0.25f)));
}

void MeshBuilder::SetDetail(float detail) { detail_ = std::clamp(detail, 0.1f, 1.0f); }

// Builds 6 faces, 12 edge bevels and 8 corner triangles: 12 + 24 + 8 = 44 triangles. With half 1
// and inner 0.75, the corner (+, +, +) yields (1, 0.75, 0.75), (0.75, 1, 0.75) and (0.75, 0.75, 1)
// for axes 0, 1 and 2.
void MeshBuilder::AddChamferedBox(const Vec3& half, const Vec3& inner) {
    // Each corner of the inner box pushed out along one axis: P(axis) for the 8 corners.
    auto P = [&](int axis, float sx, float sy, float sz) {
        Vec3 s(sx, sy, sz);
        Vec3 p = inner * s;
        p[axis] = half[axis] * s[axis];
        return p;
    };
    for (int axis = 0; axis < 3; ++axis) {
        const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
        for (float sign : {-1.0f, 1.0f}) {
            auto corner = [&](float su, float sv) {
                Vec3 s(0.0f);
                s[axis] = sign;
                s[ua] = su;
                s[va] = sv;
                return P(axis, s.x, s.y, s.z);
            };
            Vec3 out(0.0f);
            out[axis] = sign;
            AddQuad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), out);
            // The bevel towards the next axis, once per pair of faces.
            for (float sn : {-1.0f, 1.0f}) {
                // a and b are the two ends of the edge along va. Pairing an axis with just its
                // successor gives 3 pairs times 4 sign choices, the 12 edges without repeats.
                Vec3 a(0.0f), b(0.0f);
                a[axis] = sign, a[ua] = sn, a[va] = -1;
                b[axis] = sign, b[ua] = sn, b[va] = 1;
                Vec3 edgeOut(0.0f);
                edgeOut[axis] = sign;
                edgeOut[ua] = sn;
                AddQuad(P(axis, a.x, a.y, a.z), P(ua, a.x, a.y, a.z), P(ua, b.x, b.y, b.z), P(axis, b.x, b.y, b.z),
                        edgeOut);
            }
        }
    }
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                AddTriangle(P(0, sx, sy, sz), P(1, sx, sy, sz), P(2, sx, sy, sz), Vec3(sx, sy, sz));
}

void MeshBuilder::AddRoundedBox(const Vec3& size, float radius, int segments) {
    segments = Detailed(segments, 0);
    const Vec3 half = size * 0.5f;
    // A radius beyond the smallest half extent would turn inner negative and upset the clamps
    // below; size (2, 1, 4) allows 0.5 at most.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    if (radius <= 1e-5f) segments = 0;
    segments = std::max(0, segments);
    const Vec3 inner = half - Vec3(radius);
    if (segments == 1) {
        // One bevel facet per edge: 44 triangles instead of a grid of 108.
        AddChamferedBox(half, inner);
        return;
    }
    // Samples along one axis of a face: the bevel, one flat span, the other bevel.
    auto samples = [&](float h, float in, std::vector<float>& out) {
        out.clear();
        if (segments == 0) {
            out = {-h, h};
            return;
        }
        // For h = 1, in = 0.75 and 2 segments this gives -1, -0.875, -0.75, then 0.75, 0.875, 1.
        // If the radius uses up the half extent, the middle span has no width and Face3 drops its
        // cells.
        for (int i = 0; i <= segments; ++i) out.push_back(-h + (h - in) * i / segments);
        for (int i = 0; i <= segments; ++i) out.push_back(in + (h - in) * i / segments);
    };
    // Moves a grid point to the given radius from the nearest point of the inner box. In the flat
    // middle of a face that changes nothing; along edges and corners it makes the curve.
    auto project = [&](Vec3 p) {
        Vec3 c = glm::clamp(p, -inner, inner);
        Vec3 d = p - c;
        float len = glm::length(d);
        return len > 1e-7f ? c + d / len * radius : p;
    };
    std::vector<float> su, sv;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            samples(half[ua], inner[ua], su);
            samples(half[va], inner[va], sv);
            for (size_t i = 0; i + 1 < su.size(); ++i) {
                for (size_t j = 0; j + 1 < sv.size(); ++j) {
                    Vec3 q[4];
                    const float us[4] = {su[i], su[i + 1], su[i + 1], su[i]};
                    const float vs[4] = {sv[j], sv[j], sv[j + 1], sv[j + 1]};
                    Vec2 uv[4];
                    for (int k = 0; k < 4; ++k) {
                        Vec3 p(0.0f);
                        p[axis] = sign * half[axis];
                        p[ua] = us[k];
                        p[va] = vs[k];
                        q[k] = project(p);
                        uv[k] = Vec2((us[k] / half[ua]) * 0.5f + 0.5f, (vs[k] / half[va]) * 0.5f + 0.5f);
                    }
                    Vec3 centre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
                    Vec3 out = centre - glm::clamp(centre, -inner, inner);
                    // With no radius the centre lies on the inner box itself, leaving no
                    // direction, so the face axis stands in.
                    if (glm::dot(out, out) < 1e-12f) out[axis] = sign;
                    Vec3 n[3];
                    const Vec3 t1[3] = {q[0], q[1], q[2]};
                    const Vec2 u1[3] = {uv[0], uv[1], uv[2]};
                    // The small push along out keeps normalize away from a zero vector when the
                    // radius is 0.
                    for (int k = 0; k < 3; ++k) n[k] = glm::normalize(t1[k] - glm::clamp(t1[k], -inner, inner) + out * 1e-4f);
                    Face3(t1, n, u1, out);
                    const Vec3 t2[3] = {q[0], q[2], q[3]};
                    const Vec2 u2[3] = {uv[0], uv[2], uv[3]};
                    for (int k = 0; k < 3; ++k) n[k] = glm::normalize(t2[k] - glm::clamp(t2[k], -inner, inner) + out * 1e-4f);
                    Face3(t2, n, u2, out);
                }
            }
        }
    }
}

// Lies in the XZ plane, centred on the origin, with size.y as depth. Four divisions give 16 cells
// and 32 triangles; SetDetail has no effect here.
void MeshBuilder::AddPlane(const Vec2& size, int divisions) {
    divisions = std::max(1, divisions);
    const Vec3 up(0, 1, 0);
    for (int i = 0; i < divisions; ++i) {
        for (int j = 0; j < divisions; ++j) {
            float u0 = static_cast<float>(i) / divisions, u1 = static_cast<float>(i + 1) / divisions;
            float v0 = static_cast<float>(j) / divisions, v1 = static_cast<float>(j + 1) / divisions;
            auto P = [&](float u, float v) { return Vec3((u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y); };
            const Vec3 n[3] = {up, up, up};
            const Vec3 a[3] = {P(u0, v0), P(u0, v1), P(u1, v1)};
            const Vec2 ua[3] = {{u0, v0}, {u0, v1}, {u1, v1}};
            Face3(a, n, ua, up);
            const Vec3 b[3] = {P(u0, v0), P(u1, v1), P(u1, v0)};
            const Vec2 ub[3] = {{u0, v0}, {u1, v1}, {u1, v0}};
            Face3(b, n, ub, up);
        }
    }
}

// Spins a profile around Y, with x as the radius and y as the height. The outside lies to the
// right of the direction of travel, so an outer wall runs upwards: from (1, 0) to (1, 2) the span
// normal is (1, 0). A closed profile also joins the last point to the first.
void MeshBuilder::AddLathe(const std::vector<Vec2>& profile, int segments, bool closed) {
    segments = std::max(3, Detailed(segments, std::min(segments, 4)));
    const size_t n = profile.size();
    if (n < 2) return;
    const size_t spans = closed ? n : n - 1;
    // Smooth normals per profile point: average of the adjacent span normals.
    auto spanNormal = [&](size_t s) {
        Vec2 a = profile[s], b = profile[(s + 1) % n];
        Vec2 d = b - a;
        Vec2 nn(d.y, -d.x);
        float len = glm::length(nn);
        return len > 1e-9f ? nn / len : Vec2(0, 1);
    };
    for (size_t s = 0; s < spans; ++s) {
        const Vec2 a = profile[s], b = profile[(s + 1) % n];
        const Vec2 sn = spanNormal(s);
        auto pointNormal = [&](size_t i) {
            Vec2 acc(0.0f);
            // The ends of an open profile have one neighbouring span and take its normal alone; a
            // closed one wraps round.
            if (closed || i > 0) acc += spanNormal((i + n - 1) % n);
            if (closed || i + 1 < n) acc += spanNormal(i % n);
            float len = glm::length(acc);
            return len > 1e-9f ? acc / len : sn;
        };
        const Vec2 na = pointNormal(s), nb = pointNormal((s + 1) % n);
        for (int k = 0; k < segments; ++k) {
            float t0 = kTau * k / segments, t1 = kTau * (k + 1) / segments;
            Vec3 r0(std::cos(t0), 0, std::sin(t0)), r1(std::cos(t1), 0, std::sin(t1));
            Vec3 p00 = r0 * a.x + Vec3(0, a.y, 0), p01 = r1 * a.x + Vec3(0, a.y, 0);
            Vec3 p10 = r0 * b.x + Vec3(0, b.y, 0), p11 = r1 * b.x + Vec3(0, b.y, 0);
            Vec3 rm(std::cos((t0 + t1) * 0.5f), 0, std::sin((t0 + t1) * 0.5f));
            Vec3 out = rm * sn.x + Vec3(0, sn.y, 0);
            Vec3 n00 = r0 * na.x + Vec3(0, na.y, 0), n01 = r1 * na.x + Vec3(0, na.y, 0);
            Vec3 n10 = r0 * nb.x + Vec3(0, nb.y, 0), n11 = r1 * nb.x + Vec3(0, nb.y, 0);
            float u0 = static_cast<float>(k) / segments, u1 = static_cast<float>(k + 1) / segments;
            float v0 = static_cast<float>(s) / spans, v1 = static_cast<float>(s + 1) / spans;
            // Where a profile point sits on the axis, two of the four corners coincide; one of the
            // two triangles then has no area and Face3 drops it, leaving a fan.
            const Vec3 p1[3] = {p00, p10, p11};
            const Vec3 q1[3] = {n00, n10, n11};
            const Vec2 w1[3] = {{u0, v0}, {u0, v1}, {u1, v1}};
            Face3(p1, q1, w1, out);
            const Vec3 p2[3] = {p00, p11, p01};
            const Vec3 q2[3] = {n00, n11, n01};
            const Vec2 w2[3] = {{u0, v0}, {u1, v1}, {u1, v0}};
            Face3(p2, q2, w2, out);
        }
    }
}

void MeshBuilder::AddCylinder(float radius, float height, int segments) { AddFrustum(radius, radius, height, segments); }

void MeshBuilder::AddFrustum(float r0, float r1, float height, int segments) {
    float h = height * 0.5f;
    // Hard edges at the rims: build caps and side as separate lathes.
    bool was = smooth_;
    // In one profile, pointNormal would blend cap and side normals at the rim. The caps are built
    // with smoothing off; the side gets the caller's setting back.
    smooth_ = false;
    AddLathe({{0, -h}, {r0, -h}}, segments);
    if (r1 > 1e-6f) AddLathe({{r1, h}, {0, h}}, segments);
    smooth_ = was;
    AddLathe({{r0, -h}, {r1, h}}, segments);
}

void MeshBuilder::AddSphere(float radius, int segments, int rings) {
    rings = std::max(2, Detailed(rings, 2));
    std::vector<Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        // Runs from the bottom pole to the top, -90 to 90 degrees, the direction AddLathe needs
        // for outward normals. Two rings give -90, 0 and 90.
        float a = -kTau / 4 + kTau / 2 * i / rings;
        profile.emplace_back(std::cos(a) * radius, std::sin(a) * radius);
    }
    // The cosine of a rounded quarter turn is not exactly 0; pinning the poles to the axis lets
    // Face3 recognise the empty triangles there.
    profile.front().x = 0.0f;
    profile.back().x = 0.0f;
    AddLathe(profile, segments);
}

void MeshBuilder::AddCapsule(float radius, float height, int segments, int rings) {
    rings = std::max(1, Detailed(rings, 1));
    // The height includes both caps: radius 0.5 and height 2 leave half = 0.5, so the poles sit at
    // -1 and 1. A height under two radii gives half = 0.
    float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        float a = -kTau / 4 + kTau / 4 * i / rings;
        profile.emplace_back(std::cos(a) * radius, std::sin(a) * radius - half);
    }
    for (int i = 0; i <= rings; ++i) {
        float a = kTau / 4 * i / rings;
        profile.emplace_back(std::cos(a) * radius, std::sin(a) * radius + half);
    }
    profile.front().x = 0.0f;
    profile.back().x = 0.0f;
    AddLathe(profile, segments);
}

void MeshBuilder::AddTorus(float major, float minor, int segments, int sides) {
    sides = std::max(3, Detailed(sides, 3));
    std::vector<Vec2> profile;
    // Stops one short of the full circle, because the closed lathe adds the joining span itself.
    for (int i = 0; i < sides; ++i) {
        float a = -kTau / 4 + kTau * i / sides;
        profile.emplace_back(major + std::cos(a) * minor, std::sin(a) * minor);
    }
    AddLathe(profile, segments, true);
}

// Starts from an icosahedron and splits each triangle into four per level: 20, 80, 320, up to 5120
// at level 4.
void MeshBuilder::AddIcosphere(float radius, int subdivisions) {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3& p : v) p = glm::normalize(p);
    std::vector<glm::ivec3> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                                 {11, 10, 2}, {10, 7, 6}, {7, 1, 8},   {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                                 {3, 8, 9},  {4, 9, 5},  {2, 4, 11},  {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    if (detail_ < 0.75f) subdivisions -= 1;
    for (int s = 0; s < std::clamp(subdivisions, 0, 4); ++s) {
        std::vector<glm::ivec3> next;
        std::vector<std::pair<uint64_t, int>> mids;
        auto mid = [&](int a, int b) {
            // The smaller index goes in the high half, so edges a-b and b-a find the same midpoint
            // and neighbouring triangles share it.
            uint64_t key = (static_cast<uint64_t>(std::min(a, b)) << 32) | static_cast<uint32_t>(std::max(a, b));
            for (auto& [k, i] : mids)
                if (k == key) return i;
            v.push_back(glm::normalize((v[static_cast<size_t>(a)] + v[static_cast<size_t>(b)]) * 0.5f));
            mids.emplace_back(key, static_cast<int>(v.size()) - 1);
            return static_cast<int>(v.size()) - 1;
        };
        for (const auto& tri : f) {
            int a = mid(tri.x, tri.y), b = mid(tri.y, tri.z), c = mid(tri.z, tri.x);
            next.insert(next.end(), {{tri.x, a, c}, {tri.y, b, a}, {tri.z, c, b}, {a, b, c}});
        }
        f.swap(next);
    }
    for (const auto& tri : f) {
        const Vec3 p[3] = {v[static_cast<size_t>(tri.x)] * radius, v[static_cast<size_t>(tri.y)] * radius,
                           v[static_cast<size_t>(tri.z)] * radius};
        const Vec3 n[3] = {glm::normalize(p[0]), glm::normalize(p[1]), glm::normalize(p[2])};
        const Vec2 uv[3] = {{0, 0}, {0, 1}, {1, 1}};
        Face3(p, n, uv, p[0] + p[1] + p[2]);
    }
}

// Flattens the sub-meshes into this builder. Corners go straight to Emit, so the source's corner
// order and normals are used and smoothing has no say.
void MeshBuilder::AddMesh(const Mesh& mesh) {
    const auto& vp = mesh.vertices();
    const auto& vn = mesh.normals();
    const auto& vu = mesh.uv();
    const auto& vc = mesh.colors();
    const Color base = color_;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            for (int k = 0; k < 3; ++k) {
                uint32_t idx = tris[i + static_cast<size_t>(k)];
                // Emit reads color_, so it is set per corner to the builder's colour times the
                // vertex colour and restored after the loop.
                color_ = base * (idx < vc.size() ? vc[idx] : Colors::white);
                Emit(Point(vp[idx]), Dir(idx < vn.size() ? vn[idx] : Vec3(0, 1, 0)), idx < vu.size() ? vu[idx] : Vec2(0.0f));
            }
        }
    }
    color_ = base;
}

// Applies fn to corners already in builder space, starting at from, which should be a multiple of
// 3 because normals are rebuilt triangle by triangle. Smooth normals in that range become facet
// normals. fn must return the same result for the same point, or touching triangles come apart.
void MeshBuilder::Warp(int from, const std::function<Vec3(const Vec3&)>& fn) {
    from = std::clamp(from, 0, vertexCount());
    for (size_t i = static_cast<size_t>(from); i < positions_.size(); ++i) positions_[i] = fn(positions_[i]);
    for (size_t i = static_cast<size_t>(from); i + 2 < positions_.size(); i += 3) {
        Vec3 n = FacetNormal(positions_[i], positions_[i + 1], positions_[i + 2]);
        normals_[i] = normals_[i + 1] = normals_[i + 2] = n;
    }
}

// An untextured AddBox in one colour has 36 corners: sharing gives 8 vertices, otherwise 24, four
// per face.
std::shared_ptr<Mesh> MeshBuilder::Build(std::string name, bool shareCorners) const {
    // Weld equal vertices: with `shareCorners` every corner of one position, colour and uv is
    // shaded once (normals averaged; facets come back from the "Lit Flat" shader's screen
    // derivatives), otherwise only corners equal in every attribute merge (coplanar facets).
    struct Key {
        const MeshBuilder* b;
        size_t i;
    };
    auto bits = [](float v) {
        uint32_t u;
        std::memcpy(&u, &v, sizeof(u));
        return static_cast<size_t>(u);
    };
    auto hash = [&](const Key& k) {
        const Vec3& p = k.b->positions_[k.i];
        const Color& c = k.b->colors_[k.i];
        // Alpha, uv and normal are left out of the hash; equal settles those.
        return bits(p.x) * 73856093u ^ bits(p.y) * 19349663u ^ bits(p.z) * 83492791u ^ bits(c.r + 2 * c.g + 4 * c.b);
    };
    auto equal = [&](const Key& a, const Key& c) {
        const MeshBuilder* b = a.b;
        bool same = b->positions_[a.i] == b->positions_[c.i] && b->colors_[a.i] == b->colors_[c.i] &&
                    b->uvs_[a.i] == b->uvs_[c.i];
        if (!shareCorners) same = same && b->normals_[a.i] == b->normals_[c.i];
        return same;
    };
    std::unordered_map<Key, uint32_t, decltype(hash), decltype(equal)> seen(positions_.size() * 2 + 1, hash, equal);
    std::vector<Vec3> pos, nor;
    std::vector<Vec2> uv;
    std::vector<Color> col;
    std::vector<uint32_t> idx;
    idx.reserve(positions_.size());
    for (size_t i = 0; i < positions_.size(); ++i) {
        auto [it, fresh] = seen.emplace(Key{this, i}, static_cast<uint32_t>(pos.size()));
        if (fresh) {
            pos.push_back(positions_[i]);
            nor.push_back(normals_[i]);
            uv.push_back(uvs_[i]);
            col.push_back(colors_[i]);
        } else if (shareCorners) {
            // Added without weighting by area, unlike Mesh::RecalculateNormals.
            nor[it->second] += normals_[i];
        }
        idx.push_back(it->second);
    }
    if (shareCorners)
        for (Vec3& n : nor) n = glm::length(n) > 1e-9f ? glm::normalize(n) : Vec3(0, 1, 0);
    auto m = std::make_shared<Mesh>(std::move(name));
    // Vertices go in first, because SetTriangles rejects indices past the current vertex count.
    m->SetVertices(std::move(pos));
    m->SetNormals(std::move(nor));
    m->SetUVs(std::move(uv));
    m->SetColors(std::move(col));
    m->SetTriangles(std::move(idx));
    return m;
}

} // namespace engine
