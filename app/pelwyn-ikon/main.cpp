// Spell icon sheet: every badge kind, the skill pictures of the resources and
// icons taken from effect frames, at 64 and at 46 pixels, drawn headless and
// saved as a PNG. The effects come from a small effect data folder this
// program writes for itself. It also writes the skill pictures of the
// resources (res/ikon_skill).
//
//   pelwyn-ikon --shot PATH    the sheet as a PNG
//   pelwyn-ikon --skill DIR    the skill pictures, DIR/<name>.webp
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "aset/acak.h"
#include "aset/qvefek.h"
#include "aset/qvikonsihir.h"
#include "mesin/canvas.h"
#include "mesin/files.h"
#include "mesin/font.h"
#include "mesin/image.h"
#include "mesin/log.h"
#include "ui/ikon_sihir.h"

namespace {

using Bytes = std::vector<uint8_t>;
using mesin::Color;
using mesin::Image;
using mesin::Rgba;

// Draws a sheet of spell icons without a window, or writes two skill pictures as WebP files. For
// the sheet, shape and noise functions are sampled into indexed frames, which are packed with
// masks, palettes and a timing table into two archives in a temporary folder. The effect reader
// takes these in, and the icon painter gets them as its source while it draws the sample names at
// two sizes. The skill pictures go another way: a colour function is averaged into an image and
// encoded. Frames are referred to by their position, so the steps that write them must agree on
// the order.
constexpr float PI = std::numbers::pi_v<float>;

// Low byte first. Bits above the lower 16 are dropped, which lets negative coordinates pass
// through as two's complement.
void u16(Bytes& b, uint32_t v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}
void u32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i)));
}

// ---- Data file writers (the formats the readers take) ---------------------------------

Bytes arsip(const std::vector<std::pair<std::string, Bytes>>& files) {
    // Layout: a count, then 17 bytes per entry (a 4-byte offset and a 13-byte name), then the
    // contents back to back. The count is one more than the number of files, because the extra
    // last entry holds the offset where the last file ends; a file's size is thus the distance to
    // the next offset. With three files n is 4 and the first content starts at 4 + 17 * 4 = 72.
    Bytes b;
    uint32_t n = (uint32_t)files.size() + 1;
    u32(b, n);
    uint32_t pos = 4 + 17 * n;
    for (size_t i = 0; i <= files.size(); ++i) {
        u32(b, pos);
        std::string nama = i < files.size() ? files[i].first : "";
        // The name field has a fixed width: shorter names are padded with zeros and longer ones
        // cut at 13 bytes.
        for (size_t k = 0; k < 13; ++k) b.push_back(k < nama.size() ? (uint8_t)nama[k] : 0);
        if (i < files.size()) pos += (uint32_t)files[i].second.size();
    }
    for (const auto& f : files) b.insert(b.end(), f.second.begin(), f.second.end());
    return b;
}

// One palette takes 32 + 256 * 4 = 1056 bytes. The alpha that the colour function returns is not
// stored; the fourth byte is 0 for every colour.
Bytes palet(const std::function<Rgba(int)>& warna) {
    Bytes b = {'D', 'L', 'P'};
    b.resize(32, 0);
    for (int i = 0; i < 256; ++i) {
        Rgba c = warna(i);
        b.insert(b.end(), {c.r, c.g, c.b, 0});
    }
    return b;
}

// An indexed frame: colour index per pixel, 0 where transparent.
struct Frame {
    // The offsets of the upper left corner are signed, so a frame can reach to both sides of its
    // origin. Both vectors below hold w * h items, row by row.
    int left = 0, top = 0, w = 0, h = 0;
    std::vector<uint8_t> indeks;
    std::vector<bool> opak;
};

// Run-length mask, row by row. An opaque run of n pixels is the byte 128 + n, a clear run the byte
// n. A row with 10 clear, 36 opaque and 10 clear pixels becomes 10, 164, 10, 0.
Bytes topeng(const Frame& f) {
    Bytes b;
    for (int y = 0; y < f.h; ++y) {
        int x = 0;
        while (x < f.w) {
            bool o = f.opak[(size_t)y * f.w + x];
            int n = 0;
            while (x + n < f.w && f.opak[(size_t)y * f.w + x + n] == o && n < (o ? 127 : 128)) ++n;
            b.push_back((uint8_t)(o ? 128 + n : n));
            x += n;
        }
        // Ends the row. A run has at least one pixel, so 0 can't be mistaken for a clear run.
        b.push_back(0);
    }
    return b;
}

Bytes epf(const std::vector<Frame>& frames) {
    Bytes data, tabel;
    for (const auto& f : frames) {
        // Offsets count from the start of the data block, not of the file. Each frame puts its
        // pixels there first and its mask right behind them.
        uint32_t pp = (uint32_t)data.size();
        data.insert(data.end(), f.indeks.begin(), f.indeks.end());
        uint32_t pm = (uint32_t)data.size();
        Bytes m = topeng(f);
        data.insert(data.end(), m.begin(), m.end());
        // The order is top, left, bottom, right, with the last two exclusive. A top of -56 is
        // stored as 65480, and with a height of 64 the bottom is 8.
        u16(tabel, (uint16_t)f.top);
        u16(tabel, (uint16_t)f.left);
        u16(tabel, (uint16_t)(f.top + f.h));
        u16(tabel, (uint16_t)(f.left + f.w));
        u32(tabel, pp);
        u32(tabel, pm);
    }
    Bytes b;
    u16(b, (uint32_t)frames.size());
    // Fills the header with zeros up to byte 8. With the data length after it the header is 12
    // bytes, so the 16-byte table entries begin at 12 plus that length.
    b.resize(8, 0);
    u32(b, (uint32_t)data.size());
    b.insert(b.end(), data.begin(), data.end());
    b.insert(b.end(), tabel.begin(), tabel.end());
    return b;
}

// A scrambled table whose values are the given words: each 8-byte group holds
// the value in both of its big-endian words, xored with the running key.
Bytes acak(const std::vector<uint32_t>& nilai) { return aset::KunciAcak().tutup(nilai); }

// One step of an effect. The frame number is the position in the frame list that goes into the
// archive.
struct Langkah {
    int frame, jeda;
    float transparan;
};
// The opened effect table: N, then per record its index, the frame count, the
// loop range (none: -1, -1), 12 unused bytes and the frame entries.
std::vector<uint32_t> tabel_efek(const std::vector<std::vector<Langkah>>& efek) {
    std::vector<uint32_t> v = {(uint32_t)efek.size()};
    for (size_t i = 0; i < efek.size(); ++i) {
        v.insert(v.end(), {(uint32_t)i, (uint32_t)efek[i].size(), (uint32_t)-1, (uint32_t)-1, 0, 0, 0});
        for (const auto& l : efek[i]) {
            uint32_t t;
            // The table consists of 32-bit words, so the float travels as its bit pattern. A plain
            // cast would turn 0.7 into 0.
            std::memcpy(&t, &l.transparan, 4);
            v.insert(v.end(), {(uint32_t)l.frame, (uint32_t)l.jeda, t, 0});
        }
    }
    return v;
}

// ---- Procedural art -----------------------------------------------------------------------

float acak01(int x, int y, int benih) {
    // A hash of the lattice point and seed, so the same input gives the same picture in every run.
    // The arithmetic is unsigned and may wrap, which also makes negative coordinates valid. The
    // result lies in 0 .. 1, both ends included.
    uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + (uint32_t)benih * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return (float)((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}
float halus(float x, float y, int benih) {  // value noise
    // floor, not a cast, keeps the cells even below zero: x = -0.3 falls in cell -1 with fx = 0.7.
    // The smoothed weights have no slope at the cell borders, so the borders don't show as
    // creases.
    int xi = (int)std::floor(x), yi = (int)std::floor(y);
    float fx = x - xi, fy = y - yi;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = acak01(xi, yi, benih), b = acak01(xi + 1, yi, benih);
    float c = acak01(xi, yi + 1, benih), d = acak01(xi + 1, yi + 1, benih);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Samples the function at pixel centres over (-1 .. 1)^2, with y growing downwards. Values up to
// 0.08 stay transparent with index 0; the others become opaque with the value as their palette
// index.
Frame frame_dari(int w, int h, int left, int top, const std::function<float(float, float)>& nilai) {
    Frame f{left, top, w, h, std::vector<uint8_t>((size_t)w * h, 0), std::vector<bool>((size_t)w * h, false)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float v = nilai((x + 0.5f) / w * 2 - 1, (y + 0.5f) / h * 2 - 1);
            if (v <= 0.08f) continue;
            size_t i = (size_t)y * w + x;
            f.opak[i] = true;
            // The functions may exceed 1: 1.05 gives 267, which is held at 255, where a bare cast
            // to a byte would wrap to 11 and put a dark spot in the brightest part.
            f.indeks[i] = (uint8_t)std::clamp((int)(v * 255), 1, 255);
        }
    return f;
}

// Linear blend between colour stops, which must be in rising order and not empty. Below the first
// stop and above the last one the end colours hold. For api(128), t is 0.502, about half way from
// the 0.35 stop to the 0.65 stop, giving (208, 71, 13).
Rgba ramp(float t, std::initializer_list<std::pair<float, Rgba>> titik) {
    auto prev = *titik.begin();
    for (auto p : titik) {
        if (t <= p.first) {
            float u = p.first > prev.first ? (t - prev.first) / (p.first - prev.first) : 0;
            auto mix = [&](uint8_t a, uint8_t b) { return (uint8_t)std::lround(a + (b - a) * u); };
            return {mix(prev.second.r, p.second.r), mix(prev.second.g, p.second.g), mix(prev.second.b, p.second.b), 255};
        }
        prev = p;
    }
    return prev.second;
}
Rgba api(int i) {
    return ramp(i / 255.0f, {{0, {40, 0, 0, 255}}, {0.35f, {170, 20, 5, 255}}, {0.65f, {245, 120, 20, 255}},
                             {0.85f, {255, 215, 80, 255}}, {1, {255, 255, 225, 255}}});
}
Rgba es(int i) {
    return ramp(i / 255.0f, {{0, {5, 20, 60, 255}}, {0.4f, {30, 90, 200, 255}}, {0.75f, {110, 200, 250, 255}},
                             {1, {240, 255, 255, 255}}});
}

// Three effects: 1 a flame burst (a spark, the fireball, a faint wide glow),
// 2 a frost nova (a star of ice), 3 a mist whose frames show no pixel.
void tulis_data_efek(const std::filesystem::path& dir) {
    // The push order gives the frame numbers: 0 spark, 1 fireball, 2 glow, 3 ice star, 4 and 5
    // mist. The palette list and the timing table below use these numbers, so a frame inserted in
    // the middle shifts both.
    std::vector<Frame> frames;
    frames.push_back(frame_dari(3, 24, -1, -24, [](float, float y) { return 0.9f - 0.4f * std::fabs(y); }));
    frames.push_back(frame_dari(56, 64, -28, -56, [](float x, float y) {
        float r = std::sqrt(x * x * 1.2f + (y - 0.25f) * (y - 0.25f) * 0.9f);
        float a = std::atan2(y, x);
        // Noise bites into the edge to form tongues. The second term acts only above the middle,
        // where y is negative, so the top is more ragged than the base.
        float lidah = 0.18f * halus(a * 3 + 10, y * 4, 3) + 0.22f * std::max(0.0f, -y) * halus(x * 6, y * 6, 7);
        return 1.05f - r - lidah + 0.1f * halus(x * 9, y * 9, 11);
    }));
    frames.push_back(frame_dari(90, 90, -45, -60, [](float x, float y) {
        float r = std::sqrt(x * x + y * y);
        // A ring, not a disc: only radii within 0.14 of 0.75 pass the threshold, and the peak of
        // 0.5 keeps to the lower half of the palette.
        return 0.5f - std::fabs(r - 0.75f) * 3;
    }));
    frames.push_back(frame_dari(60, 60, -30, -45, [](float x, float y) {
        float r = std::sqrt(x * x + y * y), a = std::atan2(y, x);
        // The cosine's absolute value peaks six times a turn, and the high power narrows the peaks
        // to spikes. The second set is shifted by a quarter period, so its six shorter spikes
        // stand between the long ones.
        float spike = std::pow(std::fabs(std::cos(3 * a)), 8.0f);
        float kecil = std::pow(std::fabs(std::cos(3 * a + PI / 2)), 12.0f) * 0.55f;
        float bentuk = std::max(spike, kecil);
        return std::max(0.0f, 1.0f - r / (0.25f + 0.75f * bentuk)) * (0.75f + 0.25f * halus(x * 7, y * 7, 5)) +
               (r < 0.3f ? 0.4f : 0.0f);
    }));
    Frame kabut = frame_dari(30, 30, -15, -15, [](float, float) { return 0.0f; });
    frames.push_back(kabut);
    frames.push_back(kabut);
    mesin::write_file_atomic(dir / "efx0.dat", arsip({{"effect0.epf", epf(frames)}}));

    Bytes frm;
    // The number of frames, followed by one palette number for each: frames 0 to 2 use the fire
    // palette, 3 to 5 the ice palette. It has to match the pushes above.
    u32(frm, 6);
    for (uint32_t p : {0u, 0u, 0u, 1u, 1u, 1u}) u32(frm, p);
    Bytes pal;
    u32(pal, 2);
    Bytes p0 = palet(api), p1 = palet(es);
    pal.insert(pal.end(), p0.begin(), p0.end());
    pal.insert(pal.end(), p1.begin(), p1.end());
    auto tbl = acak(tabel_efek({{{0, 80, 0}, {1, 120, 0}, {2, 160, 0.7f}}, {{3, 200, 0.1f}}, {{4, 100, 0}, {5, 100, 0}}}));
    mesin::write_file_atomic(dir / "efx.dat", arsip({{"effect.frm", frm}, {"effect.pal", pal}, {"effect.tbl", tbl}}));
}

// ---- Skill pictures ------------------------------------------------------------------------

float langkah_halus(float a, float b, float x) {
    // The limits may be given in falling order, which reverses the step: with a = 0.95 and b =
    // 0.35 the result is 1 up to 0.35 and 0 from 0.95 on. They must differ, as the code divides by
    // b - a.
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
struct Warna3 {
    float r, g, b;
};
// t is not clamped: values outside 0 .. 1 continue past the end colours, so callers limit it where
// that matters.
Warna3 campur(Warna3 a, Warna3 b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// A 64 x 64 picture from a colour function over (-1 .. 1)^2, 4 x 4 samples a pixel.
Image lukis(const std::function<Warna3(float, float)>& warna) {
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Warna3 jumlah{0, 0, 0};
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    Warna3 c = warna((x + (sx + 0.5f) / 4) / 32 - 1, (y + (sy + 0.5f) / 4) / 32 - 1);
                    jumlah = {jumlah.r + c.r, jumlah.g + c.g, jumlah.b + c.b};
                }
            // The 16 samples are averaged as floats before rounding to bytes, which smooths the
            // edges that the colour functions draw.
            img.set_pixel(x, y, {Color::to8(jumlah.r / 16), Color::to8(jumlah.g / 16), Color::to8(jumlah.b / 16), 255});
        }
    return img;
}

Image gambar_meditasi() {
    return lukis([](float x, float y) {
        float r = std::sqrt(x * x + y * y);
        // The limit matters in the corners, where r reaches 1.41 and the green part would
        // otherwise drop below zero.
        Warna3 c = campur({0.32f, 0.16f, 0.45f}, {0.08f, 0.03f, 0.14f}, std::min(1.0f, r));
        // aura and rays
        float a = std::atan2(y + 0.1f, x);
        float sinar = std::pow(std::fabs(std::cos(a * 6)), 16.0f) * langkah_halus(0.95f, 0.35f, r);
        float aura = std::exp(-std::pow((r - 0.55f) / 0.12f, 2.0f));
        c = campur(c, {1.0f, 0.82f, 0.4f}, std::min(1.0f, aura * 0.8f + sinar * 0.5f));
        // a seated figure: head, body, crossed legs
        float kepala = std::sqrt(x * x + (y + 0.38f) * (y + 0.38f)) - 0.13f;
        // The half width grows from 0.08 at the shoulders to 0.3 at the base; at y = 0.025 it is
        // 0.19.
        float badan = std::max(std::fabs(x) - (0.08f + 0.22f * std::clamp((y + 0.2f) / 0.45f, 0.0f, 1.0f)),
                               std::fabs(y - 0.03f) - 0.24f);
        float kaki = std::sqrt(x * x * 0.35f + (y - 0.33f) * (y - 0.33f) * 4.0f) - 0.2f;
        // Each part is negative inside and positive outside, so the minimum joins them into one
        // figure. Zero is its outline, which is painted after the fill to lie on top.
        float sosok = std::min({kepala, badan, kaki});
        float tepi = langkah_halus(0.03f, 0.0f, std::fabs(sosok));
        if (sosok < 0) c = campur({0.12f, 0.05f, 0.2f}, {0.2f, 0.1f, 0.3f}, -y);
        c = campur(c, {1.0f, 0.9f, 0.55f}, tepi * 0.9f);
        // a faint frame
        float bingkai = std::max(std::fabs(x), std::fabs(y));
        c = campur(c, {0.75f, 0.6f, 0.3f}, langkah_halus(0.9f, 0.97f, bingkai) * 0.8f);
        return c;
    });
}

Image gambar_sumur_mana() {
    return lukis([](float x, float y) {
        float r = std::sqrt(x * x + y * y);
        float a = std::atan2(y, x);
        Warna3 c = campur({0.05f, 0.2f, 0.35f}, {0.01f, 0.04f, 0.1f}, std::min(1.0f, r));
        // Three spiral arms: the angle gives the count and the radius the twist. The factor 3 must
        // stay whole, or a seam appears where atan2 jumps from pi to -pi.
        float pusaran = 0.5f + 0.5f * std::cos(3 * a + 9 * r);
        float lengan = std::pow(pusaran, 3.0f) * langkah_halus(1.0f, 0.2f, r);
        c = campur(c, {0.3f, 0.75f, 1.0f}, lengan * 0.85f);
        float inti = std::exp(-r * r / 0.03f);
        c = campur(c, {0.9f, 1.0f, 1.0f}, inti);
        for (int i = 0; i < 7; ++i) {  // sparks around the well
            // Steps of 0.9 radians spread the seven sparks over about one turn, while the radius
            // cycles through 0.35, 0.43, 0.51 and 0.59.
            float sa = i * 0.9f + 0.4f, sr = 0.35f + 0.08f * (i % 4);
            float dx = x - sr * std::cos(sa), dy = y - sr * std::sin(sa);
            c = campur(c, {0.85f, 0.95f, 1.0f}, std::exp(-(dx * dx + dy * dy) / 0.0012f));
        }
        float bingkai = std::max(std::fabs(x), std::fabs(y));
        c = campur(c, {0.35f, 0.7f, 0.85f}, langkah_halus(0.9f, 0.97f, bingkai) * 0.8f);
        return c;
    });
}

int tulis_skill(const std::filesystem::path& dir) {
    mesin::make_dirs(dir);
    // Both pictures are painted before the first is written. A failed encoding or write ends the
    // loop with 1, and pictures already written stay.
    std::pair<const char*, Image> gambar[] = {{"meditation", gambar_meditasi()}, {"mana_well", gambar_sumur_mana()}};
    for (auto& [nama, img] : gambar) {
        auto bytes = img.encode_webp_lossless();
        std::string berkas = nama;
        berkas += ".webp";
        if (bytes.empty() || !mesin::write_file_atomic(dir / berkas, bytes)) return 1;
        std::printf("%s\n", mesin::path_to_utf8(dir / berkas).c_str());
    }
    return 0;
}

// ---- The sheet --------------------------------------------------------------------------------

struct Contoh {
    const char* nama;
    const char* catatan;
};
// Only the name goes to the painter; the note is just printed below the large icons. The 20
// entries fill two rows of ten, the number of rows the sheet's layout counts on.
const Contoh CONTOH[] = {
    {"Heal (II)", "palang"},      {"Death Curse", "tengkorak"}, {"Venom Spit", "tetes"},  {"Fireball", "api"},
    {"Ice Storm", "salju"},       {"Thunder Bolt", "petir"},    {"Iron Skin", "perisai"}, {"Shadow Veil", "mata"},
    {"Swift Step", "sayap"},      {"Sleep", "spiral"},          {"Holy Light", "bintang"}, {"Berserk", "tinju"},
    {"Cleave", "pedang"},         {"Quiet Art", "rune"},        {"Arcane Sigil", "rune"},  {"Meditation", "gambar"},
    {"Mana Well", "gambar"},      {"Flame Burst", "efek"},      {"Frost Nova", "efek"},    {"Ghost Mist", "efek kosong"},
};

int tulis_lembar(const std::string& path) {
    // The process id keeps runs at the same time out of each other's folder.
    auto tmp = std::filesystem::temp_directory_path() / ("pelwyn-ikon-" + std::to_string(getpid()));
    mesin::make_dirs(tmp);
    tulis_data_efek(tmp);
    aset::QvEfek efek(tmp, aset::KunciAcak());
    aset::QvIkonSihir sihir(&efek);
    // The folder is gone before the first icon is drawn, so the effect source has to manage
    // without it from here on.
    mesin::remove_tree(tmp);
    ui::IkonSihir& pelukis = ui::IKON_SIHIR;
    pelukis.set_sumber(&sihir);

    const int kolom = 10, pad = 24, sel64 = 92, sel46 = 92;
    // The height is fixed, not computed: the second row of small icons starts at 388 and its
    // labels at 438. More rows or sizes need a larger value.
    const int W = pad * 2 + kolom * sel64, H = 470;
    auto canvas = mesin::Canvas::create_offscreen(W, H, "software");
    if (!canvas) return 1;
    auto judul = mesin::Font::interface_font(17);
    auto kecil = mesin::Font::interface_font(11);
    canvas->begin_frame({}, Color(0.07f, 0.06f, 0.09f));
    canvas->fill_rounded_rect({8, 8, (float)W - 16, (float)H - 16}, 10, Color(0.13f, 0.11f, 0.15f), true);
    canvas->stroke_rounded_rect({8, 8, (float)W - 16, (float)H - 16}, 10, Color(0.55f, 0.44f, 0.25f), 2);
    auto teks = [&](const std::shared_ptr<mesin::Font>& f, const std::string& s, float cx, float y, Color c) {
        // Without a font the text is left out and the icons are still drawn.
        if (!f) return;
        float w = f->measure(s).x;
        canvas->draw_text(*f, s, {std::round(cx - w / 2), y}, c, 1, Color(0, 0, 0, 0.8f));
    };
    const Color EMAS(0.95f, 0.82f, 0.45f), KRIM(1, 0.93f, 0.8f), REDUP(0.62f, 0.58f, 0.55f);
    float y = 22;
    for (int ukuran : {64, 46}) {
        teks(judul, ukuran == 64 ? "Spell icons - 64 px" : "Spell icons - 46 px", W / 2.0f, y, EMAS);
        y += 30;
        int sel = ukuran == 64 ? sel64 : sel46;
        for (size_t i = 0; i < std::size(CONTOH); ++i) {
            int c = (int)(i % kolom), b = (int)(i / kolom);
            float cx = pad + sel * c + sel / 2.0f;
            // The 40 extra pixels per row leave space for the two text lines under an icon.
            float top = y + b * (ukuran + 40);
            mesin::Rect r(std::round(cx - ukuran / 2.0f), top, (float)ukuran, (float)ukuran);
            canvas->fill_rounded_rect(r.grown(3), 8, Color(0, 0, 0, 0.35f), true);
            pelukis.gambar(*canvas, r, CONTOH[i].nama);
            teks(kecil, CONTOH[i].nama, cx, top + ukuran + 4, KRIM);
            if (ukuran == 64) teks(kecil, CONTOH[i].catatan, cx, top + ukuran + 18, REDUP);
        }
        y += 2 * (ukuran + 40) + 12;
    }
    mesin::Image img = canvas->read_pixels();
    canvas->end_frame();
    // The painter is a shared object that outlives the local source, so the source is taken away
    // once the sheet is drawn.
    pelukis.set_sumber(nullptr);
    if (img.empty() || !img.save_png(path)) return 1;
    std::printf("%s\n", path.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--skill") return tulis_skill(mesin::path_from_utf8(args[1]));
    if (args.size() == 2 && args[0] == "--shot") {
        // Set before the canvas is created, and only if the caller has not chosen a video driver.
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return tulis_lembar(args[1]);
    }
    std::puts("pelwyn-ikon --shot PATH | --skill DIR");
    return 2;
}
