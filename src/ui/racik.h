// The crafting panel: the player picks up to five ingredients from the bag
// (a tap on a bag box, or a bag item dropped on an ingredient box) and asks
// the server to combine them; the server decides what comes out and reports
// the bag through the usual item records.
//
// Once an ingredient is chosen the panel no longer follows the bag (the
// choice stays as made, and an ingredient cannot be taken back except by cancelling). So OK
// checks first that every chosen slot still holds the item chosen (name and
// icon): when one does not, nothing is sent, the player is told and the
// choice starts again from the bag as it is now.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "mesin/geom.h"
#include "protokol/net.h"
#include "protokol/rekaman.h"
#include "ui/panel.h"

namespace aset {
class QvItem;
}  // namespace aset
namespace gui {
class Button;
class GridContainer;
}  // namespace gui
namespace kontrol {
class KotakSeret;
}  // namespace kontrol

namespace ui {

class PanelRacik : public Panel {
public:
    static constexpr size_t BAHAN_MAKS = 5;
    static constexpr float LEBAR = 560, TINGGI = 460;
    static constexpr float SISI_BAHAN = 62, SISI_TAS = 56, JARAK = 6;
    static constexpr int KOLOM_TAS = 7;
    static constexpr mesin::Color WARNA_JUDUL{1, 0.85f, 0.5f, 1};
    static constexpr const char* PESAN_TAS_BERUBAH = "Your bag has changed. Choose the ingredients again.";

    PanelRacik();

    // Empties the choice, shows the panel and fills it from the bag.
    void buka_kreasi();
    // A bag slot (as counted from 1) added as the next ingredient: nothing
    // when five are chosen, the slot is chosen already or empty.
    void tambah_bahan(int slot_tas);
    void tekan_ok();
    // The bag changed: until the first ingredient is chosen the bag view
    // shows the bag as it is now (a scripted opening can come before the
    // bag does); after that the panel keeps to what was chosen from.
    void tas_berubah();

    void bersihkan_sesi() override;

    std::function<void(const std::vector<protokol::Bahan>&)> kreasi;
    std::function<void(const std::string&, mesin::Color)> pesan;
    std::function<const std::map<int, protokol::InfoBarang>&()> tas;
    std::function<aset::QvItem*()> ikon_barang;

    // For tests.
    struct Pilihan {
        protokol::Bahan bahan;  // slot is the bag slot minus 1, as the command counts
        std::string nama;       // what the slot held when chosen
        int ikon = 0;
    };
    const std::vector<Pilihan>& bahan() const { return _bahan; }
    const std::vector<kontrol::KotakSeret*>& kotak_bahan() const { return _kotak_bahan; }
    const std::vector<kontrol::KotakSeret*>& kotak_tas() const { return _kotak_tas; }
    gui::Button* tombol_ok() const { return _ok; }
    gui::Button* tombol_batal() const { return _batal; }

private:
    void _segarkan();
    const std::map<int, protokol::InfoBarang>& _tas() const;
    void _isi_kotak(kontrol::KotakSeret* k, const protokol::InfoBarang* b);

    std::vector<Pilihan> _bahan;
    std::vector<kontrol::KotakSeret*> _kotak_bahan;
    std::vector<kontrol::KotakSeret*> _kotak_tas;
    gui::GridContainer* _kisi = nullptr;
    gui::Button* _ok = nullptr;
    gui::Button* _batal = nullptr;
};

}  // namespace ui
