/*
 * Holds images as SDL textures that are uploaded on first use and, if asked, as a chain of
 * half-size levels. A draw asks for a level; if the texture is not yet on that renderer, _upload
 * builds the chain, enters the texture in a registry shared by the process and may then drop the
 * CPU pixels. The registry lets release_renderer find and free what a renderer owns, so that call
 * has to come before the renderer is destroyed. Two atomic counters follow the uploaded bytes and
 * the living objects.
 */
#include "mesin/texture.h"

#include <SDL.h>

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "mesin/log.h"

namespace mesin {

namespace {

std::atomic<int64_t> g_bytes{0};
std::atomic<int64_t> g_live{0};

// Uploaded textures by renderer, so a renderer's canvas can free them before
// the renderer goes. Never destroyed: textures held in statics may still be
// released during exit.
struct Registry {
    // Guards by_renderer; hold it for _release_locked too, which edits the map without locking.
    std::mutex mu;
    std::unordered_map<SDL_Renderer*, std::unordered_set<const Texture*>> by_renderer;
};
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

// Half of `src` (each side halved, at least 1) with a 2x2 box filter.
// Colours are weighted by alpha so transparent pixels do not darken edges.
Image halve(const Image& src) {
    int sw = src.width(), sh = src.height();
    int w = std::max(1, sw / 2), h = std::max(1, sh / 2);
    Image out(w, h);
    const uint8_t* s = src.data();
    uint8_t* d = out.data();
    for (int y = 0; y < h; ++y) {
        // The clamp makes a side of 1 sample the same row twice. An odd side loses its last row:
        // with sh = 5, h is 2 and rows 0 to 3 are read.
        int y0 = std::min(2 * y, sh - 1), y1 = std::min(2 * y + 1, sh - 1);
        for (int x = 0; x < w; ++x) {
            int x0 = std::min(2 * x, sw - 1), x1 = std::min(2 * x + 1, sw - 1);
            const uint8_t* p[4] = {s + ((size_t)y0 * sw + x0) * 4, s + ((size_t)y0 * sw + x1) * 4,
                                   s + ((size_t)y1 * sw + x0) * 4, s + ((size_t)y1 * sw + x1) * 4};
            unsigned asum = 0, c[3] = {0, 0, 0}, plain[3] = {0, 0, 0};
            for (const uint8_t* q : p) {
                asum += q[3];
                for (int k = 0; k < 3; ++k) {
                    c[k] += q[k] * q[3];
                    plain[k] += q[k];
                }
            }
            uint8_t* o = d + ((size_t)y * w + x) * 4;
            // Half the divisor is added to round to nearest. Two opaque pixels of 200 beside two
            // clear black ones give c = 102000 and asum = 510, so 200, where a plain mean gives
            // 100. With asum 0 the plain mean avoids a division by zero.
            for (int k = 0; k < 3; ++k)
                o[k] = asum ? (uint8_t)((c[k] + asum / 2) / asum) : (uint8_t)((plain[k] + 2) / 4);
            o[3] = (uint8_t)((asum + 2) / 4);
        }
    }
    return out;
}

// Creates one static ARGB8888 texture from RGBA pixels; null on failure.
// ARGB8888 is native to every renderer we use, so the software renderer
// blits it without a conversion per draw.
SDL_Texture* make_level(SDL_Renderer* r, const Image& img, bool linear, std::vector<uint8_t>& scratch) {
    int w = img.width(), h = img.height();
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    // The buffer is shared by the levels of one upload, so the smaller ones reuse the memory of
    // the first.
    scratch.resize((size_t)w * h * 4);
    if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, img.data(), w * 4, SDL_PIXELFORMAT_ARGB8888,
                          scratch.data(), w * 4) != 0 ||
        SDL_UpdateTexture(t, nullptr, scratch.data(), w * 4) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return t;
}

}  // namespace

std::shared_ptr<Texture> Texture::from_image(Image image, TextureOptions options) {
    static std::atomic<uint64_t> serials{0};
    std::shared_ptr<Texture> t(new Texture());
    // Counting starts at 1, so no texture made here has serial 0.
    t->_serial = serials.fetch_add(1, std::memory_order_relaxed) + 1;
    t->_opt = options;
    if (!image.empty()) {
        t->_w = image.width();
        t->_h = image.height();
        t->_image = std::move(image);
    }
    // Empty textures count too; the destructor takes one off for each object.
    g_live.fetch_add(1, std::memory_order_relaxed);
    return t;
}

std::shared_ptr<Texture> Texture::from_levels(Image image, std::vector<Image> levels, TextureOptions options) {
    options.mipmaps = true;
    std::shared_ptr<Texture> t = from_image(std::move(image), options);
    if (!t->empty()) t->_ready_levels = std::move(levels);
    return t;
}

std::vector<Image> Texture::mipmap_levels(const Image& image) {
    std::vector<Image> out;
    const Image* src = &image;
    // src points into out, so it is set again after each push_back, which may move the elements. A
    // 5 x 2 image gives 2 x 1, then 1 x 1.
    while (!src->empty() && (src->width() > 1 || src->height() > 1)) {
        out.push_back(halve(*src));
        src = &out.back();
    }
    return out;
}

Texture::~Texture() {
    {
        // The lock comes before the look at _renderer because release_renderer clears that field
        // under the same lock.
        std::lock_guard<std::mutex> lock(registry().mu);
        if (_renderer) _release_locked();
    }
    g_live.fetch_sub(1, std::memory_order_relaxed);
}

int64_t Texture::memory_bytes() { return g_bytes.load(std::memory_order_relaxed); }
int64_t Texture::live_count() { return g_live.load(std::memory_order_relaxed); }

float Texture::level_scale(SDL_Texture* level) const {
    for (const Level& l : _levels)
        if (l.tex == level) return _w > 0 ? (float)l.w / (float)_w : 0.0f;
    return 0.0f;
}

Texture::Level* Texture::_pick(float scale) const {
    // Levels shrink by half; take the last one still at least `scale` of
    // the full size on its larger relative side.
    size_t best = 0;
    for (size_t i = 1; i < _levels.size(); ++i) {
        // For a 256 pixel square and scale 0.3, level 1 (0.5) is kept and level 2 (0.25) ends the
        // search, so the 128 pixel level is drawn. The small tolerance keeps rounding from
        // rejecting an exact match.
        float s = std::max((float)_levels[i].w / (float)_w, (float)_levels[i].h / (float)_h);
        if (s + 1e-6f < scale) break;
        best = i;
    }
    return &_levels[best];
}

Texture::Level* Texture::_upload_and_pick(SDL_Renderer* r, float scale) const {
    if (!r || empty()) return nullptr;
    if (_renderer != r) {
        // Without the pixels there is nothing to upload, and the levels on the old renderer stay
        // as they are. _failed_on stops a failed upload from being tried, and logged, again on
        // every draw.
        if (_image.empty() || _failed_on == r) return nullptr;
        if (_renderer) {
            std::lock_guard<std::mutex> lock(registry().mu);
            _release_locked();
        }
        if (!_upload(r)) {
            _failed_on = r;
            return nullptr;
        }
    }
    if (_levels.empty()) return nullptr;
    if (scale >= 1.0f || _levels.size() == 1) return &_levels[0];
    return _pick(scale);
}

bool Texture::_upload(SDL_Renderer* r) const {
    std::vector<uint8_t> scratch;
    std::vector<Level> levels;
    int64_t bytes = 0;
    Image current;  // the level below level 0, built step by step
    const Image* src = &_image;
    size_t ready = 0;  // the next of _ready_levels
    while (true) {
        // The filter option applies to the full size only; smaller levels are always filtered
        // linearly.
        SDL_Texture* t = make_level(r, *src, levels.empty() ? _opt.linear : true, scratch);
        if (!t) {
            log_line(strf("texture: upload of %dx%d failed: %s", src->width(), src->height(), SDL_GetError()));
            // No member has been changed yet, so freeing the local levels leaves the texture as it
            // was before the call.
            for (Level& l : levels) SDL_DestroyTexture(l.tex);
            return false;
        }
        levels.push_back({t, src->width(), src->height()});
        bytes += (int64_t)src->width() * src->height() * 4;
        if (!_opt.mipmaps || (src->width() == 1 && src->height() == 1)) break;
        // Prepared levels are used up first; if the chain ends early, the rest is halved from the
        // last one. halve returns a new image before current is overwritten, so src may point at
        // current.
        if (ready < _ready_levels.size()) {
            src = &_ready_levels[ready++];
        } else {
            current = halve(*src);
            src = &current;
        }
    }
    _levels = std::move(levels);
    _bytes = bytes;
    _renderer = r;
    {
        const uint8_t* px = _image.data();
        const size_t n = (size_t)_image.width() * (size_t)_image.height();
        bool opaque = n > 0;
        // The scan stops at the first pixel that is not opaque, and has to run before the image is
        // dropped below.
        for (size_t i = 0; i < n && opaque; ++i) opaque = px[i * 4 + 3] == 255;
        _opaque = opaque;
    }
    g_bytes.fetch_add(bytes, std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> lock(registry().mu);
        registry().by_renderer[r].insert(this);
    }
    if (!_opt.keep_image) {
        _image = Image();
        _ready_levels.clear();
    }
    return true;
}

// The caller holds the registry mutex and has checked that _renderer is set. Clearing _failed_on
// as well allows a new attempt on a renderer that failed before.
void Texture::_release_locked() const {
    for (Level& l : _levels) SDL_DestroyTexture(l.tex);
    _levels.clear();
    g_bytes.fetch_sub(_bytes, std::memory_order_relaxed);
    _bytes = 0;
    auto& map = registry().by_renderer;
    auto it = map.find(_renderer);
    if (it != map.end()) {
        it->second.erase(this);
        if (it->second.empty()) map.erase(it);
    }
    _renderer = nullptr;
    _failed_on = nullptr;
}

void Texture::release_renderer(SDL_Renderer* r) {
    std::lock_guard<std::mutex> lock(registry().mu);
    auto& map = registry().by_renderer;
    auto it = map.find(r);
    if (it == map.end()) return;
    // _release_locked erases from the set; work on a copy.
    std::vector<const Texture*> textures(it->second.begin(), it->second.end());
    for (const Texture* t : textures) t->_release_locked();
    // Erased by key, not through `it`: releasing the last texture has already removed the entry
    // and left `it` invalid.
    map.erase(r);
}

}  // namespace mesin
