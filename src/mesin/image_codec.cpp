// Image codecs: WebP through libwebp, PNG through SDL2_image, a picture with
// its levels through LZ4.
//
// Bytes handed to decode come from files and the network, so they are
// checked before anything is allocated: the header must name a known
// format and its dimensions must fit the caps below. Failures give an empty
// image and one log line.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <webp/decode.h>
#include <webp/encode.h>
#include <lz4.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "mesin/image.h"
#include "mesin/log.h"

namespace mesin {

namespace {

constexpr int64_t MAX_SIDE = 16384;
// Equals 16384 x 16384 and the Image constructor's own limit, so a size that passes size_ok is
// never refused there.
constexpr int64_t MAX_PIXELS = (int64_t)1 << 28;

// Takes 64-bit values so that unsigned 32-bit header fields arrive without turning negative; the
// sides are limited before they are multiplied, so the product cannot overflow.
bool size_ok(int64_t w, int64_t h) { return w > 0 && h > 0 && w <= MAX_SIDE && h <= MAX_SIDE && w * h <= MAX_PIXELS; }

constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Bytes 4 to 7 hold the RIFF length and are not compared.
bool is_webp(std::span<const uint8_t> b) {
    return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WEBP", 4) == 0;
}
bool is_png(std::span<const uint8_t> b) { return b.size() >= 8 && std::memcmp(b.data(), PNG_SIGNATURE, 8) == 0; }

constexpr char LEVELS_MAGIC[8] = {'P', 'W', 'L', 'V', '1', 0, 0, 0};
constexpr size_t LEVELS_MAX = 32;  // a 16384 side halves to 1 in 14 steps

void put_le32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((uint8_t)(v >> (8 * i)));
}
// Each byte is widened to uint32_t first: it would otherwise promote to int, and a top byte of
// 0x80 or more would be shifted into the sign bit.
uint32_t le32(const uint8_t* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }

uint32_t be32(const uint8_t* p) { return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]; }

// Copies a surface of any format into an RGBA image (bytes R, G, B, A).
Image image_from_surface(SDL_Surface* s) {
    if (!s || !size_ok(s->w, s->h)) return {};
    // RGBA32 names the byte order in memory, whatever the machine's endianness. A surface already
    // in that format is used directly, without a second copy.
    SDL_Surface* rgba = s->format->format == SDL_PIXELFORMAT_RGBA32 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return {};
    Image img(s->w, s->h);
    if (!img.empty() && SDL_LockSurface(rgba) == 0) {
        const auto* src = static_cast<const uint8_t*>(rgba->pixels);
        // Copied row by row because a surface's pitch may be larger than width * 4, while Image
        // rows have no padding.
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(img.data() + (size_t)y * rgba->w * 4, src + (size_t)y * rgba->pitch, (size_t)rgba->w * 4);
        SDL_UnlockSurface(rgba);
    }
    // Only the converted surface is freed here; `s` stays with the caller.
    if (rgba != s) SDL_FreeSurface(rgba);
    return img;
}

Image decode_png(std::span<const uint8_t> bytes) {
    // The first chunk must be IHDR; check its size before the decoder allocates.
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        log_line("[mesin] png: no header");
        return {};
    }
    // A PNG starts with 8 signature bytes, then the chunk's length and its type at 12, so the
    // big-endian width is at 16 and the height at 20. That is why 24 bytes are required above.
    uint32_t w = be32(bytes.data() + 16), h = be32(bytes.data() + 20);
    if (!size_ok(w, h)) {
        log_line(strf("[mesin] png: bad size %ux%u", w, h));
        return {};
    }
    // SDL takes the length as an int, hence the clamp. The stream reads `bytes` in place, so they
    // must stay alive until it is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), (int)std::min<size_t>(bytes.size(), INT32_MAX));
    if (!rw) return {};
    SDL_Surface* s = IMG_LoadPNG_RW(rw);
    // The loader leaves the stream open; closing it before looking at `s` covers success and
    // failure alike.
    SDL_RWclose(rw);
    if (!s) {
        log_line(strf("[mesin] png: cannot decode (%s)", IMG_GetError()));
        return {};
    }
    Image img = image_from_surface(s);
    SDL_FreeSurface(s);
    if (img.empty()) log_line("[mesin] png: cannot convert");
    return img;
}

// A write-only SDL_RWops appending to a byte vector.
struct VecWriter {
    // Borrowed from encode_png, and must outlive the stream.
    std::vector<uint8_t>* out;
};
Sint64 vw_size(SDL_RWops* rw) { return (Sint64) static_cast<VecWriter*>(rw->hidden.unknown.data1)->out->size(); }
Sint64 vw_seek(SDL_RWops* rw, Sint64 offset, int whence) {
    // Only telling the position is supported; writes always append.
    Sint64 end = vw_size(rw);
    // The position is always the end of the vector, so asking for it and seeking to where it
    // already stands both succeed.
    if ((whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0) return end;
    if (whence == RW_SEEK_SET && offset == end) return end;
    return SDL_SetError("seek not supported");
}
size_t vw_read(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t vw_write(SDL_RWops* rw, const void* p, size_t size, size_t n) {
    auto* v = static_cast<VecWriter*>(rw->hidden.unknown.data1)->out;
    const auto* b = static_cast<const uint8_t*>(p);
    v->insert(v->end(), b, b + size * n);
    // SDL expects the number of items written, not the number of bytes.
    return n;
}
int vw_close(SDL_RWops* rw) {
    // Frees the stream structure only; the vector with the result remains the caller's.
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

// The format is chosen by the leading bytes, and decode_png relies on is_png having checked the
// signature, as it does not look at it again.
Image Image::decode(std::span<const uint8_t> bytes) {
    if (is_webp(bytes)) return decode_webp(bytes);
    if (is_png(bytes)) return decode_png(bytes);
    log_line(strf("[mesin] image: unknown format (%zu bytes)", bytes.size()));
    return {};
}

Image Image::decode_webp(std::span<const uint8_t> bytes) {
    int w = 0, h = 0;
    if (bytes.empty() || !WebPGetInfo(bytes.data(), bytes.size(), &w, &h)) {
        log_line("[mesin] webp: bad header");
        return {};
    }
    if (!size_ok(w, h)) {
        log_line(strf("[mesin] webp: bad size %dx%d", w, h));
        return {};
    }
    // Allocated only after the header's size has passed. The decoder is given the buffer's byte
    // count and a row length of w * 4, matching Image's unpadded rows.
    Image img(w, h);
    if (img.empty()) return {};
    if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), img.data(), img.byte_size(), w * 4)) {
        log_line(strf("[mesin] webp: cannot decode %dx%d image", w, h));
        return {};
    }
    return img;
}

std::vector<uint8_t> Image::encode_webp_lossless() const {
    std::vector<uint8_t> out;
    // WebP's own side limit is slightly below MAX_SIDE, so a picture can be decodable from PNG and
    // still not be encodable here.
    if (empty() || _w > WEBP_MAX_DIMENSION || _h > WEBP_MAX_DIMENSION) return out;
    WebPConfig config;
    WebPPicture pic;
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 4) || !WebPPictureInit(&pic)) return out;
    config.lossless = 1;
    config.exact = 1;  // keep the colour under fully transparent pixels
    // Must be set before the import: without it the pixels would be converted to YUV, which loses
    // colour.
    pic.use_argb = 1;
    pic.width = _w;
    pic.height = _h;
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    if (WebPPictureImportRGBA(&pic, _px.data(), _w * 4)) {
        pic.writer = WebPMemoryWrite;
        pic.custom_ptr = &writer;
        if (WebPEncode(&config, &pic))
            out.assign(writer.mem, writer.mem + writer.size);
        else
            log_line(strf("[mesin] webp: encode failed (%d)", (int)pic.error_code));
    }
    // Reached after a failed import or encode too, so both the picture and the writer's buffer are
    // released on every path past their set-up.
    WebPPictureFree(&pic);
    WebPMemoryWriterClear(&writer);
    return out;
}

std::vector<uint8_t> Image::encode_png() const {
    std::vector<uint8_t> out;
    if (empty()) return out;
    // The surface only borrows our pixels; IMG_SavePNG_RW does not write to them.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(_px.data()), _w, _h, 32, _w * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return out;
    VecWriter vw{&out};
    SDL_RWops* rw = SDL_AllocRW();
    if (rw) {
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->size = vw_size;
        rw->seek = vw_seek;
        rw->read = vw_read;
        rw->write = vw_write;
        rw->close = vw_close;
        // `vw` is on the stack, which works because the stream is closed before this function
        // returns.
        rw->hidden.unknown.data1 = &vw;
        if (IMG_SavePNG_RW(s, rw, 1) != 0) {  // closes rw
            log_line(strf("[mesin] png: encode failed (%s)", IMG_GetError()));
            // Drops whatever was written before the failure, so an empty vector is the one sign of
            // an error.
            out.clear();
        }
    }
    // Releases the surface but not the pixels, which belong to this image.
    SDL_FreeSurface(s);
    return out;
}

bool Image::save_png(const std::string& path) const {
    std::vector<uint8_t> png = encode_png();
    if (png.empty()) {
        log_line(strf("[mesin] png: nothing to save to %s", path.c_str()));
        return false;
    }
    // Written beside the target and renamed over it, so a failed write leaves an existing file at
    // `path` as it was.
    std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        log_line(strf("[mesin] png: cannot write %s (%s)", tmp.c_str(), std::strerror(errno)));
        return false;
    }
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose flushes the last buffered bytes and can fail by itself, so its result counts as well.
    // It stands before `&& ok` so that the file is closed even after a short write.
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(tmp.c_str(), path.c_str()) == 0) return true;
    log_line(strf("[mesin] png: cannot save %s (%s)", path.c_str(), std::strerror(errno)));
    std::remove(tmp.c_str());
    return false;
}

}  // namespace mesin

namespace mesin {

// The levels' sizes are not compared here; the caller must pass them largest first, each half of
// the one above, or decode_with_levels will refuse the result.
std::vector<uint8_t> Image::encode_with_levels(const Image& image, const std::vector<Image>& levels) {
    std::vector<const Image*> all{&image};
    for (const Image& l : levels) all.push_back(&l);
    if (all.size() > LEVELS_MAX) return {};
    for (const Image* i : all)
        if (i->empty() || i->byte_size() > (size_t)LZ4_MAX_INPUT_SIZE) return {};
    std::vector<uint8_t> out(LEVELS_MAGIC, LEVELS_MAGIC + sizeof LEVELS_MAGIC);
    put_le32(out, (uint32_t)all.size());
    // Kept as an offset, not a pointer, because `out` grows and may move while the pictures are
    // packed.
    const size_t table = out.size();
    for (const Image* i : all) {
        put_le32(out, (uint32_t)i->width());
        put_le32(out, (uint32_t)i->height());
        put_le32(out, 0);  // the packed length, filled in below
    }
    for (size_t k = 0; k < all.size(); ++k) {
        const Image& i = *all[k];
        const size_t at = out.size();
        // Grown to LZ4's worst case for this picture, then cut to the real length below, so the
        // next picture follows directly.
        out.resize(at + (size_t)LZ4_compressBound((int)i.byte_size()));
        const int n = LZ4_compress_default((const char*)i.data(), (char*)out.data() + at, (int)i.byte_size(),
                                           (int)(out.size() - at));
        if (n <= 0) return {};
        out.resize(at + (size_t)n);
        // Third field of entry k. The table starts at byte 12, so picture 1's length is at 12 + 12
        // + 8 = 32.
        uint8_t* len = out.data() + table + k * 12 + 8;
        for (int b = 0; b < 4; ++b) len[b] = (uint8_t)((uint32_t)n >> (8 * b));
    }
    return out;
}

bool Image::decode_with_levels(std::span<const uint8_t> bytes, Image& image, std::vector<Image>& levels) {
    // The outputs are emptied before anything is read, so `bytes` must not be a view of pixels
    // held by either of them.
    image = {};
    levels.clear();
    // Every refusal goes through here, so a caller never sees a picture with only some of its
    // levels.
    const auto fail = [&](const char* why) {
        log_line(strf("[mesin] levels: %s (%zu bytes)", why, bytes.size()));
        image = {};
        levels.clear();
        return false;
    };
    if (bytes.size() < sizeof LEVELS_MAGIC + 4 || std::memcmp(bytes.data(), LEVELS_MAGIC, sizeof LEVELS_MAGIC) != 0)
        return fail("bad header");
    const uint32_t count = le32(bytes.data() + sizeof LEVELS_MAGIC);
    size_t pos = sizeof LEVELS_MAGIC + 4;
    // The count is capped before it is used, and the check above guarantees at least `pos` bytes,
    // so the subtraction cannot wrap.
    if (count == 0 || count > LEVELS_MAX || bytes.size() - pos < (size_t)count * 12) return fail("bad table");
    const uint8_t* table = bytes.data() + pos;
    pos += (size_t)count * 12;
    // Size of the previous picture: 5 x 3 must be followed by 2 x 1, then 1 x 1, after which any
    // further entry is refused.
    int64_t pw = 0, ph = 0;
    for (uint32_t k = 0; k < count; ++k) {
        const int64_t w = le32(table + k * 12), h = le32(table + k * 12 + 4);
        const size_t packed = le32(table + k * 12 + 8);
        if (!size_ok(w, h)) return fail("bad size");
        // Each level halves the one above it (at least 1), and 1 x 1 is the last.
        if (k > 0 && (w != std::max<int64_t>(1, pw / 2) || h != std::max<int64_t>(1, ph / 2) || (pw == 1 && ph == 1)))
            return fail("bad level size");
        // `pos` never passes the end, because each packed length is compared with the bytes left
        // before it is added. The size limits also keep the int casts below in range.
        if (packed == 0 || packed > bytes.size() - pos || w * h * 4 > LZ4_MAX_INPUT_SIZE) return fail("truncated");
        Image img((int)w, (int)h);
        const int n = LZ4_decompress_safe((const char*)bytes.data() + pos, (char*)img.data(), (int)packed,
                                          (int)img.byte_size());
        // LZ4 returns a negative number for malformed data and a smaller one when the data ends
        // early; either would leave pixels unfilled.
        if (n != (int)img.byte_size()) return fail("bad pixels");
        pos += packed;
        // Entry 0 is the picture itself and the rest are its levels, in the order
        // encode_with_levels wrote them.
        if (k == 0) image = std::move(img);
        else levels.push_back(std::move(img));
        pw = w;
        ph = h;
    }
    return true;
}

}  // namespace mesin
