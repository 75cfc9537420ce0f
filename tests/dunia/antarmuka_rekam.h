// An interface that records every call of the world as one line of text,
// with the inputs the world reads set by the test.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dunia/antarmuka.h"
#include "mesin/log.h"

namespace uji {

class AntarmukaRekam : public dunia::Antarmuka {
public:
    int arah = -1;
    bool fokus = false;
    bool animasi = false;
    std::vector<std::string> baris;
    std::vector<mesin::Color> warna_chat;
    std::string status;

    int arah_ditekan() const override { return arah; }
    bool fokus_teks() const override { return fokus; }
    bool animasi_sihir() const override { return animasi; }
    bool bangunan = false;
    bool warp = true;
    bool bangunan_transparan() const override { return bangunan; }
    bool tanda_warp() const override { return warp; }

    // Auto-hunt's inputs: the hotbar's spells, slots still cooling down
    // (seconds left) and the buffs on the character.
    std::vector<dunia::SihirHotbar> hotbar;
    std::map<int, int64_t> aether;
    std::vector<std::string> buff;
    std::vector<dunia::SihirHotbar> sihir_hotbar_aktif() const override { return hotbar; }
    int64_t sisa_aether(int slot) const override {
        auto it = aether.find(slot);
        return it == aether.end() ? 0 : it->second;
    }
    bool buff_aktif(const std::string& nama) const override {
        for (const std::string& b : buff)
            if (b == nama) return true;
        return false;
    }
    void set_buru_tampil(bool aktif) override { _catat(mesin::strf("set_buru_tampil %d", (int)aktif)); }

    void set_status(const std::string& t) override {
        status = t;
        _catat("set_status " + t);
    }
    void tambah_chat(const std::string& t, mesin::Color w) override {
        warna_chat.push_back(w);
        _catat("tambah_chat " + t);
    }
    void set_potret(const dunia::Potret& p) override {
        _catat(mesin::strf("set_potret %d lapis", (int)p.gambar.lapis.size()));
    }
    void set_stats(const protokol::Stats&) override { _catat("set_stats"); }
    void pratinjau_efek(int nomor, int detik) override { _catat(mesin::strf("pratinjau_efek %d %d", nomor, detik)); }
    void buka_sasaran(const std::string& nama, uint32_t id) override { _catat(mesin::strf("buka_sasaran %s %u", nama.c_str(), id)); }
    void tutup_sasaran() override { _catat("tutup_sasaran"); }
    void masuk_dunia(const std::string& nama) override { _catat("masuk_dunia " + nama); }
    void gagal(const std::string& t) override { _catat("gagal " + t); }
    void putus_koneksi() override { _catat("putus_koneksi"); }
    void sambung_ulang(int coba, int maks) override { _catat("sambung_ulang " + std::to_string(coba) + "/" + std::to_string(maks)); }
    void sambung_ulang_selesai() override { _catat("sambung_ulang_selesai"); }
    bool terbuka = false;
    bool tutup_semua() override {
        _catat("tutup_semua");
        return std::exchange(terbuka, false);
    }
    void bersihkan_sesi() override { _catat("bersihkan_sesi"); }
    void pesan_akun(const std::string& t) override { _catat("pesan_akun " + t); }
    std::string server = "127.0.0.1:2000";
    std::string folder;
    std::string server_bawaan() const override { return server; }
    std::string folder_aset() const override { return folder; }
    bool tutup_lapis_teratas() override {
        _catat("tutup_lapis_teratas");
        return std::exchange(terbuka, false);
    }
    void pakai_sprite_karakter(aset::QvChar*) override { _catat("pakai_sprite_karakter"); }
    void pakai_aset(const dunia::AsetAntarmuka&) override { _catat("pakai_aset"); }
    void pakai_suara(aset::QvSuara*) override { _catat("pakai_suara"); }
    void uji_unduh(const std::string& url) override { _catat("uji_unduh " + url); }
    void mulai_obrolan(int mode, const std::string& ke) override { _catat(mesin::strf("mulai_obrolan %d %s", mode, ke.c_str())); }
    void tambah_daftar_nama(dunia::JenisPanel d, const std::string& n) override {
        _catat(std::string("tambah_daftar_nama ") + dunia::nama_panel(d) + " " + n);
    }
    void buka_panel(dunia::JenisPanel p) override { _catat(std::string("buka_panel ") + dunia::nama_panel(p)); }
    // The password is never recorded.
    void uji_daftar(const std::string& nama, const std::string&) override { _catat("uji_daftar " + nama); }
    void set_kelas(const std::string& n) override { _catat("set_kelas " + n); }
    void isi_status_karakter(const protokol::StatusPenuh&) override { _catat("isi_status_karakter"); }
    void set_barang(int slot, const std::optional<protokol::InfoBarang>&) override {
        _catat(mesin::strf("set_barang %d", slot));
    }
    // The kinds of the spells last shown, by slot.
    std::map<int, int> sihir;
    std::optional<int> jenis_sihir(int slot) const override {
        auto it = sihir.find(slot);
        if (it == sihir.end()) return std::nullopt;
        return it->second;
    }
    void set_sihir(int slot, const std::optional<protokol::InfoSihir>& s) override {
        if (s) sihir[slot] = s->jenis;
        else sihir.erase(slot);
        _catat(mesin::strf("set_sihir %d", slot));
    }
    void set_aether(int slot, int64_t d) override { _catat(mesin::strf("set_aether %d %lld", slot, (long long)d)); }
    void set_durasi(const std::string& n, int64_t d) override {
        _catat(mesin::strf("set_durasi %s %lld", n.c_str(), (long long)d));
    }
    void set_daftar_pemain(const std::vector<protokol::EntriPemain>& d) override {
        _catat(mesin::strf("set_daftar_pemain %d", (int)d.size()));
    }
    void set_grup(const std::vector<protokol::AnggotaGrup>& a) override {
        _catat(mesin::strf("set_grup %d", (int)a.size()));
    }
    void update_grup(uint32_t id, const std::string& t, int64_t, int64_t) override {
        _catat(mesin::strf("update_grup %u %s", id, t.c_str()));
    }
    void buka_info_pemain(const protokol::InfoPemain& i, const dunia::GambarLapis&) override {
        _catat("buka_info_pemain " + i.nama);
    }
    void terima_dialog(const protokol::InfoDialog& d) override { _catat(mesin::strf("terima_dialog %u", d.npc)); }
    void isi_papan(const protokol::InfoPapan& p) override { _catat("isi_papan " + p.bentuk); }
    void buka_popup(const std::string& t, int, int) override { _catat("buka_popup " + t); }
    void tampilkan_minitext(const std::string& t) override { _catat("tampilkan_minitext " + t); }
    void tampilkan_teks_layar(const std::string& t) override { _catat("tampilkan_teks_layar " + t); }
    void buka_tukar(const std::string& n, int level, bool p) override {
        _catat(mesin::strf("buka_tukar %s %d %d", n.c_str(), level, (int)p));
    }
    void tambah_baris_tukar(int sisi, const std::string& t, int, int) override {
        _catat(mesin::strf("tambah_baris_tukar %d %s", sisi, t.c_str()));
    }
    void set_emas_tukar(int sisi, int64_t j) override { _catat(mesin::strf("set_emas_tukar %d %lld", sisi, (long long)j)); }
    void tanya_jumlah_tukar(int slot) override { _catat(mesin::strf("tanya_jumlah_tukar %d", slot)); }
    void pesan_tukar(const std::string& t) override { _catat("pesan_tukar " + t); }
    void tutup_tukar() override { _catat("tutup_tukar"); }

    bool ada(const std::string& b) const {
        for (const std::string& x : baris)
            if (x == b) return true;
        return false;
    }

private:
    void _catat(std::string s) { baris.push_back(std::move(s)); }
};

}  // namespace uji
