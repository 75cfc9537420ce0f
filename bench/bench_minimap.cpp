// The minimap's picture of the sample field (300 x 300 cells), each figure
// next to its baseline in the same run (medians of interleaved runs):
//   the budgeted build, its steps' summed time  vs  the same picture in one step
//   the longest single step                     vs  the 3 ms budget
//   loading the picture from the file cache     vs  building it
//   the peak memory with three pictures held    vs  their pixels (with mipmaps)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "aset/qvassets.h"
#include "aset/qvwarna.h"
#include "bench_bantu.h"
#include "data/lib/dunia.h"
#include "data/lib/tulis.h"
#include "dunia/antarmuka_rekam.h"
#include "dunia/dunia.h"
#include "mesin/files.h"
#include "mesin/log.h"
#include "mesin/tasks.h"
#include "mesin/texture.h"
#include "peta/gambar_minimap.h"
#include "protokol/net.h"

namespace {

namespace fs = std::filesystem;
using Jam = std::chrono::steady_clock;

double ms_sejak(Jam::time_point t0) { return std::chrono::duration<double, std::milli>(Jam::now() - t0).count(); }

// A size line of /proc/self/status ("VmRSS:", "VmHWM:"), in kilobytes.
long status_kb(const char* nama) {
    std::ifstream f("/proc/self/status");
    std::string baris;
    while (std::getline(f, baris))
        if (baris.rfind(nama, 0) == 0) return std::atol(baris.c_str() + std::char_traits<char>::length(nama));
    return 0;
}

struct Padang {
    fs::path folder, cache;
    protokol::QvClient client{protokol::QvKunci::bawaan()};
    uji::AntarmukaRekam ui;
    dunia::Dunia d{client, ui};
    std::unique_ptr<aset::QvAssets> tile;

    bool siapkan() {
        folder = fs::temp_directory_path() / mesin::strf("pelwyn_bench_minimap_%d", (int)getpid());
        cache = folder / "cache";
        data::OpsiTulis o;
        o.detik_musik = 1.0;
        std::string galat;
        if (!data::tulis_data(folder / "data", o, galat)) {
            std::printf("bench minimap: %s\n", galat.c_str());
            return false;
        }
        // Without the pack: every picture is built or read from the cache.
        fs::remove(folder / "data" / "minimap.pwmini");
        aset::QvWarna::siapkan(folder / "data");
        tile = std::make_unique<aset::QvAssets>(folder / "data");
        const data::Dunia contoh = data::buat_dunia();
        const data::PetaDunia* p = contoh.cari_peta(data::PETA_PADANG);
        if (!p || !tile->siap()) return false;
        d.map_id = p->sel.id;
        d.map_title = p->nama;
        d.map_w = p->sel.lebar;
        d.map_h = p->sel.tinggi;
        for (int y = 0; y < d.map_h; ++y)
            for (int x = 0; x < d.map_w; ++x) d.cells.set(x, y, p->sel.sel[(size_t)y * d.map_w + x]);
        // In the game the map drawing has read the tile files before the
        // minimap builds (it waits for the tile preparation): read them here.
        std::set<std::pair<int, int>> berkas;
        for (const auto& c : p->sel.sel) {
            if (c[0] && berkas.insert({0, c[0] / aset::QvAssets::FRAMES_PER_EPF}).second) tile->tile_image("tile", c[0]);
            for (int t : tile->object_tiles(c[2]))
                if (t && berkas.insert({1, t / aset::QvAssets::FRAMES_PER_EPF}).second) tile->tile_image("tilec", t);
        }
        return true;
    }
    ~Padang() {
        mesin::Tasks::main().wait_idle();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    std::unique_ptr<peta::GambarMinimap> minimap() {
        auto g = std::make_unique<peta::GambarMinimap>();
        g->set_folder_cache(cache);
        g->set_dunia(&d, {});
        g->set_tile(tile.get());
        return g;
    }
};

struct Hasil {
    double langkah_ms = 0;  // the building steps' summed time
    double total_ms = 0;    // until the picture is there
    int64_t terlama_usec = 0;
};

// Steps (with the worker results handed back) until the picture is there.
Hasil jalankan(peta::GambarMinimap& g) {
    Hasil h;
    const auto t0 = Jam::now();
    while (!g.tekstur_peta() || g.menunggu_tugas() || g.sedang_susun()) {
        const auto t = Jam::now();
        g.langkah();
        h.langkah_ms += ms_sejak(t);
        mesin::Tasks::main().pump();
        if (g.menunggu_tugas()) mesin::Tasks::main().wait_idle();
    }
    h.total_ms = ms_sejak(t0);
    h.terlama_usec = g.langkah_terlama_usec();
    return h;
}

}  // namespace

void bench_minimap(int reps) {
    Padang p;
    if (!p.siapkan()) return;
    // First, before the timings leave freed memory behind: three pictures
    // held, the field under three keys.
    const long awal = status_kb("VmRSS:");
    std::vector<std::shared_ptr<mesin::Texture>> dipegang;
    auto g = p.minimap();
    const std::string judul = p.d.map_title;
    for (int i = 0; i < 3; ++i) {
        mesin::Tasks::main().wait_idle();  // the last picture's file is written
        fs::remove_all(p.cache);
        p.d.map_title = judul + std::to_string(i);
        jalankan(*g);
        dipegang.push_back(g->tekstur_peta());
    }
    mesin::Tasks::main().wait_idle();
    p.d.map_title = judul;
    const long puncak = status_kb("VmRSS:");
    const double piksel_kb = 3.0 * p.d.map_w * 6 * p.d.map_h * 6 * 4 * 4 / 3 / 1024;
    std::printf("ratio minimap_memori_tiga_vs_piksel %.3f\n", piksel_kb > 0 ? (puncak - awal) / piksel_kb : 0.0);
    std::printf("mem minimap_tiga_gambar +%.1f MB resident (pixels with mipmaps %.1f MB, cache %zu), peak %.1f MB\n",
                (puncak - awal) / 1024.0, piksel_kb / 1024, g->cache().kunci().size(), status_kb("VmHWM:") / 1024.0);
    dipegang.clear();
    g.reset();
    mesin::Tasks::main().wait_idle();

    std::vector<double> anggaran, sekali, terlama, muat, bangun;
    for (int i = 0; i < std::max(3, reps); ++i) {
        fs::remove_all(p.cache);
        auto a = p.minimap();
        const Hasil ha = jalankan(*a);
        anggaran.push_back(ha.langkah_ms);
        terlama.push_back(ha.terlama_usec / 1000.0);
        bangun.push_back(ha.total_ms);
        mesin::Tasks::main().wait_idle();  // the cache file is written

        auto b = p.minimap();
        const Hasil hb = jalankan(*b);
        muat.push_back(hb.total_ms);

        fs::remove_all(p.cache);
        auto c = p.minimap();
        c->set_anggaran_usec(int64_t(1) << 40);
        sekali.push_back(jalankan(*c).langkah_ms);
        mesin::Tasks::main().wait_idle();
    }
    const double ma = median(anggaran), ms = median(sekali), mt = median(terlama), mm = median(muat),
                 mb = median(bangun);
    std::printf("ratio minimap_susun_anggaran_vs_sekali %.3f\n", ms > 0 ? ma / ms : 0.0);
    std::printf("time minimap_susun_anggaran %.1f ms (summed steps)\n", ma);
    std::printf("time minimap_susun_sekali %.1f ms\n", ms);
    std::printf("ratio minimap_langkah_terlama_vs_anggaran %.3f\n", mt / (peta::ANGGARAN_USEC / 1000.0));
    std::printf("time minimap_langkah_terlama %.2f ms\n", mt);
    std::printf("ratio minimap_muat_berkas_vs_susun %.3f\n", mb > 0 ? mm / mb : 0.0);
    std::printf("time minimap_muat_berkas %.1f ms\n", mm);
    std::printf("time minimap_susun %.1f ms\n", mb);

    std::fflush(stdout);
}
