// Effects: the scrambled table with its scan mode, the frame-at-time rules,
// frame images from the frame archives and the icon frame choice.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "aset/qvefek.h"
#include "fixture.h"
#include "mesin/files.h"

using namespace aset;
using namespace uji;

namespace {

constexpr int32_t LEWAT = -1;  // a frame number of -1 starts the scan mode

struct EntriUji {
    int32_t frame;
    int32_t jeda = 100;
    float transparan = 0.0f;
};
struct RekamanUji {
    std::vector<EntriUji> entri;
    int32_t awal = -1, akhir = -1;
    bool hitung_nol = false;      // the form whose count field is 0 and whose real count follows
    int32_t hitung = -1;          // the count stored (default: the number of entries)
};

void entri(Bytes& b, const EntriUji& e) {
    u32le(b, (uint32_t)e.frame);
    u32le(b, (uint32_t)e.jeda);
    u32le(b, std::bit_cast<uint32_t>(e.transparan));
    u32le(b, 0);
}

// The opened table: N, then the records.
Bytes tbl_polos(const std::vector<RekamanUji>& rekaman, int32_t n = -1) {
    Bytes b;
    u32le(b, (uint32_t)(n >= 0 ? n : (int32_t)rekaman.size()));
    for (size_t i = 0; i < rekaman.size(); ++i) {
        const auto& r = rekaman[i];
        int32_t f = r.hitung >= 0 ? r.hitung : (int32_t)r.entri.size();
        u32le(b, (uint32_t)i);
        if (r.hitung_nol) {
            u32le(b, 0);
            isi(b, 8);
            u32le(b, (uint32_t)f);
            isi(b, 8);
        } else {
            u32le(b, (uint32_t)f);
            u32le(b, (uint32_t)r.awal);
            u32le(b, (uint32_t)r.akhir);
            isi(b, 12);
        }
        for (const auto& e : r.entri) entri(b, e);
    }
    return b;
}

std::vector<int32_t> frame_dari(const Efek& e) {
    std::vector<int32_t> r;
    for (const auto& l : e.langkah) r.push_back(l.frame);
    return r;
}

TEST(EfekTabel, BukaTblOpensWhatWasScrambled) {
    Bytes polos = tbl_polos({{{{7}, {8}}, 0, 1}});
    Bytes acak = acak_tabel(polos);
    ASSERT_NE(acak, Bytes(acak.size(), 0));
    KunciAcak k;
    EXPECT_EQ(QvEfek::buka_tbl(acak, k), polos);
    acak.resize(acak.size() - 3);  // a group cut short is dropped
    EXPECT_EQ(QvEfek::buka_tbl(acak, k), Bytes(polos.begin(), polos.end() - 4));
}

TEST(EfekTabel, RecordForms) {
    // Record 0: three frames with loop [1, 1]. Record 1: count 0, real count 2.
    // Record 2: a -1 entry switches to the scan, which skips further -1
    // entries, ignores the count and stops at the value 3 (the next index).
    // Record 3: parsed from that value; its loop end equals its frame count.
    RekamanUji scan{{{10}, {LEWAT}, {11}, {LEWAT}, {12}}, 0, 0};
    scan.hitung = 2;
    std::vector<RekamanUji> r = {
        {{{1}, {2}, {3}}, 1, 1},
        {{{4}, {5}}, -1, -1, true},
        scan,
        {{{20}, {21}}, 0, 2},
    };
    auto efek = QvEfek::parse_tbl(tbl_polos(r));
    ASSERT_EQ(efek.size(), 5u);  // the placeholder and four effects
    EXPECT_TRUE(efek[0].langkah.empty());
    EXPECT_EQ(frame_dari(efek[1]), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(efek[1].putaran, std::make_pair(1, 1));
    EXPECT_EQ(frame_dari(efek[2]), (std::vector<int32_t>{4, 5}));
    EXPECT_FALSE(efek[2].putaran);
    EXPECT_EQ(frame_dari(efek[3]), (std::vector<int32_t>{10, 11, 12}));
    EXPECT_EQ(frame_dari(efek[4]), (std::vector<int32_t>{20, 21}));
    EXPECT_FALSE(efek[4].putaran) << "a loop end at the frame count is dropped";
}

TEST(EfekTabel, LoopRangeRules) {
    struct Kasus {
        int32_t awal, akhir;
        bool ada;
    };
    for (auto k : {Kasus{0, 2, true}, Kasus{2, 2, true}, Kasus{-1, 1, false}, Kasus{2, 1, false},
                   Kasus{0, 3, false}}) {
        auto efek = QvEfek::parse_tbl(tbl_polos({{{{1}, {2}, {3}}, k.awal, k.akhir}}));
        ASSERT_EQ(efek.size(), 2u);
        EXPECT_EQ(efek[1].putaran.has_value(), k.ada) << k.awal << ".." << k.akhir;
    }
}

TEST(EfekTabel, DisplayTimeAndOpacity) {
    struct Kasus {
        int32_t jeda;
        float transparan;
        int jeda_ms;
        float alpha;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Kasus kasus[] = {
        {40, 0.25f, 40, 0.75f},  {0, 0.0f, 100, 1.0f},   {-5, 1.5f, 100, 1.0f},
        {70, NAN, 70, 1.0f},     {70, inf, 70, 1.0f},    {70, -0.5f, 70, 1.0f},
        {70, 1.0f, 70, 0.0f},
    };
    for (const auto& k : kasus) {
        auto efek = QvEfek::parse_tbl(tbl_polos({{{{1, k.jeda, k.transparan}}}}));
        ASSERT_EQ(efek.size(), 2u);
        ASSERT_EQ(efek[1].langkah.size(), 1u);
        EXPECT_EQ(efek[1].langkah[0].jeda_ms, k.jeda_ms) << k.jeda;
        EXPECT_FLOAT_EQ(efek[1].langkah[0].alpha, k.alpha) << k.transparan;
    }
}

TEST(EfekTabel, ShortAndHostileInput) {
    Bytes b = tbl_polos({{{{1}, {2}}}, {{{3}}}});
    // Cut inside the second record's header: only the first is read.
    Bytes pendek(b.begin(), b.begin() + 4 + 28 + 32 + 20);
    EXPECT_EQ(QvEfek::parse_tbl(pendek).size(), 2u);
    // Cut inside a frame entry: the entry is dropped.
    Bytes potong(b.begin(), b.begin() + 4 + 28 + 16 + 8);
    auto e = QvEfek::parse_tbl(potong);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1].langkah.size(), 1u);
    // Counts far beyond the bytes stop at the end.
    RekamanUji besar{{{1}}};
    besar.hitung = 0x7fffffff;
    EXPECT_EQ(QvEfek::parse_tbl(tbl_polos({besar}, 0x7fffffff)).size(), 2u);
    EXPECT_EQ(QvEfek::parse_tbl(tbl_polos({}, -4)).size(), 1u);
    EXPECT_EQ(QvEfek::parse_tbl({}).size(), 1u);
}

// ---- Times ---------------------------------------------------------------------------

class EfekWaktu : public FolderUji {
protected:
    void SetUp() override {
        FolderUji::SetUp();
        // Effect 1: 100/100/100 ms with loop [1, 1]. Effect 2: 100/200 ms, no loop.
        Bytes frames = epf({frame_uji(2, 2)});
        tulis(dir / "efx0.dat", dat({{"a.epf", frames}}));
        Bytes frm;
        u32le(frm, 0);
        tulis(dir / "efx.dat", dat({{"effect.frm", frm},
                                    {"effect.pal", pal_berkas({pal_uji(0)}, 1)},
                                    {"effect.tbl", acak_tabel(tbl_polos({{{{0}, {0}, {0}}, 1, 1},
                                                                         {{{0, 100}, {0, 200}}}}))}}));
        testing::internal::CaptureStdout();
        efek = std::make_unique<QvEfek>(dir, KunciAcak());
        log = testing::internal::GetCapturedStdout();
    }
    std::unique_ptr<QvEfek> efek;
    std::string log;
};

TEST_F(EfekWaktu, ReadyWithItsLine) {
    EXPECT_TRUE(efek->siap());
    EXPECT_EQ(log, "[efek] 2 efek dari effect.tbl, 1 frame, 1 palet\n");
    EXPECT_EQ(efek->jumlah_langkah(1), 3);
    EXPECT_EQ(efek->jumlah_langkah(0), 0);
    EXPECT_EQ(efek->jumlah_langkah(3), 0);
}

TEST_F(EfekWaktu, Lengths) {
    EXPECT_DOUBLE_EQ(efek->lama_putaran(1), 0.3);
    EXPECT_DOUBLE_EQ(efek->lama_penutup(1), 0.1);
    EXPECT_DOUBLE_EQ(efek->lama_penutup(2), 0.0);  // no loop: the whole effect loops
    EXPECT_DOUBLE_EQ(efek->lama_tampil(1, 0), 0.3);
    EXPECT_DOUBLE_EQ(efek->lama_tampil(1, 5), 5.0);
    EXPECT_DOUBLE_EQ(efek->lama_putaran(9), 0.0);
}

TEST_F(EfekWaktu, FrameAtTime) {
    struct Kasus {
        int efek;
        double t, lama;
        int langkah;
    };
    const Kasus kasus[] = {
        // shown for 1 s: opening, loop, closing, over
        {1, 0.0, 1.0, 0},   {1, 0.05, 1.0, 0},  {1, 0.1, 1.0, 1},   {1, 0.45, 1.0, 1},
        {1, 0.899, 1.0, 1}, {1, 0.901, 1.0, 2}, {1, 0.999, 1.0, 2}, {1, 1.0, 1.0, -1},
        {1, 3.0, 1.0, -1},  {1, -2.0, 1.0, 0},
        // shown for 0.25 s: plays once from the start
        {1, 0.05, 0.25, 0}, {1, 0.15, 0.25, 1}, {1, 0.24, 0.25, 2}, {1, 0.25, 0.25, -1},
        // looping for ever
        {1, 0.35, -1, 0},   {1, 0.55, -1, 2},   {1, 30.15, -1, 1},
        // no stored loop: the whole effect is the loop
        {2, 0.05, 2.0, 0},  {2, 0.15, 2.0, 1},  {2, 0.35, 2.0, 0},  {2, 1.99, 2.0, 1},
        // nothing to show
        {0, 0.0, -1, -1},   {7, 0.0, 1.0, -1},
    };
    for (const auto& k : kasus)
        EXPECT_EQ(efek->langkah_pada(k.efek, k.t, k.lama), k.langkah) << k.efek << " t=" << k.t << " lama=" << k.lama;
    EXPECT_EQ(efek->langkah_pada(1, NAN, 1.0), 0);
    EXPECT_EQ(efek->langkah_pada(1, std::numeric_limits<double>::infinity()), 0);
}

// ---- Frames from the frame archives ------------------------------------------------------

// A frame of w x h where every pixel has its own colour index (1 + i), with a mask.
FrameUji warna_warni(int w, int h, int left, int top, Bytes topeng) {
    FrameUji f{top, left, top + h, left + w, {}, std::move(topeng)};
    for (int i = 0; i < w * h; ++i) f.piksel.push_back((uint8_t)(1 + i % 250));
    return f;
}

class EfekFrame : public FolderUji {
protected:
    void buat(const std::vector<RekamanUji>& rekaman, const std::vector<std::vector<FrameUji>>& berkas,
              Bytes frm = {}) {
        for (size_t i = 0; i < berkas.size(); ++i)
            tulis(dir / ("efx" + std::to_string(i) + ".dat"), dat({{"x.epf", epf(berkas[i])}}));
        if (frm.empty()) u32le(frm, 0);
        tulis(dir / "efx.dat", dat({{"effect.frm", frm},
                                    {"effect.pal", pal_berkas({pal_uji(0), pal_uji(1)}, 2)},
                                    {"effect.tbl", acak_tabel(tbl_polos(rekaman))}}));
        testing::internal::CaptureStdout();
        efek = std::make_unique<QvEfek>(dir, KunciAcak());
        log = testing::internal::GetCapturedStdout();
    }
    std::unique_ptr<QvEfek> efek;
    std::string log;
};

TEST_F(EfekFrame, ImageThroughTheMaskWithCounts) {
    // Row of width 8: 130, 3, 129, 0 -> pixels 0, 1 and 5 opaque. Second row: nothing.
    FrameUji f = warna_warni(8, 2, -4, -10, {130, 3, 129, 0, 0});
    f.piksel[1] = f.piksel[0];  // two opaque pixels of one colour
    buat({{{{0, 100, 0.25f}}}}, {{f}});
    GambarEfek g = efek->gambar(1, 0);
    ASSERT_FALSE(g.kosong());
    EXPECT_EQ(g.img.width(), 8);
    EXPECT_EQ(g.img.height(), 2);
    EXPECT_EQ(g.offset, mesin::Vec2(-4, -10));
    EXPECT_FLOAT_EQ(g.alpha, 0.75f);
    EXPECT_EQ(g.terisi, 3);
    EXPECT_EQ(g.warna, 2);
    for (int x = 0; x < 8; ++x) {
        bool opak = x == 0 || x == 1 || x == 5;
        EXPECT_EQ(g.img.get_pixel(x, 0), opak ? warna_uji(f.piksel[x], 0) : mesin::Rgba{}) << x;
        EXPECT_EQ(g.img.get_pixel(x, 1).a, 0);
    }
    auto s = efek->sprite(1, 0);
    ASSERT_FALSE(s.kosong());
    EXPECT_EQ(s.tex, efek->sprite(1, 0).tex) << "cached";
    EXPECT_FLOAT_EQ(s.alpha, 0.75f);
    EXPECT_TRUE(efek->sprite(1, 5).kosong());
}

TEST_F(EfekFrame, GlobalFramesAcrossArchivesAndTheirPalettes) {
    // efx0 holds frames 0, 1; efx1 frames 2, 3. Frame 1 uses palette 1; frame 2
    // names palette 9, which does not exist (palette 0); frame 3 is past "effect.frm".
    Bytes frm4;
    u32le(frm4, 3);
    for (uint32_t p : {0u, 1u, 9u}) u32le(frm4, p);
    auto satu = [](int left) { return frame_uji(1, 1, left); };
    buat({{{{0}, {1}, {2}, {3}, {4}, {-7}}}}, {{satu(10), satu(11)}, {satu(12), satu(13)}}, frm4);
    EXPECT_TRUE(efek->siap());
    EXPECT_EQ(efek->jumlah_frame(), 4);
    for (int k = 0; k < 4; ++k) {
        GambarEfek g = efek->gambar(1, k);
        ASSERT_FALSE(g.kosong()) << k;
        EXPECT_EQ(g.offset.x, 10 + k);
        EXPECT_EQ(g.img.get_pixel(0, 0), warna_uji(0, k == 1 ? 1 : 0)) << k;
    }
    EXPECT_TRUE(efek->gambar(1, 4).kosong()) << "past the last archive";
    EXPECT_TRUE(efek->gambar(1, 5).kosong()) << "negative frame";
}

TEST_F(EfekFrame, DamagedArchivesEndTheList) {
    auto satu = frame_uji(1, 1);
    buat({{{{0}, {1}, {2}}}}, {{satu}, {satu}, {satu}});
    EXPECT_EQ(efek->jumlah_frame(), 3);
    // efx1 loses the end of its frame table: the list ends after efx0.
    auto b = *mesin::read_file(dir / "efx1.dat");
    b.resize(b.size() - 4);
    tulis(dir / "efx1.dat", b);
    testing::internal::CaptureStdout();
    QvEfek e(dir, KunciAcak());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(e.jumlah_frame(), 1);
    EXPECT_FALSE(e.gambar(1, 0).kosong());
    EXPECT_TRUE(e.gambar(1, 1).kosong());
    EXPECT_TRUE(e.gambar(1, 2).kosong());
    // An archive with a single directory entry (no file) is not a frame archive.
    tulis(dir / "efx0.dat", Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    testing::internal::CaptureStdout();
    QvEfek kosong(dir, KunciAcak());
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(kosong.siap());
    EXPECT_EQ(kosong.langkah_ikon(1), -1);
}

TEST_F(EfekFrame, ShortPixelsGiveNothingAndHugeBoxesAreRefused) {
    FrameUji besar{0, 0, 30000, 30000, {1, 2, 3}, {}};
    buat({{{{0}, {1}}}}, {{frame_uji(4, 4), besar}});
    EXPECT_FALSE(efek->gambar(1, 0).kosong());
    testing::internal::CaptureStdout();
    EXPECT_TRUE(efek->gambar(1, 1).kosong());
    std::string baris = testing::internal::GetCapturedStdout();
    EXPECT_EQ(baris, "[efek] frame 1 terlalu besar: 30000x30000\n");
    // Frame 0's pixels moved to 8 bytes before the end of the file: 16 are needed.
    auto b = *mesin::read_file(dir / "efx0.dat");
    size_t entri0 = b.size() - 32;
    uint32_t pos = (uint32_t)(b.size() - (4 + 17 * 2) - 12 - 8);
    for (int i = 0; i < 4; ++i) b[entri0 + 8 + i] = (uint8_t)(pos >> (8 * i));
    tulis(dir / "efx0.dat", b);
    testing::internal::CaptureStdout();
    QvEfek e(dir, KunciAcak());
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(e.gambar(1, 0).kosong());
}

TEST_F(EfekFrame, IconFramePrefersLargeSolidColourfulFrames) {
    // 0: a thin spark (1 x 30), 1: a faint big glow (opacity 0.1), 2: a solid
    // colourful 20 x 20 block, 3: a 24 x 24 frame with one colour only.
    FrameUji spark = warna_warni(1, 30, 0, 0, topeng_penuh(1, 30));
    FrameUji glow = warna_warni(40, 40, 0, 0, topeng_penuh(40, 40));
    FrameUji blok = warna_warni(20, 20, 0, 0, topeng_penuh(20, 20));
    FrameUji polos = frame_uji(24, 24);
    for (auto& p : polos.piksel) p = 5;
    buat({{{{0}, {1, 100, 0.9f}, {2}, {3}}}, {{{4}, {4}}}},
         {{spark, glow, blok, polos, warna_warni(6, 6, 0, 0, Bytes(12, 0))}});
    EXPECT_EQ(efek->langkah_ikon(1), 2);
    EXPECT_EQ(efek->langkah_ikon(2), -1) << "no frame with an opaque pixel";
    EXPECT_EQ(efek->langkah_ikon(99), -1);
}

TEST(EfekTanpaData, NotReadyAndSilent) {
    auto dir = std::filesystem::temp_directory_path() / "pelwyn_efek_kosong";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    testing::internal::CaptureStdout();
    {
        QvEfek e(dir, KunciAcak());
        EXPECT_FALSE(e.siap());
        EXPECT_EQ(e.langkah_pada(1, 0), -1);
        EXPECT_TRUE(e.sprite(1, 0).kosong());
    }
    // An archive without "effect.tbl" is the same.
    tulis(dir / "efx.dat", dat({{"effect.frm", Bytes(4, 0)}, {"effect.pal", pal_berkas({pal_uji(0)}, 1)}}));
    {
        QvEfek e(dir, KunciAcak());
        EXPECT_FALSE(e.siap());
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    std::filesystem::remove_all(dir);
}

}  // namespace
