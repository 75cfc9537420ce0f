// Creatures (archives and compact pack) and mounts.
#include <gtest/gtest.h>

#include "aset/qvmob.h"
#include "aset/qvmobpack.h"
#include "aset/qvtunggangan.h"
#include "aset/qvwarna.h"
#include "fixture.h"

using namespace aset;
using namespace uji;

namespace {

// The time defaults to 0, so tests that don't care about timing can write a block as just {frame}.
struct BlokMob {
    int frame, waktu = 0;
};
// Block frames count from `awal`: with awal 1, block frame 0 is frame 1 of the archives. The
// palette number may exceed the palettes available, and some tests rely on that.
struct ModelMobUji {
    uint32_t awal;
    int palet;
    std::vector<std::vector<BlokMob>> chunk;
};

// Writes monster.dna or ridings.dna: the model count, then for each model an 8-byte head (first
// frame, chunk count, a zero byte, palette). Each chunk is a block count followed by 9-byte
// blocks: frame, time and five bytes of filler.
Bytes dna(const std::vector<ModelMobUji>& model) {
    Bytes b;
    u32le(b, (uint32_t)model.size());
    for (const auto& m : model) {
        u32le(b, m.awal);
        b.push_back((uint8_t)m.chunk.size());
        b.push_back(0);
        u16le(b, m.palet);
        for (const auto& c : m.chunk) {
            u16le(b, (uint32_t)c.size());
            for (const auto& k : c) {
                u16le(b, (uint16_t)k.frame);
                u16le(b, (uint16_t)k.waktu);
                isi(b, 5);
            }
        }
    }
    return b;
}

// Chunks 0 .. 8 where chunk `nomor` holds `blok` and the others are empty.
std::vector<std::vector<BlokMob>> satu_chunk(int nomor, std::vector<BlokMob> blok) {
    // `nomor` must be 0 to 8, as it indexes without a check. In the tests, standing reads chunk 1
    // for direction 0 and chunk 2 for direction 1, while walking reads chunks 5 and 6.
    std::vector<std::vector<BlokMob>> c(9);
    c[nomor] = std::move(blok);
    return c;
}

// Frame pixels 0, 48 (2 x 1), left edge = tanda.
Bytes epf_mob(int tanda, int jumlah = 1) {
    std::vector<FrameUji> f;
    for (int i = 0; i < jumlah; ++i) {
        // The left edge comes back as the sprite's x offset, so a test can tell which frame of
        // which archive it was given. The top of -5 comes back as y.
        FrameUji fr{-5, tanda + i, 0, tanda + i + 2, {0, 48, 0, 48, 0, 48, 0, 48, 0, 48}, {}};
        fr.bottom = -4;
        // The same frame serves both kinds of sprite because they treat it in opposite ways.
        // Creatures ignore the mask and hide index 0, so pixel 1 is the visible one. Mounts follow
        // the mask, so pixel 0 is.
        fr.topeng = {129, 1, 0};  // for mounts: pixel 0 shown, pixel 1 hidden
        f.push_back(fr);
    }
    return epf(f);
}

struct FramePak {
    int left, top, w, h;
    Bytes piksel;
};
// Builds a pack in file order: the six-byte mark, the palettes as 768 bytes of RGB each, the
// models with their chunks of 32-bit frame numbers, the 12-byte frame records, and last the pixels
// of all frames in one block. Palette p uses test palette 70 + p, so its colours can't be mistaken
// for those of the archives.
Bytes pak(int palet, const std::vector<std::pair<int, std::vector<std::vector<uint32_t>>>>& model,
          const std::vector<FramePak>& frame) {
    Bytes b = {'P', 'W', 'M', 'O', 'B', '1'};
    u16le(b, palet);
    for (int p = 0; p < palet; ++p)
        for (int i = 0; i < 256; ++i) {
            auto c = warna_uji(i, 70 + p);
            b.push_back(c.r);
            b.push_back(c.g);
            b.push_back(c.b);
        }
    u16le(b, (uint32_t)model.size());
    for (const auto& [pal, chunks] : model) {
        u16le(b, pal);
        b.push_back((uint8_t)chunks.size());
        for (const auto& c : chunks) {
            u16le(b, (uint32_t)c.size());
            for (auto v : c) u32le(b, v);
        }
    }
    u32le(b, (uint32_t)frame.size());
    Bytes piksel;
    for (const auto& f : frame) {
        // Offsets can be negative and are stored as 16-bit two's complement: -4 is written as
        // 65532, and the reader has to restore the sign.
        u16le(b, (uint16_t)f.left);
        u16le(b, (uint16_t)f.top);
        u16le(b, f.w);
        u16le(b, f.h);
        // The pixel position is counted from the start of the pixel block, not of the file. It is
        // taken before this frame's pixels are appended, so it points at the first of them.
        u32le(b, (uint32_t)piksel.size());
        tambah(piksel, f.piksel);
    }
    tambah(b, piksel);
    return b;
}

class Mob : public FolderUji {
protected:
    void SetUp() override {
        FolderUji::SetUp();
        QvWarna::lupakan();
        // A super palette is put in place although creatures must not use it: if one were applied,
        // the colours of test palette 60 would show up and the pixel checks would fail.
        tulis(dir / "misc.dat", dat({{"super0.pal", pal_berkas({pal_uji(60)}, 1)}}));
    }
    void TearDown() override {
        QvWarna::lupakan();
        FolderUji::TearDown();
    }
    // mon.dat holds the palettes and the models. Each of mon0.dat, mon1.dat and so on holds a
    // single frame, so frame i lies in archive i and has left edge 10 * i.
    void tulis_mon(const std::vector<ModelMobUji>& model, int berkas) {
        tulis(dir / "mon.dat",
              dat({{"monster.pal", pal_berkas({pal_uji(1), pal_uji(2)}, 2)}, {"monster.dna", dna(model)}}));
        for (int i = 0; i < berkas; ++i) {
            std::string nama = "mon" + std::to_string(i) + ".dat";
            tulis(dir / nama, dat({{"mon.epf", epf_mob(10 * i)}}));
        }
    }
    // Callers build a throwaway object inside `f` and a second one for the checks, since the first
    // is gone when the text comes back.
    std::string log_dari(const std::function<void()>& f) {
        testing::internal::CaptureStdout();
        f();
        return testing::internal::GetCapturedStdout();
    }
};

}  // namespace

TEST_F(Mob, StandingTimesCycle) {
    tulis_mon({{0, 0, satu_chunk(1, {{0, 200}, {0, 100}, {0, 0}})}, {0, 0, satu_chunk(2, {{0, 50}})}}, 1);
    QvMob m(dir);
    struct Kasus {
        int arah;
        double detik;
        int langkah;
    };
    // The times are 200, 100 and 0 ms, and a time of 0 counts as 1 ms, so the cycle lasts 301 ms.
    // At 0.3 s step 2 shows, and at 0.301 s it starts over. 0.551 s is 250 ms into the second
    // round, hence step 1. Direction 4 reads like direction 0, and direction 1 has an empty chunk,
    // which gives step 0.
    for (auto k : std::vector<Kasus>{{0, 0.0, 0}, {0, 0.199, 0}, {0, 0.2, 1}, {0, 0.25, 1}, {0, 0.3, 2},
                                     {0, 0.301, 0}, {0, 0.301 + 0.25, 1}, {4, 0.25, 1}, {1, 0.25, 0}})
        EXPECT_EQ(m.langkah_diam(0, k.arah, k.detik), k.langkah) << k.arah << " " << k.detik;
    EXPECT_EQ(m.langkah_diam(1, 1, 0.7), 0);  // one block
    EXPECT_EQ(m.langkah_diam(7, 0, 0.7), 0);  // no such model
}

TEST_F(Mob, ArchivesHeldFirstInFirstOut) {
    std::vector<BlokMob> sembilan;
    for (int i = 0; i < 9; ++i) sembilan.push_back({i});
    auto chunks = satu_chunk(5, sembilan);
    // Direction 1 gets a chunk that leads back to frame 0, so that mon0.dat can be asked for again
    // by another route.
    chunks[6] = {{0}};
    tulis_mon({{0, 1, chunks}}, 9);
    std::string out;
    out = log_dari([&] { QvMob tmp(dir); });
    EXPECT_NE(out.find("[aset] memakai berkas monster asli mon*.dat"), std::string::npos) << out;
    QvMob m(dir);
    ASSERT_EQ(m.jumlah_frame_berkas().size(), 9u);
    // Eight archives fill the store without pushing any out. The ninth, asked for below, is the
    // first to displace one.
    for (int i = 0; i < 8; ++i) {
        Sprite s = m.sprite(0, 0, i);
        ASSERT_FALSE(s.kosong()) << i;
        EXPECT_EQ(s.offset, mesin::Vec2(10 * i, -5));
    }
    EXPECT_FALSE(m.sprite(0, 1, 0).kosong());  // mon0.dat used again: not refreshed
    EXPECT_EQ(m.jumlah_muat(), 8);
    m.sprite(0, 0, 8);
    // The oldest load goes, not the one unused for longest: mon0.dat was used just before, yet it
    // is the one dropped. Were use to count, mon1.dat would be missing instead.
    EXPECT_EQ(m.berkas_dimuat(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(m.sprite(0, 0, 9).offset, mesin::Vec2(0, -5));  // step 9 is block 0 again
    // Eight loads, one for mon8.dat and one to fetch mon0.dat again make 10. Its return pushes out
    // mon1.dat and puts 0 at the end of the list.
    EXPECT_EQ(m.jumlah_muat(), 10);
    EXPECT_EQ(m.berkas_dimuat(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 0}));
    EXPECT_EQ(m.sprite(0, 0, 0).tex, m.sprite(0, 0, 0).tex);
    EXPECT_EQ(m.jumlah_muat(), 10);
}

TEST_F(Mob, CreatureFramesUnmaskedNoSuperPalettes) {
    tulis_mon({{0, 3, satu_chunk(5, {{0}})}, {5, 0, satu_chunk(5, {{0}})}, {0, 0, satu_chunk(1, {{0}})}}, 1);
    QvMob m(dir);
    // Palette 3 of two available wraps to the second, test palette 2. Colour 33 moves index 48 to
    // 56, the same step of 8 that colour 1 gives in the pack test.
    Sprite s = m.sprite(0, 0, 0, 33);
    ASSERT_FALSE(s.kosong());
    const mesin::Image& img = *s.tex->image();
    EXPECT_EQ(img.get_pixel(0, 0), mesin::Rgba{});      // index 0 transparent
    EXPECT_EQ(img.get_pixel(1, 0), warna_uji(56, 2));  // palette 3 mod 2; colour 33 shifts, no super palette
    EXPECT_TRUE(m.sprite(1, 0, 0).kosong());            // frame past the archives
    EXPECT_TRUE(m.sprite(2, 0, 0).kosong());            // no walking chunk
    // The last argument asks for the standing pose, which this model does have, so the empty
    // result above comes from the pose and not from the model.
    EXPECT_FALSE(m.sprite(2, 0, 0, 0, false).kosong());
    EXPECT_TRUE(m.sprite(3, 0, 0).kosong());
    EXPECT_TRUE(m.sprite(-1, 0, 0).kosong());
    EXPECT_EQ(m.pack(), nullptr);
}

TEST_F(Mob, ArchivesPreferredOverThePack) {
    tulis_mon({{0, 0, satu_chunk(5, {{0}})}}, 1);
    // The pack's frame sits at (1, 2) and the archive's at (0, -5), so the offset shows which
    // source was used.
    tulis(dir / "monsters.pwmob", pak(1, {{0, {{}, {}, {}, {}, {}, {0}}}}, {{1, 2, 1, 1, {5}}}));
    QvMob m(dir);
    EXPECT_TRUE(m.asli());
    EXPECT_EQ(m.pack(), nullptr);
    EXPECT_EQ(m.sprite(0, 0, 0).offset, mesin::Vec2(0, -5));
}

TEST_F(Mob, CompactPack) {
    // Frame 0 of the pack is empty and serves as the three standing steps. The walking chunk has
    // one good frame, one marked NONE and one number past the two frames in the table.
    std::vector<std::vector<uint32_t>> chunks = {{}, {0, 0, 0}, {}, {}, {}, {1, QvMobPack::NONE, 7}};
    tulis(dir / "monsters.pwmob",
          pak(2, {{3, chunks}}, {{0, 0, 0, 0, {}}, {-4, -9, 2, 2, {0, 48, 1, 2}}}));
    std::string out = log_dari([&] { QvMob tmp(dir); });
    EXPECT_NE(out.find("[aset] berkas monster asli tidak ada, memakai paket ringkas"), std::string::npos) << out;
    QvMob m(dir);
    ASSERT_NE(m.pack(), nullptr);
    Sprite s = m.sprite(0, 0, 0, 1);
    ASSERT_FALSE(s.kosong());
    EXPECT_EQ(s.offset, mesin::Vec2(-4, -9));
    EXPECT_EQ(s.tex->image()->get_pixel(0, 0), mesin::Rgba{});
    EXPECT_EQ(s.tex->image()->get_pixel(1, 0), warna_uji(56, 71));  // palette 3 mod 2, shifted one ramp
    EXPECT_TRUE(m.sprite(0, 0, 1).kosong());  // NONE
    EXPECT_TRUE(m.sprite(0, 0, 2).kosong());  // past the frame table
    EXPECT_TRUE(m.sprite(0, 1, 0).kosong());  // no chunk 6
    // A pack stores no times, so each step lasts half a second. Three steps make 1.5 s, and 1.6 s
    // is 0.1 s into the next round, which is step 0 again.
    EXPECT_EQ(m.langkah_diam(0, 0, 0.499), 0);
    EXPECT_EQ(m.langkah_diam(0, 0, 0.5), 1);
    EXPECT_EQ(m.langkah_diam(0, 0, 1.6), 0);
    EXPECT_EQ(m.langkah_diam(0, 1, 1.6), 0);

    // Damaged packs are not used.
    Bytes b = pak(1, {{0, chunks}}, {{0, 0, 1, 1, {1}}});
    Bytes salah = b;
    // Byte 5 is the digit that closes the mark "PWMOB1". The rest of the pack stays valid, so a
    // refusal can come from nothing else.
    salah[5] = '2';
    tulis(dir / "salah.pwmob", salah);
    EXPECT_FALSE(QvMobPack(dir / "salah.pwmob").ok());
    // The cuts fall in different parts: nothing at all, halfway through the palette count, inside
    // the first palette (which ends at byte 776), and just before the only frame record, as 12
    // bytes of record and 1 pixel make 13.
    for (size_t n : {size_t(0), size_t(7), size_t(600), b.size() - 13}) {
        tulis(dir / "pendek.pwmob", Bytes(b.begin(), b.begin() + n));
        EXPECT_FALSE(QvMobPack(dir / "pendek.pwmob").ok()) << n;
    }
    // Pixels cut short: still a pack, the missing pixels transparent.
    Bytes c = pak(1, {{0, chunks}}, {{0, 0, 0, 0, {}}, {1, 1, 2, 1, {5, 6}}});
    // Only the last pixel, index 6, is lost. The tables are whole, so the pack still opens and the
    // first pixel keeps its colour.
    tulis(dir / "tanpa_piksel.pwmob", Bytes(c.begin(), c.end() - 1));
    QvMobPack p(dir / "tanpa_piksel.pwmob");
    ASSERT_TRUE(p.ok());
    Sprite sp = p.sprite(0, 0, 0);
    ASSERT_FALSE(sp.kosong());
    EXPECT_EQ(sp.tex->image()->get_pixel(0, 0), warna_uji(5, 70));
    EXPECT_EQ(sp.tex->image()->get_pixel(1, 0), mesin::Rgba{});

    // The same pack held in memory reads alike.
    QvMobPack mem(pak(2, {{3, chunks}}, {{0, 0, 0, 0, {}}, {-4, -9, 2, 2, {0, 48, 1, 2}}}));
    ASSERT_TRUE(mem.ok());
    Sprite sm = mem.sprite(0, 0, 0, 1);
    ASSERT_FALSE(sm.kosong());
    // The images are compared by value, since two packs make separate textures.
    EXPECT_EQ(*sm.tex->image(), *s.tex->image());
    EXPECT_FALSE(QvMobPack(salah).ok());
}

TEST_F(Mob, NoCreatureSource) {
    std::string out = log_dari([&] { QvMob m(dir); });
    EXPECT_NE(out.find("aset monster tidak ditemukan di " + dir.string()), std::string::npos) << out;
    QvMob m(dir);
    // Without any source the object can still be called: sprites are empty and the standing step
    // is 0.
    EXPECT_TRUE(m.sprite(0, 0, 0).kosong());
    EXPECT_EQ(m.langkah_diam(0, 0, 1.0), 0);
}

TEST(FormatMob, CutModelFiles) {
    Bytes b = dna({{4, 1, {{}, {{1, 2}, {3, 4}}}}, {9, 0, {{{0}}}}});
    EXPECT_EQ(QvMob::baca_dna(b).size(), 2u);
    // The missing byte is just filler at the end of the last block, but the whole second model
    // goes with it. A model is kept complete or not at all.
    auto m = QvMob::baca_dna(std::span<const uint8_t>(b.data(), b.size() - 1));
    ASSERT_EQ(m.size(), 1u);  // the cut record is dropped
    EXPECT_EQ(m[0].frame_awal, 4u);
    // Frames and times are kept in two lists of equal length, so entry i of one belongs to entry i
    // of the other.
    EXPECT_EQ(m[0].chunk[1], (std::vector<int>{1, 3}));
    EXPECT_EQ(m[0].waktu[1], (std::vector<int>{2, 4}));
    // No result is checked here: the point is that the reader gets through a file cut at any
    // length, from empty to whole.
    for (size_t n = 0; n <= b.size(); ++n) QvMob::baca_dna(std::span<const uint8_t>(b.data(), n));
}

TEST_F(Mob, Mounts) {
    // The look number counts from 1 and packs both parts: model = (n - 1) / 32 and colour = (n -
    // 1) mod 32. So 32 is the last colour of model 0, 33 the first of model 1, and 0 means no
    // mount, model -1.
    EXPECT_EQ(QvTunggangan::model_dari_tampilan(33), 1);
    EXPECT_EQ(QvTunggangan::warna_dari_tampilan(33), 0);
    EXPECT_EQ(QvTunggangan::model_dari_tampilan(32), 0);
    EXPECT_EQ(QvTunggangan::warna_dari_tampilan(32), 31);
    EXPECT_EQ(QvTunggangan::model_dari_tampilan(0), -1);

    std::string out = log_dari([&] { QvTunggangan t(dir); });
    EXPECT_NE(out.find("[tunggangan] ridings.dna tidak ada di " + dir.string()), std::string::npos) << out;

    // Only in mon.dat (ridings.dat lacks the palette).
    tulis(dir / "ridings.dat", dat({{"ridings.dna", dna({})}, {"ridings.epf", epf_mob(0)}}));
    tulis(dir / "mon.dat", dat({{"ridings.dna", dna({{0, 0, satu_chunk(1, {{0}})}, {1, 5, satu_chunk(6, {{0}})}})},
                                {"ridings.epf", epf_mob(20, 2)},
                                {"ridings.pal", pal_berkas({pal_uji(8)}, 1)}}));
    out = log_dari([&] { QvTunggangan t(dir); });
    EXPECT_NE(out.find("[tunggangan] 2 model, 2 frame, 1 palet"), std::string::npos) << out;
    QvTunggangan t(dir);
    ASSERT_TRUE(t.siap());
    // Standing in direction 0 reads chunk 1, whose block 0 is frame 0 with left edge 20. Index 0
    // is not moved by colour 31.
    Sprite s = t.sprite(32, 0, 0, false);  // model 0, colour 31
    ASSERT_FALSE(s.kosong());
    EXPECT_EQ(s.offset, mesin::Vec2(20, -5));
    EXPECT_EQ(s.tex->image()->get_pixel(0, 0), warna_uji(0, 8));  // masked: index 0 shown
    EXPECT_EQ(s.tex->image()->get_pixel(1, 0), mesin::Rgba{});
    // Walking in direction 1 reads chunk 6. The model starts at frame 1, so the left edge is 21
    // and not 20.
    Sprite w = t.sprite(33, 1, 0, true);  // model 1: palette 5 missing, palette 0 used
    ASSERT_FALSE(w.kosong());
    EXPECT_EQ(w.offset, mesin::Vec2(21, -5));
    // Model 0 has no walking chunk, and the standing one is not put in its place.
    EXPECT_TRUE(t.sprite(32, 0, 0, true).kosong());
    EXPECT_TRUE(t.sprite(65, 0, 0, false).kosong());  // model 2 does not exist
    EXPECT_TRUE(t.sprite(0, 0, 0, false).kosong());
}
