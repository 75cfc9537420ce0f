// Fonts: TrueType/OpenType faces at one pixel size, text measuring, text
// rendering to images, and a bounded cache of rendered text as textures.
//
// Fonts are shared: opening the same file at the same size again returns
// the same object while the font registry holds it (until close_all()).
// The file is read into memory once; an outlined rendering uses its own
// face handle per outline width, so the plain handle is never switched.
//
// Text is UTF-8. A '\n' starts a new line, line_height() below the previous
// one; every other byte is passed to the shaper as it is (broken UTF-8
// shows replacement glyphs). Everything here runs on the frame loop.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "mesin/geom.h"
#include "mesin/image.h"

namespace mesin {

class Texture;

// One cached rendering of a text.
struct RenderedText {
    std::shared_ptr<Texture> fill;     // white text on transparent; null when nothing is drawn
    std::shared_ptr<Texture> outline;  // the glyphs grown by the outline width; null without one
    Vec2 fill_offset;                  // top-left of the fill inside the outline: (outline, outline)
    Vec2 size;                         // the fill's size, as measure() gives it
};

class Font {
public:
    static constexpr size_t CACHE_CAPACITY = 2000;  // rendered texts kept per font
    // Pixel bytes of the rendered texts kept per font: names of creatures
    // that come and go must not pile up (one name with its outline is
    // several KB, 2000 of them tens of MB).
    static constexpr size_t CACHE_BYTES = 2u << 20;
    static constexpr int MAX_OUTLINE = 32;          // wider outlines are clamped to this
    static constexpr int MAX_PIXEL_SIZE = 1024;

    // Null (and a log line) when the file cannot be read or is not a font,
    // or pixel_size is outside 1..MAX_PIXEL_SIZE. A failure is remembered
    // (and logged once) until close_all().
    static std::shared_ptr<Font> open(const std::string& path, int pixel_size);
    // The installed font of a family ("DejaVu Sans Mono"), found through
    // fontconfig; the interface font when the family is not installed.
    static std::shared_ptr<Font> by_family(const std::string& family, int pixel_size, bool bold = false);
    // The default interface font ("DejaVu Sans").
    static std::shared_ptr<Font> interface_font(int pixel_size);
    // Uses another file as the interface font from now on ("" restores the default).
    static void set_interface_font_path(const std::string& path);
    // File of the best installed match for a family, "" when fontconfig has
    // no font of that family. Generic names (sans-serif, serif, monospace)
    // take whatever fontconfig maps them to.
    static std::string find_family_file(const std::string& family, bool bold = false);
    // Drops the registry's references: fonts (and their cached textures) go
    // when their last user lets go.
    static void close_all();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const;
    int pixel_size() const;

    // Width of the widest line and height of the text's line box:
    // height() for one line plus line_height() for each further line.
    // Empty text measures (0, height()).
    Vec2 measure(std::string_view utf8) const;
    int height() const;       // one line box
    int line_height() const;  // baseline to baseline
    int ascent() const;       // line box top to baseline
    int descent() const;      // baseline to line box bottom (positive)

    // White text on transparent (straight alpha; RGB is white everywhere),
    // of size measure(utf8). With outline_px > 0, the outline: the glyphs
    // grown by outline_px (drawn under the fill, the rim shows), larger by
    // outline_px on each side. Empty image for empty text.
    Image render(std::string_view utf8, int outline_px = 0) const;

    // The rendering of (text, outline_px) as textures, made on the first
    // request and then looked up (most recently used first; the oldest go
    // beyond CACHE_CAPACITY entries or CACHE_BYTES of pixels, but the newest
    // entry and the texts of the current frame always stay). The reference
    // is valid until the next call.
    const RenderedText& cached(std::string_view text, int outline_px = 0) const;
    // Drops one entry (the next cached() renders it again).
    void evict(std::string_view text, int outline_px = 0) const;
    size_t cache_size() const;
    size_t cache_bytes() const;  // pixel bytes of the cached textures
    // A new frame begins (the canvas calls it): what the last frame drew may
    // now go for CACHE_BYTES; what the current frame drew may not.
    static void next_frame();
    void clear_cache() const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace mesin
