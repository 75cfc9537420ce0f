// The minimap on the HUD: the current map's picture (peta::GambarMinimap)
// with creatures, non-player characters, players, doors and caves marked,
// scrolled to keep the player in view and zoomed by pinch, magnify and the
// wheel. A tap raises `diketuk` (the HUD opens the full map on it).
//
// The zoom is kept in the settings ("peta" / "zoom_minimap"); a wheel turns
// many notches a second, so a change is written at most once a second (and
// the last one when the minimap goes).
#pragma once

#include <functional>
#include <memory>

#include "gui/control.h"
#include "kontrol/cubit_sentuh.h"
#include "mesin/signal.h"
#include "peta/gambar_minimap.h"

namespace ui {

class Minimap : public gui::Control {
public:
    static constexpr float LEBAR = 220, TINGGI = 130;
    static constexpr float JARAK_KETUK = 16;
    static constexpr float LANGKAH_RODA = 1.15f;
    static constexpr int64_t JEDA_SIMPAN_MSEC = 1000;

    Minimap();
    ~Minimap() override;

    peta::GambarMinimap& gambar() { return _gambar; }
    // The world and its tile preparation queue (see GambarMinimap::set_dunia).
    void set_dunia(const dunia::Dunia* d, std::function<bool()> tile_disiapkan);
    // Whether door and cave dots are drawn (the interface's warp-mark setting).
    std::function<bool()> tanda_warp;

    std::shared_ptr<mesin::Texture> tekstur_peta() const { return _gambar.tekstur_peta(); }
    int piksel_per_petak() const { return _gambar.piksel_per_petak(); }
    float zoom() const { return _zoom; }
    void set_zoom(float z);
    // When true the minimap draws nothing and lets pointer input through.
    void set_peta_tersembunyi(bool t) { _tersembunyi = t; }
    bool peta_tersembunyi() const { return _tersembunyi; }
    // Writes a zoom change still waiting for its second.
    void simpan_zoom_sekarang();

    mesin::Signal<> diketuk;
    mesin::Signal<>& peta_siap() { return _gambar.peta_siap; }

protected:
    void _draw(mesin::Canvas& c) override;
    bool _gui_input(const mesin::InputEvent& e) override;
    void _process(double dt) override;
    bool has_point(mesin::Vec2 local) const override;

private:
    void _ubah_zoom(float faktor);
    void _gambar_kasar(mesin::Canvas& c, mesin::Rect rentang, mesin::Vec2 asal, float sel);

    peta::GambarMinimap _gambar;
    const dunia::Dunia* _dunia = nullptr;
    kontrol::CubitSentuh _cubit;
    float _zoom = 1;
    bool _tersembunyi = false;
    bool _ditekan = false;
    mesin::Vec2 _tekan;
    bool _zoom_kotor = false;
    int64_t _simpan_msec = -1000000;
};

}  // namespace ui
