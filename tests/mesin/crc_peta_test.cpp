/*
 * Checks crc_peta's 16-bit result for fixed cell lists and one table entry.
 */
#include "mesin/crc_peta.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CrcPeta, KnownValues) {
    struct Case { std::vector<int32_t> cells; uint16_t want; };
    const Case cases[] = {
        {{}, 0},
        {{1, 0, 0}, 4129},
        {{0, 0, 1}, 1},
        {{1, 2, 3}, 4642},
        {{1, 2, 3, 9, 9}, 4642},  // a partial triple at the end is ignored
    };
    for (const auto& c : cases) EXPECT_EQ(mesin::crc_peta(c.cells), c.want);
    // 0x1021 is 4129, the result for {1, 0, 0} above.
    EXPECT_EQ(mesin::tabel_crc_peta()[1], 0x1021);
}
