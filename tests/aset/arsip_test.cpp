// Archives, palettes, EPF frames, indexed-to-RGBA conversion and the
// scrambled numbers of the item and effect tables.
#include <gtest/gtest.h>

#include <cstdlib>

#include "aset/acak.h"
#include "aset/qvassets.h"
#include "fixture.h"
#include "mesin/settings.h"

using namespace aset;
using namespace uji;

namespace {

std::vector<std::string> nama_semua(const ArsipDat& a) {
    std::vector<std::string> r;
    for (const auto& e : a.entri()) r.push_back(e.nama);
    return r;
}

// The bytes of an entry as a vector (none: a vector holding only 255).
Bytes salin(std::optional<std::span<const uint8_t>> isi) {
    return isi ? Bytes(isi->begin(), isi->end()) : Bytes{255};
}

}  // namespace

TEST(Arsip, DirectoryCountsAndNames) {
    // Count 1: only the end marker, no files.
    Bytes satu;
    u32le(satu, 1);
    u32le(satu, 21);
    isi(satu, 13);
    EXPECT_TRUE(QvAssets::parse_dat(satu).empty());

    // Count 3: two files, the second ends where the marker says; a
    // 13-character name has no zero byte; names become lower case.
    Bytes b = dat({{"ABC.PAL", {1, 2, 3}}, {"abcdefghij.tb", {4, 5}}});
    b.push_back(77);  // bytes after the end marker belong to no entry
    ArsipDat a = QvAssets::parse_dat(b);
    EXPECT_EQ(nama_semua(a), (std::vector<std::string>{"abc.pal", "abcdefghij.tb"}));
    EXPECT_EQ(salin(a.cari("abc.pal")), (Bytes{1, 2, 3}));
    EXPECT_EQ(salin(a.cari("ABC.PAL")), (Bytes{1, 2, 3}));
    EXPECT_EQ(salin(a.cari("abcdefghij.tb")), (Bytes{4, 5}));
    EXPECT_EQ(salin(a.pertama()), (Bytes{1, 2, 3}));
    EXPECT_FALSE(a.cari("abc"));

    // A name seen again keeps its first place and takes the later bytes.
    ArsipDat ulang = QvAssets::parse_dat(dat({{"x", {1}}, {"y", {2}}, {"X", {3}}, {"x", {4}}}));
    EXPECT_EQ(nama_semua(ulang), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(salin(ulang.cari("x")), (Bytes{4}));
    EXPECT_EQ(salin(ulang.cari("y")), (Bytes{2}));
}

TEST(Arsip, EntriesOverlappingTheWholeFileShareItsBytes) {
    // Directory positions alternate between the start and the end of the
    // file: every even entry is the whole file, every odd one runs backwards.
    // Copies per entry would cost a thousand times the file.
    const uint32_t n = 2001;
    const uint32_t ukuran = 4 + 17 * n;
    Bytes b;
    u32le(b, n);
    for (uint32_t i = 0; i < n; ++i) {
        u32le(b, i % 2 == 0 ? 0 : ukuran);
        const std::string nama = "e" + std::to_string(i);
        for (size_t k = 0; k < 13; ++k) b.push_back(k < nama.size() ? (uint8_t)nama[k] : 0);
    }
    ASSERT_EQ(b.size(), ukuran);

    ArsipDat asli = QvAssets::parse_dat(b);
    ArsipDat a = asli;  // a copy shares the bytes and outlives the original
    asli = ArsipDat();
    ASSERT_EQ(a.size(), 1000u);
    ASSERT_EQ(a.berkas().size(), ukuran);
    const uint8_t* awal = a.berkas().data();
    for (const EntriDat& e : a.entri()) {
        ASSERT_EQ(e.isi.size(), ukuran) << e.nama;
        ASSERT_EQ(e.isi.data(), awal) << e.nama << " is a copy, not a view of the file";
    }
    EXPECT_EQ(salin(a.cari("e1998")).size(), ukuran);
    EXPECT_FALSE(a.cari("e1"));
}

TEST(Arsip, HostileDirectoriesNeverReadPastTheEnd) {
    Bytes b = dat({{"a", {1, 2}}, {"b", {3, 4}}, {"c", {5}}});
    // Entry b's position points past the end of the file: b and a (whose
    // end is b's position) are dropped, c survives.
    Bytes rusak = b;
    rusak[4 + 17 * 1] = 0xff;
    rusak[4 + 17 * 1 + 3] = 0x7f;
    EXPECT_EQ(nama_semua(QvAssets::parse_dat(rusak)), (std::vector<std::string>{"c"}));

    // A count far beyond the directory: the entries present are used.
    Bytes besar = b;
    besar[0] = besar[1] = besar[2] = besar[3] = 0xff;
    EXPECT_EQ(QvAssets::parse_dat(besar).size(), 3u);
    // Cut inside the directory: what lies before the cut.
    Bytes pendek(b.begin(), b.begin() + 4 + 17 * 2 + 5);
    EXPECT_TRUE(QvAssets::parse_dat(pendek).empty());
    for (size_t n = 0; n < b.size(); ++n) QvAssets::parse_dat(std::span<const uint8_t>(b.data(), n));
}

class ArsipBerkas : public FolderUji {};

TEST_F(ArsipBerkas, MissingFileIsLoggedAndEmpty) {
    testing::internal::CaptureStdout();
    ArsipDat a = QvAssets::read_dat(dir / "tidak_ada.dat");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(a.empty());
    EXPECT_NE(out.find("tidak bisa membuka " + (dir / "tidak_ada.dat").string()), std::string::npos) << out;
}

TEST_F(ArsipBerkas, LazyDirectoryAndFirstEntry) {
    tulis(dir / "x.dat", dat({{"Satu.EPF", {9, 8, 7}}, {"dua", {6}}}));
    mesin::File f;
    ASSERT_TRUE(f.open(dir / "x.dat"));
    auto d = QvAssets::baca_direktori_dat(f);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].nama, "satu.epf");
    EXPECT_EQ(d[0].panjang, 3u);
    EXPECT_EQ(f.read_at(d[1].pos, d[1].panjang), (Bytes{6}));
    EXPECT_EQ(QvAssets::baca_entri_pertama(dir / "x.dat"), (Bytes{9, 8, 7}));
    EXPECT_TRUE(QvAssets::baca_entri_pertama(dir / "tidak.dat").empty());
}

TEST(Palet, CountedAndScanForms) {
    Bytes r1 = pal_uji(1), r2 = pal_uji(2, {{3, 5}});
    struct Kasus {
        const char* nama;
        Bytes berkas;
        std::vector<int> tanda;  // second colour byte of each palette read
    };
    Bytes sampah = {1, 2, 3, 4, 5};
    Bytes scan_saja = sampah;
    tambah(scan_saja, r1);
    tambah(scan_saja, r2);
    std::vector<Kasus> kasus = {
        {"count 2, two records", pal_berkas({r1, r2}, 2), {1, 2}},
        {"count 3, two records: rescanned", pal_berkas({r1, r2}, 3), {1, 2}},
        {"count 0: rescanned", pal_berkas({r1}, 0), {1}},
        {"no count, records at 0", [&] { Bytes b = r1; tambah(b, r2); return b; }(), {1, 2}},
        {"signature found after junk", scan_saja, {1, 2}},
        {"record cut short", Bytes(r1.begin(), r1.end() - 1), {}},
        {"empty", {}, {}},
    };
    for (const auto& k : kasus) {
        auto p = baca_palet(k.berkas);
        ASSERT_EQ(p.size(), k.tanda.size()) << k.nama;
        for (size_t i = 0; i < p.size(); ++i) {
            ASSERT_EQ(p[i].size(), 256u) << k.nama;
            EXPECT_EQ(p[i][7], warna_uji(7, k.tanda[i])) << k.nama;  // alpha 255, fourth byte ignored
        }
    }
    // The tile form scans from byte 4 and keeps the ranges.
    auto t = QvAssets::read_pal_tile(pal_berkas({r1, r2}, 2));
    ASSERT_EQ(t.size(), 2u);
    EXPECT_TRUE(t[0].rentang.empty());
    EXPECT_EQ(t[1].rentang, (std::vector<std::pair<int, int>>{{3, 5}}));
}

TEST(Epf, SignedAndUnsignedEdges) {
    FrameUji f = frame_uji(40, 50, -20, -50);
    f.bottom = 0;
    f.right = 20;
    QvAssets::Epf e(epf({f, frame_uji(3, 2, 5, 6)}));
    ASSERT_EQ(e.count, 2);
    FrameEpf s = e.frame_signed(0);
    EXPECT_EQ(s.left, -20);
    EXPECT_EQ(s.top, -50);
    EXPECT_EQ(s.width, 40);
    EXPECT_EQ(s.height, 50);
    EXPECT_EQ(s.piksel.size(), 2000u);
    FrameEpf u = e.frame(0);
    EXPECT_TRUE(u.kosong());  // 65516 .. 20 wide: negative
    EXPECT_EQ(u.left, 65516);
    EXPECT_TRUE(u.piksel.empty());
    FrameEpf k = e.frame(1);
    EXPECT_EQ((std::vector<int>{k.left, k.top, k.width, k.height}), (std::vector<int>{5, 6, 3, 2}));
    EXPECT_EQ(Bytes(k.piksel.begin(), k.piksel.end()), (Bytes{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(e.frame(2).kosong());
    EXPECT_TRUE(e.frame(-1).kosong());
}

TEST(Epf, MaskRuns) {
    struct Kasus {
        const char* nama;
        int w, h;
        Bytes topeng;
        Bytes harap;
    };
    std::vector<Kasus> kasus = {
        {"130 3 129 0 on width 8", 8, 1, {130, 3, 129, 0}, {1, 1, 0, 0, 0, 1, 0, 0}},
        {"runs past the width are cut", 3, 2, {129, 140, 0, 1, 129, 0}, {1, 1, 1, 0, 1, 0}},
        {"128 is a transparent run", 4, 1, {128, 130, 0}, {0, 0, 0, 0}},
        {"stream ends early", 2, 2, {130, 0}, {1, 1, 0, 0}},
    };
    for (const auto& k : kasus) {
        FrameUji f = frame_uji(k.w, k.h);
        f.topeng = k.topeng;
        QvAssets::Epf e(epf({f}));
        EXPECT_EQ(e.topeng(0, k.w, k.h), k.harap) << k.nama;
    }
    // A frame table entry past the end of the file: empty frame, opaque mask.
    Bytes b = epf({frame_uji(2, 2)});
    b[0] = 5;
    QvAssets::Epf e(b);
    FrameEpf f = e.frame(3);
    EXPECT_TRUE(f.kosong());
    EXPECT_EQ(f.left, 0);
    EXPECT_EQ(e.topeng(3, 2, 1), (Bytes{1, 1}));
}

TEST(Epf, DamagedFilesReadSafely) {
    Bytes b = epf({frame_uji(4, 4), frame_uji(3, 3)});
    for (size_t n = 0; n <= b.size(); ++n) {
        QvAssets::Epf e(Bytes(b.begin(), b.begin() + n));
        for (int i = 0; i < 3; ++i) {
            FrameEpf f = e.frame_signed(i);
            EXPECT_LE(f.piksel.size(), (size_t)std::max(0, f.width * f.height));
            if (!f.kosong()) e.topeng(i, f.width, f.height);
        }
    }
    // Data length pointing far past the end.
    b[8] = b[9] = b[10] = b[11] = 0xff;
    QvAssets::Epf e(b);
    EXPECT_TRUE(e.frame(0).kosong());
}

TEST(GambarIndeks, TransparencyRules) {
    Palet p(256);
    for (int i = 0; i < 256; ++i) p[i] = warna_uji(i, 9);
    Bytes px = {0, 1, 0, 2};
    Bytes m = {1, 1, 0, 1};
    auto tanpa = QvAssets::gambar_indeks(px, 2, 2, p);                            // creature: 0 transparent
    auto lantai = QvAssets::gambar_indeks(px, 2, 2, p, std::nullopt, true);       // floor: all opaque
    auto objek = QvAssets::gambar_indeks(px, 2, 2, p, std::span<const uint8_t>(m));  // masked: 0 shown
    EXPECT_EQ(tanpa.get_pixel(0, 0), mesin::Rgba{});
    EXPECT_EQ(tanpa.get_pixel(1, 0), warna_uji(1, 9));
    EXPECT_EQ(lantai.get_pixel(0, 0), warna_uji(0, 9));
    EXPECT_EQ(objek.get_pixel(0, 0), warna_uji(0, 9));
    EXPECT_EQ(objek.get_pixel(0, 1), mesin::Rgba{});  // mask 0
    EXPECT_EQ(objek.get_pixel(1, 1), warna_uji(2, 9));

    // Short pixels, short mask and a short palette leave the rest transparent.
    Palet kecil = {warna_uji(0, 1), warna_uji(1, 1)};
    auto pendek = QvAssets::gambar_indeks(Bytes{1, 1, 1}, 2, 2, kecil, Bytes{1, 1});
    EXPECT_EQ(pendek.get_pixel(1, 0), warna_uji(1, 1));
    EXPECT_EQ(pendek.get_pixel(0, 1), mesin::Rgba{});
    auto luar = QvAssets::gambar_indeks(Bytes{5}, 1, 1, kecil, std::nullopt, true);
    EXPECT_EQ(luar.get_pixel(0, 0), mesin::Rgba{});

    int64_t sebelum = QvAssets::gambar_dibuat.load();
    QvAssets::gambar_indeks(px, 2, 2, p);
    EXPECT_EQ(QvAssets::gambar_dibuat.load(), sebelum + 1);
    EXPECT_TRUE(QvAssets::gambar_indeks(px, 0, 2, p).empty());
}

TEST(KunciAcak, UnscramblesGroups) {
    KunciAcak k;
    // Groups scrambled by an independent implementation of the format.
    Bytes b = {114, 113, 185, 208, 248, 194, 253, 110};
    EXPECT_EQ(k.buka(b, 0), 0x86c5408au);
    Bytes c(13, 0);
    tambah(c, {169, 57, 245, 48, 18, 234, 232, 171});
    EXPECT_EQ(k.buka(c, 13), 0x2160c104u);
    EXPECT_EQ(k.buka(c, 14), std::nullopt);  // runs past the end
    EXPECT_EQ(k.buka(c, 1000), std::nullopt);
    // Other constants open the same bytes differently.
    EXPECT_NE(KunciAcak(KunciAcak::TABEL_BAWAAN, 1, KunciAcak::M_BAWAAN).buka(b, 0), 0x86c5408au);
}

class KunciAcakPengaturan : public FolderUji {};

TEST_F(KunciAcakPengaturan, ValuesComeFromTheSettings) {
    setenv("XDG_DATA_HOME", dir.c_str(), 1);  // before the first use of the settings file
    auto& cfg = mesin::settings();
    Bytes b = {114, 113, 185, 208, 248, 194, 253, 110};
    EXPECT_EQ(KunciAcak::dari_pengaturan().buka(b, 0), 0x86c5408au);  // defaults

    ASSERT_TRUE(cfg.set("protokol", "acak_s", (int64_t)1));
    EXPECT_EQ(KunciAcak::dari_pengaturan().buka(b, 0),
              KunciAcak(KunciAcak::TABEL_BAWAAN, 1, KunciAcak::M_BAWAAN).buka(b, 0));
    ASSERT_TRUE(cfg.set("protokol", "acak_s", (int64_t)KunciAcak::S_BAWAAN));
    // A table that is not 27 bytes, and a mask out of range, keep their defaults.
    ASSERT_TRUE(cfg.set("protokol", "acak_tabel", *mesin::SettingsValue::parse("[1, 2, 3]")));
    ASSERT_TRUE(cfg.set("protokol", "acak_m", (int64_t)-5));
    EXPECT_EQ(KunciAcak::dari_pengaturan().buka(b, 0), 0x86c5408au);
    std::string nol = "[0";
    for (int i = 1; i < 27; ++i) nol += ", 0";
    nol += "]";
    ASSERT_TRUE(cfg.set("protokol", "acak_tabel", *mesin::SettingsValue::parse(nol)));
    EXPECT_EQ(KunciAcak::dari_pengaturan().kunci(), (std::array<uint8_t, 27>{}));
    for (const char* k : {"acak_s", "acak_m", "acak_tabel"}) cfg.erase("protokol", k);
}
