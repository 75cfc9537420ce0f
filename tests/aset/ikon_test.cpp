// Item icons, class icons, legend marks and spell icons from effects.
#include <gtest/gtest.h>

#include "aset/qvefek.h"
#include "aset/qvikon.h"
#include "aset/qvikonlegenda.h"
#include "aset/qvikonsihir.h"
#include "aset/qvitem.h"
#include "aset/qvwarna.h"
#include "fixture.h"
#include "mesin/files.h"

using namespace aset;
using namespace uji;

namespace {

// A missing texture or image gives {1, 2, 3, 4} rather than a crash. Its alpha is 4, so a check
// for a transparent pixel fails on it too, instead of passing by accident.
mesin::Rgba piksel(const std::shared_ptr<mesin::Texture>& t, int x, int y) {
    return t && t->image() ? t->image()->get_pixel(x, y) : mesin::Rgba{1, 2, 3, 4};
}

// ---- Item icons ------------------------------------------------------------------------

// "item.tbl": the record count, then 40-byte records with the palette number 8 bytes in.
Bytes item_tbl(const std::vector<uint32_t>& palet, uint32_t count) {
    // The second argument of acak_grup is the byte position the group will stand at: 0 for the
    // count, b.size() for the palette number. The filler must therefore be appended first, or the
    // scrambling would be made for the wrong place.
    Bytes b = acak_grup(count, 0);
    for (uint32_t p : palet) {
        isi(b, 8, 0x5a);
        tambah(b, acak_grup(p, b.size()));
        isi(b, 24, 0xa5);
    }
    return b;
}

// Nine icons of 1 x 2: colour index 0 above, 10 + i below.
Bytes item_epf() {
    std::vector<FrameUji> f;
    // The frame edges are given as top, left, bottom, right: -1 to 1 is two rows and -1 to 0 is
    // one column. The 10 + i in the lower pixel tells the icons apart, so icon 7 shows index 17.
    for (int i = 0; i < 9; ++i) f.push_back({-1, -1, 1, 0, {0, (uint8_t)(10 + i)}, {}});
    return epf(f);
}

class IkonItem : public FolderUji {
protected:
    // QvWarna::lupakan() is called without an object, so it acts on state that tests share. It
    // runs before the archives are written and again in TearDown, so that one test's palettes
    // don't colour the next.
    void SetUp() override {
        FolderUji::SetUp();
        QvWarna::lupakan();
    }
    void TearDown() override {
        QvWarna::lupakan();
        FolderUji::TearDown();
    }
    // Writes a fresh misc.dat and opens it. With nullopt the archive has no item.tbl entry at all,
    // which differs from an entry that is cut short. Only the constructor's output is captured,
    // and it stays in log for the test to search.
    std::unique_ptr<QvItem> buat(std::optional<Bytes> tbl) {
        std::vector<std::pair<std::string, Bytes>> isi_ = {{"item.epf", item_epf()},
                                                           {"item.pal", pal_berkas({pal_uji(0), pal_uji(1)}, 2)}};
        if (tbl) isi_.push_back({"item.tbl", *tbl});
        tulis(dir / "misc.dat", dat(isi_));
        testing::internal::CaptureStdout();
        auto r = std::make_unique<QvItem>(dir, KunciAcak());
        log = testing::internal::GetCapturedStdout();
        return r;
    }
    std::string log;
};

TEST_F(IkonItem, PaletteFromTheTableAndTheGroundFlag) {
    // Icon 7 names palette 3: 3 mod 2 = palette 1. Icon 8 is past the table: palette 0.
    auto item = buat(item_tbl({0, 0, 0, 0, 0, 0, 0, 3}, 8));
    // The three numbers come from different entries: nine frames in item.epf, two palettes in
    // item.pal, eight records read from item.tbl. The table is one shorter than the icon list on
    // purpose.
    EXPECT_NE(log.find("[ikon] 9 ikon, 2 palet, item.tbl 8"), std::string::npos) << log;
    ASSERT_TRUE(item->ok());
    auto t7 = item->icon(7);
    ASSERT_TRUE(t7);
    EXPECT_EQ(t7->width(), 1);
    EXPECT_EQ(t7->height(), 2);
    EXPECT_EQ(piksel(t7, 0, 0).a, 0) << "colour index 0 is transparent";
    EXPECT_EQ(piksel(t7, 0, 1), warna_uji(17, 1));
    // This compares the pointers, not the pixels: the flag is taken off before the lookup, so both
    // numbers must reach one shared texture.
    EXPECT_EQ(item->icon(QvItem::BENDERA_TANAH + 7), t7) << "a ground item shows the same icon";
    EXPECT_EQ(piksel(item->icon(8), 0, 1), warna_uji(18, 0));
    // Nine frames give the valid numbers 0 to 8, so 9 is the first one outside. Both ends return
    // null.
    EXPECT_EQ(item->icon(9), nullptr);
    EXPECT_EQ(item->icon(-1), nullptr);
}

TEST_F(IkonItem, MissingOrShortTable) {
    auto tanpa = buat(std::nullopt);
    EXPECT_NE(log.find("item.tbl 0"), std::string::npos);
    EXPECT_EQ(piksel(tanpa->icon(7), 0, 1), warna_uji(17, 0)) << "no table: palette 0";
    // A count of 8 but room for two whole records (the third is cut).
    Bytes pendek = item_tbl({1, 1, 1}, 8);
    // Dropping one byte spoils the third record. The reader must stop at the data it has and not
    // trust the count of 8, so two palette numbers come back and no partial one.
    pendek.resize(pendek.size() - 1);
    EXPECT_EQ(QvItem::baca_tbl(pendek, KunciAcak()), (std::vector<uint32_t>{1, 1}));
    // Seven bytes are too few even for the leading count, which must give an empty list rather
    // than a read past the end.
    EXPECT_TRUE(QvItem::baca_tbl(Bytes(7, 0), KunciAcak()).empty());
}

TEST_F(IkonItem, NoArchiveNotUsable) {
    testing::internal::CaptureStdout();
    // The folder holds no misc.dat here. Construction must still succeed, with ok() reporting the
    // state and icon() giving null, so callers need no special path.
    QvItem item(dir, KunciAcak());
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(item.ok());
    EXPECT_EQ(item.icon(1), nullptr);
}

// ---- Class icons ------------------------------------------------------------------------

TEST_F(FolderUji, IkonKelas) {
    // One row per stage of loading: what bint2.dat holds, the exact text printed, and whether the
    // icons can be used.
    struct Kasus {
        std::vector<std::pair<std::string, Bytes>> isi;
        std::string log;
        bool siap;
    };
    // Frame 0: indexes 0, 7; frame 1: 9.
    Bytes icon = epf({{0, 0, 1, 2, {0, 7}, {}}, {0, 0, 1, 1, {9}, {}}});
    // The rows go from no archive, to one without the palette, to a palette of 10 bytes that can't
    // be read, to a complete one. The third prints nothing yet is not ready, so siap() is the
    // thing to ask, not the log.
    const Kasus kasus[] = {
        {{}, "[ikon] bint2.dat tidak ada di " + mesin::path_to_utf8(dir) + "\n", false},
        {{{"icon.epf", icon}}, "[ikon] isi bint2.dat tidak lengkap: 1 entri\n", false},
        {{{"icon.epf", icon}, {"userlist.pal", Bytes(10, 0)}}, "", false},
        {{{"icon.epf", icon}, {"userlist.pal", pal_berkas({pal_uji(4)}, 1)}},
         "[ikon] icon.epf siap: 2 frame, palet 256 warna\n", true},
    };
    for (const auto& k : kasus) {
        // The previous row's archive has to go first, because a row with no entries writes no file
        // and would otherwise read the old one.
        std::filesystem::remove(dir / "bint2.dat");
        if (!k.isi.empty()) tulis(dir / "bint2.dat", dat(k.isi));
        testing::internal::CaptureStdout();
        QvIkonKelas kelas(dir);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), k.log);
        EXPECT_EQ(kelas.siap(), k.siap);
        if (!k.siap) {
            EXPECT_EQ(kelas.texture(1), nullptr);
            continue;
        }
        // Class numbers start at 1: class 1 shows frame 0 and class 2 shows frame 1. Zero and
        // negative numbers have no icon, and 3 is past the two frames.
        EXPECT_EQ(kelas.texture(0), nullptr);
        EXPECT_EQ(kelas.texture(-3), nullptr);
        auto t = kelas.texture(1);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->width(), 2);
        EXPECT_EQ(piksel(t, 0, 0).a, 0);
        EXPECT_EQ(piksel(t, 1, 0), warna_uji(7, 4));
        EXPECT_EQ(piksel(kelas.texture(2), 0, 0), warna_uji(9, 4));
        EXPECT_EQ(kelas.texture(3), nullptr);
    }
}

// ---- Legend marks --------------------------------------------------------------------

class IkonLegenda : public FolderUji {
protected:
    void SetUp() override {
        FolderUji::SetUp();
        QvWarna::lupakan();
    }
    void TearDown() override {
        QvWarna::lupakan();
        FolderUji::TearDown();
    }
};

TEST_F(IkonLegenda, PlacedByOffsetInTheSquare) {
    tulis(dir / "bint0.dat", dat({{"lusan.pal", pal_berkas({pal_uji(3)}, 1)}}));
    // Frame 0: 4 x 2 at left -3, top 1: only its last column is inside.
    // Frame 1: 2 x 1 at (11, 11): the second pixel falls outside; the first is index 0.
    FrameUji kiri{1, -3, 3, 1, {1, 2, 3, 4, 5, 6, 7, 8}, {}};
    // The edges are top 11, left 11, bottom 12, right 13. Pixel 9 would land at x = 12, one past
    // the last column of the square.
    FrameUji sudut{11, 11, 12, 13, {0, 9}, {}};
    tulis(dir / "misc.dat", dat({{"symbols.epf", epf({kiri, sudut})}}));
    testing::internal::CaptureStdout();
    QvIkonLegenda legenda(dir);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(legenda.siap());
    mesin::Image img = legenda.gambar(0);
    ASSERT_EQ(img.width(), QvIkonLegenda::SISI);
    ASSERT_EQ(img.height(), QvIkonLegenda::SISI);
    // Counting the filled pixels over the whole square catches what two single checks would miss,
    // such as clipped columns wrapping round to the other side. The columns of frame 0 fall at x =
    // -3 to 0, so just its fourth one is left: index 4 at y = 1 and index 8 at y = 2.
    int diisi = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) diisi += img.get_pixel(x, y).a != 0;
    EXPECT_EQ(diisi, 2);
    EXPECT_EQ(img.get_pixel(0, 1), warna_uji(4, 3));
    EXPECT_EQ(img.get_pixel(0, 2), warna_uji(8, 3));
    mesin::Image s = legenda.gambar(1);
    // An image with nothing visible is still an image of full size. That differs from a mark that
    // does not exist, for which texture() gives null.
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.used_rect().w, 0) << "index 0 and the pixel outside leave it empty";
    auto t = legenda.texture(0);
    // The second call must hand back the same pointer, so the mark is built once and kept.
    EXPECT_EQ(t, legenda.texture(0));
    EXPECT_EQ(legenda.texture(5), nullptr);
}

TEST_F(IkonLegenda, NeedsTheBasePalette) {
    // The symbols are there but bint0.dat with lusan.pal is not. Neither is of use without the
    // other, so the object must report that it is not ready.
    tulis(dir / "misc.dat", dat({{"symbols.epf", epf({frame_uji(2, 2)})}}));
    testing::internal::CaptureStdout();
    QvIkonLegenda legenda(dir);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[legenda] symbols.epf atau lusan.pal tidak ada\n"), std::string::npos) << log;
    EXPECT_FALSE(legenda.siap());
    EXPECT_EQ(legenda.texture(0), nullptr);
}

// ---- Spell icons from effects ---------------------------------------------------------------

// Effects: 1 -> one 2 x 1 frame; 2 -> one frame with a mask that shows nothing;
// 3 -> a 100 x 50 frame.
class IkonSihirEfek : public FolderUji {
protected:
    void SetUp() override {
        FolderUji::SetUp();
        // The mask covers both pixels. Colours 3 and 4 differ so that the scaling test can tell
        // the left half from the right.
        FrameUji kecil{0, 0, 1, 2, {3, 4}, topeng_penuh(2, 1)};
        FrameUji kosong = frame_uji(3, 3);
        // One zero byte per row ends that row before any run starts, so the frame has pixels but
        // shows none of them.
        kosong.topeng = {0, 0, 0};
        FrameUji besar = frame_uji(100, 50);
        besar.topeng.clear();
        for (int y = 0; y < 50; ++y) {
            // A mask byte above 128 is a run of visible pixels, here 228 for 100 of them, and the
            // 0 closes the row. The pair is repeated for all 50 rows.
            besar.topeng.push_back(128 + 100);
            besar.topeng.push_back(0);
        }
        tulis(dir / "efx0.dat", dat({{"a.epf", epf({kecil, kosong, besar})}}));
        Bytes tbl;
        u32le(tbl, 3);
        // The records are found by position, counted from 1: the one written with i = 0 holds
        // frame 0 and is effect 1. Each record is followed at once by its single frame entry.
        for (uint32_t i = 0; i < 3; ++i) {
            u32le(tbl, i);
            u32le(tbl, 1);
            u32le(tbl, (uint32_t)-1);
            u32le(tbl, (uint32_t)-1);
            isi(tbl, 12);
            u32le(tbl, i);  // the frame
            u32le(tbl, 100);
            isi(tbl, 8);
        }
        Bytes frm;
        u32le(frm, 0);
        tulis(dir / "efx.dat", dat({{"effect.frm", frm},
                                    {"effect.pal", pal_berkas({pal_uji(0)}, 1)},
                                    {"effect.tbl", acak_tabel(tbl)}}));
        testing::internal::CaptureStdout();
        efek = std::make_unique<QvEfek>(dir, KunciAcak());
        testing::internal::GetCapturedStdout();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use efek
        // without checking it again.
        ASSERT_TRUE(efek->siap());
    }
    // Owned by the fixture and lent to QvIkonSihir as a raw pointer. It must outlive those
    // objects, which holds because they are local to the test bodies.
    std::unique_ptr<QvEfek> efek;
};

// The two maps differ by one entry, to show the order of the lookup: the full name first, then the
// name without its last bracketed part.
TEST_F(IkonSihirEfek, LookupKeys) {
    QvIkonSihir dengan(efek.get(), {{"heal (ii)", 3}, {"heal", 1}});
    QvIkonSihir tanpa(efek.get(), {{"heal", 1}});
    struct Kasus {
        const QvIkonSihir* s;
        const char* nama;
        std::string kunci;
        int efek;
    };
    // Names are trimmed and lowercased. With `tanpa`, "heal (ii)" is not found, so it is cut to
    // "heal" and gives 1. One bracket at most is cut: "big (a) (b)" becomes "big (a)". A name that
    // is nothing but a bracket stays whole, since cutting it would leave an empty key. Effect 0
    // means none was found.
    const Kasus kasus[] = {
        {&dengan, "Heal (II)", "heal (ii)", 3}, {&tanpa, "  Heal (II) ", "heal", 1},
        {&tanpa, "Heal", "heal", 1},            {&tanpa, "Big (a) (b)", "big (a)", 0},
        {&tanpa, "(heal)", "(heal)", 0},        {&tanpa, "", "", 0},
    };
    for (const auto& k : kasus) {
        EXPECT_EQ(k.s->kunci(k.nama), k.kunci) << k.nama;
        EXPECT_EQ(k.s->nomor_efek(k.nama), k.efek) << k.nama;
    }
}

TEST_F(IkonSihirEfek, IconCroppedAndScaled) {
    QvIkonSihir sihir(efek.get(), {{"spark", 1}, {"void", 2}, {"wave", 3}, {"nothing", 0}, {"gone", 40}});
    mesin::Image kecil = sihir.gambar("Spark");
    // The longer side becomes 64 and the ratio is kept: 2 x 1 grows by 32 to 64 x 32, and 100 x 50
    // shrinks by 0.64 to the same size.
    ASSERT_EQ(kecil.width(), 64);
    ASSERT_EQ(kecil.height(), 32);
    EXPECT_EQ(kecil.get_pixel(0, 0), warna_uji(3, 0)) << "enlarged by nearest neighbour";
    EXPECT_EQ(kecil.get_pixel(63, 31), warna_uji(4, 0));
    mesin::Image besar = sihir.gambar("wave");
    EXPECT_EQ(besar.width(), 64);
    EXPECT_EQ(besar.height(), 32);
    // Four different ways to have no icon: an effect that shows no pixel, the number 0, a number
    // past the three effects, and a name that is not in the map.
    for (const char* n : {"void", "nothing", "gone", "unknown"}) EXPECT_EQ(sihir.texture(n), nullptr) << n;
    auto t = sihir.texture("Spark");
    ASSERT_TRUE(t);
    // The texture is kept under the normalised key, so both spellings share one object.
    EXPECT_EQ(sihir.texture("spark"), t);
    // A null effect source is allowed and means no icons.
    QvIkonSihir tanpa_efek(nullptr, {{"spark", 1}});
    EXPECT_EQ(tanpa_efek.texture("spark"), nullptr);
}

TEST_F(IkonSihirEfek, MapFromTheResources) {
    auto res = dir / "res";
    // The resource folder is a setting for the whole process. It points at a folder that does not
    // exist yet, so the first object finds no map and says so.
    mesin::set_resource_dir(res);
    testing::internal::CaptureStdout();
    QvIkonSihir tanpa(efek.get());
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log, "[ikon sihir] " + mesin::path_to_utf8(res / "data/ikon_sihir.json") +
                       " tidak ada; semua sihir memakai simbol buatan\n");
    mesin::make_dirs(res / "data");
    // Two of the four entries survive: a string is not a number and -2 is not an effect. "Spark"
    // is stored in lowercase, as the lookup below shows.
    mesin::write_file_atomic(res / "data/ikon_sihir.json",
                             std::string_view(R"({"sihir": {"Spark": 1, "wave": 3, "bad": "x", "neg": -2}})"));
    testing::internal::CaptureStdout();
    QvIkonSihir dengan(efek.get());
    log = testing::internal::GetCapturedStdout();
    // Put back before the checks so later tests don't inherit the folder. The lookups that follow
    // still work, because the map was read in the constructor.
    mesin::set_resource_dir({});
    EXPECT_EQ(log, "[ikon sihir] 2 sihir berikon efek\n");
    EXPECT_EQ(dengan.nomor_efek("spark"), 1);
    EXPECT_EQ(dengan.nomor_efek("bad"), 0);
    // Text that is not JSON, and JSON whose root is not an object, both give an empty map instead
    // of an exception.
    EXPECT_TRUE(QvIkonSihir::baca_peta("not json").empty());
    EXPECT_TRUE(QvIkonSihir::baca_peta("[1, 2]").empty());
}

}  // namespace
