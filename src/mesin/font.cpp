#include "mesin/font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <list>
#include <map>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "mesin/log.h"
#include "mesin/texture.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig 2.14 loses a few bytes while parsing its configuration files
// (inside FcInit); that is not ours to fix. The library has no frame
// pointers, so the leak checker's stacks stop inside it and the skip has to
// name the library. Our own fontconfig calls are all in find_family_file.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace mesin {

namespace {

constexpr long MAX_FONT_FILE = 64L << 20;
constexpr size_t MEASURE_KEPT_BYTES = 128;  // longer texts are measured each time
constexpr size_t MEASURE_KEPT_MAX = 4096;   // entries per font size (about 0.6 MB at most)

bool ensure_ttf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() == 0) return true;
    log_line(strf("[mesin] font: cannot start SDL_ttf (%s)", TTF_GetError()));
    return false;
}

bool read_file(const std::string& path, std::vector<uint8_t>& out) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        log_line(strf("[mesin] font: %s is a directory", path.c_str()));
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        log_line(strf("[mesin] font: cannot open %s (%s)", path.c_str(), std::strerror(errno)));
        return false;
    }
    bool ok = false;
    long n = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
    if (n <= 0 || n > MAX_FONT_FILE) {
        log_line(strf("[mesin] font: %s has a bad size (%ld bytes)", path.c_str(), n));
    } else if (std::fseek(f, 0, SEEK_SET) == 0) {
        out.resize((size_t)n);
        ok = std::fread(out.data(), 1, out.size(), f) == out.size();
        if (!ok) log_line(strf("[mesin] font: cannot read %s", path.c_str()));
    }
    std::fclose(f);
    return ok;
}

// A NUL-terminated copy of a string_view for the C API, on the stack when short.
class CText {
public:
    explicit CText(std::string_view s) {
        if (s.size() < sizeof _small) {
            std::memcpy(_small, s.data(), s.size());
            _small[s.size()] = 0;
            _p = _small;
        } else {
            _big.assign(s);
            _p = _big.c_str();
        }
    }
    const char* c_str() const { return _p; }

private:
    char _small[256];
    std::string _big;
    const char* _p;
};

// Calls fn(line) for each '\n'-separated line; returns the line count.
template <class Fn>
int for_each_line(std::string_view text, Fn&& fn) {
    int n = 0;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        fn(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start), n++);
        if (nl == std::string_view::npos) return n;
        start = nl + 1;
    }
}

// The coverage of a rendered surface as white with that alpha.
Image white_from_surface(SDL_Surface* s) {
    if (!s) return {};
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return {};
    Image img(argb->w, argb->h);
    if (!img.empty() && SDL_LockSurface(argb) == 0) {
        uint8_t* out = img.data();
        for (int y = 0; y < argb->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                 (size_t)y * argb->pitch);
            for (int x = 0; x < argb->w; ++x, out += 4) {
                out[0] = out[1] = out[2] = 255;
                out[3] = (uint8_t)(row[x] >> 24);
            }
        }
        SDL_UnlockSurface(argb);
    }
    if (argb != s) SDL_FreeSurface(argb);
    return img;
}

bool is_generic_family(const std::string& f) {
    for (const char* g : {"sans-serif", "sans", "serif", "monospace", "mono", "system-ui", "cursive", "fantasy"})
        if (FcStrCmpIgnoreCase((const FcChar8*)f.c_str(), (const FcChar8*)g) == 0) return true;
    return false;
}

struct Registry {
    std::map<std::pair<std::string, int>, std::shared_ptr<Font>> fonts;  // null: could not be opened
    std::map<std::pair<std::string, bool>, std::string> families;        // "" : not installed
    // A font file's bytes, read once and shared by its sizes while any of
    // them is open (every size used to hold its own copy: the interface
    // font in ten sizes kept 7 MB of the same file).
    std::map<std::string, std::weak_ptr<const std::vector<uint8_t>>> files;
    std::string interface_path;
    bool interface_resolved = false;
};

// Never destroyed: fonts hold textures, which must not outlive the frame
// loop's statics at exit. close_all() releases them explicitly.
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

const char* const KNOWN_INTERFACE_FILES[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/local/share/fonts/DejaVuSans.ttf",
};

}  // namespace

namespace {
uint64_t g_frame = 0;  // counted by Font::next_frame()
}  // namespace

void Font::next_frame() { ++g_frame; }

struct Font::Impl {
    std::string path;
    int size = 0;
    std::shared_ptr<const std::vector<uint8_t>> data;  // the font file; every face reads from it
    TTF_Font* face = nullptr;
    std::vector<std::pair<int, TTF_Font*>> outline_faces;  // by outline width
    // Widths of short texts measured (see measure()).
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Vec2, TextHash, std::equal_to<>> measured;

    struct Entry {
        std::string text;
        int outline = 0;
        RenderedText r;
        size_t bytes = 0;     // the pixels of its textures (RGBA), once uploaded
        uint64_t frame = 0;   // the frame it was last asked for
    };
    struct Key {
        std::string_view text;  // points into Entry::text, or the caller's text when looking up
        int outline;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<std::string_view>{}(k.text) ^ ((size_t)k.outline * 0x9E3779B97F4A7C15ull);
        }
    };
    std::list<Entry> lru;  // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index;
    size_t bytes = 0;  // sum of the entries' bytes

    void drop_oldest() {
        const Entry& old = lru.back();
        index.erase(Key{old.text, old.outline});
        bytes -= old.bytes;
        lru.pop_back();
    }

    ~Impl() {
        // Textures first, then the faces, then (as a member) the data they read.
        index.clear();
        lru.clear();
        for (auto& [w, f] : outline_faces) TTF_CloseFont(f);
        if (face) TTF_CloseFont(face);
    }

    TTF_Font* open_face() const {
        SDL_RWops* rw = SDL_RWFromConstMem(data->data(), (int)data->size());
        if (!rw) return nullptr;
        return TTF_OpenFontRW(rw, 1, size);  // closes rw, also on failure
    }

    TTF_Font* outline_face(int px) {
        for (auto& [w, f] : outline_faces)
            if (w == px) return f;
        TTF_Font* f = open_face();
        if (!f) {
            log_line(strf("[mesin] font: cannot open outline face of %s (%s)", path.c_str(), TTF_GetError()));
            return nullptr;
        }
        TTF_SetFontOutline(f, px);
        outline_faces.emplace_back(px, f);
        return f;
    }
};

Font::Font(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::open(const std::string& path, int pixel_size) {
    if (pixel_size < 1 || pixel_size > MAX_PIXEL_SIZE) {
        log_line(strf("[mesin] font: bad pixel size %d for %s", pixel_size, path.c_str()));
        return nullptr;
    }
    std::error_code ec;
    std::string key = std::filesystem::weakly_canonical(path, ec).string();
    if (ec || key.empty()) key = path;
    Registry& reg = registry();
    auto found = reg.fonts.find({key, pixel_size});
    if (found != reg.fonts.end()) return found->second;

    std::shared_ptr<Font> font;
    auto impl = std::make_unique<Impl>();
    impl->path = key;
    impl->size = pixel_size;
    if (!ensure_ttf()) {
        reg.fonts[{key, pixel_size}] = nullptr;
        return nullptr;
    }
    impl->data = reg.files[key].lock();
    if (!impl->data) {
        auto bytes = std::make_shared<std::vector<uint8_t>>();
        if (read_file(key, *bytes)) {
            impl->data = bytes;
            reg.files[key] = impl->data;
        }
    }
    if (impl->data) {
        impl->face = impl->open_face();
        if (impl->face)
            font.reset(new Font(std::move(impl)));
        else
            log_line(strf("[mesin] font: %s is not a usable font (%s)", path.c_str(), TTF_GetError()));
    }
    reg.fonts[{key, pixel_size}] = font;  // failures too, so they are reported once
    return font;
}

std::string Font::find_family_file(const std::string& family, bool bold) {
    if (family.empty() || !FcInit()) return {};
    FcPattern* pat = FcNameParse((const FcChar8*)family.c_str());
    if (!pat) return {};
    std::string wanted;
    FcChar8* s = nullptr;
    if (FcPatternGetString(pat, FC_FAMILY, 0, &s) == FcResultMatch) wanted = (const char*)s;
    if (bold) FcPatternAddInteger(pat, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!match) return {};
    std::string file;
    if (FcPatternGetString(match, FC_FILE, 0, &s) == FcResultMatch) {
        // fontconfig always offers something; keep it only when it is the
        // family asked for (any of its names), or the name was generic.
        bool same = wanted.empty() || is_generic_family(wanted);
        for (int i = 0; !same && FcPatternGetString(match, FC_FAMILY, i, &s) == FcResultMatch; ++i)
            same = FcStrCmpIgnoreCase(s, (const FcChar8*)wanted.c_str()) == 0;
        if (same && FcPatternGetString(match, FC_FILE, 0, &s) == FcResultMatch) file = (const char*)s;
    }
    FcPatternDestroy(match);
    return file;
}

std::shared_ptr<Font> Font::by_family(const std::string& family, int pixel_size, bool bold) {
    Registry& reg = registry();
    auto it = reg.families.find({family, bold});
    if (it == reg.families.end()) {
        std::string file = find_family_file(family, bold);
        if (file.empty()) log_line(strf("[mesin] font: family \"%s\" not installed, using the interface font", family.c_str()));
        it = reg.families.emplace(std::pair{family, bold}, file).first;
    }
    if (!it->second.empty())
        if (auto f = open(it->second, pixel_size)) return f;
    return interface_font(pixel_size);
}

void Font::set_interface_font_path(const std::string& path) {
    Registry& reg = registry();
    reg.interface_path = path;
    reg.interface_resolved = !path.empty();
}

std::shared_ptr<Font> Font::interface_font(int pixel_size) {
    Registry& reg = registry();
    if (!reg.interface_resolved) {
        reg.interface_resolved = true;
        reg.interface_path = find_family_file("DejaVu Sans");
        for (const char* p : KNOWN_INTERFACE_FILES) {
            if (!reg.interface_path.empty()) break;
            std::error_code ec;
            if (std::filesystem::is_regular_file(p, ec)) reg.interface_path = p;
        }
        if (reg.interface_path.empty()) log_line("[mesin] font: no interface font installed (DejaVu Sans)");
    }
    if (reg.interface_path.empty()) return nullptr;
    return open(reg.interface_path, pixel_size);
}

void Font::close_all() {
    Registry& reg = registry();
    reg.fonts.clear();
}

const std::string& Font::path() const { return _impl->path; }
int Font::pixel_size() const { return _impl->size; }
int Font::height() const { return TTF_FontHeight(_impl->face); }
int Font::line_height() const { return TTF_FontLineSkip(_impl->face); }
int Font::ascent() const { return TTF_FontAscent(_impl->face); }
int Font::descent() const { return -TTF_FontDescent(_impl->face); }

Vec2 Font::measure(std::string_view utf8) const {
    // Layout measures the same words and pieces again at every change of a
    // text (a chat log lays out all its lines at each new one), and shaping
    // costs microseconds a call: short texts keep their width, in a table
    // emptied when it is full.
    const bool kept = utf8.size() <= MEASURE_KEPT_BYTES;
    if (kept)
        if (auto it = _impl->measured.find(utf8); it != _impl->measured.end()) return it->second;
    TTF_Font* f = _impl->face;
    int width = 0;
    int lines = for_each_line(utf8, [&](std::string_view line, int) {
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(f, CText(line).c_str(), &w, &h) == 0) width = std::max(width, w);
    });
    const Vec2 size{(float)width, (float)(height() + (lines - 1) * line_height())};
    if (kept) {
        if (_impl->measured.size() >= MEASURE_KEPT_MAX) _impl->measured.clear();
        _impl->measured.emplace(std::string(utf8), size);
    }
    return size;
}

Image Font::render(std::string_view utf8, int outline_px) const {
    outline_px = std::clamp(outline_px, 0, MAX_OUTLINE);
    TTF_Font* f = outline_px > 0 ? _impl->outline_face(outline_px) : _impl->face;
    if (!f) return {};
    const SDL_Color white{255, 255, 255, 255};
    const int skip = line_height();
    if (utf8.find('\n') == std::string_view::npos) {
        if (utf8.empty()) return {};
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, CText(utf8).c_str(), white);
        Image img = white_from_surface(s);
        if (s) SDL_FreeSurface(s);
        return img;
    }
    // Several lines: each rendered alone, stacked line_height() apart.
    std::vector<Image> lines;
    int w = 0, h = 0;
    for_each_line(utf8, [&](std::string_view line, int i) {
        Image img;
        if (!line.empty()) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, CText(line).c_str(), white);
            img = white_from_surface(s);
            if (s) SDL_FreeSurface(s);
        }
        w = std::max(w, img.width());
        h = std::max(h, i * skip + (img.empty() ? 0 : img.height()));
        lines.push_back(std::move(img));
    });
    if (w <= 0) return {};
    h = std::max(h, ((int)lines.size() - 1) * skip + height() + 2 * outline_px);
    Image out(w, h, {255, 255, 255, 0});
    for (size_t i = 0; i < lines.size(); ++i)
        out.blend_rect(lines[i], {0, 0, lines[i].width(), lines[i].height()}, 0, (int)i * skip);
    return out;
}

const RenderedText& Font::cached(std::string_view text, int outline_px) const {
    outline_px = std::clamp(outline_px, 0, MAX_OUTLINE);
    Impl& im = *_impl;
    auto hit = im.index.find(Impl::Key{text, outline_px});
    if (hit != im.index.end()) {
        im.lru.splice(im.lru.begin(), im.lru, hit->second);
        hit->second->frame = g_frame;
        return hit->second->r;
    }
    if (im.lru.size() >= CACHE_CAPACITY) im.drop_oldest();
    im.lru.push_front(Impl::Entry{std::string(text), outline_px, {}});
    Impl::Entry& e = im.lru.front();
    e.frame = g_frame;
    im.index.emplace(Impl::Key{e.text, outline_px}, im.lru.begin());

    e.r.size = measure(text);
    if (Image fill = render(text, 0); !fill.empty()) e.r.fill = Texture::from_image(std::move(fill), {.linear = true});
    if (outline_px > 0) {
        e.r.fill_offset = {(float)outline_px, (float)outline_px};
        if (Image ol = render(text, outline_px); !ol.empty())
            e.r.outline = Texture::from_image(std::move(ol), {.linear = true});
    }
    for (const std::shared_ptr<Texture>* t : {&e.r.fill, &e.r.outline})
        if (*t) e.bytes += (size_t)(*t)->width() * (size_t)(*t)->height() * 4;
    im.bytes += e.bytes;
    // The oldest go until the rest fits, but not what this frame drew: a
    // frame with more text than the budget would otherwise render it all
    // again every frame.
    while (im.bytes > CACHE_BYTES && im.lru.size() > 1 && im.lru.back().frame != g_frame) im.drop_oldest();
    return e.r;
}

void Font::evict(std::string_view text, int outline_px) const {
    Impl& im = *_impl;
    auto it = im.index.find(Impl::Key{text, std::clamp(outline_px, 0, MAX_OUTLINE)});
    if (it == im.index.end()) return;
    auto entry = it->second;
    im.index.erase(it);
    im.bytes -= entry->bytes;
    im.lru.erase(entry);
}

size_t Font::cache_size() const { return _impl->lru.size(); }
size_t Font::cache_bytes() const { return _impl->bytes; }

void Font::clear_cache() const {
    _impl->index.clear();
    _impl->lru.clear();
    _impl->bytes = 0;
}

}  // namespace mesin
