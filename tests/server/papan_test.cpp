// The local server's boards: ids of new posts and read-only boards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "server/lib/papan.h"

namespace {

namespace fs = std::filesystem;

// Each test loads a board store from its own temporary folder, posts to it and checks the id that
// comes back. The process id in the folder name keeps parallel runs apart, and clearing it first
// removes leftovers.
fs::path folder_baru(const std::string& nama) {
    const fs::path f = fs::path(testing::TempDir()) / (nama + std::to_string(getpid()));
    fs::remove_all(f);
    fs::create_directories(f);
    return f;
}

// With 65535 taken, highest plus one would overflow 16 bits, so numbering restarts at the lowest
// free id: 1 and 2 are held, giving 3, then 4.
TEST(PapanServer, ANewPostAfterTheIdsWrapNeverTakesTheIdOfAPostStillOnTheBoard) {
    const fs::path f = folder_baru("papan_id_");
    std::ofstream(f / "papan.json") << R"({"papan": [{"id": 1, "nama": "Town News", "kiriman": [
        {"id": 1, "penulis": "ayu", "judul": "first"}, {"id": 2, "penulis": "ayu", "judul": "second"},
        {"id": 65535, "penulis": "bodo", "judul": "last"}]}]})";
    server::Papan p;
    ASSERT_TRUE(p.muat(f));
    server::Kiriman k;
    k.penulis = "demo";
    k.judul = "new";
    EXPECT_EQ(p.tulis(1, k), 3);
    EXPECT_EQ(p.cari(1, 1, "demo")->judul, "first");
    EXPECT_EQ(p.tulis(1, k), 4);
    fs::remove_all(f);
}

// The folder is empty, so boards 1 and 3 exist without a papan.json. Id 0 means refused; board 1
// accepting the same post shows the board is the cause.
TEST(PapanServer, AReadOnlyBoardTakesNoPosts) {
    const fs::path f = folder_baru("papan_baca_");
    server::Papan p;
    ASSERT_TRUE(p.muat(f));
    ASSERT_TRUE(p.hanya_baca(3));
    EXPECT_FALSE(p.hanya_baca(1));
    server::Kiriman k;
    k.judul = "spam";
    EXPECT_EQ(p.tulis(3, k), 0);
    EXPECT_TRUE(p.isi(3, "demo").empty());
    EXPECT_GT(p.tulis(1, k), 0);
    fs::remove_all(f);
}

}  // namespace
