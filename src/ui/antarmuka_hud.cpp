// The keyboard shortcuts, the HUD and its button editor.
#include "ui/antarmuka_ui.h"

#include "ui/atur_tombol.h"
#include "ui/hotbar.h"
#include "ui/dialog.h"
#include "ui/kotak_chat.h"

namespace ui {

void AntarmukaUi::_pasang_hud() {
    _atur = pasang_panel<AturTombol>(*_hud);
    _atur->simpan_tata = [this](const Tata& t) { _hud->simpan_tata(t); };
    // The HUD's own numbers from the merged stats record.
    stats_berubah.connect([this](const protokol::Stats& s) {
        if (s.exp || s.exp_persen) _hud->set_exp(s.exp.value_or(0), s.exp_persen.value_or(0));
    });
    sesi_berakhir.connect([this] { _hud->set_exp(0, 0); });
}

void AntarmukaUi::_pasang_hud_akhir() {
    // The other groups' HUD elements, built by now, join the layout.
    _hud->daftar_elemen("hotbar", _hotbar);
    _hud->daftar_elemen("papan", _area_papan);
    _hud->terapkan_tata();
}

bool AntarmukaUi::_buka_panel_hud(dunia::JenisPanel panel) {
    if (panel != dunia::JenisPanel::ATUR_TOMBOL) return false;
    buka_atur_tombol();
    return true;
}

void AntarmukaUi::buka_atur_tombol() {
    tutup_semua();
    _atur->buka_editor();
}

void AntarmukaUi::tanya_keluar() {
    _dialog->konfirmasi("Log out of the game?", "Exit", [this] { keluar_permainan.emit(); });
}

}  // namespace ui
