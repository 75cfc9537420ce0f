/*
 * Exercises font lookup, text measuring, rendering and the per-font text cache, using the DejaVu
 * fonts installed on the machine instead of stored reference images. Results are checked against
 * each other: rendered images against measure(), outlines against the plain fill, cache hits
 * against earlier pointers. Fonts of one size are shared objects, so state such as the cache can
 * carry over from one test to another; the cache tests therefore call clear_cache() before they
 * count anything.
 */
#include "mesin/font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mesin/texture.h"

using mesin::Font;
using mesin::Image;
using mesin::RenderedText;
using mesin::Vec2;

namespace {

// Uses EXPECT because gtest's ASSERT macros need a function returning void. The null still reaches
// the caller, so tests that dereference the font assert on it again.
std::shared_ptr<Font> ui(int size = 16) {
    auto f = Font::interface_font(size);
    EXPECT_NE(f, nullptr) << "the interface font (DejaVu Sans) is not installed";
    return f;
}

// Counts any alpha above zero, so faint antialiased edge pixels are ink too.
int ink_pixels(const Image& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.get_pixel(x, y).a > 0;
    return n;
}

// The stream is a temporary that is flushed and closed at the end of its statement, so the file is
// complete before the path is returned. The same name overwrites the earlier file.
std::string temp_file(const std::string& name, const std::vector<char>& bytes) {
    std::string path = (std::filesystem::temp_directory_path() / ("pelwyn_font_test_" + name)).string();
    std::ofstream(path, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
    return path;
}

}  // namespace

TEST(Font, InterfaceFontIsSharedPerSize) {
    auto a = ui(16);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Font::interface_font(16), a);
    EXPECT_EQ(Font::open(a->path(), 16), a);
    // The same file through another spelling of its path.
    std::filesystem::path p(a->path());
    // For /a/b/x.ttf this builds /a/b/../b/x.ttf. Getting the same pointer back shows that fonts
    // are not shared by the raw path string alone.
    EXPECT_EQ(Font::open((p.parent_path() / ".." / p.parent_path().filename() / p.filename()).string(), 16), a);
    auto b = ui(24);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_GT(b->height(), a->height());
    EXPECT_GT(a->ascent(), 0);
    // The descent is a positive distance below the baseline, not a negative coordinate.
    EXPECT_GT(a->descent(), 0);
    EXPECT_GE(a->line_height(), a->height() - 1);
}

TEST(Font, UnusableFilesAndSizesGiveNull) {
    auto good = ui();
    ASSERT_NE(good, nullptr);
    std::ifstream in(good->path(), std::ios::binary);
    std::vector<char> font_bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The cut copy below takes 4096 bytes from begin(), which would run past the end of a shorter
    // file.
    ASSERT_GT(font_bytes.size(), 4096u);

    EXPECT_EQ(Font::open("/no/such/dir/font.ttf", 16), nullptr);
    EXPECT_EQ(Font::open(temp_file("text.ttf", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}), 16), nullptr);
    EXPECT_EQ(Font::open(temp_file("empty.ttf", {}), 16), nullptr);
    EXPECT_EQ(Font::open(std::filesystem::temp_directory_path().string(), 16), nullptr);  // a directory
    EXPECT_EQ(Font::open(good->path(), 0), nullptr);
    EXPECT_EQ(Font::open(good->path(), -5), nullptr);

    // A cut or damaged font may open, but must then measure and render safely.
    std::vector<char> cut(font_bytes.begin(), font_bytes.begin() + 4096);
    std::vector<char> damaged = font_bytes;
    // Leaves the first 1024 bytes intact and changes every 97th byte after them; XOR with a
    // nonzero value is sure to alter the byte.
    for (size_t i = 1024; i < damaged.size(); i += 97) damaged[i] = (char)(damaged[i] ^ 0x5A);
    for (auto& [name, bytes] : {std::pair{"cut.ttf", cut}, std::pair{"damaged.ttf", damaged}}) {
        if (auto f = Font::open(temp_file(name, bytes), 16)) {
            f->measure("Hello, world");
            f->render("Hello, world", 2);
        }
    }
}

TEST(Font, MeasureWidthsAndLines) {
    auto f = ui();
    ASSERT_NE(f, nullptr);
    // Empty text still counts as one line: no width, but a full font height.
    EXPECT_EQ(f->measure(""), Vec2(0, (float)f->height()));
    Vec2 w1 = f->measure("W"), w2 = f->measure("WW");
    EXPECT_GT(w1.x, 0);
    EXPECT_GT(w2.x, w1.x);
    EXPECT_EQ(w1.y, (float)f->height());
    EXPECT_EQ(w2.y, w1.y);

    // Lines: the widest line's width, one more line height per '\n'.
    const float h = (float)f->height(), lh = (float)f->line_height();
    // Three lines give h + 2 * lh: the last line adds the font height, each line before it a line
    // height.
    EXPECT_EQ(f->measure("ab\nlonger line\nc"), Vec2(f->measure("longer line").x, h + 2 * lh));
    // A trailing newline opens another line, which counts although it is empty.
    EXPECT_EQ(f->measure("abc\n"), Vec2(f->measure("abc").x, h + lh));
    EXPECT_EQ(f->measure("\n\n"), Vec2(0, h + 2 * lh));
}

TEST(Font, MonospaceFamilyMeasuresAllGlyphsAlike) {
    auto mono = Font::by_family("DejaVu Sans Mono", 16);
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono, Font::by_family("DejaVu Sans Mono", 16));
    EXPECT_NE(mono, ui());
    // The widths are compared exactly, so three narrow and three wide letters must advance by the
    // same amount.
    EXPECT_EQ(mono->measure("iii").x, mono->measure("WWW").x);
    EXPECT_GT(mono->measure("iii").x, 0);

    auto bold = Font::by_family("DejaVu Sans Mono", 16, true);
    ASSERT_NE(bold, nullptr);
    // A path of its own shows that the bold flag picked another file instead of returning the
    // regular face.
    EXPECT_NE(bold->path(), mono->path());
}

TEST(Font, UnknownFamilyFallsBackToInterfaceFont) {
    // An empty string means that no file was found. by_family() turns that into the shared
    // interface font, not into null.
    EXPECT_EQ(Font::find_family_file("Pelwyn No Such Family"), "");
    EXPECT_EQ(Font::by_family("Pelwyn No Such Family", 16), ui(16));
    EXPECT_NE(Font::find_family_file("monospace"), "");
}

TEST(Font, RenderIsWhiteInkOfMeasuredSize) {
    auto f = ui();
    ASSERT_NE(f, nullptr);
    // The texts cover descenders, multi-byte UTF-8 and two lines, each of which could make the
    // image differ from the measured size.
    for (const char* text : {"W", "Hello, world", "gjpq", "Ünïcødé €", "line one\nsecond line"}) {
        Image img = f->render(text);
        Vec2 m = f->measure(text);
        ASSERT_FALSE(img.empty()) << text;
        EXPECT_EQ(img.width(), (int)m.x) << text;
        EXPECT_EQ(img.height(), (int)m.y) << text;
        int opaque = 0, clear = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                mesin::Rgba p = img.get_pixel(x, y);
                // Clear pixels must be white as well: only alpha carries the shape, so multiplying
                // by a colour gives exactly that colour.
                ASSERT_TRUE(p.r == 255 && p.g == 255 && p.b == 255) << text << " at " << x << "," << y;
                opaque += p.a == 255;
                clear += p.a == 0;
            }
        EXPECT_GT(opaque, 0) << text;
        EXPECT_GT(clear, 0) << text;
    }
    EXPECT_TRUE(f->render("").empty());
    // This measures h + lh high but 0 wide, so there are no pixels to return.
    EXPECT_TRUE(f->render("\n").empty());
}

TEST(Font, SecondLineIsDrawnBelowTheFirst) {
    auto f = ui();
    ASSERT_NE(f, nullptr);
    // The first line is empty, so all ink belongs to the second and must start at least one line
    // height down.
    Image img = f->render("\nW");
    ASSERT_FALSE(img.empty());
    mesin::IRect used = img.used_rect();
    EXPECT_GE(used.y, f->line_height());
}

TEST(Font, OutlineSurroundsTheFill) {
    auto f = ui(20);
    ASSERT_NE(f, nullptr);
    for (const char* text : {"W", "Outlined text", "two\nlines"}) {
        Image fill = f->render(text);
        for (int o : {1, 2, 4}) {
            Image ol = f->render(text, o);
            // The outline adds its width on both sides: a fill 30 wide with outline 2 gives 34.
            ASSERT_EQ(ol.width(), fill.width() + 2 * o) << text << " outline " << o;
            ASSERT_EQ(ol.height(), fill.height() + 2 * o) << text << " outline " << o;
            EXPECT_GT(ink_pixels(ol), ink_pixels(fill));
            // Placed at (o, o), every solid fill pixel lies on the outline's ink.
            for (int y = 0; y < fill.height(); ++y)
                for (int x = 0; x < fill.width(); ++x) {
                    if (fill.get_pixel(x, y).a > 128) {
                        ASSERT_GT(ol.get_pixel(x + o, y + o).a, 0) << text << " o=" << o << " at " << x << "," << y;
                    }
                }
        }
    }
    // Asking again with another width does not change the plain rendering.
    Image before = f->render("Check");
    f->render("Check", 3);
    EXPECT_EQ(f->render("Check"), before);
}

TEST(FontCache, SameKeySameEntry) {
    auto f = ui(15);
    ASSERT_NE(f, nullptr);
    f->clear_cache();
    const RenderedText& a = f->cached("Label", 0);
    const RenderedText* pa = &a;
    std::shared_ptr<mesin::Texture> fill = a.fill;
    std::string again = "Label";  // a different buffer with the same text
    // Compares addresses, not contents: a hit must return the very entry made before, found by the
    // text and not by its buffer.
    EXPECT_EQ(&f->cached(again, 0), pa);
    EXPECT_EQ(f->cached(again, 0).fill, fill);
    EXPECT_EQ(f->cache_size(), 1u);

    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->size(), f->measure("Label"));
    EXPECT_EQ(a.size, f->measure("Label"));
    EXPECT_EQ(a.outline, nullptr);

    const RenderedText& b = f->cached("Label", 2);
    EXPECT_NE(&b, pa);
    EXPECT_EQ(f->cache_size(), 2u);
    ASSERT_NE(b.outline, nullptr);
    ASSERT_NE(b.fill, nullptr);
    EXPECT_EQ(b.fill_offset, Vec2(2, 2));
    // Outline width 2 on each side makes the outline texture 4 larger, and fill_offset (2, 2)
    // centres the fill in it.
    EXPECT_EQ(b.outline->size(), b.fill->size() + Vec2(4, 4));
    EXPECT_NE(&f->cached("Label!", 0), pa);
    EXPECT_EQ(f->cache_size(), 3u);

    // Empty text is cached as nothing to draw.
    const RenderedText& e = f->cached("", 1);
    EXPECT_EQ(e.fill, nullptr);
    EXPECT_EQ(e.outline, nullptr);
}

TEST(FontCache, BoundedAndKeepsRecentlyUsed) {
    auto f = ui(11);
    ASSERT_NE(f, nullptr);
    f->clear_cache();
    // Holding the texture keeps its address from being reused after eviction, so the pointer
    // comparison at the end can tell a new rendering from the old one.
    auto first = f->cached("first", 0).fill;
    auto kept = f->cached("kept", 0).fill;
    const size_t total = Font::CACHE_CAPACITY + 20;
    for (size_t i = 0; i < total; ++i) {
        f->cached(std::to_string(i), 0);
        // At most 100 new texts arrive between two uses of "kept", so it stays among the recent
        // entries while "first" ages out.
        if (i % 100 == 0) {
            EXPECT_EQ(f->cached("kept", 0).fill, kept) << i;
        }
    }
    EXPECT_EQ(f->cache_size(), Font::CACHE_CAPACITY);
    EXPECT_EQ(f->cached("kept", 0).fill, kept);
    // "first" was the least recently used: rendered anew.
    EXPECT_NE(f->cached("first", 0).fill, first);
    EXPECT_EQ(f->cache_size(), Font::CACHE_CAPACITY);
    f->clear_cache();
    EXPECT_EQ(f->cache_size(), 0u);
}

// Long texts that come and go are bounded by their pixels, not only by
// their count; what the current frame drew stays.
TEST(FontCache, BoundedByBytesButKeepsTheCurrentFrame) {
    auto f = ui(16);
    ASSERT_NE(f, nullptr);
    f->clear_cache();
    const std::string panjang(40, 'W');
    Font::next_frame();
    size_t satu = 0;
    for (int i = 0; i < 400; ++i) {
        f->cached(panjang + std::to_string(i), 2);
        // Taken while the cache holds a single entry, so this is the byte cost of one text.
        if (i == 0) satu = f->cache_bytes();
        Font::next_frame();
    }
    ASSERT_GT(satu, 0u);
    EXPECT_LE(f->cache_bytes(), Font::CACHE_BYTES);
    // The lower bound shows that trimming stops once the rest fits, rather than emptying the
    // cache.
    EXPECT_GT(f->cache_bytes(), Font::CACHE_BYTES - satu);
    EXPECT_LT(f->cache_size(), 400u);
    // Within one frame nothing drawn goes, even past the budget.
    f->clear_cache();
    // Ten more entries than the budget holds: with a budget of 100 and a cost of 30 that would be
    // 3 + 10 = 13.
    const size_t banyak = Font::CACHE_BYTES / satu + 10;
    std::vector<std::shared_ptr<mesin::Texture>> isi;
    for (size_t i = 0; i < banyak; ++i) isi.push_back(f->cached(panjang + std::to_string(i), 2).fill);
    // isi keeps the first textures alive, so an entry that was dropped and rendered again would
    // show a different pointer.
    for (size_t i = 0; i < banyak; ++i) EXPECT_EQ(f->cached(panjang + std::to_string(i), 2).fill, isi[i]) << i;
    EXPECT_GT(f->cache_bytes(), Font::CACHE_BYTES);
    // The next frame's first new text trims the last frame's back to the budget.
    Font::next_frame();
    f->cached("baru", 2);
    EXPECT_LE(f->cache_bytes(), Font::CACHE_BYTES);
    f->clear_cache();
    EXPECT_EQ(f->cache_bytes(), 0u);
}
