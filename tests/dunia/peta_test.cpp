// The map: kept or loaded again, filled from the pack on a worker task,
// cells from the server, and announcements too large to hold.
#include "aset/qvpeta.h"
#include "dunia_uji.h"
#include "mesin/crc_peta.h"
#include "mesin/digest.h"

using namespace uji;

namespace {

// A pack holding map `id` of w x h where cell (x, y) is (x + 1, y + 1, 7);
// with `rusak` its data is no zlib stream.
std::optional<aset::QvPeta> paket(int id, int w, int h, bool rusak = false) {
    // Cells are stored row by row, each as three 16-bit big-endian numbers, so 3 x 2 cells make 36
    // bytes before compression.
    Bytes isi;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u16be(isi, x + 1);
            u16be(isi, y + 1);
            u16be(isi, 7);
        }
    // Only the data is broken: the header below stays well formed, so looking the map up still
    // succeeds and the failure shows up first when the data is expanded.
    const Bytes kempa = rusak ? Bytes{1, 2, 3} : mesin::zlib_deflate(isi);
    Bytes p = {'P', 'W', 'P', 'E', 'T', 'A', '1', 0};
    u32(p, 1);
    u16be(p, id);
    u16be(p, w);
    u16be(p, h);
    // The data starts right after the header: 8 bytes of magic, 4 for the count, 3 x 2 for number,
    // width and height, then 4 each for this offset and the packed size, 26 in all.
    u32(p, 26);
    u32(p, (uint32_t)kempa.size());
    tambah(p, kempa);
    return aset::QvPeta::dari_bytes(p);
}

class Peta : public DuniaUji {};

}  // namespace

TEST_F(Peta, SameCompleteMapIsKeptUntilARefreshAsksForItAgain) {
    map_info(3, 2, 2);
    posisi(0, 0);
    ASSERT_EQ(keluar_op(5).size(), 1u);  // the one chunk
    sel_penuh(0, 0, 2, 2);
    ASSERT_TRUE(d.peta_lengkap());
    // An entity and its visual are put in so that the second announcement has something to clear
    // while the cells stay.
    objek(50, 1, 1);
    d.visual[50] = {1, 1};

    testing::internal::CaptureStdout();
    map_info(3, 2, 2);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[map] #3 Desa dimuat ulang server, isi peta dipertahankan"), std::string::npos);
    EXPECT_EQ(d.cells.jumlah(), 4);
    EXPECT_TRUE(d.entities.empty());
    EXPECT_TRUE(d.visual.empty());
    EXPECT_EQ(d.me_id, -1);
    EXPECT_EQ(ui.status, "Desa (0,0)");
    posisi(0, 0);
    // The kept map still has all 4 cells, so a new position asks for no chunk.
    EXPECT_TRUE(keluar_op(5).empty());

    // After this request the same announcement means a real reload, even though number, size and
    // completeness all still match.
    c.send_segarkan();
    map_info(3, 2, 2);
    EXPECT_EQ(d.cells.jumlah(), 0);
    EXPECT_FALSE(d.peta_lengkap());
    posisi(0, 0);
    EXPECT_EQ(keluar_op(5).size(), 1u);
}

TEST_F(Peta, AnotherSizeOrAnIncompleteMapLoadsAgain) {
    map_info(3, 2, 2);
    sel_penuh(0, 0, 2, 1);
    map_info(3, 2, 2);  // incomplete: loaded again
    EXPECT_EQ(d.cells.jumlah(), 0);
    // The map is complete again here, so the different width alone causes the reload that follows.
    sel_penuh(0, 0, 2, 2);
    map_info(3, 3, 2);
    EXPECT_EQ(d.cells.jumlah(), 0);
    EXPECT_EQ(d.map_w, 3);
}

TEST_F(Peta, CellsCompleteTheMapAndLaterBlocksCountAsChanges) {
    int antre = 0;
    d.antre_tile.connect([&] { ++antre; });
    map_info(1, 3, 2);
    sel_penuh(0, 0, 3, 1);
    EXPECT_FALSE(d.peta_lengkap());
    testing::internal::CaptureStdout();
    sel_penuh(0, 1, 3, 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[map] peta lengkap: 6 sel"), std::string::npos);
    EXPECT_TRUE(d.peta_lengkap());
    // The signal fires once, on completion; the first row alone does not raise it.
    EXPECT_EQ(antre, 1);
    // Cells that fill the map for the first time are not changes; the count starts with blocks
    // arriving after completion.
    EXPECT_EQ(d.isi_berubah, 0);
    sel(1, 1, 1, 1, {9, 1, 4});
    EXPECT_EQ(d.isi_berubah, 1);
    EXPECT_EQ(d.cells.di(1, 1), (dunia::Sel{9, 1, 4}));
    // A short block stores only its whole cells.
    sel(0, 0, 2, 1, {5, 5, 5, 6});
    // Four values are one cell of three and one left over; the 6 is dropped rather than padded
    // with zeros into (1, 0).
    EXPECT_EQ(d.cells.di(0, 0), (dunia::Sel{5, 5, 5}));
    EXPECT_NE(d.cells.di(1, 0), (dunia::Sel{6, 0, 0}));
}

TEST_F(Peta, PackFillsTheMapAndServerCellsReceivedMeanwhileWin) {
    std::optional<aset::QvPeta> p = paket(7, 3, 2);
    ASSERT_TRUE(p);
    d.set_aset(nullptr, &*p, nullptr, nullptr);
    map_info(7, 3, 2);
    EXPECT_TRUE(c.lewati_unduh_peta);
    posisi(1, 1);
    EXPECT_TRUE(keluar_op(5).empty());  // no chunk requests
    // The pack holds (2, 1, 7) for this cell, so the check below can tell which source won.
    sel(1, 0, 1, 1, {40, 1, 41});       // arrives while the pack is expanded
    testing::internal::CaptureStdout();
    tunggu_tugas();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[peta] #7 diisi dari paket: 6 petak, 1 potongan, "), std::string::npos) << log;
    EXPECT_TRUE(d.peta_lengkap());
    EXPECT_EQ(d.cells.di(1, 0), (dunia::Sel{40, 1, 41}));
    EXPECT_EQ(d.cells.di(2, 1), (dunia::Sel{3, 2, 7}));
    // The pack's chunk goes out for validation with its checksum.
    c.poll();
    std::vector<Perintah> v = keluar_op(5);
    ASSERT_EQ(v.size(), 1u);
    // The checksum covers the pack's own values: (1, 0) counts as (2, 1, 7) here although the
    // world now holds the server's (40, 1, 41).
    std::vector<int32_t> nilai;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) nilai.insert(nilai.end(), {x + 1, y + 1, 7});
    const int crc = mesin::crc_peta(nilai);
    // The request carries the chunk's size, 3 x 2, and ends with the checksum, high byte first.
    EXPECT_EQ(v[0].data, b({0, 0, 0, 0, 3, 2, 0, crc >> 8, crc & 255}));
}

TEST_F(Peta, APackMapThatDoesNotExpandIsRequestedFromTheServerAfterAll) {
    std::optional<aset::QvPeta> p = paket(7, 3, 2, true);
    d.set_aset(nullptr, &*p, nullptr, nullptr);
    testing::internal::CaptureStdout();
    map_info(7, 3, 2);
    posisi(0, 0);
    // The frame loop only looked the map up in the index: it cannot know yet.
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("tidak ada di paket"), std::string::npos);
    EXPECT_TRUE(c.lewati_unduh_peta);
    EXPECT_TRUE(keluar_op(5).empty());
    testing::internal::CaptureStdout();
    tunggu_tugas();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[peta] #7 tidak ada di paket, diminta dari server"),
              std::string::npos);
    EXPECT_FALSE(d.peta_lengkap());
    EXPECT_FALSE(c.lewati_unduh_peta);
    // The request follows from the failure itself, using the position reported earlier; no new
    // position is needed.
    EXPECT_EQ(keluar_op(5).size(), 1u);  // the first chunk
    sel_penuh(0, 0, 3, 2);
    EXPECT_TRUE(d.peta_lengkap());
}

TEST_F(Peta, APackResultForAMapLeftMeanwhileIsDropped) {
    std::optional<aset::QvPeta> p = paket(7, 3, 2);
    d.set_aset(nullptr, &*p, nullptr, nullptr);
    map_info(7, 3, 2);
    testing::internal::CaptureStdout();
    // Both maps are 3 x 2, so the late cells of map 7 would fit map 8 exactly; the size cannot
    // show that they are stale.
    map_info(8, 3, 2);  // not in the pack
    tunggu_tugas();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[peta] #8 tidak ada di paket, diminta dari server"),
              std::string::npos);
    EXPECT_FALSE(d.peta_lengkap());
    EXPECT_EQ(d.cells.jumlah(), 0);
    EXPECT_FALSE(c.lewati_unduh_peta);
    posisi(0, 0);
    EXPECT_EQ(keluar_op(5).size(), 1u);  // requested from the server after all
}

TEST_F(Peta, AHugeAnnouncementCostsOnlyTheCellsThatArrive) {
    map_info(9, 65535, 65535);
    sel_penuh(65530, 65530, 5, 5);
    sel_penuh(0, 0, 2, 2);
    // 5 x 5 cells in the far corner, the last at (65534, 65534), and 2 x 2 at the origin make 29,
    // held in at most two blocks.
    EXPECT_EQ(d.cells.jumlah(), 29);
    EXPECT_LE(d.cells.jumlah_blok(), 2u);
    EXPECT_TRUE(d.cells.ada(65534, 65534));
    // The full map would have 4294836225 cells, more than a signed 32-bit integer holds, so this
    // also guards the completeness check against a wrapped product.
    EXPECT_FALSE(d.peta_lengkap());
}

TEST(SelPeta, RefusesCellsBeyondItsBlockLimit) {
    dunia::SelPeta s;
    const int sisi = dunia::SelPeta::SISI_BLOK;
    // Stepping by the block side puts one cell into each new block until the limit is reached.
    for (size_t i = 0; i < dunia::SelPeta::MAKS_BLOK; ++i) ASSERT_TRUE(s.set((int)i * sisi, 0, {1, 0, 0}));
    // One row of blocks further down would need a new block, so the cell is refused.
    EXPECT_FALSE(s.set(0, sisi, {1, 0, 0}));
    EXPECT_TRUE(s.set(1, 0, {2, 0, 0}));  // an existing block still takes cells
    EXPECT_FALSE(s.set(-1, 0, {1, 0, 0}));
    // One cell per block plus the one added to the first block; refused cells are not counted.
    EXPECT_EQ(s.jumlah(), (int64_t)dunia::SelPeta::MAKS_BLOK + 1);
}

TEST_F(Peta, AfterASessionEndTheSameMapLoadsAgain) {
    map_info(3, 2, 2);
    posisi(1, 1);
    sel_penuh(0, 0, 2, 2);
    pemain(5, 1, 1);
    ASSERT_EQ(d.me_id, 5);
    d.sasaran = 5;
    // Number and size survive this call, so only the emptied cells keep the next announcement from
    // being taken for a map already loaded.
    d.kosongkan_sesi();
    EXPECT_EQ(d.cells.jumlah(), 0);
    EXPECT_TRUE(d.entities.empty());
    EXPECT_EQ(d.me, (dunia::Petak{-1, -1}));
    EXPECT_EQ(d.me_id, -1);
    EXPECT_EQ(d.sasaran, 0u);
    EXPECT_EQ(d.map_id, 3);  // number and size stay
    // The position sent before the session ended had led to a request of its own; taking the
    // output here leaves just the new one for the count below.
    keluar();
    map_info(3, 2, 2);
    EXPECT_FALSE(c.lewati_unduh_peta);
    posisi(0, 0);
    EXPECT_EQ(keluar_op(5).size(), 1u);
}

TEST_F(Peta, APackResultArrivingAfterTheSessionEndedIsDropped) {
    std::optional<aset::QvPeta> p = paket(7, 3, 2);
    d.set_aset(nullptr, &*p, nullptr, nullptr);
    map_info(7, 3, 2);
    // The map number is still 7 when the result comes in, so comparing numbers alone would let the
    // cells into the emptied world.
    d.kosongkan_sesi();
    tunggu_tugas();
    EXPECT_EQ(d.cells.jumlah(), 0);
    EXPECT_FALSE(d.peta_lengkap());
}
