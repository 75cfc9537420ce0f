#include "ui/racik.h"

#include <algorithm>

#include "aset/qvitem.h"
#include "gui/containers.h"
#include "gui/widgets.h"
#include "kontrol/kotak_seret.h"
#include "mesin/texture.h"
#include "ui/ui_gaya.h"

namespace ui {

using namespace gui;
using mesin::Color;

namespace {
constexpr float TINGGI_TOMBOL = 46, LEBAR_TOMBOL = 170;
constexpr Color PERINGATAN{1, 0.8f, 0.4f, 1};
}  // namespace

PanelRacik::PanelRacik() : Panel("PanelRacik", {.bisa_ditutup = true, .layar_penuh = true}) {
    BingkaiPanel b = UiGaya::bingkai_panel(this, LEBAR, TINGGI);
    set_lapis(b.layer);
    auto* judul = b.kolom->add<Label>("CREATION");
    judul->set_font_size(20);
    judul->set_color(WARNA_JUDUL);
    judul->set_align(HAlign::Center);
    b.kolom->add_child(UiGaya::label_kecil("Tap an ingredient in your bag to add it."));

    auto* baris = b.kolom->add<HBox>();
    baris->set_separation(JARAK);
    baris->set_alignment(BoxAlign::Center);
    for (size_t i = 0; i < BAHAN_MAKS; ++i) {
        auto* k = baris->add<kontrol::KotakSeret>();
        k->name = "bahan_" + std::to_string(i + 1);
        k->set_custom_minimum_size({SISI_BAHAN, SISI_BAHAN});
        // Slot number 0: the box neither reacts to taps nor drags, but a bag
        // item dropped on it is added like a tap on it.
        k->boleh_jatuh = [](const kontrol::Muatan& m) {
            return kontrol::teks(m, "jenis") == "tas" && kontrol::angka(m, "nomor") > 0;
        };
        k->saat_jatuh_data = [this](const kontrol::Muatan& m) { tambah_bahan((int)kontrol::angka(m, "nomor")); };
        _kotak_bahan.push_back(k);
    }

    b.kolom->add_child(UiGaya::label_kecil("Bag"));
    auto* gulir = b.kolom->add<ScrollContainer>();
    gulir->size_flags_v = size_flags::EXPAND_FILL;
    gulir->set_custom_minimum_size({0, 2 * SISI_TAS + JARAK});
    _kisi = gulir->add<GridContainer>();
    _kisi->set_columns(KOLOM_TAS);
    _kisi->set_separation(JARAK, JARAK);

    auto* bawah = b.kolom->add<HBox>();
    bawah->set_separation(16);
    bawah->set_alignment(BoxAlign::Center);
    _batal = bawah->add<Button>("Cancel");
    _batal->name = "batal";
    UiGaya::gaya_tombol(_batal, 10);
    _batal->set_custom_minimum_size({LEBAR_TOMBOL, TINGGI_TOMBOL});
    _batal->pressed.connect([this] { tutup(); });
    _ok = bawah->add<Button>("OK");
    _ok->name = "ok";
    UiGaya::gaya_tombol_emas(_ok);
    _ok->set_custom_minimum_size({LEBAR_TOMBOL, TINGGI_TOMBOL});
    _ok->pressed.connect([this] { tekan_ok(); });
}

const std::map<int, protokol::InfoBarang>& PanelRacik::_tas() const {
    static const std::map<int, protokol::InfoBarang> kosong;
    return tas ? tas() : kosong;
}

void PanelRacik::buka_kreasi() {
    _bahan.clear();
    buka();
    _segarkan();
    UiGaya::pasang_gulir_sentuh(*this);
}

void PanelRacik::tambah_bahan(int slot_tas) {
    if (_bahan.size() >= BAHAN_MAKS) return;
    const int slot = slot_tas - 1;
    if (std::any_of(_bahan.begin(), _bahan.end(), [&](const Pilihan& p) { return p.bahan.slot == slot; })) return;
    const auto& isi = _tas();
    auto it = isi.find(slot_tas);
    if (it == isi.end()) return;
    Pilihan p;
    p.bahan.slot = slot;
    p.bahan.jumlah = 1;
    p.bahan.bertumpuk = it->second.bertumpuk;
    p.nama = it->second.nama;
    p.ikon = it->second.icon;
    _bahan.push_back(std::move(p));
    _segarkan();
}

void PanelRacik::tekan_ok() {
    if (_bahan.empty()) return;
    const auto& isi = _tas();
    for (const Pilihan& p : _bahan) {
        auto it = isi.find(p.bahan.slot + 1);
        if (it == isi.end() || it->second.nama != p.nama || it->second.icon != p.ikon) {
            if (pesan) pesan(PESAN_TAS_BERUBAH, PERINGATAN);
            _bahan.clear();
            _segarkan();
            return;
        }
    }
    std::vector<protokol::Bahan> kirim;
    for (const Pilihan& p : _bahan) kirim.push_back(p.bahan);
    tutup();
    if (kreasi) kreasi(kirim);
}

void PanelRacik::tas_berubah() {
    // Never under a drag: its source box would go from under the pointer.
    if (!terbuka() || !_bahan.empty() || (ui() && ui()->is_dragging())) return;
    _segarkan();
}

void PanelRacik::_isi_kotak(kontrol::KotakSeret* k, const protokol::InfoBarang* b) {
    aset::QvItem* ikon = ikon_barang ? ikon_barang() : nullptr;
    k->set_gambar(b && ikon ? ikon->icon(b->icon, b->color) : nullptr);
    k->ada_isi = b != nullptr;
    k->tooltip_text = b ? b->nama : std::string();
}

void PanelRacik::_segarkan() {
    const auto& isi = _tas();
    for (size_t i = 0; i < _kotak_bahan.size(); ++i) {
        const protokol::InfoBarang* b = nullptr;
        if (i < _bahan.size())
            if (auto it = isi.find(_bahan[i].bahan.slot + 1); it != isi.end()) b = &it->second;
        _isi_kotak(_kotak_bahan[i], b);
    }
    _kisi->queue_free_children();
    _kotak_tas.clear();
    for (const auto& [slot, barang] : isi) {
        auto* k = _kisi->add<kontrol::KotakSeret>();
        k->name = "tas_" + std::to_string(slot);
        k->set_custom_minimum_size({SISI_TAS, SISI_TAS});
        k->nomor = slot;
        k->jenis_muatan = "tas";
        _isi_kotak(k, &barang);
        // A box of the panel's own bag view takes no drop (the bag is moved
        // in the bag panel), and a tap adds its item.
        k->boleh_jatuh = [](const kontrol::Muatan&) { return false; };
        // A quick swipe scrolls the bag; a box held first is dragged.
        k->add_to_group("pegangan_tahan");
        const int s = slot;
        k->saat_ketuk = [this, s] { tambah_bahan(s); };
        _kotak_tas.push_back(k);
    }
}

void PanelRacik::bersihkan_sesi() {
    tutup();
    _bahan.clear();
    _kisi->queue_free_children();
    _kotak_tas.clear();
    for (kontrol::KotakSeret* k : _kotak_bahan) _isi_kotak(k, nullptr);
}

}  // namespace ui
