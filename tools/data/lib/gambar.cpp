/*
 * Builds the 256-entry palettes and paints shaded shapes as palette indexes. Each palette variant
 * starts from palet_dasar() and overwrites only its own index range, so a drawing keeps its
 * indexes while the colours change. A shape method of Kanvas finds the pixels it covers, asks a
 * Cat for an index from the normalised position, and skips the pixel when that index is 0. Index 0
 * therefore means "nothing drawn" throughout: garis_tepi() looks for it after the shapes are
 * painted, and frame() uses it to crop and to build the opacity mask.
 */
#include "data/lib/gambar.h"

#include <algorithm>

namespace data {

namespace {

// Channels are floats so that scaling may pass 255 for a while; rgba() rounds and clamps at the
// end.
struct Rgb {
    float r, g, b;
};

// One base colour per ramp, in the order of enum Ramp. The 26 rows of 8 shades starting at index
// 48 end exactly at 255, so there is no room for another ramp.
const Rgb TENGAH[JUMLAH_RAMP] = {
    {200, 45, 40},   {225, 125, 35},  {232, 200, 55},  {150, 200, 45},  {62, 160, 62},   {40, 150, 130},
    {50, 180, 205},  {95, 150, 232},  {52, 82, 200},   {82, 62, 172},   {142, 62, 182},  {192, 52, 152},
    {232, 132, 172}, {132, 82, 42},   {192, 152, 102}, {122, 122, 52},  {42, 92, 52},    {102, 122, 142},
    {92, 92, 112},   {212, 172, 62},  {182, 102, 62},  {122, 32, 52},   {32, 42, 102},   {92, 142, 42},
    {212, 192, 132}, {132, 127, 117},
};

mesin::Rgba rgba(float r, float g, float b) {
    // Clamping comes before the cast, since a bare cast would wrap: 260 would turn into 4.
    auto c = [](float v) { return (uint8_t)std::clamp((int)std::lround(v), 0, 255); };
    return {c(r), c(g), c(b), 255};
}

// Step s runs 0..7. Up to t = 0.55 the base colour is scaled down, beyond it the colour is blended
// towards white by at most 60 %. For {200, 45, 40}, step 0 gives 56, 12, 12 and step 7 gives 233,
// 171, 156; the base colour itself lies just below step 4.
mesin::Rgba shade(Rgb m, int s) {
    float t = s / 7.0f;
    if (t < 0.55f) {
        float k = 0.28f + 0.72f * (t / 0.55f);
        // Less green and more blue make the shadows slightly cool; the 0.9 on blue below makes the
        // highlights slightly warm.
        return rgba(m.r * k, m.g * k * 0.97f, m.b * k * 1.03f);
    }
    float k = (t - 0.55f) / 0.45f * 0.6f;
    return rgba(m.r + (255 - m.r) * k, m.g + (255 - m.g) * k, m.b + (255 - m.b) * k * 0.9f);
}

// Fills 0, 1, 40..47 and 3..31 except 4, 5, 7, 10, 12, 13 and 14. Those gaps and index 2 are left
// for isi_khusus(), and 32..39 for isi_kulit().
void isi_tetap(Palet& p) {
    p[0] = {0, 0, 0, 255};
    p[GARIS] = {24, 18, 28, 255};
    const int abu_tetap[] = {3, 6, 8, 9, 11, 15};
    const int nilai[] = {52, 82, 112, 142, 172, 202};
    for (int i = 0; i < 6; ++i) {
        auto v = (uint8_t)nilai[i];
        p[abu_tetap[i]] = {v, v, (uint8_t)(v + 6), 255};
    }
    p[PUTIH] = {246, 244, 238, 255};
    p[MATA] = {30, 28, 64, 255};
    const int lg[] = {62, 100, 140, 178, 214, 250};
    // The lightest step overshoots in blue, 250 * 1.06 = 265, and relies on the clamp in rgba().
    for (int i = 0; i < 6; ++i) p[LOGAM + i] = rgba(lg[i] * 0.95f, (float)lg[i], lg[i] * 1.06f);
    for (int i = 24; i < 32; ++i) {
        float v = 40 + (i - 24) * 28.0f;
        p[i] = rgba(v * 1.05f, v * 0.95f, v * 0.85f);
    }
    for (int i = 0; i < 8; ++i) {
        float v = 40 + i * 28.0f;
        p[ABU + i] = rgba(v, v, v * 1.04f);
    }
}

// Skin tones: light peach, tan, brown, dark, pale, olive, grey-blue, green.
const Rgb KULIT_NADA[8] = {{236, 188, 150}, {212, 156, 110}, {170, 112, 72}, {112, 72, 48},
                           {248, 216, 200}, {190, 170, 112}, {150, 164, 184}, {122, 170, 96}};

// Writes eight shades from index awal on, at 0.45 to 1.15 times the tone, so the tone itself falls
// between steps 5 and 6.
void isi_kulit(Palet& p, int awal, Rgb m) {
    for (int s = 0; s < 8; ++s) {
        float t = s / 7.0f;
        float k = 0.45f + 0.7f * t;
        p[awal + s] = rgba(std::min(255.f, m.r * k), std::min(255.f, m.g * k), std::min(255.f, m.b * k));
    }
}

// The eight indexes that repeat the skin colours (2, 4, 5, 7, 10, 12, 13, 14).
void isi_khusus(Palet& p) {
    // These are copies, not links: the skin at KULIT must be filled first, and a later change to
    // it does not reach them.
    const int khusus[] = {2, 4, 5, 7, 10, 12, 13, 14};
    for (int i = 0; i < 8; ++i) p[khusus[i]] = p[KULIT + i];
}

}  // namespace

Palet palet_dasar() {
    Palet p{};
    isi_tetap(p);
    isi_kulit(p, KULIT, KULIT_NADA[0]);
    isi_khusus(p);
    // Same index formula as ramp(), so ramp(r, s) picks the colour computed here.
    for (int r = 0; r < JUMLAH_RAMP; ++r)
        for (int s = 0; s < 8; ++s) p[48 + 8 * r + s] = shade(TENGAH[r], s);
    return p;
}

Palet palet_lusan() {
    Palet p = palet_dasar();
    // Eight tones take 32..95, which replaces the neutral greys and the first six colour ramps of
    // the base palette.
    for (int k = 0; k < 8; ++k) isi_kulit(p, KULIT + 8 * k, KULIT_NADA[k]);
    return p;
}

Palet palet_super(int s) {
    Palet p = palet_dasar();
    // Starting at 48 leaves outline, eyes, metal, skin and greys as they are. Values of s outside
    // 1..6 take the default case.
    for (int i = 48; i < 256; ++i) {
        auto c = p[i];
        // Weighted brightness of the old colour. The cases built on l alone drop the hue and keep
        // only light and dark.
        float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        switch (s) {
            case 1: p[i] = rgba(l * 1.25f + 20, l * 1.0f + 8, l * 0.45f); break;              // gold
            case 2: p[i] = rgba(l * 0.95f + 10, l * 1.0f + 12, l * 1.1f + 18); break;          // silver
            case 3: p[i] = rgba(c.r * 0.45f + l * 0.1f, c.g * 0.42f + l * 0.1f, c.b * 0.5f + l * 0.15f); break;
            case 4: p[i] = rgba(c.r * 0.55f + 110, c.g * 0.55f + 110, c.b * 0.55f + 115); break;  // pastel
            case 5: {                                                                               // vivid
                // Stretches each channel's distance from the mean by 1.8, so greys stay put: 200,
                // 100, 60 has mean 120 and becomes 255 (clamped from 264), 84, 12.
                float m = (c.r + c.g + c.b) / 3;
                p[i] = rgba(m + (c.r - m) * 1.8f, m + (c.g - m) * 1.8f, m + (c.b - m) * 1.8f);
                break;
            }
            case 6: p[i] = rgba(l * 0.6f + 40, l * 0.9f + 50, l * 1.1f + 60); break;  // ice
            default: p[i] = rgba(l * 1.3f + 40, l * 0.6f, l * 0.25f); break;          // ember
        }
    }
    return p;
}

Palet palet_tile(bool gua) {
    Palet p = palet_dasar();
    // A wave that climbs to 1 at entry 4 and falls again. Entry 7 (0.2) sits next to entry 0
    // (0.0), so the colours can rotate without a visible jump.
    const float air[8] = {0.0f, 0.2f, 0.45f, 0.75f, 1.0f, 0.75f, 0.45f, 0.2f};
    for (int k = 0; k < 8; ++k) {
        float t = air[k];
        p[AIR_AWAL + k] = rgba(28 + 70 * t, 82 + 88 * t, 150 + 72 * t);
        p[LAHAR_AWAL + k] = rgba(150 + 105 * t, 30 + 170 * t, 10 + 60 * t * t);
        p[48 + 8 * MARUN + k] = rgba(14 + 40 * t, 48 + 70 * t, 110 + 70 * t);
    }
    // Darkening runs last so that it also covers the water colours set above. Index 0 is left out,
    // or the added 4, 2, 6 would lift it off black.
    if (gua)
        for (int i = 1; i < 256; ++i) {
            if (i >= LAHAR_AWAL && i < LAHAR_AWAL + 8) continue;  // lava glows in the dark
            auto c = p[i];
            p[i] = rgba(c.r * 0.66f + 4, c.g * 0.64f + 2, c.b * 0.7f + 6);
        }
    return p;
}

Palet palet_efek(int jenis) {
    Palet p = palet_dasar();
    // Ramps 0..3 of every effect palette form one bright gradient of 32
    // colours (index 48 dark .. 79 white-hot) in the effect's hue.
    const Rgb ujung[5][3] = {{{90, 10, 0}, {240, 110, 20}, {255, 245, 170}},
                             {{10, 30, 90}, {70, 160, 240}, {235, 250, 255}},
                             {{90, 70, 10}, {245, 215, 90}, {255, 255, 235}},
                             {{10, 60, 20}, {80, 210, 90}, {230, 255, 210}},
                             {{50, 10, 90}, {170, 80, 240}, {250, 220, 255}}};
    // A kind outside 0..4 uses the nearest row instead of reading past the table.
    const auto& u = ujung[std::clamp(jenis, 0, 4)];
    for (int i = 0; i < 32; ++i) {
        // The first half blends dark to middle, the second middle to bright. Steps 0 and 31 hit
        // the end colours exactly; the middle colour falls between steps 15 and 16.
        float t = i / 31.0f;
        Rgb a = t < 0.5f ? u[0] : u[1], b = t < 0.5f ? u[1] : u[2];
        float k = t < 0.5f ? t * 2 : (t - 0.5f) * 2;
        p[48 + i] = rgba(a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k);
    }
    return p;
}

// Brightness is terang at the centre, rises to the upper left and drops near the rim. With terang
// 4 and kuat 3, the point (-0.5, -0.5) gives 5.26, shade 5, and (0.5, 0.5) gives 2.74, shade 3.
// The arguments are captured by value because the Cat outlives this call.
Cat bola(int r, int terang, float kuat) {
    return [=](float nx, float ny, int, int) {
        float d = -(nx * 0.6f + ny * 0.8f);
        float pinggir = std::max(0.f, nx * nx + ny * ny - 0.6f);
        return ramp(r, (int)std::lround(terang + d * kuat * 0.6f - pinggir * 2.5f));
    };
}
// Same light as bola() at kuat 3 (3 * 0.6 = 1.8), with a softer rim, on the skin indexes.
Cat bola_kulit(int terang) {
    return [=](float nx, float ny, int, int) {
        float d = -(nx * 0.6f + ny * 0.8f);
        float pinggir = std::max(0.f, nx * nx + ny * ny - 0.6f);
        return kulit((int)std::lround(terang + d * 1.8f - pinggir * 2.0f));
    };
}
Cat silinder(int r, int terang, float kuat) {
    return [=](float nx, float, int, int) {
        // The extra -0.6 right of 0.5 gives a distinct shadow side. With terang 4 and kuat 2.5 the
        // left edge gets shade 6 and the right edge shade 1.
        float d = -nx * 0.7f + (nx > 0.5f ? -0.6f : 0.f);
        return ramp(r, (int)std::lround(terang + d * kuat));
    };
}

Kanvas::Kanvas(int left, int top, int w, int h) : _l(left), _t(top), _w(w), _h(h), _px((size_t)w * h, 0) {}

// Takes anchor coordinates and drops what falls outside, so shapes may overhang the canvas. Unlike
// the shape methods, it stores index 0 too, which erases a pixel.
void Kanvas::set(int x, int y, uint8_t i) {
    x -= _l;
    y -= _t;
    if (x < 0 || y < 0 || x >= _w || y >= _h) return;
    _px[(size_t)y * _w + x] = i;
}
uint8_t Kanvas::get(int x, int y) const {
    x -= _l;
    y -= _t;
    // Outside reads as empty, so ada() is false there.
    if (x < 0 || y < 0 || x >= _w || y >= _h) return 0;
    return _px[(size_t)y * _w + x];
}

void Kanvas::kotak(float x0, float y0, float x1, float y1, const Cat& c) {
    int a = (int)std::floor(x0), b = (int)std::floor(y0), e = (int)std::ceil(x1), f = (int)std::ceil(y1);
    // Half sizes of at least 0.5 prevent a division by zero for a flat box.
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = std::max(0.5f, (x1 - x0) / 2), hy = std::max(0.5f, (y1 - y0) / 2);
    // The end is exclusive: 2 to 5 fills columns 2, 3, 4, while 2.5 to 5.5 fills each touched
    // column, 2 to 5.
    for (int y = b; y < f; ++y)
        for (int x = a; x < e; ++x) {
            uint8_t i = c((x + 0.5f - cx) / hx, (y + 0.5f - cy) / hy, x, y);
            if (i) set(x, y, i);
        }
}

void Kanvas::elips(float cx, float cy, float rx, float ry, const Cat& c) {
    if (rx <= 0 || ry <= 0) return;
    int a = (int)std::floor(cx - rx), b = (int)std::floor(cy - ry), e = (int)std::ceil(cx + rx),
        f = (int)std::ceil(cy + ry);
    for (int y = b; y <= f; ++y)
        for (int x = a; x <= e; ++x) {
            float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
            // Tested at pixel centres: radius 2 around (0, 0) covers a 4 by 4 block without its
            // corners, 12 pixels.
            if (nx * nx + ny * ny > 1.0f) continue;
            uint8_t i = c(nx, ny, x, y);
            if (i) set(x, y, i);
        }
}

void Kanvas::poligon(const std::vector<std::pair<float, float>>& t, const Cat& c) {
    if (t.size() < 3) return;
    float x0 = t[0].first, x1 = x0, y0 = t[0].second, y1 = y0;
    for (auto [x, y] : t) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = std::max(0.5f, (x1 - x0) / 2), hy = std::max(0.5f, (y1 - y0) / 2);
    for (int y = (int)std::floor(y0); y <= (int)std::ceil(y1); ++y) {
        float py = y + 0.5f;
        for (int x = (int)std::floor(x0); x <= (int)std::ceil(x1); ++x) {
            float px = x + 0.5f;
            bool dalam = false;
            // Starting j at the last point closes the polygon without repeating the first one.
            for (size_t i = 0, j = t.size() - 1; i < t.size(); j = i++) {
                auto [xi, yi] = t[i];
                auto [xj, yj] = t[j];
                // Each edge crossed to the right of the pixel centre flips dalam. The first test
                // rejects horizontal edges, so yj - yi is not zero in the division.
                if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) dalam = !dalam;
            }
            if (!dalam) continue;
            uint8_t i = c((px - cx) / hx, (py - cy) / hy, x, y);
            if (i) set(x, y, i);
        }
    }
}

void Kanvas::garis(float x0, float y0, float x1, float y1, float tebal, const Cat& c) {
    float dx = x1 - x0, dy = y1 - y0;
    float len = std::sqrt(dx * dx + dy * dy);
    float r = tebal / 2;
    int a = (int)std::floor(std::min(x0, x1) - r - 1), b = (int)std::floor(std::min(y0, y1) - r - 1);
    int e = (int)std::ceil(std::max(x0, x1) + r + 1), f = (int)std::ceil(std::max(y0, y1) + r + 1);
    for (int y = b; y <= f; ++y)
        for (int x = a; x <= e; ++x) {
            float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // t is the nearest point on the segment; clamping it gives round ends. A line of
            // length zero becomes a disc of diameter tebal.
            float t = len > 0 ? std::clamp((px * dx + py * dy) / (len * len), 0.f, 1.f) : 0.f;
            float qx = px - t * dx, qy = py - t * dy;
            float d = std::sqrt(qx * qx + qy * qy);
            if (d > r) continue;
            // nx across the line (for shading), ny along it.
            float nx = len > 0 ? (qx * -dy + qy * dx) / (len * r) : 0.f;
            uint8_t i = c(std::clamp(nx, -1.f, 1.f), t * 2 - 1, x, y);
            if (i) set(x, y, i);
        }
}

void Kanvas::garis_tepi(uint8_t i) {
    // Results go to a copy while _px is read, otherwise fresh outline pixels could influence the
    // pixels visited after them.
    std::vector<uint8_t> baru = _px;
    for (int y = 0; y < _h; ++y)
        for (int x = 0; x < _w; ++x) {
            if (_px[(size_t)y * _w + x]) continue;
            bool dekat = false;
            const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (auto& v : d) {
                int a = x + v[0], b = y + v[1];
                // Neighbours that already have index i do not count, so a second call with the
                // same i adds no further ring. Diagonal neighbours are not looked at.
                if (a >= 0 && b >= 0 && a < _w && b < _h && _px[(size_t)b * _w + a] && _px[(size_t)b * _w + a] != i)
                    dekat = true;
            }
            if (dekat) baru[(size_t)y * _w + x] = i;
        }
    _px.swap(baru);
}

FrameIndeks Kanvas::frame(bool potong, bool penuh) const {
    FrameIndeks f;
    int x0 = 0, y0 = 0, x1 = _w, y1 = _h;
    if (potong && !penuh) {
        // Inverted bounds let the first drawn pixel set all four. x1 and y1 are exclusive, hence
        // the + 1.
        x0 = _w, y0 = _h, x1 = 0, y1 = 0;
        for (int y = 0; y < _h; ++y)
            for (int x = 0; x < _w; ++x)
                if (_px[(size_t)y * _w + x]) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x + 1);
                    y1 = std::max(y1, y + 1);
                }
        // Nothing drawn: the frame is returned as constructed, without pixels.
        if (x1 <= x0) return f;
    }
    // Keeps the crop in anchor coordinates: left -24 with 5 empty columns gives -19.
    f.left = _l + x0;
    f.top = _t + y0;
    f.w = x1 - x0;
    f.h = y1 - y0;
    f.px.resize((size_t)f.w * f.h);
    f.opak.resize((size_t)f.w * f.h);
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            uint8_t v = _px[(size_t)(y + y0) * _w + x + x0];
            f.px[(size_t)y * f.w + x] = v;
            // With penuh even index 0 counts as opaque.
            f.opak[(size_t)y * f.w + x] = (penuh || v) ? 1 : 0;
        }
    return f;
}

}  // namespace data
