/*
 * Holds pixel memory and the basic picture operations on it: creation, single pixels, filling,
 * clipped copies, blending and finding the bounds of the visible pixels. Image's vector gets its
 * memory from allocate_pixels and returns it through free_pixels; where mappings are in use, both
 * choose heap or mapping by the byte count alone. Rectangle operations clip first and then index
 * rows directly. sub_image is built on blit_rect, which itself takes a sub_image when an image is
 * copied onto itself. A refused size gives a 0 x 0 image.
 */
#include "mesin/image.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define PELWYN_OWN_MAPPINGS 1
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace mesin {

namespace {

constexpr size_t OWN_MAPPING = (size_t)1 << 20;
constexpr size_t HUGE_PAGE = (size_t)2 << 20;
constexpr size_t PAGE = 4096;

// Works for any nonzero `to`: round_up(5000, 4096) is 9095 / 4096 * 4096 = 8192, and an exact
// multiple stays as it is.
size_t round_up(size_t n, size_t to) { return (n + to - 1) / to * to; }

}  // namespace

#if PELWYN_OWN_MAPPINGS
void* allocate_pixels(size_t bytes) {
    if (bytes < OWN_MAPPING) return ::operator new(bytes);
    const size_t size = round_up(bytes, PAGE);
    const bool huge = size >= HUGE_PAGE;
    // For huge pages the mapping is made one huge page larger and trimmed
    // to start on a boundary; its end keeps small pages past the last
    // whole huge page, so nothing is rounded up beyond a small page.
    const size_t extra = huge ? HUGE_PAGE : 0;
    void* m = mmap(nullptr, size + extra, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::bad_alloc();
    if (!huge) return m;
    // Example: a 3 MB buffer whose 5 MB mapping starts at 7 MB gets aligned = 8 MB. The 1 MB
    // before it and the 1 MB from 11 MB on are unmapped, leaving exactly `size` bytes for
    // free_pixels to give back.
    const uintptr_t start = (uintptr_t)m, aligned = round_up(start, HUGE_PAGE);
    if (aligned > start) munmap(m, aligned - start);
    if (start + extra > aligned) munmap((void*)(aligned + size), start + extra - aligned);
#if defined(MADV_HUGEPAGE)
    madvise((void*)aligned, size, MADV_HUGEPAGE);
#endif
    return (void*)aligned;
}

void free_pixels(void* p, size_t bytes) {
    if (!p) return;
    // `bytes` must be the count given to allocate_pixels: nothing stored with the memory tells
    // which way it was obtained or how long the mapping is.
    if (bytes < OWN_MAPPING) {
        ::operator delete(p);
        return;
    }
    munmap(p, round_up(bytes, PAGE));
}
#else
void* allocate_pixels(size_t bytes) { return ::operator new(bytes); }
void free_pixels(void* p, size_t) { ::operator delete(p); }
#endif

Image::Image(int w, int h, Rgba fill_colour) {
    // Multiplied in 64 bits, since two large ints would overflow. Above 2^28 pixels (1 GiB of
    // RGBA) the sides stay 0, so callers can test empty().
    if (w <= 0 || h <= 0 || (int64_t)w * h > (int64_t)1 << 28) return;
    _w = w;
    _h = h;
    _px.resize((size_t)w * h * 4);
    fill(fill_colour);
}

Image Image::from_rgba(int w, int h, std::span<const uint8_t> rgba) {
    Image img;
    if (w <= 0 || h <= 0 || (int64_t)w * h > (int64_t)1 << 28) return img;
    if (rgba.size() != (size_t)w * h * 4) return img;
    img._w = w;
    img._h = h;
    img._px.assign(rgba.begin(), rgba.end());
    return img;
}

Rgba Image::get_pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _w || y >= _h) return {};
    const uint8_t* p = &_px[((size_t)y * _w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::set_pixel(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= _w || y >= _h) return;
    uint8_t* p = &_px[((size_t)y * _w + x) * 4];
    p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
}

void Image::fill(Rgba c) { fill_rect({0, 0, _w, _h}, c); }

void Image::fill_rect(IRect r, Rgba c) {
    int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    int x1 = std::min(_w, r.x + r.w), y1 = std::min(_h, r.y + r.h);
    for (int y = y0; y < y1; ++y) {
        uint8_t* p = &_px[((size_t)y * _w + x0) * 4];
        for (int x = x0; x < x1; ++x, p += 4) { p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a; }
    }
}

namespace {
// Clips a copy of src_rect to (dx, dy) against both images; false when nothing is left.
bool clip_copy(int sw, int sh, int dw, int dh, IRect& s, int& dx, int& dy) {
    // Cutting the source's left edge moves the target by the same amount: s.x = -2, s.w = 5, dx =
    // 1 becomes s.x = 0, s.w = 3, dx = 3.
    if (s.x < 0) { dx -= s.x; s.w += s.x; s.x = 0; }
    if (s.y < 0) { dy -= s.y; s.h += s.y; s.y = 0; }
    s.w = std::min(s.w, sw - s.x);
    s.h = std::min(s.h, sh - s.y);
    if (dx < 0) { s.x -= dx; s.w += dx; dx = 0; }
    if (dy < 0) { s.y -= dy; s.h += dy; dy = 0; }
    // Has to come last, because the room left in the target depends on the dx and dy settled
    // above.
    s.w = std::min(s.w, dw - dx);
    s.h = std::min(s.h, dh - dy);
    return s.w > 0 && s.h > 0;
}
}  // namespace

void Image::blit_rect(const Image& src, IRect s, int dx, int dy) {
    if (!clip_copy(src._w, src._h, _w, _h, s, dx, dy)) return;
    if (&src == this) {
        // Source and target rows may overlap, which memcpy does not allow. The copy is a different
        // image, so the second call takes the direct path.
        Image copy = src.sub_image(s);
        blit_rect(copy, {0, 0, s.w, s.h}, dx, dy);
        return;
    }
    for (int y = 0; y < s.h; ++y)
        std::memcpy(&_px[((size_t)(dy + y) * _w + dx) * 4], &src._px[((size_t)(s.y + y) * src._w + s.x) * 4],
                    (size_t)s.w * 4);
}

void Image::blend_rect(const Image& src, IRect s, int dx, int dy) {
    if (!clip_copy(src._w, src._h, _w, _h, s, dx, dy)) return;
    if (&src == this) {
        Image copy = src.sub_image(s);
        blend_rect(copy, {0, 0, s.w, s.h}, dx, dy);
        return;
    }
    for (int y = 0; y < s.h; ++y) {
        const uint8_t* sp = &src._px[((size_t)(s.y + y) * src._w + s.x) * 4];
        uint8_t* dp = &_px[((size_t)(dy + y) * _w + dx) * 4];
        for (int x = 0; x < s.w; ++x, sp += 4, dp += 4) {
            unsigned sa = sp[3];
            if (sa == 255) { std::memcpy(dp, sp, 4); continue; }
            if (sa == 0) continue;
            unsigned da = dp[3];
            // out_a = sa + da * (1 - sa), colours weighted by their alpha
            unsigned oa255 = sa * 255 + da * (255 - sa);  // out alpha * 255
            if (oa255 == 0) { std::memset(dp, 0, 4); continue; }
            for (int c = 0; c < 3; ++c) {
                // Example: colour 200 at sa = 128 over 100 at da = 255 gives oa255 = 65025 and num
                // = 9766500, which rounds to 150. num is at most 255 * oa255, so it fits in 32
                // bits and the result in a byte.
                unsigned num = sp[c] * sa * 255 + dp[c] * da * (255 - sa);
                dp[c] = (uint8_t)((num + oa255 / 2) / oa255);
            }
            dp[3] = (uint8_t)((oa255 + 127) / 255);
        }
    }
}

Image Image::sub_image(IRect r) const {
    int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    int x1 = std::min(_w, r.x + r.w), y1 = std::min(_h, r.y + r.h);
    if (x1 <= x0 || y1 <= y0) return {};
    Image out(x1 - x0, y1 - y0);
    out.blit_rect(*this, {x0, y0, x1 - x0, y1 - y0}, 0, 0);
    return out;
}

IRect Image::used_rect() const {
    // Starts as an inside-out rectangle, so the first visible pixel sets all four edges; x1 still
    // at -1 afterwards means none was found.
    int x0 = _w, y0 = _h, x1 = -1, y1 = -1;
    for (int y = 0; y < _h; ++y) {
        const uint8_t* p = &_px[(size_t)y * _w * 4];
        for (int x = 0; x < _w; ++x)
            if (p[x * 4 + 3]) {
                x0 = std::min(x0, x); x1 = std::max(x1, x);
                y0 = std::min(y0, y); y1 = std::max(y1, y);
            }
    }
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace mesin
