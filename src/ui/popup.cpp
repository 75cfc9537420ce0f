#include "ui/popup.h"

#include <algorithm>
#include <cctype>

#include "gui/containers.h"
#include "gui/rich_text.h"
#include "gui/style.h"
#include "gui/widgets.h"
#include "mesin/font.h"

namespace ui {

using namespace gui;
using mesin::Color;
using mesin::Vec2;

namespace {

constexpr Color DIMMER{0, 0, 0, 0.45f};
constexpr int UKURAN_HURUF = 16;

bool nama_tag(std::string_view tag, std::string_view nama) {
    if (tag.size() != nama.size()) return false;
    for (size_t i = 0; i < tag.size(); ++i)
        if (std::tolower((unsigned char)tag[i]) != nama[i]) return false;
    return true;
}

std::shared_ptr<mesin::Font> huruf_mono(bool tebal) {
    for (const char* f : {"monospace", "Droid Sans Mono", "Roboto Mono", "Courier New", "DejaVu Sans Mono"})
        if (!mesin::Font::find_family_file(f, tebal).empty()) return mesin::Font::by_family(f, UKURAN_HURUF, tebal);
    return mesin::Font::by_family("DejaVu Sans Mono", UKURAN_HURUF, tebal);
}

StyleRef gaya_kertas(Color isi, float tepi, float margin) {
    StyleBox s;
    s.set_bg(isi).set_radius_all(4).set_border_all(tepi, PopupKartu::TEPI).set_margins(margin, margin);
    return make_style(s);
}

}  // namespace

Vec2 PopupKartu::ukuran_popup(int lebar, int tinggi, Vec2 layar) {
    float w = lebar <= 0 ? LEBAR_BAWAAN : std::clamp(lebar * SATUAN, LEBAR_MIN, UKURAN_MAKS);
    float h = tinggi <= 0 ? TINGGI_BAWAAN : std::clamp(tinggi * SATUAN, TINGGI_MIN, UKURAN_MAKS);
    w = std::min(w, std::max(0.0f, layar.x - TEPI_LAYAR));
    h = std::min(h, std::max(0.0f, layar.y - TEPI_LAYAR));
    return {w, h};
}

std::string PopupKartu::rapikan_popup(std::string_view teks) {
    std::string keluar;
    keluar.reserve(teks.size() + 16);
    bool tebal = false;
    size_t i = 0;
    while (i < teks.size()) {
        const char c = teks[i];
        if (c == '<') {
            const size_t akhir = teks.find('>', i + 1);
            // A tag that never closes takes the rest of the text with it.
            if (akhir == std::string_view::npos) break;
            const std::string_view tag = teks.substr(i + 1, akhir - i - 1);
            if (nama_tag(tag, "b") && !tebal) {
                keluar += "[b]";
                tebal = true;
            } else if (nama_tag(tag, "/b") && tebal) {
                // A bold run ends at its closing tag, not at the end of the text.
                keluar += "[/b]";
                tebal = false;
            } else if (nama_tag(tag, "br")) {
                keluar += '\n';
            }
            i = akhir + 1;
            continue;
        }
        if (c == '[')
            keluar += "[lb]";
        else
            keluar += c;
        ++i;
    }
    if (tebal) keluar += "[/b]";
    return keluar;
}

PopupKartu::PopupKartu() : Panel("PopupKartu", SifatPanel{.layar_penuh = true}) {
    auto* layer = add<Control>();
    layer->name = "layer";
    layer->mouse_filter = MouseFilter::Ignore;
    layer->set_anchors_and_offsets_preset(Preset::FullRect);
    layer->hide();
    set_lapis(layer);
    auto* dim = layer->add<ColorRect>(DIMMER);
    dim->mouse_filter = MouseFilter::Stop;
    dim->set_anchors_and_offsets_preset(Preset::FullRect);

    _kartu = layer->add<PanelContainer>();
    _kartu->name = "kartu_popup";
    _kartu->set_style(gaya_kertas(KERTAS, 7, 14));
    _kartu->set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
    auto* kolom = _kartu->add<VBox>();
    kolom->set_separation(10);

    _teks = kolom->add<RichTextLabel>();
    _teks->name = "teks_popup";
    _teks->set_fonts(huruf_mono(false), huruf_mono(true));
    _teks->default_color = TINTA;
    _teks->set_scroll_active(true);
    _teks->size_flags_v = size_flags::FILL | size_flags::EXPAND;
    _teks->size_flags_h = size_flags::FILL | size_flags::EXPAND;

    _ok = kolom->add<Button>("OK");
    _ok->name = "ok_popup";
    _ok->set_custom_minimum_size({170, 50});
    _ok->size_flags_h = size_flags::SHRINK_CENTER;
    _ok->styles.set_all(gaya_kertas(Color(0.82f, 0.8f, 0.76f, 1), 2, 8));
    _ok->styles.pressed = gaya_kertas(Color(0.7f, 0.68f, 0.64f, 1), 2, 8);
    _ok->has_font_colors = true;
    _ok->font_colors.set_all(TINTA);
    _ok->pressed.connect([this] { tutup(); });
}

void PopupKartu::buka_popup(const std::string& teks, int lebar, int tinggi) {
    Vec2 layar = size();
    if (ui()) layar = ui()->view_size();
    const Vec2 u = ukuran_popup(lebar, tinggi, layar);
    _kartu->set_offsets(-u.x / 2, -u.y / 2, u.x / 2, u.y / 2);
    _kartu->set_custom_minimum_size(u);
    // The same card again keeps its parsed text (servers resend notices).
    if (teks != _asli) {
        _asli = teks;
        _teks->set_text(rapikan_popup(teks));
    }
    _teks->set_v_scroll(0);
    buka();
}

void PopupKartu::bersihkan_sesi() {
    tutup();
    _teks->clear();
    _asli.clear();
}

}  // namespace ui
