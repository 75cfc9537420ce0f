#include "ui/hud.h"

#include "gui/widgets.h"
#include "kontrol/joystick.h"
#include "kontrol/tombol_arah.h"

namespace ui {

using namespace gui;
using mesin::Color;

const char* teks_kontrol_gerak(KontrolGerak k) { return k == KontrolGerak::DPAD ? "dpad" : "joystick"; }

KontrolGerak kontrol_gerak_dari(const std::string& teks) {
    return teks == "dpad" ? KontrolGerak::DPAD : KontrolGerak::JOYSTICK;
}

Hud::Hud() {
    name = "Hud";
    mouse_filter = MouseFilter::Ignore;
    set_anchors_and_offsets_preset(Preset::FullRect);

    _status = add<Label>();
    _status->name = "status";
    _status->mouse_filter = MouseFilter::Ignore;
    _status->set_font_size(15);
    _status->set_color(Color(1, 1, 1));
    _status->set_outline(2, Color(0, 0, 0, 0.8f));
    _status->set_align(HAlign::Center);
    _status->set_ellipsis(true);
    _status->set_anchors(1, 0, 1, 0);
    _status->set_offsets(STATUS_KIRI, STATUS_ATAS, STATUS_KANAN, STATUS_ATAS + STATUS_TINGGI);
    _status->hide();

    pasang_kontrol(KontrolGerak::JOYSTICK);
}

void Hud::pasang_kontrol(KontrolGerak jenis) {
    if (_kontrol) {
        _kontrol->batalkan();
        _kontrol->queue_free();
    }
    std::unique_ptr<kontrol::KontrolArah> k;
    if (jenis == KontrolGerak::DPAD) k = std::make_unique<kontrol::TombolArah>();
    else k = std::make_unique<kontrol::Joystick>();
    k->name = "gerak";
    k->set_anchors(0, 1, 0, 1);
    k->set_offsets(TEPI_BAWAH, ATAS_BAWAH, TEPI_BAWAH + UKURAN_BAWAH, ATAS_BAWAH + UKURAN_BAWAH);
    k->set_modulate(Color(1, 1, 1, _alfa));
    k->arah_berubah.connect([this](int a) { arah_berubah.emit(a); });
    _kontrol = static_cast<kontrol::KontrolArah*>(add_child(std::move(k)));
    arah_berubah.emit(-1);
}

void Hud::set_kontrol_tampil(bool tampil) {
    if (!_kontrol || _kontrol->visible() == tampil) return;
    if (!tampil) _kontrol->batalkan();
    _kontrol->set_visible(tampil);
}

void Hud::set_alfa_tombol(float alfa) {
    _alfa = alfa;
    if (_kontrol) _kontrol->set_modulate(Color(1, 1, 1, alfa));
}

void Hud::set_status(const std::string& teks) {
    _status->set_text(teks);
    _status->set_visible(!teks.empty());
}

}  // namespace ui
