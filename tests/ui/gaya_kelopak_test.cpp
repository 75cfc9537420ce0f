// The petal picture drawn by code for the panels.
#include <gtest/gtest.h>

#include "ui/ui_gaya.h"

using ui::UiGaya;

TEST(GayaKelopak, PetalPictureIsAPetal) {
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
