// Canvas: 2D drawing on an SDL renderer.
//
// Everything is drawn under the current transform (the frame's root
// transform, usually logical coordinates to pixels, times whatever was
// pushed since) and modulated by the current colour (the product of the
// pushed modulate colours and the colour given to each call).
//
// Frame: begin_frame() targets the screen, clears it and resets the stacks;
// end_frame() closes whatever was left open. read_pixels() may be called
// after drawing and before the renderer presents.
//
// Textures take the fast path (one SDL_RenderCopyF) when the transform only
// translates and scales by positive factors, and a textured quad otherwise.
// Shapes are triangles (SDL_RenderGeometry) built in reused buffers.
//
// Strokes of closed shapes (rectangles, rounded rectangles, circles) lie
// inside the outline: the outer edge of the stroke is the shape's edge.
// Arcs and polylines are centred on their path.
//
// Groups: begin_group() redirects drawing into a transparent target the
// size of the output (pooled, reused across frames); end_group() composites
// the area drawn in it once, so overlapping shapes inside do not add up.
// A group may instead be closed with end_layer() and composited later in
// the same frame with draw_layer(): the renderer can then work on the
// group's content while the drawing in between is submitted, instead of
// waiting for it at the composite.
// What a group draws is tracked in cells of GROUP_CELL pixels: the
// composite covers only the cells drawn in (inside the drawn bounds), and a
// pooled target is made transparent again by clearing only the cells its
// last use drew in.
// The target holds colours premultiplied by alpha (what "source over"
// leaves in a target that starts transparent). Where the renderer has
// custom blend modes (opengl, opengles2) it is composited with a
// premultiplied blend; the software renderer has none, so there the drawn
// area is read back and turned into straight alpha on the CPU first. Both
// give the same result as drawing the content directly when opacity is 1,
// semi-transparent content included.
//
// Kept layers: a group drawn into a target that outlives the frame. The
// drawer owns a KeptLayer; begin_kept() opens a group on its target (made
// when it has none) and end_kept() closes it without compositing; from then
// on draw_kept() composites what it holds, in that frame or any later one,
// as end_group() would have, until the layer is drawn anew. A drawer that
// draws the same content frame after frame draws it once and composites it
// each frame. The target goes when the output size changes (the layer is
// then no longer `valid`: draw it anew), when the KeptLayer is destroyed or
// with the canvas, whichever comes first.
//
// Fingerprints: between begin_fingerprint() and end_fingerprint() texture,
// shape and text draws are not submitted; what each would draw (texture,
// place, region, colour, transform, clip) is folded into a 64-bit
// fingerprint that end_fingerprint() returns. A drawer runs its drawing
// once so to learn whether it would draw what it drew last time. Groups
// and kept layers are not fingerprinted (open none meanwhile); what they
// would show can be folded in with fingerprint_add().
//
// Clip rectangles are given in current-transform coordinates and become
// their bounding box in pixels, intersected with the enclosing clip.
//
// Every SDL draw submission of the canvas (copies, geometry, the clears and
// composites of groups) counts in draw_calls(); the frame's own clear does
// not. A group's clear and, on renderers with the premultiplied blend, its
// composite are one submission each whatever the number of cells; on the
// software renderer the composite is one copy per run of drawn cells.
// Draws wholly outside the target or the clip, or with coordinates that are
// not finite, are not submitted and do not count. Misuse (a pop without a
// push, a group left open, a layer never drawn) writes a log line and is
// repaired; nothing throws.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mesin/geom.h"
#include "mesin/image.h"
#include "mesin/texture.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Rect;

namespace mesin {

class Font;
class Canvas;

// A layer kept across frames by a canvas (see Canvas::begin_kept). Not
// copyable; the drawer keeps it as long as it wants the drawing.
class KeptLayer {
public:
    KeptLayer() = default;
    ~KeptLayer();
    KeptLayer(const KeptLayer&) = delete;
    KeptLayer& operator=(const KeptLayer&) = delete;

    // Holds a drawing of `c` at its current output size.
    bool valid(const Canvas& c) const;
    // Lets the target go (the canvas reuses it for groups).
    void reset();

private:
    friend class Canvas;
    std::weak_ptr<Canvas*> _owner;
    uint64_t _generation = 0;  // of the owner's target pool
    int _slot = -1;
    bool _drawn = false;
    float _x0 = 1e30f, _y0 = 1e30f, _x1 = -1e30f, _y1 = -1e30f;
};

class Canvas {
public:
    // Draws with `renderer`, which the caller keeps and must destroy only
    // after this canvas (the canvas frees its textures on that renderer).
    explicit Canvas(SDL_Renderer* renderer);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // A canvas with its own hidden w x h window and renderer ("software",
    // "opengl", "opengles2"; "" for SDL's choice), for tests and benchmarks.
    // Works without a display under SDL_VIDEODRIVER=offscreen. Null (and a
    // log line) when the renderer cannot be made.
    static std::unique_ptr<Canvas> create_offscreen(int w, int h, const std::string& driver = "software");

    SDL_Renderer* sdl_renderer() const { return _r; }
    // The SDL name of the renderer ("software", "opengl", ...).
    const std::string& renderer_name() const { return _name; }

    // ---- frame ----
    void begin_frame(const Transform2D& root = {}, Color clear = colors::black);
    void end_frame();
    // Shows the frame (SDL_RenderPresent), for canvases that own their renderer.
    void present();
    // Draw submissions since begin_frame.
    int draw_calls() const { return _draw_calls; }
    // Pixels of the screen in pixels.
    Vec2 output_size() const;
    // RGBA copy of the current target (the screen, or the open group).
    Image read_pixels();

    // ---- transform ----
    void push_transform(const Transform2D& t);  // current = current * t
    void pop_transform();
    void set_transform(const Transform2D& t) { _xf = t; }
    const Transform2D& transform() const { return _xf; }
    const Transform2D& root_transform() const { return _root; }

    // ---- modulate ----
    void push_modulate(Color c);  // current = current * c
    void pop_modulate();
    Color modulate() const { return _mod; }

    // ---- clip ----
    void push_clip(Rect r);
    void pop_clip();
    // The clip in pixels of the target; false when none is set.
    bool clip_rect(IRect* out) const;

    // ---- groups ----
    void begin_group();
    void end_group(float opacity, Color modulate = colors::white);
    int group_depth() const { return (int)_groups.size(); }
    // Closes the innermost group without compositing it; the handle is for
    // draw_layer(), -1 when no group is open. Drawing goes on in the
    // enclosing target.
    int end_layer();
    // Composites a layer of this frame once, under the current clip, as
    // end_group(opacity, modulate) would have; an unknown or already drawn
    // handle logs a line and draws nothing. Layers not drawn by the end of
    // the frame are dropped with a log line.
    void draw_layer(int layer, float opacity, Color modulate = colors::white);

    // ---- fingerprints ----
    void begin_fingerprint();
    uint64_t end_fingerprint();
    bool fingerprinting() const { return _fingerprinting; }
    void fingerprint_add(uint64_t v);
    // Whether a group costs no read-back (every renderer but the software
    // one, which composites straight alpha turned on the CPU).
    bool groups_cheap() const { return _name != "software"; }

    // ---- kept layers ----
    void begin_kept(KeptLayer& k);
    // Closes the innermost group, which must be k's.
    void end_kept(KeptLayer& k);
    // Composites a valid kept layer under the current clip; nothing otherwise.
    void draw_kept(const KeptLayer& k, float opacity, Color modulate = colors::white);

    // Side of the cells in which groups track what they drew (pixels).
    static constexpr int GROUP_CELL = 32;

    // ---- textures ----
    // Uploads now instead of at the first draw.
    void upload(const Texture& tex);
    void draw_texture(const Texture& tex, Vec2 pos, Color modulate = colors::white);
    void draw_texture_rect(const Texture& tex, Rect dest, Color modulate = colors::white);
    // `src_region` in pixels of the full-size texture.
    void draw_texture_region(const Texture& tex, Rect dest, Rect src_region, Color modulate = colors::white);

    // ---- shapes ----
    void fill_rect(Rect r, Color c);
    void stroke_rect(Rect r, Color c, float width = 1.0f);
    void fill_rounded_rect(Rect r, float radius, Color c, bool antialiased = false);
    void stroke_rounded_rect(Rect r, float radius, Color c, float width = 1.0f);
    void fill_circle(Vec2 center, float radius, Color c, bool antialiased = false);
    void stroke_circle(Vec2 center, float radius, Color c, float width = 1.0f);
    // Angles in radians, 0 along +x, growing clockwise on screen (y down).
    // segments 0: enough for the drawn size.
    void draw_arc(Vec2 center, float radius, float start_angle, float end_angle, Color c, float width = 1.0f,
                  int segments = 0);
    // Convex or concave simple polygon.
    void fill_polygon(std::span<const Vec2> points, Color c);
    void draw_polyline(std::span<const Vec2> points, Color c, float width = 1.0f, bool antialiased = false,
                       bool closed = false);

    // ---- text (implemented with the fonts) ----
    void draw_text(const Font& font, std::string_view text, Vec2 pos, Color color, float outline = 0,
                   Color outline_color = colors::black);
    // Text that takes many values and is soon gone (damage numbers,
    // counters): drawn character by character from the font's cached
    // renderings of single characters, so a new value renders nothing and
    // keeps nothing. Characters are set side by side at their advance,
    // without kerning: meant for digits, signs and separators. All outlines
    // are drawn before the fills, as one rendering would look.
    void draw_glyph_text(const Font& font, std::string_view text, Vec2 pos, Color color, float outline = 0,
                         Color outline_color = colors::black);
    // The width draw_glyph_text() gives the text.
    static float glyph_text_width(const Font& font, std::string_view text);

private:
    struct Group {
        SDL_Texture* target = nullptr;  // null when no target could be made: drawn directly
        SDL_Texture* prev_target = nullptr;
        int slot = -1;                  // in _pool
        bool waiting = false;           // a layer not drawn yet
        KeptLayer* kept = nullptr;      // the kept layer drawn into
        size_t clip_depth = 0;
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;  // pixels drawn (bounds)
    };
    // A pooled group target. Outside the cells marked in `drawn` it is
    // transparent.
    struct PoolTarget {
        SDL_Texture* tex = nullptr;
        bool busy = false;               // held by an open group, a waiting layer or a kept layer
        bool unknown = true;             // contents never cleared: clear it all
        std::vector<uint8_t> drawn;      // cells, _cells_x per row
    };

    Canvas();
    void _init();
    friend class KeptLayer;
    void _release_kept(KeptLayer& k);
    bool _kept_valid(const KeptLayer& k) const;
    void _apply_clip();
    // A free pooled target (made when none is free), -1 when none can be made.
    int _take_target();
    void _free_group_targets();
    // Frees the targets of layers not drawn in the frame.
    void _drop_layers();
    // Makes the current target (pool slot `slot`) transparent where its
    // last use drew.
    void _clear_target(int slot);
    // Grows the drawn area of the open group.
    void _touch(float x0, float y0, float x1, float y1);
    // The runs of drawn cells of `g` inside `area`, into _rects.
    void _drawn_rects(const Group& g, const IRect& area);
    // The area of `g` to composite: what was drawn (with a pixel of slack),
    // inside the target and `clip` when given.
    IRect _group_area(const Group& g, const IRect* clip) const;
    // Composites the rectangles in _rects of a closed group's target onto
    // the current target.
    void _composite(const Group& g, float opacity, Color modulate);
    // Submits triangles in pixel space unless they all fall outside the
    // target or clip (or hold a coordinate that is not a number).
    void _geometry(SDL_Texture* tex, const SDL_Vertex* v, int nv, const int* idx, int ni);
    // Straight alpha from premultiplied in `area` of the current target.
    void _unpremultiply(SDL_Texture* target, const IRect& area);
    void _draw_textured(const Texture& tex, Rect dest, const Rect* src, Color modulate);
    void _fold(const void* p, size_t n);
    void _set_replace(const Texture& tex, Texture::Level& lv, bool may);
    // Submits _verts/_idx (pixel space) as one draw.
    void _submit(SDL_Texture* tex);
    // Pixel-space outline in _pts (convex) filled as a fan, optionally with a
    // one pixel feathered fringe.
    void _fill_convex_pts(Color c, bool antialiased);
    // Rounded rectangle outline (local space, transformed) appended to _pts.
    void _rounded_outline(Rect r, float radius, int seg_per_corner);
    float _pixel_scale() const;
    int _segments_for(float radius_px, float sweep) const;

    SDL_Renderer* _r = nullptr;
    SDL_Window* _own_window = nullptr;  // set when the canvas owns window and renderer
    bool _owns_renderer = false;
    std::string _name;
    bool _premultiplied_groups = false;
    bool _fingerprinting = false;
    uint64_t _fingerprint = 0;
    int _draw_calls = 0;

    Transform2D _root, _xf;
    std::vector<Transform2D> _xf_stack;
    Color _mod = colors::white;
    std::vector<Color> _mod_stack;
    std::vector<IRect> _clips;  // in pixels of the target
    bool _clip_empty = false;
    float _cull_x0 = 0, _cull_y0 = 0, _cull_x1 = 0, _cull_y1 = 0;  // clip, or the whole target

    std::vector<Group> _groups;
    std::vector<Group> _layers;  // of this frame
    std::vector<PoolTarget> _pool;
    uint64_t _pool_generation = 1;  // grows whenever the pool's targets are freed
    std::shared_ptr<Canvas*> _self = std::make_shared<Canvas*>(this);  // seen by kept layers
    int _pool_w = 0, _pool_h = 0;
    int _cells_x = 0, _cells_y = 0;
    std::vector<SDL_Rect> _rects;
    int _screen_w = 0, _screen_h = 0;

    // Reused buffers of the shape builders.
    std::vector<SDL_Vertex> _verts;
    std::vector<int> _idx;
    std::vector<Vec2> _pts;
    std::vector<Vec2> _pts2;
    std::vector<int> _ring;
    std::vector<uint8_t> _readback;
};

// Scoped pushes: pop on leaving the scope.
class TransformScope {
public:
    TransformScope(Canvas& c, const Transform2D& t) : _c(c) { _c.push_transform(t); }
    ~TransformScope() { _c.pop_transform(); }
    TransformScope(const TransformScope&) = delete;
    TransformScope& operator=(const TransformScope&) = delete;

private:
    Canvas& _c;
};

class ModulateScope {
public:
    ModulateScope(Canvas& c, Color m) : _c(c) { _c.push_modulate(m); }
    ~ModulateScope() { _c.pop_modulate(); }
    ModulateScope(const ModulateScope&) = delete;
    ModulateScope& operator=(const ModulateScope&) = delete;

private:
    Canvas& _c;
};

class ClipScope {
public:
    ClipScope(Canvas& c, Rect r) : _c(c) { _c.push_clip(r); }
    ~ClipScope() { _c.pop_clip(); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    Canvas& _c;
};

}  // namespace mesin
