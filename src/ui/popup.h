// The server's pop-up card: a paper card over a dimmed screen with a
// scrollable text in a monospace font and "OK". The server's text is never
// markup: its "<b>" and "<br>" tags are read and every other character is
// shown as it came (a "[" stays a bracket).
#pragma once

#include <string>
#include <string_view>

#include "mesin/geom.h"
#include "ui/panel.h"

namespace gui {
class Button;
class PanelContainer;
class RichTextLabel;
}  // namespace gui

namespace ui {

class PopupKartu : public Panel {
public:
    static constexpr float LEBAR_BAWAAN = 420, TINGGI_BAWAAN = 620;
    static constexpr float SATUAN = 22;  // pixels per width or height unit of the server
    static constexpr float LEBAR_MIN = 320, TINGGI_MIN = 240, UKURAN_MAKS = 900;
    static constexpr float TEPI_LAYAR = 40;  // the card leaves this much of the view
    static constexpr mesin::Color KERTAS{0.93f, 0.87f, 0.74f, 1};
    static constexpr mesin::Color TINTA{0.12f, 0.09f, 0.05f, 1};
    static constexpr mesin::Color TEPI{0.55f, 0.36f, 0.16f, 1};

    PopupKartu();

    // The card's size for the server's units (0 or less: the default) in a
    // view of this size.
    static mesin::Vec2 ukuran_popup(int lebar, int tinggi, mesin::Vec2 layar);
    // The server's text as the card's markup: "<b>" (any case) starts bold,
    // "</b>" ends it, "<br>" breaks the line, other tags are dropped, and
    // everything else shows as itself.
    static std::string rapikan_popup(std::string_view teks);

    void buka_popup(const std::string& teks, int lebar, int tinggi);
    void bersihkan_sesi() override;

    gui::PanelContainer* kartu() const { return _kartu; }
    gui::RichTextLabel* teks() const { return _teks; }
    gui::Button* tombol_ok() const { return _ok; }

private:
    gui::PanelContainer* _kartu = nullptr;
    gui::RichTextLabel* _teks = nullptr;
    gui::Button* _ok = nullptr;
    std::string _asli;  // the server's text shown
};

}  // namespace ui
