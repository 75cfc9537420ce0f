// The minimap pack's reader on whole, cut and damaged files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "aset/qvpaketminimap.h"
#include "fixture.h"
#include "mesin/log.h"

namespace fs = std::filesystem;
using aset::QvPaketMinimap;
using uji::Bytes;

namespace {

// A pack of the entries (id, w, h, px) with a picture each; `n` is the count written.
Bytes pack(const std::vector<std::array<int, 4>>& entri, std::vector<Bytes> gambar, uint32_t n) {
    // The magic is eight bytes with its closing zero; with the count after it the header is 12
    // bytes long.
    Bytes b = {'P', 'W', 'M', 'I', 'N', 'I', '1', 0};
    uji::u32be(b, n);
    // Pictures begin right after the header and the index. An entry takes 19 bytes: three 16-bit
    // values, one byte and three 32-bit values. With two entries the first picture starts at 12 +
    // 38 = 50.
    uint32_t pos = 12 + 19 * (uint32_t)entri.size();
    for (size_t i = 0; i < entri.size(); ++i) {
        uji::u16be(b, entri[i][0]);
        uji::u16be(b, entri[i][1]);
        uji::u16be(b, entri[i][2]);
        b.push_back((uint8_t)entri[i][3]);
        uji::u32be(b, 0xabcd0000u + (uint32_t)i);
        uji::u32be(b, pos);
        uji::u32be(b, (uint32_t)gambar[i].size());
        pos += (uint32_t)gambar[i].size();
    }
    for (const Bytes& g : gambar) uji::tambah(b, g);
    return b;
}

// The process id in the name keeps parallel runs apart, and the destructor removes the folder even
// when an ASSERT leaves the test early.
struct Folder {
    fs::path dir = fs::temp_directory_path() / mesin::strf("pelwyn-paket-minimap-%d", (int)getpid());
    Folder() { fs::create_directories(dir); }
    ~Folder() { fs::remove_all(dir); }
    void tulis(const Bytes& b) {
        // A second tulis replaces the whole file, and f closes on return, so a muat that follows
        // reads complete bytes.
        std::ofstream f(dir / QvPaketMinimap::NAMA_BERKAS, std::ios::binary | std::ios::trunc);
        f.write((const char*)b.data(), (std::streamsize)b.size());
    }
};

}  // namespace

TEST(PaketMinimap, ReadsTheIndexAndDecodesAPicture) {
    Folder f;
    const Bytes webp = mesin::Image(24, 12, {10, 20, 30, 255}).encode_webp_lossless();
    // The second picture is three bytes that do not decode. Loading has to succeed all the same;
    // the failure belongs to the later baca_gambar.
    f.tulis(pack({{1, 2, 1, 12}, {2, 300, 300, 6}}, {webp, {1, 2, 3}}, 2));
    auto p = QvPaketMinimap::muat(f.dir);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->semua().size(), 2u);
    auto e = p->entri(1, 2, 1);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->px_per_petak, 12);
    EXPECT_EQ(e->sidik, 0xabcd0000u);
    EXPECT_FALSE(p->entri(1, 2, 2));  // another size
    EXPECT_FALSE(p->entri(3, 2, 1));
    auto img = QvPaketMinimap::baca_gambar(p->berkas(), e->posisi, e->panjang);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->get_pixel(5, 5), (mesin::Rgba{10, 20, 30, 255}));
    // Bytes that are no picture, past the end, or cut short give none.
    auto e2 = p->entri(2, 300, 300);
    ASSERT_TRUE(e2);
    EXPECT_FALSE(QvPaketMinimap::baca_gambar(p->berkas(), e2->posisi, e2->panjang));
    // Three bytes follow this picture in the file, so a length four greater ends one byte past the
    // end.
    EXPECT_FALSE(QvPaketMinimap::baca_gambar(p->berkas(), e->posisi, e->panjang + 4));
    // Position plus length goes beyond 32 bits here, so a sum kept in 32 bits would wrap.
    EXPECT_FALSE(QvPaketMinimap::baca_gambar(p->berkas(), 0xfffffff0u, 0xffffffffu));
    EXPECT_FALSE(QvPaketMinimap::baca_gambar(p->berkas(), e->posisi, e->panjang - 10));
    EXPECT_FALSE(QvPaketMinimap::baca_gambar(f.dir / "missing", e->posisi, e->panjang));
}

TEST(PaketMinimap, IndexStopsAtTheEndOfTheFile) {
    Folder f;
    // The count claims four billion entries; two are there.
    f.tulis(pack({{1, 2, 1, 12}, {2, 3, 3, 6}}, {{}, {}}, 0xffffffffu));
    auto p = QvPaketMinimap::muat(f.dir);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->semua().size(), 2u);
    // An entry cut in the middle ends the index before it.
    Bytes b = pack({{1, 2, 1, 12}, {2, 3, 3, 6}}, {{}, {}}, 2);
    // 38 bytes: the header, one whole entry and 7 of the second entry's 19 bytes, cut right before
    // its fingerprint.
    b.resize(12 + 19 + 7);
    f.tulis(b);
    p = QvPaketMinimap::muat(f.dir);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->semua().size(), 1u);
}

TEST(PaketMinimap, NoReaderForAMissingShortOrForeignFile) {
    Folder f;
    EXPECT_FALSE(QvPaketMinimap::muat(f.dir));
    // First one byte short of a header, then a full header with another last digit, then twelve
    // zeros.
    for (Bytes b : {Bytes{'P', 'W', 'M', 'I', 'N', 'I', '1', 0, 0, 0, 0}, Bytes{'P', 'W', 'M', 'I', 'N', 'I', '2', 0, 0, 0, 0, 0},
                    Bytes(12, 0)}) {
        f.tulis(b);
        EXPECT_FALSE(QvPaketMinimap::muat(f.dir)) << b.size();
    }
    // A header with a count of 0 is a valid pack: there is a reader, and its list is empty.
    f.tulis(pack({}, {}, 0));
    auto p = QvPaketMinimap::muat(f.dir);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->semua().empty());
}
