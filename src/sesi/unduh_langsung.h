// The command-line data download ("--unduh" URL, "--paksa-unduh" for the
// current data address): runs the downloader into the per-user "Data"
// folder and prints its progress at most once a second and its result.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace mesin { class App; }
namespace unduh { class QvUnduh; }

namespace sesi {

// The data address in use: "url_data" of section "akun" when set, else
// the built-in address ("url_bawaan" of section "unduh").
std::string alamat_data();

class UnduhLangsung {
public:
    // Starts when the arguments ask for it; otherwise does nothing.
    UnduhLangsung(mesin::App& app, const std::vector<std::string>& args);
    ~UnduhLangsung();
    bool aktif() const { return _unduh != nullptr; }

private:
    std::unique_ptr<unduh::QvUnduh> _unduh;
    double _terakhir = -1e9;
    uint64_t _frame_conn = 0;
    mesin::App* _app = nullptr;
};

}  // namespace sesi
