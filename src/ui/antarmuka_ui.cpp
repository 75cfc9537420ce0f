#include "ui/antarmuka_ui.h"

#include "mesin/app.h"
#include "mesin/files.h"
#include "mesin/log.h"
#include "mesin/settings.h"
#include "mesin/text.h"

namespace ui {

std::vector<std::string> folder_calon() {
    return {mesin::path_to_utf8(mesin::res_path("Data")), "C:/Games/PelwynQV/Data",
            "/storage/emulated/0/Pelwyn/Data", mesin::path_to_utf8(mesin::user_data_dir() / "Data")};
}

std::string _tebak_folder() {
    const std::vector<std::string> calon = folder_calon();
    for (const std::string& c : calon) {
        if (mesin::is_dir(mesin::path_from_utf8(c))) return c;
    }
    return calon.front();
}

std::string AntarmukaUi::server_bawaan() const {
    mesin::SettingsFile& cfg = mesin::settings();
#ifdef PELWYN_DEV
    std::string dev = cfg.get_text("akun", "server");
    if (!dev.empty()) return dev;
#endif
    // The two default game-server addresses are settings of their own, so a
    // deployment can move them without a rebuild.
    if (mesin::App::os_name() == "Android") return cfg.get_text("protokol", "server_android", protokol::SERVER_BAWAAN);
    return cfg.get_text("protokol", "server", protokol::SERVER_BAWAAN);
}

void AntarmukaUi::_on_masuk(const std::string& nama, const std::string& sandi) {
    const std::string n = mesin::trim(nama);
    if (n.empty() || sandi.empty()) {
        pesan_login = "Enter your name and password.";
        return;
    }
    mesin::settings().set("akun", "nama", n);
    pesan_login = "Connecting to server...";
    login_requested.emit(n, sandi, folder, server_bawaan());
}

void AntarmukaUi::muat_pengaturan() {
    mesin::SettingsFile& cfg = mesin::settings();
    animasi = cfg.get_bool("suara", "animasi_sihir", true);
    bangunan = cfg.get_bool("suara", "bangunan_transparan", false);
    warp = cfg.get_bool("suara", "tanda_warp", true);
}

void AntarmukaUi::tambah_chat(const std::string& teks, mesin::Color warna) {
    mesin::log_line("[chat] " + teks);
    chat.emplace_back(teks, warna);
}

std::optional<int> AntarmukaUi::jenis_sihir(int slot) const {
    for (auto it = sihir.rbegin(); it != sihir.rend(); ++it) {
        if (it->first != slot) continue;
        if (!it->second) return std::nullopt;
        return it->second->jenis;
    }
    return std::nullopt;
}

bool AntarmukaUi::tutup_semua() {
    ++semua_ditutup;
    const bool ada = ada_terbuka || tukar_dengan.has_value();
    ada_terbuka = false;
    tukar_dengan.reset();
    return ada;
}

void AntarmukaUi::tutup_tukar() {
    ++tukar_ditutup;
    tukar_dengan.reset();
}

}  // namespace ui
