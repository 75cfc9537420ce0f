// Small value types shared by the whole platform layer: points, rectangles,
// colours and 2D affine transforms.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace mesin {

// Equality is exact, with no tolerance: points reached by different arithmetic may differ in the
// last bit.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
    constexpr Vec2 pos() const { return {x, y}; }
    constexpr Vec2 size() const { return {w, h}; }
    constexpr Vec2 end() const { return {x + w, y + h}; }
    constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // Left and top edges belong to the rectangle, right and bottom do not. Of two neighbours, x
    // 0..10 and 10..20, a point at x = 10 is therefore in the second only.
    constexpr bool has_point(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    constexpr bool empty() const { return w <= 0 || h <= 0; }
    // The later start and the earlier end bound the overlap on each axis: x 0..10 with 6..20 gives
    // x = 6, w = 4. Rectangles that only touch, or lie apart, get size 0 rather than a negative
    // one.
    constexpr Rect intersection(const Rect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
        if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool intersects(const Rect& o) const { return !intersection(o).empty(); }
    // A negative d shrinks and does not stop at 0: w = 4 with d = -3 gives w = -2, which empty()
    // counts as empty.
    constexpr Rect grown(float d) const { return {x - d, y - d, w + 2 * d, h + 2 * d}; }
    constexpr bool operator==(const Rect&) const = default;
};

struct IRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const IRect&) const = default;
};

// Colour with real components 0..1 (r, g, b, a), as the interface code uses them.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color with_alpha(float na) const { return {r, g, b, na}; }
    constexpr bool operator==(const Color&) const = default;
    // Clamped first, because the cast to a byte would wrap values out of range, then rounded to
    // the nearest: 0.5 gives 127.5 and becomes 128. Rounding also brings a byte that went through
    // rgba8() back to itself.
    static uint8_t to8(float v) { return (uint8_t)std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f); }
    uint8_t r8() const { return to8(r); }
    uint8_t g8() const { return to8(g); }
    uint8_t b8() const { return to8(b); }
    uint8_t a8() const { return to8(a); }
};

namespace colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color transparent{0, 0, 0, 0};
}  // namespace colors

// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
// Composition follows the usual "parent * child" order: (P * C)(p) = P(C(p)).
struct Transform2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Transform2D identity() { return {}; }
    static constexpr Transform2D translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr Transform2D scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // A positive angle turns the x axis towards the y axis: a quarter turn takes (1, 0) to (0, 1),
    // clockwise where y points down.
    static Transform2D rotation(float radians) {
        float cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // x' = x + kx*y, y' = y + ky*x
    static constexpr Transform2D shearing(float kx, float ky) { return {1, ky, kx, 1, 0, 0}; }

    // The transform whose x axis, y axis and origin are the given vectors.
    static constexpr Transform2D from_axes(Vec2 x_axis, Vec2 y_axis, Vec2 origin) {
        return {x_axis.x, x_axis.y, y_axis.x, y_axis.y, origin.x, origin.y};
    }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the translation, for directions and distances, which do not depend on the origin.
    constexpr Vec2 apply_vector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The right operand acts first: translation(10, 0) * scaling(2, 2) takes x = 3 to 16, the
    // other order takes it to 26.
    constexpr Transform2D operator*(const Transform2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,
                a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float determinant() const { return a * d - b * c; }
    Transform2D inverse() const {
        float det = determinant();
        // A transform that flattens the plane has no inverse. The identity comes back instead,
        // with no signal to the caller.
        if (std::fabs(det) < 1e-12f) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation has to pass through the inverted matrix: scale 2 with tx = 10 inverts to
        // scale 0.5 with tx = -5, which takes 16 back to 3.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // True when the transform only translates and scales (no rotation or shear),
    // so an axis-aligned rectangle stays axis-aligned.
    constexpr bool is_axis_aligned() const { return b == 0 && c == 0; }
    constexpr bool operator==(const Transform2D&) const = default;
};

}  // namespace mesin
