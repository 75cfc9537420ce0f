// The minimap's picture: its scale, the memory cache, the file cache and the
// pack (each checked against the live cells by the fingerprint), the
// results of worker tasks for a map that is no longer current, the bounded
// sizes of oversized maps, and the client's picture against the pack's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "aset/qvassets.h"
#include "aset/qvpaketminimap.h"
#include "aset/qvwarna.h"
#include "data/lib/dunia.h"
#include "data/lib/format.h"
#include "data/lib/seni.h"
#include "data/lib/tulis.h"
#include "dunia/antarmuka_rekam.h"
#include "dunia/dunia.h"
#include "mesin/clock.h"
#include "mesin/files.h"
#include "mesin/log.h"
#include "mesin/tasks.h"
#include "mesin/texture.h"
#include "peta/gambar_minimap.h"
#include "protokol/net.h"

namespace fs = std::filesystem;
using peta::Asal;
using peta::GambarMinimap;

TEST(Minimap, ScaleAndWhetherAMapGetsAPicture) {
    // px is the expected number of pixels per cell and boleh whether the map may have a picture. A
    // width of 4096 cells at 2 pixels makes 8192 and passes; one more column makes 8194 and does
    // not. A scale comes back even for maps that are refused.
    struct Kasus {
        int w, h, px;
        bool boleh;
    } kasus[] = {
        {100, 80, 12, true},     {600, 300, 3, true},    {1000, 10, 2, true}, {1500, 1500, 2, true},
        {300, 300, 6, true},     {4096, 10, 2, true},    {4097, 10, 2, false},  // 8194 px wide
        {2100, 2100, 2, false},  // more cells than the cell store holds
        {65535, 65535, 2, false}, {0, 10, 12, false},
    };
    for (const Kasus& k : kasus) {
        EXPECT_EQ(peta::tpx_untuk(k.w, k.h), k.px) << k.w << "x" << k.h;
        EXPECT_EQ(peta::gambar_boleh(k.w, k.h), k.boleh) << k.w << "x" << k.h;
    }
}

TEST(Minimap, MemoryCacheDropsTheOldestStored) {
    peta::CacheMemori c;
    for (const char* k : {"a", "b", "c"}) c.simpan(k, {});
    // The order is now b, c, a. With room for three entries, storing d pushes out b and leaves c,
    // a, d.
    c.simpan("a", {});  // stored again: now the newest
    c.simpan("d", {});
    EXPECT_EQ(c.kunci(), (std::vector<std::string>{"c", "a", "d"}));
    EXPECT_EQ(c.cari("b"), nullptr);
    ASSERT_NE(c.cari("a"), nullptr);
}

TEST(Minimap, CacheFileNamesCarryMapSizeFingerprintAndTileTag) {
    const std::string awal = peta::awalan_berkas(2, 300, 300);
    EXPECT_EQ(awal, "v2_2_300x300_");
    // Fingerprint and tile tag are each written as eight lower-case hex digits, and the leading
    // zero of 0x0102abcd is kept.
    const std::string nama = peta::nama_berkas(2, 300, 300, 0xdeadbeef, 0x0102abcd);
    EXPECT_EQ(nama, "v2_2_300x300_deadbeef_0102abcd.lz4");
    auto b = peta::baca_nama_berkas(nama, awal);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->first, 0xdeadbeefu);
    EXPECT_EQ(b->second, 0x0102abcdu);
    // Each name breaks one rule: no tile tag, another map size, a suffix after the extension,
    // upper-case digits, a letter that is not hex, and an older version.
    for (const char* lain : {"v2_2_300x300_deadbeef.lz4", "v2_2_300x3000_deadbeef_0102abcd.lz4",
                             "v2_2_300x300_deadbeef_0102abcd.lz4.tmp-1", "v2_2_300x300_DEADBEEF_0102abcd.lz4",
                             "v2_2_300x300_deadbeef_0102abcz.lz4", "v1_2_300x300_deadbeef_0102abcd.webp"})
        EXPECT_FALSE(peta::baca_nama_berkas(lain, awal)) << lain;
    // Files of the same map and size, of any version, are replaced by a new one.
    const std::pair<const char*, bool> peta_ini[] = {
        {"v1_2_300x300_deadbeef_0102abcd.webp", true}, {"v2_2_300x300_00000000_00000000.lz4", true},
        {"v12_2_300x300_x", true},  {"v1_2_300x3000_deadbeef_0102abcd.webp", false},
        {"v1_12_300x300_deadbeef.webp", false}, {"v_2_300x300_", false}, {"x1_2_300x300_", false}};
    // This match is looser than the one above: any number after the v and any ending will do, but
    // map id and size must agree as a whole, so 12 is not 2 and 3000 is not 300.
    for (const auto& [n, ya] : peta_ini) EXPECT_EQ(peta::berkas_peta_ini(n, 2, 300, 300), ya) << n;
}

TEST(Minimap, CacheFolderKeepsOnlyTheNewestFiles) {
    // The process id keeps test runs that go on at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / mesin::strf("pelwyn-minimap-batas-%d", (int)getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto t = fs::file_time_type::clock::now();
    for (int i = 0; i < 6; ++i) {
        const fs::path p = dir / mesin::strf("f%d.webp", i);
        std::ofstream(p) << i;
        // The times are set by hand because files written this quickly could share one. f0 is ten
        // hours old and f5 five, so a limit of four removes f0 and f1.
        fs::last_write_time(p, t - std::chrono::hours(10 - i));  // f0 the oldest
    }
    peta::batasi_folder(dir, 4);
    EXPECT_EQ(mesin::list_dir(dir), (std::vector<std::string>{"f2.webp", "f3.webp", "f4.webp", "f5.webp"}));
    fs::remove_all(dir);
}

namespace {

// Gives each test its own folder, a world d to fill with cells, and a minimap g that works on it.
// g is handed plain pointers to d and tile, so both are declared before it and outlive it. Tests
// play a program restart by putting a new minimap from buat into g while the folder stays.
class MinimapUji : public testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / mesin::strf("pelwyn-minimap-%d", (int)getpid());
        fs::remove_all(_dir);
        fs::create_directories(data_dir());
        // The data folder is still empty here. Tests that need a pack or a tile file write it
        // first and then create tile again.
        tile = std::make_unique<aset::QvAssets>(data_dir());
        g = buat();
    }
    void TearDown() override {
        // Tasks must have ended and been handed back while g and the folder still exist.
        mesin::Tasks::main().wait_idle();
        mesin::Tasks::main().pump();
        mesin::Clock::set_manual(false);
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    fs::path data_dir() const { return _dir / "data"; }
    fs::path cache_dir() const { return _dir / "minimap"; }

    // A new run of the minimap (nothing tried yet, an empty memory cache).
    std::unique_ptr<GambarMinimap> buat() {
        auto m = std::make_unique<GambarMinimap>();
        m->set_folder_cache(cache_dir());
        // The flag is read through this on each call, so a test can change it after the minimap
        // has been made.
        m->set_dunia(&d, [this] { return tile_sibuk; });
        // The minimap gets the bare pointer, so a test that replaces tile must also call buat
        // before the next step.
        m->set_tile(tile.get());
        return m;
    }
    // The map announced with all its cells (floor numbers by position).
    void peta(int id, const std::string& judul, int w, int h, bool isi = true) {
        d.map_id = id;
        d.map_title = judul;
        d.map_w = w;
        d.map_h = h;
        d.cells.clear();
        // Huge maps stay empty here: filling 65535 x 65535 would mean more than four billion
        // cells.
        if (!isi) return;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) d.cells.set(x, y, {(uint16_t)(1 + (x + y) % 3), 0, 0});
    }
    // Building steps with the worker results handed back, until `selesai`.
    template <class F>
    bool sampai(F selesai, int maks = 20000) {
        // The limit turns a build that never ends into a failed test instead of a hang. Each pass
        // takes one step, waits for the workers and pumps their results, so a step's tasks are
        // answered before the next step.
        for (int i = 0; i < maks; ++i) {
            if (selesai()) return true;
            g->langkah();
            mesin::Tasks::main().wait_idle();
            mesin::Tasks::main().pump();
        }
        // The last pump may have been the one that met the condition.
        return selesai();
    }
    bool siap() {
        // A texture alone is not enough: one from the file cache is shown before it has been
        // checked against the live cells. The other three conditions wait for that check, for a
        // rebuild it may cause and for open tasks.
        return sampai([this] { return g->tekstur_peta() && !g->sedang_susun() && !g->verifikasi_tertunda() &&
                                      !g->menunggu_tugas(); });
    }
    std::vector<std::string> berkas_cache() const { return mesin::list_dir(cache_dir()); }

    protokol::QvClient client{protokol::QvKunci::bawaan()};
    uji::AntarmukaRekam ui;
    dunia::Dunia d{client, ui};
    std::unique_ptr<aset::QvAssets> tile;
    std::unique_ptr<GambarMinimap> g;
    bool tile_sibuk = false;

private:
    fs::path _dir;
};

}  // namespace

TEST_F(MinimapUji, SmallMapIsBuiltEachRunAndNeverStored) {
    peta(5, "Gua", 40, 30);
    ASSERT_TRUE(siap());
    EXPECT_EQ(g->asal_tex(), Asal::SUSUN);
    // At 12 pixels per cell the 40 x 30 map becomes 480 x 360 pixels.
    EXPECT_EQ(g->tekstur_peta()->width(), 40 * 12);
    EXPECT_EQ(g->tekstur_peta()->height(), 30 * 12);
    EXPECT_FALSE(g->sidik_tex());
    EXPECT_TRUE(berkas_cache().empty());
    // Memory cache entries go by the map's title and size, so this is the key the picture would
    // have had.
    EXPECT_EQ(g->cache().cari("Gua:40x30"), nullptr);
}

TEST_F(MinimapUji, BuildPausesWhileTheWorldPreparesTiles) {
    peta(5, "Gua", 40, 30);
    tile_sibuk = true;
    // Fifty steps leave the build open and without a texture. Once the flag falls, the same
    // minimap finishes it; no new one is made.
    for (int i = 0; i < 50; ++i) g->langkah();
    EXPECT_TRUE(g->sedang_susun());
    EXPECT_FALSE(g->tekstur_peta());
    tile_sibuk = false;
    EXPECT_TRUE(siap());
}

TEST_F(MinimapUji, PackEntryIsUsedOnlyAtTheComputedScale) {
    // A 100 x 80 map is drawn at 12 pixels per cell.
    struct Kasus {
        int px;
        Asal asal;
    } kasus[] = {{12, Asal::PAKET}, {6, Asal::SUSUN}};
    for (const Kasus& k : kasus) {
        peta(7, "Padang", 100, 80);
        data::GambarMini m;
        m.id = 7;
        m.lebar = 100;
        m.tinggi = 80;
        m.px_per_petak = k.px;
        // The fingerprint is taken from the live cells, so the scale is the only thing that can
        // rule the entry out.
        m.sidik = g->sidik_isi();
        m.webp = mesin::Image(100 * k.px, 80 * k.px, {9, 200, 9, 255}).encode_webp_lossless();
        ASSERT_TRUE(data::tulis_berkas(data_dir() / "minimap.pwmini", data::buat_pwmini({m})));
        // The pack has just been written, so the assets are loaded again, and the minimap with
        // them.
        tile = std::make_unique<aset::QvAssets>(data_dir());
        g = buat();
        ASSERT_TRUE(siap()) << k.px;
        EXPECT_EQ(g->asal_tex(), k.asal) << k.px;
        // Both cases end at 100 x 12 = 1200 pixels: the entry made at 6 is not stretched, the
        // picture is built instead.
        EXPECT_EQ(g->tekstur_peta()->width(), 1200) << k.px;
        // Otherwise a file left by the first case could answer in the second, where a build is
        // expected.
        fs::remove_all(cache_dir());
    }
}

TEST_F(MinimapUji, WorkerResultForAnOldMapIsDropped) {
    // The player changes map while a worker decodes the pack's picture, or
    // while a finished build waits for its mipmaps.
    for (bool dari_paket : {true, false}) {
        peta(7, "Padang", 100, 80);
        // A stated scale of 12 leads to the pack's picture, and 6 makes the minimap pass the entry
        // over and build.
        data::GambarMini m{7, 100, 80, dari_paket ? 12 : 6, g->sidik_isi(),
                           mesin::Image(1200, 960, {9, 200, 9, 255}).encode_webp_lossless()};
        ASSERT_TRUE(data::tulis_berkas(data_dir() / "minimap.pwmini", data::buat_pwmini({m})));
        tile = std::make_unique<aset::QvAssets>(data_dir());
        g = buat();
        bool menunggu = false;
        // Steps until the wanted task is in flight and then stops without pumping. In the pack
        // case the first step does not count, because its task is the look into the file cache.
        for (int i = 0; i < 5000 && !menunggu; ++i) {
            g->langkah();
            // Past the file cache (nothing there) to the load or build asked for.
            menunggu = g->menunggu_tugas() && (dari_paket ? !g->sedang_susun() && i > 0 : g->sedang_susun());
            // Results are handed back only on the way there; the task the test is about must stay
            // unanswered.
            if (!menunggu) {
                mesin::Tasks::main().wait_idle();
                mesin::Tasks::main().pump();
            }
        }
        ASSERT_TRUE(menunggu) << dari_paket;
        // The map changes before the pump, so the result arrives for a map that is no longer
        // shown. It must leave no key, no texture and no entry in the memory cache.
        peta(8, "Kota", 20, 20);
        mesin::Tasks::main().wait_idle();
        mesin::Tasks::main().pump();
        EXPECT_EQ(g->kunci_tex(), "") << dari_paket;
        EXPECT_FALSE(g->tekstur_peta()) << dari_paket;
        EXPECT_EQ(g->cache().cari("Padang:100x80"), nullptr) << dari_paket;
        // The new map then gets its own picture.
        ASSERT_TRUE(siap()) << dari_paket;
        EXPECT_EQ(g->kunci_tex(), "Kota:20x20") << dari_paket;
    }
}

TEST_F(MinimapUji, StoredPictureIsShownFoundStaleRebuiltAndItsFileReplaced) {
    peta(7, "Padang", 100, 80);
    ASSERT_TRUE(siap());
    const uint32_t lama = *g->sidik_tex();
    // The file is written by a worker task, so the pool must be idle before the folder is listed.
    mesin::Tasks::main().wait_idle();
    ASSERT_EQ(berkas_cache().size(), 1u);
    const std::string berkas_lama = berkas_cache()[0];
    EXPECT_NE(berkas_lama.find(peta::teks_sidik(lama)), std::string::npos);

    // The next run: the server changed a cell meanwhile.
    d.cells.set(3, 4, {2, 0, 9});
    // In peta the floor at (3, 4) was 1 + 7 % 3 = 2, so the new value changes only the third
    // number, from 0 to 9. That alone must give another fingerprint.
    g = buat();
    // Stops at the first texture, before the check against the live cells, to catch the stored
    // picture with its old fingerprint. The siap call below then goes on through the check and the
    // rebuild.
    ASSERT_TRUE(sampai([this] { return g->tekstur_peta() != nullptr; }));
    EXPECT_EQ(g->asal_tex(), Asal::BERKAS);
    EXPECT_EQ(*g->sidik_tex(), lama);
    ASSERT_TRUE(siap());
    EXPECT_EQ(g->asal_tex(), Asal::SUSUN);
    EXPECT_EQ(*g->sidik_tex(), g->sidik_isi());
    EXPECT_NE(*g->sidik_tex(), lama);
    mesin::Tasks::main().wait_idle();
    // The fingerprint is part of the file name, so the new picture does not overwrite the old
    // file. A count of one shows that the old file was removed.
    ASSERT_EQ(berkas_cache().size(), 1u);
    EXPECT_NE(berkas_cache()[0], berkas_lama);
    EXPECT_NE(berkas_cache()[0].find(peta::teks_sidik(*g->sidik_tex())), std::string::npos);

    // A third run finds the new file matching and keeps it.
    g = buat();
    ASSERT_TRUE(siap());
    // siap has waited for the check, so a picture that still comes from the file has passed it.
    EXPECT_EQ(g->asal_tex(), Asal::BERKAS);
}

TEST_F(MinimapUji, AFileTheOldVersionWroteIsNotReadAndGoesWhenTheNewOneIsSaved) {
    fs::create_directories(cache_dir());
    // Map and size match but the version does not: the name cannot be read as a current file, yet
    // it counts as belonging to this map when a new file is saved.
    const std::string lama = "v1_7_100x80_00000000_00000000.webp";
    std::ofstream(cache_dir() / lama) << "RIFF....WEBP";
    peta(7, "Padang", 100, 80);
    ASSERT_TRUE(siap());
    EXPECT_EQ(g->asal_tex(), Asal::SUSUN);
    mesin::Tasks::main().wait_idle();
    const std::vector<std::string> isi = berkas_cache();
    ASSERT_EQ(isi.size(), 1u);
    EXPECT_EQ(isi[0], peta::nama_berkas(7, 100, 80, *g->sidik_tex(), peta::tag_tile_folder(data_dir())));
}

TEST_F(MinimapUji, ADamagedCacheFileIsRebuiltAndReplaced) {
    peta(7, "Padang", 100, 80);
    ASSERT_TRUE(siap());
    mesin::Tasks::main().wait_idle();
    ASSERT_EQ(berkas_cache().size(), 1u);
    const fs::path berkas = cache_dir() / berkas_cache()[0];
    const auto ukuran = fs::file_size(berkas);
    // The name stays valid, so the file is still found and the damage shows only when its content
    // is read.
    fs::resize_file(berkas, ukuran / 2);
    g = buat();
    // The log line goes to standard output, and the capture has to start before the steps that
    // write it.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(siap());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(g->asal_tex(), Asal::SUSUN);
    EXPECT_NE(log.find("[minimap] gambar Padang:100x80 dari berkas rusak, disusun ulang"), std::string::npos) << log;
    mesin::Tasks::main().wait_idle();
    // Cells and tiles are unchanged, so the rebuilt picture gets the same file name, and its full
    // size shows that the half file was replaced.
    EXPECT_EQ(fs::file_size(berkas), ukuran);
}

TEST_F(MinimapUji, ChangedTilesWithTheSameCellsRebuildThePicture) {
    // The text need not be a real tile file; it only has to differ from the later one so that the
    // tile tag changes.
    std::ofstream(data_dir() / "tile0.epf") << "old tiles";
    tile = std::make_unique<aset::QvAssets>(data_dir());
    g = buat();
    peta(7, "Padang", 100, 80);
    ASSERT_TRUE(siap());
    mesin::Tasks::main().wait_idle();
    ASSERT_EQ(berkas_cache().size(), 1u);

    // A data update brings other tiles; the cells stay the same.
    std::ofstream(data_dir() / "tile0.epf") << "the new tiles, drawn again";
    tile = std::make_unique<aset::QvAssets>(data_dir());
    g = buat();
    ASSERT_TRUE(siap());
    // The fingerprint of the cells is the same as before, so only the tile tag can have ruled out
    // the stored file.
    EXPECT_EQ(g->asal_tex(), Asal::SUSUN);
}

TEST_F(MinimapUji, OversizedMapGetsOneSmallFallbackPicture) {
    struct Kasus {
        int w, h;
    } kasus[] = {{5000, 10}, {65535, 65535}};
    for (const Kasus& k : kasus) {
        mesin::Clock::set_manual(true);
        peta(9, "Luas", k.w, k.h, false);
        // Fills just 640 cells, all of them inside both map sizes.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 64; ++x) d.cells.set(x, y, {1, 0, 0});
        g = buat();
        g->langkah();  // the cell count is noted; it then settles
        // The build waits until the cell count has been quiet for SEL_TENANG_DETIK seconds. The
        // manual clock is moved just past that, so no real time is spent.
        mesin::Clock::advance(peta::SEL_TENANG_DETIK + 0.1);
        ASSERT_TRUE(siap()) << k.w;
        const auto tex = g->tekstur_peta();
        EXPECT_LE(tex->width(), peta::SISI_MAKS) << k.w;
        EXPECT_LE(tex->height(), peta::SISI_MAKS) << k.w;
        // Such a map gets less than one pixel per cell, which is how its sides stay within
        // SISI_MAKS.
        EXPECT_LT(g->skala(), 1.0f) << k.w;
        EXPECT_TRUE(berkas_cache().empty()) << k.w;
        // Cell updates do not rebuild it.
        ++d.isi_berubah;
        for (int i = 0; i < 5; ++i) g->langkah();
        EXPECT_FALSE(g->sedang_susun()) << k.w;
        EXPECT_EQ(g->tekstur_peta(), tex) << k.w;
        mesin::Clock::set_manual(false);
    }
}

// The sample data with the field, written once for the suite.
class MinimapContoh : public testing::Test {
protected:
    // The suite's setup runs without a test object, so the folder has to be static, and the tests
    // only borrow it.
    static void SetUpTestSuite() {
        folder = new fs::path(fs::temp_directory_path() / mesin::strf("pelwyn-minimap-contoh-%d", (int)getpid()));
        fs::remove_all(*folder);
        data::OpsiTulis o;
        o.detik_musik = 1.0;
        std::string galat;
        ASSERT_TRUE(data::tulis_data(*folder, o, galat)) << galat;
        // The colours are held by the class and not by an object, so earlier ones are dropped
        // before those of this folder are loaded. The teardown drops them again, because the
        // folder is gone by then.
        aset::QvWarna::lupakan();
        aset::QvWarna::siapkan(*folder);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(*folder, ec);
        delete folder;
        aset::QvWarna::lupakan();
    }
    static fs::path* folder;
};
fs::path* MinimapContoh::folder = nullptr;

TEST_F(MinimapContoh, PictureBuiltForTheFieldEqualsThePacksPixelForPixel) {
    const data::Dunia contoh = data::buat_dunia();
    const data::PetaDunia* padang = contoh.cari_peta(data::PETA_PADANG);
    ASSERT_TRUE(padang);
    aset::QvAssets tile(*folder);
    ASSERT_TRUE(tile.siap());
    auto paket = aset::QvPaketMinimap::muat(*folder);
    ASSERT_TRUE(paket);
    auto e = paket->entri(data::PETA_PADANG, padang->sel.lebar, padang->sel.tinggi);
    ASSERT_TRUE(e);
    // The pack's picture is decoded now, while its file is still in place.
    auto dari_paket = aset::QvPaketMinimap::baca_gambar(paket->berkas(), e->posisi, e->panjang);
    ASSERT_TRUE(dari_paket);

    protokol::QvClient client{protokol::QvKunci::bawaan()};
    uji::AntarmukaRekam ui;
    dunia::Dunia d{client, ui};
    d.map_id = data::PETA_PADANG;
    d.map_title = padang->nama;
    d.map_w = padang->sel.lebar;
    d.map_h = padang->sel.tinggi;
    // The sample cells lie row by row, so cell (x, y) is at y * map_w + x.
    for (int y = 0; y < d.map_h; ++y)
        for (int x = 0; x < d.map_w; ++x) d.cells.set(x, y, padang->sel.sel[(size_t)y * d.map_w + x]);

    // Built here: the pack is moved aside so that it does not answer.
    fs::rename(paket->berkas(), *folder / "minimap.simpan");
    GambarMinimap g;
    // A new folder without files, so no stored picture can take the place of the build.
    g.set_folder_cache(*folder / "cache");
    g.set_dunia(&d, {});
    g.set_tile(&tile);
    // Shows that the copied cells match the ones the pack was made from; without that, comparing
    // pixels would say nothing about the drawing.
    EXPECT_EQ(g.sidik_isi(), e->sidik);
    for (int i = 0; i < 100000 && !(g.tekstur_peta() && !g.menunggu_tugas()); ++i) {
        g.langkah();
        mesin::Tasks::main().wait_idle();
        mesin::Tasks::main().pump();
    }
    // The pack goes back before the next ASSERT, so the folder is whole again even if that one
    // ends the test.
    fs::rename(*folder / "minimap.simpan", paket->berkas());
    ASSERT_TRUE(g.tekstur_peta());
    EXPECT_EQ(g.asal_tex(), Asal::SUSUN);
    // No renderer here: the texture still holds its picture.
    ASSERT_TRUE(g.tekstur_peta()->image());
    const mesin::Image& dibangun = *g.tekstur_peta()->image();
    ASSERT_EQ(dibangun.width(), dari_paket->width());
    ASSERT_EQ(dibangun.height(), dari_paket->height());
    size_t beda = 0;
    // Counting the bytes that differ gives one number on failure instead of a message for each
    // byte.
    for (size_t i = 0; i < dibangun.byte_size(); ++i) beda += dibangun.data()[i] != dari_paket->data()[i];
    EXPECT_EQ(beda, 0u);
    mesin::Tasks::main().wait_idle();  // the cache file is written before the folder goes
}
