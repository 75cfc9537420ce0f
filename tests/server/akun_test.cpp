// The server's account store: salted password hashes, names, and files it
// cannot read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "klien_uji.h"
#include "mesin/digest.h"
#include "mesin/files.h"
#include "server/lib/akun.h"
#include "server/lib/skenario.h"

namespace {

// Gives each test its own folder on disk. folder_uji only clears and returns the path, so SetUp
// has to create the folder before a store can use it.
class AkunUji : public testing::Test {
protected:
    void SetUp() override {
        dir = uji::folder_uji("pelwyn_akun_");
        mesin::make_dirs(dir);
    }
    void TearDown() override { mesin::remove_tree(dir); }
    std::filesystem::path dir;
};

TEST(Pbkdf2, KnownAnswer) {
    // PBKDF2-HMAC-SHA256, password "passwd", salt "salt", one iteration, 64 bytes.
    const std::string salt = "salt";
    // 64 bytes is two SHA-256 digests, so the derivation has to go past its first block; the
    // content check covers the first eight bytes.
    auto h = mesin::pbkdf2_sha256("passwd", {(const uint8_t*)salt.data(), salt.size()}, 1, 64);
    ASSERT_EQ(h.size(), 64u);
    const uint8_t awal[8] = {0x55, 0xac, 0x04, 0x6e, 0x56, 0xe3, 0x08, 0x9f};
    EXPECT_TRUE(std::equal(awal, awal + 8, h.begin()));
    EXPECT_TRUE(mesin::pbkdf2_sha256("x", {}, 0).empty());  // no iterations: refused
}

TEST_F(AkunUji, DemoExistsAndOnlyHashesAreStored) {
    server::Akun a;
    // The folder is still empty, and loading from it succeeds and provides the demo account.
    ASSERT_TRUE(a.muat(dir));
    EXPECT_TRUE(a.periksa("demo", "demo"));
    EXPECT_TRUE(a.periksa("DEMO", "demo"));  // names are not case-sensitive
    EXPECT_FALSE(a.periksa("demo", "Demo"));
    ASSERT_TRUE(a.buat("Wren", "hunter2", {}));
    // Has to come before the read below, which looks at the file and not at the store in memory.
    ASSERT_TRUE(a.simpan());
    auto teks = mesin::read_text(dir / "akun.json");
    ASSERT_TRUE(teks);
    EXPECT_EQ(teks->find("hunter2"), std::string::npos);
    // Two accounts with the same password get different salts and hashes.
    ASSERT_TRUE(a.buat("Wren2", "hunter2", {}));
    // The lower-case lookup finds the account created as Wren.
    EXPECT_NE(a.cari("wren")->garam, a.cari("wren2")->garam);
    EXPECT_NE(a.cari("wren")->hash, a.cari("wren2")->hash);

    // A second store knows only what the first one wrote to disk, so this shows that the saved
    // salt and hash are enough to check a password.
    server::Akun b;
    ASSERT_TRUE(b.muat(dir));
    EXPECT_TRUE(b.periksa("wren", "hunter2"));
    EXPECT_FALSE(b.periksa("wren", "hunter3"));
    EXPECT_FALSE(b.periksa("nobody", "hunter2"));
}

TEST_F(AkunUji, NamesAndPasswordsTheServerTakes) {
    // Accepted names have 3 to 12 ASCII letters or digits. The last refused one has only four
    // characters, so it fails for its accented letter and not for its length.
    const std::pair<const char*, bool> nama[] = {{"Ab", false},           {"Abc", true},        {"Abcdefghijkl", true},
                                                 {"Abcdefghijklm", false}, {"Bad name", false},  {"../x", false},
                                                 {"Mira2", true},         {"\xc3\xa9tre", false}};
    for (auto [n, ok] : nama) EXPECT_EQ(server::Akun::nama_sah(n), ok) << n;
    EXPECT_FALSE(server::Akun::sandi_sah(""));
    // One character over the limit; the 32 below are still taken.
    EXPECT_FALSE(server::Akun::sandi_sah(std::string(33, 'x')));
    EXPECT_TRUE(server::Akun::sandi_sah(std::string(32, 'x')));
}

TEST_F(AkunUji, AnUnreadableFileIsLeftAloneAndANewOneUsed) {
    ASSERT_TRUE(mesin::write_file_atomic(dir / "akun.json", std::string_view("{not json")));
    server::Akun a;
    ASSERT_TRUE(a.muat(dir));
    EXPECT_TRUE(a.periksa("demo", "demo"));
    // The damaged content must survive, so that it can still be repaired by hand; the new store
    // goes to akun.baru.json beside it.
    EXPECT_EQ(mesin::read_text(dir / "akun.json").value_or(""), "{not json");
    EXPECT_TRUE(mesin::exists(dir / "akun.baru.json"));
}

TEST(Skenario, UnusableFilesAreRefused) {
    // Every text here is well-formed JSON, so the refusal has to come from the checks on shape and
    // range: a list where an object is needed, an opcode above 255, an odd number of hex digits, a
    // count of 0, a direction outside 0 to 3.
    const char* buruk[] = {
        "[1]",
        R"({"kirim": {"tahap": "masuk"}})",
        R"({"kirim": [{"tahap": "never", "op": 10, "hex": ""}]})",
        R"({"kirim": [{"tahap": "masuk", "op": 300, "hex": ""}]})",
        R"({"kirim": [{"tahap": "masuk", "op": 10, "hex": "abc"}]})",
        R"({"banjir": {"tahap": "masuk", "op": 10, "hex": "00", "jumlah": 0}})",
        R"({"tutup": "later"})",
        R"({"keep_alive_detik": 0})",
        R"({"batas_login_detik": 0})",
        R"({"ubah_sel": [{"peta": 1, "x": 1, "y": 1, "sel": [1, 2]}]})",
        R"({"diam_chunk": "yes", "ubah_sel": [{"sel": ["a", 0, 0]}]})",
        R"({"ubah_sel": {"peta": 1}})",
        R"({"mulai": [1, 2, 3]})",
        R"({"mulai": {"peta": 1, "x": 5, "y": 5, "arah": 4}})",
        R"({"makhluk": {"peta": 1}})",
        R"({"makhluk": [7]})",
        R"({"tanpa_makhluk": 2})",
    };
    for (const char* t : buruk) EXPECT_FALSE(server::Skenario::dari_teks(t)) << t;
    auto s = server::Skenario::dari_teks(R"({"kirim": [{"tahap": "salam", "op": 10, "hex": "0A0b", "sandi": "statis"}],
                                            "diam_chunk": true, "benih": 9,
                                            "mulai": {"peta": 1, "x": 118, "y": 44, "arah": 1},
                                            "makhluk": [{"peta": 1, "rupa": 0, "x": 61, "y": 47, "level": 3, "hp": 500}],
                                            "tanpa_makhluk": [2, "x"]})");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->kirim.size(), 1u);
    // Hex digits are read in either case: 0A and 0b give 10 and 11.
    EXPECT_EQ(s->kirim[0].data, (protokol::Bytes{10, 11}));
    EXPECT_TRUE(s->diam_chunk);
    EXPECT_EQ(s->benih, 9u);
    ASSERT_TRUE(s->mulai);
    EXPECT_EQ(s->mulai->x, 118);
    EXPECT_EQ(s->mulai->arah, 1);
    ASSERT_EQ(s->makhluk.size(), 1u);
    EXPECT_EQ(s->makhluk[0].y, 47);
    EXPECT_EQ(s->makhluk[0].level, 3);
    EXPECT_EQ(s->makhluk[0].hp, 500);
    // A start without mp is accepted and reports -1 for it.
    EXPECT_EQ(s->mulai->mp, -1);
    // Entries that are not numbers are skipped, whereas a value that is not a list makes the whole
    // text unusable, as in the last refused case.
    EXPECT_EQ(s->tanpa_makhluk, std::vector<int>{2});
}

}  // namespace
