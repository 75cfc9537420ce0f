// The map drawing on the sample world, each figure next to its baseline in
// the same run:
//   the world's frame in the town's busiest view with 40 entities and their
//   shadows (also at 1920 x 1080), and in the field's busiest view with 150
//   creatures: laid out anew every frame under a still camera, replayed
//   unchanged, and walking (laid out anew, the camera a little further each
//   frame, so nothing drawn before can be reused)
//                             vs  as many 48 x 48 textured quads straight
//                                 through SDL (one per draw submission)
//   the tile preparation queue, per tile   vs  building the same tiles directly
//   text churn: resident memory grown per 10,000 new ids, each with a name
//   and a damage number
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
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
#include "bench_kota.h"
#include "mesin/canvas.h"
#include "mesin/log.h"
#include "mesin/texture.h"


namespace {

namespace fs = std::filesystem;

// The world's draws against as many plain quads of the floor's textures.
// Waits for the renderer to finish what it was given.
void sync(SDL_Renderer* r) {
    uint32_t px = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
}

// The world's frame in k's view against as many quads through SDL; the
// figures are named dunia_frame{akhiran}_vs_sdl, dunia_frame_tetap{akhiran}_vs_sdl
// and dunia_frame_jalan{akhiran}_vs_sdl.
void bench_frame(Kota& k, mesin::Canvas& canvas, SDL_Renderer* r, int frames, int pairs, const std::string& akhiran) {
    const int lebar = (int)k.d.ukuran_layar.x, tinggi = (int)k.d.ukuran_layar.y;
    auto bandingkan = [&](const std::string& nama, const char* nama_a, const std::function<void()>& a,
                          const char* nama_b, const std::function<void()>& b) {
        auto s = [r] { sync(r); };
        ukur(a, std::max(10, frames / 10), s);
        ukur(b, std::max(10, frames / 10), s);
        const HasilPasangan h = pasangkan([&] { return ukur(a, frames, s); }, [&] { return ukur(b, frames, s); }, pairs);
        cetak_pasangan(nama.c_str(), nama_a, nama_b, "ms/frame", h);
    };
    // Walking: 2 pixels a frame (a step of 48 in about 0.4 s at 60 frames
    // a second), to and fro over a cell so the view stays busy, the way the
    // view is not held by the map's edge.
    const mesin::Vec2 kamera_awal = k.d.kamera;
    mesin::Vec2 arah{1, 0};
    for (mesin::Vec2 a : {mesin::Vec2{1, 0}, mesin::Vec2{-1, 0}, mesin::Vec2{0, 1}, mesin::Vec2{0, -1}}) {
        const mesin::Vec2 p0 = k.d.pusat_layar();
        k.d.kamera = kamera_awal + a * 48.0f;
        const bool bergerak = !(k.d.pusat_layar() == p0);
        k.d.kamera = kamera_awal;
        if (bergerak) {
            arah = a;
            break;
        }
    }
    int langkah_jalan = 0;
    auto frame_jalan = [&] {
        const int i = langkah_jalan++ % 48;
        k.d.kamera = kamera_awal + arah * (2.0f * (float)(i < 24 ? i : 48 - i) + 0.37f);
        canvas.begin_frame({}, mesin::colors::black);
        k.gd._gambar_ulang();
        k.gd.gambar(canvas);
        canvas.end_frame();
        canvas.present();
        k.d.kamera = kamera_awal;
    };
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
    std::printf("info dunia_frame%s %dx%d, %d draw calls, %d entities, %zu shadow sprites\n", akhiran.c_str(),
                lebar, tinggi, n, (int)k.d.entities.size(), k.gd.goresan_bayangan().size());
    // SDL's own blend mode for textures from images with alpha (the world
    // draws opaque tiles replacing what is under them), restored after.
    std::vector<SDL_BlendMode> mode(tex.size());
    auto frame_sdl = [&] {
        for (size_t i = 0; i < tex.size(); ++i) {
            SDL_GetTextureBlendMode(tex[i], &mode[i]);
            SDL_SetTextureBlendMode(tex[i], SDL_BLENDMODE_BLEND);
        }
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (int i = 0; i < n; ++i) {
            SDL_FRect dst{(float)((i * 48) % lebar), (float)((i * 48 / lebar) * 24 % tinggi), 48, 48};
            SDL_RenderCopyF(r, tex[(size_t)i % tex.size()], nullptr, &dst);
        }
        SDL_RenderPresent(r);
        for (size_t i = 0; i < tex.size(); ++i) SDL_SetTextureBlendMode(tex[i], mode[i]);
    };
    bandingkan("dunia_frame" + akhiran + "_vs_sdl", "dunia_frame_susun", [&] { frame_dunia(true); }, "sdl_quads_dunia",
               frame_sdl);
    bandingkan("dunia_frame_tetap" + akhiran + "_vs_sdl", "dunia_frame_tetap", [&] { frame_dunia(false); },
               "sdl_quads_dunia", frame_sdl);
    bandingkan("dunia_frame_jalan" + akhiran + "_vs_sdl", "dunia_frame_jalan", frame_jalan, "sdl_quads_dunia",
               frame_sdl);
    // Where the frame goes: the world's own parts on the frame loop (its
    // report), the frame loop's CPU for the whole frame, and the wait for
    // the rasteriser after it.
    auto bagian = [&](const char* nama, const std::function<void()>& frame) {
        k.gd.ambil_waktu();
        const int n_frame = 60;
        double cpu_utas = 0, tunggu = 0;
        for (int i = 0; i < n_frame; ++i) {
            timespec a{}, b{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
            frame();
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
            cpu_utas += (double)(b.tv_sec - a.tv_sec) * 1e3 + (double)(b.tv_nsec - a.tv_nsec) / 1e6;
            tunggu += ukur([] {}, 1, [&] { sync(r); }).wall;
        }
        const dunia::WaktuGambar w = k.gd.ambil_waktu();
        std::printf("info %s%s_parts per frame: floor %.0f us, shadows %.0f us, world %.0f us (laid out and "
                    "submitted on the frame loop), frame loop CPU %.2f ms, rasteriser wait after it %.2f ms\n",
                    nama, akhiran.c_str(), (double)w.lantai / n_frame, (double)w.bayangan / n_frame,
                    (double)w.dunia / n_frame, cpu_utas / n_frame, tunggu / n_frame);
        std::fflush(stdout);
    };
    bagian("dunia_frame", [&] { frame_dunia(true); });
    bagian("dunia_frame_jalan", frame_jalan);
}

// The queue drained frame by frame against the same tiles built in a loop,
// each on a fresh reader.
void bench_antre(Kota& k, int reps) {
    std::vector<dunia::TileAntre> daftar;
    {
        Senyap senyap;
        aset::QvAssets a(k.folder);
        k.gd.set_aset(&a, k.efek.get());
        k.gd._antrekan_tile();
        daftar = k.gd.antre_tile();
        k.gd.set_aset(k.tile.get(), k.efek.get());
    }
    if (daftar.empty()) return;
    const int n = (int)daftar.size();
    auto senyap = std::make_unique<Senyap>();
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
    senyap.reset();
    for (Ukur* u : {&h.a, &h.b}) *u = {u->wall * 1000, u->cpu * 1000};
    std::printf("info dunia_antre_tile %d tiles\n", n);
    cetak_pasangan("dunia_antre_tile_vs_siapkan", "dunia_antre_tile", "dunia_siapkan_tile", "us/tile", h, 1);
}

// Creatures and players coming and going with a name each and a damage
// number of a new value each, drawn frame by frame: the resident memory
// grown per 10,000 new ids once warm (the text of each must not be kept).
void churn(Kota& k, mesin::Canvas& canvas) {
    const mesin::IRect a = k.d._visible_cells();
    uint32_t id = 100000;
    std::mt19937 acak(77);
    auto putaran = [&](int ids) {
        Senyap senyap;
        const int PER_FRAME = 20;
        for (int i = 0; i < ids; i += PER_FRAME) {
            for (int j = 0; j < PER_FRAME; ++j, ++id) {
                protokol::InfoEntitas e;
                e.id = id;
                e.x = a.x + 2 + (int)(acak() % (uint32_t)std::max(1, a.w - 4));
                e.y = a.y + 2 + (int)(acak() % (uint32_t)std::max(1, a.h - 4));
                e.kind = id % 2 ? "player" : "mob";
                e.name = mesin::strf("Pendatang %u", id);
                e.look = (int)(id % data::JUMLAH_RUPA);
                k.d.on_entity_seen(e);
                k.d.on_mob_health(id, 50, (int32_t)(id * 7919u % 900000u) + 1, id % 5 == 0);
                k.d.on_entity_gone(id - 2 * PER_FRAME);
            }
            k.d.frame(1.0 / 30);
            canvas.begin_frame({}, mesin::colors::black);
            k.gd._gambar_ulang();
            k.gd.gambar(canvas);
            canvas.end_frame();
            canvas.present();
        }
    };
    const int N = 10000;
    putaran(N);  // warm: every character, every pool at its working size
    const double m0 = memori_resident();
    const double t0 = (double)mesin::Texture::memory_bytes();
    putaran(N);
    const double m1 = memori_resident();
    const double t1 = (double)mesin::Texture::memory_bytes();
    std::printf("ratio text_churn_mb_per_10000_ids %.3f (resident MB grown per 10000 new ids once warm, cores %d, "
                "lp_threads %s)\n",
                (m1 - m0) / 1048576.0, cores(), lp_threads());
    std::printf("time text_churn_resident %.1f MB after %u ids\n", m1 / 1048576.0, id - 100000);
    std::printf("time text_churn_texture_bytes_grown %.2f MB\n", (t1 - t0) / 1048576.0);
    std::fflush(stdout);
}

}  // namespace

void bench_dunia(mesin::Canvas& canvas, SDL_Renderer* r, int frames, int reps) {
    Kota k;
    {
        Senyap senyap;
        if (!k.siapkan()) return;
        k.pilih_pandangan();
    }
    bench_frame(k, canvas, r, frames, reps, "");
    bench_antre(k, reps);
    // The field's busiest view with 150 creatures.
    {
        Kota padang;
        {
            Senyap senyap;
            if (!padang.siapkan_dari(k.folder, data::PETA_PADANG)) return;
            padang.d.kamera = padang.pandangan_terbanyak();
            padang.isi(150, 150, false);
        }
        bench_frame(padang, canvas, r, frames, reps, "_padang_150");
    }
    // The town at 1920 x 1080 on a renderer of that size.
    std::unique_ptr<mesin::Canvas> besar = mesin::Canvas::create_offscreen(1920, 1080, canvas.renderer_name());
    if (!besar) return;
    Kota k1080;
    {
        Senyap senyap;
        if (!k1080.siapkan_dari(k.folder, data::PETA_KOTA, {1920, 1080})) return;
        k1080.pilih_pandangan();
    }
    bench_frame(k1080, *besar, besar->sdl_renderer(), frames, reps, "_1080");
}

void bench_churn(mesin::Canvas& canvas) {
    Kota k;
    {
        Senyap senyap;
        if (!k.siapkan()) return;
        k.pilih_pandangan();
    }
    churn(k, canvas);
}
