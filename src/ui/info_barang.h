// The item information panel, which is also the item action menu: the
// picture, the name and the detail rows of a bag item ("Use", "Drop",
// "Close") or of a worn item ("UNEQUIP", "CLOSE"). Every button closes the
// panel before it acts. Names and owners come from the server and are shown
// as plain labels, never as markup.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "protokol/rekaman.h"
#include "ui/panel.h"

namespace aset {
class QvItem;
}  // namespace aset
namespace gui {
class Button;
class Label;
class TextureRect;
class VBox;
}  // namespace gui

namespace ui {

// What the panel reads of a bag item or a worn item.
struct RincianBarang {
    int ikon = 0;
    int warna = 0;
    std::string nama;
    std::string asli;
    std::optional<int64_t> jumlah;  // bag items only
    bool bertumpuk = false;
    int64_t dura = 0;
    std::string pemilik;
};
RincianBarang rincian_barang(const protokol::InfoBarang& b);
RincianBarang rincian_barang(const protokol::BarangPakai& b);

struct BarisInfo {
    std::string label;
    std::string nilai;
    bool operator==(const BarisInfo&) const = default;
};
// The detail rows in their order, each only under its condition.
std::vector<BarisInfo> baris_info(const RincianBarang& r);

class PanelInfoBarang : public Panel {
public:
    static constexpr float LEBAR = 420, TINGGI = 380;

    PanelInfoBarang();
    void buka_barang(int slot, const protokol::InfoBarang& b, aset::QvItem* ikon);
    // nomor: the equipment box 0..13.
    void buka_pakai(int nomor, const protokol::BarangPakai& b, aset::QvItem* ikon);

    std::function<void(int slot)> pakai;
    std::function<void(int slot)> buang;
    std::function<void(int nomor)> lepas;

    gui::Label* nama() const { return _nama; }
    gui::VBox* rincian() const { return _rincian; }
    // The action button with this text, null when there is none.
    gui::Button* tombol(const std::string& teks) const;

private:
    void _isi(const RincianBarang& r, aset::QvItem* ikon);
    gui::Button* _tambah_tombol(gui::Control* induk, const std::string& teks, std::function<void()> aksi);

    gui::TextureRect* _gambar = nullptr;
    gui::Label* _nama = nullptr;
    gui::VBox* _rincian = nullptr;
    gui::VBox* _tombol = nullptr;
};

}  // namespace ui
