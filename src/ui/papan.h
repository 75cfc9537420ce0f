// The boards panel: the list of boards (the mailbox first), the posts of
// one board, and one post, each asked from the server and shown when its
// record arrives (a record also opens the panel). Back walks up one level;
// at the top it closes.
//
// Writing asks through the chat line for a title and then a body. What the
// write command could not carry (a title over 52 bytes, a body over 4000
// bytes) is refused at its prompt with a message and asked again, never
// sent to be dropped. After a write or a delete the board's list is asked
// again, so the player sees the result.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "protokol/rekaman.h"
#include "ui/panel.h"

namespace gui {
class Button;
class Label;
class VBox;
}  // namespace gui

namespace ui {

class PanelPapan : public Panel {
public:
    static constexpr int SURAT = 0;  // the mailbox's board number
    static constexpr size_t JUDUL_MAKS = 52, ISI_MAKS = 4000;  // bytes the write command carries
    static constexpr const char* PESAN_JUDUL_PANJANG = "The title is too long (at most 52 bytes). Type it again.";
    static constexpr const char* PESAN_ISI_PANJANG = "The post is too long (at most 4000 bytes). Type it again.";
    static constexpr mesin::Color WARNA_JUDUL{1, 0.85f, 0.5f, 1};

    PanelPapan();

    void buka_papan();
    void buka_surat();
    void isi_papan(const protokol::InfoPapan& p);
    void kembali();
    // "Write": the title prompt, then the body prompt.
    void tulis();
    void bersihkan_sesi() override;

    // The dialog text cleaning: "<br>" breaks the line, other tags go, ends trimmed.
    static std::string rapikan(std::string_view teks);
    // "03/07" for month 3, day 7.
    static std::string tanggal(int bulan, int hari);

    std::function<void()> papan_daftar;
    std::function<void(int)> papan_isi;
    std::function<void(int, int)> papan_baca;
    std::function<void(int, const std::string&, const std::string&)> papan_tulis;
    std::function<void(int, int)> papan_hapus;
    // Asks through the chat line: label, message, what to do with the answer.
    std::function<void(const std::string&, const std::string&, std::function<void(const std::string&)>)> tanya;
    std::function<void(const std::string&)> pesan;

    int papan_kini() const { return _papan_kini; }
    int kiriman_kini() const { return _kiriman_kini; }
    gui::Label* judul() const { return _judul; }
    gui::Button* tombol_tulis() const { return _tulis; }
    gui::Button* tombol_kembali() const { return _kembali; }
    gui::Button* tombol_tutup() const { return _tutup; }
    // The delete button of the post shown (null when none).
    gui::Button* tombol_hapus() const { return _hapus; }
    gui::Button* tombol_ya_hapus() const { return _ya_hapus; }
    gui::VBox* baris() const { return _baris; }

private:
    gui::Button* _tambah_baris(const std::string& kiri, const std::string& kanan, std::function<void()> aksi);
    void _isi_kiriman(const protokol::InfoPapan& p);
    void _tanya_judul();
    void _tanya_isi(const std::string& judul);
    void _konfirmasi_hapus(const std::string& judul);

    int _papan_kini = 0;
    int _kiriman_kini = 0;
    bool _papan_boleh_hapus = false;
    gui::Label* _judul = nullptr;
    gui::Button* _tulis = nullptr;
    gui::VBox* _baris = nullptr;
    gui::Button* _kembali = nullptr;
    gui::Button* _tutup = nullptr;
    gui::Button* _hapus = nullptr;
    gui::Button* _ya_hapus = nullptr;
};

}  // namespace ui
