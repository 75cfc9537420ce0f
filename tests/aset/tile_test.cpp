// The tile reader: tile files and tables, colour cycling, the generation
// cache kept across map changes.
#include <gtest/gtest.h>

#include "aset/qvassets.h"
#include "fixture.h"

using namespace aset;
using namespace uji;

namespace {

Bytes tbl(const std::vector<uint16_t>& v) {
    Bytes b;
    u32le(b, (uint32_t)v.size());
    for (auto x : v) u16le(b, x);
    return b;
}

Bytes sobj(const std::vector<std::vector<int>>& obj) {
    Bytes b;
    u32le(b, (uint32_t)obj.size());
    isi(b, 2);
    for (const auto& o : obj) {
        isi(b, 6);
        b.push_back((uint8_t)o.size());
        for (int t : o) u16le(b, t);
    }
    return b;
}

class Tile : public FolderUji {
protected:
    void SetUp() override {
        FolderUji::SetUp();
        std::vector<uint16_t> tc(4124, 0);
        tc[4123] = 0x8001;  // top bit not used: palette 1
        tulis(dir / "tile.dat",
              dat({{"tile.pal", pal_berkas({pal_uji(1, {{10, 13}, {20, 21}, {30, 30}, {40, 35}})}, 1)},
                   {"tilec.pal", pal_berkas({pal_uji(3), pal_uji(4)}, 2)},
                   {"tile.tbl", tbl({0, 0})},
                   {"tilec.tbl", tbl(tc)},
                   {"sobj.tbl", sobj({{5, 4123}, {}})}}));
        // Floor tile 0: one row of indexes 0 .. 255; tile 1 has zero width.
        FrameUji lantai = frame_uji(256, 1);
        lantai.topeng.clear();
        FrameUji nol = frame_uji(0, 3);
        tulis(dir / "tile0.epf", epf({lantai, nol}));
        // Object tile 4123 = frame 123 of tilec2.epf, with pixel 0 = index 0.
        std::vector<FrameUji> frames(123, frame_uji(0, 0));
        FrameUji f = frame_uji(3, 2, 7, 9);
        f.topeng = {130, 1, 0, 129, 1, 129, 0};  // row 0: 1 1 0, row 1: 1 0 1
        frames.push_back(f);
        tulis(dir / "tilec2.epf", epf(frames));
    }
};

}  // namespace

TEST_F(Tile, ObjectTileFromItsFileWithMask) {
    QvAssets a(dir);
    ASSERT_TRUE(a.siap());
    auto tex = a.tile_texture("tilec", 2 * 2000 + 123);
    ASSERT_TRUE(tex);
    ASSERT_NE(tex->image(), nullptr);
    const mesin::Image& img = *tex->image();
    ASSERT_EQ(img.width(), 3);
    ASSERT_EQ(img.height(), 2);
    EXPECT_EQ(img.get_pixel(0, 0), warna_uji(0, 4));  // index 0 shown where the mask is opaque
    EXPECT_EQ(img.get_pixel(1, 0), warna_uji(1, 4));
    EXPECT_EQ(img.get_pixel(2, 0), mesin::Rgba{});
    EXPECT_EQ(img.get_pixel(1, 1), mesin::Rgba{});
    EXPECT_EQ(img.get_pixel(2, 1), warna_uji(5, 4));
    EXPECT_EQ(a.tile_offset("tilec", 4123), mesin::Vec2(7, 9));
    auto plain = a.tile_image("tilec", 4123);
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, img);
    EXPECT_TRUE(a.tile_siap("tilec", 4123));
    EXPECT_FALSE(a.tile_siap("tile", 4123));

    EXPECT_EQ(a.object_tiles(1), (std::vector<int>{5, 4123}));
    EXPECT_TRUE(a.object_tiles(2).empty());
    for (int k : {0, -1, 3}) EXPECT_TRUE(a.object_tiles(k).empty()) << k;
    EXPECT_EQ(a.tile_texture("tilec", 4000), nullptr);  // empty frame
    EXPECT_EQ(a.tile_texture("tilec", 6000), nullptr);  // no tilec3.epf
    EXPECT_EQ(a.tile_offset("tilec", 6000), mesin::Vec2(0, 0));
}

TEST_F(Tile, FloorTileIsOpaqueAndCyclesItsRanges) {
    QvAssets a(dir);
    EXPECT_EQ(a.fase_maksimum("tile", 0), 4);
    EXPECT_EQ(a.fase_maksimum("tile", 99999), 1);  // past the table
    EXPECT_EQ(a.fase_maksimum("tilec", 4123), 1);
    auto warna = [&](int fase, int x) { return a.tile_texture("tile", 0, fase)->image()->get_pixel(x, 0); };
    auto dasar = [](int i) { return warna_uji(i, 1); };
    EXPECT_EQ(warna(0, 0), dasar(0));  // floor: index 0 opaque
    struct Kasus {
        int fase, x, dari;
    };
    for (auto k : std::vector<Kasus>{{1, 10, 11}, {1, 12, 13}, {1, 13, 10}, {1, 20, 21}, {1, 21, 20},
                                     {2, 20, 20}, {2, 10, 12}, {3, 13, 12}, {1, 30, 30}, {1, 40, 40},
                                     {1, 36, 36}, {1, 9, 9}, {1, 14, 14}})
        EXPECT_EQ(warna(k.fase, k.x), dasar(k.dari)) << "phase " << k.fase << " colour " << k.x;

    a.siapkan_tile("tile", 0);
    EXPECT_EQ(a.jumlah_tex(), 4u);
    EXPECT_NE(a.tile_texture("tile", 0, 1), a.tile_texture("tile", 0, 2));
    EXPECT_EQ(a.tile_texture("tile", 0, 1), a.tile_texture("tile", 0, 1));
    EXPECT_EQ(QvAssets::_kunci_tile("tilec", 5, 3), (1ull << 40) | (5u << 8) | 3u);
}

TEST_F(Tile, EmptyResultsCachedMissingFilesRetried) {
    QvAssets a(dir);
    EXPECT_EQ(a.tile_texture("tile", 1), nullptr);  // zero width
    EXPECT_TRUE(a.tile_siap("tile", 1));            // stored as no picture
    std::filesystem::remove(dir / "tile0.epf");
    EXPECT_EQ(a.tile_texture("tile", 1), nullptr);

    EXPECT_EQ(a.tile_texture("tile", 2000), nullptr);  // tile1.epf missing: not remembered
    EXPECT_FALSE(a.tile_siap("tile", 2000));
    tulis(dir / "tile1.epf", epf({frame_uji(2, 2, 0, 0, 0, false)}));
    EXPECT_NE(a.tile_texture("tile", 2000), nullptr);
}

TEST_F(Tile, MissingArchiveGivesNoPictures) {
    std::filesystem::remove(dir / "tile.dat");
    QvAssets a(dir);
    EXPECT_FALSE(a.siap());
    EXPECT_EQ(a.tile_texture("tile", 0), nullptr);
    EXPECT_FALSE(a.tile_image("tile", 0));
    EXPECT_TRUE(a.object_tiles(1).empty());
    EXPECT_EQ(a.fase_maksimum("tile", 0), 1);
    EXPECT_EQ(a.tile_texture("lantai", 0), nullptr);
}

TEST_F(Tile, GenerationsAcrossMapChanges) {
    QvAssets a(dir);
    // Entries with no picture count like textures: tiles 2..1999 of
    // tile0.epf are past its frames.
    auto peta = [&](int dari, int jumlah) {
        for (int i = 0; i < jumlah; ++i) a.tile_texture("tile", 2 + (dari + i) / 256, (dari + i) % 256);
    };
    peta(0, 10);  // map A
    a.ganti_peta_tile();
    peta(100, 19);  // map B, with one real texture
    auto nyata = a.tile_texture("tile", 0, 1);
    ASSERT_TRUE(nyata);
    a.ganti_peta_tile();
    peta(200, 30);  // map C
    a.ganti_peta_tile();
    EXPECT_EQ(a.jumlah_tex(), 0u);
    EXPECT_EQ(a.jumlah_tex_lama(), (std::vector<size_t>{30, 20}));  // A released
    EXPECT_FALSE(a.tile_siap("tile", 2));  // phase 0 of tile 2 was built on map A only
    // A revisited tile of B comes back into the current generation unchanged.
    EXPECT_EQ(a.tile_texture("tile", 0, 1), nyata);
    EXPECT_EQ(a.jumlah_tex(), 1u);
    // A change with nothing built keeps the older generations.
    QvAssets b(dir);
    b.tile_texture("tile", 2, 0);
    b.ganti_peta_tile();
    b.ganti_peta_tile();
    EXPECT_EQ(b.jumlah_tex_lama(), (std::vector<size_t>{1}));
}

TEST_F(Tile, MostRecentMapAboveTheTextureLimitKeptAlone) {
    QvAssets a(dir);
    auto peta = [&](int dari, int jumlah) {
        for (int i = 0; i < jumlah; ++i) a.tile_texture("tile", 2 + (dari + i) / 256, (dari + i) % 256);
    };
    peta(0, 10);
    a.ganti_peta_tile();
    peta(1000, QvAssets::BATAS_TEX_LAMA + 1);
    a.ganti_peta_tile();
    EXPECT_EQ(a.jumlah_tex_lama(), (std::vector<size_t>{QvAssets::BATAS_TEX_LAMA + 1}));
    // The limit counts the retained generations together.
    QvAssets b(dir);
    for (int i = 0; i < 4000; ++i) b.tile_texture("tile", 2 + i / 256, i % 256);
    b.ganti_peta_tile();
    for (int i = 0; i < 4001; ++i) b.tile_texture("tile", 40 + i / 256, i % 256);
    b.ganti_peta_tile();
    EXPECT_EQ(b.jumlah_tex_lama(), (std::vector<size_t>{4001}));
    for (int i = 0; i < 3999; ++i) b.tile_texture("tile", 80 + i / 256, i % 256);
    b.ganti_peta_tile();
    EXPECT_EQ(b.jumlah_tex_lama(), (std::vector<size_t>{3999, 4001}));
}
