// RGBA images in memory (8 bits per channel, straight alpha, rows top to
// bottom, no padding), with pixel and rectangle copies, blending, resizing,
// WebP decode and lossless encode, PNG save, and a fast lossless form of a
// picture with its half-size levels (LZ4).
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

// Pixel memory. A buffer of a megabyte or more is a mapping of its own,
// given back to the system when freed (never left resident in the C
// library's heaps), and from 2 MB it starts on a 2 MB boundary and asks for
// huge pages: a fresh 13 MB picture then takes a few page faults instead of
// over three thousand, which on a loaded machine cost more than filling it.
void* allocate_pixels(size_t bytes);
void free_pixels(void* p, size_t bytes);
template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(allocate_pixels(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { free_pixels(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PixelAllocator<U>&) const { return true; }
};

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
    std::span<const uint8_t> bytes() const { return _px; }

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
    // A picture and the half-size levels below it (as Texture::mipmap_levels
    // makes them) in this program's own lossless form: "PWLV1" and three
    // zero bytes, a u32 count, per picture its u32 width, height and packed
    // length (little end first), then each picture's RGBA bytes compressed
    // with LZ4. Reading it back costs little more than copying the pixels,
    // far less than decoding WebP: for pictures written once and read often.
    // Empty on failure.
    static std::vector<uint8_t> encode_with_levels(const Image& image, const std::vector<Image>& levels);
    // The picture and its levels; false (and a log line) when the bytes are
    // not that form, a size is outside the caps, a level is not the half of
    // the one above it, or a picture does not unpack to exactly its size.
    static bool decode_with_levels(std::span<const uint8_t> bytes, Image& image, std::vector<Image>& levels);
    // PNG file; false (and a log line) on failure.
    bool save_png(const std::string& path) const;
    std::vector<uint8_t> encode_png() const;

    bool operator==(const Image& o) const { return _w == o._w && _h == o._h && _px == o._px; }

private:
    int _w = 0, _h = 0;
    std::vector<uint8_t, PixelAllocator<uint8_t>> _px;
};

}  // namespace mesin
