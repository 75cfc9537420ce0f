// The keyboard shortcuts, the HUD and its button editor.
#include "ui/antarmuka_ui.h"

#include "ui/atur_tombol.h"
#include "ui/hud_konfirmasi.h"
#include "ui/kotak_chat.h"

namespace ui {

void AntarmukaUi::_pasang_hud() {
    _konfirmasi = pasang_panel<PanelKonfirmasi>();
    _konfirmasi->hide();
    _atur = pasang_panel<AturTombol>(*_hud);
    _atur->simpan_tata = [this](const Tata& t) { _hud->simpan_tata(t); };
    // The HUD's own numbers from the merged stats record.
    stats_berubah.connect([this](const protokol::Stats& s) {
        if (s.exp || s.exp_persen) _hud->set_exp(s.exp.value_or(0), s.exp_persen.value_or(0));
    });
    sesi_berakhir.connect([this] { _hud->set_exp(0, 0); });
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
    _konfirmasi->tanya("Log out of the game?", "Exit", [this] { keluar_permainan.emit(); });
}

void AntarmukaUi::tekan_hotbar(int sel) {
    if (sel < 1 || sel > Simpanan::SEL_HOTBAR) return;
    const std::vector<dunia::SihirHotbar> hotbar = sihir_hotbar_aktif();
    if ((size_t)sel > hotbar.size()) return;
    rapal_sihir_slot(hotbar[(size_t)sel - 1].slot);
}

void AntarmukaUi::rapal_sihir_slot(int slot) {
    auto it = _simpan.sihir.find(slot);
    if (it == _simpan.sihir.end()) return;
    const protokol::InfoSihir& s = it->second;
    // Kind 1 asks the player a question before it is cast.
    if (s.jenis == 1) chat().tanya_sihir(slot, s);
    else rapal.emit(slot, s.jenis, "");
}

}  // namespace ui
