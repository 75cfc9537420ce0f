// The character panel: the player's own sheet. On the left the worn
// equipment in fourteen boxes (with the helm's "HIDE" switch) and the gold
// line with its drop button; on the right four tabs: the bag, the spells,
// the legend marks and the status rows; at the side shortcuts to the
// boards, crafting and the group panel.
//
// It shows two records that the root keeps: the merged stats (`isi_stats`)
// and the full status (`isi_status`, asked for again each time the panel
// opens). The bag and the spells come from the root's bag and spell book;
// the panel draws plain boxes for them until another panel hands it a
// control for the tab (`set_isi_tab`). What it keeps is only what it shows.
//
// Refreshing after bag and spell changes goes through `segarkan_tunda`:
// nothing while the panel is hidden, after the drop while a drag runs, and
// at most once per frame otherwise, so a burst of records and a running drag
// never rebuild the grid under the pointer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dunia/antarmuka.h"
#include "mesin/timers.h"
#include "protokol/rekaman.h"
#include "ui/panel.h"

namespace aset {
class QvItem;
class QvIkonLegenda;
}  // namespace aset
namespace gui {
class Button;
class GridContainer;
class Label;
class PopupMenu;
class ScrollContainer;
class TextureRect;
class VBox;
}  // namespace gui

namespace ui {

class Centang;
class IkonSlot;

// A 62 x 62 equipment box: tan with a darker border, the silhouette of its
// kind while empty, else the item's picture and amount; a flat full-size
// button takes the press. The tooltip is the slot name, or "slot - item".
class KotakPakai : public gui::Control {
public:
    KotakPakai(int slot, std::string nama_slot, std::string siluet);
    void isi(std::shared_ptr<mesin::Texture> gambar, const std::string& nama, int64_t jumlah);
    void kosongkan();
    bool terisi() const { return !_nama.empty(); }
    int slot() const { return _slot; }
    const std::string& nama() const { return _nama; }
    gui::Button* tombol() const { return _tombol; }
    IkonSlot* siluet() const { return _siluet; }
    mesin::Signal<int> ditekan;

protected:
    mesin::Vec2 _minimum_size() const override;
    void _draw(mesin::Canvas& c) override;

private:
    int _slot;
    std::string _nama_slot, _nama;
    IkonSlot* _siluet = nullptr;
    gui::TextureRect* _gambar = nullptr;
    gui::Label* _jumlah = nullptr;
    gui::Button* _tombol = nullptr;
};

// The helm switch's decision. The box is ticked (hide) exactly when the
// helm flag of `setting` is clear; a missing `setting` counts as shown.
// A toggle is sent only when the new state differs from what the helm shows,
// and what it shows after a toggle that was sent is the pending state until
// the server's setting word changes: so a second toggle before the next
// stats update undoes the first instead of being taken for no change.
class SaklarHelm {
public:
    static constexpr int64_t FLAG_HELM = 8192;
    static constexpr int PENGATURAN_HELM = 14;

    // A stats record with this setting word; returns whether the box shows
    // ticked. A changed word settles a pending toggle.
    bool set_setting(std::optional<int64_t> setting);
    // The player set the box to `sembunyi`; true when toggle 14 is to be sent.
    bool ubah(bool sembunyi);
    bool helm_tampil() const;
    void kosongkan() { *this = {}; }

private:
    std::optional<int64_t> _setting;
    std::optional<bool> _tertunda;  // what the helm shows once the sent toggles are done
};

class PanelKarakter : public Panel {
public:
    static constexpr float LEBAR = 980, TINGGI = 600;
    static constexpr float KOTAK_KAR = 62, JARAK_KAR = 6;
    static constexpr int KOLOM_TAS = 6;
    static constexpr int SLOT_PAKAI = 14;
    enum Tab : int { INVENTORY = 0, SPELLS = 1, LEGEND = 2, STATUS = 3 };

    static const std::array<const char*, SLOT_PAKAI> NAMA_SLOT;
    static const std::array<const char*, SLOT_PAKAI> SILUET_PAKAI;
    static const std::array<int, SLOT_PAKAI> URUT_PAKAI;
    // "NONE" for a value outside the table.
    static std::string nama_negara(int negara);
    static std::string nama_totem(int totem);
    // Columns of the right grid for a scroll area this wide.
    static int kolom_untuk(float lebar_area, float lebar_bar);

    PanelKarakter();
    ~PanelKarakter() override;

    // Opens on the current tab (the root raises the full-status request).
    void buka_tab(int tab);
    int tab() const { return _tab; }

    void set_nama(const std::string& nama, const std::string& kelas);
    void isi_stats(const protokol::Stats& s);
    void isi_status(const std::optional<protokol::StatusPenuh>& s);
    const std::optional<protokol::StatusPenuh>& status() const { return _status; }
    void pakai_aset(aset::QvItem* ikon_barang, aset::QvIkonLegenda* ikon_legenda);
    // Where the bag and the spells come from (the root's records).
    void set_sumber(std::function<const std::map<int, protokol::InfoBarang>&()> tas,
                    std::function<const std::map<int, protokol::InfoSihir>&()> sihir);
    // A control that shows the bag (INVENTORY) or the spells (SPELLS) in
    // place of the plain boxes; the panel owns it from now on.
    gui::Control* set_isi_tab(int tab, std::unique_ptr<gui::Control> isi);
    // Worn entries with a name, as (slot, name), for the unequip question.
    std::vector<std::pair<int, std::string>> daftar_pakai() const;

    void segarkan_tunda();
    void segarkan();
    int jumlah_segarkan() const { return _jumlah_segarkan; }
    void bersihkan_sesi() override;

    mesin::Signal<> lepas_semua;
    mesin::Signal<int> pakai_ditekan;  // a worn box was pressed (its slot)
    mesin::Signal<> drop_diminta;
    mesin::Signal<int> pengaturan_diminta;
    mesin::Signal<dunia::JenisPanel> buka_lain;  // a shortcut closed the panel to open another

    // For tests.
    gui::Button* tombol_tab(int tab) const { return _tombol_tab[(size_t)tab]; }
    gui::Button* tombol_tutup() const { return _tutup; }
    gui::Button* tombol_lepas_semua() const { return _lepas_semua; }
    gui::Button* tombol_drop() const { return _drop; }
    Centang* centang_helm() const { return _helm; }
    KotakPakai* kotak_pakai(int slot) const { return _kotak[(size_t)slot]; }
    gui::GridContainer* kisi() const { return _kisi; }
    gui::VBox* daftar() const { return _daftar; }
    gui::ScrollContainer* gulir() const { return _gulir; }
    gui::Label* judul() const { return _judul; }
    gui::Label* label_level() const { return _level; }
    gui::Label* label_emas() const { return _emas; }
    gui::Label* judul_isi() const { return _judul_isi; }
    gui::Label* penghitung() const { return _penghitung; }
    // The rows of the status or legend list as "label|value" or the text.
    std::vector<std::string> teks_daftar() const;

protected:
    void _saat_buka() override;
    void _process(double) override;

private:
    void _buat_atas(gui::Control* kolom);
    void _buat_kiri(gui::Control* baris);
    void _buat_kanan(gui::Control* baris);
    void _buat_samping(gui::Control* baris);
    void _pilih_tab(int n);
    void _helm_diubah(bool sembunyi);
    void _atur_kolom();
    void _isi_kisi_tas();
    void _isi_kisi_sihir();
    void _isi_legenda();
    void _isi_status();
    void _baris_status(const std::string& label, const std::string& nilai);

    int _tab = INVENTORY;
    std::string _nama_karakter, _kelas;
    protokol::Stats _stats;
    std::optional<protokol::StatusPenuh> _status;
    SaklarHelm _saklar;
    aset::QvItem* _ikon_barang = nullptr;
    aset::QvIkonLegenda* _ikon_legenda = nullptr;
    std::function<const std::map<int, protokol::InfoBarang>&()> _tas;
    std::function<const std::map<int, protokol::InfoSihir>&()> _sihir;
    std::array<gui::Control*, 2> _isi_tab{};  // controls given for INVENTORY and SPELLS

    gui::Label* _judul = nullptr;
    gui::Label* _level = nullptr;
    std::array<gui::Button*, 3> _tombol_tab{};
    gui::Button* _tutup = nullptr;
    gui::Button* _lepas_semua = nullptr;
    std::array<KotakPakai*, SLOT_PAKAI> _kotak{};
    Centang* _helm = nullptr;
    gui::Label* _emas = nullptr;
    gui::Button* _drop = nullptr;
    gui::Label* _judul_isi = nullptr;
    gui::Label* _penghitung = nullptr;
    gui::ScrollContainer* _gulir = nullptr;
    gui::VBox* _isi = nullptr;
    gui::GridContainer* _kisi = nullptr;
    gui::VBox* _daftar = nullptr;

    bool _antri = false;          // a refresh is queued for the end of the frame
    bool _setelah_drag = false;   // a refresh waits for the running drag to end
    mesin::TimerHandle _tunda{};
    int _jumlah_segarkan = 0;
};

}  // namespace ui
