// The map pack: index, expansion, chunks and the map checksum.
#include <gtest/gtest.h>

#include "aset/qvpeta.h"
#include "fixture.h"
#include "mesin/digest.h"

using namespace aset;
using namespace uji;

namespace {

// Expanded cell data of a w x h map where cell (x, y) is (x + 1, y, x * y).
Bytes sel_peta(int w, int h) {
    Bytes b;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u16be(b, x + 1);
            u16be(b, y);
            u16be(b, x * y);
        }
    return b;
}

struct PetaUji {
    int id, w, h;
    Bytes data;  // compressed
};
Bytes paket(const std::vector<PetaUji>& peta, uint32_t n_tulis = 0xffffffffu) {
    Bytes b = {'P', 'W', 'P', 'E', 'T', 'A', '1', 0};
    u32be(b, n_tulis == 0xffffffffu ? (uint32_t)peta.size() : n_tulis);
    uint32_t pos = 12 + 14 * (uint32_t)peta.size();
    for (const auto& p : peta) {
        u16be(b, p.id);
        u16be(b, p.w);
        u16be(b, p.h);
        u32be(b, pos);
        u32be(b, (uint32_t)p.data.size());
        pos += (uint32_t)p.data.size();
    }
    for (const auto& p : peta) tambah(b, p.data);
    return b;
}
Bytes kempa(const Bytes& b) { return mesin::zlib_deflate(b); }

}  // namespace

TEST(PetaChecksum, Examples) {
    struct Kasus {
        std::vector<int32_t> nilai;
        int harap;
    };
    for (const auto& k : std::vector<Kasus>{{{}, 0}, {{1, 0, 0}, 4129}, {{0, 0, 1}, 1}, {{1, 2, 3}, 4642},
                                            {{1, 2, 3, 9}, 4642}})
        EXPECT_EQ(QvPeta::checksum(k.nilai), k.harap);
}

TEST(PetaSusun, CellsAndValidationList) {
    SusunanPeta satu = QvPeta::susun(sel_peta(1, 1), 1, 1);
    ASSERT_EQ(satu.validasi.size(), 1u);
    EXPECT_EQ(satu.validasi[0], (PotonganPeta{0, 0, 1, 1, QvPeta::checksum(std::vector<int32_t>{1, 0, 0})}));
    EXPECT_EQ(satu.sel_di(0, 0), (SelPeta{1, 0, 0}));
    EXPECT_EQ(satu.sel_di(1, 0), std::nullopt);

    SusunanPeta p = QvPeta::susun(sel_peta(17, 19), 17, 19);
    ASSERT_EQ(p.validasi.size(), 1u);
    EXPECT_EQ((std::vector<int>{p.validasi[0].x0, p.validasi[0].y0, p.validasi[0].w, p.validasi[0].h}),
              (std::vector<int>{0, 0, 17, 19}));
    EXPECT_EQ(p.sel_di(16, 18), (SelPeta{17, 18, 16 * 18}));

    // 35 x 20: chunk rows from y 0 in 19s, x in 17s, clipped at the edges;
    // each checksum over the chunk's own cells, row by row.
    SusunanPeta b = QvPeta::susun(sel_peta(35, 20), 35, 20);
    std::vector<std::vector<int>> kotak;
    for (const auto& v : b.validasi) kotak.push_back({v.x0, v.y0, v.w, v.h});
    EXPECT_EQ(kotak, (std::vector<std::vector<int>>{{0, 0, 17, 19}, {17, 0, 17, 19}, {34, 0, 1, 19},
                                                    {0, 19, 17, 1}, {17, 19, 17, 1}, {34, 19, 1, 1}}));
    std::vector<int32_t> nilai;
    for (int y = 0; y < 19; ++y)
        for (int x = 17; x < 34; ++x) nilai.insert(nilai.end(), {x + 1, y, x * y});
    EXPECT_EQ(b.validasi[1].checksum, QvPeta::checksum(nilai));
    EXPECT_EQ(b.validasi[5].checksum, QvPeta::checksum(std::vector<int32_t>{35, 19, 34 * 19}));

    EXPECT_TRUE(QvPeta::susun({}, 0, 5).sel.empty());
    EXPECT_EQ(QvPeta::susun(Bytes{0, 1}, 2, 1).sel_di(0, 0), (SelPeta{0, 0, 0}));  // short data: cells stay 0
}

class PaketPeta : public FolderUji {};

TEST_F(PaketPeta, FindsMapsByNumberAndSize) {
    Bytes a = sel_peta(3, 2), b = sel_peta(2, 2);
    Bytes panjang = sel_peta(2, 2);
    panjang.push_back(0);
    tulis(dir / "peta.pwpeta", paket({{7, 3, 2, kempa(a)},
                                      {9, 2, 2, kempa(sel_peta(1, 1))},  // expands to the wrong size
                                      {8, 2, 2, kempa(panjang)},         // one byte too many
                                      {5, 2, 2, Bytes{1, 2, 3}},         // not a zlib stream
                                      {7, 2, 2, kempa(b)}}));            // number 7 again: the later wins
    testing::internal::CaptureStdout();
    auto p = QvPeta::muat(dir);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(p);
    EXPECT_NE(out.find("[peta] paket susunan peta: 4 peta"), std::string::npos) << out;
    EXPECT_EQ(p->isi(7, 2, 2), b);
    EXPECT_TRUE(p->isi(7, 3, 2).empty());
    EXPECT_TRUE(p->isi(9, 2, 2).empty());
    EXPECT_TRUE(p->isi(8, 2, 2).empty());
    EXPECT_TRUE(p->isi(5, 2, 2).empty());
    EXPECT_TRUE(p->isi(6, 2, 2).empty());
}

TEST_F(PaketPeta, CountBeyondEntriesAndSizeMismatch) {
    Bytes a = sel_peta(3, 2);
    Bytes isi_ = paket({{7, 3, 2, kempa(a)}, {4, 1, 1, kempa(sel_peta(1, 1))}});
    // Claim 1000 entries: the second entry's bytes are read as entries until
    // the file runs out.
    isi_[8] = 0;
    isi_[9] = 0;
    isi_[10] = 0x03;
    isi_[11] = 0xe8;
    auto p = QvPeta::dari_bytes(isi_);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->isi(7, 3, 2), a);
    EXPECT_EQ(p->isi(4, 1, 1), sel_peta(1, 1));
    EXPECT_TRUE(p->isi(7, 2, 3).empty());  // the same number listed with another size
    EXPECT_TRUE(p->isi(7, 3, 3).empty());

    // Data positions outside the file, and files that are not packs.
    Bytes luar = paket({{1, 1, 1, kempa(sel_peta(1, 1))}});
    luar[12 + 6] = 0x7f;
    EXPECT_TRUE(QvPeta::dari_bytes(luar)->isi(1, 1, 1).empty());
    EXPECT_FALSE(QvPeta::dari_bytes(Bytes(luar.begin(), luar.begin() + 11)));
    Bytes salah = luar;
    salah[6] = '2';
    EXPECT_FALSE(QvPeta::dari_bytes(salah));
    EXPECT_FALSE(QvPeta::muat(dir));
}

TEST(PetaSusun, InflatesAndLaysOutOnAWorkerUnderItsKey) {
    mesin::Tasks tasks(1);
    mesin::TaskKey kunci;
    std::vector<std::pair<uint64_t, size_t>> hasil;  // key, chunks (0: no cells)
    auto selesai = [&](uint64_t k, SusunanPeta&& s) {
        hasil.emplace_back(k, s.sel.empty() ? 0 : s.validasi.size());
    };
    auto selesai_semua = [&] {
        tasks.wait_idle();
        tasks.pump();
    };
    {
        // The task shares the pack's bytes: the pack may go before it runs.
        auto p = QvPeta::dari_bytes(paket({{7, 18, 19, kempa(sel_peta(18, 19))}, {5, 2, 2, Bytes{1, 2, 3}}}));
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->isi_di_latar(tasks, kunci, 7, 18, 19, selesai));
        EXPECT_FALSE(p->isi_di_latar(tasks, kunci, 7, 18, 18, selesai));  // another size: nothing started
        EXPECT_FALSE(p->isi_di_latar(tasks, kunci, 8, 18, 19, selesai));
        EXPECT_TRUE(p->isi_di_latar(tasks, kunci, 5, 2, 2, selesai));  // listed, but does not expand
    }
    selesai_semua();
    auto p = QvPeta::dari_bytes(paket({{7, 18, 19, kempa(sel_peta(18, 19))}}));
    kunci.next();
    p->isi_di_latar(tasks, kunci, 7, 18, 19, selesai);
    kunci.next();  // the map changed meanwhile: dropped
    selesai_semua();
    EXPECT_EQ(hasil, (std::vector<std::pair<uint64_t, size_t>>{{0, 2}, {0, 0}}));
}
