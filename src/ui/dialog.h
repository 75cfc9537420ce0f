// The dialog panel: what a non-player character says and offers (a portrait,
// the text, and either numbered options, a table menu, a text field, goods
// to buy or bag items to sell), and the interface's own prompts (a choice,
// a delete confirmation, a typed answer), which send nothing by themselves.
//
// Server text is shown literally: it is cleaned (`rapikan_teks`) and then
// escaped, so bracket markup in it shows as typed. Options, goods and bag
// names go on buttons, which take no markup.
//
// A server dialog waits for its answer: every way of closing it answers it
// exactly once (an option, OK, CANCEL, Escape, a tap on the map, or a local
// prompt opened over it, which answers it as CANCEL would). Only the end of
// the session hides it without an answer.
//
// One tap on an option highlights it (and enables OK); a second tap on it,
// or OK, answers it. The last answered table menu is remembered (its row
// count, scroll position and answered row): the next table menu with the
// same row count opens where the player left it. CANCEL forgets it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protokol/rekaman.h"
#include "ui/dialog_aturan.h"
#include "ui/panel.h"
#include "ui/peristiwa_ui.h"

namespace aset {
class QvItem;
class QvMob;
}  // namespace aset
namespace gui {
class Button;
class HBox;
class LineEdit;
class PanelContainer;
class RichTextLabel;
class ScrollContainer;
class TextureRect;
class VBox;
}  // namespace gui
namespace mesin {
class Font;
}  // namespace mesin

namespace ui {

class PanelDialog : public Panel {
public:
    static constexpr float LEBAR = 620, TINGGI = 420;
    static constexpr float TINGGI_BARIS = 46, TINGGI_TOKO = 56, TINGGI_BARIS_TABEL = 24;
    static constexpr float TINGGI_DAFTAR = 150, TINGGI_DAFTAR_TABEL = 340;
    static constexpr float TINGGI_TEKS = 190, TINGGI_TEKS_TABEL = 70;
    static constexpr float TINGGI_POTRET = 190, TINGGI_POTRET_TABEL = 120;
    static constexpr int UKURAN_HURUF_TABEL = 16;
    static constexpr mesin::Color WARNA_SOROT{1, 0.88f, 0.55f, 1};
    static constexpr mesin::Color WARNA_HARGA{1, 0.85f, 0.5f, 1};
    static constexpr mesin::Color WARNA_MERAH{0.45f, 0.14f, 0.14f, 1};
    static constexpr mesin::Color TINTA_TABEL{0.12f, 0.09f, 0.05f, 1};
    static constexpr mesin::Color TINTA_TABEL_SOROT{0.3f, 0.1f, 0.02f, 1};
    static constexpr mesin::Color LATAR_TABEL_SOROT{0.72f, 0.56f, 0.32f, 0.55f};

    PanelDialog();

    // Shows a server dialog at once (replacing what the panel showed).
    void buka_dialog(const protokol::InfoDialog& d);

    // The interface's own prompts (npc 0). A choice with `merah` has the dark
    // red look; pressing a choice hides the panel and runs its action.
    struct Pilihan {
        std::string teks;
        std::function<void()> aksi;
        bool merah = false;
    };
    void dialog_pilihan(const std::string& pesan, std::vector<Pilihan> pilihan);
    // teks_ya (dark red) runs aksi; "Cancel" only closes.
    void konfirmasi(const std::string& pesan, const std::string& teks_ya, std::function<void()> aksi);
    // "Yes, delete" (dark red) runs aksi; "No" only closes.
    void konfirmasi_hapus(const std::string& pesan, std::function<void()> aksi);
    // A typed answer: OK (or Enter) hands the field's text to lanjut.
    void tanya_teks(const std::string& judul, int batas, std::function<void(const std::string&)> lanjut,
                    bool angka = false);

    // OK and CANCEL as their buttons do.
    void tekan_ok();
    void tekan_batal();

    void bersihkan_sesi() override;

    // Where the panel gets its answers out, the bag for sell lists and the
    // readers for pictures (all set by the interface root).
    std::function<void(uint32_t, const JawabanDialog&)> jawab;
    std::function<void(uint32_t, const std::string&)> beli;
    std::function<void(uint32_t, int)> jual;
    std::function<const std::map<int, protokol::InfoBarang>&()> tas;
    std::function<aset::QvItem*()> ikon_barang;
    std::function<aset::QvMob*()> sprite_makhluk;

    // For tests and the scripted options.
    uint32_t npc() const { return _npc; }
    BentukTampil bentuk() const { return _bentuk; }
    bool tabel() const { return _tabel; }
    int disorot() const { return _sorot; }
    const std::vector<gui::Button*>& tombol_pilihan() const { return _pilihan; }
    gui::Button* tombol_ok() const { return _ok; }
    gui::Button* tombol_batal() const { return _batal; }
    gui::LineEdit* isian() const { return _isian; }
    gui::RichTextLabel* teks() const { return _teks; }
    gui::ScrollContainer* daftar() const { return _gulir; }
    gui::Control* potret() const;
    bool menunggu_jawaban() const { return _menunggu; }
    struct IngatTabel {
        int jumlah = -1;  // -1: nothing remembered
        float gulir = 0;
        int nomor = 0;
    };
    const IngatTabel& ingat_tabel() const { return _ingat; }

protected:
    void _saat_tutup() override;
    // Lifts the frame above the on-screen keyboard while the text field has
    // the focus (never past the screen's top), and puts it back after.
    void _process(double) override;

private:
    void _buat_atas(gui::VBox* kolom);
    void _buat_bawah(gui::VBox* kolom);
    // Empties the panel for a new dialog or prompt in the normal layout;
    // a server dialog still waiting is answered as CANCEL would first.
    void _mulai(uint32_t npc, BentukTampil bentuk);
    void _set_tata_tabel(bool tabel);
    void _set_potret(const protokol::InfoDialog& d);
    void _isi_pilihan(const std::vector<std::string>& menu);
    void _isi_toko(const protokol::InfoDialog& d);
    void _isi_jual(const protokol::InfoDialog& d);
    void _isi_masukan(const protokol::InfoDialog& d);
    gui::Button* _tambah_tombol(const std::string& teks, float tinggi);
    void _tekan_pilihan(int n);
    void _sorot_pilihan(int n);
    void _jawab(int n);
    void _kirim(const JawabanDialog& j);
    // Closes after an answer (nothing more is sent, the table memory stays).
    void _tutup_terjawab();
    void _perbarui_ok();
    void _tampilkan();
    std::shared_ptr<mesin::Font> _huruf_tabel();

    gui::PanelContainer* _bingkai = nullptr;
    float _naik = 0;  // how far the frame is lifted above the keyboard
    gui::PanelContainer* _bingkai_potret = nullptr;
    gui::TextureRect* _gambar = nullptr;
    gui::RichTextLabel* _teks = nullptr;
    gui::LineEdit* _isian = nullptr;
    gui::PanelContainer* _kertas = nullptr;
    gui::ScrollContainer* _gulir = nullptr;
    gui::VBox* _baris = nullptr;
    gui::Button* _ok = nullptr;
    gui::Button* _batal = nullptr;

    uint32_t _npc = 0;
    BentukTampil _bentuk = BentukTampil::PESAN;
    bool _lanjut = false;
    bool _tabel = false;
    bool _menunggu = false;  // a server dialog is shown and not answered yet
    bool _terjawab = false;  // closing because of an answer
    int _sorot = -1;         // the highlighted option (1-based), -1 none
    std::vector<gui::Button*> _pilihan;
    std::function<void(const std::string&)> _lanjut_teks;
    IngatTabel _ingat;
};

}  // namespace ui
