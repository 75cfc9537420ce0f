// Character parts, motions and colours.
#include <gtest/gtest.h>

#include "aset/qvchar.h"
#include "aset/qvwarna.h"
#include "fixture.h"

using namespace aset;
using namespace uji;

namespace {

// Builds a small data folder in code and checks how character parts become sprites. dsc and motion
// write two binary layouts, which the Karakter fixture packs into archives with palettes, a hair
// table and part images. A sprite lookup goes from model and motion to a block, whose frame plus
// the model's base picks an image, and a recoloured palette turns that into pixels. Left edges and
// palette marks encode where an image or colour came from, so expected values can be traced by
// hand.
struct BlokUji {
    // frame is relative to the model's base and stored as one byte. The tests expect no lifted
    // layer for the defaults 0 and 65535, and layer 7 for {3, 1, 7}.
    int frame, tanda = 0, lapis = 65535;
};
struct ModelUji {
    uint32_t palette, base;
    std::vector<std::pair<int, std::vector<BlokUji>>> gerak;
};

// Layout: a 27-byte header ending in the model count, then 34 bytes per model, 12 per motion chunk
// and 9 per block. CutModelAndMotionFiles computes its cut from these sizes, so both must change
// together.
Bytes dsc(const std::vector<ModelUji>& model) {
    Bytes b;
    isi(b, 23);
    u32le(b, (uint32_t)model.size());
    for (const auto& m : model) {
        u32le(b, 77);
        u32le(b, m.palette);
        u32le(b, m.base);
        u32le(b, 0);
        isi(b, 14);
        u32le(b, (uint32_t)m.gerak.size());
        for (const auto& [g, blok] : m.gerak) {
            u32le(b, g);
            isi(b, 4);
            u32le(b, (uint32_t)blok.size());
            for (const auto& k : blok) {
                b.push_back((uint8_t)k.frame);
                isi(b, 3);
                b.push_back((uint8_t)k.tanda);
                u16le(b, k.lapis);
                isi(b, 2);
            }
        }
    }
    return b;
}

Bytes motion(const std::vector<std::pair<int, std::vector<std::vector<int>>>>& gerak) {
    Bytes b;
    isi(b, 23);
    u32le(b, (uint32_t)gerak.size());
    for (const auto& [g, frames] : gerak) {
        u32le(b, g);
        isi(b, 25);
        u32le(b, (uint32_t)frames.size());
        for (const auto& lapis : frames) {
            isi(b, 2);
            // A frame has 30 fixed layer slots; unused ones hold 0xffffffff, which the reader has
            // to drop for {0, 3} to come back as two layers.
            for (int k = 0; k < 30; ++k) u32le(b, k < (int)lapis.size() ? (uint32_t)lapis[k] : 0xffffffffu);
        }
    }
    return b;
}

Bytes teks(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Frame i of part file k has its left edge at k * 100 + i.
Bytes berkas_part(int k, int jumlah) {
    std::vector<FrameUji> f;
    for (int i = 0; i < jumlah; ++i) f.push_back(frame_uji(2, 2, k * 100 + i, -10, i));
    return epf(f);
}

class Karakter : public FolderUji {
protected:
    void SetUp() override {
        FolderUji::SetUp();
        // Colour data is static and outlives a test; without this a later siapkan would keep the
        // tables loaded before.
        QvWarna::lupakan();
        std::vector<BlokUji> empat = {{0}, {1}, {2}, {3, 1, 7}};
        // Body model 0 starts at frame 2 and has motion 57 for the idle check and an empty motion
        // 60. Model 1 starts at 200, far past the 13 body frames written below.
        Bytes body = dsc({{0, 2, {{1, empat}, {57, {{4}}}, {60, {}}}}, {0, 200, {{1, {{0}}}}}});
        Bytes hair = dsc({{0, 0, {{1, {{0}}}}}});
        // The palettes differ in their green channel: 1 for body, 2 for hair, 50 for skin and 60
        // for the super palette, so a wrong source shows in the compared colour.
        tulis(dir / "char.dat", dat({{"body.dsc", body},
                                     {"body.pal", pal_berkas({pal_uji(1)}, 1)},
                                     {"hair.dsc", hair},
                                     {"hair.pal", pal_berkas({pal_uji(2)}, 1)},
                                     {"motion.tbl", motion({{1, {{0, 3}, {2, 1, 0}}}, {9, {}}})},
                                     {"haircol.tbl", teks("1\r\n 2 \n\n7\n5\n")}}));
        tulis(dir / "body0.dat", dat({{"body0.epf", berkas_part(0, 3)}}));
        tulis(dir / "body1.dat", dat({{"body1.epf", berkas_part(1, 10)}}));
        tulis(dir / "hair0.dat", dat({{"hair0.epf", berkas_part(0, 1)}}));
        tulis(dir / "bint0.dat", dat({{"lusan.pal", pal_berkas({pal_uji(50)}, 1)}}));
        tulis(dir / "misc.dat", dat({{"super0.pal", pal_berkas({pal_uji(60)}, 1)}}));
    }
    void TearDown() override {
        QvWarna::lupakan();
        FolderUji::TearDown();
    }
};

}  // namespace

TEST_F(Karakter, ColoursAreReadOncePerRun) {
    testing::internal::CaptureStdout();
    QvWarna::siapkan(dir);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[warna] lusan 256, super 1, haircol 4"), std::string::npos) << out;

    // The table value is added within the colour's group of 32 and the group is kept: 30 + 5 = 35
    // wraps to 3, while 62 is colour 30 of the next group and gives 32 + 3 = 35.
    EXPECT_EQ(QvWarna::warna_rambut(3, 30), 3);   // table value 5
    EXPECT_EQ(QvWarna::warna_rambut(3, 62), 35);  // super palette 1, shift 3
    EXPECT_EQ(QvWarna::warna_rambut(2, 30), 5);
    EXPECT_EQ(QvWarna::warna_rambut(9, 30), 30);  // no entry

    auto kosong = std::filesystem::temp_directory_path() / "pelwyn_aset_tidak_ada";
    testing::internal::CaptureStdout();
    QvWarna::siapkan(kosong);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(QvWarna::jumlah_rambut(), 4);
    EXPECT_EQ(QvWarna::palet_bawaan().size(), 256u);
}

TEST_F(Karakter, Recolouring) {
    QvWarna::siapkan(dir);
    Palet p(256);
    for (int i = 0; i < 256; ++i) p[i] = warna_uji(i, 1);
    auto sumber = [](int tanda) { return [tanda](int i) { return warna_uji(i, tanda); }; };

    EXPECT_EQ(QvWarna::palet(p, 0, 0), p);

    // Skin 2 alone: the eight special indexes and the skin colours change.
    Palet k = QvWarna::palet(p, 0, 2);
    // Entry j takes colour 32 + j as it was before the skin goes in: index 4 is entry 1 and
    // becomes p[33], while index 33 itself becomes skin colour 49.
    const int khusus[8] = {2, 4, 5, 7, 10, 12, 13, 14};
    for (int i = 0; i < 256; ++i) {
        mesin::Rgba harap = p[i];
        for (int j = 0; j < 8; ++j)
            if (khusus[j] == i) harap = p[32 + j];
        // Skin n takes eight colours starting at 32 + 8 * n, so skin 2 reads 48 to 55.
        if (i >= 32 && i <= 39) harap = warna_uji(i + 16, 50);
        EXPECT_EQ(k[i], harap) << i;
    }

    struct Kasus {
        int warna;
        bool boleh_super;
        int tanda;  // which palette the ramps come from
        int geser;  // ramp shift in colours
    };
    // Colours from 32 up use super palette colour / 32 - 1, and the shift is 8 * (colour % 32). So
    // 33 is super palette 0 with shift 8, or the own palette with the same shift when super
    // palettes are not allowed. 64 asks for super palette 1, which the folder lacks, and falls
    // back to the own palette.
    for (auto c : std::vector<Kasus>{{1, true, 1, 8}, {32, true, 60, 0}, {33, true, 60, 8}, {33, false, 1, 8},
                                     {64, true, 1, 0}, {-1, true, 1, -8}}) {
        Palet r = QvWarna::palet(p, c.warna, 0, c.boleh_super);
        auto src = sumber(c.tanda);
        // The ramp wraps at 256: with shift 8, index 48 reads colour 56 and index 255 reads 7.
        EXPECT_EQ(r[48], src((48 + c.geser + 256) % 256)) << c.warna;
        EXPECT_EQ(r[255], src((255 + c.geser + 256) % 256)) << c.warna;
        EXPECT_EQ(r[2], src(32)) << c.warna;
        EXPECT_EQ(r[32], warna_uji(32, 50)) << c.warna;  // skin 0 from the base palette
        EXPECT_EQ(r[20], src(20)) << c.warna;
    }
    // A short palette is never read past its end.
    Palet pendek(10, warna_uji(1, 1));
    EXPECT_EQ(QvWarna::palet(pendek, 3, 1).size(), 256u);
}

TEST_F(Karakter, SpritesFromPartFiles) {
    QvChar c(dir);
    ASSERT_TRUE(c.siap());
    EXPECT_EQ(c.jumlah_model("body"), 2);
    EXPECT_EQ(c.jumlah_model("helmet"), 0);

    // Block 0: frame base 2 + 0 = the last frame of body0.dat.
    Sprite s0 = c.sprite("body", 0, 1, 0);
    ASSERT_FALSE(s0.kosong());
    EXPECT_EQ(s0.offset, mesin::Vec2(2, -10));
    EXPECT_FALSE(s0.lapis_di_atas);
    EXPECT_EQ(s0.tex->image()->get_pixel(0, 0), warna_uji(2, 1));  // pixel index 2 of the part palette
    // Step 7 on four blocks is block 3: frame 5 = body1.dat frame 2, lifting layer 7.
    Sprite s7 = c.sprite("body", 0, 1, 7);
    ASSERT_FALSE(s7.kosong());
    EXPECT_EQ(s7.offset, mesin::Vec2(102, -10));
    EXPECT_EQ(s7.lapis_di_atas, 7);
    EXPECT_EQ(c.sprite("body", 0, 1, 3).offset, s7.offset);
    EXPECT_EQ(c.sprite("body", 0, 1, 7).tex, s7.tex);  // cached

    // Idle motion 55: direction 2 has motion 57, direction 1 falls back to
    // the walking motion 1; motion 60 exists but has no blocks.
    EXPECT_EQ(c.sprite("body", 0, 2, 0, 0, 55).offset, mesin::Vec2(103, -10));
    EXPECT_EQ(c.sprite("body", 0, 1, 0, 0, 55).offset, mesin::Vec2(2, -10));
    EXPECT_TRUE(c.sprite("body", 0, 0, 0, 0, 60).kosong());
    EXPECT_TRUE(c.sprite("body", 0, 3, 0).kosong());    // no motion 3
    EXPECT_TRUE(c.sprite("body", 1, 1, 0).kosong());    // frame past the last file
    EXPECT_TRUE(c.sprite("body", 2, 1, 0).kosong());    // no such model
    EXPECT_TRUE(c.sprite("helmet", 0, 1, 0).kosong());  // no part files

    // Skin reaches the body but not the hair; hair colours take the model's offset.
    Sprite kulit = c.sprite("body", 0, 1, 0, 0, 0, 4);
    ASSERT_FALSE(kulit.kosong());
    EXPECT_EQ(kulit.tex->image()->get_pixel(0, 0), warna_uji(32, 1));  // index 2 repeats colour 32
    auto h0 = c.sprite("hair", 0, 1, 0, 0, 0, 0);
    ASSERT_FALSE(h0.kosong());
    // The same texture for skin 0 and 4: a part that skin does not affect must not get a second
    // cached copy.
    EXPECT_EQ(c.sprite("hair", 0, 1, 0, 0, 0, 4).tex, h0.tex);
    // Hair model 0 has offset 1: colour 0 is drawn as 1 (index 2 takes
    // colour 32), colour 31 wraps to 0 (the palette unchanged).
    EXPECT_EQ(h0.tex->image()->get_pixel(0, 1), warna_uji(32, 2));
    Sprite h31 = c.sprite("hair", 0, 1, 0, 31);
    ASSERT_FALSE(h31.kosong());
    EXPECT_EQ(h31.tex->image()->get_pixel(0, 1), warna_uji(2, 2));

    EXPECT_EQ(c.jumlah_frame_gerak(1), 2);
    EXPECT_EQ(c.jumlah_frame_gerak(5), 0);
    EXPECT_EQ(c.urutan_lapis(1, 3), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(c.urutan_lapis(1, 0), (std::vector<int>{0, 3}));
    EXPECT_TRUE(c.urutan_lapis(9, 0).empty());
    EXPECT_TRUE(c.urutan_lapis(4, 0).empty());
}

TEST_F(Karakter, NoCharacterArchive) {
    std::filesystem::remove(dir / "char.dat");
    QvChar c(dir);
    EXPECT_FALSE(c.siap());
    EXPECT_TRUE(c.sprite("body", 0, 1, 0).kosong());
    EXPECT_EQ(c.jumlah_frame_gerak(1), 0);
}

TEST(FormatKarakter, HairTable) {
    EXPECT_EQ(QvWarna::baca_haircol(teks("1\r\n 2 \n\n  \nx\n-3")), (std::vector<int>{1, 2, 0, -3}));
    EXPECT_TRUE(QvWarna::baca_haircol({}).empty());
}

TEST(FormatKarakter, CutModelAndMotionFiles) {
    Bytes b = dsc({{1, 2, {{1, {{0}, {1}}}, {2, {{3}}}}}, {0, 9, {{1, {{0}}}}}});
    // Cut inside the second chunk's blocks: the first model keeps chunk 1 only.
    size_t potong = 27 + 34 + 12 + 18 + 12 + 4;
    // Header 27, model 34, chunk 1 with two blocks 12 + 18, then chunk 2's 12 and 4 of its 9 block
    // bytes: 107 in all. The incomplete chunk is dropped whole.
    auto m = QvChar::parse_dsc(std::span<const uint8_t>(b.data(), potong));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].records.size(), 1u);
    EXPECT_EQ(m[0].records[1].size(), 2u);
    EXPECT_EQ(QvChar::parse_dsc(b).size(), 2u);
    EXPECT_EQ(QvChar::parse_dsc(b)[1].base, 9u);
    // Every prefix length is tried, from 0 to the full size; no result is compared, so this is
    // about not crashing.
    for (size_t n = 0; n <= b.size(); ++n) QvChar::parse_dsc(std::span<const uint8_t>(b.data(), n));

    Bytes g = motion({{4, {{1, 2}, {3}}}, {5, {{6}}}});
    EXPECT_EQ(QvChar::baca_motion(g).size(), 2u);
    // One byte short cuts the last layer slot of motion 5; that motion is dropped whole while
    // motion 4 stays.
    auto pendek = QvChar::baca_motion(std::span<const uint8_t>(g.data(), g.size() - 1));
    EXPECT_EQ(pendek.size(), 1u);
    EXPECT_EQ(pendek[4], (std::vector<std::vector<int>>{{1, 2}, {3}}));
    EXPECT_TRUE(QvChar::baca_motion(std::span<const uint8_t>(g.data(), 26)).empty());
}
