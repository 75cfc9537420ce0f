/*
 * Turns shapes and textures given in local coordinates into SDL render calls, using a current
 * transform, modulate colour and clip that callers push and pop between begin_frame and end_frame.
 * Points are transformed to target pixels on the CPU, culled against the clip and, for geometry,
 * sent through _geometry. Groups redirect drawing into pooled, output-sized textures and track
 * which cells were drawn, so clearing and compositing can skip the rest. Layers postpone that
 * composite within a frame and kept layers hold it across frames. The scratch vectors for
 * vertices, indices, points and rectangles are shared, so each shape must be submitted before the
 * next one is built.
 */
#include "mesin/canvas.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "mesin/font.h"
#include "mesin/log.h"

namespace mesin {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

inline uint8_t to8(float v) {
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return (uint8_t)(v * 255.0f + 0.5f);
}
inline SDL_Color sdl_color(Color c) { return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)}; }
// Builds the key that _draw_textured compares with a texture level's stored tint, to skip repeated
// colour calls. Red sits in the lowest byte and alpha in the highest.
inline uint32_t pack(SDL_Color c) {
    return (uint32_t)c.r | (uint32_t)c.g << 8 | (uint32_t)c.b << 16 | (uint32_t)c.a << 24;
}
// With y pointing down, a positive result means that b turns clockwise on screen from a: (1,0) and
// (0,1) give 1. The winding tests below rely on this sign.
inline float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Source already premultiplied by its alpha, composited "over".
SDL_BlendMode premultiplied_blend() {
    // Ordinary blending onto a transparent target leaves colours already multiplied by alpha:
    // half-transparent red is stored as red 0.5, alpha 0.5. Using the source alpha again in the
    // composite would darken it to 0.25, hence the factor ONE.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Rectangles that do not meet give a zero size, not a negative one: x 0 to 10 against x 20 to 25
// yields x 20 with width 0.
IRect intersect(IRect a, IRect b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Pixel edge for a coordinate: pixels whose centre lies at or after it.
int pixel_edge(float v) {
    // The limits keep the cast to int defined and leave room for callers to add a few pixels or
    // subtract two edges without overflow.
    if (!(v > -1e7f)) return -10000000;  // also NaN
    if (v > 1e7f) return 10000000;
    // 10.5 gives 10 and 10.6 gives 11. Two areas that share a coordinate get the same edge from
    // it, so they meet without a gap or an overlap.
    return (int)std::ceil(v - 0.5f);
}

// Miter offset for a vertex between edges with unit normals n0 and n1; its
// projection on each normal is 1, its length capped at 4.
Vec2 miter(Vec2 n0, Vec2 n1) {
    // At a right angle with normals (0,-1) and (1,0), m is (0.5,-0.5) and its squared length 0.5,
    // so the result is (1,-1). At very sharp corners the factor stays at 16, which shortens the
    // spike instead of letting it grow without bound.
    Vec2 m = (n0 + n1) * 0.5f;
    float d2 = dot(m, m);
    if (d2 < 1e-6f) return n0;  // the path turns back on itself
    return m * std::min(1.0f / d2, 16.0f);
}

// Unit normal of the segment a -> b (to its left on screen, y down).
Vec2 normal(Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    float len = d.length();
    // A zero-length segment has no direction and gives a zero normal. Callers run dedupe first, so
    // neighbouring points normally differ.
    if (len <= 0.0f) return {0, 0};
    return {d.y / len, -d.x / len};
}

// Drops consecutive repeats from `pts` (and last points equal to the first
// when `closed`).
void dedupe(std::vector<Vec2>& pts, bool closed) {
    // Compacts in place, comparing each point with the last one kept and not with its direct
    // neighbour. A slow drift in tiny steps therefore still yields new points once it has moved
    // far enough. The first point always survives.
    size_t n = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        if (n > 0 && std::fabs(pts[i].x - pts[n - 1].x) < 1e-4f && std::fabs(pts[i].y - pts[n - 1].y) < 1e-4f)
            continue;
        pts[n++] = pts[i];
    }
    if (closed)
        while (n > 1 && std::fabs(pts[0].x - pts[n - 1].x) < 1e-4f && std::fabs(pts[0].y - pts[n - 1].y) < 1e-4f) --n;
    pts.resize(n);
}

}  // namespace

Canvas::Canvas() = default;

Canvas::Canvas(SDL_Renderer* renderer) : _r(renderer) { _init(); }

// Reads the output size before _apply_clip, which copies it into the cull bounds; with the old
// size, draws would be culled against the wrong area. The reserved capacities let typical frames
// reuse the scratch memory.
void Canvas::_init() {
    if (!_r) return;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_r, &info) == 0 && info.name) _name = info.name;
    SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_BLEND);
    SDL_GetRendererOutputSize(_r, &_screen_w, &_screen_h);
    _apply_clip();
    _verts.reserve(512);
    _idx.reserve(1024);
    _pts.reserve(256);
    _pts2.reserve(256);
    _ring.reserve(256);
    _xf_stack.reserve(16);
    _mod_stack.reserve(16);
    _clips.reserve(16);
    _groups.reserve(4);
    _layers.reserve(4);
    _rects.reserve(256);
}

// Textures go before the renderer, because SDL destroys a renderer's textures along with it and
// their handles would then be dangling. A renderer passed in from outside stays alive; only one
// made by create_offscreen is destroyed here, with its window and its hold on the video subsystem.
Canvas::~Canvas() {
    if (!_r) return;
    _free_group_targets();
    Texture::release_renderer(_r);
    if (_owns_renderer) {
        SDL_DestroyRenderer(_r);
        if (_own_window) SDL_DestroyWindow(_own_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Returns null for a size that is not positive, missing video, an unknown driver name, or a failed
// window or renderer. Each failure path undoes the steps before it, so a successful
// SDL_InitSubSystem is matched by one quit, either here or in the destructor.
std::unique_ptr<Canvas> Canvas::create_offscreen(int w, int h, const std::string& driver) {
    if (w <= 0 || h <= 0) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log_line(strf("canvas: no video: %s", SDL_GetError()));
        return nullptr;
    }
    // An index of -1 lets SDL choose the driver. A named driver that is not found is an error; it
    // does not fall back to another one.
    int index = -1;
    if (!driver.empty()) {
        for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && driver == info.name) index = i;
        }
        if (index < 0) {
            log_line(strf("canvas: no renderer named '%s'", driver.c_str()));
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
    }
    // rfind at position 0 is a prefix test, so both "opengl" and "opengles2" get a window created
    // for OpenGL.
    bool gl = driver.rfind("opengl", 0) == 0;
    SDL_Window* win = SDL_CreateWindow("pelwyn", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                       SDL_WINDOW_HIDDEN | (gl ? SDL_WINDOW_OPENGL : 0));
    if (!win) {
        log_line(strf("canvas: no window: %s", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Choosing a renderer switches SDL's batching off unless asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (driver == "software" ? SDL_RENDERER_SOFTWARE : 0);
    SDL_Renderer* r = SDL_CreateRenderer(win, index, flags);
    if (!r) {
        log_line(strf("canvas: no renderer '%s': %s", driver.c_str(), SDL_GetError()));
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The default constructor does not run _init, which needs _r, so the fields are filled first.
    // From here on the destructor is responsible for the window and the renderer.
    std::unique_ptr<Canvas> c(new Canvas());
    c->_r = r;
    c->_own_window = win;
    c->_owns_renderer = true;
    c->_init();
    return c;
}

// ---- frame ----

void Canvas::begin_frame(const Transform2D& root, Color clear) {
    if (!_r) return;
    Font::next_frame();
    // Open groups are closed properly and not just forgotten, because closing returns their pool
    // slots and restores the earlier render target. end_group also closes kept layers, so the loop
    // shrinks the stack on each pass.
    if (!_groups.empty()) {
        log_line(strf("canvas: %d group(s) left open by the last frame", (int)_groups.size()));
        while (!_groups.empty()) end_group(1.0f);
    }
    _drop_layers();
    // The window becomes the target before the size is read, since SDL reports a texture target's
    // size while one is set. The clip follows, because it needs the fresh size.
    SDL_SetRenderTarget(_r, nullptr);
    SDL_GetRendererOutputSize(_r, &_screen_w, &_screen_h);
    _clips.clear();
    _apply_clip();
    _xf_stack.clear();
    _mod_stack.clear();
    _root = root;
    _xf = root;
    _mod = colors::white;
    SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_BLEND);
    SDL_Color c = sdl_color(clear);
    SDL_SetRenderDrawColor(_r, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_r);
    _draw_calls = 0;
}

void Canvas::end_frame() {
    if (!_r) return;
    if (!_groups.empty()) {
        log_line(strf("canvas: %d group(s) left open at the end of the frame", (int)_groups.size()));
        while (!_groups.empty()) end_group(1.0f);
    }
    _drop_layers();
    // Unbalanced pushes are only logged, and the state below is reset anyway, so a missing pop
    // cannot leak into whatever is drawn next. Drawing between here and present starts from the
    // root transform.
    if (!_xf_stack.empty() || !_mod_stack.empty() || !_clips.empty())
        log_line(strf("canvas: frame ended with %d transform, %d modulate and %d clip push(es) open",
                      (int)_xf_stack.size(), (int)_mod_stack.size(), (int)_clips.size()));
    _xf_stack.clear();
    _mod_stack.clear();
    _clips.clear();
    _apply_clip();
    _xf = _root;
    _mod = colors::white;
}

// Returns the slots of layers that end_layer stored but draw_layer did not use; without this they
// would stay busy and the pool would keep growing. Emptying the list also ends the validity of
// every layer index handed out before.
void Canvas::_drop_layers() {
    int waiting = 0;
    for (Group& g : _layers) {
        if (!g.waiting) continue;
        if (g.slot >= 0) _pool[(size_t)g.slot].busy = false;
        ++waiting;
    }
    if (waiting > 0) log_line(strf("canvas: %d layer(s) never drawn in the frame", waiting));
    _layers.clear();
}

void Canvas::present() {
    if (_r) SDL_RenderPresent(_r);
}

Vec2 Canvas::output_size() const {
    // While a group is open SDL would report the size of the group's texture, so the cached window
    // size is used then.
    if (_groups.empty() && _r) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(_r, &w, &h);
        return {(float)w, (float)h};
    }
    return {(float)_screen_w, (float)_screen_h};
}

// Reads whatever is the current target: the group's texture inside a group, otherwise the window.
// For the window this has to happen before present, after which SDL no longer guarantees the back
// buffer's contents. The result is an empty image on failure.
Image Canvas::read_pixels() {
    if (!_r) return {};
    int w = 0, h = 0;
    if (SDL_Texture* t = SDL_GetRenderTarget(_r))
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    else
        SDL_GetRendererOutputSize(_r, &w, &h);
    Image img(w, h);
    if (img.empty()) return {};
    if (SDL_RenderReadPixels(_r, nullptr, SDL_PIXELFORMAT_RGBA32, img.data(), w * 4) != 0) {
        log_line(strf("canvas: reading pixels failed: %s", SDL_GetError()));
        return {};
    }
    return img;
}

// ---- transform, modulate ----

void Canvas::push_transform(const Transform2D& t) {
    // The outer transform is saved whole, so popping restores it exactly, with no inverse to
    // compute and no rounding error building up. This also works for transforms that have no
    // inverse.
    _xf_stack.push_back(_xf);
    _xf = _xf * t;
}

void Canvas::pop_transform() {
    if (_xf_stack.empty()) {
        log_line("canvas: pop_transform without a push");
        return;
    }
    _xf = _xf_stack.back();
    _xf_stack.pop_back();
}

void Canvas::push_modulate(Color c) {
    _mod_stack.push_back(_mod);
    _mod = _mod * c;
}

void Canvas::pop_modulate() {
    // A pop without a push leaves the colour as it is and logs, since reading the back of an empty
    // vector would be undefined.
    if (_mod_stack.empty()) {
        log_line("canvas: pop_modulate without a push");
        return;
    }
    _mod = _mod_stack.back();
    _mod_stack.pop_back();
}

// ---- clip ----

void Canvas::push_clip(Rect r) {
    Vec2 p[4] = {_xf.apply({r.x, r.y}), _xf.apply({r.x + r.w, r.y}), _xf.apply({r.x + r.w, r.y + r.h}),
                 _xf.apply({r.x, r.y + r.h})};
    // SDL clips only to upright rectangles, so the clip becomes the bounding box of the
    // transformed corners. Under a rotation it therefore lets through more than the rotated
    // rectangle itself.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    // Edges are rounded first and the size is their difference: x from 10.4 to 20.6 becomes 10 to
    // 21, width 11. Rounding the width on its own could leave gaps between neighbouring clips.
    int ix0 = pixel_edge(x0), iy0 = pixel_edge(y0), ix1 = pixel_edge(x1), iy1 = pixel_edge(y1);
    IRect px{ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
    // A negative size would still span a positive box after the min and max above, so it is forced
    // to empty here.
    if (r.w <= 0 || r.h <= 0) px.w = px.h = 0;
    IRect parent = _clips.empty() ? IRect{0, 0, _screen_w, _screen_h} : _clips.back();
    // The intersection with the parent means that a nested clip can only narrow the area. Each
    // entry is already the full result, so popping needs no recalculation.
    _clips.push_back(intersect(px, parent));
    _apply_clip();
}

void Canvas::pop_clip() {
    if (_clips.empty()) {
        log_line("canvas: pop_clip without a push");
        return;
    }
    _clips.pop_back();
    _apply_clip();
}

// Returns false with no clip pushed and leaves *out untouched; out may be null when only the
// answer matters.
bool Canvas::clip_rect(IRect* out) const {
    if (_clips.empty()) return false;
    if (out) *out = _clips.back();
    return true;
}

// Brings the SDL clip and the cull bounds in line with the top of the clip stack. It has to run
// after each change of that stack, of the output size or of the render target, since draws are
// rejected by these bounds before SDL sees them.
void Canvas::_apply_clip() {
    if (!_r) return;
    if (_clips.empty()) {
        _clip_empty = false;
        _cull_x0 = _cull_y0 = 0;
        _cull_x1 = (float)_screen_w;
        _cull_y1 = (float)_screen_h;
        SDL_RenderSetClipRect(_r, nullptr);
        return;
    }
    const IRect& c = _clips.back();
    _cull_x0 = (float)c.x;
    _cull_y0 = (float)c.y;
    _cull_x1 = (float)(c.x + c.w);
    _cull_y1 = (float)(c.y + c.h);
    // An empty clip draws nothing: the canvas skips every draw instead of
    // trusting each renderer with a zero-size rectangle.
    _clip_empty = c.w <= 0 || c.h <= 0;
    if (_clip_empty) return;
    SDL_Rect r{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(_r, &r);
}

// ---- groups ----

int Canvas::_take_target() {
    // Group targets have the size of the output, so a new size discards the entire pool. This
    // happens lazily, when the next target is wanted, which is why kept layers compare the sizes
    // themselves. The cell counts round up to cover a partial last cell.
    if (_pool_w != _screen_w || _pool_h != _screen_h) {
        _free_group_targets();
        _pool_w = _screen_w;
        _pool_h = _screen_h;
        _cells_x = (_pool_w + GROUP_CELL - 1) / GROUP_CELL;
        _cells_y = (_pool_h + GROUP_CELL - 1) / GROUP_CELL;
    }
    // An idle target is reused with its old contents still in it, so callers that draw into it run
    // _clear_target first.
    for (size_t i = 0; i < _pool.size(); ++i)
        if (!_pool[i].busy) {
            _pool[i].busy = true;
            return (int)i;
        }
    if (_screen_w <= 0 || _screen_h <= 0) return -1;
    SDL_Texture* t =
        SDL_CreateTexture(_r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, _screen_w, _screen_h);
    if (!t) {
        log_line(strf("canvas: no group target: %s", SDL_GetError()));
        return -1;
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    // Some renderers refuse a custom blend mode. The flag then sends groups down the other path,
    // where their pixels are converted to straight alpha before an ordinary blend.
    _premultiplied_groups = SDL_SetTextureBlendMode(t, premultiplied_blend()) == 0;
    if (!_premultiplied_groups) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    PoolTarget p;
    p.tex = t;
    p.busy = true;
    p.drawn.assign((size_t)_cells_x * (size_t)_cells_y, 0);
    _pool.push_back(std::move(p));
    return (int)_pool.size() - 1;
}

// The new generation number tells kept layers that their slot index refers to a pool that is gone.
// Groups still open lose their target as well, so closing them later does not touch a destroyed
// texture.
void Canvas::_free_group_targets() {
    for (PoolTarget& p : _pool) SDL_DestroyTexture(p.tex);
    _pool.clear();
    ++_pool_generation;
    _layers.clear();
    for (Group& g : _groups) {
        g.slot = -1;
        g.target = nullptr;
    }
}

// Expects the slot's texture to be the current render target. It removes the clip, which would
// otherwise limit the clearing, so callers run _apply_clip afterwards.
void Canvas::_clear_target(int slot) {
    PoolTarget& p = _pool[(size_t)slot];
    SDL_RenderSetClipRect(_r, nullptr);
    // Here the cell marks cannot be relied on to describe the contents, so the entire texture is
    // cleared once. After that the marks are accurate and later clears can be partial.
    if (p.unknown) {
        SDL_SetRenderDrawColor(_r, 0, 0, 0, 0);
        SDL_RenderClear(_r);
        ++_draw_calls;
        p.unknown = false;
        std::fill(p.drawn.begin(), p.drawn.end(), 0);
        return;
    }
    // One rectangle per run of drawn cells in a row of cells.
    _rects.clear();
    for (int cy = 0; cy < _cells_y; ++cy) {
        const uint8_t* row = &p.drawn[(size_t)cy * (size_t)_cells_x];
        for (int cx = 0; cx < _cells_x;) {
            if (!row[cx]) {
                ++cx;
                continue;
            }
            const int from = cx;
            while (cx < _cells_x && row[cx]) ++cx;
            // Neighbouring drawn cells merge into one rectangle: cells 2 to 4 of a row give a
            // single one, three cells wide.
            _rects.push_back({from * GROUP_CELL, cy * GROUP_CELL, (cx - from) * GROUP_CELL, GROUP_CELL});
        }
    }
    std::fill(p.drawn.begin(), p.drawn.end(), 0);
    if (_rects.empty()) return;
    // Transparent black has to overwrite what is there. Blending it at alpha 0 would change
    // nothing, so blending is off for this fill and restored right after.
    SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_r, 0, 0, 0, 0);
    SDL_RenderFillRects(_r, _rects.data(), (int)_rects.size());
    SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_BLEND);
    ++_draw_calls;
}

// Records a drawn area, in target pixels, for the innermost group. Any draw that bypasses
// _geometry has to call this itself; otherwise its pixels are neither composited nor cleared
// before the target's next use.
void Canvas::_touch(float x0, float y0, float x1, float y1) {
    if (_groups.empty()) return;
    Group& g = _groups.back();
    g.x0 = std::min(g.x0, x0);
    g.y0 = std::min(g.y0, y0);
    g.x1 = std::max(g.x1, x1);
    g.y1 = std::max(g.y1, y1);
    if (g.slot < 0 || !(x1 >= x0 && y1 >= y0)) return;
    // The same pixel of slack as the composite area, in whole cells.
    const int px0 = std::max(0, pixel_edge(x0) - 1), py0 = std::max(0, pixel_edge(y0) - 1);
    const int px1 = std::min(_pool_w, pixel_edge(x1) + 2), py1 = std::min(_pool_h, pixel_edge(y1) + 2);
    if (px1 <= px0 || py1 <= py0) return;
    uint8_t* drawn = _pool[(size_t)g.slot].drawn.data();
    // px1 is exclusive, so the last cell comes from px1 - 1; an area that ends exactly on a cell
    // border does not mark the next cell.
    const int cx0 = px0 / GROUP_CELL, cx1 = (px1 - 1) / GROUP_CELL;
    for (int cy = py0 / GROUP_CELL, cy1 = (py1 - 1) / GROUP_CELL; cy <= cy1; ++cy)
        std::fill(drawn + (size_t)cy * (size_t)_cells_x + cx0, drawn + (size_t)cy * (size_t)_cells_x + cx1 + 1, 1);
}

// Bounds of 10 to 20 become 9 to 22, a margin for edges that rounding places just outside.
// Inverted bounds, as in a group where nothing was drawn, give an empty area. The result stays
// inside the pool's texture size.
IRect Canvas::_group_area(const Group& g, const IRect* clip) const {
    IRect area{0, 0, 0, 0};
    if (g.x1 >= g.x0 && g.y1 >= g.y0) {
        int ax0 = pixel_edge(g.x0) - 1, ay0 = pixel_edge(g.y0) - 1;
        int ax1 = pixel_edge(g.x1) + 2, ay1 = pixel_edge(g.y1) + 2;
        area = intersect({ax0, ay0, ax1 - ax0, ay1 - ay0}, {0, 0, _pool_w, _pool_h});
        if (clip) area = intersect(area, *clip);
    }
    return area;
}

// Leaves its result in _rects, which _composite reads next. _clear_target uses the same vector, so
// no group may begin between the two calls.
void Canvas::_drawn_rects(const Group& g, const IRect& area) {
    _rects.clear();
    if (g.slot < 0 || area.w <= 0 || area.h <= 0) return;
    const uint8_t* drawn = _pool[(size_t)g.slot].drawn.data();
    const int cx0 = area.x / GROUP_CELL, cx1 = (area.x + area.w - 1) / GROUP_CELL;
    const int cy0 = area.y / GROUP_CELL, cy1 = (area.y + area.h - 1) / GROUP_CELL;
    for (int cy = cy0; cy <= cy1; ++cy) {
        const uint8_t* row = drawn + (size_t)cy * (size_t)_cells_x;
        const int y0 = std::max(area.y, cy * GROUP_CELL), y1 = std::min(area.y + area.h, (cy + 1) * GROUP_CELL);
        for (int cx = cx0; cx <= cx1;) {
            if (!row[cx]) {
                ++cx;
                continue;
            }
            const int from = cx;
            while (cx <= cx1 && row[cx]) ++cx;
            // Runs are trimmed to the area, because cells are coarser than the clip and a whole
            // cell could reach beyond it.
            const int x0 = std::max(area.x, from * GROUP_CELL), x1 = std::min(area.x + area.w, cx * GROUP_CELL);
            _rects.push_back({x0, y0, x1 - x0, y1 - y0});
        }
    }
}

void Canvas::begin_group() {
    if (!_r) return;
    Group g;
    g.prev_target = SDL_GetRenderTarget(_r);
    g.clip_depth = _clips.size();
    g.slot = _take_target();
    g.target = g.slot >= 0 ? _pool[(size_t)g.slot].tex : nullptr;
    // The group is pushed even when no target could be had, so that begin and end still pair up.
    // Its content then goes straight to the enclosing target, and the opacity given at the end has
    // no effect.
    _groups.push_back(g);
    if (!g.target) return;
    SDL_SetRenderTarget(_r, g.target);
    _clear_target(g.slot);
    _apply_clip();
}

void Canvas::end_group(float opacity, Color modulate) {
    if (_groups.empty()) {
        log_line("canvas: end_group without begin_group");
        return;
    }
    // A kept layer's slot belongs to its KeptLayer, so it must not be returned to the pool by the
    // code below. end_kept closes it instead, and the opacity is ignored.
    if (KeptLayer* k = _groups.back().kept) {
        log_line("canvas: a kept layer closed as a group");
        end_kept(*k);
        return;
    }
    Group g = _groups.back();
    _groups.pop_back();
    // Clips pushed inside and left open would go on limiting the enclosing target, so the stack is
    // cut back to its depth at begin_group.
    if (_clips.size() > g.clip_depth) {
        log_line("canvas: clip pushed in a group left open at its end");
        _clips.resize(g.clip_depth);
    }
    if (!g.target) {
        _apply_clip();
        return;
    }
    const IRect area = _group_area(g, _clips.empty() ? nullptr : &_clips.back());
    const float k = std::clamp(opacity, 0.0f, 1.0f) * std::clamp(modulate.a, 0.0f, 1.0f);
    const bool draw = k > 0.0f && area.w > 0 && area.h > 0;
    if (draw) {
        // The rectangles and the alpha conversion come before the target switch, since
        // _unpremultiply reads pixels from the current render target.
        _drawn_rects(g, area);
        if (!_premultiplied_groups)
            for (const SDL_Rect& r : _rects) _unpremultiply(g.target, {r.x, r.y, r.w, r.h});
    }
    SDL_SetRenderTarget(_r, g.prev_target);
    // The slot is already free when _composite samples it. That works because nothing takes or
    // clears a target in between.
    _pool[(size_t)g.slot].busy = false;
    _apply_clip();
    if (!draw || _clip_empty) return;
    _composite(g, opacity, modulate);
}

// Closes the group without compositing it and returns an index for draw_layer, valid until the
// layers are dropped. The slot stays busy meanwhile, so later groups cannot overwrite the content.
// Returns -1 when there is no plain group to close.
int Canvas::end_layer() {
    if (_groups.empty()) {
        log_line("canvas: end_layer without begin_group");
        return -1;
    }
    if (KeptLayer* k = _groups.back().kept) {
        log_line("canvas: a kept layer closed as a layer");
        end_kept(*k);
        return -1;
    }
    Group g = _groups.back();
    _groups.pop_back();
    if (_clips.size() > g.clip_depth) {
        log_line("canvas: clip pushed in a group left open at its end");
        _clips.resize(g.clip_depth);
    }
    if (g.target) {
        // The software renderer composites straight alpha: turn what was
        // drawn into it now, while the layer is the target.
        if (!_premultiplied_groups) {
            // No clip is applied to the area, because the clip in force when the layer is finally
            // drawn is not known yet.
            _drawn_rects(g, _group_area(g, nullptr));
            for (const SDL_Rect& r : _rects) _unpremultiply(g.target, {r.x, r.y, r.w, r.h});
        }
        SDL_SetRenderTarget(_r, g.prev_target);
    }
    _apply_clip();
    g.waiting = true;
    _layers.push_back(g);
    return (int)_layers.size() - 1;
}

void Canvas::draw_layer(int layer, float opacity, Color modulate) {
    if (layer < 0 || (size_t)layer >= _layers.size() || !_layers[(size_t)layer].waiting) {
        log_line(strf("canvas: draw_layer with no waiting layer %d", layer));
        return;
    }
    Group& g = _layers[(size_t)layer];
    // A layer can be drawn only once. It is used up even when it turns out invisible, and its slot
    // then goes back to the pool.
    g.waiting = false;
    // Without a target its content went straight to the enclosing one.
    if (g.slot < 0) return;
    const IRect area = _group_area(g, _clips.empty() ? nullptr : &_clips.back());
    const float k = std::clamp(opacity, 0.0f, 1.0f) * std::clamp(modulate.a, 0.0f, 1.0f);
    if (k > 0.0f && area.w > 0 && area.h > 0 && !_clip_empty) {
        _drawn_rects(g, area);
        _composite(g, opacity, modulate);
    }
    _pool[(size_t)g.slot].busy = false;
    g.slot = -1;
}

// ---- fingerprints ----

void Canvas::begin_fingerprint() {
    _fingerprinting = true;
    _fingerprint = 0xcbf29ce484222325ull;
}

uint64_t Canvas::end_fingerprint() {
    _fingerprinting = false;
    return _fingerprint;
}

// Lets a caller mix in a value that the draw calls do not show. It does nothing outside a
// fingerprint.
void Canvas::fingerprint_add(uint64_t v) {
    if (_fingerprinting) _fold(&v, sizeof v);
}

// FNV-1a over the bytes, eight at a time where it can.
void Canvas::_fold(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    uint64_t h = _fingerprint;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        // memcpy avoids an unaligned read. For 20 bytes this loop takes two words and the one
        // below the last four bytes.
        std::memcpy(&w, b + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
        // Multiplication carries changes only towards higher bits; the shift brings some of them
        // back down. It also makes the result differ from a plain bytewise hash of the same data.
        h ^= h >> 29;
    }
    for (; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
    _fingerprint = h;
}

// ---- kept layers ----

KeptLayer::~KeptLayer() { reset(); }

bool KeptLayer::valid(const Canvas& c) const { return c._kept_valid(*this); }

void KeptLayer::reset() {
    // The lock succeeds only while the owning canvas still holds its shared pointer, so a layer
    // may outlive its canvas without reaching into it.
    if (std::shared_ptr<Canvas*> o = _owner.lock()) (*o)->_release_kept(*this);
    _owner.reset();
    _slot = -1;
    _drawn = false;
}

// The size comparison is needed besides the generation: after a resize the old pool and its
// generation remain until the next target is taken, although the content no longer fits the
// output.
bool Canvas::_kept_valid(const KeptLayer& k) const {
    const std::shared_ptr<Canvas*> o = k._owner.lock();
    return o == _self && k._drawn && k._slot >= 0 && k._generation == _pool_generation && _pool_w == _screen_w &&
           _pool_h == _screen_h;
}

// The slot is released only if the generation matches. An old index could otherwise free a slot of
// the new pool that someone else is using.
void Canvas::_release_kept(KeptLayer& k) {
    // A slot of an earlier pool went with it.
    if (k._slot >= 0 && k._generation == _pool_generation && (size_t)k._slot < _pool.size())
        _pool[(size_t)k._slot].busy = false;
    k._slot = -1;
    k._drawn = false;
}

void Canvas::begin_kept(KeptLayer& k) {
    if (!_r) return;
    // A layer last used on another canvas gives its slot back there before it takes one here.
    if (k._owner.lock() != _self) k.reset();
    const bool held = k._slot >= 0 && k._generation == _pool_generation && _pool_w == _screen_w && _pool_h == _screen_h;
    if (!held) {
        _release_kept(k);
        // Taking a target may renew the pool (a new output size): the
        // generation is read after.
        k._slot = _take_target();
        k._owner = _self;
        k._generation = _pool_generation;
    }
    // The layer counts as undrawn until end_kept, so draw_kept cannot sample the texture while it
    // is being drawn into.
    k._drawn = false;
    Group g;
    g.prev_target = SDL_GetRenderTarget(_r);
    g.clip_depth = _clips.size();
    g.slot = k._slot;
    g.target = g.slot >= 0 ? _pool[(size_t)g.slot].tex : nullptr;
    // The group stores the address of k, so the layer must stay alive and in place until end_kept.
    g.kept = &k;
    _groups.push_back(g);
    if (!g.target) return;
    SDL_SetRenderTarget(_r, g.target);
    _clear_target(g.slot);
    _apply_clip();
}

void Canvas::end_kept(KeptLayer& k) {
    if (_groups.empty() || _groups.back().kept != &k) {
        log_line("canvas: end_kept without its begin_kept");
        return;
    }
    const Group g = _groups.back();
    _groups.pop_back();
    if (_clips.size() > g.clip_depth) {
        log_line("canvas: clip pushed in a group left open at its end");
        _clips.resize(g.clip_depth);
    }
    if (g.target) {
        // The software renderer composites straight alpha: turned once here.
        if (!_premultiplied_groups) {
            // Converted once for the entire content, because the same texture may be drawn many
            // times and a second conversion would brighten it wrongly.
            _drawn_rects(g, _group_area(g, nullptr));
            for (const SDL_Rect& r : _rects) _unpremultiply(g.target, {r.x, r.y, r.w, r.h});
        }
        SDL_SetRenderTarget(_r, g.prev_target);
    }
    _apply_clip();
    // The bounds are copied out because the Group ends here, while later frames still need to know
    // which part of the texture holds content.
    k._x0 = g.x0;
    k._y0 = g.y0;
    k._x1 = g.x1;
    k._y1 = g.y1;
    // Without a target the content has already gone to the enclosing one. The layer then stays
    // invalid and draw_kept does not draw it again.
    k._drawn = g.target != nullptr;
}

// Rebuilds a temporary Group from the stored bounds for the shared area code. The slot is not
// released, so the layer can be drawn again, with another opacity or clip.
void Canvas::draw_kept(const KeptLayer& k, float opacity, Color modulate) {
    if (!_kept_valid(k)) return;
    Group g;
    g.slot = k._slot;
    g.target = _pool[(size_t)g.slot].tex;
    g.x0 = k._x0;
    g.y0 = k._y0;
    g.x1 = k._x1;
    g.y1 = k._y1;
    const IRect area = _group_area(g, _clips.empty() ? nullptr : &_clips.back());
    const float a = std::clamp(opacity, 0.0f, 1.0f) * std::clamp(modulate.a, 0.0f, 1.0f);
    if (a <= 0.0f || area.w <= 0 || area.h <= 0 || _clip_empty) return;
    _drawn_rects(g, area);
    _composite(g, opacity, modulate);
}

void Canvas::_composite(const Group& g, float opacity, Color modulate) {
    // _rects must already hold the areas to copy, from _drawn_rects. Source and destination
    // positions are the same, since group textures match the output pixel for pixel.
    if (_rects.empty()) return;
    const float k = std::clamp(opacity, 0.0f, 1.0f) * std::clamp(modulate.a, 0.0f, 1.0f);
    if (_premultiplied_groups) {
        // All runs in one submission; the colour rides on the vertices.
        SDL_SetTextureColorMod(g.target, 255, 255, 255);
        SDL_SetTextureAlphaMod(g.target, 255);
        // Premultiplied content needs colour and alpha scaled together: white at opacity 0.5 gives
        // 128 in all four channels. Scaling alpha alone would leave the colour too bright.
        const SDL_Color c{to8(modulate.r * k), to8(modulate.g * k), to8(modulate.b * k), to8(k)};
        const float iw = 1.0f / (float)_pool_w, ih = 1.0f / (float)_pool_h;
        _verts.clear();
        _idx.clear();
        for (const SDL_Rect& r : _rects) {
            const int base = (int)_verts.size();
            const float x0 = (float)r.x, y0 = (float)r.y, x1 = (float)(r.x + r.w), y1 = (float)(r.y + r.h);
            _verts.push_back({{x0, y0}, c, {x0 * iw, y0 * ih}});
            _verts.push_back({{x1, y0}, c, {x1 * iw, y0 * ih}});
            _verts.push_back({{x1, y1}, c, {x1 * iw, y1 * ih}});
            _verts.push_back({{x0, y1}, c, {x0 * iw, y1 * ih}});
            _idx.insert(_idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        SDL_RenderGeometry(_r, g.target, _verts.data(), (int)_verts.size(), _idx.data(), (int)_idx.size());
        ++_draw_calls;
    } else {
        SDL_SetTextureColorMod(g.target, to8(modulate.r), to8(modulate.g), to8(modulate.b));
        SDL_SetTextureAlphaMod(g.target, to8(k));
        for (const SDL_Rect& r : _rects) {
            SDL_RenderCopy(_r, g.target, &r, &r);
            ++_draw_calls;
        }
    }
    // The composite bypasses _geometry, so its areas are reported here. In nested groups this
    // tells the enclosing group what it now contains.
    for (const SDL_Rect& r : _rects)
        _touch((float)r.x, (float)r.y, (float)(r.x + r.w), (float)(r.y + r.h));
}

void Canvas::_unpremultiply(SDL_Texture* target, const IRect& area) {
    const size_t n = (size_t)area.w * area.h * 4;
    _readback.resize(n);
    SDL_Rect r{area.x, area.y, area.w, area.h};
    // ARGB8888 is B, G, R, A in memory here, as on every little-endian machine.
    if (SDL_RenderReadPixels(_r, &r, SDL_PIXELFORMAT_ARGB8888, _readback.data(), area.w * 4) != 0) return;
    uint8_t* p = _readback.data();
    for (size_t i = 0; i < n; i += 4) {
        unsigned a = p[i + 3];
        // Alpha 0 would divide by zero, and alpha 255 needs no change.
        if (a == 0 || a == 255) continue;
        // Division by alpha with rounding: a stored 64 at alpha 128 becomes (16320 + 64) / 128 =
        // 128. The minimum catches colours that rounding left slightly above their alpha, which
        // would overflow the byte.
        for (int k = 0; k < 3; ++k) p[i + k] = (uint8_t)std::min(255u, (p[i + k] * 255u + a / 2) / a);
    }
    SDL_UpdateTexture(target, &r, _readback.data(), area.w * 4);
}

// Shapes and transformed texture quads both end here, so fingerprinting, culling, group bounds and
// the call count are handled in one place. Vertices are already in target pixels.
void Canvas::_geometry(SDL_Texture* tex, const SDL_Vertex* v, int nv, const int* idx, int ni) {
    if (nv <= 0 || ni <= 0) return;
    if (_fingerprinting) {
        // Shapes: untextured, in pixels of the target.
        const float cull[4] = {_cull_x0, _cull_y0, _cull_x1, _cull_y1};
        _fold(&tex, sizeof tex);
        _fold(v, sizeof(SDL_Vertex) * (size_t)nv);
        _fold(idx, sizeof(int) * (size_t)ni);
        _fold(cull, sizeof cull);
        return;
    }
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    bool numbers = true;
    for (int i = 0; i < nv; ++i) {
        float x = v[i].position.x, y = v[i].position.y;
        // One infinite or NaN coordinate rejects the entire batch. Min and max may pass over a
        // NaN, so it has to be tested for separately.
        numbers &= std::isfinite(x) && std::isfinite(y);
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    if (!numbers || !(x0 < _cull_x1 && y0 < _cull_y1 && x1 > _cull_x0 && y1 > _cull_y0)) return;
    _touch(x0, y0, x1, y1);
    SDL_RenderGeometry(_r, tex, v, nv, idx, ni);
    ++_draw_calls;
}

// ---- textures ----

void Canvas::upload(const Texture& tex) {
    if (_r) tex.level_for(_r, 1.0f);
}

void Canvas::draw_texture(const Texture& tex, Vec2 pos, Color modulate) {
    _draw_textured(tex, {pos.x, pos.y, (float)tex.width(), (float)tex.height()}, nullptr, modulate);
}

void Canvas::draw_texture_rect(const Texture& tex, Rect dest, Color modulate) {
    _draw_textured(tex, dest, nullptr, modulate);
}

void Canvas::draw_texture_region(const Texture& tex, Rect dest, Rect src, Color modulate) {
    if (src.w <= 0 || src.h <= 0 || dest.w == 0 || dest.h == 0) return;
    // Keep the region inside the texture, shrinking dest in proportion.
    float tw = (float)tex.width(), th = (float)tex.height();
    // The factors from source to destination keep the visible part in place: with src x -10, width
    // 20 and dest width 40, the factor is 2, so dest moves right by 20 and both widths halve.
    float sx = dest.w / src.w, sy = dest.h / src.h;
    if (src.x < 0) { dest.x -= src.x * sx; dest.w += src.x * sx; src.w += src.x; src.x = 0; }
    if (src.y < 0) { dest.y -= src.y * sy; dest.h += src.y * sy; src.h += src.y; src.y = 0; }
    if (src.x + src.w > tw) { float cut = src.x + src.w - tw; src.w -= cut; dest.w -= cut * sx; }
    if (src.y + src.h > th) { float cut = src.y + src.h - th; src.h -= cut; dest.h -= cut * sy; }
    if (src.w <= 0 || src.h <= 0) return;
    _draw_textured(tex, dest, &src, modulate);
}

// An opaque texture drawn at full opacity, in no group, replaces what is
// under it (blend mode NONE): the same pixels as blending at alpha 255, at a
// lower cost per pixel on a software rasteriser.
void Canvas::_set_replace(const Texture& tex, Texture::Level& lv, bool may) {
    const bool replace = may && tex.opaque();
    // The blend mode is stored with the texture level, so SDL is called only on a change. Later
    // draws of the same level must pass through here too, or they would inherit the replacing
    // mode.
    if (lv.replaces == replace) return;
    SDL_SetTextureBlendMode(lv.tex, replace ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    lv.replaces = replace;
}

void Canvas::_draw_textured(const Texture& tex, Rect dest, const Rect* src, Color modulate) {
    if (_clip_empty || !_r) return;
    const Color c = modulate * _mod;
    if (c.a <= 0.0f) return;
    if (_fingerprinting) {
        // The hash takes the inputs and not the resulting pixels: the texture's serial, the area,
        // colour, transform and clip. A region of -1 stands for the whole texture, which no valid
        // source region can equal.
        const uint64_t serial = tex.serial();
        const Rect region = src ? *src : Rect{-1, -1, -1, -1};
        const float cull[4] = {_cull_x0, _cull_y0, _cull_x1, _cull_y1};
        _fold(&serial, sizeof serial);
        _fold(&dest, sizeof dest);
        _fold(&region, sizeof region);
        _fold(&c, sizeof c);
        _fold(&_xf, sizeof _xf);
        _fold(cull, sizeof cull);
        return;
    }
    const float tw = (float)tex.width(), th = (float)tex.height();
    if (tw <= 0 || th <= 0) return;
    const float sw = src ? src->w : tw, sh = src ? src->h : th;
    const bool mip = tex.options().mipmaps;
    const Transform2D& t = _xf;

    // Only positive scaling with a shift maps an upright rectangle to another one. Rotated,
    // sheared or mirrored draws, including those with a negative dest size, need the quad further
    // down.
    if (t.b == 0 && t.c == 0 && t.a > 0 && t.d > 0 && dest.w > 0 && dest.h > 0) {
        // Fast path: one copy.
        SDL_FRect dst{t.a * dest.x + t.tx, t.d * dest.y + t.ty, t.a * dest.w, t.d * dest.h};
        // Outside the target or clip (or not a number): nothing to submit.
        if (!(dst.x < _cull_x1 && dst.y < _cull_y1 && dst.x + dst.w > _cull_x0 && dst.y + dst.h > _cull_y0)) return;
        // The requested scale is screen pixels per source pixel: 400 pixels shown 100 wide ask for
        // 0.25. The larger axis decides, so neither one loses detail.
        Texture::Level* lv = tex.level_for(_r, mip ? std::max(dst.w / sw, dst.h / sh) : 1.0f);
        if (!lv) return;
        const SDL_Color c8 = sdl_color(c);
        const uint32_t packed = pack(c8);
        if (lv->mod != packed) {
            SDL_SetTextureColorMod(lv->tex, c8.r, c8.g, c8.b);
            SDL_SetTextureAlphaMod(lv->tex, c8.a);
            lv->mod = packed;
        }
        _set_replace(tex, *lv, c8.a == 255 && _groups.empty());
        if (!_groups.empty()) _touch(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
        if (!src) {
            SDL_RenderCopyF(_r, lv->tex, nullptr, &dst);
            ++_draw_calls;
            return;
        }
        // A region copies exactly when it falls on whole pixels of the level.
        const float kx = (float)lv->w / tw, ky = (float)lv->h / th;
        // The level may be smaller than the texture. At half size, a region starting at 10 maps to
        // 5 and can be copied, while one starting at 5 maps to 2.5 and goes on to the quad,
        // because SDL_Rect holds whole pixels.
        const float x0 = src->x * kx, y0 = src->y * ky, x1 = (src->x + src->w) * kx, y1 = (src->y + src->h) * ky;
        if (x0 == std::floor(x0) && y0 == std::floor(y0) && x1 == std::floor(x1) && y1 == std::floor(y1)) {
            SDL_Rect s{(int)x0, (int)y0, (int)(x1 - x0), (int)(y1 - y0)};
            SDL_RenderCopyF(_r, lv->tex, &s, &dst);
            ++_draw_calls;
            return;
        }
    }

    // Any other transform: a textured quad.
    float scale = 1.0f;
    if (mip) {
        float px_w = t.apply_vector({dest.w, 0}).length(), px_h = t.apply_vector({0, dest.h}).length();
        scale = std::max(px_w / sw, px_h / sh);
    }
    Texture::Level* lv = tex.level_for(_r, scale);
    if (!lv) return;
    const SDL_Color c8 = sdl_color(c);
    // The quad path always blends. Its tint travels in the vertices, since SDL_RenderGeometry
    // ignores a texture's colour and alpha modulation, so the level's stored tint stays valid.
    _set_replace(tex, *lv, false);
    const float u0 = src ? src->x / tw : 0.0f, v0 = src ? src->y / th : 0.0f;
    const float u1 = src ? (src->x + src->w) / tw : 1.0f, v1 = src ? (src->y + src->h) / th : 1.0f;
    const Vec2 p0 = t.apply({dest.x, dest.y}), p1 = t.apply({dest.x + dest.w, dest.y}),
               p2 = t.apply({dest.x + dest.w, dest.y + dest.h}), p3 = t.apply({dest.x, dest.y + dest.h});
    SDL_Vertex v[4] = {{{p0.x, p0.y}, c8, {u0, v0}},
                       {{p1.x, p1.y}, c8, {u1, v0}},
                       {{p2.x, p2.y}, c8, {u1, v1}},
                       {{p3.x, p3.y}, c8, {u0, v1}}};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    _geometry(lv->tex, v, 4, kQuad, 6);
}

// ---- shapes ----

float Canvas::_pixel_scale() const { return std::sqrt(std::fabs(_xf.determinant())); }

int Canvas::_segments_for(float radius_px, float sweep) const {
    sweep = std::fabs(sweep);
    // At least one step per quarter turn. The small subtraction stops float noise from adding a
    // step, so a full circle gives 4 and not 5.
    int least = std::max(1, (int)std::ceil(sweep / (kPi * 0.5f) - 1e-4f));
    if (!(radius_px > 0.5f)) return least;
    // Steps short enough that the chord strays at most 0.3 px from the arc.
    float step = 2.0f * std::acos(std::clamp(1.0f - 0.3f / radius_px, -1.0f, 1.0f));
    // At a very large radius the step nears zero and the division would explode. For comparison, a
    // radius of 100 px gives a step of about 0.155, so a full circle takes 41 segments.
    if (!(step > 1e-4f)) return 512;
    return std::clamp((int)std::ceil(sweep / step), least * 2, 512);
}

void Canvas::_submit(SDL_Texture* tex) {
    _geometry(tex, _verts.data(), (int)_verts.size(), _idx.data(), (int)_idx.size());
}

void Canvas::fill_rect(Rect r, Color c) {
    if (_clip_empty || !_r || r.w <= 0 || r.h <= 0) return;
    const Color cc = c * _mod;
    if (cc.a <= 0.0f) return;
    const SDL_Color c8 = sdl_color(cc);
    const Vec2 p[4] = {_xf.apply({r.x, r.y}), _xf.apply({r.x + r.w, r.y}), _xf.apply({r.x + r.w, r.y + r.h}),
                       _xf.apply({r.x, r.y + r.h})};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{p[i].x, p[i].y}, c8, {0, 0}};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    _geometry(nullptr, v, 4, kQuad, 6);
}

void Canvas::stroke_rect(Rect r, Color c, float width) {
    if (_clip_empty || !_r || r.w <= 0 || r.h <= 0 || !(width > 0)) return;
    // Once the borders of opposite sides meet there is no hole left: a height of 10 with width 5
    // is simply filled. Beyond that point the inner rectangle would turn inside out.
    if (width * 2.0f >= std::min(r.w, r.h)) {
        fill_rect(r, c);
        return;
    }
    const Color cc = c * _mod;
    if (cc.a <= 0.0f) return;
    const SDL_Color c8 = sdl_color(cc);
    const float w = width;
    const Vec2 local[8] = {{r.x, r.y},         {r.x + r.w, r.y},         {r.x + r.w, r.y + r.h},         {r.x, r.y + r.h},
                           {r.x + w, r.y + w}, {r.x + r.w - w, r.y + w}, {r.x + r.w - w, r.y + r.h - w}, {r.x + w, r.y + r.h - w}};
    _verts.clear();
    _idx.clear();
    for (const Vec2& p : local) {
        Vec2 q = _xf.apply(p);
        _verts.push_back({{q.x, q.y}, c8, {0, 0}});
    }
    // Each side is a quad between the outer corners 0 to 3 and the inner corners 4 to 7. The sides
    // meet along the corner diagonals without overlapping, so translucent borders do not darken
    // there.
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        _idx.insert(_idx.end(), {i, j, 4 + j, i, 4 + j, 4 + i});
    }
    _submit(nullptr);
}

// Appends 4 * (seg + 1) transformed points to _pts without clearing it. That lets
// stroke_rounded_rect place two outlines one after the other, but every caller has to clear first.
void Canvas::_rounded_outline(Rect r, float radius, int seg) {
    // Corners clockwise on screen from the top left, each from its start
    // angle over a quarter turn.
    const Vec2 centres[4] = {{r.x + radius, r.y + radius},
                             {r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius}};
    const float starts[4] = {kPi, 1.5f * kPi, 0.0f, 0.5f * kPi};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= seg; ++i) {
            float a = starts[k] + 0.5f * kPi * (float)i / (float)seg;
            _pts.push_back(_xf.apply(centres[k] + Vec2{std::cos(a), std::sin(a)} * radius));
        }
    }
}

// Fills the outline in _pts, already in pixels, as a fan around its average point. This is right
// only for convex outlines; other shapes belong in fill_polygon.
void Canvas::_fill_convex_pts(Color cc, bool antialiased) {
    dedupe(_pts, true);
    const int n = (int)_pts.size();
    if (n < 3) return;
    const SDL_Color c8 = sdl_color(cc);
    Vec2 centre{0, 0};
    float area2 = 0;
    for (int i = 0; i < n; ++i) {
        centre += _pts[i];
        // Sums to twice the signed area. Its sign gives the winding, which a mirroring transform
        // reverses, and the fringe below needs it to find the outside.
        area2 += cross(_pts[i], _pts[(i + 1) % n]);
    }
    centre = centre / (float)n;
    if (std::fabs(area2) < 1e-6f) return;
    _verts.clear();
    _idx.clear();
    _verts.push_back({{centre.x, centre.y}, c8, {0, 0}});
    if (!antialiased) {
        for (const Vec2& p : _pts) _verts.push_back({{p.x, p.y}, c8, {0, 0}});
        for (int i = 0; i < n; ++i) _idx.insert(_idx.end(), {0, 1 + i, 1 + (i + 1) % n});
        _submit(nullptr);
        return;
    }
    // Core shrunk by half a pixel, then a one pixel ring fading to alpha 0.
    const float side = area2 > 0 ? 1.0f : -1.0f;  // outward normals for either winding
    SDL_Color clear8 = c8;
    clear8.a = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2 prev = _pts[(i + n - 1) % n], p = _pts[i], next = _pts[(i + 1) % n];
        Vec2 m = miter(normal(prev, p) * side, normal(p, next) * side);
        // The fade is centred on the true outline: for an edge at 10, full colour ends at 9.5 and
        // alpha reaches 0 at 10.5.
        Vec2 in = p - m * 0.5f, out = p + m * 0.5f;
        _verts.push_back({{in.x, in.y}, c8, {0, 0}});
        _verts.push_back({{out.x, out.y}, clear8, {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        // Vertex 0 is the centre, 1 + 2i the inner and 2 + 2i the outer point of corner i. Each
        // edge gets one fan triangle and two for the fringe.
        int ci = 1 + 2 * i, cj = 1 + 2 * j;
        _idx.insert(_idx.end(), {0, ci, cj, ci, cj, cj + 1, ci, cj + 1, ci + 1});
    }
    _submit(nullptr);
}

void Canvas::fill_rounded_rect(Rect r, float radius, Color c, bool antialiased) {
    if (_clip_empty || !_r || r.w <= 0 || r.h <= 0) return;
    // The radius is limited to half the shorter side, where the corners just meet: a 100 by 20
    // rectangle takes at most 10.
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    if (radius <= 0.0f && !antialiased) {
        fill_rect(r, c);
        return;
    }
    const Color cc = c * _mod;
    if (cc.a <= 0.0f) return;
    int seg = std::max(1, _segments_for(radius * _pixel_scale(), 0.5f * kPi));
    _pts.clear();
    _rounded_outline(r, radius, seg);
    _fill_convex_pts(cc, antialiased);
}

void Canvas::stroke_rounded_rect(Rect r, float radius, Color c, float width) {
    if (_clip_empty || !_r || r.w <= 0 || r.h <= 0 || !(width > 0)) return;
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    if (width * 2.0f >= std::min(r.w, r.h)) {
        fill_rounded_rect(r, radius, c);
        return;
    }
    const Color cc = c * _mod;
    if (cc.a <= 0.0f) return;
    const SDL_Color c8 = sdl_color(cc);
    const int seg = std::max(1, _segments_for(radius * _pixel_scale(), 0.5f * kPi));
    _pts.clear();
    _rounded_outline(r, radius, seg);
    // The inner radius is smaller by the width, which keeps the border equally thick around the
    // corners. Both outlines use the same seg, so their points pair up by index; removing repeats
    // here would break that pairing.
    _rounded_outline(r.grown(-width), std::max(0.0f, radius - width), seg);
    const int n = 4 * (seg + 1);
    _verts.clear();
    _idx.clear();
    for (const Vec2& p : _pts) _verts.push_back({{p.x, p.y}, c8, {0, 0}});
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        _idx.insert(_idx.end(), {i, j, n + j, i, n + j, n + i});
    }
    _submit(nullptr);
}

void Canvas::fill_circle(Vec2 center, float radius, Color c, bool antialiased) {
    if (_clip_empty || !_r || !(radius > 0)) return;
    const Color cc = c * _mod;
    if (cc.a <= 0.0f) return;
    // Small circles keep at least 8 corners, even where the error estimate would accept fewer.
    const int n = std::max(8, _segments_for(radius * _pixel_scale(), kTwoPi));
    _pts.clear();
    for (int i = 0; i < n; ++i) {
        float a = kTwoPi * (float)i / (float)n;
        _pts.push_back(_xf.apply(center + Vec2{std::cos(a), std::sin(a)} * radius));
    }
    _fill_convex_pts(cc, antialiased);
}

void Canvas::stroke_circle(Vec2 center, float radius, Color c, float width) {
    if (!(width > 0) || !(radius > 0)) return;
    if (width >= radius) {
        fill_circle(center, radius, c);
        return;
    }
    // The ring lies inside the given radius: radius 20 with width 4 draws an arc around 18 that
    // covers 16 to 20.
    draw_arc(center, radius - width * 0.5f, 0.0f, kTwoPi, c, width);
}

void Canvas::draw_arc(Vec2 center, float radius, float start_angle, float end_angle, Color c, float width,
                      int segments) {
    if (_clip_empty || !_r || !(radius > 0) || !(width > 0)) return;
    // More than one full turn would cover pixels twice and show in translucent colours. A negative
    // sweep is kept and runs the other way.
    const float sweep = std::clamp(end_angle - start_angle, -kTwoPi, kTwoPi);
    if (sweep == 0.0f) return;
    const Color cc = c * _mod;
    if (cc.a <= 0.0f) return;
    const SDL_Color c8 = sdl_color(cc);
    const float ro = radius + width * 0.5f, ri = std::max(0.0f, radius - width * 0.5f);
    const int n = segments > 0 ? std::min(segments, 4096) : _segments_for(ro * _pixel_scale(), sweep);
    _verts.clear();
    _idx.clear();
    // n segments need n + 1 pairs of points. On a full circle the last pair falls on the first and
    // closes the ring.
    for (int i = 0; i <= n; ++i) {
        float a = start_angle + sweep * (float)i / (float)n;
        Vec2 dir{std::cos(a), std::sin(a)};
        Vec2 o = _xf.apply(center + dir * ro), in = _xf.apply(center + dir * ri);
        _verts.push_back({{o.x, o.y}, c8, {0, 0}});
        _verts.push_back({{in.x, in.y}, c8, {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
        int k = 2 * i;
        _idx.insert(_idx.end(), {k, k + 2, k + 3, k, k + 3, k + 1});
    }
    _submit(nullptr);
}

void Canvas::fill_polygon(std::span<const Vec2> points, Color c) {
    if (_clip_empty || !_r || points.size() < 3) return;
    const Color cc = c * _mod;
    if (cc.a <= 0.0f) return;
    _pts.clear();
    for (const Vec2& p : points) _pts.push_back(_xf.apply(p));
    dedupe(_pts, true);
    const int n = (int)_pts.size();
    if (n < 3) return;
    float area2 = 0;
    for (int i = 0; i < n; ++i) area2 += cross(_pts[i], _pts[(i + 1) % n]);
    if (!(std::fabs(area2) > 1e-6f)) return;
    const SDL_Color c8 = sdl_color(cc);
    _verts.clear();
    _idx.clear();
    for (const Vec2& p : _pts) _verts.push_back({{p.x, p.y}, c8, {0, 0}});

    // Ear clipping on a ring of indices, wound so that convex corners turn
    // positive.
    _ring.clear();
    // The order is reversed for a negative area, so one sign of turn means convex for either input
    // direction.
    for (int i = 0; i < n; ++i) _ring.push_back(area2 > 0 ? i : n - 1 - i);
    const std::vector<Vec2>& P = _pts;
    auto turn = [&](int a, int b, int cc_) { return cross(P[b] - P[a], P[cc_] - P[b]); };
    // The tolerance grows with the polygon's area, so what counts as flat does not depend on how
    // large the shape is drawn.
    const float eps = 1e-7f * std::fabs(area2);
    auto is_ear = [&](int m, int pos) {
        int a = _ring[(pos + m - 1) % m], b = _ring[pos], cidx = _ring[(pos + 1) % m];
        // A reflex or flat corner cannot be cut off as a triangle.
        if (turn(a, b, cidx) <= eps) return false;
        for (int j = 0; j < m; ++j) {
            int v = _ring[j];
            if (v == a || v == b || v == cidx) continue;
            // Only reflex corners can reach into the ear.
            if (turn(_ring[(j + m - 1) % m], v, _ring[(j + 1) % m]) > eps) continue;
            Vec2 p = P[v];
            // Corners that share a position with the candidate triangle, as where an outline
            // touches itself, must not block it.
            if (p == P[a] || p == P[b] || p == P[cidx]) continue;
            if (cross(P[b] - P[a], p - P[a]) >= 0 && cross(P[cidx] - P[b], p - P[b]) >= 0 &&
                cross(P[a] - P[cidx], p - P[cidx]) >= 0)
                return false;
        }
        return true;
    };
    int m = n, pos = 0, misses = 0;
    while (m > 3) {
        pos %= m;
        if (is_ear(m, pos)) {
            _idx.insert(_idx.end(), {_ring[(pos + m - 1) % m], _ring[pos], _ring[(pos + 1) % m]});
            _ring.erase(_ring.begin() + pos);
            --m;
            // Stepping back one corner retests the neighbour whose angle has just changed. Adding
            // m keeps the index from going negative at position 0.
            pos = (pos + m - 1) % m;  // the previous corner may have become an ear
            misses = 0;
            continue;
        }
        pos = (pos + 1) % m;
        // Each pass clips an ear, drops a corner or counts a miss, and a full round of misses
        // forces a decision below, so the loop ends for any outline.
        if (++misses < m) continue;
        // No ear in a whole round: drop a flat corner if there is one, else
        // (a self-crossing outline) fan what is left.
        int flat = -1;
        for (int j = 0; j < m && flat < 0; ++j)
            if (std::fabs(turn(_ring[(j + m - 1) % m], _ring[j], _ring[(j + 1) % m])) <= eps) flat = j;
        if (flat >= 0) {
            _ring.erase(_ring.begin() + flat);
            --m;
            misses = 0;
            continue;
        }
        for (int j = 1; j + 1 < m; ++j) _idx.insert(_idx.end(), {_ring[0], _ring[j], _ring[j + 1]});
        // Zero ends the loop and also skips the final triangle, which the fan has already covered.
        m = 0;
    }
    if (m == 3) _idx.insert(_idx.end(), {_ring[0], _ring[1], _ring[2]});
    _submit(nullptr);
}

void Canvas::draw_polyline(std::span<const Vec2> points, Color c, float width, bool antialiased, bool closed) {
    if (_clip_empty || !_r || points.size() < 2 || !(width > 0)) return;
    Color cc = c * _mod;
    if (cc.a <= 0.0f) return;
    _pts.clear();
    for (const Vec2& p : points) _pts.push_back(_xf.apply(p));
    dedupe(_pts, closed);
    const int m = (int)_pts.size();
    if (m < 2) return;
    // Closing a line of two points would draw the same segment twice and darken a translucent
    // colour.
    if (m < 3) closed = false;
    // Points are already in pixels, so the width is scaled by the transform's average factor.
    // Under uneven scaling the line keeps one thickness in all directions.
    const float hw = width * _pixel_scale() * 0.5f;
    if (antialiased && hw < 0.5f) cc.a *= hw * 2.0f;  // thinner than a pixel: fainter
    const SDL_Color c8 = sdl_color(cc);
    SDL_Color clear8 = c8;
    clear8.a = 0;

    // Offsets of each point: miters at joins, segment normals at open ends.
    _pts2.clear();
    for (int i = 0; i < m; ++i) {
        // An open line's ends have only one neighbour, so they use that segment's normal and
        // finish square. The modulo wraps only for closed lines.
        bool has_prev = closed || i > 0, has_next = closed || i < m - 1;
        Vec2 n0 = has_prev ? normal(_pts[(i + m - 1) % m], _pts[i]) : Vec2{};
        Vec2 n1 = has_next ? normal(_pts[i], _pts[(i + 1) % m]) : Vec2{};
        _pts2.push_back(has_prev && has_next ? miter(n0, n1) : (has_prev ? n0 : n1));
    }
    _verts.clear();
    _idx.clear();
    const int segs = closed ? m : m - 1;
    if (!antialiased) {
        for (int i = 0; i < m; ++i) {
            Vec2 l = _pts[i] + _pts2[i] * hw, r = _pts[i] - _pts2[i] * hw;
            _verts.push_back({{l.x, l.y}, c8, {0, 0}});
            _verts.push_back({{r.x, r.y}, c8, {0, 0}});
        }
        for (int s = 0; s < segs; ++s) {
            // The modulo joins the last point to the first when closed; an open line has one
            // segment fewer and does not reach it.
            int i = 2 * s, j = 2 * ((s + 1) % m);
            _idx.insert(_idx.end(), {i, j, j + 1, i, j + 1, i + 1});
        }
    } else {
        // Four columns per point: fringe, core, core, fringe.
        const float core = std::max(0.0f, hw - 0.5f), edge = core + 1.0f;
        // For a half width of 1 the core ends at 0.5 and the fringe at 1.5, so alpha passes one
        // half exactly at the nominal edge. Below 0.5 the core has no width and only the fringes
        // remain.
        for (int i = 0; i < m; ++i) {
            Vec2 p = _pts[i], d = _pts2[i];
            Vec2 q[4] = {p + d * edge, p + d * core, p - d * core, p - d * edge};
            for (int k = 0; k < 4; ++k) _verts.push_back({{q[k].x, q[k].y}, (k == 0 || k == 3) ? clear8 : c8, {0, 0}});
        }
        for (int s = 0; s < segs; ++s) {
            int i = 4 * s, j = 4 * ((s + 1) % m);
            // The four columns make three quads per segment: fade in, core, fade out. They share
            // vertices, so no seam shows between them.
            for (int k = 0; k < 3; ++k) _idx.insert(_idx.end(), {i + k, j + k, j + k + 1, i + k, j + k + 1, i + k + 1});
        }
    }
    _submit(nullptr);
}

}  // namespace mesin
