// The sample data folder read back through the client's own readers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "aset/qvassets.h"
#include "aset/qvchar.h"
#include "aset/qvefek.h"
#include "aset/qvikon.h"
#include "aset/qvikonlegenda.h"
#include "aset/qvitem.h"
#include "aset/qvmob.h"
#include "aset/qvmobpack.h"
#include "aset/qvpeta.h"
#include "aset/qvsuara.h"
#include "aset/qvtunggangan.h"
#include "aset/qvwarna.h"
#include "data/lib/dunia.h"
#include "data/lib/katalog.h"
#include "data/lib/periksa.h"
#include "data/lib/seni.h"
#include "data/lib/tulis.h"
#include "mesin/files.h"
#include "mesin/json.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process's own (ctest runs the cases as parallel processes).
fs::path folder_sementara(const char* nama) {
    // An unset or empty XDG_DATA_HOME falls back to the system's temporary folder. The process id
    // is part of the name either way.
    const char* x = std::getenv("XDG_DATA_HOME");
    std::string n = nama;
    n += "_";
    n += std::to_string((long)::getpid());
    return (x && *x ? fs::path(x) : fs::temp_directory_path()) / n;
}

// One small data folder (no field map, short music) shared by the tests.
class DataContoh : public ::testing::Test {
protected:
    // Runs once for the suite, because writing the folder is the slow part. The tests share these
    // static members and must leave the folder and the world as they found them.
    static void SetUpTestSuite() {
        dir = new fs::path(folder_sementara("pelwyn_data_contoh"));
        // A folder left by an earlier process with the same id would mix its files with the new
        // ones.
        fs::remove_all(*dir);
        data::OpsiTulis o;
        o.kecil = true;
        o.detik_musik = 1.5;
        std::string galat;
        ok = data::tulis_data(*dir, o, galat);
        ASSERT_TRUE(ok) << galat;
        // The colour tables are reached through static calls, so they belong to the process and
        // not to a reader. They are dropped first and then loaded from this folder, before any
        // test makes a reader.
        aset::QvWarna::lupakan();
        aset::QvWarna::siapkan(*dir);
        // The world is built again in memory as the expected side: the tests compare what the
        // readers find in the files with these maps, items and creatures.
        dunia = new data::Dunia(data::buat_dunia());
    }
    static void TearDownTestSuite() {
        // The path is still needed to remove the folder, so it is deleted after that.
        fs::remove_all(*dir);
        delete dir;
        delete dunia;
        aset::QvWarna::lupakan();
    }
    static fs::path* dir;
    static data::Dunia* dunia;
    static bool ok;
};
fs::path* DataContoh::dir = nullptr;
data::Dunia* DataContoh::dunia = nullptr;
bool DataContoh::ok = false;

// Null for an empty sprite, so one ASSERT_TRUE(gambar(s)) covers both the sprite and its image.
// The pointer belongs to the sprite's texture: keep the sprite in a variable for as long as the
// image is used.
const mesin::Image* gambar(const aset::Sprite& s) { return s.kosong() ? nullptr : s.tex->image(); }

TEST_F(DataContoh, TilesAndObjectsHavePicturesAndOnlyWaterAndFireCycle) {
    aset::QvAssets a(*dir);
    ASSERT_TRUE(a.siap());
    for (int t = 1; t < data::JUMLAH_LANTAI; ++t) {
        auto tex = a.tile_texture("tile", t);
        ASSERT_TRUE(tex) << "floor " << t;
        EXPECT_EQ(tex->width(), 48);
        EXPECT_EQ(tex->height(), 48);
    }
    // Eight phases for tiles that cycle; a still tile reports 1, not 0.
    EXPECT_EQ(a.fase_maksimum("tile", data::L_AIR), 8);
    EXPECT_EQ(a.fase_maksimum("tile", data::L_LAHAR), 8);
    EXPECT_EQ(a.fase_maksimum("tile", data::L_RUMPUT1), 1);
    EXPECT_EQ(a.fase_maksimum("tilec", data::T_LAMPU_API), 8);
    EXPECT_EQ(a.fase_maksimum("tilec", data::T_POHON_BATANG), 1);
    // Water really changes colour from phase to phase.
    auto f0 = a.tile_texture("tile", data::L_AIR, 0), f3 = a.tile_texture("tile", data::L_AIR, 3);
    // The images are compared by value below, so all four pointers have to hold first.
    ASSERT_TRUE(f0 && f3 && f0->image() && f3->image());
    EXPECT_NE(*f0->image(), *f3->image());
    // Every object of every map stands on tiles that have pictures.
    std::set<int> objek;
    // The third value of a cell is its object, and 0 stands for none. The set lets an object used
    // in thousands of cells be checked once.
    for (const auto& p : dunia->peta)
        for (const auto& c : p.sel.sel)
            if (c[2]) objek.insert(c[2]);
    for (int o : objek) {
        auto tiles = a.object_tiles(o);
        ASSERT_FALSE(tiles.empty()) << "object " << o;
        // The table read from the file must give the same tiles in the same order as the list the
        // world was drawn from.
        EXPECT_EQ(tiles, data::susunan_objek()[o]);
        EXPECT_TRUE(a.tile_image("tilec", tiles[0])) << "object " << o;
    }
    // A tree stands three tiles tall with its crown above the trunk.
    EXPECT_EQ(a.object_tiles(data::O_POHON).size(), 3u);
}

TEST_F(DataContoh, EveryCharacterPartLinesUpOnTheFootPointInEveryDirection) {
    aset::QvChar ch(*dir);
    ASSERT_TRUE(ch.siap());
    for (const auto& n : data::nama_bagian()) {
        int models = ch.jumlah_model(n);
        ASSERT_GT(models, 0) << n;
        for (int m = 0; m < models; ++m)
            for (int arah = 0; arah < 4; ++arah) {
                // Motion numbers are a base plus the direction, as kode + arah in the motion test
                // shows. Taking arah off here cancels that: for direction 3, EMOSI_AWAL - 3 + 3 is
                // EMOSI_AWAL again, so one emotion is asked for in all four directions.
                int dasar = n == "emotion" ? data::EMOSI_AWAL - arah : data::GERAK_DIAM;
                auto s = ch.sprite(n, m, arah, 0, 0, dasar);
                const auto* img = gambar(s);
                if (n == "facedec" && arah == 0) {  // a beard does not show from behind
                    EXPECT_FALSE(img);
                    continue;
                }
                ASSERT_TRUE(img) << n << " " << m << " " << arah;
                // Everything is drawn within a character's box around the foot point.
                EXPECT_GE(s.offset.x, -40) << n;
                // Offsets count from the foot point, so offset plus size is the far edge. The box
                // reaches 40 pixels to either side, 88 up and 8 down.
                EXPECT_LE(s.offset.x + img->width(), 40) << n;
                EXPECT_GE(s.offset.y, -88) << n;
                EXPECT_LE(s.offset.y + img->height(), 8) << n;
            }
    }
    // Bodies and shoes reach down to the foot point.
    for (const char* n : {"body", "shoes"})
        for (int arah = 0; arah < 4; ++arah) {
            auto s = ch.sprite(n, 0, arah, 0, 0, data::GERAK_DIAM);
            ASSERT_TRUE(gambar(s));
            // The lower edge may miss the foot point by two pixels at most; a larger gap would
            // make the figure float or sink.
            EXPECT_NEAR(s.offset.y + gambar(s)->height(), 0, 2) << n << " " << arah;
        }
    // Every wearable item of the world has its part: weapons by their file
    // group (model / 10000), bodies and coats likewise.
    const std::map<std::string, std::vector<std::string>> grup = {
        {"senjata", {"sword", "spear", "bow", "fan"}}, {"baju", {"body", "coat"}}, {"perisai", {"shield"}},
        {"helm", {"helmet"}}, {"jubah", {"mantle"}}, {"sepatu", {"shoes"}}};
    // Counts the items really checked, so the loop cannot pass by skipping them all.
    int dipakai = 0;
    for (const auto& b : dunia->barang) {
        auto g = grup.find(b.jenis);
        // Items of a kind that is not worn, or with a negative model, have no part to look up.
        if (g == grup.end() || b.model < 0) continue;
        // The quotient picks the part from the list above and the remainder the model within it. A
        // weapon with model 20003 would be model 3 of "bow", the entry at index 2.
        size_t berkas = (size_t)b.model / 10000;
        // Must hold before the list is indexed with berkas below.
        ASSERT_LT(berkas, g->second.size()) << b.nama;
        EXPECT_TRUE(gambar(ch.sprite(g->second[berkas], b.model % 10000, 2, 0, b.warna, data::GERAK_DIAM))) << b.nama;
        ++dipakai;
    }
    EXPECT_GE(dipakai, 9);
    // Facing left mirrors facing right about the foot point.
    auto kanan = ch.sprite("body", 0, 1, 0), kiri = ch.sprite("body", 0, 3, 0);
    ASSERT_TRUE(gambar(kanan) && gambar(kiri));
    // A picture from x to x + w mirrors to the span from -(x + w) to -x. With x = -10 and w = 24
    // the right-facing edge is at 14, so the left-facing picture must start at -14.
    EXPECT_EQ(kanan.offset.x + gambar(kanan)->width(), -kiri.offset.x);
}

TEST_F(DataContoh, MotionTableCoversEveryMotionTheWorldPlays) {
    aset::QvChar ch(*dir);
    struct K {
        int kode, frame;
    };
    // kode is the motion for direction 0; the loop adds 0 to 3 for the other directions, which
    // must have the same number of frames.
    const K kasus[] = {{data::GERAK_JALAN, 4},  {data::GERAK_JALAN_SENJATA, 4}, {data::GERAK_TUNGGANG, 4},
                       {data::GERAK_AYUN, 2},   {data::GERAK_TUSUK, 2},         {data::GERAK_TEMBAK, 2},
                       {data::GERAK_PUNGUT, 2}, {data::GERAK_SIHIR, 2},         {data::GERAK_DIAM, 6},
                       {data::GERAK_DIAM_SENJATA, 6}};
    for (const auto& k : kasus)
        for (int arah = 0; arah < 4; ++arah) {
            EXPECT_EQ(ch.jumlah_frame_gerak(k.kode + arah), k.frame) << k.kode;
            auto u = ch.urutan_lapis(k.kode + arah, 0);
            // Layer 50 has to be in the drawing order of each motion listed, while 60 may appear
            // in the riding motion and in none of the others.
            EXPECT_NE(std::find(u.begin(), u.end(), 50), u.end());
            EXPECT_EQ(std::find(u.begin(), u.end(), 60) != u.end(), k.kode == data::GERAK_TUNGGANG);
        }
    EXPECT_EQ(ch.jumlah_frame_gerak(data::EMOSI_AWAL + 11), 4);  // the dance
    for (int m = 38; m <= 54; ++m) EXPECT_GT(ch.jumlah_frame_gerak(m), 0) << m;
    // Walking steps are different pictures; a swing's two frames differ.
    auto a = ch.sprite("body", 0, 2, 0), b = ch.sprite("body", 0, 2, 1);
    ASSERT_TRUE(gambar(a) && gambar(b));
    EXPECT_NE(*gambar(a), *gambar(b));
    auto s0 = ch.sprite("sword", 0, 1, 0, 0, data::GERAK_AYUN), s1 = ch.sprite("sword", 0, 1, 1, 0, data::GERAK_AYUN);
    ASSERT_TRUE(gambar(s0) && gambar(s1));
    // Comparing the offsets is enough for the sword: it has to move between the two frames,
    // whatever its picture.
    EXPECT_NE(s0.offset, s1.offset);
}

TEST_F(DataContoh, DyesAndSkinTonesChangeTheColours) {
    aset::QvChar ch(*dir);
    // The seven tables match super0.pal to super6.pal, which the item test looks for in misc.dat.
    EXPECT_EQ(aset::QvWarna::jumlah_super(), 7);
    EXPECT_EQ(aset::QvWarna::palet_bawaan().size(), 256u);
    for (int w : {3, 12, 33}) {
        // The two calls differ in the dye alone, so a difference in the pictures must come from
        // it.
        auto a = ch.sprite("body", 0, 2, 0, 0, data::GERAK_DIAM), b = ch.sprite("body", 0, 2, 0, w, data::GERAK_DIAM);
        ASSERT_TRUE(gambar(a) && gambar(b));
        EXPECT_NE(*gambar(a), *gambar(b)) << w;
    }
    // Here the dye stays 0 and the last argument, the skin tone, changes from 0 to 2.
    auto k0 = ch.sprite("face", 0, 2, 0, 0, data::GERAK_DIAM, 0), k2 = ch.sprite("face", 0, 2, 0, 0, data::GERAK_DIAM, 2);
    ASSERT_TRUE(gambar(k0) && gambar(k2));
    EXPECT_NE(*gambar(k0), *gambar(k2));
}

TEST_F(DataContoh, CreaturesMountAndPackHavePicturesForEveryLook) {
    aset::QvMob mob(*dir);
    ASSERT_TRUE(mob.asli());
    // Looks used by spawns and by townspeople join the full range from 0 to JUMLAH_RUPA - 1, so a
    // look the world uses outside that range would be tried too, and fail for want of a picture.
    std::set<int> rupa;
    for (const auto& s : dunia->sebaran) rupa.insert(s.rupa);
    for (const auto& n : dunia->npc) rupa.insert(n.rupa);
    for (int r = 0; r < data::JUMLAH_RUPA; ++r) rupa.insert(r);
    // The pack holds the same creatures as the archives in another form. Both readers get
    // identical arguments below and must agree in pixels and in offset, or a creature would change
    // with the source it is read from.
    aset::QvMobPack pack(*dir / "monsters.pwmob");
    ASSERT_TRUE(pack.ok());
    EXPECT_EQ(pack.jumlah_model(), data::JUMLAH_RUPA);
    std::set<int> tinggi;
    for (int r : rupa)
        for (int arah = 0; arah < 4; ++arah)
            for (bool jalan : {false, true}) {
                auto s = mob.sprite(r, arah, 1, 0, jalan);
                auto p = pack.sprite(r, arah, 1, 0, jalan);
                ASSERT_TRUE(gambar(s)) << r << " " << arah;
                ASSERT_TRUE(gambar(p)) << r << " " << arah;
                EXPECT_EQ(*gambar(s), *gambar(p)) << "pack and archives differ for look " << r;
                EXPECT_EQ(s.offset, p.offset);
                // Heights are grouped in steps of 8 pixels, so 32 and 39 count as one size and
                // small differences between frames do not pass for different creatures.
                tinggi.insert(gambar(s)->height() / 8);
            }
    EXPECT_GE(tinggi.size(), 4u) << "creatures of different sizes";
    // Standing frames follow their display times (the golem: 1200 then 600 ms).
    EXPECT_EQ(mob.langkah_diam(data::R_GOLEM, 2, 0.5), 0);
    EXPECT_EQ(mob.langkah_diam(data::R_GOLEM, 2, 1.3), 1);
    // The cycle lasts 1.2 + 0.6 = 1.8 seconds, so 1.9 is 0.1 seconds into the next round and shows
    // frame 0 again.
    EXPECT_EQ(mob.langkah_diam(data::R_GOLEM, 2, 1.9), 0);
    // The frames spread over two archives.
    EXPECT_EQ(mob.jumlah_frame_berkas().size(), 2u);

    aset::QvTunggangan kuda(*dir);
    ASSERT_TRUE(kuda.siap());
    for (int look : {1, 32})
        for (int arah = 0; arah < 4; ++arah) EXPECT_TRUE(gambar(kuda.sprite(look, arah, 0, true))) << look;
    auto c0 = kuda.sprite(1, 2, 0, false), c7 = kuda.sprite(8, 2, 0, false);
    ASSERT_TRUE(gambar(c0) && gambar(c7));
    EXPECT_NE(*gambar(c0), *gambar(c7));
}

TEST_F(DataContoh, MapPackExpandsToTheWorldsCellsAndWarpsAreSound) {
    auto pak = aset::QvPeta::muat(*dir);
    ASSERT_TRUE(pak);
    for (const auto& p : dunia->peta) {
        if (p.sel.id == data::PETA_PADANG) continue;  // left out of the small folder
        auto isi = pak->isi(p.sel.id, p.sel.lebar, p.sel.tinggi);
        // A cell is three 16-bit values, hence 6 bytes. A wrong size is caught here, before the
        // bytes are laid out as cells.
        ASSERT_EQ(isi.size(), (size_t)p.sel.lebar * p.sel.tinggi * 6) << p.sel.id;
        auto s = aset::QvPeta::susun(isi, p.sel.lebar, p.sel.tinggi);
        // Equal counts make the index in the next loop valid on both sides.
        ASSERT_EQ(s.sel.size(), p.sel.sel.size());
        for (size_t i = 0; i < s.sel.size(); ++i) ASSERT_EQ(s.sel[i], p.sel.sel[i]) << "map " << p.sel.id << " cell " << i;
        // The size is part of the lookup: the right number with a width one too large finds
        // nothing.
        EXPECT_TRUE(pak->isi(p.sel.id, p.sel.lebar + 1, p.sel.tinggi).empty());
    }
    // The field, packed alone, expands too (the full folder holds it).
    const auto* padang = dunia->cari_peta(data::PETA_PADANG);
    ASSERT_TRUE(padang);
    EXPECT_EQ(padang->sel.lebar, 300);
    // The field is missing from the small folder, so its pack is built in memory and read without
    // a file.
    auto pk = aset::QvPeta::dari_bytes(data::buat_pwpeta({&padang->sel}));
    ASSERT_TRUE(pk);
    EXPECT_EQ(pk->isi(data::PETA_PADANG, 300, 300).size(), 300u * 300 * 6);

    // Gives null for an unknown map or a place outside it, so a warp to nowhere fails a check and
    // does not read beyond the cells. Cells lie row by row: on a map 120 wide, (5, 2) is cell 2 *
    // 120 + 5 = 245. The pointer leads into the shared world.
    auto sel = [&](int peta, int x, int y) -> const std::array<uint16_t, 3>* {
        const auto* p = dunia->cari_peta(peta);
        if (!p || x < 0 || y < 0 || x >= p->sel.lebar || y >= p->sel.tinggi) return nullptr;
        return &p->sel.sel[(size_t)y * p->sel.lebar + x];
    };
    // Collected before the checks, so an arrival is also compared with warps that come later in
    // the list.
    std::set<std::tuple<int, int, int>> warp;
    for (const auto& w : dunia->warp) warp.insert({w.peta, w.x, w.y});
    std::set<int> jenis;
    for (const auto& w : dunia->warp) {
        jenis.insert((int)w.jenis);
        const auto* a = sel(w.peta, w.x, w.y);
        const auto* b = sel(w.ke_peta, w.ke_x, w.ke_y);
        ASSERT_TRUE(a && b);
        // The second value of a cell is its block flag; 0 means it can be walked on.
        EXPECT_EQ((*a)[1], 0) << "warp cell blocked on map " << w.peta;
        EXPECT_EQ((*b)[1], 0) << "arrival blocked on map " << w.ke_peta << " at " << w.ke_x << "," << w.ke_y;
        EXPECT_FALSE(warp.count({w.ke_peta, w.ke_x, w.ke_y})) << "arrival on a warp";
    }
    EXPECT_EQ(jenis.size(), 3u);  // warp, door and cave
    for (const auto& n : dunia->npc) {
        const auto* c = sel(n.peta, n.x, n.y);
        ASSERT_TRUE(c) << n.nama;
        EXPECT_EQ((*c)[1], 0) << n.nama;
    }
    for (const auto& p : dunia->peta) {
        // A player has to be able to stand on the starting cell of each map.
        const auto* c = sel(p.sel.id, p.mulai_x, p.mulai_y);
        ASSERT_TRUE(c);
        EXPECT_EQ((*c)[1], 0) << p.nama;
    }
}

TEST_F(DataContoh, EffectsTableReadsWithEveryFormAndTheWarpMark) {
    // The layout itself, through the tool's own parse.
    auto efx = aset::QvAssets::read_dat(*dir / "efx.dat");
    const auto tbl = efx.cari("effect.tbl");
    const auto frm = efx.cari("effect.frm");
    ASSERT_TRUE(tbl && frm && efx.cari("effect.pal"));
    EXPECT_GE(aset::baca_palet(*efx.cari("effect.pal")).size(), 5u);
    aset::QvAssets::Epf epf(aset::QvAssets::baca_entri_pertama(*dir / "efx0.dat"));
    // effect.frm opens with a 32-bit count. memcpy reads it without asking for alignment, and it
    // must equal the number of frames in efx0.dat.
    uint32_t n_frm;
    std::memcpy(&n_frm, frm->data(), 4);
    EXPECT_EQ((int)n_frm, epf.count);
    auto efek = data::baca_tabel_efek(*tbl);
    // One more than the number of effects: index 0 is not an effect, so efek[n] is effect n and
    // the loop starts at 1.
    ASSERT_EQ(efek.size(), (size_t)data::JUMLAH_EFEK + 1);
    for (size_t n = 1; n < efek.size(); ++n) {
        ASSERT_FALSE(efek[n].frame.empty()) << n;
        for (const auto& f : efek[n].frame) {
            // The frame number indexes the picture file, so both bounds are asserted before
            // frame_signed uses it.
            ASSERT_GE(f.frame, 0);
            ASSERT_LT(f.frame, epf.count) << n;
            EXPECT_FALSE(epf.frame_signed(f.frame).kosong());
        }
    }
    EXPECT_EQ(efek[7].frame.size(), 4u);  // the record with a stated count of 0
    EXPECT_EQ(efek[8].frame.size(), 6u);  // read in scan mode past its empty entries
    EXPECT_EQ(efek[8].loop_awal, 2);
    EXPECT_EQ(efek[data::EFEK_WARP].frame.size(), 8u);
    EXPECT_EQ(efek[data::EFEK_WARP].loop_awal, 0);
    EXPECT_LT(efek[1].frame.back().alpha, 1.0f);  // fire fades out
    // A spell names its effect by number, and an effect without frames would leave the spell with
    // nothing to show.
    for (const auto& s : dunia->sihir) EXPECT_FALSE(efek[s.efek].frame.empty()) << s.nama;
}

TEST_F(DataContoh, ItemsLegendMarksAndClassIcons) {
    // The layout itself, read directly.
    auto misc = aset::QvAssets::read_dat(*dir / "misc.dat");
    for (int s = 0; s < 7; ++s) {
        std::string n = "super";
        n += std::to_string(s);
        n += ".pal";
        EXPECT_TRUE(misc.cari(n)) << n;
    }
    ASSERT_TRUE(misc.cari("item.epf") && misc.cari("item.pal") && misc.cari("item.tbl") && misc.cari("symbols.epf"));
    aset::QvAssets::Epf item(*misc.cari("item.epf"));
    auto tpal = data::baca_tabel_item(*misc.cari("item.tbl"));
    // The table holds one palette number per icon, so its length has to equal the frame count.
    EXPECT_EQ((int)tpal.size(), item.count);
    auto palet = aset::baca_palet(*misc.cari("item.pal"));
    // A palette number equal to the palette count would already be past the last one.
    for (int p : tpal) EXPECT_LT(p, (int)palet.size());
    for (const auto& b : dunia->barang) {
        // The item number is itself the frame index; no table lies between them.
        auto f = item.frame_signed(b.nomor);
        ASSERT_FALSE(f.kosong()) << b.nama;
        // Unmasked: index 0 is the transparent colour, so the icon's corner is empty.
        EXPECT_EQ(f.piksel[0], 0) << b.nama;
    }
    aset::QvAssets::Epf sym(*misc.cari("symbols.epf"));
    EXPECT_EQ(sym.count, 12);
    for (int i = 0; i < sym.count; ++i) {
        auto f = sym.frame_signed(i);
        EXPECT_FALSE(f.kosong());
        // Left plus width is the right edge, so a mark that is small enough but placed too far
        // over fails as well.
        EXPECT_LE(f.left + f.width, 12);
        EXPECT_LE(f.top + f.height, 12);
    }
    auto bint2 = aset::QvAssets::read_dat(*dir / "bint2.dat");
    ASSERT_TRUE(bint2.cari("icon.epf") && bint2.cari("userlist.pal"));
    aset::QvAssets::Epf kelas(*bint2.cari("icon.epf"));
    EXPECT_EQ(kelas.count, 6);
    EXPECT_FALSE(kelas.frame(0).kosong());
    EXPECT_EQ(aset::baca_palet(*bint2.cari("userlist.pal")).size(), 1u);
}

// The same files through the client's effect, item and icon readers.
TEST_F(DataContoh, EffectItemAndIconReadersTakeTheFiles) {
    aset::QvEfek efek(*dir);
    ASSERT_TRUE(efek.siap());
    EXPECT_EQ(efek.jumlah_efek(), data::JUMLAH_EFEK);
    for (int n : {1, 7, 8, data::EFEK_WARP}) {
        // Asserted first, because step 0 is asked for right after.
        ASSERT_GT(efek.jumlah_langkah(n), 0) << n;
        EXPECT_FALSE(efek.sprite(n, 0).kosong()) << n;
    }
    EXPECT_EQ(efek.jumlah_langkah(7), 4);
    EXPECT_EQ(efek.jumlah_langkah(8), 6);
    for (const auto& s : dunia->sihir) EXPECT_GE(efek.langkah_ikon(s.efek), 0) << s.nama;

    aset::QvItem item(*dir);
    ASSERT_TRUE(item.ok());
    for (const auto& b : dunia->barang) {
        EXPECT_TRUE(item.icon(b.nomor)) << b.nama;
        EXPECT_TRUE(item.icon(aset::QvItem::BENDERA_TANAH + b.nomor)) << b.nama;  // on the ground
    }
    aset::QvIkonKelas kelas(*dir);
    ASSERT_TRUE(kelas.siap());
    // Class icons are asked for from 1 up, the legend marks below from 0.
    for (int n = 1; n <= 6; ++n) EXPECT_TRUE(kelas.texture(n)) << n;
    aset::QvIkonLegenda legenda(*dir);
    ASSERT_TRUE(legenda.siap());
    for (int n = 0; n < 12; ++n) EXPECT_TRUE(legenda.texture(n)) << n;
}

TEST_F(DataContoh, SoundsDecodeAndMusicHasTracksAndAPlaylist) {
    // The index maps a name to a start and a length within the archive, so the file is read once
    // and each sound is a view into those bytes.
    auto snd = aset::QvSuara::indeks_arsip(*dir / "snd.dat");
    ASSERT_GE(snd.size(), 20u);
    auto bytes = mesin::read_file(*dir / "snd.dat");
    ASSERT_TRUE(bytes);
    std::set<int> bits;
    for (const auto& [nama, lok] : snd) {
        std::span<const uint8_t> wav(bytes->data() + lok.awal, lok.panjang);
        EXPECT_TRUE(aset::QvSuara::baca_wav(wav)) << nama;
        // In a WAV file with the plain 44-byte header, byte 34 is the low byte of the bits per
        // sample. Collecting it shows that both 8-bit and 16-bit sounds occur, so the decoder
        // meets both forms.
        bits.insert(wav[34]);
    }
    EXPECT_EQ(bits, (std::set<int>{8, 16}));
    auto mus = aset::QvSuara::indeks_arsip(*dir / "mus000.dat");
    auto mb = mesin::read_file(*dir / "mus000.dat");
    ASSERT_TRUE(mb);
    for (int t = 1; t <= 4; ++t) {
        char n[16];
        // Track names are zero-filled to eight digits: track 1 is 00000001.mp3, 12 characters and
        // a closing zero, which fits in 16.
        std::snprintf(n, sizeof n, "%08d.mp3", t);
        ASSERT_TRUE(mus.count(n)) << n;
        const auto& l = mus.at(n);
        ASSERT_GT(l.panjang, 1000u);
        // An MPEG audio frame starts with eleven set sync bits.
        EXPECT_EQ((*mb)[l.awal], 0xff);
        // The first byte gives eight of the sync bits and the mask 0xe0 keeps the top three of the
        // second. A second byte of 0xfb passes, since 0xfb & 0xe0 is 0xe0.
        EXPECT_EQ((*mb)[l.awal + 1] & 0xe0, 0xe0);
    }
    EXPECT_TRUE(mus.count("00000010.lst"));
}

TEST_F(DataContoh, MinimapPackMatchesTheMapsFingerprintAndScale) {
    auto b = mesin::read_file(*dir / "minimap.pwmini");
    ASSERT_TRUE(b);
    ASSERT_GE(b->size(), 12u);
    // Eight bytes are compared, the closing zero included; the size check above makes them
    // readable.
    EXPECT_EQ(std::memcmp(b->data(), "PWMINI1\0", 8), 0);
    // The pack stores its numbers with the high byte first, so they are put together by hand and
    // do not depend on the machine.
    auto be16 = [&](size_t p) { return ((*b)[p] << 8) | (*b)[p + 1]; };
    auto be32 = [&](size_t p) { return ((uint32_t)be16(p) << 16) | (uint32_t)be16(p + 2); };
    uint32_t n = be32(8);
    ASSERT_EQ(n, 1u);  // the town (the field is left out of the small folder)
    // The one entry starts after the header. Within it the number is at 0, the size at 2 and 4,
    // the pixels per cell at 6, the fingerprint at 7, the position at 11 and the length at 15.
    size_t e = 12;
    const auto* kota = dunia->cari_peta(data::PETA_KOTA);
    EXPECT_EQ(be16(e), data::PETA_KOTA);
    EXPECT_EQ(be16(e + 2), kota->sel.lebar);
    EXPECT_EQ(be16(e + 4), kota->sel.tinggi);
    EXPECT_EQ((*b)[e + 6], 12);  // 2048 / 120 cells, at most 12 pixels per cell
    // The fingerprint ties the picture to the cells it was drawn from; it must equal one computed
    // from the map itself.
    EXPECT_EQ(be32(e + 7), data::sidik_isi(kota->sel));
    uint32_t pos = be32(e + 11), len = be32(e + 15);
    // Added as size_t, so a large position and length cannot wrap round to a small sum.
    ASSERT_LE((size_t)pos + len, b->size());
    auto img = mesin::Image::decode_webp({b->data() + pos, len});
    EXPECT_EQ(img.width(), 120 * 12);
    EXPECT_EQ(img.height(), 90 * 12);
    EXPECT_EQ(data::px_minimap(300, 300), 6);
    // The longer side decides: 2048 / 1000 is 2, though the side of 10 cells alone would allow the
    // full 12.
    EXPECT_EQ(data::px_minimap(1000, 10), 2);
}

TEST_F(DataContoh, ResourceTablesAgreeWithTheWorld) {
    // The checked-in resources are the ones the world writes.
    fs::path res = fs::path(PELWYN_TEST_DATA).parent_path().parent_path().parent_path() / "res";
    struct K {
        const char* nama;
        mesin::OrderedJson j;
    };
    const K kasus[] = {{"data/petak_hindari.json", data::petak_hindari_json(*dunia)},
                       {"data/lokasi_peta.json", data::lokasi_peta_json(*dunia)},
                       {"data/sihir_dekat.json", data::sihir_dekat_json(*dunia)}};
    for (const auto& k : kasus) {
        auto t = mesin::read_text(res / k.nama);
        ASSERT_TRUE(t) << k.nama;
        // The text is compared, not the parsed values, so key order and spacing count too.
        EXPECT_EQ(*t, data::teks_json(k.j)) << k.nama << " is out of date: run pelwyn-data OUT --sumber res";
    }
    // Every warp and cave cell is avoided and marked.
    auto j = data::petak_hindari_json(*dunia);
    size_t total = 0;
    // A map's list is flat, x and y in turn, so two numbers make one cell.
    for (const auto& [peta, daftar] : j["peta"].items()) total += daftar.size() / 2;
    EXPECT_EQ(total, dunia->warp.size());
    EXPECT_TRUE(fs::exists(res / "masuk.webp"));
}

TEST(DataTulis, SameBytesOnEveryRun) {
    fs::path a = folder_sementara("pelwyn_data_a"), b = folder_sementara("pelwyn_data_b");
    fs::remove_all(a);
    fs::remove_all(b);
    data::OpsiTulis o;
    o.kecil = true;
    o.detik_musik = 1.0;
    std::string galat;
    ASSERT_TRUE(data::tulis_data(a, o, galat)) << galat;
    ASSERT_TRUE(data::tulis_data(b, o, galat)) << galat;
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(a)) {
        // The second folder is read by the same file name; a file it lacks gives no bytes and
        // stops the test.
        auto x = mesin::read_file(e.path()), y = mesin::read_file(b / e.path().filename());
        ASSERT_TRUE(x && y) << e.path();
        EXPECT_EQ(*x, *y) << e.path().filename();
        ++n;
    }
    // Keeps the comparison from passing on a folder with few files or none.
    EXPECT_GE(n, 30u);
    fs::remove_all(a);
    fs::remove_all(b);
}

TEST(DataTulis, UnwritableFolderIsReported) {
    std::string galat;
    data::OpsiTulis o;
    o.kecil = true;
    o.detik_musik = 0.5;
    // /proc accepts no new folders, not even from root, so writing fails whoever runs the test.
    EXPECT_FALSE(data::tulis_data("/proc/pelwyn_tidak_bisa", o, galat));
    EXPECT_NE(galat.find("tidak bisa menulis"), std::string::npos);
}

}  // namespace
