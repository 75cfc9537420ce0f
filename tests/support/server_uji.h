// One end of a connection played by a test over loopback: listens, accepts
// one connection at a time (counting them), cuts the client's frames and
// deciphers them, and sends frames of the server's side.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "mesin/tcp_stream.h"
#include "protokol/qvproto.h"

namespace uji {

inline protokol::Bytes ascii(std::string_view s) { return protokol::Bytes(s.begin(), s.end()); }

// A login request's name and password: each with a one-byte length.
inline protokol::Bytes creds(std::string_view nama, std::string_view sandi) {
    protokol::Bytes d{(uint8_t)nama.size()};
    protokol::Bytes n = ascii(nama), p = ascii(sandi);
    d.insert(d.end(), n.begin(), n.end());
    d.push_back((uint8_t)sandi.size());
    d.insert(d.end(), p.begin(), p.end());
    return d;
}

struct Frame {
    int op;
    protokol::Bytes data;  // after the sequence byte (enciphered frames) or the opcode (plain frames)
};

struct ServerUji {
    mesin::TcpListener listener;
    std::unique_ptr<mesin::TcpStream> peer;
    protokol::Bytes buf;
    protokol::Bytes table;  // the table of the client's frames (map server)
    protokol::QvKunci kunci = protokol::QvKunci::bawaan();
    int diterima = 0;       // connections accepted

    // Accepts a waiting connection and reads what arrived; false without one.
    bool pump() {
        if (!peer) {
            peer = listener.accept();
            if (peer) ++diterima;
        }
        if (!peer) return false;
        peer->poll();
        peer->read_available(buf);
        return true;
    }
    std::vector<Frame> take() {
        auto h = protokol::QvProto::split_packets(buf);
        buf = h.rest;
        std::vector<Frame> out;
        for (protokol::Bytes& f : h.packets) {
            int op = f[3];
            if (op == 0 || op == 16) {  // the plain frames of the client
                out.push_back({op, protokol::Bytes(f.begin() + 4, f.end())});
            } else {
                protokol::Bytes d = protokol::QvProto::decrypt_dari(protokol::Asal::KLIEN, f, table, kunci);
                out.push_back({op, protokol::Bytes(d.begin() + 5, d.end() - 3)});
            }
        }
        return out;
    }
    void send(const protokol::Bytes& f) { ASSERT_TRUE(peer && peer->write(f)); }
    void send_enc(int op, const protokol::Bytes& data, const protokol::Bytes& tbl) {
        send(protokol::QvProto::build_dari(protokol::Asal::SERVER, op, 0, data, tbl, kunci, {5, 6, 7}));
    }
    void send_enc(int op, const protokol::Bytes& data) { send_enc(op, data, table); }
    void drop() {
        peer.reset();
        buf.clear();
    }
};

}  // namespace uji
