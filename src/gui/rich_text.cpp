/*
 * Turns markup into paragraphs of styled runs, wraps them into lines of positioned pieces, and
 * draws and hit-tests those pieces. append_text parses through walk_markup and classify, adds to
 * _paras and marks the layout stale; _layout rebuilds _lines and _pieces only when something asks
 * for them. Pieces refer to paragraphs and runs by index, so each change to _paras has to be
 * followed by _dirty before drawing or hit-testing. Links are runs whose url is an index into
 * _urls, and a click on one emits meta_clicked.
 */
#include "gui/rich_text.h"

#include <cmath>

#include "gui/widgets.h"
#include "mesin/canvas.h"
#include "mesin/font.h"

namespace gui {

using namespace mesin;

namespace {
struct NamedColor {
    std::string_view name;
    Color c;
};
// Names are written in lower case because lower_equals folds only its first argument. parse_color
// searches from the top and takes the first match.
constexpr NamedColor NAMED[] = {
    {"white", {1, 1, 1}},          {"black", {0, 0, 0}},           {"red", {1, 0.25f, 0.25f}},
    {"green", {0.3f, 0.85f, 0.3f}}, {"blue", {0.35f, 0.5f, 1}},     {"yellow", {1, 0.95f, 0.3f}},
    {"orange", {1, 0.6f, 0.2f}},   {"gray", {0.6f, 0.6f, 0.6f}},   {"grey", {0.6f, 0.6f, 0.6f}},
    {"cyan", {0.3f, 0.9f, 1}},     {"aqua", {0.3f, 0.9f, 1}},      {"magenta", {1, 0.35f, 1}},
    {"purple", {0.7f, 0.4f, 1}},   {"pink", {1, 0.6f, 0.8f}},      {"gold", {0.85f, 0.68f, 0.32f}},
    {"lime", {0.6f, 1, 0.3f}},     {"silver", {0.75f, 0.75f, 0.75f}}, {"cream", {1, 0.93f, 0.75f}},
};

// Returns -1 for anything that is not a hex digit; parse_color checks for that before it combines
// digits.
int hexval(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Ignores ASCII case in a only, so b has to be lower case already.
bool lower_equals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z') x = (char)(x - 'A' + 'a');
        if (x != b[i]) return false;
    }
    return true;
}

// None means the brackets hold no known tag, and walk_markup then shows them as text.
enum class Tag { None, LBracket, RBracket, Bold, Italic, Underline, Color, Url, EndBold, EndItalic, EndUnderline,
                 EndColor, EndUrl };

// Recognises the inside of a tag; value is the part after '='.
Tag classify(std::string_view in, std::string_view* value) {
    size_t eq = in.find('=');
    // Without "=" eq is npos, and substr takes the whole inside as the name.
    std::string_view name = in.substr(0, eq);
    *value = eq == std::string_view::npos ? std::string_view{} : in.substr(eq + 1);
    if (eq == std::string_view::npos) {
        if (lower_equals(name, "lb")) return Tag::LBracket;
        if (lower_equals(name, "rb")) return Tag::RBracket;
        if (lower_equals(name, "b")) return Tag::Bold;
        if (lower_equals(name, "i")) return Tag::Italic;
        if (lower_equals(name, "u")) return Tag::Underline;
        if (lower_equals(name, "url")) return Tag::Url;
        if (lower_equals(name, "/b")) return Tag::EndBold;
        if (lower_equals(name, "/i")) return Tag::EndItalic;
        if (lower_equals(name, "/u")) return Tag::EndUnderline;
        if (lower_equals(name, "/color")) return Tag::EndColor;
        if (lower_equals(name, "/url")) return Tag::EndUrl;
        return Tag::None;
    }
    Color c;
    // The colour is parsed here already, so a tag with an unknown colour is no tag at all and
    // stays visible as typed.
    if (lower_equals(name, "color") && RichTextLabel::parse_color(*value, &c)) return Tag::Color;
    if (lower_equals(name, "url") && !value->empty()) return Tag::Url;
    return Tag::None;
}

// Walks markup, calling text(chars) for shown text and tag(kind, value) for tags.
template <class TextFn, class TagFn>
void walk_markup(std::string_view m, TextFn&& text, TagFn&& tag) {
    size_t i = 0;
    while (i < m.size()) {
        size_t open = m.find('[', i);
        if (open == std::string_view::npos) {
            text(m.substr(i));
            return;
        }
        if (open > i) text(m.substr(i, open - i));
        size_t close = m.find(']', open + 1);
        // A tag never spans another "[" or a line break.
        size_t next_open = m.find('[', open + 1);
        size_t nl = m.find('\n', open + 1);
        // In "a [b [i]x" the first "[" meets another "[" before any "]", so it is shown as text
        // and the scan goes on at "b ", which still finds the [i] tag.
        if (close == std::string_view::npos || (next_open != std::string_view::npos && next_open < close) ||
            (nl != std::string_view::npos && nl < close)) {
            text(m.substr(open, 1));
            i = open + 1;
            continue;
        }
        std::string_view value;
        Tag t = classify(m.substr(open + 1, close - open - 1), &value);
        if (t == Tag::None) {
            text(m.substr(open, 1));
            // Only the bracket is passed over, so the rest of an unknown tag follows as ordinary
            // text and "[foo]" appears unchanged.
            i = open + 1;
            continue;
        }
        tag(t, value);
        i = close + 1;
    }
}
}  // namespace

// Takes #rgb, #rrggbb, #rrggbbaa or a name from NAMED. On failure it returns false and leaves *out
// alone.
bool RichTextLabel::parse_color(std::string_view s, Color* out) {
    if (!s.empty() && s[0] == '#') {
        std::string_view h = s.substr(1);
        for (char ch : h)
            if (hexval(ch) < 0) return false;
        // Joins two digits into 0 to 1: "80" is 128 / 255, about 0.502.
        auto byte = [&](size_t i) { return (float)(hexval(h[i]) * 16 + hexval(h[i + 1])) / 255.0f; };
        // A short form's digit is divided by 15, which equals doubling it: "f" gives 1, as "ff"
        // does.
        if (h.size() == 3) {
            *out = {hexval(h[0]) / 15.0f, hexval(h[1]) / 15.0f, hexval(h[2]) / 15.0f, 1};
            return true;
        }
        if (h.size() == 6 || h.size() == 8) {
            *out = {byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.0f};
            return true;
        }
        return false;
    }
    for (auto& n : NAMED)
        if (lower_equals(s, n.name)) {
            *out = n.c;
            return true;
        }
    return false;
}

std::string RichTextLabel::escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char ch : text) {
        // Replacing "[" is enough, since a "]" without an opening bracket is plain text. "[b]"
        // becomes "[lb]b]", which walk_markup shows as "[b]" again.
        if (ch == '[') out += "[lb]";
        else out += ch;
    }
    return out;
}

std::string RichTextLabel::strip_markup(std::string_view m) {
    std::string out;
    walk_markup(
        m, [&](std::string_view t) { out += t; },
        [&](Tag t, std::string_view) {
            // Of all the tags only the two bracket escapes stand for shown characters; the others
            // vanish.
            if (t == Tag::LBracket) out += '[';
            else if (t == Tag::RBracket) out += ']';
        });
    return out;
}

RichTextLabel::RichTextLabel() {
    mouse_filter = MouseFilter::Pass;
    clip_contents = true;
}

void RichTextLabel::_dirty() {
    // The old pieces stay in place until _layout runs again, so their indices must not be used
    // before that.
    _layout_valid = false;
    update_minimum_size();
}

void RichTextLabel::clear() {
    _paras.clear();
    // Safe to empty only together with the paragraphs, since runs hold indices into this list.
    _urls.clear();
    _scroll = 0;
    _dirty();
}

void RichTextLabel::set_max_paragraphs(size_t n) {
    _max_paras = n;
    _trim();
}

void RichTextLabel::_trim() {
    // The empty paragraph a final '\n' opens does not count.
    size_t n = _paras.size() - (!_paras.empty() && _paras.back().empty() ? 1 : 0);
    // With a limit of 3, four filled paragraphs and a final empty one count as 4, so the oldest
    // one goes and the open empty one stays for the next append. A limit of 0 keeps everything.
    if (_max_paras > 0 && n > _max_paras) {
        _paras.erase(_paras.begin(), _paras.begin() + (long)(n - _max_paras));
        _dirty();
    }
}

void RichTextLabel::remove_paragraph(size_t i) {
    if (i >= _paras.size()) return;
    // _urls is left as it is, so the link indices in the remaining runs stay valid.
    _paras.erase(_paras.begin() + (long)i);
    _dirty();
}

void RichTextLabel::append_text(std::string_view m) {
    // New text continues the last paragraph, so a line can be built from several calls until a
    // '\n' ends it.
    if (_paras.empty()) _paras.emplace_back();
    struct Style {
        Color color = colors::white;
        int bold = 0, italic = 0, underline = 0;
        int url = -1;
    };
    std::vector<Color> colors_stack;
    std::vector<int> url_stack;
    // The style lives for one call: a tag left open here does not affect the next append.
    Style st;
    auto add_text = [&](std::string_view t) {
        size_t i = 0;
        while (i <= t.size()) {
            size_t nl = t.find('\n', i);
            std::string_view part = t.substr(i, nl == std::string_view::npos ? std::string_view::npos : nl - i);
            if (!part.empty()) {
                auto& runs = _paras.back();
                // Text of equal style joins the previous run. _layout cuts words at run borders,
                // so without this "[lb]x" would be two tokens that could wrap apart.
                bool same = !runs.empty() && runs.back().color == st.color && runs.back().bold == (st.bold > 0) &&
                            runs.back().italic == (st.italic > 0) && runs.back().underline == (st.underline > 0) &&
                            runs.back().url == st.url;
                if (same) runs.back().text += part;
                else runs.push_back({std::string(part), st.color, st.bold > 0, st.italic > 0, st.underline > 0, st.url});
            }
            if (nl == std::string_view::npos) break;
            _paras.emplace_back();
            i = nl + 1;
        }
    };
    walk_markup(m, add_text, [&](Tag t, std::string_view value) {
        switch (t) {
            case Tag::LBracket: add_text("["); break;
            case Tag::RBracket: add_text("]"); break;
            // Styles are counted, so in "[b][b]x[/b]y[/b]" the y is still bold. A stray end tag
            // stops at zero.
            case Tag::Bold: st.bold++; break;
            case Tag::Italic: st.italic++; break;
            case Tag::Underline: st.underline++; break;
            case Tag::EndBold: st.bold = std::max(0, st.bold - 1); break;
            case Tag::EndItalic: st.italic = std::max(0, st.italic - 1); break;
            case Tag::EndUnderline: st.underline = std::max(0, st.underline - 1); break;
            case Tag::Color: {
                Color c;
                // The result needs no check, as classify reports Color only for a value that
                // parses.
                parse_color(value, &c);
                colors_stack.push_back(st.color);
                st.color = c;
                break;
            }
            case Tag::EndColor:
                // An end tag without an opening one is ignored.
                if (!colors_stack.empty()) {
                    st.color = colors_stack.back();
                    colors_stack.pop_back();
                }
                break;
            case Tag::Url:
                url_stack.push_back(st.url);
                _urls.emplace_back(value);
                // The run stores the index rather than the target, so pieces of one link share an
                // entry.
                st.url = (int)_urls.size() - 1;
                st.underline++;
                break;
            case Tag::EndUrl:
                if (!url_stack.empty()) {
                    st.url = url_stack.back();
                    url_stack.pop_back();
                    // Undone only along with a matching opening tag, so a stray [/url] cannot take
                    // away the underline of an enclosing [u].
                    st.underline = std::max(0, st.underline - 1);
                }
                break;
            default: break;
        }
    });
    _trim();
    // Has to come before scroll_to_end, which measures the content and would otherwise use the old
    // layout.
    _dirty();
    if (scroll_following) scroll_to_end();
}

void RichTextLabel::append_text_plain(std::string_view t, Color color) {
    if (_paras.empty()) _paras.emplace_back();
    size_t i = 0;
    while (i <= t.size()) {
        size_t nl = t.find('\n', i);
        std::string_view part = t.substr(i, nl == std::string_view::npos ? std::string_view::npos : nl - i);
        // Brackets are not interpreted here, and each part becomes a run of its own, never joined
        // to the one before.
        if (!part.empty()) _paras.back().push_back({std::string(part), color, false, false, false, -1});
        if (nl == std::string_view::npos) break;
        _paras.emplace_back();
        i = nl + 1;
    }
    _trim();
    _dirty();
    if (scroll_following) scroll_to_end();
}

std::string RichTextLabel::get_parsed_text() const {
    std::string out;
    // A text ending in '\n' leaves an empty last paragraph: it adds nothing.
    size_t n = _paras.size();
    while (n > 0 && _paras[n - 1].empty()) --n;
    for (size_t p = 0; p < n; ++p) {
        // Empty paragraphs between filled ones are kept as blank lines, so "a\n\nb" comes back
        // unchanged.
        if (p > 0) out += '\n';
        for (auto& r : _paras[p]) out += r.text;
    }
    return out;
}

std::shared_ptr<Font> RichTextLabel::_font(bool bold) const {
    // An own font without a bold partner is used for bold text as well.
    if (_own) return bold && _own_bold ? _own_bold : _own;
    int px = _font_size > 0 ? _font_size : theme().font_size;
    // Theme fonts are fetched again only when the size changes or none was found, as this runs for
    // every piece drawn.
    if (px != _f_size || !_f) {
        _f = theme().font(px);
        _fb = theme().bold_font(px);
        _f_size = px;
    }
    return bold ? _fb : _f;
}

float RichTextLabel::_line_h() const {
    // The regular font sets the height of each line, bold or not. This equal spacing lets _draw
    // and _piece_at find a line by dividing.
    auto f = _font(false);
    return (f ? (float)f->line_height() : 16.0f) + line_separation;
}

void RichTextLabel::_layout() const {
    // Room for the scroll bar is set aside whenever scrolling is on, even with little text, so the
    // wrapping does not change when the bar appears.
    float width = size().x - (_scroll_active ? theme().scroll_bar_width + 4 : 0.0f);
    if (_layout_valid && width == _laid_width) return;
    _layout_valid = true;
    _laid_width = width;
    _pieces.clear();
    _lines.clear();
    // Without a usable width nothing wraps. _laid_width keeps the real value from before this, so
    // a later proper width triggers a new layout.
    if (width <= 0) width = 1e9f;
    size_t np = _paras.size();
    while (np > 0 && _paras[np - 1].empty()) --np;
    for (size_t p = 0; p < np; ++p) {
        Line line{_pieces.size(), 0};
        float x = 0;
        bool wrapped = false;
        // Closes the current line and opens the next one at x = 0. From then on wrapped marks the
        // paragraph's further lines, where leading spaces are dropped; those at the paragraph's
        // start are kept.
        auto new_line = [&]() {
            wrapped = true;
            line.count = _pieces.size() - line.first;
            _lines.push_back(line);
            line = Line{_pieces.size(), 0};
            x = 0;
        };
        for (size_t r = 0; r < _paras[p].size(); ++r) {
            const Run& run = _paras[p][r];
            auto f = _font(run.bold);
            if (!f) continue;
            std::string_view t = run.text;
            size_t i = 0;
            while (i < t.size()) {
                // One token: a run of spaces or a word.
                bool space = t[i] == ' ';
                size_t j = i;
                while (j < t.size() && (t[j] == ' ') == space) ++j;
                std::string_view tok = t.substr(i, j - i);
                i = j;
                if (space && x == 0 && wrapped) continue;  // spaces that start a wrapped line
                float w = f->measure(tok).x;
                // With a width of 100, a word of 40 at x = 70 would end at 110 and moves down.
                // Spaces never cause a break and may run past the edge.
                if (!space && x > 0 && x + w > width) new_line();
                // A word wider than the line is cut by characters.
                while (!space && w > width && tok.size() > 1) {
                    size_t cut = tok.size();
                    while (cut > 0 && f->measure(tok.substr(0, cut)).x > width - x) cut = utf8::prev(tok, cut);
                    if (cut == 0) {
                        if (x > 0) {
                            new_line();
                            continue;
                        }
                        // At least one whole character goes on a line, so the loop also ends when
                        // the width is smaller than a glyph.
                        cut = utf8::next(tok, 0);
                    }
                    std::string_view head = tok.substr(0, cut);
                    float hw = f->measure(head).x;
                    _pieces.push_back({std::string(head), (uint32_t)p, (uint32_t)r, x, hw});
                    new_line();
                    tok = tok.substr(cut);
                    w = f->measure(tok).x;
                }
                if (tok.empty()) continue;
                // Merge with the previous piece of the same run on this line.
                if (_pieces.size() > line.first && _pieces.back().run == r && _pieces.back().para == p) {
                    Piece& last = _pieces.back();
                    last.text += tok;
                    // Measured as a whole, because the width of joined text need not be the sum of
                    // its parts.
                    last.w = f->measure(last.text).x;
                    x = last.x + last.w;
                } else {
                    _pieces.push_back({std::string(tok), (uint32_t)p, (uint32_t)r, x, w});
                    x += w;
                }
            }
        }
        // Closes the last line; an empty paragraph gets a line with no pieces, which shows as a
        // blank line.
        new_line();
    }
}

float RichTextLabel::content_height() const {
    _layout();
    auto f = _font(false);
    if (_lines.empty()) return 0;
    // The last line has no separation below it and counts with the font's height instead of its
    // line height. Three lines with line height 20, separation 4 and height 18 give 72 - 4 - 2 =
    // 66.
    return _line_h() * (float)_lines.size() - line_separation + (f ? (float)(f->height() - f->line_height()) : 0.0f);
}

float RichTextLabel::max_v_scroll() const { return std::max(0.0f, content_height() - size().y); }

void RichTextLabel::set_v_scroll(float v) {
    float nv = std::clamp(v, 0.0f, max_v_scroll());
    // scrolled is emitted only for a real change made through here; scroll_to_end and _draw set
    // _scroll without a signal.
    if (nv == _scroll) return;
    _scroll = nv;
    scrolled.emit();
}

void RichTextLabel::scroll_to_end() {
    if (!_scroll_active) return;
    _scroll = max_v_scroll();
    _stick_end = true;  // again at the next draw, when the size is current
}

void RichTextLabel::set_scroll_active(bool on) {
    _scroll_active = on;
    clip_contents = on;
    _scroll = 0;
    _dirty();
}

Vec2 RichTextLabel::_minimum_size() const {
    // A scrolling label can be any size; otherwise the content height is demanded so that nothing
    // is cut off.
    if (_scroll_active) return {};
    return {1, content_height()};
}

void RichTextLabel::_draw(Canvas& c) {
    // The largest size_t marks a stale layout. It matches no real line count, so the minimum size
    // is refreshed after a rebuild.
    size_t lines_before = _layout_valid ? _lines.size() : (size_t)-1;
    _layout();
    // Without scrolling the height follows the width.
    if (!_scroll_active && lines_before != _lines.size()) update_minimum_size();
    if (_stick_end) {
        _stick_end = false;
        _scroll = max_v_scroll();
    }
    // The content may have shrunk, or the control grown, since the offset was set.
    if (_scroll > max_v_scroll()) _scroll = max_v_scroll();
    auto f = _font(false);
    if (!f) return;
    float lh = _line_h();
    float top = _scroll_active ? -_scroll : 0;
    size_t first = _scroll_active ? (size_t)std::max(0.0f, std::floor(_scroll / lh)) : 0;
    for (size_t li = first; li < _lines.size(); ++li) {
        float y = top + lh * (float)li;
        if (y > size().y) break;
        const Line& line = _lines[li];
        for (size_t k = line.first; k < line.first + line.count; ++k) {
            const Piece& pc = _pieces[k];
            const Run& run = _paras[pc.para][pc.run];
            auto rf = _font(run.bold);
            if (!rf) continue;
            // Runs without a colour tag are white and so take on default_color; coloured runs are
            // tinted by it.
            Color col = run.color * default_color;
            Vec2 pos{std::floor(pc.x), std::floor(y)};
            if (run.italic) {
                // Slant about the baseline.
                float base = pos.y + (float)rf->ascent();
                // The baseline is moved to y = 0, sheared there and moved back, so slanted text
                // stays on the line of its neighbours.
                TransformScope ts(c, Transform2D::translation(0, base) * Transform2D::shearing(-0.2f, 0) *
                                         Transform2D::translation(0, -base));
                c.draw_text(*rf, pc.text, pos, col, _outline, _outline_color);
            } else {
                c.draw_text(*rf, pc.text, pos, col, _outline, _outline_color);
            }
            // Drawn outside the slant transform, so it stays level and straight under italic text.
            if (run.underline) c.fill_rect({pos.x, pos.y + (float)rf->ascent() + 2, pc.w, 1}, col);
        }
    }
    if (_scroll_active && max_v_scroll() > 0) {
        const Theme& t = theme();
        float bw = t.scroll_bar_width;
        Rect bar{size().x - bw - 1, 1, bw, size().y - 2};
        float total = content_height();
        float h = std::clamp(bar.h * size().y / std::max(1.0f, total), 20.0f, bar.h);
        // The grabber travels only the part of the bar it does not cover. With a bar of 198 from y
        // = 1, h = 50 and a scroll of 300 out of 600, it sits at 1 + 148 * 0.5 = 75.
        float gy = bar.y + (bar.h - h) * (_scroll / std::max(1.0f, max_v_scroll()));
        if (t.scroll_track) t.scroll_track->draw(c, bar);
        if (t.scroll_grabber) t.scroll_grabber->draw(c, {bar.x, gy, bw, h});
    }
}

// Returns the piece under a point in the control's coordinates, or null between and beyond them.
// The pointer is good only until the next layout.
const RichTextLabel::Piece* RichTextLabel::_piece_at(Vec2 p) const {
    _layout();
    float lh = _line_h();
    float y = p.y + (_scroll_active ? _scroll : 0);
    // Tested before the conversion, since a negative float has no size_t value.
    if (y < 0) return nullptr;
    size_t li = (size_t)(y / lh);
    if (li >= _lines.size()) return nullptr;
    const Line& line = _lines[li];
    for (size_t k = line.first; k < line.first + line.count; ++k)
        if (p.x >= _pieces[k].x && p.x < _pieces[k].x + _pieces[k].w) return &_pieces[k];
    return nullptr;
}

bool RichTextLabel::_gui_input(const InputEvent& e) {
    if (e.type == InputType::MouseWheel && _scroll_active) {
        float before = _scroll;
        // One wheel unit moves three lines, and a positive y scrolls back towards the start.
        set_v_scroll(_scroll - e.wheel.y * _line_h() * 3);
        // Consumed at either end of the range too, as long as there is something to scroll.
        return _scroll != before || max_v_scroll() > 0;
    }
    if (pointer_press(e)) {
        const Piece* p = _piece_at(e.pos);
        // Only a press on a link is captured; others are reported as unhandled.
        if (p && _paras[p->para][p->run].url >= 0) {
            _pointer = pointer_id(e);
            _press = e.pos;
            return true;
        }
        return false;
    }
    if (pointer_release(e) && pointer_id(e) == _pointer) {
        _pointer = -2;
        const Piece* p = _piece_at(e.pos);
        // A release 12 pixels or more away from the press counts as a drag and opens nothing. The
        // link emitted is the one under the release point.
        if (p && (e.pos - _press).length() < 12) {
            int u = _paras[p->para][p->run].url;
            if (u >= 0 && (size_t)u < _urls.size()) meta_clicked.emit(_urls[(size_t)u]);
        }
        return true;
    }
    return false;
}

}  // namespace gui
