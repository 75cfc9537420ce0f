// The map drawing on the sample town, each figure next to its baseline in
// the same run:
//   the world's frame in the town's busiest view with 40 entities and their
//   shadows, laid out anew every frame (as while walking) and replayed
//   unchanged                 vs  as many 48 x 48 textured quads straight
//                                 through SDL (one per draw submission)
//   the tile preparation queue, per tile   vs  building the same tiles directly
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "aset/qvassets.h"
#include "bench_bantu.h"
#include "data/lib/dunia.h"
#include "data/lib/katalog.h"
#include "data/lib/tulis.h"
#include "dunia/gambar_dunia.h"
#include "dunia/gambar_entitas.h"
#include "dunia/kota_uji.h"
#include "mesin/canvas.h"
#include "mesin/log.h"
#include "mesin/texture.h"

using Bandingkan = std::function<void(const char*, const char*, const std::function<void()>&, const char*,
                                      const std::function<void()>&)>;

namespace {

namespace fs = std::filesystem;

struct Kota : uji::DuniaKota {
    fs::path folder;

    bool siapkan() {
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
    ~Kota() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // The camera on the view with the most tiles, then 40 players and
    // creatures on free cells of it.
    void pilih_pandangan() {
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
        d.kamera = terbaik;
        const mesin::IRect a = d._visible_cells();
        std::mt19937 acak(529);
        for (uint32_t id = 1; id <= 40;) {
            const int x = a.x + 2 + (int)(acak() % (uint32_t)std::max(1, a.w - 4));
            const int y = a.y + 2 + (int)(acak() % (uint32_t)std::max(1, a.h - 4));
            const std::optional<dunia::Sel> s = d.cells.di(x, y);
            if (!s || (*s)[1] != 0) continue;
            protokol::InfoEntitas e;
            e.id = id;
            e.x = x;
            e.y = y;
            e.dir = (int)(id % 4);
            if (id % 3 == 0) {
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

// The world's draws against as many plain quads of the floor's textures.
void bench_frame(Kota& k, mesin::Canvas& canvas, SDL_Renderer* r, const Bandingkan& bandingkan) {
    k.pilih_pandangan();
    auto frame_dunia = [&](bool susun_ulang) {
        canvas.begin_frame({}, mesin::colors::black);
        if (susun_ulang) k.gd._gambar_ulang();
        k.gd.gambar(canvas);
        canvas.end_frame();
        canvas.present();
    };
    frame_dunia(true);
    frame_dunia(true);
    const int n = canvas.draw_calls();
    // The textures of the view's first eight floor cells, row by row (the
    // floor is drawn grouped by texture; the baseline keeps the cells' mix).
    std::vector<dunia::Goresan> sel = k.gd.goresan_lantai();
    std::sort(sel.begin(), sel.end(), [](const dunia::Goresan& p, const dunia::Goresan& q) {
        return p.pos.y != q.pos.y ? p.pos.y < q.pos.y : p.pos.x < q.pos.x;
    });
    std::vector<SDL_Texture*> tex;
    for (const dunia::Goresan& g : sel) {
        if (tex.size() >= 8) break;
        canvas.upload(*g.tex);
        if (SDL_Texture* t = g.tex->sdl_texture(r)) tex.push_back(t);
    }
    if (tex.empty()) return;
    std::printf("info dunia_frame %d draw calls, %d entities, %zu shadow sprites\n", n, (int)k.d.entities.size(),
                k.gd.goresan_bayangan().size());
    auto frame_sdl = [&] {
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (int i = 0; i < n; ++i) {
            SDL_FRect dst{(float)((i * 48) % 1280), (float)((i * 48 / 1280) * 24 % 720), 48, 48};
            SDL_RenderCopyF(r, tex[(size_t)i % tex.size()], nullptr, &dst);
        }
        SDL_RenderPresent(r);
    };
    bandingkan("dunia_frame_vs_sdl", "dunia_frame_susun", [&] { frame_dunia(true); }, "sdl_quads_dunia", frame_sdl);
    bandingkan("dunia_frame_tetap_vs_sdl", "dunia_frame_tetap", [&] { frame_dunia(false); }, "sdl_quads_dunia",
               frame_sdl);
}

// The queue drained frame by frame against the same tiles built in a loop,
// each on a fresh reader.
void bench_antre(Kota& k, int reps) {
    std::vector<dunia::TileAntre> daftar;
    {
        aset::QvAssets a(k.folder);
        k.gd.set_aset(&a, k.efek.get());
        k.gd._antrekan_tile();
        daftar = k.gd.antre_tile();
        k.gd.set_aset(k.tile.get(), k.efek.get());
    }
    if (daftar.empty()) return;
    const int n = (int)daftar.size();
    HasilPasangan h = pasangkan(
        [&] {
            aset::QvAssets a(k.folder);
            k.gd.set_aset(&a, k.efek.get());
            k.gd._antrekan_tile();
            const Ukur u = ukur([&] { while (k.gd.tile_sedang_disiapkan()) k.gd._siapkan_tile_sebagian(); }, 1);
            k.gd.set_aset(k.tile.get(), k.efek.get());
            return Ukur{u.wall / n, u.cpu / n};
        },
        [&] {
            aset::QvAssets b(k.folder);
            const Ukur u = ukur([&] { for (const dunia::TileAntre& t : daftar) b.siapkan_tile(t.prefix, t.nomor); }, 1);
            return Ukur{u.wall / n, u.cpu / n};
        },
        std::max(3, reps));
    for (Ukur* u : {&h.a, &h.b}) *u = {u->wall * 1000, u->cpu * 1000};
    std::printf("info dunia_antre_tile %d tiles\n", n);
    cetak_pasangan("dunia_antre_tile_vs_siapkan", "dunia_antre_tile", "dunia_siapkan_tile", "us/tile", h, 1);
}

}  // namespace

void bench_dunia(mesin::Canvas& canvas, SDL_Renderer* r, int reps, const Bandingkan& bandingkan) {
    Kota k;
    if (!k.siapkan()) return;
    bench_frame(k, canvas, r, bandingkan);
    bench_antre(k, reps);
}
