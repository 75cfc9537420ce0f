#include "ui/sihir_buku.h"

#include <algorithm>

#include "aset/qvikonsihir.h"
#include "mesin/text.h"
#include "ui/ikon_sihir.h"

namespace ui {

namespace {

bool slot_sah(int slot) { return slot >= 0 && slot < BukuSihir::SLOT_MAKS; }

int64_t ms_dari(int64_t detik) { return std::min(detik, BukuSihir::DETIK_MAKS) * 1000; }

std::string kunci_buff(std::string_view nama) { return aset::huruf_kecil_rapi(IkonSihir::nama_dasar(mesin::trim(nama))); }

}  // namespace

std::string teks_jeda(int64_t detik) {
    if (detik >= 3600) return std::to_string((detik + 3599) / 3600) + "h";
    if (detik >= 60) return std::to_string((detik + 59) / 60) + "m";
    return std::to_string(detik) + "s";
}

bool BukuSihir::set_sihir(int slot, const std::optional<protokol::InfoSihir>& s) {
    if (!slot_sah(slot)) return false;
    if (s) {
        auto it = _sihir.find(slot);
        if (it != _sihir.end() && it->second.jenis == s->jenis && it->second.nama == s->nama &&
            it->second.tanya == s->tanya)
            return false;
        _sihir[slot] = *s;
    } else if (_sihir.erase(slot) == 0) {
        return false;
    }
    _bangun_indeks();
    return true;
}

const protokol::InfoSihir* BukuSihir::cari(int slot) const {
    auto it = _sihir.find(slot);
    return it == _sihir.end() ? nullptr : &it->second;
}

int BukuSihir::slot_nama(const std::string& nama) const {
    if (nama.empty()) return 0;
    auto it = _slot_nama.find(nama);
    return it == _slot_nama.end() ? 0 : it->second;
}

void BukuSihir::kosongkan_sihir() {
    _sihir.clear();
    _slot_nama.clear();
}

void BukuSihir::_bangun_indeks() {
    _slot_nama.clear();
    for (const auto& [slot, s] : _sihir) _slot_nama[s.nama] = slot;
}

void BukuSihir::set_aether(int slot, int64_t detik, int64_t sekarang) {
    if (!slot_sah(slot)) return;
    if (detik <= 0) _aether.erase(slot);
    else _aether[slot] = sekarang + ms_dari(detik);
}

int64_t BukuSihir::sisa_aether(int slot, int64_t sekarang) const {
    auto it = _aether.find(slot);
    if (it == _aether.end()) return 0;
    const int64_t sisa = it->second - sekarang;
    return sisa > 0 ? (sisa + 999) / 1000 : 0;
}

bool BukuSihir::pangkas_aether(int64_t sekarang) {
    return std::erase_if(_aether, [&](const auto& e) { return e.second <= sekarang; }) > 0;
}

void BukuSihir::set_durasi(const std::string& nama, int64_t detik, int64_t sekarang) {
    if (nama.empty()) return;
    std::erase_if(_buff, [&](const auto& e) { return e.first == nama; });
    if (detik <= 0) return;
    if (_buff.size() >= BUFF_MAKS) _buff.erase(_buff.begin());
    const int64_t nilai = nama == BUFF_JUMLAH ? -std::min(detik, DETIK_MAKS) : sekarang + ms_dari(detik);
    _buff.emplace_back(nama, nilai);
}

bool BukuSihir::buff_aktif(const std::string& nama, int64_t sekarang) const {
    const std::string k = kunci_buff(nama);
    return std::any_of(_buff.begin(), _buff.end(), [&](const auto& e) {
        return kunci_buff(e.first) == k && (e.second < 0 || e.second > sekarang);
    });
}

bool BukuSihir::pangkas_buff(int64_t sekarang) {
    return std::erase_if(_buff, [&](const auto& e) { return e.second > 0 && e.second <= sekarang; }) > 0;
}

}  // namespace ui
