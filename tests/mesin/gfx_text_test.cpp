// Canvas::draw_text on the software renderer, checked against the font's
// own renderings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "mesin/canvas.h"
#include "mesin/font.h"

using namespace mesin;

namespace {

constexpr int W = 96, H = 48;

// Each test starts with a black 96x48 software canvas and an empty font cache, so pixels can be
// compared exactly and cache sizes counted from zero. A failed assertion in SetUp keeps the test
// body from running with a null canvas or font.
class CanvasTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already set in the environment. This has to come before the
        // canvas is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        canvas = Canvas::create_offscreen(W, H, "software");
        ASSERT_NE(canvas, nullptr);
        font = Font::interface_font(20);
        ASSERT_NE(font, nullptr);
        font->clear_cache();
        canvas->begin_frame({}, colors::black);
    }
    std::unique_ptr<Canvas> canvas;
    std::shared_ptr<Font> font;
};

// Compares each colour channel separately and ignores alpha: with tol 2, 200 matches 202 but not
// 203.
bool near(Rgba a, Rgba b, int tol = 2) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// Reads only the red channel, so it suits white text on black; pure green or blue ink would count
// as nothing.
int lit_pixels(const Image& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.get_pixel(x, y).r > 128;
    return n;
}

}  // namespace

TEST_F(CanvasTextTest, OutlineUnderFillAtPosition) {
    const Vec2 pos{10, 8};
    const int o = 2;
    canvas->draw_text(*font, "Wg", pos, colors::white, (float)o, Color(1, 0, 0));
    Image shot = canvas->read_pixels();
    Image fill = font->render("Wg"), outline = font->render("Wg", o);
    ASSERT_FALSE(fill.empty());
    int white = 0, red = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Rgba got = shot.get_pixel(x, y);
            // Left of and above the text these go negative, and the check relies on get_pixel
            // giving alpha 0 outside an image.
            int fx = x - (int)pos.x, fy = y - (int)pos.y;
            // The outline image extends o pixels further on each side, hence the shift: canvas
            // pixel (10, 8) is fill (0, 0) but outline (2, 2).
            Rgba f = fill.get_pixel(fx, fy), ol = outline.get_pixel(fx + o, fy + o);
            // Only unambiguous pixels are checked. Partly transparent edges blend colours and
            // match no branch.
            if (ol.a == 0) {
                ASSERT_TRUE(near(got, {0, 0, 0, 255})) << "ink outside the outline at " << x << "," << y;
            } else if (f.a == 255) {
                ASSERT_TRUE(near(got, {255, 255, 255, 255})) << "fill missing at " << x << "," << y;
                ++white;
            } else if (f.a == 0 && ol.a == 255) {
                ASSERT_TRUE(near(got, {255, 0, 0, 255})) << "outline missing at " << x << "," << y;
                ++red;
            }
        }
    // Without these counts the test would pass even if no pixel had reached the fill or outline
    // branch.
    EXPECT_GT(white, 0);
    EXPECT_GT(red, 0);
}

TEST_F(CanvasTextTest, ColourModulatesTheFill) {
    canvas->draw_text(*font, "H", {4, 4}, Color(0, 1, 0));
    Image shot = canvas->read_pixels();
    Image fill = font->render("H");
    int solid = 0;
    for (int y = 0; y < fill.height(); ++y)
        for (int x = 0; x < fill.width(); ++x) {
            Rgba got = shot.get_pixel(4 + x, 4 + y);
            if (fill.get_pixel(x, y).a == 255) {
                ASSERT_TRUE(near(got, {0, 255, 0, 255})) << x << "," << y;
                ++solid;
            } else if (fill.get_pixel(x, y).a == 0) {
                ASSERT_TRUE(near(got, {0, 0, 0, 255})) << x << "," << y;
            }
        }
    EXPECT_GT(solid, 0);
}

TEST_F(CanvasTextTest, RepeatedLabelIsLookedUpNotRendered) {
    // Empty text must cost neither a draw call nor a cache entry, even with an outline width.
    canvas->draw_text(*font, "", {0, 0}, colors::white, 2);
    EXPECT_EQ(canvas->draw_calls(), 0);
    EXPECT_EQ(font->cache_size(), 0u);

    for (int i = 0; i < 5; ++i) canvas->draw_text(*font, "Score", {2, 2}, colors::white);
    EXPECT_EQ(canvas->draw_calls(), 5);
    for (int i = 0; i < 5; ++i) canvas->draw_text(*font, "Score", {2, 20}, colors::white, 1);
    // The counter runs on through the frame, and outlined text takes two calls, outline and fill:
    // 5 + 5 * 2 = 15.
    EXPECT_EQ(canvas->draw_calls(), 15);
    // One entry per text and outline width: "Score" plain and "Score" with width 1.
    EXPECT_EQ(font->cache_size(), 2u);
}

// The cache outlives a renderer: text cached on one canvas still draws on the next.
TEST_F(CanvasTextTest, CachedTextDrawsOnANewRenderer) {
    canvas->draw_text(*font, "Again", {2, 2}, colors::white, 1, colors::white);
    int first = lit_pixels(canvas->read_pixels());
    EXPECT_GT(first, 0);
    // Destroys the first canvas before the second exists, while the font keeps its cache entry.
    canvas.reset();
    canvas = Canvas::create_offscreen(W, H, "software");
    ASSERT_NE(canvas, nullptr);
    canvas->begin_frame({}, colors::black);
    canvas->draw_text(*font, "Again", {2, 2}, colors::white, 1, colors::white);
    EXPECT_EQ(lit_pixels(canvas->read_pixels()), first);
    // Still one entry, so the second draw reused the key instead of adding another.
    EXPECT_EQ(font->cache_size(), 1u);
}

// Changing numbers from single characters look like the whole rendering
// and leave one cache entry per character, not per value.
TEST_F(CanvasTextTest, GlyphTextLooksLikeTheWholeTextAndCachesCharacters) {
    const std::string teks = "+12,345";
    EXPECT_NEAR(Canvas::glyph_text_width(*font, teks), font->measure(teks).x, 1.0f);
    canvas->draw_text(*font, teks, {8, 10}, Color(1, 0.5f, 0.3f), 3, Color(0, 0, 1));
    const Image utuh = canvas->read_pixels();
    canvas->begin_frame({}, colors::black);
    // Drops the whole-text entry left by draw_text, which would otherwise count towards the limit
    // below.
    font->clear_cache();
    // Draws +1000 to +1049; caching by value would leave 50 entries.
    for (int n = 0; n < 50; ++n) canvas->draw_glyph_text(*font, "+" + std::to_string(1000 + n), {8, 10}, colors::white, 3);
    EXPECT_LE(font->cache_size(), 11u);  // + and the ten digits
    // Wipes the 50 overlapping numbers so that only the text under comparison is on the canvas.
    canvas->begin_frame({}, colors::black);
    canvas->draw_glyph_text(*font, teks, {8, 10}, Color(1, 0.5f, 0.3f), 3, Color(0, 0, 1));
    const Image huruf = canvas->read_pixels();
    int beda = 0, tinta = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            tinta += !near(utuh.get_pixel(x, y), {0, 0, 0, 255});
            // The wider tolerance of 24 allows for small blending differences where separately
            // drawn characters meet.
            beda += !near(utuh.get_pixel(x, y), huruf.get_pixel(x, y), 24);
        }
    // Guards the ratio below: a blank canvas would give 0 differences out of 0 and pass.
    EXPECT_GT(tinta, 200);
    // Allows about 2% of the inked pixels to differ, rounded down: 430 inked pixels permit 8.
    EXPECT_LE(beda, tinta / 50) << beda << " of " << tinta << " inked pixels differ";
}
