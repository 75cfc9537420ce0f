// Path search and exploration costs on the sample world's 300 x 300 field,
// each next to its baseline measured in the same run:
//   a whole-map search (to a passable goal walled   vs  clearing and scanning
//   in, so it cannot be reached)                        an array of as many entries
//   a whole-map search to the goal it reaches last  vs  the same
//   the approach search on 300 x 300                vs  the same on a 30 x 30 cut
//                                                       of the field (no whole-map work)
//   building the mask and the block goals           vs  copying the known cells
//                                                       into a flat array
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_bantu.h"
#include "data/lib/dunia.h"
#include "dunia/antarmuka_rekam.h"
#include "dunia/dunia.h"
#include "dunia/jelajah.h"
#include "protokol/net.h"

namespace {

// A world on the field's cells (or a square cut of them), the player on
// `me`; nothing is connected.
struct DuniaBench {
    uji::AntarmukaRekam ui;
    protokol::QvClient client{protokol::QvKunci::bawaan()};
    dunia::Dunia d{client, ui};
    dunia::Jelajah j{d};

    DuniaBench(const data::PetaMentah& p, int x0, int y0, int w, int h, dunia::Petak me) {
        j.set_hindari({});
        d.on_map_info(p.id, "bench", w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto& s = p.sel[(size_t)(y0 + y) * p.lebar + (x0 + x)];
                d.cells.set(x, y, {s[0], s[1], s[2]});
            }
        d.me = me;
        j.siapkan();
    }

    // The reachable tile farthest from the player in search order.
    int64_t terjauh() const {
        const int w = d.map_w, h = d.map_h;
        std::vector<int32_t> jarak((size_t)w * h, -1);
        std::vector<int32_t> antre{d.me.y * w + d.me.x};
        jarak[(size_t)antre[0]] = 0;
        for (size_t i = 0; i < antre.size(); ++i) {
            const int x = antre[i] % w, y = antre[i] / w;
            for (const auto& g : dunia::Dunia::DIR_DELTA) {
                const int nx = x + g[0], ny = y + g[1];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || !j.lolos({nx, ny}) || jarak[(size_t)(ny * w + nx)] >= 0)
                    continue;
                jarak[(size_t)(ny * w + nx)] = jarak[(size_t)antre[i]] + 1;
                antre.push_back(ny * w + nx);
            }
        }
        return antre.back();
    }
};

// Walls in a passable tile near the field's far corner (its four
// neighbours become walls) and rebuilds the mask; gives the tile.
dunia::Petak kurung(DuniaBench& b, const data::PetaMentah& p) {
    for (int y = p.tinggi - 3; y > 1; --y)
        for (int x = p.lebar - 3; x > 1; --x) {
            if (!b.j.lolos({x, y})) continue;
            for (const auto& g : dunia::Dunia::DIR_DELTA) {
                const auto& s = p.sel[(size_t)(y + g[1]) * p.lebar + (x + g[0])];
                b.d.cells.set(x + g[0], y + g[1], {s[0], 1, s[2]});
            }
            b.j.reset();
            b.j.siapkan();
            return {x, y};
        }
    return {};
}

// Standard output is held in a file while it lives (every mask build logs
// a line); at the end only the figures are printed.
class Saring {
public:
    Saring() {
        std::fflush(stdout);
        if (_berkas) dup2(fileno(_berkas), 1);
    }
    ~Saring() {
        std::fflush(stdout);
        if (!_berkas) return;
        dup2(_asli, 1);
        close(_asli);
        std::rewind(_berkas);
        char baris[512];
        while (std::fgets(baris, sizeof baris, _berkas))
            if (std::strncmp(baris, "ratio ", 6) == 0 || std::strncmp(baris, "time ", 5) == 0) std::fputs(baris, stdout);
        std::fclose(_berkas);
        std::fflush(stdout);
    }
    Saring(const Saring&) = delete;
    Saring& operator=(const Saring&) = delete;

private:
    int _asli = dup(1);
    std::FILE* _berkas = std::tmpfile();
};

}  // namespace

void bench_jelajah(int reps) {
    const data::Dunia w = data::buat_dunia();
    const data::PetaDunia* padang = w.cari_peta(data::PETA_PADANG);
    if (!padang) return;
    const data::PetaMentah& p = padang->sel;
    const int runs = std::max(20, reps * 10);
    {
        Saring saring;
        DuniaBench besar(p, 0, 0, p.lebar, p.tinggi, {150, 150});
        // A passable tile walled in on its four sides: never reached, so
        // the search must cover everything it can reach before it knows.
        const dunia::Petak terkurung = kurung(besar, p);
        const std::vector<int64_t> tak_terjangkau{(int64_t)terkurung.y * p.lebar + terkurung.x};
        std::vector<int32_t> larik((size_t)p.lebar * p.tinggi);
        int64_t jumlah = 0;
        const auto isi_dan_pindai = [&] {
            std::fill(larik.begin(), larik.end(), -1);
            for (int32_t v : larik) jumlah += v;
        };
        bandingkan("jelajah_cari_seluruh_peta", "cari_jalur_300x300", [&] { besar.j.cari_jalur(tak_terjangkau); },
                   "isi_dan_pindai_larik", isi_dan_pindai, runs);
        // The goal the breadth-first search reaches last: a search that
        // does walk the whole map.
        const std::vector<int64_t> terjauh{besar.terjauh()};
        bandingkan("jelajah_cari_terjauh", "cari_jalur_300x300_terjauh", [&] { besar.j.cari_jalur(terjauh); },
                   "isi_dan_pindai_larik", isi_dan_pindai, runs);

        // The target just outside the approach square: the search fills the whole square.
        DuniaBench kecil(p, 135, 135, 30, 30, {15, 15});
        bandingkan("jelajah_mendekat_300_lawan_30", "arah_mendekat_300x300", [&] { besar.j.arah_mendekat({164, 150}); },
                   "arah_mendekat_30x30", [&] { kecil.j.arah_mendekat({29, 15}); }, runs * 20);

        std::vector<dunia::Sel> salinan;
        bandingkan("jelajah_bangun_mask", "siapkan_300x300",
                   [&] {
                       besar.j.reset();
                       besar.j.siapkan();
                   },
                   "salin_sel", [&] {
                       salinan.assign((size_t)p.lebar * p.tinggi, dunia::Sel{});
                       besar.d.cells.tiap([&](int x, int y, const dunia::Sel& s) { salinan[(size_t)y * p.lebar + x] = s; });
                   },
                   runs);
        if (jumlah == 1) std::fputc(' ', stderr);  // keeps the scan from being optimised away
    }
}
