/*
 * Picks the download address from the arguments or the settings and, if asked to, runs a
 * downloader that is driven by the app's frame signal. Its signals are turned into log lines.
 * Without either option no downloader is created.
 */
#include "sesi/unduh_langsung.h"

#include "mesin/app.h"
#include "mesin/clock.h"
#include "mesin/log.h"
#include "mesin/settings.h"
#include "unduh/qvunduh.h"

namespace sesi {

std::string alamat_data() {
    std::string url = mesin::settings().get_text("akun", "url_data", "");
    if (!url.empty()) return url;
    return mesin::settings().get_text("unduh", "url_bawaan", "");
}

UnduhLangsung::UnduhLangsung(mesin::App& app, const std::vector<std::string>& args) : _app(&app) {
    std::string url;
    bool start = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--unduh" && i + 1 < args.size()) {
            // When both options are given, the later one decides the address.
            url = args[i + 1];
            start = true;
        } else if (args[i] == "--paksa-unduh") {
            url = alamat_data();
            start = true;
        }
    }
    if (!start) return;
    _unduh = std::make_unique<unduh::QvUnduh>();
    _unduh->kemajuan.connect([this](int64_t sudah, int64_t total, const std::string& nama) {
        double now = mesin::Clock::seconds();
        // _terakhir starts far in the past, so the first report is printed at once; later ones
        // within a second are dropped.
        if (now - _terakhir < 1.0) return;
        _terakhir = now;
        mesin::log_line(mesin::strf("[unduh] %lld / %lld KB: %s", (long long)(sudah / 1024), (long long)(total / 1024),
                                    nama.c_str()));
    });
    _unduh->selesai.connect([](const std::string& folder) { mesin::log_line("[unduh] selesai: " + folder); });
    _unduh->gagal.connect([](const std::string& pesan) { mesin::log_line("[unduh] gagal: " + pesan); });
    // Everything is connected before mulai, so nothing it reports from the start is missed.
    _frame_conn = app.frame.connect([this](double) { _unduh->proses(); });
    mesin::log_line("[unduh] mulai dari " + (url.empty() ? std::string("(tanpa alamat)") : url));
    _unduh->mulai(url);
}

UnduhLangsung::~UnduhLangsung() {
    // The frame handler uses this and _unduh, so it has to go before they do. The id is still 0
    // when no download was started.
    if (_frame_conn && _app) _app->frame.disconnect(_frame_conn);
}

}  // namespace sesi
