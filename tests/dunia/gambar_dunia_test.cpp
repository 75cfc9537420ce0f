// The map drawing's layout: the visible cells under the camera's limits,
// the row order of objects and entities, tall objects below the view,
// semi-transparent buildings, the tile preparation queue, the warp cell
// table, health bars and damage numbers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>

#include "antarmuka_rekam.h"
#include "aset/qvassets.h"
#include "data/lib/format.h"
#include "dunia/gambar_dunia.h"
#include "dunia/gambar_entitas.h"
#include "mesin/clock.h"
#include "mesin/files.h"
#include "mesin/log.h"
#include "protokol/net.h"
#include "protokol/qvproto.h"

using namespace uji;
using dunia::Goresan;

namespace {

constexpr int POHON = 1;   // trunk, crown, top: object tiles 1, 2, 3
constexpr int MENARA = 2;  // a tower of 12 object tiles, 4 ... 15
constexpr int RUMPUT = 1, AIR = 2, PASIR = 3;

// A tile folder: floors 1 to 3 (water, palette 1, cycles four colours),
// object tiles 1 to 15, the tree and the tower.
void tulis_tile(const std::filesystem::path& dir) {
    using data::put_u16;
    using data::put_u32;
    data::Palet warna{};
    for (int i = 0; i < 256; ++i) warna[(size_t)i] = {(uint8_t)i, 90, (uint8_t)(255 - i), 255};
    data::Bytes tile_tbl, tilec_tbl, sobj;
    put_u32(tile_tbl, 4);
    // One palette number for each tile 0 to 3, after the count: only tile 2, the water, uses
    // palette 1. The tilec table gets 32 filler bytes, which is 16 entries of two bytes.
    for (uint32_t palet : {0, 0, 1, 0}) put_u16(tile_tbl, palet);
    put_u32(tilec_tbl, 16);
    data::put_isi(tilec_tbl, 32);
    const std::vector<std::vector<int>> objek{{1, 2, 3}, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
    put_u32(sobj, (uint32_t)objek.size());
    data::put_isi(sobj, 2);
    // Each object is 6 filler bytes, a tile count and the tile numbers from the base upwards: 13
    // bytes for the tree, 31 for the tower. The first entry is object 1.
    for (const auto& o : objek) {
        data::put_isi(sobj, 6);
        data::put_u8(sobj, (uint32_t)o.size());
        for (int t : o) put_u16(sobj, (uint32_t)t);
    }
    // The range 10 to 13 cycles four colours in palette 1 alone. This gives the water four phases
    // while the other floors stand still.
    const data::Bytes pal = data::berkas_pal({data::rekaman_pal(warna), data::rekaman_pal(warna, {{10, 13}})});
    const data::Bytes arsip = data::buat_dat({{"tile.pal", pal},
                                              {"tilec.pal", data::berkas_pal({data::rekaman_pal(warna)})},
                                              {"tile.tbl", tile_tbl},
                                              {"tilec.tbl", tilec_tbl},
                                              {"sobj.tbl", sobj}});
    // Frame i: a 48 x 48 square of indexes i * 16 + 1 ... (never 0), all drawn.
    auto frames = [](int n) {
        // Frame 0 stays empty so that a frame's number equals its tile number.
        std::vector<data::FrameIndeks> f(1);
        for (int i = 1; i <= n; ++i) {
            data::FrameIndeks k{0, 0, 48, 48, std::vector<uint8_t>(48 * 48), std::vector<uint8_t>(48 * 48, 1)};
            // The modulo gives 0 to 254 and the added 1 keeps index 0 out: in tile 15 pixel 14
            // gets 255 and pixel 15 wraps to 1.
            for (size_t p = 0; p < k.px.size(); ++p) k.px[p] = (uint8_t)(1 + (i * 16 + p) % 255);
            f.push_back(std::move(k));
        }
        return data::buat_epf(f);
    };
    auto tulis = [&](const char* nama, const data::Bytes& isi) {
        ASSERT_TRUE(mesin::write_file_atomic(dir / nama, std::span<const uint8_t>(isi)));
    };
    tulis("tile.dat", arsip);
    tulis("tile0.epf", frames(3));
    tulis("tilec0.epf", frames(15));
}

class GambarPeta : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / mesin::strf("pelwyn-gambar-dunia-%d", (int)getpid());
        std::filesystem::create_directories(dir);
        mesin::Clock::set_manual(true);
        // The folder has to be complete before QvAssets is built on it. No login happens in this
        // fixture; the tests call the world's on_ methods directly.
        tulis_tile(dir);
        tile = std::make_unique<aset::QvAssets>(dir);
        ASSERT_TRUE(tile->siap());
        gd.set_aset(tile.get(), nullptr);
        d.ukuran_layar = {1280, 720};
    }
    void TearDown() override {
        mesin::Clock::set_manual(false);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void langkah(double dt) {
        mesin::Clock::advance(dt);
        d.frame(dt);
    }

    // A map of w x h with grass everywhere, then the cells given as
    // (x, y) -> (floor, object).
    void peta(int w, int h, const std::map<std::pair<int, int>, std::pair<int, int>>& khusus = {}) {
        d.on_map_info(1, "Uji", w, h);
        std::vector<int32_t> v;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto it = khusus.find({x, y});
                const auto [lantai, objek] = it == khusus.end() ? std::pair{RUMPUT, 0} : it->second;
                v.insert(v.end(), {lantai, 0, objek});
            }
        d.on_map_cells(0, 0, w, h, v);
    }
    void entitas(uint32_t id, int x, int y, const std::string& kind) {
        protokol::InfoEntitas e;
        e.kind = kind;
        e.id = id;
        e.x = x;
        e.y = y;
        d.on_entity_seen(e);
    }
    // Tests compare texture pointers, which relies on the reader returning the same object for the
    // same tile and phase.
    std::shared_ptr<mesin::Texture> objek(int nomor) { return tile->tile_texture("tilec", nomor, 0); }
    // Index of the draw of `tex` at `pos` in the world canvas, or -1.
    int indeks_tile(const std::shared_ptr<mesin::Texture>& tex, mesin::Vec2 pos) const {
        const auto& g = gd.goresan_dunia();
        // The index is the place in the drawing order. Positions are whole multiples of 48, which
        // a float holds exactly, so comparing with == works.
        for (size_t i = 0; i < g.size(); ++i)
            if (g[i].jenis == Goresan::TEKSTUR && g[i].tex == tex && g[i].pos == pos) return (int)i;
        return -1;
    }
    int indeks_entitas(uint32_t id) const {
        const auto& g = gd.goresan_dunia();
        for (size_t i = 0; i < g.size(); ++i)
            if (g[i].jenis == Goresan::ENTITAS && g[i].id == id) return (int)i;
        return -1;
    }

    std::filesystem::path dir;
    const protokol::QvKunci kunci = protokol::QvKunci::bawaan();
    protokol::QvClient c{kunci};
    AntarmukaRekam ui;
    dunia::Dunia d{c, ui};
    std::unique_ptr<aset::QvAssets> tile;
    // ge and gd come last: they use d, ui and tile, and so are destroyed before them.
    dunia::GambarEntitas ge{d};
    dunia::GambarDunia gd{d, ui, ge};
};

}  // namespace

TEST_F(GambarPeta, VisibleCellsFollowTheCameraInsideItsLimits) {
    struct Kasus {
        int w, h;
        mesin::Vec2 kamera;
        float zoom;
        mesin::IRect area;
    };
    // The first cell is the view's left or top edge over 48, rounded down, minus 1; the size is
    // the view over 48, rounded up, plus 3; the result is cut to the map. Camera x 2000 gives 1360
    // / 48 = 28, so 27, and 1280 / 48 gives 27 + 3 = 30. At zoom 2 the view is 640 wide: 1680 / 48
    // = 35, so 34, and 14 + 3 = 17.
    const Kasus kasus[] = {
        {100, 60, {2000, 1000}, 1, {27, 12, 30, 18}},
        {100, 60, {100, 1000}, 1, {0, 12, 29, 18}},   // the left edge: from column 0, never below
        {100, 60, {-500, -500}, 1, {0, 0, 29, 17}},   // the view stays inside the map
        {100, 60, {4800, 2880}, 1, {72, 44, 28, 16}},  // right and bottom edges
        {10, 8, {0, 0}, 1, {0, 0, 10, 8}},             // a map smaller than the view is centred
        {100, 60, {2000, 1000}, 2, {34, 16, 17, 11}},
    };
    for (const Kasus& k : kasus) {
        peta(k.w, k.h);
        d.kamera = k.kamera;
        d.zoom = k.zoom;
        EXPECT_EQ(d._visible_cells(), k.area) << k.kamera.x << "," << k.kamera.y << " zoom " << k.zoom;
    }
    peta(10, 8);
    // The camera still holds the last case's value, but a map smaller than the view is shown
    // around its own middle: 10 * 48 / 2 = 240 and 8 * 48 / 2 = 192.
    d.zoom = 1;
    EXPECT_EQ(d.pusat_layar(), mesin::Vec2(240, 192));
}

TEST_F(GambarPeta, FloorOfTheVisibleCellsAtTheirCellsAndPhase) {
    peta(100, 60, {{{30, 15}, {AIR, 0}}, {{31, 15}, {0, 0}}});
    d.kamera = {2000, 1000};
    d.frame(0);
    ASSERT_TRUE(gd.susun());
    const auto& l = gd.goresan_lantai();
    EXPECT_EQ(l.size(), (size_t)30 * 18 - 1);  // cell (31, 15) has no floor
    for (const Goresan& g : l) {
        EXPECT_GE(g.pos.x, 27 * 48);
        EXPECT_LT(g.pos.x, 57 * 48);
        EXPECT_EQ(g.alpha, 1.0f);
    }
    // Water at phase _fase mod 4, redrawn when the palette clock steps.
    auto air = [&] {
        for (const Goresan& g : gd.goresan_lantai())
            if (g.pos == mesin::Vec2(30 * 48, 15 * 48)) return g.tex;
        return std::shared_ptr<mesin::Texture>();
    };
    EXPECT_EQ(air(), tile->tile_texture("tile", AIR, d.fase() % 4));
    // susun() reports whether it laid anything out, so an unchanged world costs no second layout.
    EXPECT_FALSE(gd.susun());  // nothing changed
    langkah(0.125);
    EXPECT_TRUE(gd.susun());
    EXPECT_EQ(air(), tile->tile_texture("tile", AIR, d.fase() % 4));
}

TEST_F(GambarPeta, FloorIsDrawnGroupedByTextureWithEveryCellInItsPlace) {
    // Three floors in stripes and spots across the view.
    std::map<std::pair<int, int>, std::pair<int, int>> khusus;
    // The pattern reaches beyond the view on all sides: columns 27 to 56 and rows 12 to 29 lie
    // inside it. Cell 30,15 is water because 45 divides by 3, cell 28,15 is sand because 43 does
    // not and 28 divides by 4.
    for (int y = 10; y < 40; ++y)
        for (int x = 20; x < 70; ++x) {
            if ((x + y) % 3 == 0) khusus[{x, y}] = {AIR, 0};
            else if (x % 4 == 0) khusus[{x, y}] = {PASIR, 0};
        }
    peta(100, 60, khusus);
    d.kamera = {2000, 1000};
    d.frame(0);
    ASSERT_TRUE(gd.susun());
    const auto& l = gd.goresan_lantai();
    ASSERT_EQ(l.size(), (size_t)30 * 18);
    std::set<const mesin::Texture*> selesai;
    std::set<std::pair<int, int>> sel;
    for (size_t i = 0; i < l.size(); ++i) {
        // A run starts where the texture changes. Inserting it fails if that texture already had a
        // run, which would mean the floor is not fully grouped.
        if (i == 0 || l[i].tex != l[i - 1].tex) {
            EXPECT_TRUE(selesai.insert(l[i].tex.get()).second) << "texture run split at " << i;
        }
        const int x = (int)(l[i].pos.x / 48), y = (int)(l[i].pos.y / 48);
        EXPECT_TRUE(sel.insert({x, y}).second) << x << "," << y << " twice";
        auto it = khusus.find({x, y});
        const int lantai = it == khusus.end() ? RUMPUT : it->second.first;
        const int fase = d.fase() % std::max(1, tile->fase_maksimum("tile", lantai));
        EXPECT_EQ(l[i].tex, tile->tile_texture("tile", lantai, fase)) << x << "," << y;
    }
    EXPECT_EQ(selesai.size(), 3u);
}

TEST_F(GambarPeta, EntityInATreeTrunksRowIsDrawnAfterTheTrunkAndUnderTheNextRowsObjects) {
    peta(100, 60, {{{40, 20}, {RUMPUT, POHON}}});
    d.kamera = {2000, 1000};
    entitas(1, 40, 20, "player");  // in the trunk's row
    entitas(2, 40, 19, "player");  // north of the base, where the crown is
    entitas(3, 40, 20, "item");
    entitas(4, 10, 20, "mob");     // outside the view's columns
    entitas(5, 41, 20, "mob");
    gd.susun();
    // Tile k of an object is drawn k rows above its base, so the tree on row 20 reaches row 18.
    // All three tiles belong to the base row in the order, not to the rows they cover.
    const int batang = indeks_tile(objek(1), {40 * 48, 20 * 48});
    const int mahkota = indeks_tile(objek(2), {40 * 48, 19 * 48});
    const int pucuk = indeks_tile(objek(3), {40 * 48, 18 * 48});
    ASSERT_GE(batang, 0);
    // Items go before all rows, even though this one stands in row 20. Then comes row 19 with
    // entity 2, then the tree of row 20, then the entities of that row.
    EXPECT_EQ(indeks_entitas(3), 0);  // ground items first
    EXPECT_LT(indeks_entitas(2), batang);
    EXPECT_LT(batang, mahkota);
    EXPECT_LT(mahkota, pucuk);
    EXPECT_LT(pucuk, indeks_entitas(1));
    EXPECT_EQ(indeks_entitas(5), indeks_entitas(1) + 1);  // the entity map's order within a row
    EXPECT_EQ(indeks_entitas(4), -1);
}

TEST_F(GambarPeta, TallObjectTenRowsBelowTheViewShowsItsUpperTiles) {
    // The view's rows are 12 ... 29.
    peta(100, 60, {{{40, 39}, {RUMPUT, MENARA}}, {{45, 42}, {RUMPUT, MENARA}}});
    d.kamera = {2000, 1000};
    gd.susun();
    // The numbers below depend on row 29 being the last one. The tower on row 39 puts stack tile k
    // on row 39 - k, and its tile numbers start at 4, so stack tile 10 is tile 14 on row 29.
    ASSERT_EQ(gd.area().y + gd.area().h - 1, 29);
    EXPECT_GE(indeks_tile(objek(14), {40 * 48, 29 * 48}), 0);  // stack tile 10
    EXPECT_GE(indeks_tile(objek(15), {40 * 48, 28 * 48}), 0);  // stack tile 11
    // A base 13 rows below reaches no higher than row 31: not laid out.
    for (const Goresan& g : gd.goresan_dunia()) EXPECT_NE(g.pos.x, 45 * 48);
}

TEST_F(GambarPeta, SemiTransparentBuildingsChangeOnlyTheObjectTiles) {
    peta(100, 60, {{{40, 20}, {RUMPUT, POHON}}});
    d.kamera = {2000, 1000};
    entitas(1, 40, 21, "mob");
    gd.susun();
    const std::vector<Goresan> lantai = gd.goresan_lantai();
    const size_t n = gd.goresan_dunia().size();
    ui.bangunan = true;
    ASSERT_TRUE(gd.susun());  // the setting alone lays the layers out again
    ASSERT_EQ(gd.goresan_dunia().size(), n);
    int tile_objek = 0;
    for (const Goresan& g : gd.goresan_dunia()) {
        if (g.jenis == Goresan::TEKSTUR) {
            EXPECT_EQ(g.alpha, dunia::BANGUNAN_SEMI);
            ++tile_objek;
        }
    }
    EXPECT_EQ(tile_objek, 3);
    EXPECT_GE(indeks_entitas(1), 0);
    ASSERT_EQ(gd.goresan_lantai().size(), lantai.size());
    for (const Goresan& g : gd.goresan_lantai()) EXPECT_EQ(g.alpha, 1.0f);
}

TEST_F(GambarPeta, PreparationQueueRefillsFromTheSixthCellAndEmptiesOnANewMap) {
    d.on_map_info(1, "Uji", 100, 60);
    // The position is set before the cells, since the queue takes its centre from it once the map
    // is complete.
    d.on_moved(50, 30);
    std::vector<int32_t> v;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool pohon = x == 52 && y == 31;
            v.insert(v.end(), {x == 80 ? PASIR : RUMPUT, 0, pohon ? POHON : 0});
        }
    testing::internal::CaptureStdout();
    d.on_map_cells(0, 0, 100, 60, v);  // complete: the queue fills around the player
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[kinerja] menyiapkan 4 tile di sekitar karakter"), std::string::npos) << log;
    EXPECT_EQ(gd.antre_pusat(), dunia::Petak(50, 30));
    ASSERT_EQ(gd.antre_tile().size(), 4u);  // grass once, the tree's three tiles
    EXPECT_TRUE(gd.tile_sedang_disiapkan());

    testing::internal::CaptureStdout();
    gd._siapkan_tile_sebagian();
    log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[kinerja] tile sekitar karakter siap"), std::string::npos);
    EXPECT_FALSE(gd.tile_sedang_disiapkan());
    for (int t : {1, 2, 3}) EXPECT_TRUE(tile->tile_siap("tilec", t));
    EXPECT_FALSE(tile->tile_siap("tile", PASIR));  // column 80 lies beyond the first area

    d.on_moved(55, 30);  // 5 cells: the sand is in reach, but no refill
    gd._siapkan_tile_sebagian();
    EXPECT_EQ(gd.antre_pusat(), dunia::Petak(50, 30));
    EXPECT_FALSE(tile->tile_siap("tile", PASIR));
    // 3 + 3 = 6 brings the refill. Column 80 is then 27 columns from the centre and in reach,
    // while it was 30 away at first. Grass and tree are already prepared, so only the sand is
    // queued.
    d.on_moved(53, 33);  // 6 cells, counted |dx| + |dy|
    testing::internal::CaptureStdout();
    gd._siapkan_tile_sebagian();
    log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(gd.antre_pusat(), dunia::Petak(53, 33));
    EXPECT_NE(log.find("[kinerja] menyiapkan 1 tile di sekitar karakter"), std::string::npos) << log;
    EXPECT_TRUE(tile->tile_siap("tile", PASIR));

    d.on_map_info(2, "Lain", 10, 10);
    EXPECT_FALSE(gd.tile_sedang_disiapkan());
    EXPECT_EQ(gd.antre_pusat(), dunia::Petak(-9999, -9999));
}

TEST_F(GambarPeta, NothingIsLaidOutWithoutCellsOrTiles) {
    peta(20, 20);
    entitas(1, 5, 5, "mob");
    ASSERT_TRUE(gd.susun());
    EXPECT_FALSE(gd.goresan_lantai().empty());
    // Clearing the session leaves no cells, and susun() then has to empty both lists instead of
    // keeping the old drawing.
    d.kosongkan_sesi();
    gd.susun();
    EXPECT_TRUE(gd.goresan_lantai().empty());
    EXPECT_TRUE(gd.goresan_dunia().empty());
    peta(20, 20);
    gd.set_aset(nullptr, nullptr);
    gd.susun();
    EXPECT_TRUE(gd.goresan_lantai().empty());
}

TEST(PetakWarp, ReadsPairsPerMapAndSkipsWhatIsNotACell) {
    const dunia::PetakWarp p = dunia::baca_petak_warp(
        R"({"peta": {"1": [60, 33, 119, 44], "x": [1, 2], "2": [1, 2, 3], "3": "tidak",
                     "4": [1, -2, 3, 4, "a", 5, 70000, 1, 2.5, 6, 7, 8]}})");
    using dunia::Petak;
    EXPECT_EQ(p.at(1), (std::vector<Petak>{{60, 33}, {119, 44}}));
    EXPECT_EQ(p.at(2), (std::vector<Petak>{{1, 2}}));
    EXPECT_EQ(p.count(3), 0u);
    // A bad pair is dropped whole and the reading stays in step: 1,-2 is negative, a,5 is no
    // number, 70000,1 is too large, 2.5,6 is not whole, and 3,4 and 7,8 remain.
    EXPECT_EQ(p.at(4), (std::vector<Petak>{{3, 4}, {7, 8}}));
    // Maps 1, 2 and 4 remain: key x is no map number, and map 3 holds a string instead of a list.
    EXPECT_EQ(p.size(), 3u);
    for (const char* rusak : {"", "[1, 2]", "{\"peta\": [1, 2]}", "{\"peta\": {\"1\": [1, 2"})
        EXPECT_TRUE(dunia::baca_petak_warp(rusak).empty()) << rusak;
}

TEST_F(GambarPeta, HealthBarsForTenSecondsThenOnlyForASelectedCreature) {
    peta(20, 20);
    entitas(1, 5, 5, "mob");
    entitas(2, 6, 5, "player");
    entitas(3, 7, 5, "npc");
    d.on_moved(8, 5);
    entitas(4, 8, 5, "player");  // the own character
    ASSERT_EQ(d.me_id, 4);
    for (uint32_t id : {1u, 2u, 3u, 4u}) d.on_mob_health(id, 30, 5, false);
    auto persen = [&](uint32_t id) { return dunia::persen_bar(d, id, d.entities.at(id), mesin::Clock::seconds()); };
    EXPECT_EQ(persen(1), 30);
    EXPECT_EQ(persen(2), 30);
    EXPECT_EQ(persen(3), -1);
    EXPECT_EQ(persen(4), -1);
    mesin::Clock::advance(10.0);
    EXPECT_EQ(persen(1), 30);  // at most 10 s old
    mesin::Clock::advance(0.5);
    EXPECT_EQ(persen(1), -1);
    EXPECT_EQ(persen(2), -1);
    d.sasaran = 1;
    // With its report too old, a selected creature shows a full bar, not the last known 30.
    EXPECT_EQ(persen(1), 100);
    d.sasaran = 2;
    EXPECT_EQ(persen(2), -1);  // a selected player shows no bar without a report

    // Each limit belongs to the upper colour: 0.25 is already amber and 0.5 already green.
    const std::pair<float, mesin::Color> warna[] = {
        {0.0f, {0.95f, 0.2f, 0.2f}}, {0.24f, {0.95f, 0.2f, 0.2f}},  {0.25f, {0.95f, 0.75f, 0.2f}},
        {0.3f, {0.95f, 0.75f, 0.2f}}, {0.5f, {0.3f, 0.85f, 0.3f}}, {1.0f, {0.3f, 0.85f, 0.3f}}};
    for (const auto& [rasio, w] : warna) EXPECT_EQ(dunia::warna_bar(rasio), w) << rasio;
}

TEST(AngkaLuka, FullForFortyPercentOfItsLifeThenFadesWhileRisingThirtyPixels) {
    struct Kasus {
        double umur;
        float opasitas;
        float naik;
    };
    // Rise is 19 + geser + 30 * age / 1.2, so at 0.84 s it is 19 + 18 + 21. Opacity stays 1 up to
    // 0.48 s and then falls to 0 over the remaining 0.72 s: at 0.84 s, 0.36 / 0.72 = 0.5.
    const Kasus kasus[] = {{0, 1, 19 + 18}, {0.48, 1, 19 + 18 + 12}, {0.84, 0.5f, 19 + 18 + 21}, {1.2, 0, 19 + 18 + 30}};
    for (const Kasus& k : kasus) {
        dunia::AngkaLuka l;
        l.geser = 18;
        l.umur = k.umur;
        const dunia::RupaLuka r = dunia::rupa_luka(l);
        EXPECT_NEAR(r.opasitas, k.opasitas, 1e-5) << k.umur;
        EXPECT_NEAR(r.naik, k.naik, 1e-4) << k.umur;
    }
}

TEST_F(GambarPeta, DamageNumbersStartAtTheTopPointAboveTheFoot) {
    peta(20, 20);
    entitas(1, 5, 5, "mob");
    entitas(2, 6, 5, "mob");
    // Nothing is drawn in this test, so the top and the foot point are set by hand. The number
    // starts at 288 - 60 = 228.
    d.entities.at(1).atas = -60;  // drawn: its top 60 pixels above the foot
    d.visual[1] = {5 * 48 + 24, 6 * 48};
    d.on_mob_health(1, 50, 10, false);
    d.on_mob_health(2, 50, 10, false);  // never drawn, no visual point yet
    ASSERT_EQ(d.luka().size(), 2u);
    EXPECT_EQ(d.luka()[0].pos, mesin::Vec2(5 * 48 + 24, 6 * 48 - 60));
    // Without a drawn top and point, the foot of the entity's cell is used, 6 * 48 + 24 = 312 and
    // 288, with 48 pixels, one cell, as the height.
    EXPECT_EQ(d.luka()[1].pos, mesin::Vec2(6 * 48 + 24, 6 * 48 - 48));
}
