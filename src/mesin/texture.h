// Textures: images on the renderer, drawn through Canvas.
//
// A texture is made from an Image anywhere on the frame loop (no renderer is
// needed); its pixels are uploaded by the canvas the first time it is drawn
// (or by Canvas::upload). After the upload the CPU copy is dropped unless
// TextureOptions::keep_image asks to keep it. With mipmaps, a chain of
// half-size levels is built once and the canvas picks the level that fits
// the drawn size. The bytes held by all uploaded textures are counted.
//
// An uploaded texture belongs to its renderer. When the canvas of that
// renderer is destroyed the SDL textures are freed with it, so a Texture may
// outlive its renderer; it then draws again elsewhere only if it kept its
// image. Upload and destruction of uploaded textures happen on the frame loop.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mesin/geom.h"
#include "mesin/image.h"

struct SDL_Texture;
struct SDL_Renderer;

namespace mesin {

struct TextureOptions {
    bool linear = false;     // linear filtering instead of nearest
    bool mipmaps = false;    // build half-size levels for drawing scaled down
    bool keep_image = false; // keep the CPU copy after the upload
};

class Texture {
public:
    // An empty image gives an empty texture (width 0), which draws nothing.
    static std::shared_ptr<Texture> from_image(Image image, TextureOptions options = {});
    // As from_image with mipmaps, taking half-size levels built beforehand
    // (by mipmap_levels, e.g. on a worker task): the upload then only copies
    // them, level after level, instead of halving on the frame loop.
    static std::shared_ptr<Texture> from_levels(Image image, std::vector<Image> levels, TextureOptions options = {});
    // The half-size levels below `image` down to 1 x 1 (each side halved,
    // at least 1, with alpha-weighted 2 x 2 boxes); safe on any thread.
    static std::vector<Image> mipmap_levels(const Image& image);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return _w; }
    int height() const { return _h; }
    Vec2 size() const { return {(float)_w, (float)_h}; }
    bool empty() const { return _w <= 0 || _h <= 0; }
    const TextureOptions& options() const { return _opt; }
    // A number no other texture of this process has had: tells textures
    // apart where an address may be reused after one was freed.
    uint64_t serial() const { return _serial; }
    // The CPU copy: present until the upload, and after it with keep_image.
    const Image* image() const { return _image.empty() ? nullptr : &_image; }

    // Bytes held by every uploaded texture (mipmap levels included).
    static int64_t memory_bytes();
    // Textures currently alive.
    static int64_t live_count();

    // ---- for the canvas (mesin-internal) ----
    // One uploaded level. `mod` caches the colour and alpha modulation last
    // set on `tex` (RGBA bytes packed little end first) so the canvas only
    // calls SDL when it changes.
    struct Level {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        uint32_t mod = 0xffffffffu;
        bool replaces = false;  // blend mode NONE set on `tex` (else BLEND)
    };
    // Every pixel fully opaque (known once uploaded): drawn at full opacity
    // it may replace what is under it instead of blending, which costs a
    // software rasteriser much less per pixel for the same picture.
    bool opaque() const { return _opaque; }
    // Uploads on first use (again after a change of renderer while the CPU
    // copy is still held) and returns the smallest level whose scale is not
    // below `scale` (scale 1 or more: the full size). Null when the texture
    // is empty or cannot be uploaded to `r`.
    Level* level_for(SDL_Renderer* r, float scale = 1.0f) const {
        if (_renderer == r && !_levels.empty()) {
            if (scale >= 1.0f || _levels.size() == 1) return &_levels[0];
            return _pick(scale);
        }
        return _upload_and_pick(r, scale);
    }
    SDL_Texture* sdl_texture(SDL_Renderer* r, float scale = 1.0f) const {
        Level* l = level_for(r, scale);
        return l ? l->tex : nullptr;
    }
    // Scale of a level relative to the full size (level 0 = 1); 0 when the
    // SDL texture is not one of this texture's levels.
    float level_scale(SDL_Texture* level) const;
    // Levels uploaded now (0 before the upload).
    int level_count() const { return (int)_levels.size(); }
    // Frees the SDL textures of every texture uploaded to `r`; called by the
    // canvas of `r` before the renderer goes. Those textures can be drawn
    // again on another renderer only while they still hold their image.
    static void release_renderer(SDL_Renderer* r);

private:
    Texture() = default;
    Level* _pick(float scale) const;
    Level* _upload_and_pick(SDL_Renderer* r, float scale) const;
    bool _upload(SDL_Renderer* r) const;
    void _release_locked() const;

    int _w = 0, _h = 0;
    uint64_t _serial = 0;
    TextureOptions _opt;
    // Upload state: a texture is logically unchanged by its lazy upload, so
    // a const Texture& can be drawn.
    mutable Image _image;
    mutable std::vector<Image> _ready_levels;  // from from_levels, dropped with _image
    mutable SDL_Renderer* _renderer = nullptr;
    mutable SDL_Renderer* _failed_on = nullptr;  // last renderer an upload failed on
    mutable std::vector<Level> _levels;
    mutable int64_t _bytes = 0;
    mutable bool _opaque = false;
};

}  // namespace mesin
