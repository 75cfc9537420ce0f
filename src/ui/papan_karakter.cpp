/*
 * Draws the character card and its row of buffs, and looks up class names in a fixed table. The
 * setters store a value and queue a redraw, and `_draw` paints from those stored values alone.
 * Changes to the buffs go through `perbarui` as well, because the first buff to come and the last
 * to go alter the card's height and the parent has to hear of it. Per-frame processing is switched
 * on only while there are buffs, and `_process` then acts once per clock second. The text helpers
 * for time and quantity serve the labels under the icons.
 */
#include "ui/papan_karakter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

#include "mesin/canvas.h"
#include "mesin/clock.h"
#include "mesin/font.h"
#include "mesin/texture.h"
#include "ui/ikon_sihir.h"
#include "ui/ui_gaya.h"

namespace ui {

using mesin::Canvas;
using mesin::Color;
using mesin::Rect;
using mesin::Vec2;

// --- class table ---------------------------------------------------------------

namespace {

constexpr std::array<const char*, 10> ROMAWI{"i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix", "x"};

// One class line: every name in it shares the path and the icon, and only the mark differs.
struct BarisKelas {
    int path;
    int ikon;
    std::vector<const char*> nama;  // in mark order from 0; one name: numbered " (i)" to " (x)"
};

// A name's place in its row is its mark, so inserting or reordering names changes the marks of
// those after it. A row with a single name is treated differently by `tabel_kelas`: giving it a
// second name would take away its numbered forms. Names are written in lower case, as
// `kunci_kelas` produces them.
const std::vector<BarisKelas>& baris_kelas() {
    static const std::vector<BarisKelas> B{
        {0, 5, {"exile"}},
        {1, 1, {"berserker", "savage", "brute", "colossus", "goliath", "titan", "whopper", "viking", "gladiator",
                "murmillo", "barbarian"}},
        {1, 2, {"paladin", "defender", "vindicator", "sheriff", "protector", "champion", "avatar", "cerberus",
                "epitome", "hero", "legend"}},
        {1, 3, {"hwarang", "disciple", "nang-do", "jeong-do", "sulsa-do", "abbot", "am ja", "paragon", "kensai",
                "myrmidon", "ki master"}},
        {1, 4, {"dragonborn", "wyvern", "basilisk", "terragon", "hydra", "leviathan", "dragoon"}},
        {1, 5, {"fighter"}},
        {2, 1, {"spellthief", "highwayman", "plunderer", "pirate", "siren", "corsair", "raider", "duelist",
                "hex blade", "rebel", "outlaw"}},
        {2, 2, {"ranger", "scout", "explorer", "vagabond", "rover", "sniper", "sentry", "fletcher", "hunter",
                "marksman", "predator"}},
        {2, 3, {"shadow", "shade", "silhouette", "mirage", "spectre", "illusion", "apparition", "phantasm",
                "delusion", "umbra", "spook"}},
        {2, 4, {"bard", "troubadour", "trouper", "maestro", "minstrel", "thespian", "rhapsodist", "librettist",
                "dramatist", "cantor", "skald"}},
        {2, 5, {"scoundrel"}},
        {3, 1, {"warlock", "furycrafter", "centurion", "first spear", "singulaire", "knight", "tribune", "citizen",
                "high lord", "first lord"}},
        {3, 2, {"archmage", "vilicus", "librarian", "laureate", "hierarch", "nullmage", "cruciatus", "kalamitas",
                "cruznick", "mournival", "anathema"}},
        {3, 3, {"vampire", "parasite", "hellion", "succubus", "nightmare", "incubus", "phantom"}},
        {3, 4, {"phoenix", "blaze", "inferno", "wildfire", "pyromaniac", "pandemonium", "catastrophe", "hellstorm",
                "calamity", "deathwing", "ashen"}},
        {3, 5, {"wizard"}},
        {4, 1, {"druid", "hierophant", "mystic", "earthwarden", "elementalist", "shifter", "oracle"}},
        {4, 2, {"bishop", "cleric", "preacher", "cardinal", "elder", "minister", "reverend"}},
        {4, 3, {"medic", "doctor", "engineer", "artificer", "synthesizer", "creator", "pill master", "pill king",
                "pill emperor", "pill saint", "pill god"}},
        {4, 4, {"crusader", "teutonic", "cavalier", "gallant", "soldier", "templar", "zealot", "chaplain",
                "inquisitor", "runeknight", "warlord"}},
        {4, 5, {"priest"}},
    };
    return B;
}

// Built on the first call and kept for the life of the program. A name found in two rows would
// keep the entry of the later one, since each assignment overwrites.
const std::map<std::string, PapanKarakter::InfoKelas, std::less<>>& tabel_kelas() {
    static const auto T = [] {
        std::map<std::string, PapanKarakter::InfoKelas, std::less<>> t;
        for (const BarisKelas& b : baris_kelas()) {
            if (b.nama.size() == 1) {
                // The bare name has mark 0 and the numbered ones 1 to 10: "exile" gives {0, 5, 0}
                // and "exile (iii)" gives {0, 5, 3}.
                t[b.nama[0]] = {b.path, b.ikon, 0};
                for (size_t i = 0; i < ROMAWI.size(); ++i)
                    t[std::string(b.nama[0]) + " (" + ROMAWI[i] + ")"] = {b.path, b.ikon, (int)i + 1};
                continue;
            }
            // "savage" is second in its row, so it gets path 1, icon 1, mark 1.
            for (size_t i = 0; i < b.nama.size(); ++i) t[b.nama[i]] = {b.path, b.ikon, (int)i};
        }
        // These marks do not follow the position or numbering rule, so they are entered by hand.
        t["god"] = {5, 4, 0};
        t["the god"] = {5, 4, 6};
        t["god (x)"] = {5, 4, 10};
        return t;
    }();
    return T;
}

// Brings a name to the form of the table's keys: "  Ki Master " becomes "ki master". Blanks inside
// the name are kept as they are, so a doubled one would not match.
std::string kunci_kelas(std::string_view s) {
    // The character functions are undefined for negative values, which a plain `char` can hold for
    // bytes above 127; hence the casts to `unsigned char`.
    const auto spasi = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!s.empty() && spasi((unsigned char)s.front())) s.remove_prefix(1);
    while (!s.empty() && spasi((unsigned char)s.back())) s.remove_suffix(1);
    std::string k(s);
    for (char& c : k) c = (char)std::tolower((unsigned char)c);
    return k;
}

// Tenths of n / unit, rounded half up (n >= 0).
int64_t persepuluh(int64_t n, int64_t satuan) { return (n / satuan) * 10 + ((n % satuan) * 10 + satuan / 2) / satuan; }

// Takes a count of tenths: 12 with 'k' gives "1.2k".
std::string desimal(int64_t persepuluh_, char akhiran) {
    return std::to_string(persepuluh_ / 10) + "." + std::to_string(persepuluh_ % 10) + akhiran;
}

}  // namespace

std::optional<PapanKarakter::InfoKelas> PapanKarakter::info_kelas(std::string_view kelas) {
    const auto& t = tabel_kelas();
    auto it = t.find(kunci_kelas(kelas));
    if (it == t.end()) return std::nullopt;
    return it->second;
}

// An unknown class and an icon of 0 cannot be told apart here; `info_kelas` does tell them apart.
int PapanKarakter::ikon_dari_kelas(std::string_view kelas) {
    const std::optional<InfoKelas> i = info_kelas(kelas);
    return i ? i->ikon : 0;
}

// Units are cut, not rounded: 3599 seconds is "59m" and 3600 is "1h".
std::string PapanKarakter::sisa(int64_t detik) {
    detik = std::max<int64_t>(0, detik);
    if (detik >= 3600) return std::to_string(detik / 3600) + "h";
    if (detik >= 60) return std::to_string(detik / 60) + "m";
    return std::to_string(detik) + "s";
}

// Expects n of zero or more, as the rounding in `persepuluh` does. 1,234 gives 12 tenths of a
// thousand, shown as "1.2k".
std::string PapanKarakter::singkat(int64_t n) {
    if (n < 1000) return std::to_string(n);
    // The unit is chosen on the rounded value: 999,950 rounds to 1,000.0k,
    // which is shown as the next unit.
    const int64_t k = persepuluh(n, 1000);
    // 10,000 tenths are 1,000.0 thousands. 999,949 gives 9,999 and stays "999.9k", while 999,950
    // gives 10,000 and falls through to "1.0M".
    if (k < 10000) return desimal(k, 'k');
    return desimal(persepuluh(n, 1000000), 'M');
}

// --- the board -------------------------------------------------------------------

PapanKarakter::PapanKarakter() {
    name = "PapanKarakter";
    mouse_filter = gui::MouseFilter::Ignore;
    set_size({LEBAR, TINGGI_DASAR});
}

void PapanKarakter::set_nama(std::string nama, std::string kelas) {
    _nama = std::move(nama);
    _kelas = std::move(kelas);
    queue_redraw();
}

void PapanKarakter::set_level(int level) {
    _level = level;
    queue_redraw();
}

void PapanKarakter::set_hp(int64_t hp, int64_t maks) {
    _hp = hp;
    _hp_maks = maks;
    queue_redraw();
}

void PapanKarakter::set_mp(int64_t mp, int64_t maks) {
    _mp = mp;
    _mp_maks = maks;
    queue_redraw();
}

void PapanKarakter::set_potret(dunia::Potret potret) {
    _potret = std::move(potret);
    queue_redraw();
}

void PapanKarakter::set_lambang(std::shared_ptr<mesin::Texture> lambang) {
    _lambang = std::move(lambang);
    queue_redraw();
}

// Zero is never stored, so a value in the map is either an end time (positive) or a quantity
// (negative). The drawing and the expiry check both rely on that.
void PapanKarakter::set_sihir(const std::string& nama, int64_t nilai) {
    if (nilai == 0)
        _sihir.erase(nama);
    else
        _sihir[nama] = nilai;
    set_process(!_sihir.empty());
    perbarui();
}

void PapanKarakter::kosongkan_sihir() {
    _sihir.clear();
    set_process(false);
    perbarui();
}

// Ends with `kosongkan_sihir`, whose `perbarui` queues the redraw for all the fields cleared here
// and reports the lower height if buffs were showing.
void PapanKarakter::kosongkan() {
    _nama.clear();
    _kelas.clear();
    _level = 0;
    _hp = _hp_maks = _mp = _mp_maks = 0;
    _potret = {};
    _lambang.reset();
    kosongkan_sihir();
}

float PapanKarakter::tinggi() const { return _sihir.empty() ? TINGGI_DASAR : TINGGI_DASAR + TINGGI_SIHIR; }

// Must run after each change of `_sihir`, since `tinggi` depends on whether the map is empty. A
// second buff leaves the height at 132, so only the size calls and the redraw are repeated and no
// signal goes out.
void PapanKarakter::perbarui() {
    const float t = tinggi();
    set_custom_minimum_size({LEBAR, t});
    set_size({LEBAR, t});
    update_minimum_size();
    queue_redraw();
    // Comparing floats exactly is fine here: the height takes just two values, each computed the
    // same way every time. The new height is stored before the signal, so a handler that calls
    // back into `perbarui` does not set it off again.
    if (t != _tinggi_terukur) {
        _tinggi_terukur = t;
        tinggi_berubah.emit(t);
    }
}

bool PapanKarakter::_buang_habis(int64_t sekarang) {
    // The test for a positive value spares the quantities, which as negative numbers would
    // otherwise count as long past.
    return std::erase_if(_sihir, [&](const auto& e) { return e.second > 0 && e.second <= sekarang; }) > 0;
}

void PapanKarakter::_process(double) {
    if (_sihir.empty()) {
        set_process(false);
        return;
    }
    const int64_t sekarang = mesin::Clock::msec();
    const int64_t detik = sekarang / 1000;
    // The labels show whole seconds at the finest, so further frames within the same second have
    // nothing to update. A buff ending at 5,400 ms is thus normally removed in the first frame
    // from 6,000 ms on.
    if (detik == _detik_terakhir) return;
    _detik_terakhir = detik;
    if (_buang_habis(sekarang)) {
        // Processing stops with the last buff; `set_sihir` starts it again.
        set_process(!_sihir.empty());
        perbarui();
    }
    // Needed even when nothing ran out, because the remaining times have moved on.
    queue_redraw();
}

// --- drawing -------------------------------------------------------------------------

namespace {

// Text with its baseline at `pos`; the name and level lines carry a 3-pixel
// dark outline.
void teks(Canvas& c, const gui::Control& k, int ukuran, std::string_view s, Vec2 pos, Color w, bool tengah = false,
          float garis = 0) {
    const auto& f = k.theme().font(ukuran);
    // Without a font for this size nothing is drawn, and `lebar_teks` likewise answers 0.
    if (!f || s.empty()) return;
    float x = pos.x;
    if (tengah) x -= f->measure(s).x * 0.5f;
    // `draw_text` is given the top of the line, so the ascent is taken off the baseline.
    c.draw_text(*f, s, {x, pos.y - (float)f->ascent()}, w, garis, Color(0, 0, 0, 0.75f));
}

float lebar_teks(const gui::Control& k, int ukuran, std::string_view s) {
    const auto& f = k.theme().font(ukuran);
    return f ? f->measure(s).x : 0;
}

Rect kecilkan(Rect r, float d) { return r.grown(-d); }

// The corners go round in order (top, right, bottom, left), so the polygon's edges do not cross.
void berlian(Canvas& c, Vec2 p, float r, Color w) {
    const std::array<Vec2, 4> t{Vec2{p.x, p.y - r}, Vec2{p.x + r, p.y}, Vec2{p.x, p.y + r}, Vec2{p.x - r, p.y}};
    c.fill_polygon(t, w);
}

}  // namespace

// Later parts paint over earlier ones: the emblem has to follow the portrait, whose lower left
// corner it covers.
void PapanKarakter::_draw(Canvas& c) {
    _gambar_kartu(c);
    _gambar_potret(c);
    _gambar_lambang(c);
    _gambar_teks(c);
    _gambar_bar(c, "HP", 50, _hp, _hp_maks, MERAH);
    _gambar_bar(c, "MP", 68, _mp, _mp_maks, BIRU);
    _gambar_sihir(c);
}

// The background stays 88 high; the buff row below it has none.
void PapanKarakter::_gambar_kartu(Canvas& c) {
    const Rect kartu{0, 0, LEBAR, TINGGI_DASAR};
    c.fill_rounded_rect(kartu, 10, LATAR, true);
    c.stroke_rounded_rect(kartu, 10, Color(1, 1, 1, 0.07f), 1);
}

void PapanKarakter::_gambar_potret(Canvas& c) {
    c.fill_rect(POTRET, LATAR_POTRET);
    const Rect dalam = kecilkan(POTRET, 3);
    const Rect& potong = _potret.potong;
    // An empty cut-out would divide by zero below. In that case the plain portrait background
    // remains, still framed.
    if (!_potret.gambar.kosong() && potong.w > 0 && potong.h > 0) {
        // The layers are drawn where they fall in the cut-out square, scaled
        // as one picture and clipped to it.
        const float sx = dalam.w / potong.w, sy = dalam.h / potong.h;
        c.push_clip(dalam);
        for (const aset::Sprite& s : _potret.gambar.lapis) {
            if (!s.tex) continue;
            // If the inner frame is twice as wide as the cut-out, `sx` is 2: a layer starting 5
            // pixels right of the cut-out's edge is drawn 10 pixels in, at double width.
            const Rect d{dalam.x + (s.offset.x - potong.x) * sx, dalam.y + (s.offset.y - potong.y) * sy,
                         (float)s.tex->width() * sx, (float)s.tex->height() * sy};
            c.draw_texture_rect(*s.tex, d);
        }
        c.pop_clip();
    }
    c.stroke_rect(POTRET.grown(1), Color(0, 0, 0, 0.8f), 2);
    c.stroke_rect(POTRET, EMAS_GELAP, 3);
    c.stroke_rect(kecilkan(POTRET, 1.5f), EMAS, 1);
    for (Vec2 p : {POTRET.pos(), Vec2{POTRET.x + POTRET.w, POTRET.y}, POTRET.end(),
                   Vec2{POTRET.x, POTRET.y + POTRET.h}})
        berlian(c, p, 4, EMAS);
}

void PapanKarakter::_gambar_lambang(Canvas& c) {
    // Works out to (19, 69), which puts the circle one pixel inside the left and bottom edges of
    // the portrait (6 and 82).
    const Vec2 p{6 + R_LAMBANG + 1, 82 - R_LAMBANG - 1};
    c.fill_circle(p, R_LAMBANG, Color(0.07f, 0.07f, 0.1f, 0.95f), true);
    if (_lambang && _lambang->width() > 0 && _lambang->height() > 0) {
        const float sisi = 1.45f * R_LAMBANG;
        // Scaling by the longer side keeps the proportions: the side is 17.4, so a 48 x 24 emblem
        // is drawn 17.4 x 8.7, centred on the circle.
        const float s = sisi / (float)std::max(_lambang->width(), _lambang->height());
        const float w = (float)_lambang->width() * s, h = (float)_lambang->height() * s;
        c.draw_texture_rect(*_lambang, {p.x - w * 0.5f, p.y - h * 0.5f, w, h});
    }
    c.draw_arc(p, R_LAMBANG, 0, 2 * 3.14159265f, EMAS, 1.5f, 32);
}

void PapanKarakter::_gambar_teks(Canvas& c) {
    constexpr float GARIS = 3;
    teks(c, *this, 19, _nama, {KIRI_TEKS, 24}, Color(0.97f, 0.95f, 0.92f), false, GARIS);
    const std::string level = "Level " + std::to_string(_level);
    teks(c, *this, 13, level, {KIRI_TEKS, 42}, EMAS, false, GARIS);
    // The class starts where the level text ends, so the size measured must be the size the level
    // is drawn with (13). The two leading blanks make the gap.
    if (!_kelas.empty())
        teks(c, *this, 12, "  " + _kelas, {KIRI_TEKS + lebar_teks(*this, 13, level), 42}, Color(0.75f, 0.77f, 0.85f),
             false, GARIS);
}

void PapanKarakter::_gambar_bar(Canvas& c, const char* label, float y, int64_t nilai, int64_t maks, Color warna) {
    teks(c, *this, 12, label, {KIRI_TEKS, y + 12}, Color(0.92f, 0.92f, 0.95f));
    // The box runs from x 118 to 8 pixels before the card's right edge, 174 wide. A value of 50
    // out of 200 fills 43.5 of that.
    const Rect kotak{KIRI_TEKS + 26, y, LEBAR - 8 - (KIRI_TEKS + 26), 14};
    c.fill_rect(kotak, Color(0, 0, 0, 0.6f));
    // With a maximum of zero the box stays empty, but the numbers are still written over it. A
    // value above the maximum fills the box and no more, while the text shows the real figure.
    if (maks > 0) {
        const float f = std::clamp((float)((double)nilai / (double)maks), 0.0f, 1.0f);
        if (f > 0) {
            c.fill_rect({kotak.x, kotak.y, kotak.w * f, kotak.h}, warna);
            c.fill_rect({kotak.x, kotak.y, kotak.w * f, kotak.h * 0.45f}, Color(1, 1, 1, 0.14f));
        }
    }
    c.stroke_rect(kotak, Color(0, 0, 0, 0.9f), 1);
    teks(c, *this, 11, UiGaya::ribuan(nilai) + " / " + UiGaya::ribuan(maks), {kotak.center().x, y + 11},
         mesin::colors::white, true);
}

void PapanKarakter::_gambar_sihir(Canvas& c) {
    const int64_t sekarang = mesin::Clock::msec();
    int i = 0;
    for (const auto& [nama, nilai] : _sihir) {
        // The map is sorted by name, so the first six names are shown whatever their remaining
        // time. Further buffs stay stored and appear when an earlier one goes.
        if (i >= MAKS_IKON) break;
        const Rect r{6 + JARAK_IKON * (float)i, TINGGI_DASAR + 5, IKON, IKON};
        IKON_SIHIR.gambar(c, r, nama);
        // The sign chooses the label: 90,000 ms left reads "1m", and a stored -1,500 reads "1.5k".
        // An end time already passed shows "0s" until the next check removes it.
        const std::string label = nilai > 0 ? sisa((nilai - sekarang) / 1000) : singkat(-nilai);
        teks(c, *this, 10, label, {r.center().x, r.y + r.h + 11}, Color(0.9f, 0.9f, 0.9f), true);
        ++i;
    }
}

}  // namespace ui
