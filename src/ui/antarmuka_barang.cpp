// The bag and its item actions, the trade.
#include "ui/antarmuka_ui.h"

#include "ui/simpan_slot.h"

namespace ui {

void AntarmukaUi::_pasang_barang() {}

bool AntarmukaUi::_buka_panel_barang(dunia::JenisPanel) { return false; }

void AntarmukaUi::set_barang(int slot, const std::optional<protokol::InfoBarang>& b) {
    simpan_slot(_simpan.barang, slot, b);
    tas_berubah.emit();
}

void AntarmukaUi::buka_tukar(const std::string& nama, int, bool) {
    _simpan.tukar_dengan = nama;
    _simpan.baris_tukar.clear();
    _simpan.emas_tukar = {0, 0};
}

void AntarmukaUi::tambah_baris_tukar(int, const std::string& teks, int, int) {
    _simpan.baris_tukar.push_back(teks);
    while (_simpan.baris_tukar.size() > Simpanan::BARIS_TUKAR_MAKS) _simpan.baris_tukar.pop_front();
}

void AntarmukaUi::set_emas_tukar(int sisi, int64_t jumlah) {
    if (sisi == 0 || sisi == 1) _simpan.emas_tukar[(size_t)sisi] = jumlah;
}

void AntarmukaUi::tutup_tukar() {
    _simpan.tukar_dengan.reset();
    _simpan.baris_tukar.clear();
    _simpan.emas_tukar = {0, 0};
}

bool AntarmukaUi::_tutup_semua_barang() {
    if (!_simpan.tukar_dengan) return false;
    _simpan.tukar_dengan.reset();
    return true;
}

}  // namespace ui
