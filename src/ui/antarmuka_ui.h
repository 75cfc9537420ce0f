// The interface root. Until the panels exist it keeps every value the world
// gives it in public fields (the status line, chat lines, failures, the
// records of the panels) and draws nothing of them; tests read its fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dunia/antarmuka.h"
#include "mesin/signal.h"
#include "protokol/net.h"

namespace ui {

// The data folders tried in this order when none is known.
std::vector<std::string> folder_calon();
// The first candidate data folder that exists, else the first candidate.
std::string _tebak_folder();

class AntarmukaUi : public dunia::Antarmuka {
public:
    // --- events the interface raises (the scene root connects them) --------
    mesin::Signal<const std::string&, const std::string&, const std::string&, const std::string&> login_requested;
    mesin::Signal<const std::string&, const std::string&, const protokol::Tampilan&> daftar_requested;
    mesin::Signal<const std::string&, const std::string&, const std::string&> ganti_sandi_requested;
    mesin::Signal<const std::string&> aset_siap;
    mesin::Signal<> daftar_pemain_minta;
    mesin::Signal<> grup_minta;
    mesin::Signal<int> emosi_dipilih;
    mesin::Signal<> tunggang_diketuk;
    mesin::Signal<> status_diminta;
    mesin::Signal<> status_diminta_penuh;
    mesin::Signal<uint32_t, const std::string&> beli_barang;
    mesin::Signal<uint32_t, int> jual_barang;
    mesin::Signal<> lepas_semua;
    mesin::Signal<int> lepas_slot;
    mesin::Signal<> papan_daftar;
    mesin::Signal<int> papan_isi;
    mesin::Signal<int, int> papan_baca;
    mesin::Signal<int, const std::string&, const std::string&> papan_tulis;
    mesin::Signal<int, int> papan_hapus;
    mesin::Signal<const std::vector<protokol::Bahan>&> kreasi;
    mesin::Signal<const std::string&> grup_undang;
    mesin::Signal<> grup_terima_diubah;
    mesin::Signal<> animasi_sihir_diubah;
    mesin::Signal<> bangunan_diubah;
    mesin::Signal<> cari_monster;
    mesin::Signal<> cari_karakter;
    mesin::Signal<int> pakai_barang;
    mesin::Signal<int, bool> buang_barang;
    mesin::Signal<int64_t> drop_gold;
    mesin::Signal<const std::vector<std::string>&> teman_diubah;
    mesin::Signal<const std::string&, bool> abaikan_diubah;
    mesin::Signal<int> pengaturan_diminta;
    mesin::Signal<int, int> pindah_barang;
    mesin::Signal<int, int> pindah_sihir;
    mesin::Signal<> pungut;
    mesin::Signal<int, int, const std::string&> rapal;  // slot, kind, typed answer
    mesin::Signal<bool> buru_requested;
    // npc, form, value (a number for every form but "masukan"), menu
    mesin::Signal<uint32_t, const std::string&, const std::string&, int> jawab_dialog;
    mesin::Signal<const std::string&, int, const std::string&> obrolan;  // text, mode, recipient
    mesin::Signal<> segarkan_diminta;
    mesin::Signal<> attack;
    mesin::Signal<> quit_requested;
    mesin::Signal<> keluar_permainan;
    mesin::Signal<uint32_t> klik_sasaran;
    mesin::Signal<uint32_t> tukar_diminta;
    mesin::Signal<int> tukar_tambah;
    mesin::Signal<int, int> tukar_jumlah;
    mesin::Signal<int64_t> tukar_emas_diatur;
    mesin::Signal<> tukar_setuju;
    mesin::Signal<> tukar_batal;

    // Reads the switches the world draws by from the settings file
    // (section "suara": animasi_sihir, bangunan_transparan, tanda_warp).
    void muat_pengaturan();

    // --- login glue -----------------------------------------------------------
    // The login button (and Enter in the password field): checks the fields,
    // remembers the name and raises login_requested. The password goes on
    // and is never written.
    void _on_masuk(const std::string& nama, const std::string& sandi);
    // The kind of the spell last shown in a slot, none when the slot is empty.
    std::optional<int> jenis_sihir(int slot) const;
    std::string pesan_login;  // the login panel's message

    // What the world reads each frame.
    int arah = -1;
    bool fokus = false;
    bool animasi = true;
    bool bangunan = false;
    bool warp = true;
    // What the login glue reads: the data folder in use (empty until known).
    std::string folder;

    // What the world and the scene root gave it.
    std::string status;
    std::vector<std::pair<std::string, mesin::Color>> chat;
    std::optional<dunia::Potret> potret;
    std::optional<protokol::Stats> stats;
    std::vector<std::pair<int, int>> efek_pratinjau;
    int bar_sasaran_ditutup = 0;
    std::optional<std::pair<std::string, uint32_t>> bar_sasaran;  // name and id while the target bar is open
    bool ada_terbuka = false;  // a panel is open (a tap on the map only closes it)
    std::vector<std::string> masuk;       // names given to masuk_dunia
    std::vector<std::string> kegagalan;   // texts given to gagal
    int putus = 0;
    int semua_ditutup = 0;
    int sesi_dibersihkan = 0;
    std::vector<std::string> pesan_akun_;
    int lapis_ditutup = 0;
    aset::QvChar* sprite_karakter = nullptr;
    dunia::AsetAntarmuka aset;
    aset::QvSuara* suara = nullptr;
    std::vector<std::string> unduhan;
    std::vector<std::string> panel;
    std::string kelas;
    std::optional<protokol::StatusPenuh> status_karakter;
    std::vector<std::pair<int, std::optional<protokol::InfoBarang>>> barang;
    std::vector<std::pair<int, std::optional<protokol::InfoSihir>>> sihir;
    std::vector<std::pair<int, int64_t>> aether;
    std::vector<std::pair<std::string, int64_t>> durasi;
    std::vector<protokol::EntriPemain> daftar_pemain;
    std::vector<protokol::AnggotaGrup> grup;
    std::vector<std::pair<uint32_t, std::string>> grup_update;
    std::vector<protokol::InfoPemain> info_pemain;
    std::vector<protokol::InfoDialog> dialog;
    std::vector<protokol::InfoPapan> papan;
    std::vector<std::string> popup;
    std::vector<std::string> minitext;
    std::vector<std::string> teks_layar;
    std::optional<std::string> tukar_dengan;  // partner name while the trade panel is open
    std::vector<std::string> baris_tukar;
    std::vector<std::pair<int, int64_t>> emas_tukar;
    std::vector<int> jumlah_tukar_ditanya;
    std::vector<std::string> pesan_tukar_;
    int tukar_ditutup = 0;

    int arah_ditekan() const override { return arah; }
    bool fokus_teks() const override { return fokus; }
    bool animasi_sihir() const override { return animasi; }
    bool bangunan_transparan() const override { return bangunan; }
    bool tanda_warp() const override { return warp; }

    void set_status(const std::string& teks) override { status = teks; }
    // Until the chat panel exists, each line also goes to the log as "[chat] ...".
    void tambah_chat(const std::string& teks, mesin::Color warna) override;
    void set_potret(const dunia::Potret& p) override { potret = p; }
    void set_stats(const protokol::Stats& s) override { stats = s; }
    void pratinjau_efek(int nomor, int detik) override { efek_pratinjau.emplace_back(nomor, detik); }
    void buka_sasaran(const std::string& nama, uint32_t id) override { bar_sasaran.emplace(nama, id); }
    void tutup_sasaran() override {
        ++bar_sasaran_ditutup;
        bar_sasaran.reset();
    }

    void masuk_dunia(const std::string& nama) override { masuk.push_back(nama); }
    void gagal(const std::string& teks) override { kegagalan.push_back(teks); }
    void putus_koneksi() override { ++putus; }
    bool tutup_semua() override;
    void bersihkan_sesi() override { ++sesi_dibersihkan; }
    void pesan_akun(const std::string& teks) override { pesan_akun_.push_back(teks); }
    std::string server_bawaan() const override;
    std::string folder_aset() const override { return folder; }
    void tutup_lapis_teratas() override { ++lapis_ditutup; }
    void pakai_sprite_karakter(aset::QvChar* k) override { sprite_karakter = k; }
    void pakai_aset(const dunia::AsetAntarmuka& a) override { aset = a; }
    void pakai_suara(aset::QvSuara* s) override { suara = s; }
    void uji_unduh(const std::string& url) override { unduhan.push_back(url); }
    void buka_panel(const std::string& nama) override { panel.push_back(nama); }

    void set_kelas(const std::string& nama) override { kelas = nama; }
    void isi_status_karakter(const protokol::StatusPenuh& s) override { status_karakter = s; }
    void set_barang(int slot, const std::optional<protokol::InfoBarang>& b) override { barang.emplace_back(slot, b); }
    void set_sihir(int slot, const std::optional<protokol::InfoSihir>& s) override { sihir.emplace_back(slot, s); }
    void set_aether(int slot, int64_t detik) override { aether.emplace_back(slot, detik); }
    void set_durasi(const std::string& nama, int64_t detik) override { durasi.emplace_back(nama, detik); }
    void set_daftar_pemain(const std::vector<protokol::EntriPemain>& d) override { daftar_pemain = d; }
    void set_grup(const std::vector<protokol::AnggotaGrup>& a) override { grup = a; }
    void update_grup(uint32_t id, const std::string& teks, int64_t, int64_t) override { grup_update.emplace_back(id, teks); }
    void buka_info_pemain(const protokol::InfoPemain& info, const dunia::GambarLapis&) override { info_pemain.push_back(info); }
    void terima_dialog(const protokol::InfoDialog& d) override { dialog.push_back(d); }
    void isi_papan(const protokol::InfoPapan& p) override { papan.push_back(p); }
    void buka_popup(const std::string& teks, int, int) override { popup.push_back(teks); }
    void tampilkan_minitext(const std::string& teks) override { minitext.push_back(teks); }
    void tampilkan_teks_layar(const std::string& teks) override { teks_layar.push_back(teks); }
    void buka_tukar(const std::string& nama, int, bool) override { tukar_dengan = nama; }
    void tambah_baris_tukar(int, const std::string& teks, int, int) override { baris_tukar.push_back(teks); }
    void set_emas_tukar(int sisi, int64_t jumlah) override { emas_tukar.emplace_back(sisi, jumlah); }
    void tanya_jumlah_tukar(int slot) override { jumlah_tukar_ditanya.push_back(slot); }
    void pesan_tukar(const std::string& teks) override { pesan_tukar_.push_back(teks); }
    void tutup_tukar() override;
};

}  // namespace ui
