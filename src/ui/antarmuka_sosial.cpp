// Boards and mail, groups and player lists, emotes, the target bar,
// pop-ups and screen texts: built and wired once, fed from the world.
#include <algorithm>
#include <cstdlib>

#include "gui/line_edit.h"
#include "gui/widgets.h"
#include "mesin/app.h"
#include "mesin/input.h"
#include "mesin/log.h"
#include "mesin/settings.h"
#include "mesin/test_driver.h"
#include "ui/antarmuka_ui.h"
#include "ui/bar_sasaran.h"
#include "ui/emosi.h"
#include "ui/grup.h"
#include "ui/kotak_chat.h"
#include "ui/papan.h"
#include "ui/pemain_daftar.h"
#include "ui/pemain_info.h"
#include "ui/popup.h"
#include "ui/teks_layar.h"

namespace ui {

namespace {

// _tandai_gm() writes and gm_tersimpan() reads under this section, so both must build the key the
// same way, through kecil().
constexpr const char* BAGIAN_GM = "gm";

// Folds only ASCII A to Z, whatever the locale: "Budi" becomes "budi", while digits and the bytes
// of non-ASCII letters stay as they are. Changing this rule would orphan marks already stored
// under the old keys.
std::string kecil(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return s;
}

}  // namespace

// Runs once, from the constructor. The panel pointers set here are used without a null check by
// the rest of the group. Panels get plain callbacks that capture the root, which turns them into
// its own signals or method calls, so a panel needs no knowledge of the world or the client.
void AntarmukaUi::_pasang_sosial() {
    _teks_layar = pasang_panel<TeksLayar>();
    _bar_sasaran = pasang_panel<BarSasaran>();
    _bar_sasaran->klik_sasaran = [this](uint32_t id) { klik_sasaran.emit(id); };

    _popup = pasang_panel<PopupKartu>();

    _emosi = pasang_panel<PanelEmosi>();
    _emosi->emosi_dipilih = [this](int n) { emosi_dipilih.emit(n); };

    _grup = pasang_panel<PanelGrup>();
    _grup->grup_minta = [this] { grup_minta.emit(); };
    _grup->grup_undang = [this](const std::string& n) { grup_undang.emit(n); };
    _grup->grup_terima_diubah = [this] { grup_terima_diubah.emit(); };
    // The signal carries the merged record, so once `setting` has arrived it is present in every
    // later emission until the session ends. The switch is therefore set again on each stats
    // update, even one about something else.
    stats_berubah.connect([this](const protokol::Stats& s) {
        if (s.setting) _grup->set_terima((*s.setting & PanelGrup::BIT_TERIMA) != 0);
    });

    _daftar_pemain = pasang_panel<PanelDaftarPemain>();
    _daftar_pemain->daftar_pemain_minta = [this] { daftar_pemain_minta.emit(); };
    _daftar_pemain->gm_terlihat = [this] { _tandai_gm(); };

    _info_pemain = pasang_panel<PanelInfoPemain>();
    _info_pemain->tukar_diminta = [this](uint32_t id) { tukar_diminta.emit(id); };
    _info_pemain->minitext = [this](const std::string& t) { tampilkan_minitext(t); };
    // buka_grup() goes through alih(), so it is called only while the panel is closed; a panel
    // already open just receives the name. An empty name leaves the invitation field untouched.
    _info_pemain->buka_grup = [this](const std::string& nama) {
        if (!_grup->terbuka()) buka_grup();
        if (!nama.empty()) _grup->set_nama_undangan(nama);
    };

    _panel_papan = pasang_panel<PanelPapan>();
    _panel_papan->papan_daftar = [this] { papan_daftar.emit(); };
    _panel_papan->papan_isi = [this](int papan) { papan_isi.emit(papan); };
    _panel_papan->papan_baca = [this](int papan, int kiriman) { papan_baca.emit(papan, kiriman); };
    _panel_papan->papan_tulis = [this](int papan, const std::string& judul, const std::string& isi) {
        papan_tulis.emit(papan, judul, isi);
    };
    _panel_papan->papan_hapus = [this](int papan, int kiriman) { papan_hapus.emit(papan, kiriman); };
    // The board panel's questions are asked in the chat line; the answer comes back later through
    // `lanjut`, which is moved along rather than copied.
    _panel_papan->tanya = [this](const std::string& label, const std::string& pesan,
                           std::function<void(const std::string&)> lanjut) {
        tanya_lewat_chat(label, pesan, std::move(lanjut));
    };
    _panel_papan->pesan = [this](const std::string& t) { tambah_chat(t, KotakChat::WARNA_PERINGATAN); };

    tiap_frame.connect([this] { _per_frame_sosial(); });
    // Forgetting the name makes the next entry look like a new character, even when the same one
    // returns, so its stored mark is read again. Clearing the steps keeps an unfinished script
    // from running on into the next session.
    sesi_berakhir.connect([this] {
        set_gm(false);
        _nama_sosial.clear();
        _uji_langkah.clear();
    });
}

// Last link in the chain that buka_panel() tries: true means the kind belonged to this group,
// false lets the caller go on to its own switch.
bool AntarmukaUi::_buka_panel_sosial(dunia::JenisPanel panel) {
    switch (panel) {
        case dunia::JenisPanel::PAPAN: buka_papan(); return true;
        case dunia::JenisPanel::SURAT: buka_surat(); return true;
        case dunia::JenisPanel::GRUP: buka_grup(); return true;
        case dunia::JenisPanel::PEMAIN: buka_daftar_pemain(); return true;
        case dunia::JenisPanel::EMOSI: buka_emosi(); return true;
        default: return false;
    }
}

void AntarmukaUi::_per_frame_sosial() {
    // At most one step runs per frame, and only the front one. A step that returns false stays in
    // place and is tried again next frame, holding back those behind it.
    if (!_uji_langkah.empty() && _uji_langkah.front()()) _uji_langkah.pop_front();
    // A name change is found by polling, so the work below runs once per character. An empty name
    // equals the initial empty _nama_sosial and is skipped as well.
    if (!di_dunia() || nama_masuk() == _nama_sosial) return;
    _nama_sosial = nama_masuk();
    _daftar_pemain->set_nama_sendiri(_nama_sosial);
    _info_pemain->set_nama_sendiri(_nama_sosial);
    // An unmarked character yields false, which also clears a flag left on by the previous
    // character.
    set_gm(gm_tersimpan(_nama_sosial));
}

// --- target bar, screen texts, pop-up, emotes ---------------------------------

void AntarmukaUi::buka_sasaran(const std::string& nama, uint32_t id) { _bar_sasaran->buka_sasaran(nama, id); }

void AntarmukaUi::tutup_sasaran() { _bar_sasaran->tutup_sasaran(); }

void AntarmukaUi::tampilkan_minitext(const std::string& teks) { _teks_layar->tampilkan_minitext(teks); }

void AntarmukaUi::tampilkan_teks_layar(const std::string& teks) { _teks_layar->tampilkan_teks_layar(teks); }

void AntarmukaUi::buka_popup(const std::string& teks, int lebar, int tinggi) {
    mesin::log_line(mesin::strf("[popup] %zu byte, ukuran %d x %d", teks.size(), lebar, tinggi));
    _popup->buka_popup(teks, lebar, tinggi);
}

void AntarmukaUi::buka_emosi() { _emosi->alih(); }

// --- game master ---------------------------------------------------------------

void AntarmukaUi::set_gm(bool nyala) {
    // Listeners hear real changes only, and the field is updated before the signal, so a listener
    // that calls gm() reads the new value.
    if (_gm == nyala) return;
    _gm = nyala;
    gm_berubah.emit(nyala);
}

bool AntarmukaUi::gm_tersimpan(const std::string& nama) {
    // The name is checked first, so an empty one never reaches the settings; a name without an
    // entry counts as unmarked.
    return !nama.empty() && mesin::settings().get_bool(BAGIAN_GM, kecil(nama), false);
}

void AntarmukaUi::_tandai_gm() {
    // The flag goes up before the name is looked at, so it holds for this session even if nothing
    // can be stored.
    set_gm(true);
    const std::string nama = nama_masuk();
    // The panel may report this repeatedly; an existing mark ends it here, so the setting and the
    // log line are written only the first time.
    if (nama.empty() || gm_tersimpan(nama)) return;
    mesin::settings().set(BAGIAN_GM, kecil(nama), mesin::SettingsValue(true));
    mesin::log_line(mesin::strf("[ui] %s ditandai sebagai GM", nama.c_str()));
}

// --- groups and players --------------------------------------------------------

void AntarmukaUi::set_grup(const std::vector<protokol::AnggotaGrup>& a) {
    std::string isi;
    // The separator depends on whether `isi` already has text, so two members read like "A HP 50%,
    // B HP 100%", with no comma at either end.
    for (const protokol::AnggotaGrup& m : a)
        isi += mesin::strf("%s%s HP %d%%", isi.empty() ? "" : ", ", PanelGrup::nama_tampil(m).c_str(),
                           PanelGrup::persen(m.hp, m.hp_maks));
    mesin::log_line(mesin::strf("[grup] %zu anggota: %s", a.size(), isi.c_str()));
    _grup->set_grup(a);
}

void AntarmukaUi::update_grup(uint32_t id, const std::string& teks, int64_t hp, int64_t mp) {
    _grup->update_grup(id, teks, hp, mp);
}

void AntarmukaUi::buka_grup() { _grup->alih(); }

void AntarmukaUi::set_daftar_pemain(const std::vector<protokol::EntriPemain>& d) {
    // Limits the log line only. With 25 players it gives the count 25, the first 20 names and ",
    // ...", while the panel below receives all 25.
    constexpr size_t NAMA_DICATAT = 20;
    std::string isi;
    for (size_t i = 0; i < std::min(d.size(), NAMA_DICATAT); ++i) isi += (i ? ", " : "") + d[i].nama;
    mesin::log_line(mesin::strf("[pemain] %zu online: %s%s", d.size(), isi.c_str(), d.size() > NAMA_DICATAT ? ", ..." : ""));
    _daftar_pemain->set_daftar(d);
    // The character board's emblem may come from the own entry.
    _segarkan_nama();
}

void AntarmukaUi::buka_daftar_pemain() { _daftar_pemain->alih(); }

void AntarmukaUi::buka_info_pemain(const protokol::InfoPemain& info, const dunia::GambarLapis&) {
    mesin::log_line(mesin::strf("[pemain] profil %s id=%u, %zu tanda legenda", info.nama.c_str(), info.id,
                                info.legenda.size()));
    _info_pemain->buka_info(info);
}

// --- boards and mail -----------------------------------------------------------

void AntarmukaUi::isi_papan(const protokol::InfoPapan& p) {
    // One record type serves both a single post and a list. The post's fields are optional, so
    // missing ones are logged as 0 or empty text; any other form is logged with its row count.
    if (p.bentuk == "kiriman")
        mesin::log_line(mesin::strf("[papan] kiriman %d \"%s\" dari %s", p.id.value_or(0), p.judul.value_or("").c_str(),
                                    p.penulis.value_or("").c_str()));
    else
        mesin::log_line(mesin::strf("[papan] %s %d \"%s\": %zu baris", p.bentuk.c_str(), p.papan, p.nama.c_str(),
                                    p.daftar.size()));
    _panel_papan->isi_papan(p);
}

void AntarmukaUi::buka_papan() { _panel_papan->buka_papan(); }

void AntarmukaUi::buka_surat() { _panel_papan->buka_surat(); }

// --- scripted runs -------------------------------------------------------------

void AntarmukaUi::_ketik_uji(const std::string& teks) {
    // There is no app before pasang() or after lepas(), and then nothing is typed.
    if (!_app) return;
    mesin::push_text(*_app, teks);
    mesin::push_key(*_app, mesin::key::RETURN, 0, true);
    mesin::push_key(*_app, mesin::key::RETURN, 0, false);
}

void AntarmukaUi::uji_sosial(const std::string& perintah, const std::vector<std::string>& arg) {
    mesin::log_line("[uji] " + perintah);
    // Emits the button's signal directly, without a mouse event, so neither position nor
    // visibility matters; steps that care test that themselves.
    const auto tekan = [](gui::Button* b) { b->pressed.emit(); };
    // The argument count is part of the match: "surat" with one argument ends in the
    // unknown-command branch.
    if (perintah == "surat" && arg.size() == 2) {
        buka_surat();
        const std::string judul = arg[0], isi = arg[1];
        // The panel may not be ready yet, so this waits for the write button to show before
        // pressing it.
        _uji_langkah.push_back([this, tekan] {
            if (!_panel_papan->terbuka() || !_panel_papan->tombol_tulis()->visible()) return false;
            tekan(_panel_papan->tombol_tulis());
            return true;
        });
        // Queues the same step twice, title first and then body, each waiting for a pending chat
        // question. `t` is captured by value because the list it refers to is gone when the step
        // runs.
        for (const std::string& t : {judul, isi})
            _uji_langkah.push_back([this, t] {
                if (!chat().ada_tanya()) return false;
                _ketik_uji(t);
                return true;
            });
    } else if (perintah == "baca_surat") {
        buka_surat();
        _uji_langkah.push_back([this, tekan] {
            // Presses the first row whose name starts with "kiriman_" (rfind at position 0 is a
            // prefix test). Rows queued for deletion can still be children, so they are passed
            // over.
            for (const auto& k : _panel_papan->baris()->all_children())
                if (auto* b = dynamic_cast<gui::Button*>(k.get());
                    b && !b->is_queued_for_deletion() && b->name.rfind("kiriman_", 0) == 0) {
                    tekan(b);
                    return true;
                }
            return false;
        });
        // Despite the command's name, the flow goes on to delete the opened letter: once the
        // delete button exists, it and its confirmation are pressed in the same frame.
        _uji_langkah.push_back([this, tekan] {
            if (!_panel_papan->tombol_hapus()) return false;
            tekan(_panel_papan->tombol_hapus());
            tekan(_panel_papan->tombol_ya_hapus());
            return true;
        });
    } else if (perintah == "undang" && arg.size() == 1) {
        if (!_grup->terbuka()) buka_grup();
        _grup->isian()->set_text(arg[0]);
        tekan(_grup->tombol_undang());
    } else if (perintah == "tukar_profil") {
        // Does not open the profile itself: the step waits until something else has, and blocks
        // later steps meanwhile.
        _uji_langkah.push_back([this, tekan] {
            if (!_info_pemain->terbuka()) return false;
            tekan(_info_pemain->tombol_tukar());
            return true;
        });
    } else if (perintah == "emosi" && arg.size() == 1) {
        const int n = std::atoi(arg[0].c_str());
        // `n` indexes the button list below, so only 0 to JUMLAH - 1 goes on; other numbers end
        // the command without a further log line.
        if (n < 0 || n >= PanelEmosi::JUMLAH) return;
        if (!_emosi->terbuka()) buka_emosi();
        tekan(_emosi->tombol()[(size_t)n]);
    } else {
        mesin::log_line("[uji] perintah sosial tidak dikenal: " + perintah);
    }
}

}  // namespace ui
