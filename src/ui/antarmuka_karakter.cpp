// The character board, the character panel with its status and legend.
#include <algorithm>
#include <cctype>
#include <cstdint>

#include "aset/qvikon.h"
#include "gui/containers.h"
#include "gui/widgets.h"
#include "mesin/clock.h"
#include "mesin/log.h"
#include "ui/antarmuka_ui.h"

#include "ui/pemain_daftar.h"
#include "ui/papan_karakter.h"
#include "ui/panel_karakter.h"
#include "ui/sihir_kotak.h"
#include "ui/tas.h"

namespace ui {

namespace {
// Spell boxes per row in the character panel's SPELLS tab.
constexpr int KOLOM_SIHIR_KARAKTER = 6;
}  // namespace

// Builds the board before the panel. The refresh handlers connected at the end use both without
// null checks, so neither may be created later than those connections.
void AntarmukaUi::_pasang_karakter() {
    // The board's area in the HUD: the board first, the button that opens
    // the character panel over it.
    _area_papan = _hud->add<gui::Control>();
    _area_papan->name = "AreaPapan";
    // The area itself takes no mouse input; taps go to the flat button that fills it.
    _area_papan->mouse_filter = gui::MouseFilter::Ignore;
    _papan = _area_papan->add<PapanKarakter>();
    _tombol_papan = _area_papan->add<gui::Button>();
    _tombol_papan->name = "TombolPapan";
    _tombol_papan->set_flat(true);
    _tombol_papan->focus_mode = gui::FocusMode::None;
    _tombol_papan->set_anchors_and_offsets_preset(gui::Preset::FullRect);
    _tombol_papan->pressed.connect([this] { buka_karakter(); });
    // The button is anchored to the whole area, so the area must follow the board's height for the
    // button to keep covering it.
    _papan->tinggi_berubah.connect([this](float) { _ukur_papan(); });
    // Needs the finished board, whose height it reads. It also records the mode, so the frame
    // handler lays the board out again only after a change.
    _tata_papan(_mode);

    _panel_karakter = pasang_panel<PanelKarakter>();
    PanelKarakter& p = *_panel_karakter;
    p.set_sumber([this]() -> const std::map<int, protokol::InfoBarang>& { return isi_tas(); },
                 [this]() -> const std::map<int, protokol::InfoSihir>& { return isi_sihir(); });
    p.lepas_semua.connect([this] { lepas_semua.emit(); });
    p.pengaturan_diminta.connect([this](int jenis) { pengaturan_diminta.emit(jenis); });
    // A worn item opens the item panel (UNEQUIP / CLOSE), DROP the bag's gold question.
    p.pakai_ditekan.connect([this](int slot) {
        // Until a full status has arrived there are no worn items to describe, and the tap does
        // nothing.
        const auto& st = _panel_karakter->status();
        if (st) buka_info_pakai(slot, st->pakai);
    });
    p.drop_diminta.connect([this] { tanya_drop_gold(); });
    // The bag's own grid and the spell boxes in the INVENTORY and SPELLS tabs.
    auto tas = std::make_unique<gui::VBox>();
    pasang_kisi_tas(tas.get(), KisiTas::SISI_KARAKTER, KisiTas::GRUP_TAHAN);
    p.set_isi_tab(PanelKarakter::INVENTORY, std::move(tas));
    auto sihir = std::make_unique<KisiSihir>(KOLOM_SIHIR_KARAKTER);
    // The plain pointer is taken before ownership moves to the panel below. The sihir_berubah
    // handler goes on using it, so the grid has to stay in its tab for as long as that signal can
    // fire.
    KisiSihir* kisi = sihir.get();
    kisi->saat_ketuk = [this](int slot) { rapal_slot(slot); };
    kisi->saat_pindah = [this](int dari, int ke) { pindah_sihir.emit(dari, ke); };
    kisi->seret_mulai.connect([this] { angkat_hotbar(true); });
    kisi->seret_selesai.connect([this] { angkat_hotbar(false); });
    sihir_berubah.connect([this, kisi] { kisi->isi(isi_sihir()); });
    kisi->isi(isi_sihir());
    p.set_isi_tab(PanelKarakter::SPELLS, std::move(sihir));
    p.buka_lain.connect([this](dunia::JenisPanel j) { buka_panel(j); });

    // Values missing from the record are written to the board as 0, so the signal has to carry the
    // merged stats and not a partial update.
    stats_berubah.connect([this](const protokol::Stats& s) {
        _papan->set_level(s.level.value_or(0));
        _papan->set_hp(s.hp.value_or(0), s.max_hp.value_or(0));
        _papan->set_mp(s.mp.value_or(0), s.max_mp.value_or(0));
        _panel_karakter->isi_stats(s);
    });
    tas_berubah.connect([this] { _panel_karakter->segarkan_tunda(); });
    sihir_berubah.connect([this] { _panel_karakter->segarkan_tunda(); });
    tiap_frame.connect([this] { _per_frame_karakter(); });
    // The list of buffs seen is emptied together with the board, so that the two stay in step.
    // Resetting _aset_karakter makes the next frame hand any present icon sources to the panel
    // again.
    sesi_berakhir.connect([this] {
        _papan->kosongkan();
        _kelas.clear();
        _buff_terlihat.clear();
        _aset_karakter = {};
        _ukur_papan();
    });
}

bool AntarmukaUi::_buka_panel_karakter(dunia::JenisPanel panel) {
    if (panel != dunia::JenisPanel::KARAKTER) return false;
    buka_karakter();
    return true;
}

// Reopens the tab used last. The name check comes first so that the panel does not open under the
// previous character's name, and a new full status is requested on each opening.
void AntarmukaUi::buka_karakter() {
    _cek_nama_karakter();
    _panel_karakter->buka_tab(_panel_karakter->tab());
    status_diminta_penuh.emit();
}

void AntarmukaUi::buka_tab_karakter(int tab) {
    _cek_nama_karakter();
    _panel_karakter->buka_tab(tab);
    status_diminta_penuh.emit();
}

std::vector<std::pair<int, std::string>> AntarmukaUi::daftar_pakai() const { return _panel_karakter->daftar_pakai(); }

void AntarmukaUi::set_potret(const dunia::Potret& p) {
    // The check must come before the new portrait: it empties the portrait when the name has
    // changed, and if it ran only on the next frame it would wipe the one just set.
    _cek_nama_karakter();
    _papan->set_potret(p);
}

void AntarmukaUi::set_kelas(const std::string& nama) {
    // Same order as for the portrait, since the check also clears _kelas.
    _cek_nama_karakter();
    _kelas = nama;
    _segarkan_nama();
}

void AntarmukaUi::isi_status_karakter(const protokol::StatusPenuh& s) {
    _cek_nama_karakter();
    // Empty slots stay in the list with an empty name, so its size would not give the number of
    // worn items.
    const auto terpakai = std::count_if(s.pakai.begin(), s.pakai.end(), [](const auto& b) { return !b.nama.empty(); });
    mesin::log_line(mesin::strf("[karakter] status penuh: %d terpakai, %d tanda legenda", (int)terpakai,
                                (int)s.legenda.size()));
    _panel_karakter->isi_status(s);
}

// The name on the board tells whose data it shows. When it differs from _nama, everything of the
// earlier character is dropped, and _segarkan_nama then writes the new name, which makes later
// calls return at once.
void AntarmukaUi::_cek_nama_karakter() {
    if (_nama == _papan->nama()) return;
    _papan->set_potret({});
    _papan->kosongkan_sihir();
    // Must be emptied along with the board's buffs, otherwise _samakan_buff_papan would take them
    // as still shown and not send them again.
    _buff_terlihat.clear();
    _kelas.clear();
    _segarkan_nama();
}

// The emblem comes from the class name if that gives an icon above 0, otherwise from the player
// list entry with the same name. With neither, or while the icon source is not ready, the emblem
// is null.
void AntarmukaUi::_segarkan_nama() {
    _papan->set_nama(_nama, _kelas);
    _panel_karakter->set_nama(_nama, _kelas);
    int ikon = PapanKarakter::ikon_dari_kelas(_kelas);
    if (ikon <= 0) {
        // The player's own icon number from the player list.
        ikon = 0;
        for (const protokol::EntriPemain& e : _daftar_pemain->daftar())
            if (e.nama == _nama) ikon = e.ikon;
    }
    aset::QvIkonKelas* k = _aset.ikon_kelas;
    _papan->set_lambang(ikon > 0 && k && k->siap() ? k->texture(ikon) : nullptr);
}

// Keeps the left and top offsets and moves only the right and bottom ones: with a top of 8 and a
// height of 120 the bottom becomes 128.
void AntarmukaUi::_ukur_papan() {
    const float t = _papan->tinggi();
    _area_papan->set_offsets(_area_papan->offset(gui::Side::Left), _area_papan->offset(gui::Side::Top),
                             _area_papan->offset(gui::Side::Left) + PapanKarakter::LEBAR,
                             _area_papan->offset(gui::Side::Top) + t);
}

void AntarmukaUi::_tata_papan(ModeTampilan mode) {
    _mode_papan = mode;
    const bool hp = mode == ModeTampilan::HP;
    const float x = hp ? PAPAN_KIRI_HP : PAPAN_KIRI, y = hp ? PAPAN_ATAS_HP : PAPAN_ATAS;
    // The preset sets offsets as well, so the real ones have to be written after it.
    _area_papan->set_anchors_and_offsets_preset(gui::Preset::TopLeft);
    _area_papan->set_offsets(x, y, x + PapanKarakter::LEBAR, y + _papan->tinggi());
}

void AntarmukaUi::_per_frame_karakter() {
    if (_mode_papan != _mode) _tata_papan(_mode);
    _cek_nama_karakter();
    // _aset_karakter is the copy handed on last, so the panel gets the icon sources only when a
    // pointer differs. The name is refreshed too because the emblem is drawn from ikon_kelas.
    if (_aset.ikon_barang != _aset_karakter.ikon_barang || _aset.ikon_legenda != _aset_karakter.ikon_legenda ||
        _aset.ikon_kelas != _aset_karakter.ikon_kelas) {
        _aset_karakter = _aset;
        _panel_karakter->pakai_aset(_aset.ikon_barang, _aset.ikon_legenda);
        _segarkan_nama();
    }
    _samakan_buff_papan();
}

void AntarmukaUi::_samakan_buff_papan() {
    // The spell book holds the buffs in the board's own form: an end moment
    // in clock milliseconds, or a negated amount for the quantity buff.
    const auto& buff = buku_sihir().buff();
    // This runs on each frame, and an unchanged list costs only the comparison.
    if (buff == _buff_terlihat) return;
    // First the names that are gone get 0, then new or changed entries are sent. If A:5000 was
    // seen and the list is now A:9000 and B:-3, this loop sends nothing and the next one sends
    // both; if A then disappears, it gets 0 here.
    for (const auto& [nama, nilai] : _buff_terlihat)
        if (std::none_of(buff.begin(), buff.end(), [&](const auto& e) { return e.first == nama; }))
            _papan->set_sihir(nama, 0);
    for (const auto& e : buff)
        if (std::find(_buff_terlihat.begin(), _buff_terlihat.end(), e) == _buff_terlihat.end())
            _papan->set_sihir(e.first, e.second);
    _buff_terlihat = buff;
}


}  // namespace ui
