// The player's actions as the interface reports them: one signal per event,
// raised by the panels and connected by the scene root to the world and the
// client. Kept apart from the interface root so that the scene root's tests
// can raise them from a small stand-in interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mesin/signal.h"
#include "protokol/net.h"

namespace ui {

// How an answer to a dialog goes back: the answer to a message, the numbered
// menu's answer (with its row), the menu choice, the typed text, or the
// menu's cancel.
enum class BentukJawab : uint8_t { PESAN, URUT, MENU, MASUKAN, BATAL };

struct JawabanDialog {
    BentukJawab bentuk = BentukJawab::PESAN;
    int nilai = 0;     // every form but MASUKAN
    int menu = 0;      // URUT: the row
    std::string teks;  // MASUKAN: the typed text
};

struct PeristiwaUi {
    // --- account and session ---------------------------------------------
    mesin::Signal<const std::string&, const std::string&, const std::string&, const std::string&> login_requested;
    mesin::Signal<const std::string&, const std::string&, const protokol::Tampilan&> daftar_requested;
    mesin::Signal<const std::string&, const std::string&, const std::string&> ganti_sandi_requested;
    mesin::Signal<const std::string&> aset_siap;
    mesin::Signal<> quit_requested;
    mesin::Signal<> keluar_permainan;
    mesin::Signal<> batal_sambung_ulang;  // the reconnect notice's "Cancel"

    // --- chat, HUD and lists -----------------------------------------------
    mesin::Signal<const std::string&, int, const std::string&> obrolan;  // text, mode, recipient
    mesin::Signal<> attack;
    mesin::Signal<bool> buru_requested;
    mesin::Signal<> segarkan_diminta;
    mesin::Signal<> cari_monster;
    mesin::Signal<> cari_karakter;
    mesin::Signal<> animasi_sihir_diubah;
    mesin::Signal<> bangunan_diubah;
    mesin::Signal<const std::vector<std::string>&> teman_diubah;
    mesin::Signal<const std::string&, bool> abaikan_diubah;

    // --- game panels ---------------------------------------------------------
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
    mesin::Signal<int> pakai_barang;
    mesin::Signal<int, bool> buang_barang;
    mesin::Signal<int64_t> drop_gold;
    mesin::Signal<int> pengaturan_diminta;
    mesin::Signal<int, int> pindah_barang;
    mesin::Signal<int, int> pindah_sihir;
    mesin::Signal<> pungut;
    mesin::Signal<int, int, const std::string&> rapal;  // slot, kind, typed answer
    mesin::Signal<uint32_t, const JawabanDialog&> jawab_dialog;  // npc, answer
    mesin::Signal<uint32_t> klik_sasaran;
    mesin::Signal<uint32_t> tukar_diminta;
    mesin::Signal<int> tukar_tambah;
    mesin::Signal<int, int> tukar_jumlah;
    mesin::Signal<int64_t> tukar_emas_diatur;
    mesin::Signal<> tukar_setuju;
    mesin::Signal<> tukar_batal;

    // --- keys, the HUD and its button editor ------------------------------
    mesin::Signal<int> makan_barang;          // bag slot
    mesin::Signal<int> pegang_barang;         // bag slot
    mesin::Signal<int> lempar_barang;         // bag slot
    mesin::Signal<int, bool> beri_barang;     // bag slot, all of it
    mesin::Signal<int64_t> beri_emas;         // amount
    mesin::Signal<int> pungut_jenis;          // 0 one item, 1 all on the tile, 3 all around
    mesin::Signal<> buka_pintu;

    // --- bag, NPC dialogs and shops, trade, crafting -------------------------

    // --- character board, spells, hotbars, the character panel ---------------

    // --- boards and mail, groups and player lists, emotes, pop-ups -----------
};

}  // namespace ui
