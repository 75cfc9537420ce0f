// The download panel of the start-up: the status line, the progress bar
// (bytes and files), the data address and the start button, which shows as
// "Retry" after a failed first download.
//
// It runs the data check once the version check let the start-up go on:
// a data folder found outside the per-user folder is used as it is;
// otherwise the per-user "Data" folder is brought up to date from the data
// address. When only the update of a complete folder fails, the complete
// folder is used all the same (the downloader never leaves a half-written
// file under a listed name). `siap` hands over the folder to use.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ui/panel.h"
#include "ui/ui_gaya.h"

namespace unduh {
class QvUnduh;
}

namespace ui {

inline constexpr const char* STATUS_VERSI = "Checking app version...";
inline constexpr const char* STATUS_TANPA_ALAMAT = "Data address is not set.";
inline constexpr const char* STATUS_PERIKSA = "Checking for data updates...";
inline constexpr const char* STATUS_SIAPKAN = "Preparing download...";
inline constexpr const char* STATUS_HUBUNGI = "Contacting data server...";

class PanelUnduh : public Panel {
public:
    // The downloader's folder (the per-user "Data" by default).
    explicit PanelUnduh(std::filesystem::path folder = {});
    ~PanelUnduh() override;

    // The address the field starts with: the saved one when it was saved
    // under the same built-in address, else the built-in one.
    static std::string alamat_awal(const std::string& bawaan, const std::string& simpan,
                                   const std::string& simpan_bawaan);
    // Whether a folder lies inside another (both made absolute first).
    static bool di_dalam(const std::filesystem::path& folder, const std::filesystem::path& induk);

    void set_alamat(const std::string& url);
    std::string alamat() const;
    void set_status(const std::string& teks);
    const std::string& status() const;

    // The data check: the guessed folder, else the download.
    void periksa_aset(const std::string& tebakan);
    // Starts the download from the address field (the start button).
    void mulai_unduh();
    // Shows the panel, takes the address when one is given, and downloads.
    void uji(const std::string& url);
    // Each frame: the downloader's progress.
    void proses();

    // The data folder to use (the check or the download ended).
    std::function<void(const std::string&)> siap;

    gui::ProgressBar* bar() const { return _bar; }
    gui::Label* label_bar() const { return _label_bar; }
    gui::Button* tombol_mulai() const { return _mulai; }
    gui::LineEdit* isian_alamat() const { return _alamat; }
    const std::filesystem::path& folder() const { return _folder; }

private:
    void _pakai_lokal();
    void _selesai(const std::string& folder);
    void _gagal(const std::string& pesan);
    void _kemajuan(int64_t sudah, int64_t total, const std::string& nama);

    std::filesystem::path _folder;
    std::unique_ptr<unduh::QvUnduh> _unduh;
    BingkaiPanel _b;
    gui::Label* _status = nullptr;
    gui::ProgressBar* _bar = nullptr;
    gui::Label* _label_bar = nullptr;
    gui::LineEdit* _alamat = nullptr;
    gui::Button* _mulai = nullptr;
    bool _cek_pembaruan = false;
    double _log_terakhir = -1e9;
};

}  // namespace ui
