/*
 * Paints an icon for a skill name by trying sources in turn. A picture file listed for the name
 * wins; otherwise a badge is built whose hue, marks and symbol come from keywords and a hash of
 * the name, so they are the same on each run. A texture from _sumber, if there is one, takes the
 * place of the marks and symbol. The name map is read at the first lookup and textures are cached,
 * failures included. _titik and the lower-case buffer are shared scratch space, so painting has to
 * stay on one thread.
 */
#include "ui/ikon_sihir.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "aset/qvikonsihir.h"
#include "mesin/files.h"
#include "mesin/image.h"
#include "mesin/json.h"
#include "mesin/log.h"

namespace ui {

IkonSihir IKON_SIHIR;

namespace {

using mesin::Color;
using mesin::Rect;
using mesin::Vec2;

constexpr Color GELAP(0, 0, 0, 0.55f);

// Hue is a fraction of a full turn and wraps: -0.1 acts as 0.9 and 1.25 as 0.25. The integer part
// of h x 6 selects one of six colour sectors and f is the position inside it. For (0.5, 0.62,
// 0.78), i is 3 and f is 0, giving about (0.30, 0.78, 0.78).
Color dari_hsv(float h, float s, float v) {
    h = h - std::floor(h);
    float i = std::floor(h * 6.0f);
    float f = h * 6.0f - i;
    float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    // A tiny negative hue can round up to exactly 1 after the wrap, making i 6; the modulo sends
    // it back to sector 0.
    switch ((int)i % 6) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}
Color digelapkan(Color c, float a) { return {c.r * (1 - a), c.g * (1 - a), c.b * (1 - a), c.a}; }
// Closes the share a of each channel's distance to white: 0.6 with a = 0.25 becomes 0.7. Alpha is
// kept.
Color diterangkan(Color c, float a) {
    return {c.r + (1 - c.r) * a, c.g + (1 - c.g) * a, c.b + (1 - c.b) * a, c.a};
}

// Changes ASCII letters only, whatever the locale, so the bytes of multi-byte UTF-8 characters
// pass through untouched.
char kecil(char ch) { return (ch >= 'A' && ch <= 'Z') ? (char)(ch - 'A' + 'a') : ch; }

// The lower-case copy of s in a buffer reused across calls (painting runs on
// the frame loop only), so that drawing an icon does not allocate.
std::string_view huruf_kecil(std::string_view s) {
    // The returned view points into this buffer and is overwritten by the next call; use it up or
    // copy it before calling again.
    static std::string buf;
    buf.assign(s);
    for (auto& ch : buf) ch = kecil(ch);
    return buf;
}

}  // namespace

const std::vector<IkonSihir::Jenis>& IkonSihir::JENIS() {
    // Row order decides ties, because jenis() stops at the first row with a match: "Phoenix Down"
    // has to meet "phoenix down" here before "phoenix" in the "api" row. Keywords must be lower
    // case and match inside words as well, so "Justice" contains "ice" and becomes "salju". Moving
    // a row or adding a short keyword can change the icons of existing skills.
    static const std::vector<Jenis> jenis = {
        {"palang", 0.33f, {"heal", "cure", "restor", "regen", "relief", "mend", "salvation", "vita", "life",
                           "lay hands", "first aid", "soothe", "phoenix down", "cleanse"}},
        {"tengkorak", 0.78f, {"curse", "doom", "kill", "death", "assassin", "haunt", "soul"}},
        {"tetes", 0.83f, {"poison", "venom", "toxic", "ivy", "stink", "bleed", "blood"}},
        {"api", 0.05f, {"fire", "flame", "burn", "hell", "inferno", "blaze", "breath", "dragon", "phoenix", "bomb",
                        "fireworks"}},
        {"salju", 0.55f, {"ice", "frost", "freez", "frozen", "snow", "chill", "water", "aqua", "rain"}},
        {"petir", 0.14f, {"thunder", "lightning", "bolt", "shock", "storm", "cyclone"}},
        {"perisai", 0.6f, {"shield", "armor", "guard", "protect", "barrier", "harden", "iron", "stance", "defen",
                           "bolster", "ward", "invincib"}},
        {"mata", 0.72f, {"invis", "stealth", "shadow", "hide", "disguise", "mirage", "dark", "eyes", "reveal",
                         "detect", "mimic", "decoy"}},
        {"sayap", 0.46f, {"speed", "haste", "dash", "walk", "swift", "wind", "race", "ride", "gateway", "door",
                          "ingress", "approach"}},
        {"spiral", 0.16f, {"stun", "sleep", "confus", "paraly", "hypno", "fuddle", "amnesia", "drunk", "calm",
                           "trap"}},
        {"bintang", 0.12f, {"light", "holy", "bless", "divine", "sacred", "aura", "presence", "enlight", "anoint",
                            "inspire", "legend", "exp", "boost", "invoke", "saiyan"}},
        {"tinju", 0.0f, {"rage", "berserk", "might", "brut", "damage", "strength", "power", "savage", "enrage",
                         "vigor", "taunt", "provoke", "sunder", "will"}},
        {"pedang", 0.58f, {"sword", "blade", "strike", "cut", "cleave", "slash", "stab", "knife", "dagger", "spear",
                           "bash", "lunge", "weapon", "shuriken", "flurry"}},
    };
    return jenis;
}

std::string IkonSihir::nama_dasar(std::string_view nama) {
    // "Heal (2)" becomes "Heal". The p > 0 test keeps a name that begins with " (" whole instead
    // of cutting it to nothing.
    size_t p = nama.find(" (");
    if (p != std::string_view::npos && p > 0) nama = nama.substr(0, p);
    return std::string(nama);
}

// 32-bit FNV-1a over the lower-cased bytes, so "Heal" and "HEAL" share a badge. Unsigned overflow
// wraps by definition, and the cast to uint8_t keeps bytes above 127 from being sign-extended. Hue
// and marks derive from the result, so a change here alters the look of the badges.
uint32_t IkonSihir::hash_nama(std::string_view dasar) {
    uint32_t h = 2166136261u;
    for (char ch : dasar) {
        h ^= (uint8_t)kecil(ch);
        h *= 16777619u;
    }
    return h;
}

IkonSihir::HasilJenis IkonSihir::jenis(std::string_view dasar) {
    std::string_view teks = huruf_kecil(dasar);
    for (const Jenis& j : JENIS())
        for (std::string_view kata : j.kata)
            if (teks.find(kata) != std::string_view::npos) return {j.nama, j.hue};
    // No keyword matched: the hue comes from the hash in steps of a thousandth, so a remainder of
    // 250 gives 0.25.
    return {RUNE, (float)(hash_nama(dasar) % 1000) / 1000.0f};
}

// ---- Resource pictures -------------------------------------------------------------

void IkonSihir::_muat_peta() {
    if (_peta_dimuat) return;
    // Set before the file is read, so that a missing or malformed file is tried once and not again
    // at every paint; the map then stays empty.
    _peta_dimuat = true;
    auto teks = mesin::read_text(mesin::res_path("data/ikon_skill.json"));
    if (!teks) return;
    auto doc = mesin::parse_json(*teks);
    if (!doc || !doc->is_object()) return;
    auto it = doc->find("sihir");
    if (it == doc->end() || !it->is_object()) return;
    // Keys are normalised here while tekstur_skill looks up a trimmed, lower-case name; the two
    // forms must agree or an entry is never found. Values that are not strings are skipped.
    for (auto& [nama, nilai] : it->items())
        if (nilai.is_string()) _peta[aset::huruf_kecil_rapi(nama)] = nilai.get<std::string>();
}

std::shared_ptr<mesin::Texture> IkonSihir::tekstur_skill(std::string_view nama) {
    _muat_peta();
    if (_peta.empty()) return nullptr;
    const char* spasi = " \t\r\n\v\f";
    size_t a = nama.find_first_not_of(spasi);
    // A blank name has to leave here, since the length computed next needs at least one visible
    // character. For "  Heal " that is 5 - 2 + 1 = 4.
    if (a == std::string_view::npos) return nullptr;
    nama = nama.substr(a, nama.find_last_not_of(spasi) - a + 1);
    auto it = _peta.find(huruf_kecil(nama));
    if (it == _peta.end()) return nullptr;
    const std::string& gambar_ = it->second;
    // Cached by picture and not by skill, so skills listed with the same picture share one
    // texture. A stored null means an earlier attempt failed, and is returned without touching the
    // disk.
    if (auto g = _gambar.find(gambar_); g != _gambar.end()) return g->second;
    std::shared_ptr<mesin::Texture> tex;
    std::string berkas = gambar_;
    berkas += ".webp";
    if (auto path = mesin::join_inside(mesin::res_path("ikon_skill"), berkas)) {
        if (auto bytes = mesin::read_file(*path)) {
            mesin::Image img = mesin::Image::decode(*bytes);
            if (!img.empty()) tex = mesin::Texture::from_image(std::move(img), {.linear = true, .mipmaps = true});
        }
    }
    // Every failure above, from the path to the decoding, ends here with tex still null.
    if (!tex) {
        std::string baris = "[ikon] gambar ikon_skill/";
        baris += berkas;
        baris += " tidak bisa dibaca";
        mesin::log_line(baris);
    }
    // Null is stored as well, which limits the log line to once per picture.
    _gambar.emplace(gambar_, tex);
    return tex;
}

// ---- Painting --------------------------------------------------------------------------

void IkonSihir::gambar(mesin::Canvas& c, Rect r, std::string_view nama) {
    if (r.empty()) return;
    std::string_view dasar = nama;
    // The same cut as nama_dasar, but as a view, so that no string is allocated per paint.
    if (size_t p = nama.find(" ("); p != std::string_view::npos && p > 0) dasar = nama.substr(0, p);
    if (auto tex = tekstur_skill(dasar)) {
        c.draw_texture_rect(*tex, r);
        // The frame is 1 wide below a width of 56, where it becomes 2.
        c.stroke_rect(r, GELAP, std::max(1.0f, std::floor(r.w / 28.0f)));
        return;
    }
    _lencana(c, r, nama, dasar);
}

// Kind and hash use the base name, so variants differing only in the bracketed part look alike;
// _sumber is asked with the full name.
void IkonSihir::_lencana(mesin::Canvas& c, Rect r, std::string_view nama, std::string_view dasar) {
    const float w = r.w;
    HasilJenis j = jenis(dasar);
    uint32_t h = hash_nama(dasar);
    // Moves the hue by at most 0.04 either way to tell skills of one kind apart. "tinju" starts at
    // 0 and can reach -0.04, which the next line wraps to 0.96.
    float hue = j.hue + ((float)(h % 97) / 97.0f - 0.5f) * 0.08f;
    hue -= std::floor(hue);
    Color warna = dari_hsv(hue, 0.62f, 0.78f);

    float radius = std::floor(0.22f * w);
    c.fill_rounded_rect(r, radius, digelapkan(warna, 0.45f), true);
    c.stroke_rounded_rect(r, radius, diterangkan(warna, 0.25f), std::max(1.0f, std::floor(w / 16.0f)));
    // The highlight over the upper part, rounded at its top corners only.
    {
        Rect k(r.x + 2, r.y + 2, w - 4, 0.42f * r.h);
        // Limits the corner radius to half the width and the full height of the highlight; a
        // larger one would make the two corner arcs cross.
        float rk = std::min({radius, k.w * 0.5f, k.h});
        _titik.clear();
        const int n = 6;
        for (int i = 0; i <= n; ++i) {
            // Seven points from 180 to 270 degrees round the top left corner; the second loop goes
            // on from 270 to 360 for the top right, and two plain corners close the bottom.
            float a = std::numbers::pi_v<float> * (1.0f + 0.5f * (float)i / n);
            _titik.push_back({k.x + rk + rk * std::cos(a), k.y + rk + rk * std::sin(a)});
        }
        for (int i = 0; i <= n; ++i) {
            float a = std::numbers::pi_v<float> * (1.5f + 0.5f * (float)i / n);
            _titik.push_back({k.x + k.w - rk + rk * std::cos(a), k.y + rk + rk * std::sin(a)});
        }
        _titik.push_back({k.x + k.w, k.y + k.h});
        _titik.push_back({k.x, k.y + k.h});
        // The inset of 2 per side leaves no width in a rectangle of 4 or less, so the polygon is
        // skipped there.
        if (k.w > 0 && k.h > 0) c.fill_polygon(_titik, Color(1, 1, 1, 0.1f));
    }

    if (_sumber) {
        if (auto tex = _sumber->texture(nama); tex && !tex->empty()) {
            float m = std::max(2.0f, 0.08f * w);
            Rect dalam(r.x + m, r.y + m, r.w - 2 * m, r.h - 2 * m);
            // The smaller ratio fits the whole texture and keeps its proportions. In a 50 x 50
            // badge the margin is 4 and the inside 42 x 42, so an 84 x 42 texture is scaled by 0.5
            // to 42 x 21 and centred.
            float skala = std::min(dalam.w / (float)tex->width(), dalam.h / (float)tex->height());
            if (skala > 0) {
                Vec2 ukuran((float)tex->width() * skala, (float)tex->height() * skala);
                Vec2 pos = dalam.center() - ukuran * 0.5f;
                c.draw_texture_rect(*tex, Rect(pos.x, pos.y, ukuran.x, ukuran.y));
            }
            return;
        }
    }

    static constexpr Vec2 SUDUT[4] = {{0.18f, 0.18f}, {0.82f, 0.18f}, {0.82f, 0.82f}, {0.18f, 0.82f}};
    // Separate bits of the hash choose the number of dots, 0 to 3, and the first corner. The
    // corners are listed clockwise from the top left: 3 dots starting at corner 2 take bottom
    // right, bottom left and top left.
    int titik = (int)((h >> 8) % 4), mulai = (int)((h >> 12) % 4);
    for (int i = 0; i < titik; ++i) {
        Vec2 s = SUDUT[(mulai + i) % 4];
        c.fill_circle({r.x + s.x * r.w, r.y + s.y * r.h}, 0.045f * w, diterangkan(warna, 0.5f), true);
    }
    if ((h >> 16) % 3 == 0) c.stroke_circle(r.center(), 0.4f * w, Color(1, 1, 1, 0.18f), 1.0f);
    // With 0.3 of the width per unit, a symbol reaching from -1 to 1 fills 60 percent of the
    // badge's width.
    _simbol(c, j.nama, r.center(), 0.3f * w, diterangkan(warna, 0.55f), h);
}

void IkonSihir::_simbol(mesin::Canvas& c, std::string_view jenis_, Vec2 pusat, float s, Color warna, uint32_t h) {
    // Symbols are described in units around pusat, roughly -1 to 1 with y downwards; s is the size
    // of one unit.
    auto P = [&](float x, float y) { return Vec2(pusat.x + x * s, pusat.y + y * s); };
    // A filled polygon of _titik with a one pixel smoothed edge, so that its
    // slanted sides do not show steps at small sizes.
    auto isi_halus = [&](Color w) {
        c.fill_polygon(_titik, w);
        // Opaque colours only: the line overlaps the fill, and on a translucent one the overlap
        // would show as a rim.
        if (w.a >= 1.0f) c.draw_polyline(_titik, w.with_alpha(0.6f), 1.0f, true, true);
    };
    // Points are scaled first and then moved: the inner flame's tip (0, -1) with 0.45 and (0, 0.3)
    // lands at (0, -0.15). This overwrites _titik.
    auto poligon = [&](std::initializer_list<Vec2> titik, Color w, float skala = 1.0f, Vec2 geser = {}) {
        _titik.clear();
        for (Vec2 t : titik) _titik.push_back(P(geser.x + t.x * skala, geser.y + t.y * skala));
        isi_halus(w);
    };
    // The ends are in symbol units but lebar is passed on unscaled, which is why callers multiply
    // by s and set a lower limit.
    auto garis = [&](Vec2 a, Vec2 b, float lebar, Color w, bool halus = false) {
        Vec2 t[2] = {P(a.x, a.y), P(b.x, b.y)};
        c.draw_polyline(t, w, lebar, halus);
    };
    auto bulat = [&](Vec2 p, float rad, Color w) { c.fill_circle(P(p.x, p.y), rad * s, w, true); };

    if (jenis_ == "palang") {
        c.fill_rect({P(-0.28f, -1).x, P(-0.28f, -1).y, 0.56f * s, 2 * s}, warna);
        c.fill_rect({P(-1, -0.28f).x, P(-1, -0.28f).y, 2 * s, 0.56f * s}, warna);
    } else if (jenis_ == "perisai") {
        poligon({{-0.9f, -0.85f}, {0.9f, -0.85f}, {0.85f, 0.1f}, {0, 1.0f}, {-0.85f, 0.1f}}, warna);
        garis({0, -0.7f}, {0, 0.75f}, std::max(1.0f, 0.14f * s), GELAP);
    } else if (jenis_ == "api") {
        poligon({{0, -1.05f}, {0.35f, -0.45f}, {0.75f, -0.15f}, {0.8f, 0.35f}, {0.5f, 0.85f}, {0, 1.0f},
                 {-0.5f, 0.85f}, {-0.8f, 0.35f}, {-0.6f, -0.25f}, {-0.3f, 0.05f}},
                warna);
        poligon({{0, -1}, {0.6f, 0.3f}, {0, 1}, {-0.6f, 0.3f}}, Color(1, 0.95f, 0.7f), 0.45f, {0, 0.3f});
    } else if (jenis_ == "salju") {
        // Three lines through the centre, 60 degrees apart, give the six arms.
        for (float sudut : {90.0f, 150.0f, 210.0f}) {
            float a = sudut * std::numbers::pi_v<float> / 180.0f;
            Vec2 d(std::cos(a), std::sin(a));
            garis({-d.x, -d.y}, d, std::max(1.0f, 0.18f * s), warna);
        }
        bulat({0, 0}, 0.2f, warna);
    } else if (jenis_ == "tetes") {
        bulat({0, 0.3f}, 0.62f, warna);
        // The triangle's lower corners lie just inside the circle, so the two shapes merge into
        // one drop.
        poligon({{0, -1.05f}, {-0.58f, 0.18f}, {0.58f, 0.18f}}, warna);
        bulat({-0.22f, 0.3f}, 0.15f, Color(1, 1, 1, 0.6f));
    } else if (jenis_ == "mata") {
        poligon({{-1, 0}, {-0.5f, -0.5f}, {0, -0.62f}, {0.5f, -0.5f}, {1, 0}, {0.5f, 0.5f}, {0, 0.62f},
                 {-0.5f, 0.5f}},
                warna);
        bulat({0, 0}, 0.34f, GELAP);
        bulat({0, 0}, 0.14f, warna);
    } else if (jenis_ == "sayap") {
        for (float y0 : {0.35f, -0.35f}) {
            Vec2 t[3] = {P(-0.8f, y0 + 0.45f), P(0, y0 - 0.3f), P(0.8f, y0 + 0.45f)};
            c.draw_polyline(t, warna, std::max(1.5f, 0.26f * s), true);
        }
    } else if (jenis_ == "spiral") {
        _titik.clear();
        for (int i = 0; i < 28; ++i) {
            // The last point, i = 27, is at 13.5 radians, a little over two turns, with radius
            // 0.991, so the spiral just stays within one unit.
            float a = 0.5f * (float)i, rad = 0.1f + 0.033f * (float)i;
            _titik.push_back(P(rad * std::cos(a), rad * std::sin(a)));
        }
        c.draw_polyline(_titik, warna, std::max(1.0f, 0.16f * s), true);
    } else if (jenis_ == "petir") {
        poligon({{0.25f, -1.0f}, {-0.55f, 0.12f}, {-0.05f, 0.12f}, {-0.3f, 1.0f}, {0.6f, -0.2f}, {0.08f, -0.2f}},
                warna);
    } else if (jenis_ == "bintang") {
        _titik.clear();
        for (int i = 0; i < 10; ++i) {
            float a = (-90.0f + 36.0f * (float)i) * std::numbers::pi_v<float> / 180.0f;
            float rad = i % 2 == 0 ? 1.0f : 0.45f;
            _titik.push_back(P(rad * std::cos(a), rad * std::sin(a)));
        }
        isi_halus(warna);
    } else if (jenis_ == "tengkorak") {
        bulat({0, -0.15f}, 0.72f, warna);
        c.fill_rect({P(-0.42f, 0.35f).x, P(-0.42f, 0.35f).y, 0.84f * s, 0.5f * s}, warna);
        bulat({-0.28f, -0.12f}, 0.2f, GELAP);
        bulat({0.28f, -0.12f}, 0.2f, GELAP);
        garis({0, 0.45f}, {0, 0.85f}, 1.0f, GELAP);
    } else if (jenis_ == "tinju") {
        poligon({{0, -1.0f}, {0.85f, -0.05f}, {0.35f, -0.05f}, {0.35f, 1.0f}, {-0.35f, 1.0f}, {-0.35f, -0.05f},
                 {-0.85f, -0.05f}},
                warna);
    } else if (jenis_ == "pedang") {
        garis({-0.75f, 0.75f}, {0.85f, -0.85f}, std::max(1.5f, 0.24f * s), warna);
        // Crosses the blade at a right angle at (-0.4, 0.4), forming the guard.
        garis({-0.7f, 0.1f}, {-0.1f, 0.7f}, std::max(1.5f, 0.2f * s), warna);
    } else {  // rune
        // Also the fallback for a kind with no branch above. The inside gets a quarter of the
        // alpha and the outline below the full colour.
        poligon({{0, -1}, {0.85f, 0}, {0, 1}, {-0.85f, 0}}, warna.with_alpha(warna.a * 0.25f));
        _titik.clear();
        for (Vec2 t : {Vec2(0, -1), Vec2(0.85f, 0), Vec2(0, 1), Vec2(-0.85f, 0)}) _titik.push_back(P(t.x, t.y));
        float lebar = std::max(1.0f, 0.14f * s);
        c.draw_polyline(_titik, warna, lebar, true, true);
        // The hash picks the inner mark: remainder 0 an upright stroke, 1 a level one, 2 just the
        // dot.
        if (h % 3 == 0) garis({0, -0.5f}, {0, 0.5f}, lebar, warna);
        else if (h % 3 == 1) garis({-0.4f, 0}, {0.4f, 0}, lebar, warna);
        bulat({0, 0}, 0.16f, warna);
    }
}

}  // namespace ui
