/*
 * Keeps the spell names of the hotbars in memory and mirrors them to the settings. `muat` either
 * restores a saved set or enters the first-time fill, in which `isi_awal` copies names from spell
 * slots. `pasang` and `tukar` both end in `_simpan`, which closes that fill. `aturan_jatuh_hotbar`
 * stores nothing: it sorts a drag payload into refuse, swap or set.
 */
#include "ui/hotbar_isi.h"

#include <algorithm>

#include "aset/qvikonsihir.h"
#include "mesin/log.h"
#include "mesin/settings.h"
#include "ui/sihir_buku.h"

namespace ui {

std::string IsiHotbar::kunci(const std::string& nama) { return "isi_" + aset::huruf_kecil_rapi(nama); }

void IsiHotbar::muat_aktif() {
    // Clamped as a 64-bit value before the cast, so a huge stored number cannot wrap into a valid
    // index.
    _aktif = (int)std::clamp<int64_t>(mesin::settings().get_int(BAGIAN, "aktif", 0), 0, JUMLAH_HOTBAR - 1);
}

void IsiHotbar::muat(const std::string& nama, const std::map<int, protokol::InfoSihir>& sihir) {
    _pemilik = nama;
    _isi = {};
    const std::optional<mesin::SettingsValue> v = mesin::settings().get(BAGIAN, kunci(nama));
    if (v && v->is_list() && v->as_list().size() == (size_t)JUMLAH_HOTBAR) {
        _awal = false;
        for (size_t n = 0; n < (size_t)JUMLAH_HOTBAR; ++n) {
            const mesin::SettingsValue& baris = v->as_list()[n];
            // A row that is not a list leaves its ten cells empty and the other rows still load.
            if (!baris.is_list()) continue;
            const auto& sel = baris.as_list();
            for (size_t k = 0; k < std::min(sel.size(), (size_t)SLOT_HOTBAR); ++k)
                if (sel[k].is_text() && sel[k].as_text().size() <= PANJANG_NAMA) _isi[n][k] = sel[k].as_text();
        }
        return;
    }
    if (v) mesin::log_line("[ui] hotbar " + kunci(nama) + ": isi tersimpan bukan tiga baris, diisi dari slot sihir");
    // Must be set before the loop, since `isi_awal` ignores calls while it is false. Nothing is
    // written to the settings until the first edit.
    _awal = true;
    for (const auto& [slot, s] : sihir) isi_awal(slot, &s);
}

void IsiHotbar::isi_awal(int slot, const protokol::InfoSihir* info) {
    if (!_awal || slot < 1 || slot > JUMLAH_HOTBAR * SLOT_HOTBAR) return;
    // Slots count from 1: slot 14 gives 13 / 10 = 1 and 13 % 10 = 3, the fourth cell of the second
    // hotbar.
    _isi[(size_t)(slot - 1) / SLOT_HOTBAR][(size_t)(slot - 1) % SLOT_HOTBAR] = info ? info->nama : std::string();
}

void IsiHotbar::pilih(int n) {
    _aktif = std::clamp(n, 0, JUMLAH_HOTBAR - 1);
    mesin::settings().set(BAGIAN, "aktif", _aktif);
}

const std::string& IsiHotbar::nama(int i) const {
    static const std::string kosong;
    if (i < 0 || i >= SLOT_HOTBAR) return kosong;
    return _isi[(size_t)_aktif][(size_t)i];
}

std::string IsiHotbar::tanda(const std::string& nama) const {
    std::string t;
    // Without this an empty name would match the empty cells.
    if (nama.empty()) return t;
    for (int n = 0; n < JUMLAH_HOTBAR; ++n)
        for (int k = 0; k < SLOT_HOTBAR; ++k)
            if (_isi[(size_t)n][(size_t)k] == nama) {
                if (!t.empty()) t += ", ";
                t += std::to_string(n + 1) + "-" + std::to_string(k + 1);
            }
    return t;
}

void IsiHotbar::pasang(int n, int i, const std::string& nama) {
    if (n < 0 || n >= JUMLAH_HOTBAR || i < 0 || i >= SLOT_HOTBAR || nama.size() > PANJANG_NAMA) return;
    _isi[(size_t)n][(size_t)i] = nama;
    _simpan();
}

bool IsiHotbar::tukar(int hotbar, int i, int j) {
    if (hotbar < 0 || hotbar >= JUMLAH_HOTBAR || i < 0 || i >= SLOT_HOTBAR || j < 0 || j >= SLOT_HOTBAR) return false;
    // Equal indices pass the check: the names stay put, but the contents are saved and the
    // first-time fill ends.
    std::swap(_isi[(size_t)hotbar][(size_t)i], _isi[(size_t)hotbar][(size_t)j]);
    _simpan();
    return true;
}

void IsiHotbar::_simpan() {
    // Cleared even without an owner, when the edit lives in memory alone.
    _awal = false;
    if (_pemilik.empty()) return;
    mesin::SettingsValue::List semua;
    for (const Baris& b : _isi) {
        mesin::SettingsValue::List baris;
        for (const std::string& s : b) baris.emplace_back(s);
        semua.emplace_back(mesin::SettingsValue(std::move(baris)));
    }
    mesin::settings().set(BAGIAN, kunci(_pemilik), mesin::SettingsValue(std::move(semua)));
}

JatuhHotbar aturan_jatuh_hotbar(const kontrol::Muatan& m, int i, int n) {
    using J = JatuhHotbar::Jenis;
    if (kontrol::teks(m, "jenis") != "sihir" || kontrol::angka(m, "nomor") <= 0) return {};
    if (kontrol::teks(m, "asal") == IsiHotbar::ASAL_HOTBAR) {
        const int64_t j = kontrol::angka(m, "indeks");
        // A payload tagged with another hotbar is refused because `tukar` swaps within one row.
        // The range is tested on the 64-bit value, before it is narrowed to int.
        if (j < 0 || j >= IsiHotbar::SLOT_HOTBAR || j == i || kontrol::angka(m, "hotbar") != n) return {};
        return {J::TUKAR, (int)j, 0};
    }
    const int64_t slot = kontrol::angka(m, "nomor");
    if (slot >= BukuSihir::SLOT_MAKS) return {};
    return {J::PASANG, 0, (int)slot};
}

}  // namespace ui
