// Canvas and Texture, checked on pixels read back from an off-screen render.
// Pixel tests use the software renderer, whose output is exact; the group
// tests also run on opengl when it is there, as it composites groups by
// another path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "mesin/canvas.h"
#include "mesin/font.h"
#include "mesin/texture.h"

namespace mesin {
// gtest finds this by argument-dependent lookup, so it has to live in the namespace of Rgba. The
// casts matter because a uint8_t would be streamed as a character.
void PrintTo(const Rgba& c, std::ostream* os) {
    *os << "rgba(" << (int)c.r << "," << (int)c.g << "," << (int)c.b << "," << (int)c.a << ")";
}
}  // namespace mesin

using namespace mesin;

namespace {

constexpr int W = 160, H = 120;
constexpr float kPi = 3.14159265f;
// The same background twice: as bytes to compare with pixels read back, and below as the Color
// given to begin_frame(). Change both together.
constexpr Rgba kBg8{51, 102, 153, 255};
const Color kBg = Color::rgba8(51, 102, 153);
constexpr Rgba kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kYellow{255, 255, 0, 255}, kBlack{0, 0, 0, 255};

// The last argument 0 keeps a value already set in the environment. The result can be null when
// the named renderer cannot be had, which the group tests use to skip.
std::unique_ptr<Canvas> offscreen(const std::string& driver = "software") {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return Canvas::create_offscreen(W, H, driver);
}

// `top` at opacity `a` over `bottom`.
Rgba mix(Rgba top, Rgba bottom, float a) {
    // White at 0.5 over a background channel of 51 gives 127.5 + 25.5 = 153. The result is given
    // alpha 255 because the background under it is opaque.
    auto ch = [a](uint8_t t, uint8_t b) { return (uint8_t)std::lround(t * a + b * (1 - a)); };
    return {ch(top.r, bottom.r), ch(top.g, bottom.g), ch(top.b, bottom.b), 255};
}

// The largest difference of the three colour channels; alpha is ignored. The bytes are promoted to
// int before subtracting, so a negative difference does not wrap.
int rgb_diff(Rgba a, Rgba b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

::testing::AssertionResult pixel_near(const Image& img, int x, int y, Rgba want, int tol = 2) {
    // Returning an AssertionResult lets EXPECT_TRUE print the position and both colours. The
    // default tolerance of 2 leaves room for rounding in blending.
    Rgba got = img.get_pixel(x, y);
    if (rgb_diff(got, want) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is "
                                         << ::testing::PrintToString(got) << ", want "
                                         << ::testing::PrintToString(want);
}

// Gives each test its own software canvas with a frame already begun on the background colour.
// Tests that loop over cases begin a frame again for each one, so nothing drawn for one case is
// left in the next.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = offscreen();
        ASSERT_NE(canvas, nullptr);
        canvas->begin_frame({}, kBg);
    }
    // Ends the frame before reading, because end_frame() also closes groups left open and puts
    // their content on the screen.
    Image finish() {
        canvas->end_frame();
        Image img = canvas->read_pixels();
        EXPECT_EQ(img.width(), W);
        EXPECT_EQ(img.height(), H);
        return img;
    }
    std::unique_ptr<Canvas> canvas;
};

// ---- textures under transforms ----

TEST_F(CanvasTest, TextureLandsWhereTheTransformPutsIt) {
    // Left half red, right half blue, so the mapping of texture coordinates
    // is checked along with the outline.
    Image img(40, 40, kRed);
    img.fill_rect({20, 0, 20, 40}, kBlue);
    auto tex = Texture::from_image(img);
    struct Case {
        const char* name;
        Transform2D xf;
    };
    const Case cases[] = {
        {"translate and scale", Transform2D::translation(30, 20) * Transform2D::scaling(2, 1.5f)},
        {"shear", Transform2D::from_axes({1, 0}, {-0.45f, 0.55f}, {70, 30})},
        {"rotation", Transform2D::translation(80, 10) * Transform2D::rotation(0.6f)},
        {"mirror", Transform2D::translation(120, 20) * Transform2D::scaling(-2, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas->begin_frame({}, kBg);
        canvas->push_transform(c.xf);
        canvas->draw_texture(*tex, {0, 0});
        canvas->pop_transform();
        // A texture is one submission whichever transform applies, sheared and mirrored ones
        // included.
        EXPECT_EQ(canvas->draw_calls(), 1);
        Image out = finish();
        // Every pixel whose centre maps clearly inside or outside the
        // texture (2.5 texels of margin) must show what is there.
        const Transform2D inv = c.xf.inverse();
        const float m = 2.5f;
        int reds = 0, blues = 0, bad = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // Maps the pixel centre back into texture coordinates. Under the first transform,
                // pixel (70, 50) becomes ((70.5 - 30) / 2, (50.5 - 20) / 1.5), about (20.3, 20.3).
                // That is too near the seam at 20 to expect either colour, so it is skipped.
                Vec2 l = inv.apply({x + 0.5f, y + 0.5f});
                Rgba want;
                if (l.x > m && l.x < 40 - m && l.y > m && l.y < 40 - m) {
                    if (l.x < 20 - m) want = kRed, ++reds;
                    else if (l.x > 20 + m) want = kBlue, ++blues;
                    else continue;
                } else if (l.x < -m || l.x > 40 + m || l.y < -m || l.y > 40 + m) {
                    want = kBg8;
                } else {
                    continue;
                }
                // Each wrong pixel is counted, but only the first five are printed, to keep a
                // failure readable.
                if (rgb_diff(out.get_pixel(x, y), want) > 0 && ++bad <= 5)
                    ADD_FAILURE() << ::testing::PrintToString(out.get_pixel(x, y)) << " at (" << x << "," << y
                                  << "), want " << ::testing::PrintToString(want);
            }
        EXPECT_EQ(bad, 0);
        // Guards against an empty pass: if the transform left few pixels to judge, zero bad ones
        // would prove little.
        EXPECT_GT(reds, 150);
        EXPECT_GT(blues, 150);
    }
}

TEST_F(CanvasTest, ColourModulationAndOpacity) {
    auto tex = Texture::from_image(Image(16, 16, kWhite));
    // Turns about the texture's own centre (8, 8), so the probes around the centre of each cell
    // stay inside the rotated square.
    const Transform2D turned =
        Transform2D::translation(8, 8) * Transform2D::rotation(0.3f) * Transform2D::translation(-8, -8);
    struct Case {
        const char* name;
        Color pushed;  // modulate pushed around the draw
        Color call;    // colour of the call
        bool rotated;  // textured quad instead of a copy
        Rgba want;
    };
    // One texture drawn with changing colours in one frame: a stale
    // modulation on the SDL texture would show in the next case.
    const Case cases[] = {
        {"call colour", colors::white, {1, 0, 0, 1}, false, kRed},
        {"call opacity", colors::white, {1, 1, 1, 0.5f}, false, mix(kWhite, kBg8, 0.5f)},
        {"pushed times call", {0.5f, 1, 1, 0.5f}, {1, 0, 1, 1}, false, mix({128, 0, 255, 255}, kBg8, 0.5f)},
        {"rotated", colors::white, {0, 1, 0, 0.5f}, true, mix(kGreen, kBg8, 0.5f)},
        {"copy after quad", colors::white, {1, 0, 0, 1}, false, kRed},
        {"rotated opaque", {0, 0, 1, 1}, colors::white, true, kBlue},
        {"white again", colors::white, colors::white, false, kWhite},
        {"only the opacity changes", colors::white, {1, 1, 1, 0.25f}, false, mix(kWhite, kBg8, 0.25f)},
        {"invisible", colors::white, {1, 1, 1, 0}, false, kBg8},
    };
    const int n = (int)std::size(cases);
    for (int i = 0; i < n; ++i) {
        // Lays the cases out in rows of four, 36 pixels apart: case 5 goes to column 1, row 1, at
        // (46, 46).
        Vec2 pos{10.0f + 36.0f * (i % 4), 10.0f + 36.0f * (i / 4)};
        // The pushed colour multiplies the call's. In "pushed times call", {0.5, 1, 1, 0.5} times
        // {1, 0, 1, 1} is {0.5, 0, 1, 0.5}: bytes (128, 0, 255) at half opacity.
        canvas->push_modulate(cases[i].pushed);
        canvas->push_transform(Transform2D::translation(pos.x, pos.y));
        if (cases[i].rotated) canvas->push_transform(turned);
        canvas->draw_texture(*tex, {0, 0}, cases[i].call);
        if (cases[i].rotated) canvas->pop_transform();
        canvas->pop_transform();
        canvas->pop_modulate();
    }
    Image out = finish();
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].name);
        // The centre of the 16-pixel texture, 8 in from its corner: (54, 54) for case 5. The
        // second probe, 5 left and 5 down, still lies within the turned square.
        int x = 18 + 36 * (i % 4), y = 18 + 36 * (i / 4);
        EXPECT_TRUE(pixel_near(out, x, y, cases[i].want));
        EXPECT_TRUE(pixel_near(out, x - 5, y + 5, cases[i].want));
    }
}

TEST_F(CanvasTest, TextureRegionSamplesItsSubRectangle) {
    Image img(40, 40, kRed);
    img.fill_rect({20, 0, 20, 20}, kGreen);
    img.fill_rect({0, 20, 20, 20}, kBlue);
    img.fill_rect({20, 20, 20, 20}, kYellow);
    auto tex = Texture::from_image(img);
    struct Case {
        const char* name;
        Rect src;
        float angle;  // 0: copy path
        Rgba want;
    };
    const Case cases[] = {
        {"top right", {20, 0, 20, 20}, 0, kGreen},
        {"bottom left", {0, 20, 20, 20}, 0, kBlue},
        {"bottom right, rotated", {20, 20, 20, 20}, 0.4f, kYellow},
        {"top left, fractional", {0.5f, 0.5f, 19, 19}, 0, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas->begin_frame({}, kBg);
        canvas->push_transform(Transform2D::translation(60, 40) * Transform2D::rotation(c.angle));
        canvas->draw_texture_region(*tex, {0, 0, 30, 30}, c.src);
        canvas->pop_transform();
        Image out = finish();
        const Transform2D xf = Transform2D::translation(60, 40) * Transform2D::rotation(c.angle);
        // Four probes 3 units in from the corners, plus the middle. With tolerance 0, colour
        // bleeding in from a neighbouring quadrant at these points would fail.
        for (Vec2 l : {Vec2{3, 3}, Vec2{27, 3}, Vec2{3, 27}, Vec2{27, 27}, Vec2{15, 15}}) {
            Vec2 p = xf.apply(l);
            EXPECT_TRUE(pixel_near(out, (int)p.x, (int)p.y, c.want, 0));
        }
    }

    // A region reaching past the texture draws only what lies inside it, in
    // proportion: here the top-left quarter of the destination.
    canvas->begin_frame({}, kBg);
    // The source spans 30 to 50 on a texture that ends at 40, so half of each axis remains. The
    // destination shrinks to match, to 60..80 by 40..60.
    canvas->draw_texture_region(*tex, {60, 40, 40, 40}, {30, 30, 20, 20});
    Image out = finish();
    EXPECT_TRUE(pixel_near(out, 65, 45, kYellow, 0));
    EXPECT_TRUE(pixel_near(out, 78, 58, kYellow, 0));
    EXPECT_TRUE(pixel_near(out, 82, 50, kBg8, 0));
    EXPECT_TRUE(pixel_near(out, 65, 62, kBg8, 0));
}

TEST_F(CanvasTest, MipmapLevelFollowsTheDrawnScale) {
    // One-pixel checkerboard: averaged it is grey; sampled by nearest at a
    // quarter it collapses to one of its two colours.
    Image board(64, 64, kBlack);
    // Starting at y & 1 shifts each odd row by one, so a pixel is white where x + y is even.
    for (int y = 0; y < 64; ++y)
        for (int x = (y & 1); x < 64; x += 2) board.set_pixel(x, y, kWhite);
    auto mipped = Texture::from_image(board, {.mipmaps = true});
    auto plain = Texture::from_image(board);
    // Grey accepts only the average of black and white, Board the exact pattern, and Solid either
    // pure colour, since unfiltered sampling never mixes the two.
    enum Expect { Grey, Board, Solid };
    struct Case {
        const char* name;
        const Texture* tex;
        float size;
        float angle;
        Expect expect;
    };
    // 19.2 / 64 is 0.3, which lies between the half and the quarter level. The half level is grey
    // already, as each of its texels averages two white and two black pixels.
    const Case cases[] = {
        {"quarter size uses a small level", mipped.get(), 16, 0, Grey},
        {"quarter size, rotated", mipped.get(), 16, 0.3f, Grey},
        {"0.3 scale takes the half level", mipped.get(), 19.2f, 0, Grey},
        {"full size uses level 0", mipped.get(), 64, 0, Board},
        {"no mipmaps", plain.get(), 16, 0, Solid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas->begin_frame({}, kBg);
        const Transform2D xf = Transform2D::translation(40, 20) * Transform2D::rotation(c.angle);
        canvas->push_transform(xf);
        canvas->draw_texture_rect(*c.tex, {0, 0, c.size, c.size});
        canvas->pop_transform();
        Image out = finish();
        int bad = 0;
        // Skips a border of 3 units, where a rotated edge would mix with the background.
        for (int ly = 3; ly < (int)c.size - 3; ++ly)
            for (int lx = 3; lx < (int)c.size - 3; ++lx) {
                Vec2 p = xf.apply({lx + 0.5f, ly + 0.5f});
                Rgba got = out.get_pixel((int)p.x, (int)p.y);
                bool ok = false;
                if (c.expect == Grey) ok = rgb_diff(got, {128, 128, 128, 255}) <= 4;
                // Subtracting the translation (40, 20) gives the board's own pixel. This works
                // only because the Board case is not rotated.
                if (c.expect == Board) ok = got == board.get_pixel((int)p.x - 40, (int)p.y - 20);
                if (c.expect == Solid) ok = got == kWhite || got == kBlack;
                if (!ok && ++bad <= 3) ADD_FAILURE() << ::testing::PrintToString(got) << " at " << p.x << "," << p.y;
            }
        EXPECT_EQ(bad, 0);
    }
    // The levels are 64, 32, 16, 8, 4, 2 and 1, which makes seven.
    EXPECT_EQ(mipped->level_count(), 7);  // 64 down to 1
}

// ---- shapes ----

struct Probe {
    int x, y;
    enum Kind { In, Out, Edge } kind;  // Edge: partly covered
};
// A drawing and the pixels that judge it. The callback gets a fresh frame with an identity
// transform, so its coordinates are pixels.
struct ShapeCase {
    const char* name;
    std::function<void(Canvas&)> draw;
    std::vector<Probe> probes;
};

TEST_F(CanvasTest, ShapesCoverWhatTheyShould) {
    using P = Probe;
    const Color w = colors::white;
    // The arms span x 20..60 and 100..140, the bar joins them at y 80..100, and the notch between
    // them must stay empty.
    const std::vector<Vec2> u_shape = {{20, 20}, {60, 20}, {60, 80}, {100, 80}, {100, 20}, {140, 20}, {140, 100}, {20, 100}};
    // The same outline walked backwards; filling must not depend on the winding.
    const std::vector<Vec2> u_reversed(u_shape.rbegin(), u_shape.rend());
    // Probes of the U: both arms and the bar in; the notch out, also where
    // a fan from the first point would have covered it.
    const std::vector<Probe> u_probes = {{40, 50, P::In}, {120, 50, P::In}, {80, 90, P::In},
                                         {80, 50, P::Out}, {80, 74, P::Out}, {80, 25, P::Out}};
    // (50, 20) and (20, 40) lie on straight sides. Three points in a line make a triangle without
    // area, which splitting the polygon has to cope with.
    const std::vector<Vec2> flat_sides = {{20, 20}, {50, 20}, {80, 20}, {80, 60}, {20, 60}, {20, 40}};
    const std::vector<Vec2> corner = {{20, 20}, {80, 20}, {80, 90}};
    // The side from (80, 100) back to (30, 30) passes (55, 65). That probe is in for the closed
    // line and out for the open one.
    const std::vector<Vec2> triangle = {{30, 30}, {130, 30}, {80, 100}};
    // Circle strokes lie inside the radius: radius 30 with width 6 covers distances 24 to 30, so
    // row 33 is in at 26.5 and row 28 is out at 31.5. Angles start on the right and turn
    // downwards, so a quarter arc from 0 passes (101, 81) and not (101, 38).
    const ShapeCase cases[] = {
        {"fill_rect", [&](Canvas& c) { c.fill_rect({20, 30, 50, 40}, w); },
         {{21, 31, P::In}, {68, 68, P::In}, {18, 50, P::Out}, {72, 50, P::Out}, {40, 28, P::Out}, {40, 72, P::Out}}},
        {"stroke_rect inside the outline", [&](Canvas& c) { c.stroke_rect({20, 20, 80, 60}, w, 4); },
         {{21, 50, P::In}, {23, 50, P::In}, {60, 21, P::In}, {98, 50, P::In}, {60, 78, P::In},
          {60, 50, P::Out}, {26, 50, P::Out}, {18, 50, P::Out}}},
        {"fill_rounded_rect", [&](Canvas& c) { c.fill_rounded_rect({20, 20, 80, 60}, 20, w); },
         {{21, 50, P::In}, {60, 21, P::In}, {30, 30, P::In}, {40, 40, P::In},
          {21, 21, P::Out}, {99, 79, P::Out}, {98, 21, P::Out}}},
        {"stroke_rounded_rect", [&](Canvas& c) { c.stroke_rounded_rect({20, 20, 80, 60}, 20, w, 4); },
         {{21, 50, P::In}, {60, 21, P::In}, {27, 27, P::In}, {21, 21, P::Out}, {60, 50, P::Out}, {31, 31, P::Out}}},
        {"fill_circle", [&](Canvas& c) { c.fill_circle({80, 60}, 30, w); },
         {{80, 60, P::In}, {80, 32, P::In}, {108, 60, P::In}, {57, 37, P::Out}, {80, 28, P::Out}, {111, 60, P::Out}}},
        {"stroke_circle", [&](Canvas& c) { c.stroke_circle({80, 60}, 30, w, 6); },
         {{80, 33, P::In}, {108, 60, P::In}, {80, 60, P::Out}, {80, 40, P::Out}, {80, 28, P::Out}}},
        {"draw_arc turns clockwise on screen", [&](Canvas& c) { c.draw_arc({80, 60}, 30, 0, kPi / 2, w, 6); },
         {{101, 81, P::In}, {109, 62, P::In}, {82, 89, P::In}, {101, 38, P::Out}, {58, 81, P::Out}, {80, 60, P::Out}}},
        {"concave polygon", [&](Canvas& c) { c.fill_polygon(u_shape, w); }, u_probes},
        {"concave polygon, other winding", [&](Canvas& c) { c.fill_polygon(u_reversed, w); }, u_probes},
        {"polygon with points along its sides", [&](Canvas& c) { c.fill_polygon(flat_sides, w); },
         {{50, 40, P::In}, {22, 22, P::In}, {78, 58, P::In}, {22, 58, P::In}, {50, 62, P::Out}, {82, 40, P::Out}}},
        {"thick polyline with a miter", [&](Canvas& c) { c.draw_polyline(corner, w, 8); },
         {{50, 20, P::In}, {50, 17, P::In}, {80, 60, P::In}, {77, 60, P::In}, {83, 17, P::In},
          {50, 26, P::Out}, {50, 13, P::Out}, {86, 60, P::Out}, {50, 50, P::Out}, {80, 95, P::Out}, {15, 20, P::Out}}},
        {"closed polyline", [&](Canvas& c) { c.draw_polyline(triangle, w, 4, false, true); },
         {{80, 30, P::In}, {55, 65, P::In}, {80, 53, P::Out}}},
        {"open polyline", [&](Canvas& c) { c.draw_polyline(triangle, w, 4); },
         {{80, 30, P::In}, {105, 65, P::In}, {55, 65, P::Out}}},
        {"antialiased polyline", [&](Canvas& c) {
             // Width 5 around y = 60 covers 57.5 to 62.5: rows 58 to 61 are full, rows 57 and 62
             // are half covered.
             const Vec2 line[] = {{20, 60}, {140, 60}};
             c.draw_polyline(line, w, 5, true);
         },
         {{80, 60, P::In}, {80, 58, P::In}, {80, 61, P::In}, {80, 57, P::Edge}, {80, 62, P::Edge},
          {80, 55, P::Out}, {80, 65, P::Out}}},
        {"antialiased circle", [&](Canvas& c) { c.fill_circle({80, 60}, 30.5f, w, true); },
         {{80, 60, P::In}, {108, 60, P::In}, {110, 60, P::Edge}, {112, 60, P::Out}}},
        {"antialiased rounded rect", [&](Canvas& c) { c.fill_rounded_rect({20.5f, 20, 80, 60}, 10, w, true); },
         {{60, 50, P::In}, {20, 50, P::Edge}, {18, 50, P::Out}, {21, 21, P::Out}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        canvas->begin_frame({}, kBg);
        c.draw(*canvas);
        // Concave fills, strokes with joins and antialiased edges must each go out as one
        // submission too.
        EXPECT_EQ(canvas->draw_calls(), 1);
        Image out = finish();
        for (const Probe& p : c.probes) {
            Rgba got = out.get_pixel(p.x, p.y);
            if (p.kind == Probe::In) {
                EXPECT_TRUE(pixel_near(out, p.x, p.y, kWhite)) << "should be filled";
            } else if (p.kind == Probe::Out) {
                EXPECT_TRUE(pixel_near(out, p.x, p.y, kBg8)) << "should be empty";
            } else {
                // Partly covered means clearly apart from both colours, so neither a hard edge nor
                // an empty pixel passes.
                EXPECT_TRUE(rgb_diff(got, kWhite) > 20 && rgb_diff(got, kBg8) > 20)
                    << "(" << p.x << "," << p.y << ") should be partly covered: " << ::testing::PrintToString(got);
            }
        }
    }
}

TEST_F(CanvasTest, ShapesFollowTheTransform) {
    // A circle under a non-uniform scale becomes an ellipse; a rectangle
    // under rotation a diamond.
    canvas->push_transform(Transform2D::translation(40, 60) * Transform2D::scaling(2, 1));
    canvas->fill_circle({0, 0}, 15, colors::white);
    canvas->pop_transform();
    canvas->push_transform(Transform2D::translation(120, 60) * Transform2D::rotation(kPi / 4));
    // The square's half side of 15 puts the diamond's tips 15 * 1.414, about 21, from the centre.
    canvas->fill_rect({-15, -15, 30, 30}, colors::white);
    canvas->pop_transform();
    Image out = finish();
    EXPECT_TRUE(pixel_near(out, 40 + 27, 60, kWhite));  // along x: radius 30
    EXPECT_TRUE(pixel_near(out, 40, 60 - 18, kBg8));    // along y: radius 15
    EXPECT_TRUE(pixel_near(out, 120, 60 - 19, kWhite));  // diamond tip at 21
    // Inside the unrotated square, but outside the diamond: 13 + 13 = 26 is more than 21.
    EXPECT_TRUE(pixel_near(out, 120 + 13, 60 - 13, kBg8));
}

// ---- clip ----

TEST_F(CanvasTest, ClipKeepsDrawingInsideAndNests) {
    // Logical coordinates at twice the pixels; the clip is in current
    // coordinates: (10+10, 5+10) .. (10+40, 5+30) logical = (40,30)..(100,70) px.
    canvas->begin_frame(Transform2D::scaling(2, 2), kBg);
    canvas->push_transform(Transform2D::translation(10, 5));
    canvas->push_clip({10, 10, 30, 20});
    canvas->fill_rect({-100, -100, 1000, 1000}, colors::white);
    {
        // The scope pops its clip at the end of the block, so the query after it sees the outer
        // clip again.
        ClipScope inner(*canvas, {30, 0, 100, 100});  // x from 80 px: meets the outer clip at 80..100
        canvas->fill_rect({-100, -100, 1000, 1000}, {1, 0, 0, 1});
    }
    IRect clip{};
    ASSERT_TRUE(canvas->clip_rect(&clip));
    // The outer clip in output pixels, as position and size: x 40..100 and y 30..70, after both
    // the translation and the scale of 2.
    EXPECT_EQ(clip, (IRect{40, 30, 60, 40}));
    canvas->pop_clip();
    // With no clip pushed the answer is false, and the out pointer may be null.
    EXPECT_FALSE(canvas->clip_rect(nullptr));
    canvas->push_clip({100, 0, 10, 10});  // off the output: nothing is drawn
    canvas->fill_rect({-100, -100, 1000, 1000}, {0, 1, 0, 1});
    canvas->pop_clip();
    canvas->pop_transform();
    canvas->fill_rect({0, 0, 5, 5}, {0, 0, 1, 1});  // unclipped again: (0,0)..(10,10) px
    Image out = finish();
    EXPECT_TRUE(pixel_near(out, 41, 31, kWhite));
    EXPECT_TRUE(pixel_near(out, 78, 68, kWhite));
    EXPECT_TRUE(pixel_near(out, 81, 31, kRed));
    EXPECT_TRUE(pixel_near(out, 99, 69, kRed));
    // The first four probes sit just beyond each edge of the clip. The right and bottom edges are
    // exclusive: x = 99 is inside and x = 100 is not.
    const std::pair<int, int> outside[] = {{39, 50}, {100, 50}, {60, 29}, {60, 70}, {120, 100}, {150, 5}};
    for (auto [x, y] : outside) EXPECT_TRUE(pixel_near(out, x, y, kBg8));
    EXPECT_TRUE(pixel_near(out, 5, 5, kBlue));
}

// ---- groups, on every renderer at hand ----

class CanvasGroupTest : public ::testing::TestWithParam<std::string> {
protected:
    // A missing opengl renderer skips the test, but a missing software renderer is a failure,
    // because that one has to exist.
    void SetUp() override {
        canvas = offscreen(GetParam());
        if (!canvas && GetParam() != "software") GTEST_SKIP() << GetParam() << " renderer not available";
        ASSERT_NE(canvas, nullptr);
    }
    // Runs one whole frame on the same canvas each time, so group targets pooled in one call can
    // come back in the next. Several tests below depend on that.
    Image frame(const std::function<void(Canvas&)>& draw) {
        canvas->begin_frame({}, kBg);
        draw(*canvas);
        canvas->end_frame();
        return canvas->read_pixels();
    }
    std::unique_ptr<Canvas> canvas;
};

TEST_P(CanvasGroupTest, OverlappingShapesDoNotAddUp) {
    const Color col{0.9f, 0.2f, 0.1f, 1};
    Image out = frame([&](Canvas& c) {
        c.begin_group();
        c.fill_rect({20, 20, 60, 50}, col);
        c.fill_circle({90, 60}, 30, col);
        c.end_group(0.32f);
    });
    // The red channel becomes 230 * 0.32 + 51 * 0.68, about 108. Drawn one by one at that opacity,
    // the overlap would be blended twice and reach about 147.
    const Rgba want = mix({230, 51, 26, 255}, kBg8, 0.32f);
    EXPECT_TRUE(pixel_near(out, 70, 60, want, 3)) << "overlap";
    EXPECT_TRUE(pixel_near(out, 30, 30, want, 3)) << "rectangle alone";
    EXPECT_TRUE(pixel_near(out, 110, 60, want, 3)) << "circle alone";
    // An exact match: within the group the two shapes have merged into one flat colour before the
    // opacity is applied.
    EXPECT_EQ(out.get_pixel(70, 60), out.get_pixel(30, 30));
    EXPECT_TRUE(pixel_near(out, 10, 10, kBg8, 0));
    EXPECT_TRUE(pixel_near(out, 150, 110, kBg8, 0));
}

TEST_P(CanvasGroupTest, GroupMatchesDirectDrawingOfTheSameContent) {
    const Color half_red{1, 0, 0, 0.5f}, half_green{0, 1, 0, 0.5f};
    Image soft(16, 16, {255, 255, 255, 128});
    auto tex = Texture::from_image(soft);
    struct Case {
        const char* name;
        std::function<void(Canvas&)> grouped, direct;
    };
    // Each case draws the same content through a group and directly. The danger is applying alpha
    // twice, once in the group's target and again when compositing. Half red over a background red
    // of 51 should give 153; applied twice it would give about 89.
    const Case cases[] = {
        {"semi-transparent shape at opacity 1",
         [&](Canvas& c) { c.begin_group(); c.fill_rect({20, 20, 60, 40}, half_red); c.end_group(1); },
         [&](Canvas& c) { c.fill_rect({20, 20, 60, 40}, half_red); }},
        {"semi-transparent layers",
         [&](Canvas& c) {
             c.begin_group();
             c.fill_rect({20, 20, 60, 40}, half_red);
             c.fill_rect({50, 40, 60, 40}, half_green);
             c.end_group(1);
         },
         [&](Canvas& c) {
             c.fill_rect({20, 20, 60, 40}, half_red);
             c.fill_rect({50, 40, 60, 40}, half_green);
         }},
        {"nested opacities multiply",
         [&](Canvas& c) {
             c.begin_group();
             c.begin_group();
             c.fill_rect({20, 20, 60, 40}, colors::white);
             c.end_group(0.5f);
             c.end_group(0.5f);
         },
         [&](Canvas& c) { c.fill_rect({20, 20, 60, 40}, {1, 1, 1, 0.25f}); }},
        {"composite modulate",
         [&](Canvas& c) { c.begin_group(); c.fill_rect({20, 20, 60, 40}, colors::white); c.end_group(0.5f, {1, 0, 0, 1}); },
         [&](Canvas& c) { c.fill_rect({20, 20, 60, 40}, half_red); }},
        {"half transparent texture",
         [&](Canvas& c) { c.begin_group(); c.draw_texture_rect(*tex, {30, 30, 64, 64}); c.end_group(0.6f); },
         [&](Canvas& c) { c.draw_texture_rect(*tex, {30, 30, 64, 64}, {1, 1, 1, 0.6f}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image a = frame(c.grouped), b = frame(c.direct);
        ASSERT_EQ(a.width(), b.width());
        int worst = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) worst = std::max(worst, rgb_diff(a.get_pixel(x, y), b.get_pixel(x, y)));
        // A few steps of rounding are allowed, as the group blends in two passes and the direct
        // drawing in one.
        EXPECT_LE(worst, 3);
    }
}

TEST_P(CanvasGroupTest, PooledTargetsStartTransparent) {
    // Only leaves a white square behind in the pooled target; the image is not needed.
    frame([](Canvas& c) {
        c.begin_group();
        c.fill_rect({10, 10, 40, 40}, colors::white);
        c.end_group(1);
    });
    // The next frame and a second group of the same frame reuse the target.
    Image out = frame([](Canvas& c) {
        c.begin_group();
        c.fill_rect({100, 10, 40, 40}, colors::white);
        c.end_group(0.5f);
        c.begin_group();
        c.fill_rect({10, 70, 40, 40}, colors::white);
        c.end_group(1);
    });
    EXPECT_TRUE(pixel_near(out, 30, 30, kBg8, 0)) << "last frame's group";
    // White at half opacity over 51 gives 153. If the second group still held this square,
    // blending it again would show.
    EXPECT_TRUE(pixel_near(out, 120, 30, mix(kWhite, kBg8, 0.5f), 3)) << "first group composited once";
    EXPECT_TRUE(pixel_near(out, 30, 90, kWhite, 0));
}

TEST_P(CanvasGroupTest, GroupUsedAgainShowsNothingOfItsLastUse) {
    frame([](Canvas& c) {
        c.begin_group();
        // Covers 40..70 on both axes, so the probe at (50, 50) lands in what would be left over.
        c.fill_rect({40, 40, 30, 30}, colors::white);
        c.end_group(1);
    });
    // Specks in the cells the square covered: those cells are composited
    // again, and must have been made transparent in between.
    Image out = frame([](Canvas& c) {
        c.begin_group();
        c.fill_rect({33, 33, 2, 2}, colors::white);
        c.fill_rect({66, 66, 2, 2}, colors::white);
        c.end_group(1);
    });
    EXPECT_TRUE(pixel_near(out, 50, 50, kBg8, 0)) << "last frame's square";
    EXPECT_TRUE(pixel_near(out, 34, 34, kWhite, 0));
    EXPECT_TRUE(pixel_near(out, 67, 67, kWhite, 0));
    // Content across cell edges is composited whole, the rest not at all.
    out = frame([](Canvas& c) {
        c.begin_group();
        c.fill_rect({28, 28, 40, 6}, colors::white);
        c.fill_circle({120, 90}, 10, colors::white);
        c.end_group(0.5f);
    });
    const Rgba half = mix(kWhite, kBg8, 0.5f);
    // The probes sit in pairs on either side of x = 32 and x = 64, and at both ends of the bar, so
    // a seam or a dropped cell at those edges would show.
    for (int x : {28, 31, 32, 63, 64, 67}) EXPECT_TRUE(pixel_near(out, x, 30, half, 3)) << x;
    EXPECT_TRUE(pixel_near(out, 120, 90, half, 3));
    // The bar ends at x = 68, so this pixel lies just past it.
    EXPECT_TRUE(pixel_near(out, 69, 30, kBg8, 0));
    EXPECT_TRUE(pixel_near(out, 50, 50, kBg8, 0));
}

TEST_P(CanvasGroupTest, LayerCompositedLaterMatchesAGroupDrawnThere) {
    const Color col{0.9f, 0.2f, 0.1f, 1};
    auto shapes = [&](Canvas& c) {
        c.fill_rect({20, 20, 60, 50}, col);
        c.fill_circle({90, 60}, 30, col);
    };
    // Drawn beneath the shapes in both versions. In the layer version it is issued after the
    // shapes are recorded, so matching images prove that the layer lands where draw_layer() is
    // called.
    auto under = [](Canvas& c) { c.fill_rect({0, 50, W, 30}, {0.1f, 0.8f, 0.2f, 1}); };
    auto over = [](Canvas& c) { c.fill_rect({70, 0, 10, H}, colors::white); };
    const Image group = frame([&](Canvas& c) {
        under(c);
        c.begin_group();
        shapes(c);
        c.end_group(0.4f, {1, 1, 0.5f, 1});
        over(c);
    });
    const Image layer = frame([&](Canvas& c) {
        c.begin_group();
        shapes(c);
        // Closes the group without compositing it and returns an id for drawing it later. The
        // group is off the stack at once, so what follows goes straight to the frame.
        const int id = c.end_layer();
        EXPECT_EQ(c.group_depth(), 0);
        under(c);
        c.draw_layer(id, 0.4f, {1, 1, 0.5f, 1});
        c.draw_layer(id, 0.4f, {1, 1, 0.5f, 1});  // once only
        c.draw_layer(id + 1, 1);                   // no such layer
        over(c);
    });
    int worst = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) worst = std::max(worst, rgb_diff(group.get_pixel(x, y), layer.get_pixel(x, y)));
    // No tolerance here: a layer must come out pixel for pixel like a group with the same opacity
    // and tint.
    EXPECT_EQ(worst, 0);

    // Under the clip of the moment it is drawn; a layer left undrawn shows
    // nothing, and the next group does not see it.
    Image out = frame([&](Canvas& c) {
        c.begin_group();
        c.fill_rect({10, 10, 100, 60}, colors::white);
        const int id = c.end_layer();
        c.begin_group();
        c.fill_rect({10, 90, 20, 20}, colors::white);
        c.end_layer();
        c.push_clip({0, 0, 40, H});
        // The content reaches from x = 10 to 110, but only the part below x = 40 appears, because
        // the clip counts when the layer is drawn and not when it was recorded.
        c.draw_layer(id, 1);
        c.pop_clip();
    });
    EXPECT_TRUE(pixel_near(out, 20, 20, kWhite, 0));
    EXPECT_TRUE(pixel_near(out, 60, 20, kBg8, 0)) << "outside the clip";
    EXPECT_TRUE(pixel_near(out, 20, 100, kBg8, 0)) << "never drawn";
    out = frame([](Canvas& c) {
        // Two nested groups need two targets at once, as the two layers of the last frame did. The
        // small squares give each something to composite, and the probes below look for the old
        // content.
        c.begin_group();
        c.fill_rect({100, 100, 4, 4}, colors::white);
        c.begin_group();
        c.fill_rect({12, 12, 4, 4}, colors::white);
        c.end_group(1);
        c.end_group(1);
    });
    EXPECT_TRUE(pixel_near(out, 20, 20, kBg8, 0));
    EXPECT_TRUE(pixel_near(out, 20, 100, kBg8, 0));
    EXPECT_TRUE(pixel_near(out, 14, 14, kWhite, 0));
}

// A kept layer is recorded once and composited in later frames. The reference image draws the same
// shapes in an ordinary group, and the test then follows the layer through being drawn anew,
// released, offered to another canvas and outliving its own.
TEST_P(CanvasGroupTest, KeptLayerCompositedInLaterFramesMatchesAGroupDrawnThere) {
    const Color col{0.9f, 0.2f, 0.1f, 1};
    auto shapes = [&](Canvas& c) {
        c.fill_rect({20, 20, 60, 50}, col);
        c.fill_circle({90, 60}, 30, col);
    };
    auto under = [](Canvas& c) { c.fill_rect({0, 50, W, 30}, {0.1f, 0.8f, 0.2f, 1}); };
    const Image group = frame([&](Canvas& c) {
        under(c);
        c.begin_group();
        shapes(c);
        c.end_group(0.4f);
    });
    KeptLayer k;
    // A new layer holds nothing yet, so it belongs to no canvas.
    EXPECT_FALSE(k.valid(*canvas));
    // This frame only records: begin_kept() and end_kept() bracket the drawing, and nothing
    // reaches the screen until draw_kept().
    frame([&](Canvas& c) {
        c.begin_kept(k);
        shapes(c);
        c.end_kept(k);
        EXPECT_EQ(c.group_depth(), 0);
    });
    ASSERT_TRUE(k.valid(*canvas));
    // Two later frames, with groups and layers of their own in between:
    // the kept target is not handed out to them.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Image later = frame([&](Canvas& c) {
            c.begin_group();
            // White over the whole output would wipe out the kept shapes if this layer had been
            // given their target.
            c.fill_rect({0, 0, W, H}, colors::white);
            const int id = c.end_layer();
            c.begin_group();
            c.fill_rect({0, 0, W, H}, colors::white);
            // At opacity 0 the group takes up a target but leaves no trace in the image.
            c.end_group(0);
            under(c);
            c.draw_kept(k, 0.4f);
            c.draw_layer(id, 0);
        });
        int worst = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) worst = std::max(worst, rgb_diff(group.get_pixel(x, y), later.get_pixel(x, y)));
        // Exact in both rounds, so compositing neither wears out nor alters what was kept.
        EXPECT_EQ(worst, 0);
    }
    // Drawn anew, it holds only the new drawing.
    Image out = frame([&](Canvas& c) {
        // Recording again into a valid layer must clear it first; the probe at (30, 30) looks for
        // the earlier rectangle. It is also drawn in the same frame that records it.
        c.begin_kept(k);
        c.fill_rect({120, 90, 10, 10}, colors::white);
        c.end_kept(k);
        c.draw_kept(k, 1);
    });
    EXPECT_TRUE(pixel_near(out, 125, 95, kWhite, 0));
    EXPECT_TRUE(pixel_near(out, 30, 30, kBg8, 0)) << "the last drawing";
    // Let go, it draws nothing; another canvas never sees it as its own.
    k.reset();
    // After reset() the layer is back to holding nothing, and drawing it is allowed and does
    // nothing.
    EXPECT_FALSE(k.valid(*canvas));
    out = frame([&](Canvas& c) { c.draw_kept(k, 1); });
    EXPECT_TRUE(pixel_near(out, 125, 95, kBg8, 0));
    frame([&](Canvas& c) {
        c.begin_kept(k);
        c.fill_rect({10, 10, 10, 10}, colors::white);
        c.end_kept(k);
    });
    std::unique_ptr<Canvas> other = offscreen(GetParam());
    ASSERT_NE(other, nullptr);
    // Validity is asked per canvas: the layer's target belongs to the renderer that made it, even
    // when both canvases use the same driver.
    EXPECT_FALSE(k.valid(*other));
    EXPECT_TRUE(k.valid(*canvas));
    // The canvas going first leaves the layer harmless.
    canvas.reset();
    // The first canvas is gone and its pointer is null, so only the other one can be asked. The
    // reset that follows must cope with an owner that no longer exists.
    EXPECT_FALSE(k.valid(*other));
    k.reset();
}

// The renderer name becomes the test's suffix, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Renderers, CanvasGroupTest, ::testing::Values("software", "opengl"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

// ---- fingerprints ----

TEST_F(CanvasTest, FingerprintFollowsWhatWouldBeDrawnAndSubmitsNothing) {
    // Two textures with equal pixels: the fingerprint must tell them apart by identity, not by
    // content.
    auto a = Texture::from_image(Image(8, 8, {255, 0, 0, 255}));
    auto b = Texture::from_image(Image(8, 8, {255, 0, 0, 255}));  // the same pixels, another texture
    const std::shared_ptr<Font> f = Font::interface_font(12);
    // May be null where the font is not installed. The scenes then leave out their text and the
    // other checks still run.
    const Font* font = f.get();
    // The scene with its texture, place and shape colour.
    auto scene_of = [&](const Texture& t, Vec2 at, Color shape) {
        // The texture is captured by reference, so it must outlive the callback; a and b live to
        // the end of the test. Place and colour are copied.
        return [&t, at, shape, font](Canvas& c) {
            c.draw_texture(t, at);
            c.fill_rect({30, 30, 20, 10}, shape);
            if (font) c.draw_text(*font, "Ani", {40, 60}, colors::white);
        };
    };
    const Color green{0, 1, 0, 1};
    const std::function<void(Canvas&)> scene = scene_of(*a, {10, 10}, green);
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
    };
    const Case changed[] = {
        {"other texture", scene_of(*b, {10, 10}, green)},
        {"moved a pixel", scene_of(*a, {11, 10}, green)},
        {"shape colour", scene_of(*a, {10, 10}, {0, 1, 0, 0.5f})},
        {"under a transform", [&](Canvas& c) { TransformScope t(c, Transform2D::scaling(2, 2)); scene(c); }},
        {"under a clip", [&](Canvas& c) { ClipScope k(c, {0, 0, 100, 100}); scene(c); }},
        {"under a tint", [&](Canvas& c) { ModulateScope m(c, {1, 1, 1, 0.5f}); scene(c); }},
        {"in another order",
         [&](Canvas& c) {
             // The same calls with the first two swapped. The square and the rectangle do not
             // overlap, so the picture would be the same, yet the order must still count.
             c.fill_rect({30, 30, 20, 10}, green);
             c.draw_texture(*a, {10, 10});
             if (font) c.draw_text(*font, "Ani", {40, 60}, colors::white);
         }},
    };
    // Runs the drawing between the begin and end calls and returns its fingerprint instead of
    // rendering it.
    auto sidik = [&](const std::function<void(Canvas&)>& draw) {
        canvas->begin_fingerprint();
        draw(*canvas);
        return canvas->end_fingerprint();
    };
    const uint64_t base = sidik(scene);
    // Repeating the scene must give the same value, so nothing may carry over from one fingerprint
    // to the next.
    EXPECT_EQ(sidik(scene), base);
    if (font) {
        const uint64_t text = sidik([&](Canvas& c) { scene(c); c.draw_text(*font, "Budi", {40, 80}, colors::white); });
        EXPECT_NE(text, base) << "more text";
    }
    for (const Case& c : changed) EXPECT_NE(sidik(c.draw), base) << c.name;
    // The frame begun in SetUp is still open, so a call that slipped through would be counted here
    // and seen in the image below.
    EXPECT_EQ(canvas->draw_calls(), 0);
    const Image out = finish();
    EXPECT_TRUE(pixel_near(out, 12, 12, kBg8, 0)) << "nothing was drawn";
    EXPECT_TRUE(pixel_near(out, 35, 35, kBg8, 0));
}

// ---- frame bookkeeping ----

TEST_F(CanvasTest, UnbalancedCallsAreRepairedAtTheEndOfTheFrame) {
    // Three pops on empty stacks and an end_group() without a group: all must be ignored rather
    // than upset the frame.
    canvas->pop_transform();
    canvas->pop_clip();
    canvas->pop_modulate();
    canvas->end_group(1);
    canvas->begin_group();
    canvas->push_clip({0, 0, 80, 120});
    // Pushed after the clip, so it moves the rectangle to x 15..115 but leaves the clip at 0..80.
    // That puts (20, 20) in and (90, 20) out.
    canvas->push_transform(Transform2D::translation(5, 5));
    canvas->fill_rect({10, 10, 100, 20}, colors::white);
    Image out = finish();  // closes the group onto the screen
    EXPECT_EQ(canvas->group_depth(), 0);
    // Back to the identity that begin_frame() was given, although the pushed translation was not
    // popped.
    EXPECT_EQ(canvas->transform(), Transform2D{});
    EXPECT_TRUE(pixel_near(out, 20, 20, kWhite, 0));
    EXPECT_TRUE(pixel_near(out, 90, 20, kBg8, 0));  // the clip held until the end
    EXPECT_EQ(canvas->output_size(), (Vec2{W, H}));
}

TEST_F(CanvasTest, DrawsOutsideTheTargetOrClipAreNotSubmitted) {
    // Comparisons with NaN are false, so a plain "is it outside" check would let such a position
    // through.
    const float nan = std::nanf("");
    auto tex = Texture::from_image(Image(16, 16, kWhite));
    canvas->draw_texture(*tex, {-100, 10});
    canvas->draw_texture(*tex, {nan, 10});
    canvas->fill_rect({W + 5, 0, 10, 10}, colors::white);
    canvas->fill_circle({nan, 0}, 5, colors::white);
    canvas->push_transform(Transform2D::rotation(0.5f));
    // The turn carries this corner to about (192, -351), well outside the 160 by 120 output, so
    // the check has to use transformed bounds.
    canvas->draw_texture(*tex, {0, -400});
    canvas->pop_transform();
    canvas->push_clip({0, 0, 20, 20});
    // Inside the output but outside the 20 by 20 clip, which must be enough to drop it.
    canvas->draw_texture(*tex, {30, 30});
    canvas->pop_clip();
    EXPECT_EQ(canvas->draw_calls(), 0);
    canvas->draw_texture(*tex, {-8, -8});  // partly inside
    EXPECT_EQ(canvas->draw_calls(), 1);
    Image out = finish();
    EXPECT_TRUE(pixel_near(out, 3, 3, kWhite, 0));
}

// ---- texture memory and lifetime ----

TEST_F(CanvasTest, TextureMemoryCountsUploadedLevels) {
    // The totals are static and cover all textures alive, so the checks compare with the values at
    // the start instead of with zero.
    const int64_t base = Texture::memory_bytes(), live = Texture::live_count();
    auto plain = Texture::from_image(Image(32, 16, kRed));
    auto mipped = Texture::from_image(Image(16, 16, kRed), {.mipmaps = true});
    auto kept = Texture::from_image(Image(8, 8, kRed), {.keep_image = true});
    EXPECT_EQ(Texture::live_count(), live + 3);
    EXPECT_EQ(Texture::memory_bytes(), base) << "nothing is uploaded before use";
    canvas->upload(*plain);
    // Four bytes per pixel: 32 * 16 * 4 = 2048.
    EXPECT_EQ(Texture::memory_bytes(), base + 32 * 16 * 4);
    // Drawing uploads on first use, with no upload() call needed.
    canvas->draw_texture(*mipped, {0, 0});
    canvas->draw_texture(*kept, {0, 0});
    // The mipmapped texture counts all its levels, 16, 8, 4, 2 and 1 square: 341 texels or 1364
    // bytes. The kept CPU image adds nothing to this total.
    EXPECT_EQ(Texture::memory_bytes(), base + 32 * 16 * 4 + (256 + 64 + 16 + 4 + 1) * 4 + 8 * 8 * 4);
    EXPECT_EQ(plain->image(), nullptr) << "CPU copy dropped after upload";
    ASSERT_NE(kept->image(), nullptr);
    plain.reset();
    mipped.reset();
    EXPECT_EQ(Texture::memory_bytes(), base + 8 * 8 * 4);
    kept.reset();
    EXPECT_EQ(Texture::memory_bytes(), base);
    EXPECT_EQ(Texture::live_count(), live);
}

TEST(CanvasLifetime, TexturesOutliveTheirRenderer) {
    const int64_t base = Texture::memory_bytes();
    auto kept = Texture::from_image(Image(8, 8, kRed), {.keep_image = true});
    auto dropped = Texture::from_image(Image(8, 8, kRed));
    {
        auto first = offscreen();
        ASSERT_NE(first, nullptr);
        first->upload(*kept);
        first->upload(*dropped);
        EXPECT_EQ(Texture::memory_bytes(), base + 2 * 8 * 8 * 4);
    }
    // The renderer went with its canvas and took the uploads with it.
    EXPECT_EQ(Texture::memory_bytes(), base);
    // Counts uploaded levels only; the texture object and its kept image are still there.
    EXPECT_EQ(kept->level_count(), 0);
    auto second = offscreen();
    ASSERT_NE(second, nullptr);
    second->begin_frame({}, kBg);
    second->draw_texture(*kept, {10, 10});     // uploads again from its image
    second->draw_texture(*dropped, {30, 10});  // has no image left: draws nothing
    second->end_frame();
    Image out = second->read_pixels();
    EXPECT_TRUE(pixel_near(out, 14, 14, kRed, 0));
    EXPECT_TRUE(pixel_near(out, 34, 14, kBg8, 0));
    // This time the canvas goes before the textures that were used on it, and releasing them
    // afterwards must not count their memory off twice.
    second.reset();
    kept.reset();
    dropped.reset();
    EXPECT_EQ(Texture::memory_bytes(), base);
}

TEST(Texture, EmptyImageGivesAnEmptyTextureThatDrawsNothing) {
    // An empty image gives a texture object, not null, so callers can draw it without a check of
    // their own.
    auto tex = Texture::from_image(Image());
    EXPECT_TRUE(tex->empty());
    auto canvas = offscreen();
    ASSERT_NE(canvas, nullptr);
    canvas->begin_frame({}, kBg);
    canvas->draw_texture(*tex, {0, 0});
    // The draw is dropped before submission, and nothing is uploaded for it either.
    EXPECT_EQ(canvas->draw_calls(), 0);
    EXPECT_EQ(tex->level_count(), 0);
}

}  // namespace
