// The full map: an overlay with the minimap's picture of the whole current
// map as large as the screen allows, the creatures, non-player characters,
// players and the player marked, and (switch "Show Location", saved as
// "peta" / "tampil_lokasi") the caves, doors and named non-player characters
// with labels that do not overlap. Zoom 1 to 6 by pinch, magnify and wheel
// around the pointer; panned by dragging. Opened by a tap on the minimap;
// it opens only for a map with both sizes and a cell size above 0.
#pragma once

#include <memory>

#include "peta/lokasi_peta.h"
#include "ui/panel.h"

namespace gui {
class Button;
class Label;
}  // namespace gui
namespace kontrol {
class CubitSentuh;
}
namespace mesin {
class Font;
}

namespace ui {

class Minimap;

class PetaPenuh : public Panel {
public:
    PetaPenuh();
    ~PetaPenuh() override;

    void set_dunia(const dunia::Dunia* d) { _dunia = d; }
    void set_minimap(Minimap* m) { _minimap = m; }
    // Shows the overlay laid out for the current map; false (nothing shown)
    // when the map has no usable size.
    bool buka_peta();
    bool tampil_lokasi() const { return _tampil_lokasi; }
    void set_tampil_lokasi(bool on);

    // ---- for the tests ----
    const peta::Pandang& pandang() const { return _pandang; }
    float petak() const { return _petak; }
    gui::Control* kanvas() const { return _kanvas; }
    gui::Control* bingkai() const { return _bingkai; }
    gui::Button* tombol_tutup() const { return _tutup; }
    gui::Button* tombol_lokasi() const { return _lokasi; }
    // The labels of the last drawing, with the names.
    struct LabelTampil {
        std::string nama;
        mesin::Rect kotak;
    };
    const std::vector<LabelTampil>& label_terakhir() const { return _label; }
    // A cell's centre on the canvas.
    mesin::Vec2 titik_sel(float x, float y) const;

private:
    class Kanvas;
    class Redup;
    class Bingkai;
    void _tata();
    void _gambar_kanvas(mesin::Canvas& c);
    bool _masukan_kanvas(const mesin::InputEvent& e);

    const dunia::Dunia* _dunia = nullptr;
    Minimap* _minimap = nullptr;
    gui::Control* _redup = nullptr;
    gui::Control* _bingkai = nullptr;
    gui::Label* _judul = nullptr;
    gui::Button* _lokasi = nullptr;
    gui::Button* _tutup = nullptr;
    gui::Control* _kanvas = nullptr;
    float _petak = 0;
    peta::Pandang _pandang;
    bool _tampil_lokasi = true;
    std::unique_ptr<kontrol::CubitSentuh> _cubit;
    bool _seret = false;
    std::shared_ptr<mesin::Font> _huruf;
    std::shared_ptr<mesin::Font> _huruf_bangun;
    std::vector<LabelTampil> _label;
};

}  // namespace ui
