// The trade panel: two columns (the own one left when the player started
// the trade, right otherwise), each with the name, the level, the offered
// rows and the gold; the message line; the amount question; "OK", "ADD",
// "CANCEL"; and the add list of bag items above it.
//
// The server drives the trade; the panel shows what it reports and raises
// the player's steps. Rules it keeps:
// - Server text (names, rows, messages) is shown as plain labels.
// - Each column holds at most BARIS_MAKS rows; later rows are not shown
//   (one log line says so).
// - "OK" checks the own gold field first: digits only (commas between
//   groups of three allowed), and no more than the player holds (the gold
//   of the last stats record plus what the server reports as already
//   offered, since it takes an offer out of the bag's gold). A refused
//   field raises nothing: neither the gold offer nor the acceptance.
// - The amount question takes 1 up to the smaller of 255 (the amount
//   travels as one byte) and the stack in that slot; anything else is
//   refused with a message and the question stays open. An empty field
//   closes the question and sends nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ui/panel.h"
#include "ui/tas.h"

namespace gui {
class Button;
class Control;
class HBox;
class Label;
class LineEdit;
class VBox;
}  // namespace gui

namespace ui {

class PanelTukar : public Panel {
public:
    static constexpr float LEBAR = 880, TINGGI = 720;
    static constexpr float LEBAR_TAMBAH = 520, TINGGI_TAMBAH = 720;
    static constexpr size_t BARIS_MAKS = 64;
    static constexpr float TINGGI_DAFTAR = 300, TINGGI_DAFTAR_HP = 110, TINGGI_TAMBAH_HP = 200;
    static constexpr int JUMLAH_MAKS = 255;  // one byte on the wire
    static constexpr const char* PESAN_EMAS_SALAH = "Type the gold as a whole number, e.g. 1,500.";
    static constexpr const char* PESAN_EMAS_KURANG = "You do not have that much gold.";

    PanelTukar();

    // kita_kiri: the player started the trade (own column left).
    void buka_tukar(const std::string& nama, int level, bool kita_kiri, const std::string& nama_kita,
                    const std::string& level_kita);
    void tutup_tukar();
    // sisi 0: the own side; any other value the partner's.
    void tambah_baris(int sisi, const std::string& teks, int ikon, int warna);
    void set_emas(int sisi, int64_t jumlah);
    void pesan(const std::string& teks);
    void tanya_jumlah(int slot);
    void buka_tambah();
    void tutup_tambah();
    void bersihkan_sesi() override;
    // Phone: shorter lists, so the fitted frame keeps a readable scale.
    void tata_letak(ModeTampilan mode) override;

    // The bag (for the add list and the stack limit), the icon reader, the
    // player's gold now.
    void set_sumber(const IsiTas* tas, std::function<aset::QvItem*()> ikon, std::function<int64_t()> emas);
    void set_slot_maks(int n) { _slot_maks = n; }

    std::function<void(int slot)> tambah;
    std::function<void(int slot, int jumlah)> jumlah;
    std::function<void(int64_t jumlah)> emas_diatur;
    std::function<void()> setuju;
    std::function<void()> batal;

    int kolom_kita() const { return _kita; }
    int slot_ditanya() const { return _slot_tanya; }
    int pilihan_tambah() const { return _pilih; }
    bool tambah_terbuka() const;
    // Column 0 (left) or 1 (right).
    gui::Label* nama_kolom(int k) const { return _kolom[(size_t)k].nama; }
    gui::Label* level_kolom(int k) const { return _kolom[(size_t)k].level; }
    gui::VBox* baris_kolom(int k) const { return _kolom[(size_t)k].baris; }
    gui::LineEdit* emas_kolom(int k) const { return _kolom[(size_t)k].emas; }
    gui::Label* label_pesan() const { return _pesan; }
    gui::Control* baris_jumlah() const { return _baris_jumlah; }
    gui::LineEdit* isian_jumlah() const { return _isian_jumlah; }
    gui::Button* tombol_ok_jumlah() const { return _ok_jumlah; }
    gui::Button* tombol_ok() const { return _ok; }
    gui::Button* tombol_tambah() const { return _tambah; }
    gui::Button* tombol_batal() const { return _batal; }
    gui::VBox* daftar_tambah() const { return _daftar; }
    gui::Button* tombol_tambah_pilih() const { return _tambah_ok; }
    gui::Button* tombol_tambah_batal() const { return _tambah_batal; }

private:
    struct Kolom {
        gui::Label* nama = nullptr;
        gui::Label* level = nullptr;
        gui::VBox* baris = nullptr;
        gui::LineEdit* emas = nullptr;
        gui::Control* gulir = nullptr;
        size_t jumlah_baris = 0;
        bool lewat_batas = false;
    };
    void _buat_kolom(gui::HBox* induk, size_t k);
    void _ok_ditekan();
    void _jumlah_ok();
    void _pilih_baris(int slot);

    std::array<Kolom, 2> _kolom;
    std::array<int64_t, 2> _emas_dilaporkan{0, 0};
    int _kita = -1;
    int _slot_tanya = -1;
    int _pilih = 0;
    int _slot_maks = SLOT_TAS;
    const IsiTas* _tas = nullptr;
    std::function<aset::QvItem*()> _ikon;
    std::function<int64_t()> _emas_kita;
    gui::Label* _pesan = nullptr;
    gui::HBox* _baris_jumlah = nullptr;
    gui::LineEdit* _isian_jumlah = nullptr;
    gui::Button* _ok_jumlah = nullptr;
    gui::Button* _ok = nullptr;
    gui::Button* _tambah = nullptr;
    gui::Button* _batal = nullptr;
    gui::Control* _lapis_tambah = nullptr;
    gui::Control* _bingkai = nullptr;
    gui::Control* _bingkai_tambah = nullptr;
    gui::Control* _gulir_tambah = nullptr;
    gui::VBox* _daftar = nullptr;
    gui::Button* _tambah_ok = nullptr;
    gui::Button* _tambah_batal = nullptr;
};

}  // namespace ui
