/*
 * Reads warp cells from JSON text into lists per map number, and draws the animated marker of one
 * cell. `muat_petak_warp` fetches the resource and hands its text to `baca_petak_warp`, which
 * skips unusable entries instead of giving up. The drawing keeps no state: the same cell and time
 * give the same picture.
 */
#include "dunia/tanda_warp.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "mesin/canvas.h"
#include "mesin/files.h"
#include "mesin/json.h"
#include "mesin/log.h"

namespace dunia {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// A lighter shade: each colour channel moves the fraction `k` of its way
// toward 1 (0 keeps the colour, 1 gives white); the opacity stays.
mesin::Color terangkan(mesin::Color c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

bool nomor_petak(const mesin::Json& v, int& keluar) {
    if (!v.is_number_integer()) return false;
    // The range is checked in 64 bits before narrowing, and `keluar` is written only on success.
    const int64_t n = v.get<int64_t>();
    if (n < 0 || n > 65535) return false;
    keluar = (int)n;
    return true;
}

}  // namespace

PetakWarp baca_petak_warp(std::string_view teks) {
    PetakWarp hasil;
    std::optional<mesin::Json> doc = mesin::parse_json(teks);
    if (!doc || !doc->is_object()) return hasil;
    auto peta = doc->find("peta");
    if (peta == doc->end() || !peta->is_object()) return hasil;
    for (const auto& [kunci, daftar] : peta->items()) {
        int id = 0;
        auto [p, ec] = std::from_chars(kunci.data(), kunci.data() + kunci.size(), id);
        // The whole key must be a number: "12a" stops at the letter and is skipped, as is a number
        // too large for int.
        if (ec != std::errc() || p != kunci.data() + kunci.size() || !daftar.is_array()) continue;
        std::vector<Petak>& petak = hasil[id];
        // A bad pair is dropped without shifting the ones after it: 3, 4, -1, 7, 9 gives only (3,
        // 4).
        for (size_t i = 0; i + 1 < daftar.size(); i += 2) {
            Petak c;
            if (nomor_petak(daftar[i], c.x) && nomor_petak(daftar[i + 1], c.y)) petak.push_back(c);
        }
    }
    return hasil;
}

PetakWarp muat_petak_warp() {
    const std::filesystem::path path = mesin::res_path("data/petak_hindari.json");
    std::optional<std::string> teks = mesin::read_text(path);
    // Parsed here only to log an unreadable file; the reader's empty result would not tell it from
    // a file without cells.
    if (!teks || !mesin::parse_json(*teks)) {
        mesin::log_line(mesin::strf("[peta] %s tidak terbaca: tanpa tanda warp", mesin::path_to_utf8(path).c_str()));
        return {};
    }
    return baca_petak_warp(*teks);
}

void gambar_tanda_warp(mesin::Canvas& c, int x, int y, double t) {
    const float tile = (float)Dunia::TILE;
    const float ft = (float)t;
    // Swings between 0 and 1, about once every 2.1 seconds.
    const float denyut = 0.5f + 0.5f * std::sin(3.0f * ft);
    const mesin::Vec2 pusat{(x + 0.5f) * tile, (y + 0.6f) * tile};
    {
        // On the ground: the vertical axis squashed to half.
        mesin::TransformScope tanah(c, mesin::Transform2D::translation(pusat.x, pusat.y) *
                                           mesin::Transform2D::scaling(1.0f, 0.5f));
        c.fill_circle({0, 0}, 22, WARNA_WARP.with_alpha(0.12f + 0.12f * denyut));
        c.draw_arc({0, 0}, 17 + 3 * denyut, 0, 2 * PI, terangkan(WARNA_WARP, 0.3f).with_alpha(0.9f), 2.5f, 32);
        for (int k = 0; k < 3; ++k) {
            // The arcs start a third of a circle apart, turn at 2.2 radians per second and are 0.8
            // radians long.
            const float a = 2.2f * ft + k * 2 * PI / 3;
            c.draw_arc({0, 0}, 23, a, a + 0.8f, {1.0f, 0.9f, 1.0f, 0.8f}, 2.0f, 8);
        }
    }
    for (int k = 0; k < 4; ++k) {
        // The sparks are a quarter cycle apart, and the column shifts the cycle so that neighbours
        // differ. At t = 1, k = 2, x = 0 the phase is 1.2, cut to 0.2: the spark is 8 above the
        // centre with opacity 0.8.
        double fase = 0.7 * t + k / 4.0 + 0.13 * x;
        fase -= std::floor(fase);
        const mesin::Vec2 p = pusat + mesin::Vec2{11.0f * std::cos(1.9f * k + ft), -40.0f * (float)fase};
        c.fill_circle(p, 2.2f, {0.95f, 0.85f, 1.0f, 1.0f - (float)fase});
    }
}

}  // namespace dunia
