// The scene root's stand-in interface: the world's recorder, the interface
// events for the test to raise, and the values the scene's tests check.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dunia/antarmuka_rekam.h"
#include "ui/peristiwa_ui.h"

namespace uji {

// Stands in for the interface in the scene's tests by joining two roles: it receives the scene's
// calls and carries the events that a test raises. Each override notes its arguments or counts the
// call, then passes it on to AntarmukaRekam, so the base recorder's own record stays complete. The
// lists and counters grow through a whole test; `bersihkan_sesi` is counted but empties none of
// them here, so a test that wants a fresh start clears them itself.
class AntarmukaSesi : public AntarmukaRekam, public ui::PeristiwaUi {
public:
    std::vector<std::string> masuk;      // names given to masuk_dunia
    std::vector<std::string> kegagalan;  // texts given to gagal
    int putus = 0;
    int semua_ditutup = 0;
    int sesi_dibersihkan = 0;
    int tukar_ditutup = 0;
    std::vector<std::pair<std::string, mesin::Color>> chat;
    dunia::AsetAntarmuka aset;
    // Borrowed: the pointer is kept for comparison and is not deleted here.
    aset::QvSuara* suara = nullptr;
    // A log of calls and not the bag's present contents: a slot set twice appears twice, and an
    // entry without a value is kept too.
    std::vector<std::pair<int, std::optional<protokol::InfoBarang>>> barang;
    std::vector<protokol::InfoDialog> dialog;
    std::vector<std::string> minitext;
    // The trailing underscore keeps the list apart from the method `pesan_tukar`, since a class
    // can't use one name for both.
    std::vector<std::string> pesan_tukar_;
    std::vector<std::string> pesan_akun_;

    void masuk_dunia(const std::string& n) override {
        masuk.push_back(n);
        AntarmukaRekam::masuk_dunia(n);
    }
    void gagal(const std::string& t) override {
        kegagalan.push_back(t);
        AntarmukaRekam::gagal(t);
    }
    void putus_koneksi() override {
        ++putus;
        AntarmukaRekam::putus_koneksi();
    }
    bool tutup_semua() override {
        // Counted before the base decides its result, so the number tells how often closing was
        // asked for, whether or not the base returns true.
        ++semua_ditutup;
        return AntarmukaRekam::tutup_semua();
    }
    void bersihkan_sesi() override {
        ++sesi_dibersihkan;
        AntarmukaRekam::bersihkan_sesi();
    }
    void tutup_tukar() override {
        ++tukar_ditutup;
        AntarmukaRekam::tutup_tukar();
    }
    void tambah_chat(const std::string& t, mesin::Color w) override {
        chat.emplace_back(t, w);
        AntarmukaRekam::tambah_chat(t, w);
    }
    void pakai_aset(const dunia::AsetAntarmuka& a) override {
        aset = a;
        AntarmukaRekam::pakai_aset(a);
    }
    void pakai_suara(aset::QvSuara* s) override {
        suara = s;
        AntarmukaRekam::pakai_suara(s);
    }
    void set_barang(int slot, const std::optional<protokol::InfoBarang>& b) override {
        barang.emplace_back(slot, b);
        AntarmukaRekam::set_barang(slot, b);
    }
    void terima_dialog(const protokol::InfoDialog& d) override {
        dialog.push_back(d);
        AntarmukaRekam::terima_dialog(d);
    }
    void pesan_tukar(const std::string& t) override {
        pesan_tukar_.push_back(t);
        AntarmukaRekam::pesan_tukar(t);
    }
    void pesan_akun(const std::string& t) override {
        pesan_akun_.push_back(t);
        AntarmukaRekam::pesan_akun(t);
    }
    void tampilkan_minitext(const std::string& t) override {
        minitext.push_back(t);
        AntarmukaRekam::tampilkan_minitext(t);
    }
};

}  // namespace uji
