/*
 * Carries a session from the first version frame to the last requested map chunk. A request stores
 * its mode and names, opens a stream and queues a frame; from then on poll() drives the work,
 * writing what waits, reading bytes, cutting them into frames and passing each to the login or the
 * map code according to _phase. A redirect replaces stream, phase and cipher table in the middle
 * of that loop, so _sambungan is compared before and after a frame to see whether the connection
 * is still the same. Map cells are fetched through a cursor over a grid of chunks, and the arrival
 * of one chunk triggers the request for the next.
 */
#include "protokol/net.h"

#include <algorithm>

#include "mesin/clock.h"
#include "mesin/crc_peta.h"
#include "mesin/log.h"
#include "mesin/settings.h"
#include "protokol/data_perintah.h"

namespace protokol {

QvClient::QvClient() : QvClient(QvKunci::dari_pengaturan()) {}

QvClient::QvClient(const QvKunci& kunci) : _kunci(kunci) {
    _buat_stream = [] { return std::make_unique<mesin::TcpStream>(); };
    _isi_tabel();
}

QvClient::~QvClient() {
    // The password does not outlive the client in freed memory.
    std::fill(password.begin(), password.end(), '\0');
    // The new password stays here after the change has been answered, so it is overwritten along
    // with the current one.
    std::fill(_sandi_baru.begin(), _sandi_baru.end(), '\0');
}

// --- session ---------------------------------------------------------------

void QvClient::connect_to_server(std::string_view name, std::string_view pw) {
    // Read when the server's greeting arrives, to pick the request, and again in _on_hasil, to
    // interpret the answer.
    _mode = "login";
    _mulai(name, pw);
}

namespace {

// The look of a registration as it goes out, absent values as 0.
DataPerintah data_tampilan(const Tampilan& t) {
    DataPerintah d;
    // The face goes out as model + 200: an absent face is model 0 and gives 200, model 55 gives
    // 255, and model 56 gives 256, which no longer fits and makes muat() false.
    d.u8(0).u8(QvClient::model_ke_wajah(t.wajah.value_or(0))).u8(t.rambut.value_or(0));
    d.u8(t.warna_wajah.value_or(0)).u8(t.warna_rambut.value_or(0)).u8(t.sex.value_or(0)).u8(0);
    d.u8(t.totem.value_or(0)).u8(0);
    return d;
}

}  // namespace

bool QvClient::daftar(std::string_view name, std::string_view pw, const Tampilan& tampilan) {
    // Refused before anything is sent: the look goes out only after the
    // server has taken the name.
    const DataPerintah rupa = data_tampilan(tampilan);
    if (!rupa.muat()) {
        mesin::log_line(mesin::strf("[net] pendaftaran tidak dikirim: nilai tampilan %lld tidak muat dalam 1 byte",
                                    (long long)rupa.tak_muat->nilai));
        return false;
    }
    _mode = "daftar";
    _langkah_daftar = "nama";
    // Kept for the second step, where _langkah_registrasi builds the same bytes again. They passed
    // muat() above, so they are sent there without another check.
    _tampilan = tampilan;
    _mulai(name, pw);
    return true;
}

void QvClient::ganti_sandi(std::string_view name, std::string_view old_pw, std::string_view new_pw) {
    _mode = "ganti";
    _sandi_baru.assign(new_pw);
    _mulai(name, old_pw);
}

void QvClient::_mulai(std::string_view name, std::string_view pw) {
    char_name.assign(name);
    password.assign(pw);
    _phase = Phase::LOGIN;
    _reset_peta();
    _buka(host, port);
    // Must follow _buka, which empties the outbox. The stream is not connected yet, so this frame
    // waits there and leads once poll() sees the connection.
    _send(QvProto::build_plain(0, VERSION_PKT));
}

// Raises no event: terputus is for a connection that was lost, not one closed on request. Raising
// _sambungan makes a _langkah that is still running leave its loop. The map state stays until the
// next _mulai.
void QvClient::putuskan() {
    if (_peer) _peer->close();
    _peer.reset();
    ++_sambungan;
    _tersambung = false;
    _outbox.clear();
    _buf.clear();
    _phase = Phase::IDLE;
}

void QvClient::_reset_peta() {
    _antre_ada = false;
    _antre_x = _antre_y = 0;
    _chunk_aktif.reset();
    _minta_terakhir.reset();
    _coba_chunk = 0;
    _sel_diminta = 0;
    _asked = false;
    // With a size of 0 by 0 every corner lies outside the map, so _on_sel drops late cells until
    // the next map announcement sets a size.
    _map_w = _map_h = 0;
}

void QvClient::_buka(const std::string& alamat, int p) {
    _peer = _buat_stream();  // the old stream goes without further events
    ++_sambungan;
    _buf.clear();
    _outbox.clear();
    _tersambung = false;
    _peer->set_no_delay(true);
    if (!_peer->connect_to(alamat, p)) log_line.emit(mesin::strf("failed to connect to %s:%d", alamat.c_str(), p));
}

void QvClient::_send(Bytes frame) {
    if (frame.empty()) return;
    if (_peer && _tersambung) {
        _peer->write(frame);  // a failed write shows as an error at the next poll
    } else {
        // Order is kept across the switch to direct writing, because _langkah empties the outbox
        // right after setting _tersambung.
        _outbox.push_back(std::move(frame));
    }
}

void QvClient::_kirim(int cmd, std::span<const uint8_t> data) {
    // One counter serves both kinds of command and wraps from 255 to 0. The first command carries
    // 1, and opening a new connection does not restart it.
    _seq = (_seq + 1) % 256;
    _send(QvProto::build(cmd, _seq, data, _table, _kunci));
}

void QvClient::_kirim_statis(int cmd, std::span<const uint8_t> data) {
    _seq = (_seq + 1) % 256;
    // The empty table marks a login-phase command: the table made from the redirect's name does
    // not exist before the first redirect.
    _send(QvProto::build(cmd, _seq, data, {}, _kunci));
}

Bytes QvClient::_credentials() const {
    DataPerintah d;
    d.teks8(QvProto::_key_bytes(char_name));
    d.teks8(QvProto::_key_bytes(password));
    // For the name "ab" and the password "xyz" this is 2, a, b, 3, x, y, z. The explicit move is
    // needed because a member of a local object is otherwise copied on return.
    return std::move(d.b);
}

void QvClient::poll() {
    int64_t t0 = mesin::Clock::usec();
    _langkah();
    waktu_poll.emit(mesin::Clock::usec() - t0);
}

void QvClient::_langkah() {
    if (!_peer) return;
    mesin::TcpStream::Status st = _peer->poll();
    if (st == mesin::TcpStream::Status::Connected) {
        _tersambung = true;
    } else if (st == mesin::TcpStream::Status::Error || (st == mesin::TcpStream::Status::None && _tersambung)) {
        // Saved before the state is cleared, since it decides between "lost" and "never came up".
        // The event comes last, so a listener can open a new connection from it without having
        // that undone here.
        bool pernah = _tersambung;
        _peer.reset();
        ++_sambungan;
        _tersambung = false;
        _buf.clear();
        _phase = Phase::IDLE;
        if (pernah) terputus.emit();
        else log_line.emit("failed to connect to the server");
        return;
    } else {
        return;  // still connecting, or a connection that could not be started
    }
    const uint64_t gen = _sambungan;

    if (!_outbox.empty()) {
        std::vector<Bytes> keluar = std::move(_outbox);
        _outbox.clear();
        for (const Bytes& f : keluar) _peer->write(f);
    }
    _kirim_validasi();
    _peer->read_available(_buf);
    _cek_chunk();

    size_t pos = 0, start = 0, len = 0;
    for (;;) {
        QvProto::Potong r = QvProto::potong(_buf, pos, start, len);
        if (r == QvProto::Potong::FRAME) {
            // The frame is copied out because deciphering works in place and a listener may clear
            // _buf, through putuskan or a new request, while the frame is still being read.
            _bingkai.assign(_buf.begin() + (long)start, _buf.begin() + (long)(start + len));
            _on_frame(_bingkai);
            // A listener (or a redirect) opened or closed a connection: the
            // rest of the buffer belonged to the old one and is gone.
            if (gen != _sambungan) return;
            continue;
        }
        // An incomplete frame stays for the next poll: with start at 16 in a buffer of 19 bytes,
        // 16 are erased and 3 remain. On any other result the frame borders are lost, so
        // everything is dropped. Erasing once, after the loop, avoids shifting the buffer for each
        // frame.
        if (r == QvProto::Potong::KURANG) _buf.erase(_buf.begin(), _buf.begin() + (long)start);
        else _buf.clear();
        break;
    }
}

void QvClient::_on_frame(std::span<uint8_t> frame) {
    if (frame.size() < 4) return;  // length 0: no opcode
    if (_phase == Phase::LOGIN) _on_login(frame);
    else _on_map(frame);
}

// --- login phase -------------------------------------------------------------

void QvClient::_on_login(std::span<uint8_t> frame) {
    const int op = frame[3];
    // Other login-phase opcodes, such as the greeting and the redirect, are read as they arrive.
    if (op == 2 || op == 111) QvProto::decrypt_di_tempat(Asal::SERVER, frame, {}, _kunci);
    QvBaca p(frame);
    switch (op) {
    case 126: {
        log_line.emit("Connected to login server");
        Bytes cred = _credentials();
        if (_mode == "daftar") {
            _kirim_statis(2, cred);
        } else if (_mode == "ganti") {
            DataPerintah d;
            d.bytes(cred);
            d.teks8(QvProto::_key_bytes(_sandi_baru));
            _kirim_statis(38, d.b);
        } else {
            _kirim_statis(3, cred);
        }
        std::fill(cred.begin(), cred.end(), 0);
        break;
    }
    case 0:
        if (p.u8(4) == 2u) log_line.emit("server requested a patch: wrong client version");
        break;
    case 2:
        _on_hasil(p);
        break;
    case 3:
        _on_redirect(p);
        break;
    default:
        break;
    }
}

void QvClient::_on_hasil(const QvBaca& p) {
    std::optional<uint32_t> code = p.u8(5);
    if (!code) return;
    // A missing length byte counts as 0 and gives an empty text, for which the branches below have
    // their own wording or stay silent.
    std::string pesan = p.teks(7, p.u8(6).value_or(0));
    if (_mode == "daftar") {
        _langkah_registrasi(*code, pesan);
    } else if (_mode == "ganti") {
        // Reset before the event: a listener may start a new request from it, and that request's
        // mode must not be overwritten afterwards.
        _mode = "login";
        if (pesan.empty()) pesan = *code == 0 ? "Password changed." : "Failed to change password.";
        akun_pesan.emit(pesan);
    } else if (*code != 0) {
        std::string line = "login failed: ";
        line += pesan;
        log_line.emit(line);
    } else if (!pesan.empty()) {
        log_line.emit(pesan);
    }
}

// Registration takes two accepted answers: the first, for the name, sends the look; the second
// ends it. A rejection leaves mode and step as they are, and the next daftar() sets both afresh.
void QvClient::_langkah_registrasi(uint32_t code, const std::string& pesan) {
    if (code != 0) {
        akun_pesan.emit(pesan.empty() ? std::string("Registration rejected by the server.") : pesan);
        return;
    }
    if (_langkah_daftar == "nama") {
        _langkah_daftar = "tampilan";
        _kirim_statis(4, data_tampilan(_tampilan).b);
    } else if (_langkah_daftar == "tampilan") {
        _langkah_daftar.clear();
        _mode = "login";
        akun_pesan.emit(pesan.empty() ? std::string("Character created. Please log in.") : pesan);
    }
}

void QvClient::_on_redirect(const QvBaca& p) {
    std::optional<uint32_t> a4 = p.u8(4), a5 = p.u8(5), a6 = p.u8(6), a7 = p.u8(7), prt = p.u16(8), k = p.u16(11);
    if (!a4 || !a5 || !a6 || !a7 || !prt || !k) {
        mesin::log_line("[net] redirect tidak lengkap, diabaikan");
        return;
    }
    // The name's length sits behind a key of variable length. With a key of 9 and a name of 5
    // bytes, that length is at 22, the name at 23 to 27 and the token at 28 to 31. All of it is
    // checked before _redirect changes, so a short frame leaves the old values whole.
    std::optional<uint32_t> n = p.u8(13 + *k);
    if (!p.ada(13, *k) || !n || !p.ada(14 + *k + *n, 4)) {
        mesin::log_line("[net] redirect tidak lengkap, diabaikan");
        return;
    }
    auto key = p.potongan(13, *k);
    auto name = p.potongan(14 + *k, *n);
    auto token = p.potongan(14 + *k + *n, 4);
    _redirect.key.assign(key.begin(), key.end());
    _redirect.name.assign(name.begin(), name.end());
    _redirect.token.assign(token.begin(), token.end());
    // The address arrives with its last part first: bytes 1, 0, 0, 127 become 127.0.0.1.
    const std::string alamat = mesin::strf("%u.%u.%u.%u", *a7, *a6, *a5, *a4);
    const int map_port = (int)*prt;
    const uint64_t gen = _sambungan;
    if (_phase == Phase::MAP) {
        // The chunks of the old map mean nothing to the new server.
        _reset_peta();
        log_line.emit(mesin::strf("moving to map server %s:%d", alamat.c_str(), map_port));
    } else {
        log_line.emit(mesin::strf("entering map server %s:%d", alamat.c_str(), map_port));
    }
    if (gen != _sambungan) return;  // a listener has already moved on
    _masuk_map_server(alamat, map_port);
}

void QvClient::_masuk_map_server(const std::string& alamat_redirect, int map_port) {
    std::string alamat = alamat_redirect;
#ifdef PELWYN_DEV
    std::string ganti = mesin::settings().get_text("akun", "peta_server");
    // Replaces the address only; the port still comes from the redirect.
    if (!ganti.empty()) alamat = ganti;
#endif
    _phase = Phase::MAP;
    // Built from the name in the redirect, not from char_name, and before any map-phase command
    // can be enciphered with it.
    _table = QvProto::enc_table(_redirect.name);
    _buka(alamat, map_port);
    DataPerintah d;
    d.u8(0);
    d.teks8(_redirect.key);
    d.teks8(_redirect.name);
    d.bytes(_redirect.token);
    d.u8(0);
    // Goes out in the clear, since it carries the very name the table is made from. Like the
    // version frame it waits in the outbox until the new stream is connected.
    _send(QvProto::build_plain(16, d.b));
}

// --- map phase ---------------------------------------------------------------

void QvClient::_isi_tabel() {
    // There is one entry for each value of the opcode byte, so dispatch() can index without a
    // range check, and an entry left null means the opcode is ignored.
    _tabel.fill(nullptr);
    _tabel[4] = &QvClient::_on_posisi;
    _tabel[6] = &QvClient::_on_sel;
    _tabel[7] = &QvClient::_on_objek;
    _tabel[8] = &QvClient::_on_stats;
    _tabel[10] = &QvClient::_on_chat;
    _tabel[12] = &QvClient::_on_langkah_entitas;
    _tabel[13] = &QvClient::_on_ucapan;
    _tabel[14] = &QvClient::_on_hilang;
    _tabel[15] = &QvClient::_on_barang;
    _tabel[16] = &QvClient::_on_barang_hapus;
    _tabel[17] = &QvClient::_on_hadap;
    _tabel[19] = &QvClient::_on_nyawa;
    _tabel[21] = &QvClient::_on_map_info;
    _tabel[23] = &QvClient::_on_sihir;
    _tabel[24] = &QvClient::_on_sihir_hapus;
    _tabel[25] = &QvClient::_on_suara;
    _tabel[26] = &QvClient::_on_aksi;
    _tabel[29] = &QvClient::_on_keadaan;
    _tabel[38] = &QvClient::_on_langkah_sendiri;
    _tabel[41] = &QvClient::_on_efek;
    _tabel[47] = &QvClient::_on_dialog_menu;
    _tabel[48] = &QvClient::_on_dialog_pesan;
    _tabel[49] = &QvClient::_on_papan;
    _tabel[51] = &QvClient::_on_pemain;
    _tabel[52] = &QvClient::_on_info_pemain;
    _tabel[53] = &QvClient::_on_popup;
    _tabel[54] = &QvClient::_on_daftar_pemain;
    _tabel[57] = &QvClient::_on_status_penuh;
    _tabel[58] = &QvClient::_on_durasi;
    _tabel[63] = &QvClient::_on_aether;
    _tabel[66] = &QvClient::_on_tukar;
    _tabel[88] = &QvClient::_on_teks_layar;
    _tabel[95] = &QvClient::_on_hilang;
    _tabel[99] = &QvClient::_on_grup;
    _tabel[104] = &QvClient::_on_keep_alive;
}

void QvClient::_on_map(std::span<uint8_t> frame) {
    if (frame[3] == 3) {  // a move to another map server, read in the clear
        _on_redirect(QvBaca(frame));
        return;
    }
    QvProto::decrypt_di_tempat(Asal::SERVER, frame, _table, _kunci);
    dispatch(frame);
}

void QvClient::dispatch(std::span<const uint8_t> frame) {
    if (frame.size() < 4) return;  // no opcode
    Handler h = _tabel[frame[3]];
    if (h) (this->*h)(QvBaca(frame));
}

void QvClient::_on_map_info(const QvBaca& p) {
    std::optional<uint32_t> id = p.u16(5), w = p.u16(7), h = p.u16(9);
    if (!id || !w || !h) return;
    std::string judul = p.teks(14, p.u8(13).value_or(0));
    _map_w = (int)*w;
    _map_h = (int)*h;
    // Flag and validation list are cleared before the event, so that a map_info listener can set
    // the flag or call minta_validasi() and have it last.
    lewati_unduh_peta = false;
    _validasi.clear();
    _validasi_pos = 0;
    _validasi_jumlah = 0;
    _kunci_validasi.clear();
    map_info.emit((int)*id, judul, _map_w, _map_h);
    // Cleared only after the event, so listeners still see the value that was set for this map.
    paksa_muat_peta = false;
    _antre_ada = false;
    _antre_x = _antre_y = 0;
    _chunk_aktif.reset();
    _minta_terakhir.reset();
    _sel_diminta = 0;
    if (!lewati_unduh_peta) _antre_ada = _map_w > 0 && _map_h > 0;
    // Holds back chunks and validations until the first position on the new map.
    _asked = false;
}

void QvClient::_on_posisi(const QvBaca& p) {
    std::optional<uint32_t> x = p.u16(5), y = p.u16(7);
    if (!x || !y) return;
    moved.emit((int)*x, (int)*y);
    if (!_asked) {
        // Set before the sends and the event, so this block runs once per map announcement even if
        // a listener causes further work.
        _asked = true;
        send_profil_kosong();
        entered_world.emit();
        _minta_berikut();
    }
}

void QvClient::_on_sel(const QvBaca& p) {
    std::optional<uint32_t> x0 = p.u16(6), y0 = p.u16(8), w = p.u8(10), h = p.u8(11);
    if (!x0 || !y0 || !w || !h) return;
    const int x = (int)*x0, y = (int)*y0;
    // Cells outside the current map are not passed on, but the queue moves on so that the transfer
    // does not stall.
    if (x >= _map_w || y >= _map_h) {
        _chunk_aktif.reset();
        _minta_berikut();
        return;
    }
    // Cells for a corner on the validation list mean that the server's version differs. Erasing
    // the corner logs it once.
    auto k = _kunci_validasi.find({x, y});
    if (k != _kunci_validasi.end()) {
        _kunci_validasi.erase(k);
        mesin::log_line(mesin::strf("[peta] potongan %d,%d berbeda di server, diperbarui", x, y));
    }
    // Three values per cell, limited to what the frame holds. A full chunk of 17 by 19 has 969
    // values, so its frame needs 12 + 1938 = 1950 bytes. The subtraction cannot wrap, because byte
    // 11 was read above.
    size_t n = std::min<size_t>((size_t)3 * *w * *h, (p.size() - 12) / 2);
    _sel.resize(n);
    for (size_t i = 0; i < n; ++i) _sel[i] = (int32_t)p.u16(12 + 2 * i).value_or(0);
    map_cells.emit(x, y, (int)*w, (int)*h, _sel);
    _sel_diminta += (int64_t)(n / 3);
    _chunk_aktif.reset();
    _minta_berikut();
}

// --- map transfer --------------------------------------------------------------

bool QvClient::_antre_ambil(Chunk& out) {
    if (!_antre_ada) return false;
    // Chunks go row by row and are clipped at the edges: a map of 40 by 25 gives widths 17, 17, 6
    // and heights 19, 6, six chunks in all.
    out = Chunk{_antre_x, _antre_y, std::min(CHUNK_W, _map_w - _antre_x), std::min(CHUNK_H, _map_h - _antre_y)};
    _antre_x += CHUNK_W;
    if (_antre_x >= _map_w) {
        _antre_x = 0;
        _antre_y += CHUNK_H;
        if (_antre_y >= _map_h) _antre_ada = false;
    }
    return true;
}

size_t QvClient::chunk_antre() const {
    if (!_antre_ada) return 0;
    size_t cols = (size_t)(_map_w + CHUNK_W - 1) / CHUNK_W;
    size_t rows = (size_t)(_map_h + CHUNK_H - 1) / CHUNK_H;
    // Full rows passed plus the place in the current row. On a map of 40 by 25, after four chunks
    // the cursor is at 17,19: 1 * 3 + 1 = 4 done, 2 left.
    size_t done = (size_t)(_antre_y / CHUNK_H) * cols + (size_t)(_antre_x / CHUNK_W);
    return rows * cols - done;
}

void QvClient::_minta_berikut() {
    Chunk c;
    if (!_antre_ambil(c)) {
        _chunk_aktif.reset();
        _minta_terakhir.reset();
        // Counts cells received since the last reset; zeroing it keeps the line from being logged
        // again when later answers find the queue empty.
        if (_sel_diminta > 0) {
            mesin::log_line(mesin::strf("[map] potongan peta selesai diminta (%lld sel)", (long long)_sel_diminta));
            _sel_diminta = 0;
        }
        return;
    }
    _chunk_aktif = c;
    _coba_chunk = 0;
    _kirim_chunk();
}

void QvClient::_kirim_chunk() {
    if (!_chunk_aktif) return;
    // Restarted on each send, so every retry gets the full waiting time.
    _minta_terakhir = mesin::Clock::seconds();
    const Chunk& c = *_chunk_aktif;
    DataPerintah d;
    // Same layout as a validation request, with 0 in place of the checksum. The values fit their
    // fields, as corners lie inside a map whose size came from two-byte fields.
    d.u16(c.x0).u16(c.y0).u8(c.w).u8(c.h).u8(0).u16(0);
    _kirim(5, d.b);
}

void QvClient::_cek_chunk() {
    if (!_minta_terakhir || !_chunk_aktif) return;
    if (mesin::Clock::seconds() - *_minta_terakhir <= BATAS_JAWAB) return;
    ++_coba_chunk;
    const Chunk c = *_chunk_aktif;
    // Counts 1 to 3 re-send and the fourth timeout gives up, so a silent server costs a little
    // over 10 seconds per chunk before the next one is tried.
    if (_coba_chunk <= COBA_MAKS) {
        mesin::log_line(mesin::strf("[map] potongan %d,%d tidak dijawab, diminta ulang (%d)", c.x0, c.y0, _coba_chunk));
        _kirim_chunk();
    } else {
        mesin::log_line(mesin::strf("[map] potongan %d,%d menyerah setelah 3 kali", c.x0, c.y0));
        _minta_berikut();
    }
}

void QvClient::minta_validasi(std::span<const Validasi> daftar) {
    // Replaces any earlier list. The entries are copied because they go out over later polls, and
    // not before the first position.
    _validasi.assign(daftar.begin(), daftar.end());
    _validasi_pos = 0;
    _validasi_jumlah = daftar.size();
    _kunci_validasi.clear();
    for (const Validasi& v : daftar) _kunci_validasi.insert({v.x0, v.y0});
}

void QvClient::minta_potongan_peta() {
    lewati_unduh_peta = false;
    if (_antre_ada || _chunk_aktif) return;
    _antre_ada = _map_w > 0 && _map_h > 0;
    _antre_x = _antre_y = 0;
    // Before the first position the queue is only armed, and _on_posisi sends the first request.
    if (_asked) _minta_berikut();
}

void QvClient::_kirim_validasi() {
    if (!_asked || _validasi_pos >= _validasi.size()) return;
    // A list of 20 entries leaves in three polls, as 8, 8 and 4.
    for (int i = 0; i < VALIDASI_PER_FRAME && _validasi_pos < _validasi.size(); ++i) {
        const Validasi& v = _validasi[_validasi_pos++];
        DataPerintah d;
        d.u16(v.x0).u16(v.y0).u8(v.w).u8(v.h).u8(0).u16(v.crc);
        _kirim(5, d.b);
    }
    if (_validasi_pos >= _validasi.size()) {
        // _kunci_validasi stays filled, because the answers to these requests are still to come.
        _validasi.clear();
        _validasi_pos = 0;
        mesin::log_line(mesin::strf("[peta] %zu potongan dicocokkan dengan server", _validasi_jumlah));
    }
}

int QvClient::crc_peta(std::span<const int32_t> sel) { return mesin::crc_peta(sel); }

}  // namespace protokol
