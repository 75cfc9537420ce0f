// RGBA images in memory (8 bits per channel, straight alpha, rows top to
// bottom, no padding), with pixel and rectangle copies, blending, resizing,
// WebP decode and lossless encode, and PNG save.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "mesin/geom.h"

namespace mesin {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba&) const = default;
};

enum class ResizeFilter { Nearest, Lanczos };

class Image {
public:
    Image() = default;
    // A w x h image filled with `fill` (transparent black by default).
    Image(int w, int h, Rgba fill = {});
    // From RGBA bytes; empty image when the byte count does not match.
    static Image from_rgba(int w, int h, std::span<const uint8_t> rgba);

    int width() const { return _w; }
    int height() const { return _h; }
    bool empty() const { return _w <= 0 || _h <= 0; }
    const uint8_t* data() const { return _px.data(); }
    uint8_t* data() { return _px.data(); }
    size_t byte_size() const { return _px.size(); }
    const std::vector<uint8_t>& bytes() const { return _px; }

    // Pixel access; get_pixel outside the image gives transparent black and
    // set_pixel outside it does nothing.
    Rgba get_pixel(int x, int y) const;
    void set_pixel(int x, int y, Rgba c);
    void fill(Rgba c);
    void fill_rect(IRect r, Rgba c);

    // Copies the rectangle `src_rect` of src to (dx, dy), replacing pixels;
    // clipped to both images.
    void blit_rect(const Image& src, IRect src_rect, int dx, int dy);
    // As blit_rect but blends src over this image ("source over", straight alpha).
    void blend_rect(const Image& src, IRect src_rect, int dx, int dy);
    // A copy of a rectangle (clipped; empty when outside).
    Image sub_image(IRect r) const;

    // A resized copy; sizes below 1 give an empty image.
    Image resized(int w, int h, ResizeFilter filter) const;
    // Smallest rectangle holding every pixel with alpha > 0 (empty rect when none).
    IRect used_rect() const;

    // WebP (lossy or lossless) or PNG bytes to an image; empty on failure.
    static Image decode(std::span<const uint8_t> bytes);
    static Image decode_webp(std::span<const uint8_t> bytes);
    // Lossless WebP; empty vector on failure.
    std::vector<uint8_t> encode_webp_lossless() const;
    // PNG file; false (and a log line) on failure.
    bool save_png(const std::string& path) const;
    std::vector<uint8_t> encode_png() const;

    bool operator==(const Image& o) const { return _w == o._w && _h == o._h && _px == o._px; }

private:
    int _w = 0, _h = 0;
    std::vector<uint8_t> _px;
};

}  // namespace mesin
