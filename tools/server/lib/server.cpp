/*
 * Runs the server's round: accept connections, hand each received frame to the login or map-phase
 * handler, send keep-alives, drive the world's tick, then drop the connections marked as closed. A
 * map command goes from _ronde through _on_peta, which checks who owns the character and deciphers
 * the data, to _perintah, which checks the length, logs and calls a handler. Handlers change the
 * world state first and then tell the clients, through _kirim for one player or _siar and the
 * _kabar methods for those in range. Each player's terlihat set records what that client has been
 * told about, so it must change together with the appear and vanish messages. A character and its
 * connection point at each other (s.pemain and p.s), and both ends are checked before either is
 * trusted.
 */
#include "server/lib/server.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "mesin/clock.h"
#include "mesin/log.h"
#include "data/lib/katalog.h"
#include "mesin/crc_peta.h"
#include "mesin/files.h"

namespace server {

using protokol::QvBaca;

namespace {

// Both tables are indexed by arah: 0 is y-1, 1 is x+1, 2 is y+1, 3 is x-1. A step with arah 1 from
// (10,5) therefore ends on (11,5). Values from a client must be brought into 0..3 before they
// index these.
const int DX[4] = {0, 1, 0, -1};
const int DY[4] = {-1, 0, 1, 0};

// Names of the client's map-phase commands for the log.
const char* nama_perintah(int op) {
    // This table is also the gate for commands: _perintah logs and ignores an opcode that yields
    // nullptr here before it reaches its switch. A new command needs an entry here as well as a
    // case there.
    switch (op) {
        case 5: return "chunk";
        case 6: return "jalan+kotak";
        case 7: return "pungut";
        case 8: return "buang";
        case 13: return "abaikan";
        case 14: return "ucap";
        case 15: return "sihir";
        case 17: return "hadap";
        case 18: return "pegang";
        case 19: return "serang";
        case 23: return "lempar";
        case 24: return "daftar_pemain";
        case 25: return "bisik";
        case 26: return "makan";
        case 27: return "pengaturan";
        case 28: return "pakai";
        case 29: return "emosi";
        case 31: return "lepas";
        case 32: return "buka";
        case 36: return "buang_emas";
        case 41: return "beri_barang";
        case 42: return "beri_emas";
        case 45: return "minta";
        case 46: return "grup_undang";
        case 48: return "pindah";
        case 50: return "jalan";
        case 56: return "segarkan";
        case 57: return "menu";
        case 58: return "dialog";
        case 59: return "papan";
        case 67: return "klik";
        case 74: return "tukar";
        case 79: return "profil_kosong";
        case 107: return "kreasi";
        case 117: return "keep_alive";
        case 119: return "teman";
        default: return nullptr;
    }
}

// The objects-message record of a creature, non-player character or ground item.
ObjekPesan objek_dari(const Entitas& e) {
    ObjekPesan o;
    o.x = e.x;
    o.y = e.y;
    o.id = e.id;
    // Any kind other than NPC and BARANG is sent as MOB, so a new entity kind would reach the
    // client as a creature unless it is given a branch here.
    o.jenis = e.jenis == JenisEntitas::NPC      ? ObjekPesan::Jenis::NPC
              : e.jenis == JenisEntitas::BARANG ? ObjekPesan::Jenis::ITEM
                                                : ObjekPesan::Jenis::MOB;
    o.rupa = e.rupa;
    o.warna = e.warna;
    o.arah = e.arah;
    return o;
}

// The cell values of a rectangle inside the map, row by row, three per cell.
std::vector<uint16_t> nilai_sel(const PetaServer& m, int x0, int y0, int w, int h) {
    // The rectangle must already be cut to the map, because the index y * w + x is not checked; in
    // a map 20 cells wide, cell (3,2) is index 43. The row-by-row order matters twice: it is the
    // order sent to the client and the order the checksum runs over.
    std::vector<uint16_t> nilai;
    nilai.reserve((size_t)w * h * 3);
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            for (size_t k = 0; k < 3; ++k) nilai.push_back(m.sel[(size_t)y * m.w + x][k]);
    return nilai;
}

// The checksum routine works on 32-bit values, so the cells are widened first; the cell values
// themselves do not change.
int crc_nilai(std::span<const uint16_t> nilai) {
    std::vector<int32_t> n32(nilai.begin(), nilai.end());
    return mesin::crc_peta(n32);
}

}  // namespace

Server::Server() = default;
// Stopping here means that players still connected are saved even if nobody called berhenti. After
// an explicit stop the second run finds empty lists.
Server::~Server() { berhenti(); }

// Loads the key, accounts, boards and world before any port is opened, so no client can connect to
// a half-loaded server. Returns false if the state folder or one of the ports cannot be used.
bool Server::mulai(const PengaturanServer& p) {
    _p = p;
    _kunci = protokol::QvKunci::dari_pengaturan();
    if (!_akun.muat(_p.state)) {
        mesin::log_line("[server] folder keadaan tidak bisa ditulis: " + mesin::path_to_utf8(_p.state));
        return false;
    }
    _papan.muat(_p.state);
    _dunia.muat(_p.data, _p.skenario, _p.jumlah_server_peta);
    // The address put into redirects: the one listened on (loopback unless told otherwise).
    unsigned a = 127, b = 0, c = 0, d = 1;
    if (std::sscanf(_p.host.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d) == 4 && a < 256 && b < 256 && c < 256 &&
        d < 256)
        _ip = a << 24 | b << 16 | c << 8 | d;
    if (_ip == 0) _ip = 0x7F000001;  // listening on every address: redirects name loopback
    if (!_login.listen(_p.port, _p.host)) {
        mesin::log_line(mesin::strf("[server] port login %d tidak bisa dibuka di %s", _p.port, _p.host.c_str()));
        return false;
    }
    // At least one map server is opened, whatever the settings say. Map server k listens on the
    // login port plus k, so login port 7000 gives 7001 for the first. With login port 0 each
    // listener asks for port 0 as well, and the system picks free ports, which the log line below
    // reports.
    for (int k = 1; k <= std::max(1, _p.jumlah_server_peta); ++k) {
        auto l = std::make_unique<mesin::TcpListener>();
        int port = _p.port == 0 ? 0 : _p.port + k;
        if (!l->listen(port, _p.host)) {
            mesin::log_line(mesin::strf("[server] port server peta %d tidak bisa dibuka", port));
            return false;
        }
        _peta.push_back(std::move(l));
    }
    std::string peta;
    for (int k = 1; k <= (int)_peta.size(); ++k) peta += mesin::strf(" peta#%d=%d", k, port_peta(k));
    mesin::log_line(mesin::strf("[server] login %s:%d%s", _p.host.c_str(), port_login(), peta.c_str()));
    _detak_ms = mesin::Clock::msec();
    return true;
}

// Players leave the world, and are saved, while all connections still exist, because leaving sends
// messages to the other players. The connection list is cleared after that loop for the same
// reason.
void Server::berhenti() {
    for (auto& s : _sambungan) {
        if (s->pemain)
            if (Pemain* p = _dunia.cari_pemain(s->pemain)) _keluar_dunia(*p);
        s->tutup("server berhenti");
    }
    _sambungan.clear();
    _login.close();
    _peta.clear();
}

// Repeats rounds until one has done something or the timeout has passed; a timeout of 0 or less
// runs exactly one round. Under a manual clock it also returns after one round, since waiting here
// would not make that clock advance.
void Server::poll(int timeout_ms) {
    const int64_t akhir = mesin::Clock::msec() + timeout_ms;
    while (true) {
        bool ada = _ronde();
        if (ada || timeout_ms <= 0 || mesin::Clock::is_manual() || mesin::Clock::msec() >= akhir) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool Server::_ronde() {
    _terima();
    bool ada = false;
    // Connections are only marked as closed while frames are handled and are erased in the last
    // loop, so the reference s and the index stay valid during the handlers.
    for (size_t i = 0; i < _sambungan.size(); ++i) {
        Sambungan& s = *_sambungan[i];
        s.pump();
        Bytes f;
        // Frames that arrived before the client closed its side are still carried out, which is
        // why that one reason does not end the loop. It is matched by its text, so the wording
        // must stay the same as where it is set. With any other reason the rest of the buffer is
        // left unread.
        while (!s.putus() || s.alasan() == "ditutup klien") {
            if (!s.ambil(f)) break;
            ada = true;
            if (s.jenis() == Sambungan::Jenis::LOGIN) _on_login(s, f);
            else _on_peta(s, f);
        }
    }
    // The clock is read after the frames are handled, so an answer received in this round has
    // already cleared its keep-alive before the limits are tested.
    const int64_t now = mesin::Clock::msec();
    for (auto& s : _sambungan) {
        if (!s->putus()) _batas_login(*s, now);
        if (!s->putus()) _keep_alive(*s, now);
    }
    _detak(now);
    // The index moves on only when nothing was erased, because erasing shifts the next connection
    // into the same slot. _lepas must run before the erase, as it still needs the connection to
    // find the player and to log the reason.
    for (size_t i = 0; i < _sambungan.size();) {
        if (_sambungan[i]->putus()) {
            _lepas(*_sambungan[i]);
            _sambungan.erase(_sambungan.begin() + (long)i);
            ada = true;
        } else {
            ++i;
        }
    }
    return ada;
}

void Server::_terima() {
    // Index 0 is the login listener and k is map server k, stored at _peta[k - 1]. The same k
    // becomes the connection's server number.
    for (size_t k = 0; k <= _peta.size(); ++k) {
        mesin::TcpListener& l = k == 0 ? _login : *_peta[k - 1];
        while (auto st = l.accept()) {
            // When the table is full, an old connection without a player is given up first; the
            // new one is refused if every connection has a player.
            if (_sambungan.size() >= MAKS_SAMBUNGAN && !_beri_tempat()) {
                st->close();
                mesin::log_line("[server] terlalu banyak sambungan, yang baru ditolak");
                continue;
            }
            auto s = std::make_unique<Sambungan>(std::move(st), k == 0 ? Sambungan::Jenis::LOGIN : Sambungan::Jenis::PETA,
                                                 (int)k, _nomor_berikut++, _kunci);
            s->dibuka_ms = mesin::Clock::msec();
            _log(*s, k == 0 ? std::string("sambungan baru ke server login")
                            : mesin::strf("sambungan baru ke server peta #%zu", k));
            _sambungan.push_back(std::move(s));
        }
    }
}

bool Server::_beri_tempat() {
    // The table is in the order of arrival, so the first one found is the
    // oldest. A player's connection is never given up for a stranger's.
    auto it = std::find_if(_sambungan.begin(), _sambungan.end(), [](const auto& s) { return s->pemain == 0; });
    if (it == _sambungan.end()) return false;
    (*it)->tutup("tempat diberikan ke sambungan baru");
    // The reason is set before this call because _lepas logs it. With pemain at 0 no character is
    // touched.
    _lepas(**it);
    _sambungan.erase(it);
    return true;
}

void Server::_batas_login(Sambungan& s, int64_t now) {
    // The limit covers login and map connections alike and ends once a player is attached or the
    // login server has answered. With a limit of 30 seconds, a connection is closed from 30000 ms
    // after it was taken in.
    if (s.pemain || s.sudah_dijawab) return;
    const int detik = _p.skenario.batas_login_detik;
    if (now - s.dibuka_ms >= (int64_t)detik * 1000) s.tutup(mesin::strf("belum masuk setelah %d detik", detik));
}

void Server::_log(const Sambungan& s, const std::string& teks) const {
    std::string baris = mesin::strf("[server] #%llu ", (unsigned long long)s.nomor());
    baris += teks;
    mesin::log_line(baris);
}

void Server::_lepas(Sambungan& s) {
    if (s.pemain) {
        // The character is touched only if it still points at this connection. If it has since
        // been attached to a newer one, the end of the old one must not remove it from the world.
        if (Pemain* p = _dunia.cari_pemain(s.pemain); p && p->s == &s) {
            // On the way to another map server the character waits for its new connection.
            if (p->pindah) p->s = nullptr;
            else _keluar_dunia(*p);
        }
    }
    _log(s, "diputus: " + s.alasan());
}

// Sends the frames the scenario lists for this stage, in their order, and closes the connection if
// the scenario ends it here. Without a cipher given, a map connection uses kirim and a login
// connection sends plain frames. The repeat loop stops as soon as the connection is marked as
// closed.
void Server::_tahap(Sambungan& s, const std::string& tahap) {
    for (const FrameSkenario& f : _p.skenario.kirim) {
        if (f.tahap != tahap) continue;
        std::string sandi = f.sandi.empty() ? (s.jenis() == Sambungan::Jenis::PETA ? "tabel" : "polos") : f.sandi;
        for (int i = 0; i < f.jumlah && !s.putus(); ++i) {
            if (sandi == "polos") s.kirim_polos(f.op, f.data);
            else if (sandi == "statis") s.kirim_statis(f.op, f.data);
            else s.kirim(f.op, f.data);
        }
        _log(s, mesin::strf("skenario: %d x bingkai %d pada tahap %s", f.jumlah, f.op, tahap.c_str()));
    }
    if (_p.skenario.tutup == tahap) {
        _log(s, "skenario: sambungan ditutup pada tahap " + tahap);
        s.tutup("skenario menutup pada tahap " + tahap);
    }
}

// --- map phase ---------------------------------------------------------------

void Server::_on_peta(Sambungan& s, const Bytes& frame) {
    const int op = frame[3];
    // Until a character is attached, every frame on a map connection is treated as part of the map
    // login, whatever its opcode.
    if (!s.pemain) {
        _on_login_peta(s, frame);
        return;
    }
    Pemain* p = _dunia.cari_pemain(s.pemain);
    // Covers both a character that has left the world and one that now belongs to another
    // connection; in either case this connection may no longer act for it.
    if (!p || p->s != &s) {
        s.tutup("pemain tidak ada lagi");
        return;
    }
    if (frame.size() < 8) {
        s.tutup(mesin::strf("bingkai %d terlalu pendek", op));
        return;
    }
    Bytes isi = s.buka(frame);
    // Offsets as the client wrote them: 0 is the first data byte.
    QvBaca d(isi);
    _perintah(s, *p, op, d);
}

void Server::_perintah(Sambungan& s, Pemain& p, int op, const QvBaca& d) {
    const char* nama = nama_perintah(op);
    if (!nama) {
        _log(s, mesin::strf("perintah tak dikenal %d (%zu byte), diabaikan", op, d.size()));
        return;
    }
    // Must pass before a field is read with *, since the readers return an optional that is empty
    // past the end of the data. The size covers the fixed fields: opcode 6 needs 15 bytes because
    // its last one is a 16-bit value at offset 13.
    auto butuh = [&](size_t n) {
        if (d.size() >= n) return true;
        s.tutup(mesin::strf("perintah %s terlalu pendek (%zu byte)", nama, d.size()));
        return false;
    };
    // Every command but the keep-alive answer and chunk requests is logged here with its fields.
    auto log = [&](const std::string& rinci) {
        std::string b = mesin::strf("%s: %s", p.nama.c_str(), nama);
        if (!rinci.empty()) b += " " + rinci;
        _log(s, b);
    };
    // The character is already saved and the client redirected, so further commands must not
    // change it. Keep-alive answers still pass, since otherwise a request in flight would time out
    // and close the connection.
    if (p.pindah && op != 117) return;  // on the way to another map server
    switch (op) {
        case 5:
            if (!butuh(9)) return;
            _on_chunk(s, p, d);
            return;
        case 50:
        case 6:
            if (!butuh(op == 6 ? 15 : 7)) return;
            log(mesin::strf("arah=%u dari=%u,%u", *d.u8(0), *d.u16(3), *d.u16(5)));
            _on_jalan(p, d);
            // Opcode 6 is a step with a strip of cells to check appended, so the step is carried
            // out first, by the same code as opcode 50.
            if (op == 6) _cek_kotak(p, d);
            return;
        case 17:
            if (!butuh(1)) return;
            log(mesin::strf("arah=%u", *d.u8(0)));
            _on_hadap(p, d);
            return;
        case 19:
            log("");
            _on_serang(p);
            return;
        case 67:
            if (!butuh(5)) return;
            log(mesin::strf("id=%u", *d.u32(1)));
            _on_klik(p, *d.u32(1));
            return;
        case 28:
        case 26:
        case 18:
            if (!butuh(1)) return;
            log(mesin::strf("slot=%u", *d.u8(0)));
            // Three opcodes share one handler; the last argument tells it whether the command was
            // opcode 26.
            _on_pakai(p, (int)*d.u8(0), op == 26);
            return;
        case 23:
            if (!butuh(2)) return;
            log(mesin::strf("slot=%u", *d.u8(1)));
            _pemberitahuan(p, "There is nothing to throw at.");
            return;
        case 8:
            if (!butuh(2)) return;
            log(mesin::strf("slot=%u semua=%u", *d.u8(0), *d.u8(1)));
            _on_buang(p, (int)*d.u8(0), *d.u8(1) != 0);
            return;
        case 41:
            if (!butuh(2)) return;
            log(mesin::strf("slot=%u semua=%u", *d.u8(0), *d.u8(1)));
            _on_beri_barang(p, (int)*d.u8(0), *d.u8(1) != 0);
            return;
        case 42:
        case 36:
            if (!butuh(4)) return;
            log(mesin::strf("jumlah=%u", *d.u32(0)));
            if (op == 42) _on_beri_emas(p, *d.u32(0));
            else _on_buang_emas(p, *d.u32(0));
            return;
        case 48:
            if (!butuh(3)) return;
            log(mesin::strf("jenis=%u dari=%u ke=%u", *d.u8(0), *d.u8(1), *d.u8(2)));
            _on_pindah(p, (int)*d.u8(0), (int)*d.u8(1), (int)*d.u8(2));
            return;
        case 7:
            if (!butuh(1)) return;
            log(mesin::strf("jenis=%u", *d.u8(0)));
            _on_pungut(p, (int)*d.u8(0));
            return;
        case 27:
            if (!butuh(3)) return;
            log(mesin::strf("%u,%u,%u", *d.u8(0), *d.u8(1), *d.u8(2)));
            _on_pengaturan(p, (int)*d.u8(0), (int)*d.u8(1), (int)*d.u8(2));
            return;
        case 29:
            if (!butuh(1)) return;
            log(mesin::strf("nomor=%u", *d.u8(0)));
            // The remainder keeps the client's number within 14 actions, 11 to 24: number 3 gives
            // 14, and number 15 wraps round to 12.
            _siar(p.peta, p.x, p.y, op::AKSI, pesan::aksi(p.id, 11 + (int)(*d.u8(0) % 14), 100));
            return;
        case 79:
            log("");
            return;
        case 24:
            log("");
            _on_daftar_pemain(p);
            return;
        case 45:
            if (!butuh(1)) return;
            log(mesin::strf("jenis=%u", *d.u8(0)));
            _on_minta(p, (int)*d.u8(0));
            return;
        case 46: {
            if (!butuh(1)) return;
            // The length stands in byte 0 and the text follows from byte 1. Opcodes 13 and 14 have
            // one more byte in front, so their length is at 1 and their text at 2.
            std::string n = d.teks(1, *d.u8(0));
            log("nama=" + n);
            _on_grup_undang(p, n);
            return;
        }
        case 31:
            if (!butuh(1)) return;
            log(mesin::strf("bagian=%u", *d.u8(0)));
            _on_lepas(p, (int)*d.u8(0));
            return;
        case 15:
            if (!butuh(1)) return;
            log(mesin::strf("slot=%u (%zu byte)", *d.u8(0), d.size()));
            _on_sihir(p, d);
            return;
        case 32:
            log("");
            _pemberitahuan(p, "There is no door to open here.");
            return;
        case 56:
            log("");
            _kirim_peta(p);
            return;
        case 13: {
            if (!butuh(2)) return;
            std::string n = d.teks(2, *d.u8(1));
            log(mesin::strf("%s %s", *d.u8(0) == 2 ? "tambah" : "hapus", n.c_str()));
            _on_abaikan(p, *d.u8(0) == 2, n);
            return;
        }
        case 119: {
            if (!butuh(1)) return;
            const std::vector<std::string> teman = _baca_teman(d);
            std::string daftar;
            for (const std::string& n : teman) daftar += (daftar.empty() ? "" : ",") + n;
            log(mesin::strf("jumlah=%u nama=%s", *d.u8(0), daftar.c_str()));
            _on_teman(p, teman);
            return;
        }
        case 74:
            if (!butuh(5)) return;
            log(mesin::strf("jenis=%u mitra=%u", *d.u8(0), *d.u32(1)));
            _on_tukar(p, d);
            return;
        case 58:
            if (!butuh(9)) return;
            log(mesin::strf("jenis=%u npc=%u pilihan=%u", *d.u8(0), *d.u32(1), *d.u8(8)));
            _on_dialog(p, d);
            return;
        case 57:
            if (!butuh(5)) return;
            log(mesin::strf("jenis=%u npc=%u", *d.u8(0), *d.u32(1)));
            _on_menu(p, d);
            return;
        case 59:
            if (!butuh(1)) return;
            log(mesin::strf("jenis=%u", *d.u8(0)));
            _on_papan(p, d);
            return;
        case 14:
            if (!butuh(2)) return;
            log(mesin::strf("jenis=%u teks=\"%s\"", *d.u8(0), d.teks(2, *d.u8(1)).c_str()));
            _on_ucap(p, d);
            return;
        case 25:
            if (!butuh(2)) return;
            // The log names the receiver of a whisper but not its text, unlike ordinary speech
            // above.
            log("ke=" + d.teks(1, *d.u8(0)));
            _on_bisik(p, d);
            return;
        case 107:
            // No length is demanded here, so the log falls back to 0 for empty data and the
            // handler gets the data as it came.
            log(mesin::strf("bahan=%u", d.u8(0).value_or(0)));
            _on_kreasi(p, d);
            return;
        case 117:
            _on_jawab_keep_alive(s, d);
            return;
        default:
            return;
    }
}

// Answers a request for a rectangle of cells. A checksum of 0 means the client has nothing to
// compare and always gets the cells; any other value is a validation, answered only when the
// server's cells differ.
void Server::_on_chunk(Sambungan& s, Pemain& p, const QvBaca& d) {
    const int x0 = (int)*d.u16(0), y0 = (int)*d.u16(2), w = (int)*d.u8(4), h = (int)*d.u8(5);
    const int crc = (int)*d.u16(7);
    PetaServer* m = _dunia.peta(p.peta);
    const bool validasi = crc != 0;
    _log(s, mesin::strf("%s: %s %d,%d %dx%d crc=%d", p.nama.c_str(), validasi ? "validasi" : "chunk", x0, y0, w, h,
                        crc));
    if (_p.skenario.diam_chunk) return;
    if (!m || w < 1 || h < 1 || w > 17 || h > 19 || x0 >= m->w || y0 >= m->h) {
        // Outside the map: answered with the empty rectangle so the client moves on.
        _kirim(p, op::SEL, pesan::sel(x0, y0, 0, 0, {}));
        return;
    }
    // A rectangle reaching past the edge is cut to the map: x0 = 40 and w = 17 on a map 50 wide
    // leave 10 columns. The checksum is taken over the cut rectangle, and the reply carries the
    // cut size.
    const int ww = std::min(w, m->w - x0), hh = std::min(h, m->h - y0);
    std::vector<uint16_t> nilai = nilai_sel(*m, x0, y0, ww, hh);
    if (validasi) {
        if (crc_nilai(nilai) == crc) return;  // the client's chunk is right
        _log(s, mesin::strf("%s: potongan %d,%d berbeda, dikirim", p.nama.c_str(), x0, y0));
    }
    _kirim(p, op::SEL, pesan::sel(x0, y0, ww, hh, nilai));
}

void Server::_cek_kotak(Pemain& p, const QvBaca& d) {
    // The strip a step brings into view, with the client's checksum of it
    // (0 while the client lacks some of its cells: the transfer brings those).
    const int x0 = (int)*d.u16(7), y0 = (int)*d.u16(9), w = (int)*d.u8(11), h = (int)*d.u8(12);
    const int crc = (int)*d.u16(13);
    PetaServer* m = _dunia.peta(p.peta);
    // The area is limited to 323, which is the 17 x 19 of the largest chunk, rather than each
    // side, since a strip is long and thin. Unlike a chunk request, a strip that is invalid or has
    // no checksum gets no reply, because the client is not waiting for one.
    if (!m || crc == 0 || w < 1 || h < 1 || w * h > 323 || x0 >= m->w || y0 >= m->h) return;
    const int ww = std::min(w, m->w - x0), hh = std::min(h, m->h - y0);
    std::vector<uint16_t> nilai = nilai_sel(*m, x0, y0, ww, hh);
    if (crc_nilai(nilai) == crc) return;
    _log(*p.s, mesin::strf("%s: kotak %d,%d %dx%d berbeda, dikirim", p.nama.c_str(), x0, y0, ww, hh));
    _kirim(p, op::SEL, pesan::sel(x0, y0, ww, hh, nilai));
}

// Brings a newly entered player up to date: the map first, then numbers, bag and spells. The
// scenario stage runs last, so its frames, or its closing of the connection, come after the normal
// entry messages.
void Server::_masuk_dunia(Sambungan& s, Pemain& p) {
    _kirim_peta(p);
    _kirim_angka(p);
    _kirim_semua_tas(p);
    _kirim_sihir(p);
    _pemberitahuan(p, "Welcome to " + std::string(_dunia.peta(p.peta) ? _dunia.peta(p.peta)->nama : "Pelwyn") + ".");
    _tahap(s, "masuk");
}

void Server::_kirim_peta(Pemain& p) {
    PetaServer* m = _dunia.peta(p.peta);
    if (!m) return;
    // The client forgets every entity at a map announcement.
    p.terlihat.clear();
    _kirim(p, op::MAP_INFO, pesan::map_info(m->id, m->w, m->h, m->nama));
    _kirim(p, op::POSISI, pesan::posisi(p.x, p.y));
    _kirim(p, op::PEMAIN, _rekaman_pemain(p));
    _kirim(p, op::SUARA, pesan::musik(m->musik));
    _segarkan_pandang(p);
}

void Server::_on_hadap(Pemain& p, const QvBaca& d) {
    if (p.mati()) return;
    // The remainder keeps arah usable as an index into DX and DY; a value of 6 becomes 2.
    p.arah = (int)(*d.u8(0) % 4);
    _siar(p.peta, p.x, p.y, op::HADAP, pesan::hadap(p.id, p.arah), p.id);
}

void Server::_on_jalan(Pemain& p, const QvBaca& d) {
    const int arah = (int)*d.u8(0);
    const int dari_x = (int)*d.u16(3), dari_y = (int)*d.u16(5);
    PetaServer* m = _dunia.peta(p.peta);
    if (!m) return;
    // The client states the cell it steps from, and the step counts only if that is where the
    // server has the player. A second step sent before the client learned of a refusal starts from
    // the wrong cell and is refused too.
    if (arah > 3 || p.mati() || dari_x != p.x || dari_y != p.y) {
        // Out of step with the server: put the client back where the player stands.
        _kirim(p, op::POSISI, pesan::posisi(p.x, p.y));
        return;
    }
    const int nx = p.x + DX[arah], ny = p.y + DY[arah];
    // The turn is kept even if the way is blocked: the client is put back on its cell and the
    // others are told the new facing.
    p.arah = arah;
    if (m->tembok(nx, ny) || _dunia.terisi(p.peta, nx, ny, p.id)) {
        _kirim(p, op::POSISI, pesan::posisi(p.x, p.y));
        _siar(p.peta, p.x, p.y, op::HADAP, pesan::hadap(p.id, p.arah), p.id);
        return;
    }
    // The position changes before any message goes out, because _kabar_gerak looks up the new cell
    // itself and takes the old one as arguments. The warp check comes last, as it may move the
    // player to another map.
    p.x = nx;
    p.y = ny;
    _kirim(p, op::LANGKAH_SENDIRI, pesan::langkah_sendiri(arah, dari_x, dari_y));
    _kabar_gerak(p.id, dari_x, dari_y, arah);
    _segarkan_pandang(p);
    _cek_warp(p);
}

void Server::_cek_warp(Pemain& p) {
    for (const data::Warp& w : _dunia.asal().warp) {
        if (w.peta != p.peta || w.x != p.x || w.y != p.y) continue;
        _log(*p.s, mesin::strf("%s: warp ke peta %d (%d,%d)", p.nama.c_str(), w.ke_peta, w.ke_x, w.ke_y));
        // Sent before the move, so that it reaches those around the cell the player is leaving.
        _siar(p.peta, p.x, p.y, op::SUARA, pesan::suara(9, 100));
        _pindah_peta(p, w.ke_peta, w.ke_x, w.ke_y);
        // Stops at the first match: the player now stands elsewhere, and going on would compare
        // the remaining warps with the arrival cell and could chain a second jump.
        return;
    }
}

void Server::_pindah_peta(Pemain& p, int peta, int x, int y) {
    PetaServer* m = _dunia.peta(peta);
    if (!m || !p.s) return;
    // Trades are settled before the character can be saved below, since saving writes the bag
    // alone.
    if (p.tukar) _batal_tukar(p, "Trade cancelled.");
    p.peta = peta;
    auto [bx, by] = _dunia.petak_bebas(peta, x, y);
    p.x = bx;
    p.y = by;
    p.dialog_npc = 0;
    // Works after the position has changed because it goes by the terlihat sets and not by
    // distance.
    _kabar_hilang(p.id);
    if (m->server != p.server) {
        // Another map server serves it: the client is sent there with a new token.
        _simpan_pemain(p);
        // The position saved just before is already the one on the new map. From this flag on,
        // commands are ignored, others no longer see the character, and _lepas keeps it in the
        // world when this connection ends.
        p.pindah = true;
        _log(*p.s, mesin::strf("%s: pindah ke server peta #%d", p.nama.c_str(), m->server));
        _kirim_redirect(*p.s, p.nama, m->server);
        return;
    }
    _kirim_peta(p);
    _kirim(p, op::EFEK, pesan::efek_petak(data::EFEK_WARP, 2, p.x, p.y));
    _kabar_muncul(p.id);
}

void Server::_keep_alive(Sambungan& s, int64_t now) {
    if (s.jenis() != Sambungan::Jenis::PETA || !s.pemain) return;
    // A nonzero ka_kirim_ms means a request is waiting for its answer, so there is at most one at
    // a time. ka_berikut_ms starts at 0, which makes the first request go out as soon as a player
    // is attached.
    if (s.ka_kirim_ms && now - s.ka_kirim_ms > (int64_t)KEEP_ALIVE_BATAS_DETIK * 1000) {
        s.tutup("keep-alive tidak dijawab");
        return;
    }
    if (s.ka_kirim_ms || now < s.ka_berikut_ms) return;
    for (size_t i = 0; i < s.ka_isi.size(); ++i) s.ka_isi[i] = (uint8_t)(_dunia.acak() & 0xFF);
    // Zero stands for "none waiting", so a request sent at clock time 0 is stored as 1.
    s.ka_kirim_ms = now == 0 ? 1 : now;
    s.kirim(op::KEEP_ALIVE, pesan::keep_alive(s.ka_isi));
}

void Server::_on_jawab_keep_alive(Sambungan& s, const QvBaca& d) {
    if (!s.ka_kirim_ms) {
        _log(s, "keep_alive: jawaban tanpa permintaan, diabaikan");
        return;
    }
    // A valid answer repeats the eight bytes sent and then the first four of them again, 12 bytes
    // in all. The client's clock at offset 12 is optional and is only logged.
    bool cocok = d.size() >= 12;
    for (size_t i = 0; cocok && i < 8; ++i) cocok = d.u8(i) == s.ka_isi[i];
    for (size_t i = 0; cocok && i < 4; ++i) cocok = d.u8(8 + i) == s.ka_isi[i];
    if (!cocok) {
        s.tutup("jawaban keep-alive salah");
        return;
    }
    _log(s, mesin::strf("keep_alive: dijawab, jam klien %u ms", d.u32(12).value_or(0)));
    s.ka_kirim_ms = 0;
    // The pause is counted from the answer and not from the request, so a slow client is asked
    // less often.
    s.ka_berikut_ms = mesin::Clock::msec() + (int64_t)_p.skenario.keep_alive_detik * 1000;
}

void Server::_simpan_pemain(const Pemain& p) {
    DataAkun* a = _akun.cari(p.nama);
    if (!a) return;
    a->peta = p.peta;
    a->x = p.x;
    a->y = p.y;
    a->arah = p.arah;
    a->level = p.level;
    // A dead player is stored with full health, so that the next login does not start dead: one
    // who died with a maximum of 80 is saved with 80.
    a->hp = p.mati() ? p.hp_maks() : p.hp;
    a->mp = p.mp;
    a->exp = p.exp;
    a->gold = p.gold;
    a->baru = false;
    a->rupa = p.rupa;
    a->tas.clear();
    // (A trade is always cancelled before this, so nothing is held outside the bag.)
    for (const IsiTas& t : p.tas) a->tas.push_back(t);
    _akun.simpan();
}

// The trade and the group are ended while the character still exists, then it is saved, and others
// are told before it is erased. After this call p refers to a removed element and must not be
// used.
void Server::_keluar_dunia(Pemain& p) {
    if (p.tukar) _batal_tukar(p, "Trade cancelled.");
    _keluar_grup(p);
    _simpan_pemain(p);
    _kabar_hilang(p.id);
    // The id is copied because p.id lies inside the element being erased.
    const uint32_t id = p.id;
    _dunia.pemain().erase(id);
}

// --- views -------------------------------------------------------------------

void Server::_kirim(Pemain& p, int op_, const Bytes& data) {
    // Senders need not check the connection themselves: a player without one, or with one already
    // marked as closed, is skipped here.
    if (p.s && !p.s->putus()) p.s->kirim(op_, data);
}

bool Server::_terlihat(const Pemain& p, int peta, int x, int y) const {
    // Distance is the larger of the two offsets, so the view is a square: offsets 3 and -5 count
    // as 5. A player without a connection, or on the way to another server, sees nothing.
    return p.s && !p.pindah && p.peta == peta && std::max(std::abs(p.x - x), std::abs(p.y - y)) <= JANGKAUAN_PANDANG;
}

void Server::_siar(int peta, int x, int y, int op_, const Bytes& data, uint32_t kecuali) {
    for (auto& [id, q] : _dunia.pemain())
        if (id != kecuali && _terlihat(q, peta, x, y)) _kirim(q, op_, data);
}

void Server::_siar_peta(int peta, int op_, const Bytes& data) {
    // Reaches everyone on the map whatever the distance, unlike _siar.
    for (auto& [id, q] : _dunia.pemain())
        if (q.peta == peta && q.s && !q.pindah) _kirim(q, op_, data);
}

Bytes Server::_rekaman_pemain(const Pemain& p) const {
    // Works on a copy, so hiding the helmet changes what is sent and not the stored appearance.
    Rupa r = p.rupa;
    if (!p.helm_tampil) r.helm = -1;  // hidden by the player's switch (option 14)
    return pesan::pemain(p.x, p.y, p.arah, p.id, r, p.nama, p.mati() ? 1 : 0);
}

void Server::_kirim_entitas(Pemain& p, uint32_t id) {
    if (Pemain* q = _dunia.cari_pemain(id)) {
        _kirim(p, op::PEMAIN, _rekaman_pemain(*q));
        return;
    }
    Entitas* e = _dunia.cari_entitas(id);
    if (!e) return;
    const ObjekPesan o = objek_dari(*e);
    _kirim(p, op::OBJEK, pesan::objek(std::span<const ObjekPesan>(&o, 1)));
}

// Brings the client's picture in line with the world after its own player has moved: first what
// went out of view, then what came in. Entities already in terlihat are not sent again.
void Server::_segarkan_pandang(Pemain& p) {
    if (!p.s || p.pindah) return;
    std::vector<ObjekPesan> baru;
    std::vector<uint32_t> hilang;
    for (uint32_t id : p.terlihat) {
        bool masih = false;
        if (Entitas* e = _dunia.cari_entitas(id)) masih = e->ada && _terlihat(p, e->peta, e->x, e->y);
        else if (Pemain* q = _dunia.cari_pemain(id)) masih = q->s && !q->pindah && _terlihat(p, q->peta, q->x, q->y);
        // Ids are collected first and erased in a second loop, since erasing from the set while
        // walking through it would invalidate the iterator. An id that belongs to nothing any more
        // ends up here too.
        if (!masih) hilang.push_back(id);
    }
    for (uint32_t id : hilang) {
        p.terlihat.erase(id);
        _kirim(p, op::HILANG, pesan::hilang(id));
    }
    for (auto& [id, e] : _dunia.entitas()) {
        if (!e.ada || !_terlihat(p, e.peta, e.x, e.y) || p.terlihat.count(id)) continue;
        baru.push_back(objek_dari(e));
        p.terlihat.insert(id);
        // Objects go out in groups of at most 100: 250 new ones make messages of 100, 100 and 50.
        // Players follow one message each.
        if (baru.size() == 100) {
            _kirim(p, op::OBJEK, pesan::objek(baru));
            baru.clear();
        }
    }
    if (!baru.empty()) _kirim(p, op::OBJEK, pesan::objek(baru));
    for (auto& [id, q] : _dunia.pemain()) {
        if (id == p.id || !q.s || q.pindah || !_terlihat(p, q.peta, q.x, q.y) || p.terlihat.count(id)) continue;
        p.terlihat.insert(id);
        _kirim(p, op::PEMAIN, _rekaman_pemain(q));
    }
}

bool Server::_tempat(uint32_t id, int& peta, int& x, int& y) {
    if (Entitas* e = _dunia.cari_entitas(id)) {
        peta = e->peta, x = e->x, y = e->y;
        return true;
    }
    if (Pemain* q = _dunia.cari_pemain(id)) {
        peta = q->peta, x = q->x, y = q->y;
        return true;
    }
    return false;
}

void Server::_kabar_muncul(uint32_t id) {
    int peta = 0, x = 0, y = 0;
    if (!_tempat(id, peta, x, y)) return;
    for (auto& [pid, p] : _dunia.pemain()) {
        if (pid == id || !_terlihat(p, peta, x, y)) continue;
        // Sent even if the id was already in the set, so this also refreshes the record a client
        // holds.
        p.terlihat.insert(id);
        _kirim_entitas(p, id);
    }
}

void Server::_kabar_gerak(uint32_t id, int dari_x, int dari_y, int arah) {
    int peta = 0, x = 0, y = 0;
    if (!_tempat(id, peta, x, y)) return;
    for (auto& [pid, p] : _dunia.pemain()) {
        if (pid == id || !p.s || p.pindah || p.peta != peta) continue;
        const bool lihat = _terlihat(p, peta, x, y);
        const bool tahu = p.terlihat.count(id) > 0;
        // Four cases for each watcher on the same map: in view and known gets the step, in view
        // but unknown gets the full record, known but out of view gets the removal, and neither
        // gets nothing. A step for an id the client does not know would have nothing to move.
        if (lihat && tahu) {
            _kirim(p, op::LANGKAH, pesan::langkah(id, dari_x, dari_y, arah));
        } else if (lihat) {
            p.terlihat.insert(id);
            _kirim_entitas(p, id);
        } else if (tahu) {
            p.terlihat.erase(id);
            _kirim(p, op::HILANG, pesan::hilang(id));
        }
    }
}

void Server::_kabar_hilang(uint32_t id) {
    for (auto& [pid, p] : _dunia.pemain()) {
        // Goes by what each client was told, so it does not matter where the entity is now or
        // whether it can still be looked up.
        if (pid == id || !p.terlihat.count(id)) continue;
        p.terlihat.erase(id);
        _kirim(p, op::HILANG, pesan::hilang(id));
    }
}

std::optional<int> Server::_arah_ke(int dx, int dy) const {
    // Answers only for the four neighbouring cells: (0,1) gives 2, while (0,0), (1,1) and (2,0)
    // give no direction.
    for (int a = 0; a < 4; ++a)
        if (DX[a] == dx && DY[a] == dy) return a;
    return std::nullopt;
}

}  // namespace server
