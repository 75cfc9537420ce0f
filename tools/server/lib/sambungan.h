// One client connection of the server: its stream, the bytes received and
// not yet cut into frames, and the sending side (plain frames, frames under
// the static key, frames under the table of the map phase).
//
// Cutting is strict: the client's frames follow each other without gaps, so
// anything but a marker where a frame must start, a frame too short for its
// kind, or a buffer past its cap marks the connection for dropping with the
// reason, which the server logs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "mesin/tcp_stream.h"
#include "protokol/qvproto.h"

namespace server {

using protokol::Bytes;

class Sambungan {
public:
    enum class Jenis { LOGIN, PETA };
    static constexpr size_t MAKS_BUFFER = 256 * 1024;

    Sambungan(std::unique_ptr<mesin::TcpStream> stream, Jenis jenis, int server, uint64_t nomor,
              const protokol::QvKunci& kunci);

    uint64_t nomor() const { return _nomor; }
    Jenis jenis() const { return _jenis; }
    int server() const { return _server; }  // 0 login server, k map server k
    bool putus() const { return !_alasan.empty(); }
    const std::string& alasan() const { return _alasan; }
    const Bytes& table() const { return _table; }
    void set_table(Bytes t) { _table = std::move(t); }

    // Moves the stream on and reads what arrived. False once the stream is
    // gone (closed by the peer or failed); the reason is set then.
    bool pump();
    // The next whole frame (whole bytes as received, not deciphered), or false.
    bool ambil(Bytes& frame);
    // The frame's data deciphered as a client frame (under the table unless
    // the opcode is always static-keyed); empty for a frame too short.
    Bytes buka(const Bytes& frame) const;

    void kirim_polos(int op, const Bytes& data);
    // Enciphered as the server does: static key for the static opcodes or
    // before the table exists, else the per-frame key of the table.
    void kirim(int op, const Bytes& data);
    // Enciphered with the static key whatever the table.
    void kirim_statis(int op, const Bytes& data);
    void tutup(std::string alasan);

    int64_t dibuka_ms = 0;  // when the server took it in
    // Login-phase state.
    bool versi_ok = false;
    // The login server has answered a request (result, redirect or patch
    // reply): from then on the connection only waits for the client to let
    // it go, as the client does with its next request.
    bool sudah_dijawab = false;
    int gagal = 0;  // failed logins on this connection
    std::string daftar_nama;        // registration: name accepted in step 1
    std::string daftar_garam, daftar_hash;
    // Map-phase state.
    uint32_t pemain = 0;
    int64_t ka_kirim_ms = 0;  // when the last keep-alive went out (0: none waiting)
    std::array<uint8_t, 8> ka_isi{};
    int64_t ka_berikut_ms = 0;

private:
    void _kirim_frame(Bytes f);
    std::unique_ptr<mesin::TcpStream> _stream;
    Jenis _jenis;
    int _server;
    uint64_t _nomor;
    protokol::QvKunci _kunci;
    Bytes _buf;
    size_t _pos = 0;
    Bytes _table;
    int _seq = 0;
    std::string _alasan;
};

}  // namespace server
