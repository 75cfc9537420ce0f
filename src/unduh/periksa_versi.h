// The app version check: fetches "/versi.json" from the data server and
// compares the app's version with the minimum and the latest given there.
// Any failure lets the start-up go on. The overlay that shows the notice
// listens to `pemberitahuan`.
#pragma once

#include <string>

#include "mesin/https.h"
#include "mesin/signal.h"

namespace unduh {

struct Pemberitahuan {
    bool wajib = false;   // required update: the second button is "Exit"
    std::string judul;    // "Update Required" / "Update Available"
    std::string pesan;    // the file's message or the built-in one
    std::string info;     // "Your version: ...   •   Latest version: ..."
    std::string url;      // download address; empty: no download button
    std::string terbaru;
};

class PeriksaVersi {
public:
    static constexpr double BATAS_TUNGGU = 6.0;

    PeriksaVersi();
    // Starts the check of base_url + "/versi.json".
    void periksa(const std::string& base_url);
    bool sibuk() const { return _req.busy(); }

    mesin::Signal<> lanjut;                              // start-up may go on
    mesin::Signal<const Pemberitahuan&> pemberitahuan;  // show a notice

    // -1 when a is the lower version, 1 when higher, 0 when equal.
    static int banding(const std::string& a, const std::string& b);
    static std::string versi_aplikasi();
    // For tests: the version compared instead of the app's own.
    void set_versi_sendiri(const std::string& v) { _versi = v; }

private:
    void _selesai(const mesin::HttpResponse& r);
    mesin::HttpRequest _req;
    std::string _versi;
};

}  // namespace unduh
