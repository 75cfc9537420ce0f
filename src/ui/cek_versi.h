// The app version overlay: runs the version check and, when the data server
// publishes a newer version, shows the notice over a dimmed screen. An
// optional update offers "Later" (the start-up goes on), a required one
// "Exit" (the app quits); "Download Update" opens the published address in
// the browser and is shown only when there is one.
#pragma once

#include <functional>
#include <string>

#include "gui/control.h"
#include "ui/ui_gaya.h"
#include "unduh/periksa_versi.h"

namespace ui {

class CekVersi : public gui::Control {
public:
    CekVersi();
    // Starts the check of base_url + "/versi.json".
    void periksa(const std::string& base_url);
    // Shows a notice (the check does this when it finds a newer version).
    void tampilkan(const unduh::Pemberitahuan& p);
    bool tampil() const;

    unduh::PeriksaVersi& pemeriksa() { return _pv; }
    // Opens the download address (the system browser by default).
    std::function<bool(const std::string&)> buka_url;

    mesin::Signal<> lanjut;  // the start-up may go on

    // The notice's parts, for the tests and the front screen.
    gui::Label* judul() const { return _judul; }
    gui::Label* pesan() const { return _pesan; }
    gui::Label* info() const { return _info; }
    gui::Button* tombol_unduh() const { return _unduh; }
    gui::Button* tombol_kedua() const { return _kedua; }

private:
    void _tombol_kedua();
    unduh::PeriksaVersi _pv;
    BingkaiPanel _b;
    gui::Label* _judul;
    gui::Label* _pesan;
    gui::Label* _info;
    gui::Button* _unduh;
    gui::Button* _kedua;
    bool _wajib = false;
    std::string _url;
};

}  // namespace ui
