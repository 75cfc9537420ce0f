/*
 * Builds, draws and evaluates a pad of four arms. The constructor shapes the upper arm once and
 * turns it into the others, stored under the same direction numbers as _arah, so _draw need only
 * shift them to the centre. has_point limits the touchable area and _nilai picks the direction.
 */
#include "kontrol/tombol_arah.h"

#include <algorithm>
#include <cmath>

#include "mesin/canvas.h"

namespace kontrol {

using namespace mesin;

namespace {

float panjang(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Turns by d quarter turns clockwise (y down).
Vec2 putar(Vec2 p, int d) {
    // One turn takes (0, -64), up, to (64, 0), right, which matches directions 0 and 1.
    for (int i = 0; i < d; ++i) p = {-p.y, p.x};
    return p;
}

// The polygon with every corner rounded by a quadratic curve (7 samples).
std::vector<Vec2> bulatkan(const std::vector<Vec2>& poly, float r) {
    std::vector<Vec2> out;
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 prev = poly[(i + n - 1) % n], cur = poly[i], next = poly[(i + 1) % n];
        Vec2 a = prev - cur, b = next - cur;
        float la = panjang(a), lb = panjang(b);
        // Taking at most half of each side keeps the curves of neighbouring corners from
        // overlapping. Neighbouring points must differ, as a side of length 0 would divide by
        // zero.
        float ra = std::min(r, la * 0.5f), rb = std::min(r, lb * 0.5f);
        Vec2 p0 = cur + a * (ra / la), p2 = cur + b * (rb / lb);
        for (int k = 0; k <= 6; ++k) {
            float t = k / 6.0f, u = 1 - t;
            out.push_back(p0 * (u * u) + cur * (2 * u * t) + p2 * (t * t));
        }
    }
    return out;
}

}  // namespace

TombolArah::TombolArah() {
    set_custom_minimum_size({SISI, SISI});
    float h = LEBAR_LENGAN / 2, tepi = SISI / 2;
    // The arm spans 33 to either side from 90 to 45 above the centre, then narrows to a point 12
    // short of it.
    std::vector<Vec2> atas = {{-h, -tepi}, {h, -tepi}, {h, -45}, {0, -CELAH}, {-h, -45}};
    std::vector<Vec2> bulat = bulatkan(atas, SUDUT_BULAT);
    for (int d = 0; d < 4; ++d) {
        _lengan[(size_t)d].reserve(bulat.size());
        for (Vec2 p : bulat) _lengan[(size_t)d].push_back(putar(p, d));
    }
    _tmp.reserve(bulat.size());
}

bool TombolArah::has_point(Vec2 local) const {
    Vec2 v = local - _tengah();
    // Two crossed bars reaching 39 from their axis, 6 more than the drawn arms: (38, 80) is
    // inside, (50, 50) is not.
    float ax = std::fabs(v.x), ay = std::fabs(v.y), lebar = LEBAR_LENGAN / 2 + 6, tepi = SISI / 2;
    return (ax <= lebar && ay <= tepi) || (ay <= lebar && ax <= tepi);
}

void TombolArah::_nilai(Vec2 p) {
    Vec2 v = p - _tengah();
    // A press that begins in the dead centre gives no direction until the pointer moves 14 pixels
    // out.
    if (panjang(v) >= TENGAH_MATI) _set_arah(pilih_arah(_arah, v));
}

void TombolArah::_draw(Canvas& c) {
    Vec2 m = _tengah();
    for (int d = 0; d < 4; ++d) {
        bool tekan = d == _arah;
        const auto& arm = _lengan[(size_t)d];
        // Only a raised arm casts a shadow, so the pressed one looks pushed in.
        if (!tekan) {
            _tmp.clear();
            for (Vec2 p : arm) _tmp.push_back(m + p + Vec2{0, 3});
            c.fill_polygon(_tmp, Color(0, 0, 0, 0.3f));
        }
        _tmp.clear();
        for (Vec2 p : arm) _tmp.push_back(m + p);
        c.fill_polygon(_tmp, tekan ? WARNA_ISI_TEKAN : WARNA_ISI);
        c.draw_polyline(_tmp, WARNA_TEPI, tekan ? 3.0f : 2.5f, true, true);
        // The arrow: tip 64 from the centre, 22 long, 15 to each side.
        Vec2 tri[3] = {m + putar({0, -64}, d), m + putar({15, -42}, d), m + putar({-15, -42}, d)};
        c.fill_polygon(tri, tekan ? WARNA_PANAH_TEKAN : WARNA_PANAH);
    }
}

}  // namespace kontrol
