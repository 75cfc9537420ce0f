// The NPC dialogs, menus and shops, the crafting panel.
#include "ui/antarmuka_ui.h"

#include "mesin/clock.h"
#include "ui/dialog.h"
#include "ui/racik.h"

namespace ui {

void AntarmukaUi::_pasang_dialog() {
    _dialog = pasang_panel<PanelDialog>();
    _dialog->jawab = [this](uint32_t npc, const JawabanDialog& j) { jawab_dialog.emit(npc, j); };
    _dialog->beli = [this](uint32_t npc, const std::string& nama) { beli_barang.emit(npc, nama); };
    _dialog->jual = [this](uint32_t npc, int slot) { jual_barang.emit(npc, slot); };
    _dialog->tas = [this]() -> const std::map<int, protokol::InfoBarang>& { return isi_tas(); };
    _dialog->ikon_barang = [this] { return _aset.ikon_barang; };
    _dialog->sprite_makhluk = [this] { return _aset.sprite_makhluk; };

    _racik = pasang_panel<PanelRacik>();
    _racik->kreasi = [this](const std::vector<protokol::Bahan>& b) { kreasi.emit(b); };
    _racik->pesan = [this](const std::string& t, mesin::Color w) { tambah_chat(t, w); };
    _racik->tas = [this]() -> const std::map<int, protokol::InfoBarang>& { return isi_tas(); };
    _racik->ikon_barang = [this] { return _aset.ikon_barang; };

    // _pasang_dialog connects this signal only after _racik exists, because the handler uses the
    // panel without a null check.
    tas_berubah.connect([this] { _racik->tas_berubah(); });

    // The clicked player and a dialog still held belong to the ended session, so both are
    // forgotten and no cancel answer goes out.
    sesi_berakhir.connect([this] {
        _pemain_diklik.reset();
        _dialog_khusus.reset();
    });
}

bool AntarmukaUi::_buka_panel_dialog(dunia::JenisPanel panel) {
    if (panel != dunia::JenisPanel::RACIK) return false;
    _racik->buka_kreasi();
    return true;
}

// A dialog is held back only when its sender is the player clicked last, the id is not 0 and the
// click is younger than JEDA_SPECIAL_MS. Any other dialog opens at once. A held one waits until
// buka_dialog_khusus shows it or a different click cancels it.
void AntarmukaUi::terima_dialog(const protokol::InfoDialog& d) {
    const bool untuk_pemain = _pemain_diklik && *_pemain_diklik == d.npc && d.npc != 0 &&
                              mesin::Clock::msec() - _pemain_diklik_ms < JEDA_SPECIAL_MS;
    if (!untuk_pemain) {
        _dialog->buka_dialog(d);
        return;
    }
    _dialog_khusus = d;
    dialog_khusus_berubah.emit();
}

void AntarmukaUi::set_pemain_diklik(std::optional<uint32_t> id) {
    // A repeated click on the same player only restarts the time window and keeps a held dialog.
    // An empty id goes on below, which cancels the held dialog.
    if (_pemain_diklik == id && id) {
        _pemain_diklik_ms = mesin::Clock::msec();
        return;
    }
    _lepas_dialog_khusus();
    _pemain_diklik = id;
    _pemain_diklik_ms = mesin::Clock::msec();
}

void AntarmukaUi::buka_dialog_khusus() {
    if (!_dialog_khusus) return;
    // Taken out and reset before the signal, so a listener that looks already finds nothing held.
    const protokol::InfoDialog d = std::move(*_dialog_khusus);
    _dialog_khusus.reset();
    dialog_khusus_berubah.emit();
    _dialog->buka_dialog(d);
}

void AntarmukaUi::_lepas_dialog_khusus() {
    if (!_dialog_khusus) return;
    const protokol::InfoDialog d = std::move(*_dialog_khusus);
    _dialog_khusus.reset();
    dialog_khusus_berubah.emit();
    // Some forms may have no cancel answer; then the dialog is dropped silently.
    if (auto j = jawaban_batal(bentuk_tampil(d.bentuk))) jawab_dialog.emit(d.npc, *j);
}

}  // namespace ui
