/*
 * Checks that tambah sums amounts by name in shared static state, which ambil returns and empties;
 * the opening ambil drops anything counted earlier.
 */
#include "aset/qvkinerja.h"

#include <gtest/gtest.h>

using aset::QvKinerja;

TEST(QvKinerja, SumsPerPartInFirstSeenOrderAndStartsAgainAfterAmbil) {
    QvKinerja::ambil();
    QvKinerja::tambah("world", 1200);
    QvKinerja::tambah("minimap", 400);
    QvKinerja::tambah("world", 300);
    EXPECT_EQ(QvKinerja::ambil(), (QvKinerja::Totals{{"world", 1500}, {"minimap", 400}}));
    EXPECT_TRUE(QvKinerja::ambil().empty());
    QvKinerja::tambah("net", 7);
    EXPECT_EQ(QvKinerja::ambil(), (QvKinerja::Totals{{"net", 7}}));
}
