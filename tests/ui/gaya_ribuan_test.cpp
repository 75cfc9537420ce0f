// Thousands separators of numbers shown in panels.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "ui/ui_gaya.h"

using ui::UiGaya;

// Checks two static helpers of UiGaya: the text of 64-bit numbers against a table, then single
// pixels of the petal picture.
TEST(GayaRibuan, CommaBeforeEveryGroupOfThree) {
    struct Case {
        int64_t n;
        const char* text;
    };
    // 999 and 100000 show that no comma is put in front of the first group. The magnitude of the
    // smallest int64_t does not fit in an int64_t, so this row fails if the sign is removed by
    // plain negation.
    const Case cases[] = {
        {0, "0"},           {999, "999"},          {1000, "1,000"},
        {1234567, "1,234,567"}, {100000, "100,000"}, {-1234, "-1,234"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) EXPECT_EQ(UiGaya::ribuan(c.n), c.text) << c.n;
}

TEST(GayaRibuan, PetalPictureIsAPetal) {
    mesin::Image p = UiGaya::gambar_kelopak();
    ASSERT_EQ(p.width(), 14);
    ASSERT_EQ(p.height(), 9);
    EXPECT_EQ(p.get_pixel(0, 0).a, 0) << "corners are transparent";
    EXPECT_EQ(p.get_pixel(13, 8).a, 0);
    mesin::Rgba mid = p.get_pixel(6, 4);
    EXPECT_EQ(mid.a, mesin::Color::to8(0.92f));
    EXPECT_EQ(mid.r, 255);
    EXPECT_EQ(mid.b, mesin::Color::to8(0.82f));
    // Green fades from the left end to the right end.
    EXPECT_GT(p.get_pixel(1, 4).g, p.get_pixel(12, 4).g);
}
