// A world on a real network client logged in to a scripted map server: the
// test raises the client's events (frames through dispatch, or the signals
// directly) and reads back the commands the client wrote.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "antarmuka_rekam.h"
#include "dunia/dunia.h"
#include "mesin/clock.h"
#include "mesin/log.h"
#include "mesin/tasks.h"
#include "mesin/tcp_stream.h"
#include "mesin/timers.h"
#include "protokol/net.h"
#include "protokol/peristiwa_uji.h"
#include "protokol/qvproto.h"

namespace uji {

using protokol::Asal;
using protokol::QvClient;
using protokol::QvKunci;
using protokol::QvProto;

// State shared by a test and the stream the client owns: the test sets status and fills masuk, the
// stream appends each write to keluar. Both hold it through a shared_ptr, so the test can still
// read it after the client has dropped the stream.
struct Skrip {
    mesin::TcpStream::Status status = mesin::TcpStream::Status::Connecting;
    Bytes masuk;
    std::vector<Bytes> keluar;
};

class StreamSkrip : public mesin::TcpStream {
public:
    explicit StreamSkrip(std::shared_ptr<Skrip> s) : _s(std::move(s)) {}
    bool connect_to(std::string_view, int) override { return true; }
    Status poll() override { return _s->status; }
    Status status() const override { return _s->status; }
    bool write(std::span<const uint8_t> b) override {
        if (_s->status != Status::Connected) return false;
        // One write becomes one element. keluar() below reads the opcode at index 3 of each
        // element, so it depends on a write holding one whole frame.
        _s->keluar.emplace_back(b.begin(), b.end());
        return true;
    }
    size_t read_available(std::vector<uint8_t>& out) override {
        const size_t n = _s->masuk.size();
        out.insert(out.end(), _s->masuk.begin(), _s->masuk.end());
        _s->masuk.clear();
        return n;
    }
    void close() override { _s->status = Status::None; }

private:
    std::shared_ptr<Skrip> _s;
};

// A command the client wrote: opcode and data (deciphered).
struct Perintah {
    int op = 0;
    Bytes data;
};

class DuniaUji : public testing::Test {
protected:
    void SetUp() override {
        _data = std::filesystem::temp_directory_path() / mesin::strf("pelwyn-dunia-test-%d", (int)getpid());
        std::filesystem::create_directories(_data);
        // Under the XDG convention user data lives below this variable, so the run stays out of
        // the real home directory; the process id in the name keeps parallel runs apart.
        setenv("XDG_DATA_HOME", _data.c_str(), 1);
        mesin::Clock::set_manual(true);
        // The factory has to be in place before ke_peta() connects, and the world is attached only
        // after the login is complete.
        c.set_stream_factory([this] {
            streams.push_back(std::make_shared<Skrip>());
            return std::make_unique<StreamSkrip>(streams.back());
        });
        ke_peta();
        d.sambung_klien();
    }
    void TearDown() override {
        // Background tasks finish and their results are delivered while c and d still exist. The
        // timer queue is shared by the whole process, so it is emptied before the next test.
        mesin::Tasks::main().wait_idle();
        mesin::Tasks::main().pump();
        mesin::Timers::main().clear();
        mesin::Clock::set_manual(false);
        std::error_code ec;
        std::filesystem::remove_all(_data, ec);
    }

    Skrip& s() { return *streams.back(); }

    void ke_peta() {
        c.connect_to_server("Rahmat", "rahasia");
        s().status = mesin::TcpStream::Status::Connected;
        c.poll();
        tambah(s().masuk, QvProto::build_plain(126, {}));
        c.poll();
        // 2001 goes in high byte first, as 7 and 209. The 3 and the 6 count the letters of KEY and
        // Rahmat, so another name needs another count.
        Bytes r = b({4, 3, 2, 1, 2001 >> 8, 2001 & 255, 0, 0, 3, 'K', 'E', 'Y', 6});
        tambah(r, b({'R', 'a', 'h', 'm', 'a', 't', 9, 8, 7, 6}));
        tambah(s().masuk, QvProto::build_plain(3, r));
        c.poll();
        // s() is evaluated again here because it names the newest stream, and a new Skrip starts
        // as Connecting.
        s().status = mesin::TcpStream::Status::Connected;
        c.poll();
        ASSERT_EQ(c.phase(), protokol::Phase::MAP);
        // Throws away the login's own commands so that a test reads only what it caused.
        keluar();
    }

    // Every command written since the last call.
    std::vector<Perintah> keluar() {
        std::vector<Perintah> out;
        for (const Bytes& f : s().keluar) {
            const int op = f[3];
            if (op == 0 || op == 16) continue;
            Bytes x = QvProto::decrypt_dari(Asal::KLIEN, f, c.table(), K);
            // Drops five leading bytes and three trailing ones: an 11-byte deciphered frame leaves
            // 3 bytes of data.
            out.push_back({op, Bytes(x.begin() + 5, x.end() - 3)});
        }
        s().keluar.clear();
        return out;
    }
    std::vector<Perintah> keluar_op(int op) {
        std::vector<Perintah> out;
        // Draining takes commands of every opcode, so a second call for another opcode finds
        // nothing left from before.
        for (Perintah& p : keluar())
            if (p.op == op) out.push_back(std::move(p));
        return out;
    }

    // Server frames handed to the client's dispatch.
    void map_info(int id, int w, int h, std::string_view title = "Desa") {
        Bytes x;
        u16be(x, id);
        u16be(x, w);
        u16be(x, h);
        u16be(x, 0);
        teks8(x, title);
        c.dispatch(bingkai(21, x));
    }
    void posisi(int x, int y) {
        Bytes f;
        u16be(f, x);
        u16be(f, y);
        c.dispatch(bingkai(4, f));
    }
    // A cells frame: the values given, row by row, three per cell.
    void sel(int x0, int y0, int w, int h, const std::vector<int>& nilai) {
        Bytes f = b({0});
        u16be(f, x0);
        u16be(f, y0);
        f.push_back((uint8_t)w);
        f.push_back((uint8_t)h);
        for (int v : nilai) u16be(f, v);
        c.dispatch(bingkai(6, f, {}));
    }
    // Every cell of a w x h rectangle with pass value `lewat`.
    void sel_penuh(int x0, int y0, int w, int h, int lewat = 0) {
        std::vector<int> v;
        for (int i = 0; i < w * h; ++i) v.insert(v.end(), {1 + i % 5, lewat, 0});
        sel(x0, y0, w, h, v);
    }
    // A player record.
    void pemain(uint32_t id, int x, int y, int dir = 2, std::string nama = "P", int speed = 0) {
        protokol::InfoEntitas e;
        e.kind = "player";
        e.id = id;
        e.x = x;
        e.y = y;
        e.dir = dir;
        e.name = std::move(nama);
        e.speed = speed;
        c.entity_seen.emit(e);
    }
    void objek(uint32_t id, int x, int y, std::string kind = "mob", int speed = 0) {
        protokol::InfoEntitas e;
        e.kind = std::move(kind);
        e.id = id;
        e.x = x;
        e.y = y;
        e.speed = speed;
        c.entity_seen.emit(e);
    }

    // One frame of dt seconds: the clock moves, due timers run, the world steps.
    void langkah(double dt) {
        // The clock moves first so that timers and world both see the new time. A large dt is
        // still one single frame, not many small ones.
        mesin::Clock::advance(dt);
        mesin::Timers::main().run_due(mesin::Clock::usec());
        d.frame(dt);
    }
    void tunggu_tugas() {
        mesin::Tasks::main().wait_idle();
        mesin::Tasks::main().pump();
    }

    // Declaration order matters: d refers to c and ui, so they are built before it and destroyed
    // after it.
    const QvKunci K = QvKunci::bawaan();
    QvClient c{K};
    AntarmukaRekam ui;
    dunia::Dunia d{c, ui};
    std::vector<std::shared_ptr<Skrip>> streams;

private:
    std::filesystem::path _data;
};

}  // namespace uji
