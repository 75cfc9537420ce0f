/*
 * Carries frames over one TCP stream that it owns. pump() reads into `_buf`, ambil() cuts one
 * whole frame per call by moving `_pos`, and buka() deciphers it; sending ends in _kirim_frame,
 * which drops the frame once the connection is gone. Broken framing, excess data and failed writes
 * end in tutup().
 */
#include "server/lib/sambungan.h"

#include "mesin/digest.h"

namespace server {

using protokol::Asal;
using protokol::QvProto;

Sambungan::Sambungan(std::unique_ptr<mesin::TcpStream> stream, Jenis jenis, int server, uint64_t nomor,
                     const protokol::QvKunci& kunci)
    : _stream(std::move(stream)), _jenis(jenis), _server(server), _nomor(nomor), _kunci(kunci) {}

bool Sambungan::pump() {
    if (!_stream) return false;
    mesin::TcpStream::Status st = _stream->poll();
    if (st == mesin::TcpStream::Status::Error) {
        tutup("sambungan gagal");
        return false;
    }
    // Compact what was already cut before reading more.
    if (_pos > 0) {
        _buf.erase(_buf.begin(), _buf.begin() + (long)_pos);
        _pos = 0;
    }
    _stream->read_available(_buf);
    if (_buf.size() > MAKS_BUFFER) {
        tutup("terlalu banyak data tertunda");
        return false;
    }
    // The status is asked again after the read. Only the reason is noted here and true is still
    // returned, so ambil() can take the last frames.
    if (st == mesin::TcpStream::Status::None && _stream->status() == mesin::TcpStream::Status::None) {
        // Closed by the peer: what is buffered can still be handled this round.
        if (_alasan.empty()) _alasan = "ditutup klien";
    }
    return true;
}

bool Sambungan::ambil(Bytes& frame) {
    if (_pos >= _buf.size()) return false;
    const size_t sisa = _buf.size() - _pos;
    if (_buf[_pos] != QvProto::MARKER) {
        tutup("bingkai rusak: bukan penanda 170");
        return false;
    }
    if (sisa < 3) return false;
    // The length excludes the three head bytes: 0, 5 means a frame of 8 bytes. An incomplete frame
    // leaves `_pos` alone until more data arrives.
    const size_t L = (size_t)_buf[_pos + 1] << 8 | _buf[_pos + 2];
    if (L == 0) {
        tutup("bingkai rusak: panjang 0");
        return false;
    }
    if (sisa < L + 3) return false;
    frame.assign(_buf.begin() + (long)_pos, _buf.begin() + (long)(_pos + L + 3));
    _pos += L + 3;
    return true;
}

Bytes Sambungan::buka(const Bytes& frame) const {
    // opcode, sequence and the three tail bytes at least
    if (frame.size() < 8) return {};
    Bytes d = QvProto::decrypt_dari(Asal::KLIEN, frame, _table, _kunci);
    return Bytes(d.begin() + 5, d.end() - 3);
}

void Sambungan::_kirim_frame(Bytes f) {
    if (!_stream || putus()) return;
    if (!_stream->write(f)) tutup("tulis gagal");
}

void Sambungan::kirim_polos(int op, const Bytes& data) { _kirim_frame(QvProto::build_plain(op, data)); }

namespace {
std::array<uint8_t, 3> ekor_acak() {
    std::array<uint8_t, 3> e{};
    if (!mesin::random_bytes(e)) e = {1, 2, 3};
    return e;
}
}  // namespace

void Sambungan::kirim(int op, const Bytes& data) {
    // Advances before use and wraps from 255 to 0. kirim_statis shares this counter, while plain
    // frames leave it untouched.
    _seq = (_seq + 1) % 256;
    _kirim_frame(QvProto::build_dari(Asal::SERVER, op, _seq, data, _table, _kunci, ekor_acak()));
}

void Sambungan::kirim_statis(int op, const Bytes& data) {
    _seq = (_seq + 1) % 256;
    _kirim_frame(QvProto::build_dari(Asal::SERVER, op, _seq, data, {}, _kunci, ekor_acak()));
}

void Sambungan::tutup(std::string alasan) {
    // The first reason is kept, except that a peer's close gives way to a later one.
    if (_alasan.empty() || _alasan == "ditutup klien") _alasan = alasan.empty() ? "ditutup" : std::move(alasan);
    if (_stream) _stream->close();
}

}  // namespace server
