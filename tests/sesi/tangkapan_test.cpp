/*
 * Checks how the file name of each shot is formed from a path, the number of shots and an index,
 * and how the capture options are read from an argument list, defaults included.
 */
#include "sesi/tangkapan.h"

#include <gtest/gtest.h>

using sesi::baca_opsi_tangkapan;
using sesi::nama_tangkapan;

// A single shot keeps its path. With more, the index goes before the last ".png" only:
// "/tmp/x.png.png" with index 1 becomes "/tmp/x.png_1.png".
TEST(Tangkapan, FileNames) {
    struct Case { const char* path; int shots, k; const char* want; };
    const Case cases[] = {
        {"/tmp/a.png", 1, 0, "/tmp/a.png"},
        {"/tmp/a.png", 3, 0, "/tmp/a_0.png"},
        {"/tmp/a.png", 3, 2, "/tmp/a_2.png"},
        {"/tmp/x.png.png", 2, 1, "/tmp/x.png_1.png"},
        {"/tmp/noext", 2, 1, "/tmp/noext_1.png"},  // nothing to replace: appended
    };
    for (const auto& c : cases) EXPECT_EQ(nama_tangkapan(c.path, c.shots, c.k), c.want) << c.path;
}

TEST(Tangkapan, Options) {
    auto o = baca_opsi_tangkapan({"--wait", "2.5", "--shot", "p.png", "--shots", "3"});
    EXPECT_EQ(o.path, "p.png");
    EXPECT_DOUBLE_EQ(o.wait, 2.5);
    EXPECT_EQ(o.shots, 3);
    auto d = baca_opsi_tangkapan({"--shot", "q.png"});
    EXPECT_DOUBLE_EQ(d.wait, 12.0);
    EXPECT_EQ(d.shots, 1);
    // Missing or unreadable arguments are ignored.
    auto bad = baca_opsi_tangkapan({"--wait", "soon", "--shots", "-2", "--shot"});
    EXPECT_EQ(bad.path, "");
    EXPECT_DOUBLE_EQ(bad.wait, 12.0);
    EXPECT_EQ(bad.shots, 1);
}
