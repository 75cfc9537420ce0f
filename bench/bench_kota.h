// The sample town for the world benchmarks: the data written once to a
// temporary folder, the town with all its cells, the camera on its busiest
// view.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "data/lib/dunia.h"
#include "data/lib/katalog.h"
#include "data/lib/tulis.h"
#include "dunia/kota_uji.h"
#include "mesin/log.h"

namespace fs = std::filesystem;

struct Kota : uji::DuniaKota {
    fs::path folder;
    bool pemilik = false;  // wrote the folder, removes it

    // The sample data written to a new temporary folder, and the town.
    bool siapkan() {
        pemilik = true;
        folder = fs::temp_directory_path() / mesin::strf("pelwyn_bench_dunia_%d", (int)getpid());
        data::OpsiTulis o;
        o.kecil = true;
        o.detik_musik = 1.0;
        std::string galat;
        if (!data::tulis_data(folder, o, galat)) {
            std::printf("bench dunia: %s\n", galat.c_str());
            return false;
        }
        d.ukuran_layar = {1280, 720};
        return muat(folder, data::buat_dunia());
    }
    // The town (or another map) of another Kota's data folder, on a screen
    // of the given size.
    bool siapkan_dari(const fs::path& f, int peta = data::PETA_KOTA, mesin::Vec2 layar = {1280, 720}) {
        folder = f;
        d.ukuran_layar = layar;
        return muat(folder, data::buat_dunia(), peta);
    }
    ~Kota() {
        std::error_code ec;
        if (pemilik) fs::remove_all(folder, ec);
    }

    // The camera on the view with the most tiles, then 40 players and
    // creatures on free cells of it.
    void pilih_pandangan() {
        d.kamera = pandangan_terbanyak();
        isi(40, 529);
    }

    // The camera position of the view with the most tiles.
    mesin::Vec2 pandangan_terbanyak() {
        size_t terbanyak = 0;
        mesin::Vec2 terbaik;
        for (int y = 0; y < d.map_h; y += 3)
            for (int x = 0; x < d.map_w; x += 3) {
                d.kamera = {x * 48.0f + 24, y * 48.0f + 24};
                gd._gambar_ulang();
                gd.susun();
                const size_t n = gd.goresan_lantai().size() + gd.goresan_dunia().size();
                if (n > terbanyak) {
                    terbanyak = n;
                    terbaik = d.kamera;
                }
            }
        return terbaik;
    }

    // n players and creatures (every third a player with a name, unless
    // only creatures) on free cells of the view, ids from 1, then the tiles
    // around prepared.
    void isi(uint32_t n, uint32_t benih, bool pemain = true) {
        const mesin::IRect a = d._visible_cells();
        std::mt19937 acak(benih);
        for (uint32_t id = 1; id <= n;) {
            const int x = a.x + 2 + (int)(acak() % (uint32_t)std::max(1, a.w - 4));
            const int y = a.y + 2 + (int)(acak() % (uint32_t)std::max(1, a.h - 4));
            const std::optional<dunia::Sel> s = d.cells.di(x, y);
            if (!s || (*s)[1] != 0) continue;
            protokol::InfoEntitas e;
            e.id = id;
            e.x = x;
            e.y = y;
            e.dir = (int)(id % 4);
            if (pemain && id % 3 == 0) {
                e.kind = "player";
                e.name = mesin::strf("Pemain %u", id);
                e.armor = (int)(id % 3);
                e.face = 0;
                e.hair = (int)(id % 3);
                e.senjata = 1;
            } else {
                e.kind = "mob";
                e.look = (int)(id % data::JUMLAH_RUPA);
            }
            d.on_entity_seen(e);
            ++id;
        }
        d.frame(0);
        while (gd.tile_sedang_disiapkan()) gd._siapkan_tile_sebagian();
    }
};

