// The spells, their aether and the buffs, the hotbars.
#include "ui/antarmuka_ui.h"

#include <algorithm>
#include <cstdint>

#include "mesin/clock.h"
#include "ui/simpan_slot.h"

namespace ui {

void AntarmukaUi::_pasang_sihir() {}

bool AntarmukaUi::_buka_panel_sihir(dunia::JenisPanel) { return false; }

void AntarmukaUi::set_sihir(int slot, const std::optional<protokol::InfoSihir>& s) {
    simpan_slot(_simpan.sihir, slot, s);
    sihir_berubah.emit();
}

std::optional<int> AntarmukaUi::jenis_sihir(int slot) const {
    auto it = _simpan.sihir.find(slot);
    if (it == _simpan.sihir.end()) return std::nullopt;
    return it->second.jenis;
}

void AntarmukaUi::set_aether(int slot, int64_t detik) {
    if (slot < 0 || slot >= Simpanan::SLOT_MAKS) return;
    if (detik > 0) {
        _simpan.aether[slot] = detik;
        _simpan.aether_sampai[slot] = mesin::Clock::msec() + std::min<int64_t>(detik, INT32_MAX) * 1000;
    } else {
        _simpan.aether.erase(slot);
        _simpan.aether_sampai.erase(slot);
    }
}

std::vector<dunia::SihirHotbar> AntarmukaUi::sihir_hotbar_aktif() const {
    std::vector<dunia::SihirHotbar> daftar;
    for (auto it = _simpan.sihir.lower_bound(1); it != _simpan.sihir.end() && it->first <= Simpanan::SEL_HOTBAR; ++it)
        daftar.push_back({it->first, it->second});
    return daftar;
}

int64_t AntarmukaUi::sisa_aether(int slot) const {
    auto it = _simpan.aether_sampai.find(slot);
    if (it == _simpan.aether_sampai.end()) return 0;
    const int64_t sisa = it->second - mesin::Clock::msec();
    return sisa > 0 ? (sisa + 999) / 1000 : 0;
}

bool AntarmukaUi::buff_aktif(const std::string& nama) const {
    for (const auto& [n, detik] : _simpan.durasi)
        if (n == nama) return true;
    return false;
}

void AntarmukaUi::set_durasi(const std::string& nama, int64_t detik) {
    auto& d = _simpan.durasi;
    std::erase_if(d, [&](const auto& e) { return e.first == nama; });
    if (detik <= 0) return;
    if (d.size() >= Simpanan::DURASI_MAKS) d.erase(d.begin());
    d.emplace_back(nama, detik);
}

}  // namespace ui
