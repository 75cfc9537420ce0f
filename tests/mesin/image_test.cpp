/*
 * Builds small pictures with known pixels, passes them through resizing, WebP and PNG coding and
 * the packed picture-with-levels format, and checks what comes back. Nearest results are compared
 * exactly, since each output pixel must be a copy of one source pixel, while Lanczos results are
 * mostly checked by properties such as flatness, position and averages. The random pictures are
 * seeded, so a failure repeats with the same data. Decoder tests start from bytes the encoders
 * made and then cut, forge or scramble them, expecting an empty result.
 */
#include "mesin/image.h"
#include "mesin/texture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using mesin::Image;
using mesin::ResizeFilter;
using mesin::Rgba;

namespace {

// A 1-row image whose pixel x has red = x, so a resize shows which source
// pixel each output pixel took.
Image index_row(int w) {
    // Red holds x in 8 bits, so the row can tell source pixels apart only up to a width of 256.
    Image img(w, 1);
    for (int x = 0; x < w; ++x) img.set_pixel(x, 0, {(uint8_t)x, 0, 0, 255});
    return img;
}

// The same size and seed give the same picture. The alpha pass makes w * h / 4 draws with integer
// division, so a 1 x 1 picture gets none and keeps its random alpha.
Image random_image(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    Image img(w, h);
    for (size_t i = 0; i < img.byte_size(); ++i) img.data()[i] = (uint8_t)rng();
    // Some fully transparent pixels that still carry colour, and some opaque ones.
    for (int i = 0; i < w * h / 4; ++i) {
        // Draws may hit the same pixel twice; the last one then decides its alpha.
        int x = (int)(rng() % w), y = (int)(rng() % h);
        Rgba c = img.get_pixel(x, y);
        c.a = (i % 2) ? 0 : 255;
        // Setting the low bit keeps red above zero, so a pixel made transparent here does carry
        // some colour.
        c.r |= 1;
        img.set_pixel(x, y, c);
    }
    return img;
}

// A file that cannot be opened reads as an empty vector, so callers check the size before looking
// at the bytes.
std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The name is the same on each run, so a test that depends on a file being absent has to remove it
// first.
std::string temp_path(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("pelwyn_image_test_" + name)).string();
}

}  // namespace

// ---- nearest ----

TEST(ImageResizeNearest, UpscaleGivesBlocks) {
    Image src(2, 2);
    // The last colour is partly transparent, which shows that nearest copies all four channels as
    // they are instead of weighting colour by alpha.
    const Rgba c[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 9}};
    for (int i = 0; i < 4; ++i) src.set_pixel(i % 2, i / 2, c[i]);
    Image out = src.resized(4, 4, ResizeFilter::Nearest);
    ASSERT_EQ(out.width(), 4);
    ASSERT_EQ(out.height(), 4);
    // Each source pixel becomes a 2 x 2 block: output (3, 1) comes from source column 1, row 0,
    // which is c[1], green.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(out.get_pixel(x, y), c[(y / 2) * 2 + x / 2]) << x << "," << y;
}

TEST(ImageResizeNearest, DownscalePicksPixelUnderEachCentre) {
    Image src(4, 4);
    // Red stores the column and green the row, so a mistake on either axis, or a swap of the two,
    // shows in the result.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) src.set_pixel(x, y, {(uint8_t)x, (uint8_t)y, 0, 255});
    Image out = src.resized(2, 2, ResizeFilter::Nearest);
    // Output centres 0.5 and 1.5 map to source 1.0 and 3.0.
    EXPECT_EQ(out.get_pixel(0, 0), (Rgba{1, 1, 0, 255}));
    EXPECT_EQ(out.get_pixel(1, 0), (Rgba{3, 1, 0, 255}));
    EXPECT_EQ(out.get_pixel(0, 1), (Rgba{1, 3, 0, 255}));
    EXPECT_EQ(out.get_pixel(1, 1), (Rgba{3, 3, 0, 255}));
}

TEST(ImageResizeNearest, UnevenRatiosPickFloorOfScaledCentre) {
    struct Case {
        int sw, w;
        std::vector<int> want;
    };
    // The expected index is floor((x + 0.5) * sw / w). For 5 to 3 the centres fall at 0.83, 2.5
    // and 4.17, giving 0, 2 and 4. For 2 to 3 the middle centre falls exactly on 1.0 and belongs
    // to pixel 1.
    const Case cases[] = {
        {3, 2, {0, 2}},        {2, 3, {0, 1, 1}},       {5, 3, {0, 2, 4}},
        {1, 3, {0, 0, 0}},     {7, 1, {3}},             {6, 4, {0, 2, 3, 5}},
    };
    for (const Case& c : cases) {
        Image out = index_row(c.sw).resized(c.w, 1, ResizeFilter::Nearest);
        ASSERT_EQ(out.width(), c.w);
        for (int x = 0; x < c.w; ++x) EXPECT_EQ(out.get_pixel(x, 0).r, c.want[(size_t)x]) << c.sw << "->" << c.w << " x=" << x;
    }
}

// ---- both filters ----

TEST(ImageResize, SizesAreExactAndBadSizesGiveEmpty) {
    Image src(10, 7, {10, 20, 30, 255});
    for (ResizeFilter f : {ResizeFilter::Nearest, ResizeFilter::Lanczos}) {
        // The sizes mix growing and shrinking across the two axes, and some leave one or both
        // unchanged: 10 x 3 keeps the width, 4 x 7 keeps the height.
        for (auto [w, h] : {std::pair{1, 1}, {3, 17}, {10, 7}, {31, 2}, {10, 3}, {4, 7}}) {
            Image out = src.resized(w, h, f);
            EXPECT_EQ(out.width(), w);
            EXPECT_EQ(out.height(), h);
        }
        // A zero or negative side gives an empty image, and so does resizing an empty source to a
        // valid size.
        for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {5, -3}}) EXPECT_TRUE(src.resized(w, h, f).empty());
        EXPECT_TRUE(Image().resized(4, 4, f).empty());
    }
}

// ---- lanczos ----

TEST(ImageResizeLanczos, FlatColourStaysFlat) {
    // Exact equality needs filter weights that add up to one for each output pixel, and enough
    // precision while colour is weighted by alpha. Rounded to 8 bits, 13 at alpha 128 would be
    // stored as 7 (from 6.5) and come back as 14.
    for (Rgba c : {Rgba{200, 100, 50, 255}, Rgba{13, 250, 77, 128}, Rgba{255, 255, 255, 1}}) {
        Image src(12, 9, c);
        for (auto [w, h] : {std::pair{5, 4}, {30, 21}, {3, 40}, {12, 2}, {25, 9}}) {
            Image out = src.resized(w, h, ResizeFilter::Lanczos);
            EXPECT_EQ(out, Image(w, h, c)) << w << "x" << h << " alpha " << (int)c.a;
        }
    }
}

TEST(ImageResizeLanczos, SameSizeIsUnchanged) {
    // The source has random alphas, so colour that is weighted by alpha on the way must still
    // return to its starting value.
    Image src = random_image(9, 6, 3);
    EXPECT_EQ(src.resized(9, 6, ResizeFilter::Lanczos), src);
}

TEST(ImageResizeLanczos, HalvingCheckerboardGivesGrey) {
    Image src(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) src.set_pixel(x, y, (x + y) % 2 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255});
    Image out = src.resized(16, 16, ResizeFilter::Lanczos);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            Rgba p = out.get_pixel(x, y);
            // Half the pixels are white, so the mean is 127.5. The tolerance of 6 also has to
            // cover the border pixels, where the filter is cut off by the edge.
            EXPECT_NEAR(p.r, 128, 6) << x << "," << y;
            EXPECT_EQ(p.r, p.g);
            EXPECT_EQ(p.a, 255);
        }
}

// A linear ramp is reproduced away from the borders, which checks that
// output pixel centres land where they should (no half-pixel shift).
TEST(ImageResizeLanczos, RampKeepsItsPosition) {
    for (auto [sw, w] : {std::pair{64, 32}, {64, 16}, {16, 64}, {30, 45}}) {
        Image src(sw, 1);
        // The values run from 10 to 210, well inside 0 to 255, so clamping cannot hide an error.
        auto ramp = [&](double x) { return 10.0 + 200.0 * x / sw; };  // value at source coordinate x
        // Pixel x is sampled at its centre, x + 0.5, the same convention the expected value below
        // uses.
        for (int x = 0; x < sw; ++x) src.set_pixel(x, 0, {(uint8_t)std::lround(ramp(x + 0.5)), 0, 0, 255});
        Image out = src.resized(w, 1, ResizeFilter::Lanczos);
        double scale = (double)sw / w;
        // The reach is 3 source pixels when enlarging and grows with the scale when shrinking. For
        // 64 to 32 the scale is 2 and the margin 7, so outputs 3 to 28 are checked.
        double margin = 3.0 * std::max(1.0, scale) + 1;  // filter reach in source pixels
        for (int o = 0; o < w; ++o) {
            double centre = (o + 0.5) * scale;
            if (centre < margin || centre > sw - margin) continue;
            // A tolerance of 1 is tight enough to catch a shift: half a source pixel moves the
            // ramp by 200 * 0.5 / 64, about 1.6, at width 64, and by more for the narrower
            // sources.
            EXPECT_NEAR(out.get_pixel(o, 0).r, ramp(centre), 1.0) << sw << "->" << w << " o=" << o;
        }
    }
}

TEST(ImageResizeLanczos, RingingIsClampedNotWrapped) {
    // A hard black/white edge makes Lanczos overshoot past 0 and 255.
    Image src(8, 1);
    for (int x = 0; x < 8; ++x) src.set_pixel(x, 0, x < 4 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255});
    Image out = src.resized(64, 1, ResizeFilter::Lanczos);
    for (int x = 0; x < 64; ++x) {
        uint8_t v = out.get_pixel(x, 0).r;
        // The edge lies at source 4.0, which is output 32.0, so pixels 31 and 32 next to it are
        // left unchecked. Stored without clamping, an undershoot of -10 would wrap to 246 and fail
        // here; an overshoot of 265 would wrap to 9 and fail below.
        if (x < 31) {
            EXPECT_LE(v, 127) << x;
        } else if (x > 32) {
            EXPECT_GE(v, 128) << x;
        }
    }
    EXPECT_EQ(out.get_pixel(0, 0).r, 0);
    EXPECT_EQ(out.get_pixel(63, 0).r, 255);
}

TEST(ImageResizeLanczos, TransparentColourDoesNotBleed) {
    // Opaque red next to transparent pixels that carry green.
    Image src(16, 16, {0, 255, 0, 0});
    // The rectangle is x, y, width, height, so the red block covers columns 4 to 9 and rows 4 to
    // 10 and has transparent green on all sides.
    src.fill_rect({4, 4, 6, 7}, {255, 0, 0, 255});
    for (auto [w, h] : {std::pair{7, 7}, {40, 33}, {16, 5}}) {
        Image out = src.resized(w, h, ResizeFilter::Lanczos);
        int visible = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Rgba p = out.get_pixel(x, y);
                // With alpha 0 the colour cannot be seen, so this test sets no rule for it.
                if (p.a == 0) continue;
                ++visible;
                EXPECT_EQ(p.g, 0) << w << "x" << h << " at " << x << "," << y;
                // One step below 255 is allowed for rounding when the colour is divided by alpha
                // again.
                EXPECT_GE(p.r, 254) << w << "x" << h << " at " << x << "," << y;
            }
        // Without this the loops would also pass if the resize had lost the red block completely.
        EXPECT_GT(visible, 0);
    }
}

TEST(ImageResizeLanczos, FullyTransparentStaysTransparent) {
    Image src(20, 20, {90, 180, 255, 0});
    for (auto [w, h] : {std::pair{7, 9}, {55, 41}}) {
        Image out = src.resized(w, h, ResizeFilter::Lanczos);
        // Here the alpha that colour is divided by is zero throughout. Only alpha is checked,
        // since the colour under it is left open.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(out.get_pixel(x, y).a, 0);
    }
}

// Shrinking widens the filter, so every covered source pixel counts: thin
// stripes average out instead of aliasing.
TEST(ImageResizeLanczos, ShrinkAveragesAllCoveredPixels) {
    struct Case {
        int sw, w, period, lit;  // `lit` white pixels out of every `period`
        double want;
    };
    // The expected value is 255 * lit / period: 255 / 4 is 63.75 and 255 / 3 is 85. Picking a
    // single source pixel would give 0 or 255 instead.
    for (Case c : {Case{64, 16, 4, 1, 63.75}, Case{60, 20, 3, 1, 85}, Case{300, 1, 3, 1, 85}}) {
        // Two equal rows are shrunk to one, so the vertical pass runs as well but must not change
        // the average.
        Image src(c.sw, 2, {0, 0, 0, 255});
        for (int x = 0; x < c.sw; ++x)
            if (x % c.period < c.lit) src.fill_rect({x, 0, 1, 2}, {255, 255, 255, 255});
        Image out = src.resized(c.w, 1, ResizeFilter::Lanczos);
        // Pixels whose filter reaches past the border see a cut pattern; skip them.
        int reach = 3 * c.sw / c.w;
        for (int o = 0; o < c.w; ++o) {
            int centre = (2 * o + 1) * c.sw / (2 * c.w);
            // For 64 to 16 the reach is 12, so centres 14 to 50 are checked. With one output pixel
            // the filter passes the border on both sides, and skipping it would leave nothing to
            // test, so it is exempt.
            if (c.w > 1 && (centre < reach || centre > c.sw - reach)) continue;
            EXPECT_NEAR(out.get_pixel(o, 0).r, c.want, 3) << c.sw << "->" << c.w << " o=" << o;
        }
    }
}

// ---- codecs ----

TEST(ImageWebp, LosslessRoundTripIsExact) {
    for (auto [w, h] : {std::pair{37, 23}, {1, 1}, {256, 3}}) {
        // The random picture includes transparent pixels with colour, the part a WebP encoder may
        // alter if it is allowed to.
        Image src = random_image(w, h, (unsigned)(w * 131 + h));
        std::vector<uint8_t> webp = src.encode_webp_lossless();
        ASSERT_FALSE(webp.empty());
        EXPECT_EQ(Image::decode_webp(webp), src) << w << "x" << h;
        // The general decoder must find the format from the bytes and agree with the WebP one.
        EXPECT_EQ(Image::decode(webp), src) << w << "x" << h;
    }
    EXPECT_TRUE(Image().encode_webp_lossless().empty());
}

TEST(ImagePng, EncodeDecodeRoundTrip) {
    Image src = random_image(29, 17, 7);
    std::vector<uint8_t> png = src.encode_png();
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(Image::decode(png), src);
    EXPECT_TRUE(Image().encode_png().empty());
}

TEST(ImagePng, SaveWritesPngFileAndNoTemporary) {
    std::string path = temp_path("save.png");
    // A file left by an earlier run would make the checks below pass without a new save.
    std::remove(path.c_str());
    Image src = random_image(13, 11, 9);
    ASSERT_TRUE(src.save_png(path));
    std::vector<uint8_t> bytes = read_file(path);
    const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    ASSERT_GE(bytes.size(), 8u);
    // Checking the fixed PNG signature directly shows that the format is right without relying on
    // the project's own decoder.
    EXPECT_TRUE(std::equal(sig, sig + 8, bytes.begin()));
    EXPECT_EQ(Image::decode(bytes), src);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // Saving again replaces the file.
    Image other(3, 2, {1, 2, 3, 4});
    ASSERT_TRUE(other.save_png(path));
    EXPECT_EQ(Image::decode(read_file(path)), other);
    std::remove(path.c_str());
}

TEST(ImagePng, SaveFailuresReturnFalse) {
    // The missing parent folders are not created; the save just reports failure.
    EXPECT_FALSE(Image(2, 2).save_png(temp_path("no_such_dir/x/y.png")));
    EXPECT_FALSE(Image().save_png(temp_path("empty.png")));
}

TEST(ImageDecode, HostileBytesGiveEmptyImage) {
    Image src = random_image(40, 30, 11);
    std::vector<uint8_t> webp = src.encode_webp_lossless();
    std::vector<uint8_t> png = src.encode_png();
    ASSERT_FALSE(webp.empty());
    ASSERT_FALSE(png.empty());

    // Taking ints lets letters and plain numbers stand in one list.
    auto bytes = [](std::initializer_list<int> l) {
        std::vector<uint8_t> v;
        for (int b : l) v.push_back((uint8_t)b);
        return v;
    };
    auto prefix = [](const std::vector<uint8_t>& v, size_t n) { return std::vector<uint8_t>(v.begin(), v.begin() + n); };
    auto corrupt = [](std::vector<uint8_t> v, size_t from) {
        // This changes each byte it touches: v * 7 + 3 equals v modulo 256 only if 6 * v + 3 is a
        // multiple of 256, and that sum is odd.
        for (size_t i = from; i < v.size(); ++i) v[i] = (uint8_t)(v[i] * 7 + 3);
        return v;
    };
    // A PNG header claiming a 100000 x 100000 image.
    std::vector<uint8_t> huge_png = prefix(png, 33);
    for (int i : {16, 20}) {
        huge_png[(size_t)i] = 0; huge_png[(size_t)i + 1] = 0x01; huge_png[(size_t)i + 2] = 0x86; huge_png[(size_t)i + 3] = 0xA0;
    }
    // An extended WebP header claiming a 20000 x 20000 canvas, with no image data.
    std::vector<uint8_t> huge_webp = bytes({'R', 'I', 'F', 'F', 22, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'X',
                                            10, 0, 0, 0, 0, 0, 0, 0, 0x1F, 0x4E, 0, 0x1F, 0x4E, 0});

    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"empty", {}},
        {"text", bytes({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'})},
        {"riff only", bytes({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'})},
        {"webp header only", prefix(webp, 20)},
        {"webp half", prefix(webp, webp.size() / 2)},
        {"webp corrupt", corrupt(webp, 30)},
        {"webp huge", huge_webp},
        {"png signature only", prefix(png, 8)},
        {"png header only", prefix(png, 33)},
        {"png half", prefix(png, png.size() / 2)},
        {"png corrupt", corrupt(png, 40)},
        {"png huge", huge_png},
    };
    for (const auto& [name, data] : cases) {
        EXPECT_TRUE(Image::decode(data).empty()) << name;
        // The PNG cases go through the WebP decoder too, which must refuse another format as it
        // does damaged data.
        EXPECT_TRUE(Image::decode_webp(data).empty()) << name;
    }
}

// ---- a picture with its levels ----

TEST(ImageLevels, RoundTripIsExactForEveryLevel) {
    for (auto [w, h] : {std::pair{37, 23}, {1, 1}, {300, 2}}) {
        const Image src = random_image(w, h, (unsigned)(w * 17 + h));
        // The levels are the pictures below the full size, which is passed to the encoder
        // separately.
        const std::vector<Image> levels = mesin::Texture::mipmap_levels(src);
        const std::vector<uint8_t> packed = Image::encode_with_levels(src, levels);
        ASSERT_FALSE(packed.empty());
        Image back;
        std::vector<Image> back_levels;
        ASSERT_TRUE(Image::decode_with_levels(packed, back, back_levels)) << w << "x" << h;
        EXPECT_EQ(back, src) << w << "x" << h;
        // Comparing the whole vectors also checks the number and order of the levels.
        EXPECT_EQ(back_levels, levels) << w << "x" << h;
    }
    EXPECT_TRUE(Image::encode_with_levels(Image(), {}).empty());
}

TEST(ImageLevels, DamagedOrForgedBytesAreRefusedWithNothingLeftOver) {
    const Image src = random_image(40, 30, 5);
    const std::vector<uint8_t> good = Image::encode_with_levels(src, mesin::Texture::mipmap_levels(src));
    ASSERT_GT(good.size(), 100u);
    // The table starts at byte 12: per picture width, height, packed length.
    const auto set32 = [](std::vector<uint8_t> v, size_t at, uint32_t x) {
        for (int i = 0; i < 4; ++i) v[at + (size_t)i] = (uint8_t)(x >> (8 * i));
        return v;
    };
    const auto prefix = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + (long)n); };
    std::vector<uint8_t> payload = good;
    // The six pictures of a 40 x 30 source (itself, then 20 x 15 down to 1 x 1) take 12 table
    // bytes each, so the first data starts at 12 + 6 * 12 = 84.
    for (size_t i = 84; i < 84 + 64; ++i) payload[i] = (uint8_t)(payload[i] * 7 + 3);  // the first picture's data
    std::vector<Image> too_many = mesin::Texture::mipmap_levels(src);
    too_many.push_back(Image(1, 1));
    // Without levels, a forged width can only clash with the pixel data. In `good` it would also
    // break the halving rule for the next level, and the size check might not be what refuses it.
    const std::vector<uint8_t> alone = Image::encode_with_levels(src, {});
    // Offset 8 holds the picture count, 12 and 20 the first picture's width and packed length, and
    // 24 the second picture's width, which must be 20 here, so 21 is refused. A cut at byte 30
    // falls inside the second table entry.
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"empty", {}},
        {"magic only", prefix(8)},
        {"wrong magic", set32(good, 0, 0x12345678)},
        {"no pictures", set32(good, 8, 0)},
        {"a count past the table", set32(good, 8, 1000)},
        {"table cut", prefix(30)},
        {"pixels cut", prefix(good.size() - 1)},
        {"a huge size", set32(good, 12, 100000)},
        {"a level that is not the half", set32(good, 24, 21)},
        {"a level after 1 x 1", Image::encode_with_levels(src, too_many)},
        {"fewer pixels than the size", set32(alone, 12, 80)},
        {"more pixels than the size", set32(alone, 12, 20)},
        {"a packed length past the end", set32(good, 20, 0x7fffffff)},
        {"damaged pixels", payload},
    };
    for (const auto& [name, bytes] : cases) {
        // Both outputs start filled, so the checks below show that a refusal clears them rather
        // than leaving old contents.
        Image img = src;
        std::vector<Image> levels{src};
        EXPECT_FALSE(Image::decode_with_levels(bytes, img, levels)) << name;
        EXPECT_TRUE(img.empty()) << name;
        EXPECT_TRUE(levels.empty()) << name;
    }
}
