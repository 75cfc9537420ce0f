/*
 * Ties the network client, the game world, the interface and the asset readers into one running
 * session. Setup connects the client's events to the interface and the interface's requests to
 * client commands, and keeps a disconnecting function for each connection. A login replaces the
 * asset readers, then connects; each frame polls the client before the world advances. Session
 * state such as the trade partner, the retry counters and the password is shared by the handlers
 * and cleared in one place when the session ends. A session number, raised at each login and each
 * end, silences delayed actions left from an earlier session.
 */
#include "sesi/adegan.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "aset/qvassets.h"
#include "aset/qvchar.h"
#include "aset/qvefek.h"
#include "aset/qvikon.h"
#include "aset/qvikonlegenda.h"
#include "aset/qvitem.h"
#include "aset/qvmob.h"
#include "aset/qvpeta.h"
#include "aset/qvsuara.h"
#include "aset/qvtunggangan.h"
#include "mesin/app.h"
#include "mesin/input.h"
#include "mesin/log.h"
#include "mesin/settings.h"
#include "mesin/timers.h"
#include "pintasan/pintasan_pc.h"
#include "ui/antarmuka_ui.h"

namespace sesi {

namespace {

// Connects a handler and returns the function that disconnects it. That function keeps a reference
// to the signal, so it must run while the signal still exists; the destructor runs the collected
// ones.
template <typename Sig, typename Fn>
std::function<void()> sambung(Sig& sig, Fn fn) {
    const mesin::ConnectionId id = sig.connect(std::move(fn));
    return [&sig, id] { sig.disconnect(id); };
}

// A text shorter than the prefix compares unequal, so it needs no length test of its own.
bool diawali(const std::string& s, std::string_view awal) { return s.compare(0, awal.size(), awal) == 0; }

// "host:port" into the client; without a ":" (or with a port that is not a
// number) the client keeps its port.
void pakai_server(protokol::QvClient& c, const std::string& server) {
    // The last colon separates the port, so earlier colons stay part of the host.
    const size_t titik = server.rfind(':');
    if (titik == std::string::npos) {
        c.host = server;
        return;
    }
    c.host = server.substr(0, titik);
    int port = 0;
    const char* awal = server.data() + titik + 1;
    const char* akhir = server.data() + server.size();
    auto [p, ec] = std::from_chars(awal, akhir, port);
    // The port must be a number to its last character and lie between 1 and 65535. For "host:80x"
    // or "host:70000" the host is still taken, while the client's port stays as it was.
    if (ec == std::errc() && p == akhir && port > 0 && port < 65536) c.port = port;
}

const mesin::Color WARNA_TUKAR{0.7f, 1.0f, 0.8f};
const mesin::Color WARNA_PERINGATAN{1.0f, 0.8f, 0.4f};

}  // namespace

// Turns a client log line into the text shown to the player. The first matching prefix in the
// table wins, so a longer prefix must stand before a shorter one that it begins with. A line
// without a match is shown unchanged.
std::string teks_status(const std::string& baris) {
    for (const PesanLayar& p : PESAN_LAYAR) {
        if (diawali(baris, p.awal)) return p.layar;
    }
    return baris;
}

Adegan::Adegan(dunia::Antarmuka& antarmuka, ui::PeristiwaUi& peristiwa)
    : _ui(antarmuka), _peristiwa(peristiwa), _dunia(_client, _ui), _sasaran(_dunia, _ui, _client) {}

// Disconnects the handlers so that signals which outlive the scene, such as those of the app and
// the interface, no longer call into it. Delayed actions are stopped separately, through their
// weak pointer to _hidup.
Adegan::~Adegan() {
    *_hidup = false;
    for (auto& putus : _putus) putus();
}

void Adegan::mulai(const std::vector<std::string>& args, mesin::App* app) {
    // On a phone the system back request would quit in the middle of a
    // game: from now on it closes the interface's topmost layer. The screen
    // stays on while the game runs.
    _app = app;
    // The scene also runs without an app; the back request, the screen and the clear colour are
    // then left alone.
    if (app) {
        app->set_back_quits(false);
        _putus.push_back(sambung(app->back_requested, [this] { _ui.tutup_lapis_teratas(); }));
        app->set_keep_screen_on(true);
        app->set_clear_color(mesin::colors::black);
    }
    // The client and both wiring tables exist before anything can log in.
    _siapkan_klien();
    // The minimap and the full map read the world and wait for its tile preparation.
    _ui.pakai_peta(&_dunia, &_gambar_dunia);
    // The registration panel can show its preview before the first login.
    if (!_ui.folder_aset().empty()) _siapkan_sprite(_ui.folder_aset());
    // The command-line options last, when all they act through exists; the
    // scripted walking direction is set before "--login" starts a session.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--autowalk" && i + 1 < args.size()) {
            int d = -1;
            const std::string& a = args[i + 1];
            auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), d);
            // The direction is used only if the whole argument is a number, so "2x" is ignored.
            if (ec == std::errc() && p == a.data() + a.size()) _dunia.set_autowalk(d);
        }
    }
    _baca_opsi_uji(args);
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--login" && i + 3 < args.size()) {
            // The server is the optional fourth value after "--login". A following argument that
            // begins with "--" is the next option, and the default server is used instead. Only
            // the first complete "--login" counts.
            const bool ada_server = i + 4 < args.size() && !diawali(args[i + 4], "--");
            _mulai(args[i + 1], args[i + 2], args[i + 3], ada_server ? args[i + 4] : _ui.server_bawaan());
            break;
        }
    }
}

// Passes an input event down a fixed chain: shortcuts, arrow keys, then target selection. Each
// stage that uses the event ends the chain.
void Adegan::masukan(const mesin::InputEvent& e) {
    // Recorded before the shortcuts see the event, so the world knows the Ctrl state even when a
    // shortcut takes the key.
    if (e.type == mesin::InputType::Key) _dunia.tombol.ctrl = (e.mods & mesin::keymod::CTRL) != 0;
    // The shortcuts come before the world's own keys (walking, Escape).
    if (_pintasan && _pintasan->tangani(e)) return;
    if (e.type == mesin::InputType::Key) {
        dunia::TombolJalan& t = _dunia.tombol;
        switch (e.keycode) {
            // The keys are stored as held or not held, and release events clear them through the
            // same line. The world reads these flags when it advances.
            case mesin::key::UP: t.atas = e.pressed; return;
            case mesin::key::RIGHT: t.kanan = e.pressed; return;
            case mesin::key::DOWN: t.bawah = e.pressed; return;
            case mesin::key::LEFT: t.kiri = e.pressed; return;
            default: break;
        }
    }
    _sasaran.masukan(e);
}

// Until this is called _pintasan is null, and the places that use it skip the shortcuts.
void Adegan::pasang_pintasan(ui::AntarmukaUi& antarmuka, mesin::App* app) {
    _pintasan = std::make_unique<pintasan::PintasanPc>(_dunia, antarmuka, app);
}

void Adegan::frame(double dt) {
    // The network goes first, so the world advances with whatever has arrived since the last
    // frame.
    _client.poll();
    _dunia.frame(dt);
}

void Adegan::gambar(mesin::Canvas& c) {
    // Before a map has cells there is nothing to draw, as on the login panel.
    if (_dunia.cells.jumlah() > 0) _gambar_dunia.gambar(c);
}

void Adegan::_siapkan_sprite(const std::string& folder) {
    data_dir = folder;
    // The scene owns the preview reader and the interface gets a bare pointer to it. Replacing the
    // reader must therefore be followed by handing over the new pointer, as the next line does.
    _karakter_pratinjau = std::make_unique<aset::QvChar>(folder);
    _ui.pakai_sprite_karakter(_karakter_pratinjau.get());
}

void Adegan::_siapkan_klien() {
    // Both the start and each login come through here. A second pass would connect the handlers
    // twice, and each event would then be handled twice.
    if (_klien_siap) return;
    _klien_siap = true;
    pakai_server(_client, _ui.server_bawaan());
    // The world connects before the scene, because some handlers further down read what the
    // world's own handlers have stored.
    _dunia.sambung_klien();

    // The client's events handled by the scene root; the world connects its own.
    protokol::QvClient& c = _client;
    dunia::Antarmuka& ui = _ui;
    // Filling the array is what makes the connections, row by row. The stored functions only undo
    // them and are moved to _putus below.
    std::function<void()> tabel[] = {
        sambung(c.log_line, [this](const std::string& s) { _on_log(s); }),
        sambung(c.entered_world, [this] { _on_masuk_dunia(); }),
        sambung(c.kelas, [&ui](const std::string& n) { ui.set_kelas(n); }),
        sambung(c.info_pemain, [this, &ui](const protokol::InfoPemain& info) {
            // The body picture is looked up in the world by the player's id, since the profile
            // message itself carries no looks.
            ui.buka_info_pemain(info, _dunia.gambar_badan(info.id));
        }),
        sambung(c.grup_daftar, [&ui](const std::vector<protokol::AnggotaGrup>& a) { ui.set_grup(a); }),
        sambung(c.grup_update, [&ui](uint32_t id, const std::string& t, int64_t hp, int64_t mp) {
            ui.update_grup(id, t, hp, mp);
        }),
        sambung(c.daftar_pemain, [&ui](const std::vector<protokol::EntriPemain>& d) { ui.set_daftar_pemain(d); }),
        sambung(c.status_penuh, [&ui](const protokol::StatusPenuh& s) { ui.isi_status_karakter(s); }),
        sambung(c.popup, [&ui](const std::string& t, int w, int h) { ui.buka_popup(t, w, h); }),
        sambung(c.minitext, [this, &ui](const std::string& t) {
            mesin::log_line(mesin::strf("[server] %s", t.c_str()));
            // Auto-hunt sees each short server message as well, because the answer to a spell it
            // cast arrives in this form.
            _buru.balasan_sihir(t);
            ui.tampilkan_minitext(t);
        }),
        sambung(c.teks_layar, [&ui](const std::string& t) { ui.tampilkan_teks_layar(t); }),
        sambung(c.papan, [&ui](const protokol::InfoPapan& p) { ui.isi_papan(p); }),
        sambung(c.item_slot, [&ui](int slot, const std::optional<protokol::InfoBarang>& b) {
            // An absent item means the slot has become empty. The interface gets that too, so it
            // can clear the slot.
            mesin::log_line(mesin::strf("[tas] slot %d: %s", slot, b ? b->nama.c_str() : "kosong"));
            ui.set_barang(slot, b);
        }),
        sambung(c.spell_slot, [&ui](int slot, const std::optional<protokol::InfoSihir>& s) {
            std::string isi = s ? mesin::strf("%s (jenis %d)", s->nama.c_str(), s->jenis) : std::string("dihapus");
            mesin::log_line(mesin::strf("[sihir] slot %d: %s", slot, isi.c_str()));
            ui.set_sihir(slot, s);
        }),
        sambung(c.dialog, [this, &ui](const protokol::InfoDialog& d) {
            mesin::log_line(mesin::strf("[dialog] npc %u bentuk %s pilihan %d: %s", d.npc,
                                        d.bentuk ? protokol::nama_bentuk(*d.bentuk) : "?", (int)d.menu.size(),
                                        d.teks.c_str()));
            ui.terima_dialog(d);
            // The scripted options come after the interface, so the dialog has already been handed
            // over when they act on it.
            _opsi_dialog(d);
        }),
        sambung(c.akun_pesan, [this, &ui](const std::string& t) {
            if (_opsi.daftar) mesin::log_line("[uji] balasan server: " + t);
            ui.pesan_akun(t);
        }),
        sambung(c.suara, [this](int nomor, int volume) {
            mesin::log_line(mesin::strf("[suara] #%d volume %d", nomor, volume));
            // The sound player is created by the first login and does not exist before it.
            if (_suara) _suara->mainkan(nomor, volume);
        }),
        sambung(c.musik, [this](int nomor) {
            mesin::log_line(mesin::strf("[musik] #%d", nomor));
            if (_suara) _suara->musik(nomor);
        }),
        sambung(c.terputus, [this] { _on_terputus(); }),
        sambung(c.tukar_mulai, [this, &ui](uint32_t id, const std::string& nama, int level) {
            // The partner is stored for trades begun by either side. _tukar_pemrakarsa is set only
            // by our own request, so it still tells here who started.
            _tukar_lawan = id;
            mesin::log_line(mesin::strf("[tukar] mulai dengan %s (Lv %d), kita pemrakarsa: %s", nama.c_str(), level,
                                        _tukar_pemrakarsa ? "ya" : "tidak"));
            ui.buka_tukar(nama, level, _tukar_pemrakarsa);
        }),
        sambung(c.tukar_barang, [&ui](int sisi, int, int ikon, int warna, const std::string& t) {
            ui.tambah_baris_tukar(sisi, t, ikon, warna);
        }),
        sambung(c.tukar_emas, [&ui](int sisi, int64_t jumlah) { ui.set_emas_tukar(sisi, jumlah); }),
        sambung(c.tukar_tanya_jumlah, [&ui](int slot) { ui.tanya_jumlah_tukar(slot); }),
        sambung(c.tukar_pesan, [this, &ui](const std::string& t, int jenis, int extra) {
            mesin::log_line(mesin::strf("[tukar] pesan jenis %d extra %d: %s", jenis, extra, t.c_str()));
            ui.pesan_tukar(t);
            ui.tambah_chat(t, WARNA_TUKAR);
            // Trade messages also announce the end. The text is shown first; then the partner is
            // forgotten, which makes later trade requests from the interface do nothing.
            if (protokol::QvClient::tukar_berakhir(jenis, extra)) {
                _tukar_lawan = 0;
                _tukar_pemrakarsa = false;
                ui.tutup_tukar();
            }
        }),
        sambung(c.durasi, [&ui](const std::string& n, int64_t detik) { ui.set_durasi(n, detik); }),
        sambung(c.aether, [&ui](int slot, int64_t detik) { ui.set_aether(slot, detik); }),
    };
    for (auto& baris : tabel) _putus.push_back(std::move(baris));

    // Auto-hunt: after the world's own handlers (it reads what they stored).
    dunia::Dunia& d = _dunia;
    std::function<void()> buru[] = {
        sambung(c.stats, [this](const protokol::Stats&) { _buru.cek_nyawa(); }),
        sambung(d.kena, [this](uint32_t id, int, int32_t, bool) { _buru.luka_sihir(id); }),
        sambung(d.entitas_hilang, [this](uint32_t id) { _buru.entitas_hilang(id); }),
        sambung(d.langkah_buru, [this] { _buru.langkah(); }),
    };
    for (auto& baris : buru) _putus.push_back(std::move(baris));
    _sambung_antarmuka();
}

// The interface's events and the world's actions, one row per event.
void Adegan::_sambung_antarmuka() {
    ui::PeristiwaUi& u = _peristiwa;
    dunia::Antarmuka& ui = _ui;
    protokol::QvClient& c = _client;
    std::function<void()> tabel[] = {
        sambung(u.login_requested, [this](const std::string& n, const std::string& p, const std::string& d,
                                          const std::string& s) { _mulai(n, p, d, s); }),
        sambung(u.daftar_requested, [&c, &ui](const std::string& n, const std::string& p, const protokol::Tampilan& t) {
            // A false result means that the request was not sent, and no server answer will follow
            // to explain it. The message is therefore shown here.
            if (!c.daftar(n, p, t)) ui.pesan_akun(PESAN_TAMPILAN);
        }),
        sambung(u.ganti_sandi_requested, [&c](const std::string& n, const std::string& lama, const std::string& baru) {
            c.ganti_sandi(n, lama, baru);
        }),
        sambung(u.aset_siap, [this](const std::string& folder) { _siapkan_sprite(folder); }),
        sambung(u.daftar_pemain_minta, [&c] { c.send_daftar_pemain(); }),
        sambung(u.grup_minta, [&c] { c.send_grup_minta(); }),
        sambung(u.emosi_dipilih, [&c](int n) { c.send_emosi(n); }),
        sambung(u.tunggang_diketuk, [&c] { c.send_tunggang(); }),
        sambung(u.status_diminta, [&c] { c.send_klik(F1_NPC); }),
        sambung(u.status_diminta_penuh, [&c] { c.send_minta_status(); }),
        sambung(u.beli_barang, [&c](uint32_t npc, const std::string& nama) { c.send_beli(npc, nama); }),
        sambung(u.jual_barang, [&c](uint32_t npc, int slot) { c.send_jual(npc, slot); }),
        sambung(u.lepas_semua, [this] { _lepas_semua(); }),
        sambung(u.lepas_slot, [this](int nomor) { _lepas_satu(nomor); }),
        sambung(u.papan_daftar, [&c] { c.send_papan_daftar(); }),
        sambung(u.papan_isi, [&c](int papan) { c.send_papan_isi(papan); }),
        sambung(u.papan_baca, [&c](int papan, int kiriman) { c.send_papan_baca(papan, kiriman); }),
        sambung(u.papan_tulis, [&c](int papan, const std::string& judul, const std::string& isi) {
            c.send_papan_tulis(papan, judul, isi);
        }),
        sambung(u.papan_hapus, [&c](int papan, int kiriman) { c.send_papan_hapus(papan, kiriman); }),
        sambung(u.kreasi, [&c, &ui](const std::vector<protokol::Bahan>& bahan) {
            // The crafting command is refused when a number does not fit its byte, for example
            // more than 255 ingredients. The chat then tells the player, as no reply will come.
            if (!c.send_kreasi(bahan)) ui.tambah_chat(PESAN_KREASI, WARNA_PERINGATAN);
        }),
        sambung(u.grup_undang, [&c](const std::string& nama) { c.send_grup_undang(nama); }),
        sambung(u.grup_terima_diubah, [&c] { c.send_grup_terima(); }),
        sambung(u.animasi_sihir_diubah, [this] { _dunia.samakan_sihir(true); }),
        sambung(u.bangunan_diubah, [this] { _dunia.minta_gambar_ulang(); }),
        sambung(u.cari_monster, [this] { _sasaran.cari_sasaran(dunia::JenisSasaran::MONSTER); }),
        sambung(u.cari_karakter, [this] { _sasaran.cari_sasaran(dunia::JenisSasaran::KARAKTER); }),
        sambung(u.pakai_barang, [this](int slot) { _pakai_barang(slot); }),
        sambung(u.buang_barang, [&c](int slot, bool semua) { c.send_buang_barang(slot, semua ? 1 : 0); }),
        sambung(u.drop_gold, [&c](int64_t jumlah) {
            // Amounts outside 1 to the 32-bit maximum are ignored. Casting first would turn
            // 4294967297 into 1. Giving gold, further down, caps a large amount instead.
            if (jumlah > 0 && jumlah <= UINT32_MAX) c.send_drop_gold((uint32_t)jumlah);
        }),
        sambung(u.teman_diubah, [&c](const std::vector<std::string>& daftar) { c.send_teman(daftar); }),
        sambung(u.abaikan_diubah, [&c](const std::string& nama, bool tambah) { c.send_abaikan(nama, tambah); }),
        sambung(u.pengaturan_diminta, [&c](int jenis) { c.send_pengaturan(jenis); }),
        sambung(u.pindah_barang, [&c](int dari, int ke) { c.send_pindah_barang(dari, ke); }),
        sambung(u.pindah_sihir, [&c](int dari, int ke) { c.send_pindah_sihir(dari, ke); }),
        sambung(u.pungut, [&c] { c.send_pungut(true); }),
        sambung(u.rapal, [this](int slot, int jenis, const std::string& jawaban) { _rapal(slot, jenis, jawaban); }),
        sambung(u.jawab_dialog, [this](uint32_t npc, const ui::JawabanDialog& j) { _jawab_dialog(npc, j); }),
        sambung(u.obrolan, [this](const std::string& teks, int mode, const std::string& tujuan) {
            _obrolan(teks, mode, tujuan);
        }),
        sambung(u.segarkan_diminta, [this, &c] {
            // The camera offset is dropped before the refresh is asked for, so the view is back on
            // its normal place when the answer comes.
            _dunia.geser_kamera = {};
            c.send_segarkan();
        }),
        sambung(u.attack, [this] { _serang(); }),
        sambung(u.buru_requested, [this](bool aktif) { _buru.set_buru(aktif); }),
        sambung(u.quit_requested, [this] {
            if (_app) _app->quit();
        }),
        sambung(u.keluar_permainan, [this] { _keluar_ke_login(); }),
        sambung(u.batal_sambung_ulang, [this] { _batal_sambung_ulang(); }),
        sambung(u.klik_sasaran, [&c](uint32_t id) { c.send_klik(id); }),
        sambung(u.tukar_diminta, [this, &c](uint32_t id) {
            // Partner and role are stored before the request goes out, because the handler of the
            // answer reads _tukar_pemrakarsa.
            _tukar_lawan = id;
            _tukar_pemrakarsa = true;
            c.send_tukar_mulai(id);
        }),
        sambung(u.tukar_tambah, [this, &c, &ui](int slot) {
            // The partner test comes first, so without a trade nothing is sent and no warning
            // appears. The warning is for a slot that the command refuses.
            if (_tukar_lawan && !c.send_tukar_barang(_tukar_lawan, slot)) ui.pesan_tukar(PESAN_BARANG_TUKAR);
        }),
        sambung(u.tukar_jumlah, [this, &c, &ui](int slot, int jumlah) {
            if (!_tukar_lawan || jumlah <= 0 || c.send_tukar_jumlah(_tukar_lawan, slot, jumlah)) return;
            // Reached only when a positive amount was refused during a trade. The amount is blamed
            // when it is over the limit, otherwise the slot.
            ui.pesan_tukar(jumlah > JUMLAH_TUKAR_MAKS ? PESAN_JUMLAH_TUKAR : PESAN_BARANG_TUKAR);
        }),
        sambung(u.tukar_emas_diatur, [this, &c](int64_t jumlah) {
            // Unlike an item amount, 0 is accepted here, so gold already offered can be taken
            // back.
            if (_tukar_lawan && jumlah >= 0 && jumlah <= UINT32_MAX) c.send_tukar_emas(_tukar_lawan, (uint32_t)jumlah);
        }),
        sambung(u.tukar_setuju, [this, &c] {
            if (_tukar_lawan) c.send_tukar_setuju(_tukar_lawan);
        }),
        sambung(u.tukar_batal, [this] { _tukar_batal(); }),
        // Keys, the HUD and its button editor.
        sambung(u.makan_barang, [&c](int slot) { c.send_makan(slot); }),
        sambung(u.pegang_barang, [this, &c](int slot) {
            // Wielding changes the worn items, so a fresh status is requested afterwards, as it is
            // after using or taking off an item.
            c.send_pegang(slot);
            _segarkan_perlengkapan();
        }),
        sambung(u.lempar_barang, [&c](int slot) { c.send_lempar(slot); }),
        sambung(u.beri_barang, [&c](int slot, bool semua) { c.send_beri_barang(slot, semua); }),
        sambung(u.beri_emas, [&c](int64_t jumlah) {
            if (jumlah > 0) c.send_beri_gold((uint32_t)std::min<int64_t>(jumlah, UINT32_MAX));
        }),
        sambung(u.pungut_jenis, [&c](int jenis) { c.send_pungut_jenis(jenis); }),
        sambung(u.buka_pintu, [&c] { c.send_buka(); }),

        // Bag, NPC dialogs and shops, trade, crafting.

        // Character board, spells, hotbars, the character panel.

        // Boards and mail, groups and player lists, emotes, pop-ups.
    };
    for (auto& baris : tabel) _putus.push_back(std::move(baris));
}

void Adegan::_lepas_semua() {
    // One command goes out for each equipment code, but a single delayed refresh covers them all.
    for (int kode : KODE_LEPAS) _client.send_lepas(kode);
    _segarkan_perlengkapan();
}

void Adegan::_lepas_satu(int nomor) {
    // The interface passes a position in KODE_LEPAS, not the wire code. A position outside the
    // table is ignored before it is used as an index.
    if (nomor < 0 || nomor >= (int)KODE_LEPAS.size()) return;
    _client.send_lepas(KODE_LEPAS[(size_t)nomor]);
    _segarkan_perlengkapan();
}

void Adegan::_segarkan_perlengkapan() {
    // Asking at once could return the equipment from before the change, so the request waits a
    // moment. Several quick changes each schedule their own request, and those left over at the
    // end of the session are dropped by _nanti.
    _nanti(JEDA_SEGARKAN_PERLENGKAPAN, [this] { _client.send_minta_status(); });
}

void Adegan::_pakai_barang(int slot) {
    _client.send_pakai_barang(slot);
    _segarkan_perlengkapan();
}

void Adegan::_rapal(int slot, int jenis, const std::string& jawaban) {
    // A spell that needs a target is stopped here when none is selected. Sent without one, it
    // would go out as a slot alone or with a typed answer.
    if (jenis == protokol::InfoSihir::JENIS_SASARAN && _dunia.sasaran == 0) {
        _ui.tambah_chat(PESAN_PILIH_SASARAN, WARNA_PERINGATAN);
        return;
    }
    // Other kinds pass 0 even while a target is selected, because send_sihir would prefer the
    // target and leave out the typed answer.
    _client.send_sihir(slot, jenis == protokol::InfoSihir::JENIS_SASARAN ? _dunia.sasaran : 0, jawaban);
}

// Each form of answer has its own command and must match the dialog it replies to. MENU and PESAN
// both carry a single choice but use different opcodes, and URUT adds the number of the menu.
void Adegan::_jawab_dialog(uint32_t npc, const ui::JawabanDialog& j) {
    switch (j.bentuk) {
        case ui::BentukJawab::MENU: _client.send_menu(npc, j.nilai); break;
        case ui::BentukJawab::URUT: _client.send_dialog_menu(npc, j.nilai, j.menu); break;
        case ui::BentukJawab::MASUKAN: _client.send_masukan(npc, j.teks); break;
        case ui::BentukJawab::BATAL: _client.send_batal_menu(npc); break;
        case ui::BentukJawab::PESAN: _client.send_dialog(npc, j.nilai); break;
    }
}

// Modes 0 and 1 are spoken text with the mode as its kind. Modes 2 and 3 travel as whispers to the
// reserved names "!!" and "!", and any other mode whispers to the given name.
void Adegan::_obrolan(const std::string& teks, int mode, const std::string& tujuan) {
    switch (mode) {
        case 0: _client.send_say(teks, 0); break;
        case 1: _client.send_say(teks, 1); break;
        case 2: _client.send_bisik("!!", teks); break;
        case 3: _client.send_bisik("!", teks); break;
        default: _client.send_bisik(tujuan, teks); break;
    }
}

void Adegan::_tukar_batal() {
    // Ends the trade on our side without waiting for the server's message. The command needs the
    // id, so it goes out before the id is cleared, and a second cancel stops at this test.
    if (!_tukar_lawan) return;
    _client.send_tukar_batal(_tukar_lawan);
    _tukar_lawan = 0;
    _tukar_pemrakarsa = false;
    _ui.tutup_tukar();
}

void Adegan::_serang() { _sasaran.serang(); }

void Adegan::_klik_terdekat() { _sasaran.klik_terdekat(); }

// Runs fn after a delay unless the scene or the session has ended by then. An action scheduled in
// session 4 does nothing once a logout has raised the number to 5.
void Adegan::_nanti(double detik, std::function<void()> fn) {
    std::weak_ptr<bool> hidup = _hidup;
    const int nomor = _nomor_sesi;
    mesin::Timers::main().after(detik, [this, hidup, nomor, fn = std::move(fn)] {
        // The order matters: expired() reads only the captured pointer, while _nomor_sesi belongs
        // to the scene and may be read only if the scene still exists.
        if (!hidup.expired() && _nomor_sesi == nomor) fn();
    });
}

void Adegan::_on_masuk_dunia() {
    // Coming back after a lost connection first closes the reconnect state, so the next loss
    // starts again from the first attempt.
    if (_sambung_ulang) {
        mesin::log_line(mesin::strf("[net] tersambung lagi (percobaan %d)", _coba_ulang));
        _sambung_ulang = _ulang_berjalan = false;
        _coba_ulang = 0;
        _ui.sambung_ulang_selesai();
    }
    // From here on a lost connection counts as a loss inside the game, which _on_terputus treats
    // differently from a failed login.
    _di_dunia_sesi = true;
    _coba_masuk = 0;
    _ui.masuk_dunia(char_name);
    _client.send_daftar_pemain();
    // Scripted actions start last, when the interface has already switched to the game.
    _opsi_saat_masuk();
}

// Starts a session: forgets what belonged to the last character, builds the asset readers, hands
// them out and connects. It is also used for a later login, so each step must cope with what the
// previous session left.
void Adegan::_mulai(const std::string& nama, const std::string& sandi, const std::string& folder,
                    const std::string& server) {
    // The class level and the option word were the last character's: the
    // new one's first numbers ask for its status and compare its own word.
    _dunia.lupakan_level_dan_setting();
    data_dir = folder;
    char_name = nama;
    // Kept in memory because the retries of _on_terputus and the reconnects log in with it again.
    // It is cleared when the session ends.
    _sandi = sandi;
    _di_dunia_sesi = false;
    _coba_masuk = 0;
    // A retry or scripted action still waiting for the last session does nothing.
    ++_nomor_sesi;

    // The readers of this login are handed out before the old ones go, so
    // nothing keeps pointing at a freed reader.
    auto tile = std::make_unique<aset::QvAssets>(folder);
    std::unique_ptr<aset::QvPeta> paket;
    // Without a usable map package paket stays null, and the world is given that null pointer.
    if (auto p = aset::QvPeta::muat(folder)) paket = std::make_unique<aset::QvPeta>(std::move(*p));
    auto karakter = std::make_unique<aset::QvChar>(folder);
    auto makhluk = std::make_unique<aset::QvMob>(folder);
    auto tunggangan = std::make_unique<aset::QvTunggangan>(folder);
    auto ikon_barang = std::make_unique<aset::QvItem>(folder);
    auto ikon_kelas = std::make_unique<aset::QvIkonKelas>(folder);
    auto ikon_legenda = std::make_unique<aset::QvIkonLegenda>(folder);
    auto efek = std::make_unique<aset::QvEfek>(folder);
    if (efek->siap()) mesin::log_line("[aset] sprite efek sihir siap");
    auto waktu_efek = std::make_unique<dunia::WaktuEfekQv>(*efek);

    // Bare pointers are handed out while the local owners still hold the readers. Moving the
    // owners into the members below does not change the addresses, so these pointers stay good.
    _dunia.set_aset(tile.get(), paket.get(), karakter.get(), waktu_efek.get());
    _gambar_entitas.set_aset(karakter.get(), makhluk.get(), tunggangan.get(), ikon_barang.get());
    _gambar_dunia.set_aset(tile.get(), efek.get());
    dunia::AsetAntarmuka a;
    a.ikon_barang = ikon_barang.get();
    a.sprite_makhluk = makhluk.get();
    a.ikon_kelas = ikon_kelas.get();
    a.ikon_legenda = ikon_legenda.get();
    a.sprite_karakter = karakter.get();
    a.efek = efek.get();
    a.tile = tile.get();
    _ui.pakai_aset(a);

    _tile = std::move(tile);
    _paket = std::move(paket);
    _karakter = std::move(karakter);
    _makhluk = std::move(makhluk);
    _tunggangan = std::move(tunggangan);
    _ikon_barang = std::move(ikon_barang);
    _ikon_kelas = std::move(ikon_kelas);
    _ikon_legenda = std::move(ikon_legenda);
    // The timing object was built on the old effect reader, so it is replaced before that reader
    // is freed on the next line.
    _waktu_efek = std::move(waktu_efek);
    _efek = std::move(efek);

    // The sound player is made once and prepared on each login's folder.
    if (!_suara) _suara = std::make_unique<aset::QvSuara>();
    _suara->siapkan(folder);
    _ui.pakai_suara(_suara.get());

    // The server of this login replaces the address the client was set up with.
    _siapkan_klien();
    pakai_server(_client, server);
    // Comes last, because the events that follow need the handlers and the readers prepared above.
    _client.connect_to_server(nama, sandi);
}

void Adegan::_on_log(const std::string& teks) {
    mesin::log_line("[net] " + teks);
    // The player sees the translated text, while the decisions below test the client's raw line.
    // Changing the wording on screen thus does not affect them.
    _ui.set_status(teks_status(teks));
    // While reconnecting, a refused connection or login is one failed
    // attempt, not the end of the session.
    if (_sambung_ulang && (diawali(teks, "failed to connect") || diawali(teks, "login failed"))) {
        _sambung_ulang_gagal();
        return;
    }
    if (diawali(teks, "failed to connect")) {
        _ui.gagal("Cannot connect to the server.");
    } else if (diawali(teks, "login failed") || diawali(teks, "server requested a patch")) {
        // These lines give the server's own reason, so the panel shows them as they are.
        _ui.gagal(teks);
    }
}

// Decides what a lost connection means, and the order of the tests matters. During a reconnect it
// is one failed attempt; inside the world it may start reconnecting; before the world was entered
// the login is repeated a limited number of times. In the remaining cases the session ends.
void Adegan::_on_terputus() {
    mesin::log_line("[net] sambungan terputus");
    if (_sambung_ulang) {
        _sambung_ulang_gagal();
        return;
    }
    // Reconnecting is off unless the setting turns it on, and it needs the password that is still
    // held in memory.
    if (_di_dunia_sesi && !_sandi.empty() && mesin::settings().get_bool("sambung", "ulang", false)) {
        _mulai_sambung_ulang();
        return;
    }
    // The counter returns to 0 on a new login and on entering the world, so the limit applies to
    // one attempt to get in.
    if (!_di_dunia_sesi && !_sandi.empty() && _coba_masuk < COBA_MASUK_MAKS) {
        ++_coba_masuk;
        mesin::log_line(mesin::strf("[net] putus sebelum masuk dunia, coba lagi %d/%d", _coba_masuk,
                                    COBA_MASUK_MAKS));
        _ui.set_status("Waiting for the server to close the previous session...");
        const int nomor = _nomor_sesi;
        std::weak_ptr<bool> hidup = _hidup;
        mesin::Timers::main().after(JEDA_COBA_MASUK, [this, hidup, nomor] {
            // Makes the checks of _nanti and one more: if the world has been entered in the
            // meantime, a second login would disturb the running game.
            if (hidup.expired() || _nomor_sesi != nomor || _di_dunia_sesi) return;
            _client.connect_to_server(char_name, _sandi);
        });
        return;
    }
    _akhiri_sesi("Disconnected from the server.");
    _ui.putus_koneksi();
}

void Adegan::_mulai_sambung_ulang() {
    mesin::log_line("[net] menyambung ulang");
    // What the lost session showed goes; the character and its password
    // (memory only) stay for the logins to come.
    _di_dunia_sesi = false;
    // The flags are set before putuskan(), so a disconnect event raised by it would count as part
    // of the reconnect and stop at the cleared _ulang_berjalan. The session number is left alone,
    // as the session is meant to go on.
    _sambung_ulang = true;
    _ulang_berjalan = false;
    _coba_ulang = 0;
    _client.putuskan();
    _buru.set_buru(false, dunia::Buru::PESAN_OFF);
    _tukar_lawan = 0;
    _tukar_pemrakarsa = false;
    _dunia.kosongkan_sesi();
    _dunia.minta_gambar_ulang();
    _ui.tutup_semua();
    _ui.bersihkan_sesi();
    // Comes after the cleanup, so the reconnect notice is not closed again by tutup_semua().
    _jadwalkan_sambung_ulang();
}

void Adegan::_sambung_ulang_gagal() {
    // A refused login is followed by the server closing: one failure each.
    if (!_ulang_berjalan) return;
    _ulang_berjalan = false;
    _jadwalkan_sambung_ulang();
}

void Adegan::_jadwalkan_sambung_ulang() {
    // All attempts are used up: the reconnect state is closed first, then the session ends as
    // after an ordinary loss.
    if (_coba_ulang >= SAMBUNG_ULANG_MAKS) {
        mesin::log_line("[net] menyambung ulang gagal");
        _sambung_ulang = false;
        _coba_ulang = 0;
        _ui.sambung_ulang_selesai();
        _akhiri_sesi("Disconnected from the server.");
        _ui.putus_koneksi();
        return;
    }
    // The counter is used as index before it is raised, so attempt 1 waits for the first entry.
    // The table must hold at least SAMBUNG_ULANG_MAKS delays.
    const double jeda = JEDA_SAMBUNG_ULANG[(size_t)_coba_ulang];
    ++_coba_ulang;
    _ui.sambung_ulang(_coba_ulang, SAMBUNG_ULANG_MAKS);
    mesin::log_line(mesin::strf("[net] menyambung ulang %d/%d dalam %.0f s", _coba_ulang, SAMBUNG_ULANG_MAKS, jeda));
    _nanti(jeda, [this] {
        // Entering the world clears this flag without raising the session number, so _nanti alone
        // would not stop a leftover attempt.
        if (!_sambung_ulang) return;
        // From here a failure counts against this attempt. What is left of the old connection is
        // then closed before the new login starts.
        _ulang_berjalan = true;
        _client.putuskan();
        _client.connect_to_server(char_name, _sandi);
    });
}

void Adegan::_batal_sambung_ulang() {
    // Too late a cancel, after the reconnect has succeeded or given up, must not end the session
    // that is running by then.
    if (!_sambung_ulang) return;
    mesin::log_line("[net] menyambung ulang dibatalkan");
    _sambung_ulang = _ulang_berjalan = false;
    _coba_ulang = 0;
    _ui.sambung_ulang_selesai();
    _akhiri_sesi("Disconnected from the server.");
}

void Adegan::_keluar_ke_login() { _akhiri_sesi("You have logged out."); }

// The common end of a session, reached by logout, a cancelled or exhausted reconnect and a final
// loss. It stops what could still act first, then clears the world and the interface, and last
// shows the given reason.
void Adegan::_akhiri_sesi(const std::string& pesan) {
    // Pending retries and scripted actions die with the session number.
    _di_dunia_sesi = false;
    _sambung_ulang = _ulang_berjalan = false;
    _coba_ulang = 0;
    // The password was for this session's logins only.
    _sandi.clear();
    // The number changes before the cleanup below, so a delayed action that comes due later finds
    // itself outdated. The next login raises it once more.
    ++_nomor_sesi;
    // Nothing of this session reaches the server or the speakers any more.
    _client.putuskan();
    if (_suara) _suara->hentikan();
    // Auto-hunt would go on steering the player in the next session.
    _buru.set_buru(false, dunia::Buru::PESAN_OFF);
    // A trade partner is an entity of this session's map.
    _tukar_lawan = 0;
    _tukar_pemrakarsa = false;
    // A key's question of this session is not answered in the next.
    if (_pintasan) _pintasan->batal();
    // The world forgets the session's map state; the scripted menu choice
    // may be made again in the next session.
    _dunia.kosongkan_sesi();
    // Reset so that the scripted choice works again; the other session flags have been cleared
    // above.
    _sudah_pilih = false;
    // Back to the login panel, which shows why.
    _dunia.minta_gambar_ulang();
    _ui.tutup_semua();
    _ui.bersihkan_sesi();
    _ui.set_status("");
    // The reason is set after the interface was cleaned and its status emptied, so it is what
    // remains on the login panel.
    _ui.gagal(pesan);
}

}  // namespace sesi
