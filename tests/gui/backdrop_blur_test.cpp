// The sparse box blur behind panels, on small images with known averages.
#include <gtest/gtest.h>

#include "gui/backdrop_blur.h"

using namespace mesin;
using namespace gui;

TEST(BackdropBlur, AveragesSpacedSamplesClampsEdgesAndDarkens) {
    EXPECT_TRUE(blur_box_sparse(Image(), 7, 7, 0.55f).empty());

    // A flat image keeps its colour times the darkening, made opaque.
    Image flat(30, 20, {200, 100, 50, 10});
    Image f = blur_box_sparse(flat, 7, 7, 0.55f);
    ASSERT_EQ(f.width(), 30);
    ASSERT_EQ(f.height(), 20);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{29, 19}, std::pair{15, 10}}) {
        Rgba p = f.get_pixel(x, y);
        EXPECT_EQ(p.r, 110);
        EXPECT_EQ(p.g, 55);
        EXPECT_EQ(p.b, 28);
        EXPECT_EQ(p.a, 255);
    }

    // One bright column: 3 taps 2 apart reach it from x-2, x and x+2 only,
    // each at a third of its value; columns in between miss it.
    Image line(9, 3, {0, 0, 0, 255});
    for (int y = 0; y < 3; ++y) line.set_pixel(4, y, {210, 210, 210, 255});
    Image b = blur_box_sparse(line, 3, 2, 1.0f);
    EXPECT_EQ(b.get_pixel(4, 1).r, 70);
    EXPECT_EQ(b.get_pixel(2, 1).r, 70);
    EXPECT_EQ(b.get_pixel(6, 1).r, 70);
    EXPECT_EQ(b.get_pixel(3, 1).r, 0);
    EXPECT_EQ(b.get_pixel(5, 1).r, 0);
    // At the edge the samples past it repeat the edge pixel: at x = 0 the
    // taps are -2 (clamped to 0), 0 and 2.
    Image edge(5, 1, {0, 0, 0, 255});
    edge.set_pixel(0, 0, {90, 0, 0, 255});
    EXPECT_EQ(blur_box_sparse(edge, 3, 2, 1.0f).get_pixel(0, 0).r, 60);
}
