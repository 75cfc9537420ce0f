// The friend and ignore lists of the character in play, edited in one
// framed panel. Each list is kept in the settings file under the character's
// lower-cased name (so "Demo" and "demo" share one list), section "teman" or
// "abaikan", in the order added. Every change is saved and announced at
// once: the whole friend list, or the one ignored name with whether it was
// added. A friend's name starts a whisper to that player.
//
// Names are checked as the commands carry them (1 to 16 printable ASCII
// characters); a list holds at most 20 friends or 50 ignored names, and a
// hand-edited file beyond that (or with names the commands cannot carry,
// or the same name twice) is cut on load, with a log line.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "mesin/geom.h"
#include "ui/panel.h"

namespace gui {
class Button;
class Label;
class LineEdit;
class VBox;
}  // namespace gui

namespace ui {

class PanelDaftarNama : public Panel {
public:
    static constexpr const char* TEMAN = "teman";
    static constexpr const char* ABAIKAN = "abaikan";
    static constexpr size_t BATAS_TEMAN = 20, BATAS_ABAIKAN = 50;
    static constexpr int PANJANG_NAMA = 16;
    static constexpr mesin::Color WARNA_PENUH{1, 0.8f, 0.4f, 1};

    PanelDaftarNama();
    static size_t batas(const std::string& jenis);

    // Opens the panel on a list ("teman" or "abaikan") of the character.
    void buka_daftar(const std::string& jenis, const std::string& pemilik);
    // The name field's text, added (the "Add" button and Enter).
    void tambah(const std::string& nama);
    void hapus(const std::string& nama);
    const std::vector<std::string>& daftar(const std::string& jenis) const;
    const std::string& jenis() const { return _jenis; }
    const std::string& pemilik() const { return _pemilik; }

    std::function<void(const std::string&, mesin::Color)> chat;
    std::function<void(const std::vector<std::string>&)> teman_diubah;
    std::function<void(const std::string&, bool)> abaikan_diubah;
    std::function<void(const std::string&)> bisik;

    gui::Label* judul() const { return _judul; }
    gui::LineEdit* isian() const { return _isian; }
    gui::Button* tombol_tambah() const { return _tambah; }
    gui::Button* tombol_tutup() const { return _tutup; }
    gui::VBox* baris() const { return _baris; }

private:
    void _muat_daftar_nama(const std::string& pemilik);
    void _simpan();
    void _umumkan(const std::string& nama, bool tambah);
    void _segarkan();

    std::map<std::string, std::vector<std::string>> _daftar_nama;
    std::string _pemilik;  // as loaded (the key is its lower-case form)
    bool _dimuat = false;
    std::string _jenis = TEMAN;
    gui::Label* _judul = nullptr;
    gui::VBox* _baris = nullptr;
    gui::LineEdit* _isian = nullptr;
    gui::Button* _tambah = nullptr;
    gui::Button* _tutup = nullptr;
};

}  // namespace ui
