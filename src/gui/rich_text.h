// Rich text: paragraphs of coloured, bold, italic, underlined and linked
// runs, word-wrapped to the width, optionally scrolling.
//
// Markup (bracket tags):
//   [color=NAME] or [color=#rrggbb] / [color=#rrggbbaa] ... [/color]
//   [b] ... [/b]   [i] ... [/i]   [u] ... [/u]   [url=TARGET] ... [/url]
//   [lb] and [rb] stand for "[" and "]".
// A tag that is not one of these (or has a bad value) is shown as typed.
// Each append_text call is parsed on its own: a tag left open ends with the
// call, so one appended text can never change the look of the next. A '\n'
// starts a new paragraph.
//
// Text from outside (server chat) goes through escape() -- every "[" becomes
// "[lb]", so the text can hold no tag at all -- or through
// append_text_plain(), which takes no markup.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/control.h"

namespace mesin {
class Font;
}  // namespace mesin

namespace gui {
}  // namespace gui

namespace gui {

class RichTextLabel : public Control {
public:
    RichTextLabel();

    static std::string escape(std::string_view text);
    // The text with every recognised tag removed ([lb]/[rb] become brackets).
    static std::string strip_markup(std::string_view markup);
    // A colour name or #rgb / #rrggbb / #rrggbbaa; false when not one.
    static bool parse_color(std::string_view s, mesin::Color* out);

    void set_text(std::string_view markup) { clear(); append_text(markup); }
    void append_text(std::string_view markup);
    void append_text_plain(std::string_view text, mesin::Color color = mesin::colors::white);
    void clear();
    // The shown characters, paragraphs joined by '\n'.
    std::string get_parsed_text() const;
    size_t paragraph_count() const { return _paras.size(); }
    void remove_paragraph(size_t i);
    // Oldest paragraphs are dropped beyond this many (0: no limit).
    void set_max_paragraphs(size_t n);

    void set_font_size(int px) { _font_size = px; _dirty(); }
    // Fonts of its own (regular and bold; a null bold uses the regular one).
    void set_fonts(std::shared_ptr<mesin::Font> regular, std::shared_ptr<mesin::Font> bold = nullptr) {
        _own = std::move(regular);
        _own_bold = std::move(bold);
        _f_size = -1;
        _dirty();
    }
    mesin::Color default_color = mesin::colors::white;  // multiplied with each run's colour
    void set_outline(float px, mesin::Color c = mesin::Color(0, 0, 0, 0.9f)) { _outline = px; _outline_color = c; }
    float line_separation = 2;

    // With scrolling on the text scrolls inside the rectangle (wheel, bar);
    // off, the minimum height is the height of the whole text.
    void set_scroll_active(bool on);
    bool scroll_active() const { return _scroll_active; }
    // Keeps the view at the end as text is added.
    bool scroll_following = false;
    void scroll_to_end();
    void set_v_scroll(float v);
    float v_scroll() const { return _scroll; }
    float max_v_scroll() const;
    float content_height() const;
    mesin::Signal<> scrolled;
    mesin::Signal<const std::string&> meta_clicked;  // a [url] run was clicked

    struct Run {
        std::string text;
        mesin::Color color = mesin::colors::white;
        bool bold = false, italic = false, underline = false;
        int url = -1;  // index into the url list
    };
    // The runs of a paragraph (for tests and tools).
    const std::vector<Run>& paragraph(size_t i) const { return _paras[i]; }

protected:
    mesin::Vec2 _minimum_size() const override;
    void _draw(mesin::Canvas& c) override;
    bool _gui_input(const mesin::InputEvent& e) override;

private:
    struct Piece {
        std::string text;
        uint32_t para = 0, run = 0;
        float x = 0, w = 0;
    };
    struct Line {
        size_t first = 0, count = 0;  // pieces
    };
    void _dirty();
    void _layout() const;
    void _trim();
    std::shared_ptr<mesin::Font> _font(bool bold) const;
    float _line_h() const;
    const Piece* _piece_at(mesin::Vec2 p) const;

    std::vector<std::vector<Run>> _paras;
    std::vector<std::string> _urls;
    size_t _max_paras = 0;
    int _font_size = 0;
    float _outline = 0;
    mesin::Color _outline_color = mesin::Color(0, 0, 0, 0.9f);
    bool _scroll_active = true;
    float _scroll = 0;
    bool _stick_end = false;
    int _pointer = -2;
    mesin::Vec2 _press;
    mutable std::vector<Piece> _pieces;
    mutable std::vector<Line> _lines;
    mutable float _laid_width = -1;
    mutable bool _layout_valid = false;
    mutable std::shared_ptr<mesin::Font> _f, _fb;
    mutable int _f_size = -1;
    std::shared_ptr<mesin::Font> _own, _own_bold;
};

}  // namespace gui
