// The scripted start-up options: runs without a player that walk, talk,
// attack, use and drop items, cast, choose dialog rows and show effects
// through the ordinary operations, printing their progress with "[uji]".
#include <charconv>

#include "mesin/app.h"
#include "mesin/log.h"
#include "mesin/test_driver.h"
#include "sesi/adegan.h"

namespace sesi {

namespace {

// The whole text has to be the number: "12" gives 12 and "-3" gives -3, while "12a", "+5", an
// empty text or a value too large for int give nullopt.
std::optional<int> angka(const std::string& a) {
    int n = 0;
    auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), n);
    if (ec != std::errc() || p != a.data() + a.size()) return std::nullopt;
    return n;
}

constexpr double TUNGGU_SAY = 3.0;
constexpr double TUNGGU_SERANGAN_SAY = 1.0;
constexpr double TUNGGU_AKSI = 4.0;
constexpr double TUNGGU_KELUAR_KLIK_DIRI = 2.0;
constexpr int JUMLAH_SERANGAN = 6;
constexpr double JEDA_SERANGAN = 0.8;
constexpr double TUNGGU_PILIH = 1.5;
constexpr double TUNGGU_PUNGUT = 3.0;
constexpr double TUNGGU_RAPAL = 1.5;
constexpr double TUNGGU_EFEK = 3.0;
constexpr double TUNGGU_BURU = 3.0;
constexpr int DETIK_EFEK = 8;
constexpr double TUNGGU_BISIK = 2.0;  // after an ignore given at the same time
constexpr int MODE_BISIK = 4;

}  // namespace

// Most options are only stored in _opsi here; _opsi_saat_masuk and _opsi_dialog act on them later.
// A single-valued option given twice keeps its last value.
void Adegan::_baca_opsi_uji(const std::vector<std::string>& args) {
    const size_t n = args.size();
    // Null past the end of the list, so an option whose values are cut off fails its test below
    // and is skipped.
    const auto arg = [&](size_t i) -> const std::string* { return i < n ? &args[i] : nullptr; };
    for (size_t i = 0; i < n; ++i) {
        const std::string& a = args[i];
        const std::string* b = arg(i + 1);
        const std::optional<int> nb = b ? angka(*b) : std::nullopt;
        if (a == "--say" && b) {
            _opsi.say = *b;
        } else if (a == "--tas") {
            _opsi.tas = true;
            mesin::log_line("[uji] panel tas akan dibuka");
        } else if (a == "--daftar" && b && arg(i + 2)) {
            _opsi.daftar.emplace(*b, *arg(i + 2));
        } else if (a == "--klik-diri") {
            _opsi.klik_diri = true;
        } else if (a == "--klik") {
            _opsi.klik = true;
        } else if (a == "--pakai" && nb) {
            _opsi.pakai = nb;
        } else if (a == "--serang") {
            _opsi.serang = true;
        } else if (a == "--pilih" && nb && *nb > 0) {
            // Rows count from 1. Zero and negative numbers are refused here because _opsi_dialog
            // subtracts 1 without testing again.
            _opsi.pilih = nb;
        } else if (a == "--buang" && nb) {
            _opsi.buang = nb;
        } else if (a == "--rapal" && nb) {
            _opsi.rapal = nb;
        } else if (a == "--efek" && nb) {
            _opsi.efek = nb;
        } else if (a == "--buru") {
            _opsi.buru = true;
            // The number is optional: "--buru 5" stores 5, while "--buru" at the end or before
            // another option stores -1.
            _opsi.buru_look = nb.value_or(-1);
        } else if (a == "--panel" && b) {
            _opsi.panel = *b;
        } else if (a == "--unduh" && b) {
            _opsi.unduh = *b;
        } else if (a == "--paksa-unduh") {
            // Set but empty is different from not set: the test at the end of this method still
            // passes and the empty text is handed on.
            _opsi.unduh = std::string();
        } else if (a == "--bisik" && b && arg(i + 2)) {
            _opsi.bisik.emplace(*b, *arg(i + 2));
        } else if (a == "--abaikan" && b) {
            _opsi.abaikan = *b;
        } else if (a == "--surat" && b && arg(i + 2)) {
            // The social options are collected instead of overwritten, so one given twice is
            // queued twice, in command-line order.
            _opsi.sosial.push_back({"surat", {*b, *arg(i + 2)}});
        } else if (a == "--baca-surat") {
            _opsi.sosial.push_back({"baca_surat", {}});
        } else if (a == "--undang" && b) {
            _opsi.sosial.push_back({"undang", {*b}});
        } else if (a == "--tukar-profil") {
            _opsi.sosial.push_back({"tukar_profil", {}});
        } else if (a == "--emosi" && nb) {
            // nb only proves that the value is a number; the text itself is stored because the
            // list holds strings.
            _opsi.sosial.push_back({"emosi", {*b}});
        }
    }
    // The options that act at once.
    if (_opsi.daftar) _ui.uji_daftar(_opsi.daftar->first, _opsi.daftar->second);
    if (_opsi.panel) _ui.buka_panel(dunia::panel_dari_nama(*_opsi.panel));
    // Only the look is set now. The hunt is switched on by _opsi_saat_masuk, TUNGGU_BURU seconds
    // after the first entry.
    if (_opsi.buru) _buru.set_look(_opsi.buru_look);
    // Through the interface's download panel (an empty address: the one in its field).
    if (_opsi.unduh) _ui.uji_unduh(*_opsi.unduh);
}

void Adegan::_opsi_saat_masuk() {
    // At every entry into a map.
    if (_opsi.say) {
        // The callbacks get their own copy of the text, as they run long after this method has
        // returned.
        const std::string teks = *_opsi.say;
        _nanti(TUNGGU_SAY, [this, teks] {
            mesin::log_line("[uji] kirim chat: " + teks);
            _obrolan(teks, 0, {});
            // Queued from inside the first callback, so its delay counts from the chat line: the
            // attack comes 3 + 1 = 4 s after the entry.
            _nanti(TUNGGU_SERANGAN_SAY, [this] {
                mesin::log_line("[uji] kirim serangan");
                _serang();
            });
        });
    }
    if (_opsi.tas) {
        _nanti(TUNGGU_AKSI, [this] {
            mesin::log_line("[uji] buka panel tas");
            _ui.buka_panel(dunia::JenisPanel::TAS);
        });
    }
    // Only at the first entry.
    if (_sudah_masuk_sekali) return;
    // Set before anything below is queued, so entering another map cannot queue these actions a
    // second time.
    _sudah_masuk_sekali = true;
    if (_opsi.klik_diri) {
        _nanti(TUNGGU_AKSI, [this] {
            mesin::log_line(mesin::strf("[uji] klik diri sendiri id=%lld", (long long)_dunia.me_id));
            // The id is read when the timer fires, not when it was queued. A negative one must not
            // reach the cast: -1 would become 4294967295.
            if (_dunia.me_id >= 0) _client.send_klik((uint32_t)_dunia.me_id);
            // The quit is queued whether or not a click was sent, so the run ends about 4 + 2 = 6
            // s after the entry.
            _nanti(TUNGGU_KELUAR_KLIK_DIRI, [this] {
                if (_app) _app->quit();
            });
        });
    }
    if (_opsi.klik) _nanti(TUNGGU_AKSI, [this] { _klik_terdekat(); });
    for (const auto& [perintah, isi] : _opsi.sosial)
        _nanti(TUNGGU_AKSI, [this, perintah, isi] { _ui.uji_sosial(perintah, isi); });
    if (_opsi.abaikan) {
        const std::string nama = *_opsi.abaikan;
        _nanti(TUNGGU_AKSI, [this, nama] {
            mesin::log_line("[uji] abaikan " + nama);
            _ui.tambah_daftar_nama(dunia::JenisPanel::ABAIKAN, nama);
        });
    }
    if (_opsi.bisik) {
        // Runs at 4 + 2 = 6 s, while a name given with --abaikan is added at 4 s.
        const auto [ke, teks] = *_opsi.bisik;
        // Typed into the chat field through the app's own input path.
        _nanti(TUNGGU_AKSI + TUNGGU_BISIK, [this, ke, teks] {
            mesin::log_line("[uji] bisik lewat kolom chat ke " + ke + ": " + teks);
            // The chat field has to be opened in whisper mode for this name first, since the text
            // and the Return press and release that follow are plain input with no addressee of
            // their own.
            _ui.mulai_obrolan(MODE_BISIK, ke);
            if (!_app) return;
            mesin::push_text(*_app, teks);
            mesin::push_key(*_app, mesin::key::RETURN, 0, true);
            mesin::push_key(*_app, mesin::key::RETURN, 0, false);
        });
    }
    if (_opsi.pakai) {
        const int slot = *_opsi.pakai;
        _nanti(TUNGGU_AKSI, [this, slot] { _pakai_barang(slot); });
    }
    if (_opsi.serang) {
        for (int k = 0; k < JUMLAH_SERANGAN; ++k) {
            // With k from 0 to 5 the attacks fall at 4.0, 4.8, 5.6, 6.4, 7.2 and 8.0 s. All are
            // queued at once, so none waits for the one before.
            _nanti(TUNGGU_AKSI + k * JEDA_SERANGAN, [this] { _serang(); });
        }
    }
    if (_opsi.buang) {
        const int slot = *_opsi.buang;
        _nanti(TUNGGU_AKSI, [this, slot] {
            mesin::log_line(mesin::strf("[uji] buang isi slot %d", slot));
            _client.send_buang_barang(slot, 0);
            // Nested so that the pick-up cannot come before the drop: it follows 3 s later, at
            // about 7 s.
            _nanti(TUNGGU_PUNGUT, [this] {
                mesin::log_line("[uji] pungut barang di petak ini");
                _client.send_pungut(true);
            });
        });
    }
    if (_opsi.rapal) {
        const int slot = *_opsi.rapal;
        _nanti(TUNGGU_AKSI, [this, slot] {
            // The click goes first and the cast follows 1.5 s later. _dunia.sasaran is read only
            // at the cast, so a target set in between is the one logged.
            _klik_terdekat();
            _nanti(TUNGGU_RAPAL, [this, slot] {
                mesin::log_line(mesin::strf("[uji] rapal sihir slot %d ke sasaran %u", slot, _dunia.sasaran));
                // A slot for which the interface reports no kind is cast as JENIS_SASARAN.
                _rapal(slot, _ui.jenis_sihir(slot).value_or(protokol::InfoSihir::JENIS_SASARAN), {});
            });
        });
    }
    if (_opsi.buru) _nanti(TUNGGU_BURU, [this] { _buru.set_buru(true); });
    if (_opsi.efek) {
        const int nomor = *_opsi.efek;
        _nanti(TUNGGU_EFEK, [this, nomor] {
            mesin::log_line(mesin::strf("[uji] mainkan efek %d", nomor));
            // The effect is handed straight to the local world, on the own id; without an own id
            // nothing is played.
            if (_dunia.me_id >= 0) _dunia.on_efek((uint32_t)_dunia.me_id, nomor, DETIK_EFEK);
        });
    }
}

// Answers one dialog per run with the row from --pilih.
void Adegan::_opsi_dialog(const protokol::InfoDialog& d) {
    if (!_opsi.pilih || _sudah_pilih) return;
    const int n = *_opsi.pilih;
    // A menu that is too short leaves _sudah_pilih unset, so a later dialog can still be answered:
    // with n = 3 a menu of two rows is passed over and the next one with three or more is used.
    if ((int)d.menu.size() < n) return;
    // Marked when the answer is queued, not when it is sent, so a second dialog arriving within
    // the 1.5 s wait gets no answer.
    _sudah_pilih = true;
    const uint32_t npc = d.npc;
    // The list counts from 0 but send_menu is given the row counted from 1: n = 1 logs menu[0] and
    // sends 1. Id and text are copied because d is only a reference.
    const std::string teks = d.menu[(size_t)n - 1];
    _nanti(TUNGGU_PILIH, [this, npc, n, teks] {
        mesin::log_line(mesin::strf("[uji] pilih baris %d: %s", n, teks.c_str()));
        _client.send_menu(npc, n);
    });
}

}  // namespace sesi
