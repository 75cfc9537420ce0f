/*
 * Connects the version check to the start-up through two outcomes. When the check has nothing to
 * hold it up, its lanjut signal is passed straight on; otherwise the notice appears and lanjut
 * waits for the second button. That button either dismisses an optional notice and emits lanjut,
 * or quits the app for a required one.
 */
#include "ui/cek_versi.h"

#include "mesin/app.h"
#include "mesin/https.h"
#include "mesin/log.h"

namespace ui {

using namespace mesin;
using namespace gui;

CekVersi::CekVersi() {
    name = "CekVersi";
    // This control spans the whole view even while the notice is hidden, so it must not catch
    // pointer events itself.
    mouse_filter = MouseFilter::Ignore;
    set_anchors_and_offsets_preset(Preset::FullRect);
    buka_url = [](const std::string& url) { return open_in_browser(url); };

    _b = UiGaya::bingkai_panel(this, 560, 0);
    _b.kolom->set_separation(14);
    _judul = _b.kolom->add<Label>();
    _judul->set_font_size(26);
    _judul->set_color(Color(0.95f, 0.82f, 0.45f));
    _judul->set_align(HAlign::Center);
    _pesan = _b.kolom->add<Label>();
    _pesan->set_font_size(18);
    _pesan->set_color(UiGaya::KRIM);
    _pesan->set_autowrap(true);
    _pesan->set_align(HAlign::Center);
    _info = _b.kolom->add<Label>();
    _info->set_font_size(15);
    _info->set_color(Color(0.75f, 0.75f, 0.75f));
    _info->set_align(HAlign::Center);
    auto* baris = _b.kolom->add<HBox>();
    baris->set_separation(12);
    baris->set_alignment(BoxAlign::Center);
    _unduh = baris->add<Button>("Download Update");
    _kedua = baris->add<Button>("Later");
    for (Button* b : {_unduh, _kedua}) {
        UiGaya::gaya_tombol_emas(b);
        b->set_font_size(18);
        b->set_custom_minimum_size({200, 52});
    }
    _unduh->pressed.connect([this] {
        // The notice stays open after this, so the second button still decides how the start-up
        // continues.
        if (!_url.empty() && buka_url && !buka_url(_url)) log_line("[versi] alamat tidak bisa dibuka: " + _url);
    });
    _kedua->pressed.connect([this] { _tombol_kedua(); });

    _pv.lanjut.connect([this] { lanjut.emit(); });
    _pv.pemberitahuan.connect([this](const unduh::Pemberitahuan& p) { tampilkan(p); });
}

void CekVersi::periksa(const std::string& base_url) { _pv.periksa(base_url); }

bool CekVersi::tampil() const { return _b.layer->is_visible_in_tree(); }

void CekVersi::tampilkan(const unduh::Pemberitahuan& p) {
    _wajib = p.wajib;
    _url = p.url;
    _judul->set_text(p.judul);
    _pesan->set_text(p.pesan);
    _info->set_text(p.info);
    _unduh->set_visible(!p.url.empty());
    _kedua->set_text(p.wajib ? "Exit" : "Later");
    show();
    move_to_front();
    _b.layer->show();
}

void CekVersi::_tombol_kedua() {
    if (_wajib) {
        // Without an app reachable through the interface tree, the current one is used. A required
        // notice neither hides nor emits lanjut here.
        App* a = ui() && ui()->app() ? ui()->app() : App::current();
        if (a) a->quit(0);
        return;
    }
    // Hidden first, so listeners of lanjut already find tampil() false.
    _b.layer->hide();
    lanjut.emit();
}

}  // namespace ui
