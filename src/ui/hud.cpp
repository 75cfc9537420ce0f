#include "ui/hud.h"

#include <algorithm>
#include <cmath>

#include "gui/widgets.h"
#include "kontrol/joystick.h"
#include "kontrol/tombol_arah.h"
#include "ui/kotak_chat.h"
#include "ui/minimap.h"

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

    _minimap = add<Minimap>();
    _minimap->set_anchors(1, 0, 1, 0);
    _minimap->set_offsets(STATUS_KIRI, MINIMAP_ATAS, STATUS_KANAN, STATUS_ATAS);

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

    _chat = add<KotakChat>();
    _menu = add<Button>("\u2261");
    _menu->name = "tombol_menu";
    UiGaya::gaya_tombol(_menu, 12);
    _menu->set_font_size(30);
    _menu->tooltip_text = "Menu";
    _menu->set_anchors(1, 0, 1, 0);
    _menu->set_offsets(MENU_KIRI, MENU_ATAS, MENU_KANAN, MENU_BAWAH);
    _menu->set_modulate(Color(1, 1, 1, _alfa));
    _menu->pressed.connect([this] { menu_ditekan.emit(); });
    resized.connect([this] { tata_letak(_mode); });

    pasang_kontrol(KontrolGerak::JOYSTICK);
    tata_letak(_mode);
}

void Hud::tata_letak(ModeTampilan mode) {
    _mode = mode;
    // The chat box spans from the movement control's column to 20 left of
    // the hotbar, whose cells shrink with the room left between the sides.
    const bool hp = mode == ModeTampilan::HP;
    const float kiri = TEPI_BAWAH + UKURAN_BAWAH + 20;
    const float kanan = 30 + (hp ? SERANG_HP : SERANG_TABLET) + 20;
    const float lebar = size().x > 0 ? size().x : 1280.0f;
    const float ruang = lebar - kiri - kanan - 20 - CHAT_MIN;
    const float kotak = std::clamp(std::floor((ruang - 24) / 5), 48.0f, hp ? KOTAK_HOTBAR_HP : KOTAK_HOTBAR);
    const float lebar_hotbar = 5 * kotak + 24, tinggi_hotbar = 2 * kotak + 6;
    const float atas = hp ? -30 - tinggi_hotbar : ATAS_BAWAH;
    if (_chat->terangkat()) return;  // the keyboard's rise keeps it; placed again once it is down
    _chat->set_anchors(0, 1, 1, 1);
    _chat->set_offsets(kiri, atas, -(kanan + lebar_hotbar + 20), -30);
    _chat->lupakan_dasar();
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
    _menu->set_modulate(Color(1, 1, 1, alfa));
}

void Hud::set_status(const std::string& teks) {
    _status->set_text(teks);
    _status->set_visible(!teks.empty());
}

}  // namespace ui
