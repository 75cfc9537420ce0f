// The registration panel ("NEW CHARACTER"): the look on the left (a live
// preview at double size, sex, "RANDOM"), name and the password typed twice
// with the hair and face grids in the middle, the totem with its
// description and the hair colour grid on the right, "CREATE" and "CANCEL"
// below with the message line. The grids' icons and the preview come from
// the character sprites once they are handed over (`pakai_sprite`); without
// them the cells stay blank and the preview empty.
//
// "CREATE" checks the fields first (`tolak_daftar`) and sends nothing when
// one is refused; the reason shows in the message line.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "aset/palet.h"
#include "protokol/net.h"
#include "ui/panel.h"
#include "ui/ui_gaya.h"

namespace aset {
class QvChar;
}

namespace ui {

struct Totem {
    const char* nama;
    const char* keterangan;
};
inline constexpr std::array<Totem, 4> TOTEM{{
    {"JuJak", "Fire bird, totem of magic. Masters mystic power to strike from afar."},
    {"Baekho", "White tiger, totem of strength. Relies on power and close-range attacks."},
    {"Hyun Moo", "Black turtle, totem of defense. Withstands blows and protects allies."},
    {"Chung Ryong", "Blue dragon, totem of balance. Adapts to any battlefield."},
}};

class PanelDaftar : public Panel {
public:
    static constexpr int JUMLAH_RAMBUT = 18, KOLOM_RAMBUT = 9;
    static constexpr int JUMLAH_WAJAH = 14, KOLOM_WAJAH = 7;
    static constexpr int JUMLAH_WARNA = 16, KOLOM_WARNA = 8;

    PanelDaftar();
    // Name (trimmed), password and look, once the fields pass the checks.
    std::function<void(const std::string&, const std::string&, const protokol::Tampilan&)> kirim;
    std::function<void()> kembali;

    void pakai_sprite(aset::QvChar* k);
    void set_pesan(const std::string& teks);
    const std::string& pesan() const;
    void tata_letak(ModeTampilan mode) override;
    void bersihkan_sesi() override;

    // Choices (each refreshes the panel).
    void pilih_sex(int s);
    void pilih_rambut(int i);
    void pilih_wajah(int i);
    void pilih_warna(int i);
    void pilih_totem(int i);
    void acak();
    protokol::Tampilan tampilan() const;
    // Fills the fields and presses "CREATE" (the scripted registration).
    void daftar_langsung(const std::string& nama, const std::string& sandi);

    gui::LineEdit* isian_nama() const { return _nama; }
    gui::LineEdit* isian_sandi() const { return _sandi; }
    gui::LineEdit* isian_ulang() const { return _ulang; }
    gui::Button* tombol_buat() const { return _buat; }
    gui::Button* tombol_batal() const { return _batal; }
    const std::vector<gui::Button*>& sel_rambut() const { return _sel_rambut; }
    const std::vector<gui::Button*>& sel_wajah() const { return _sel_wajah; }
    const std::vector<gui::Button*>& sel_warna() const { return _sel_warna; }
    const std::array<gui::Button*, 4>& tombol_totem() const { return _totem; }
    const std::array<gui::Button*, 2>& tombol_sex() const { return _sex; }
    gui::Label* keterangan_totem() const { return _keterangan; }
    // The layers drawn in the preview ("body", "face", "hair"), the ones found.
    int lapis_pratinjau() const;

private:
    class Pratinjau;
    void _kirim();
    void _segarkan();

    PanelLebar _p;
    Pratinjau* _pratinjau = nullptr;
    gui::LineEdit* _nama = nullptr;
    gui::LineEdit* _sandi = nullptr;
    gui::LineEdit* _ulang = nullptr;
    gui::Button* _buat = nullptr;
    gui::Button* _batal = nullptr;
    gui::Label* _pesan = nullptr;
    gui::Label* _keterangan = nullptr;
    std::vector<gui::Button*> _sel_rambut, _sel_wajah, _sel_warna;
    std::array<gui::Button*, 4> _totem{};
    std::array<gui::Button*, 2> _sex{};
    aset::QvChar* _karakter = nullptr;
    int _dp_sex = 0, _dp_rambut = 0, _dp_wajah = 0, _dp_warna = 0, _dp_totem = 0;
};

}  // namespace ui
