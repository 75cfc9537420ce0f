// Textures: images on the renderer, drawn through Canvas.
//
// A texture is made from an Image anywhere on the frame loop (no renderer is
// needed); its pixels are uploaded by the canvas the first time it is drawn
// (or by Canvas::upload). After the upload the CPU copy is dropped unless
// TextureOptions::keep_image asks to keep it. With mipmaps, a chain of
// half-size levels is built once and the canvas picks the level that fits
// the drawn size. The bytes held by all uploaded textures are counted.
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
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return _w; }
    int height() const { return _h; }
    Vec2 size() const { return {(float)_w, (float)_h}; }
    bool empty() const { return _w <= 0 || _h <= 0; }
    const TextureOptions& options() const { return _opt; }
    // The CPU copy: present until the upload, and after it with keep_image.
    const Image* image() const { return _image.empty() ? nullptr : &_image; }

    // Bytes held by every uploaded texture (mipmap levels included).
    static int64_t memory_bytes();
    // Textures currently alive.
    static int64_t live_count();

    // ---- for the canvas (mesin-internal) ----
    // Uploads on first use; the level whose size is closest to, but not
    // below, `scale` times the full size (scale <= 1).
    SDL_Texture* sdl_texture(SDL_Renderer* r, float scale = 1.0f);
    // Scale of a level relative to the full size (level 0 = 1).
    float level_scale(SDL_Texture* level) const;

private:
    Texture() = default;
    void _upload(SDL_Renderer* r);
    void _release();

    int _w = 0, _h = 0;
    TextureOptions _opt;
    Image _image;
    SDL_Renderer* _renderer = nullptr;
    struct Level {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
    };
    std::vector<Level> _levels;
    int64_t _bytes = 0;
};

}  // namespace mesin
