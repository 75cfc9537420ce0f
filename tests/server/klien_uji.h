// A scripted player for the server tests: the project's own QvClient with
// listeners that keep what a player would know (map, own tile, entities,
// bag, messages), driven in the same loop as the server.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>
#include <vector>

#include "aset/qvpeta.h"
#include "data/lib/dunia.h"
#include "data/lib/format.h"
#include "mesin/clock.h"
#include "mesin/files.h"
#include "protokol/net.h"
#include "server/lib/server.h"

namespace uji {

// Steps for directions 0 to 3: y - 1, x + 1, y + 1, x - 1. Opposite directions are two apart,
// which arah_menuju relies on when it turns a step round.
const int DX[4] = {0, 1, 0, -1};
const int DY[4] = {-1, 0, 1, 0};

// An empty temporary folder named after the running test.
inline std::filesystem::path folder_uji(const std::string& awalan) {
    // The process id and the test name keep test programs running side by side apart.
    // current_test_info() is null outside a running test, so this may only be called from within
    // one.
    std::filesystem::path d = std::filesystem::temp_directory_path() /
                              (awalan + std::to_string(::getpid()) + "_" +
                               testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run may have left behind. Nothing here creates the folder again.
    mesin::remove_tree(d);
    return d;
}

// A data folder with the sample world's map pack (what the client's pack holds).
// Made once per test program and removed when it ends.
inline std::filesystem::path folder_data() {
    struct Folder {
        std::filesystem::path d;
        Folder() {
            d = std::filesystem::temp_directory_path() / ("pelwyn_server_data_" + std::to_string(::getpid()));
            mesin::make_dirs(d);
            data::Dunia w = data::buat_dunia();
            std::vector<const data::PetaMentah*> peta;
            // Keeps pointers into w, so the loop must go by reference and w must live until the
            // pack is written.
            for (const auto& p : w.peta) peta.push_back(&p.sel);
            data::tulis_berkas(d / "peta.pwpeta", data::buat_pwpeta(peta));
        }
        ~Folder() { mesin::remove_tree(d); }
    };
    // Built at the first call and destroyed at program exit, which is when the folder is removed.
    // Callers must not change its content, because later tests in the same program share it.
    static Folder f;
    return f.d;
}

struct Entitas {
    std::string kind;
    int x = 0, y = 0;
    int look = 0;
    std::string name;
};

// The listeners capture this, so a Klien must stay at the same address for as long as its client
// can emit. State changes only while c is polled, which jalankan does.
struct Klien {
    protokol::QvClient c{protokol::QvKunci::bawaan()};
    std::vector<std::string> log;
    std::vector<std::string> akun;
    int peta = 0, w = 0, h = 0;
    int x = -1, y = -1;
    // Also rises when the message repeats the old tile, which is how langkah notices a step that
    // was refused.
    int posisi = 0;  // position messages so far
    int masuk = 0;   // entered_world count
    int putus = 0;
    std::map<uint32_t, Entitas> entitas;
    std::map<int, protokol::InfoBarang> tas;
    std::vector<std::pair<int, std::string>> chat, ucapan;
    std::vector<std::tuple<uint32_t, int, int32_t>> nyawa;  // id, percent, damage
    std::vector<uint32_t> hilang;
    std::vector<std::pair<int, int64_t>> aether;
    std::vector<std::tuple<int, int, int, int>> sel;  // x0, y0, w, h
    std::vector<protokol::InfoDialog> dialog;
    std::vector<std::string> tukar;  // "mulai NAME", "barang SIDE TEXT", "pesan JENIS EXTRA TEXT"
    std::optional<protokol::Stats> stats;
    // Has to be set before the map message arrives, since the map_info listener reads it there.
    bool pakai_paket = false;  // fill the map from the pack and validate instead of requesting chunks

    explicit Klien(int port) {
        c.host = "127.0.0.1";
        c.port = port;
        c.log_line.connect([this](const std::string& s) { log.push_back(s); });
        c.akun_pesan.connect([this](const std::string& s) { akun.push_back(s); });
        c.terputus.connect([this] { ++putus; });
        c.map_info.connect([this](int id, const std::string&, int ww, int hh) {
            peta = id, w = ww, h = hh;
            // The entities belong to the map being left; those of the new map are announced again.
            entitas.clear();
            if (!pakai_paket) return;
            auto pk = aset::QvPeta::muat(folder_data());
            // Without a usable pack the listener ends before it sets the skip flag or asks for
            // validation.
            if (!pk) return;
            auto isi = pk->isi(id, ww, hh);
            if (isi.empty()) return;
            // Splits the cells into areas with a checksum each, so the server can be asked whether
            // they match and need not send the map.
            auto s = aset::QvPeta::susun(isi, ww, hh);
            std::vector<protokol::Validasi> v;
            for (const auto& p : s.validasi) v.push_back({p.x0, p.y0, p.w, p.h, p.checksum});
            c.lewati_unduh_peta = true;
            c.minta_validasi(v);
        });
        c.map_cells.connect([this](int x0, int y0, int ww, int hh, const std::vector<int32_t>&) {
            sel.emplace_back(x0, y0, ww, hh);
        });
        c.moved.connect([this](int xx, int yy) {
            x = xx, y = yy;
            ++posisi;
        });
        c.entered_world.connect([this] { ++masuk; });
        // The message carries the tile the step started from, so the new tile is one step further:
        // direction 1 from (5, 5) gives (6, 5). It does not raise posisi.
        c.self_walked.connect([this](int d, int fx, int fy) {
            x = fx + DX[d & 3];
            y = fy + DY[d & 3];
        });
        c.entity_seen.connect([this](const protokol::InfoEntitas& e) { entitas[e.id] = {e.kind, e.x, e.y, e.look, e.name}; });
        c.entity_moved.connect([this](uint32_t id, int xx, int yy, int d) {
            auto it = entitas.find(id);
            // Ids that were never announced are ignored, and so is a direction that would index
            // outside DX and DY.
            if (it == entitas.end() || d < 0 || d > 3) return;
            it->second.x = xx + DX[d];
            it->second.y = yy + DY[d];
        });
        c.entity_gone.connect([this](uint32_t id) {
            entitas.erase(id);
            hilang.push_back(id);
        });
        c.item_slot.connect([this](int slot, const std::optional<protokol::InfoBarang>& b) {
            // An empty value removes the slot, so tas.count(slot) tells whether something is in
            // it.
            if (b) tas[slot] = *b;
            else tas.erase(slot);
        });
        c.chat.connect([this](int k, const std::string& t) { chat.emplace_back(k, t); });
        // Filed as kind 3, so ada_chat searches these lines together with the chat.
        c.minitext.connect([this](const std::string& t) { chat.emplace_back(3, t); });
        c.ucapan.connect([this](int k, const std::string& t) { ucapan.emplace_back(k, t); });
        c.mob_health.connect([this](uint32_t id, int p, int32_t l, bool) { nyawa.emplace_back(id, p, l); });
        c.aether.connect([this](int s, int64_t d) { aether.emplace_back(s, d); });
        c.dialog.connect([this](const protokol::InfoDialog& d) { dialog.push_back(d); });
        c.stats.connect([this](const protokol::Stats& s) {
            // The first message is kept whole. After that a message may carry only some fields,
            // and an absent one must not wipe the known value.
            if (!stats) stats = s;
            if (s.gold) stats->gold = s.gold;
            if (s.hp) stats->hp = s.hp;
            if (s.level) stats->level = s.level;
            if (s.setting) stats->setting = s.setting;
        });
        c.tukar_mulai.connect([this](uint32_t, const std::string& n, int) { tukar.push_back("mulai " + n); });
        c.tukar_barang.connect([this](int sisi, int, int, int, const std::string& t) {
            tukar.push_back("barang " + std::to_string(sisi) + " " + t);
        });
        c.tukar_tanya_jumlah.connect([this](int slot) { tukar.push_back("jumlah " + std::to_string(slot)); });
        c.tukar_pesan.connect([this](const std::string& t, int j, int e) {
            tukar.push_back("pesan " + std::to_string(j) + " " + std::to_string(e) + " " + t);
        });
    }

    bool ada_log(const std::string& s) const {
        for (const std::string& l : log)
            if (l.find(s) != std::string::npos) return true;
        return false;
    }
    bool ada_chat(const std::string& s) const {
        for (const auto& [k, t] : chat)
            if (t.find(s) != std::string::npos) return true;
        return false;
    }
    // Recognises the player by position: a player entity on the own tile. It stays empty until
    // both the position and that entity have arrived.
    std::optional<uint32_t> id_sendiri() const {
        for (const auto& [id, e] : entitas)
            if (e.kind == "player" && e.x == x && e.y == y) return id;
        return std::nullopt;
    }
};

// Runs the server and the clients together until the condition holds (or the time is up).
inline bool jalankan(server::Server& srv, std::vector<Klien*> k, const std::function<bool()>& syarat, double detik = 5) {
    // The limit is real time, even when the game clock is driven by hand.
    auto akhir = std::chrono::steady_clock::now() + std::chrono::milliseconds((int)(detik * 1000));
    while (std::chrono::steady_clock::now() < akhir) {
        for (Klien* x : k) x->c.poll();
        srv.poll(0);
        if (syarat()) return true;
        // With a manual clock each round moves time on by 10 ms, so a wait of one game second
        // takes about a hundred rounds and no sleeping.
        if (mesin::Clock::is_manual()) mesin::Clock::advance(0.01);
        else std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // A last look, for a condition that came true just as the time ran out.
    return syarat();
}

inline bool masuk(server::Server& srv, Klien& k, const std::string& nama = "demo", const std::string& sandi = "demo") {
    // Compared with the count before the call, so a second login with the same Klien also waits
    // for its own entry. Waiting for the own entity as well lets callers use id_sendiri() straight
    // away.
    const int awal = k.masuk;
    k.c.connect_to_server(nama, sandi);
    return jalankan(srv, {&k}, [&] { return k.masuk > awal && k.id_sendiri().has_value(); });
}

// One step; true when the server confirmed it.
inline bool langkah(server::Server& srv, Klien& k, int arah, std::vector<Klien*> lain = {}) {
    // Any of three things ends the wait: a new tile, a position message or another map. Only the
    // expected tile counts as success, so a refusal that repeats (5, 5) ends the wait early and
    // gives false.
    const int x0 = k.x, y0 = k.y, pos0 = k.posisi, peta0 = k.peta;
    k.c.send_walk(arah, k.x, k.y);
    lain.push_back(&k);
    jalankan(srv, lain, [&] { return k.x != x0 || k.y != y0 || k.posisi != pos0 || k.peta != peta0; });
    return k.x == x0 + DX[arah] && k.y == y0 + DY[arah];
}

// A shortest path over the server's cells around standing entities; the first step's direction.
inline std::optional<int> arah_menuju(server::Server& srv, const Klien& k, int gx, int gy) {
    server::PetaServer* m = srv.dunia().peta(k.peta);
    if (!m) return std::nullopt;
    const int W = m->w, H = m->h;
    // -1 is a tile not reached yet, 4 marks the goal, and 0 to 3 is the direction to walk from
    // that tile.
    std::vector<int> asal((size_t)W * H, -1);
    std::vector<char> terisi((size_t)W * H, 0);
    // Items on the ground do not block the way, so they are left out.
    for (const auto& [id, e] : srv.dunia().entitas())
        if (e.ada && e.jenis != server::JenisEntitas::BARANG && e.peta == k.peta && m->dalam(e.x, e.y))
            terisi[(size_t)e.y * W + e.x] = 1;
    for (const auto& [id, p] : srv.dunia().pemain())
        if (p.s && p.peta == k.peta && m->dalam(p.x, p.y)) terisi[(size_t)p.y * W + p.x] = 1;
    std::deque<std::pair<int, int>> q;
    // The search runs from the goal outwards, so the player's tile ends up holding the first step.
    // Goal and player index the array directly and must lie on the map. The goal is not tested for
    // walls or occupants.
    asal[(size_t)gy * W + gx] = 4;
    q.push_back({gx, gy});
    while (!q.empty()) {
        auto [cx, cy] = q.front();
        q.pop_front();
        if (cx == k.x && cy == k.y) break;
        for (int d = 0; d < 4; ++d) {
            int nx = cx + DX[d], ny = cy + DY[d];
            if (!m->dalam(nx, ny) || asal[(size_t)ny * W + nx] >= 0) continue;
            // The player stands on its own tile and so marks it as occupied; without this
            // exception the search could never reach it.
            const bool diri = nx == k.x && ny == k.y;
            if (!diri && (m->tembok(nx, ny) || terisi[(size_t)ny * W + nx])) continue;
            // Going from the goal (5, 5) in direction 1 reaches (6, 5), which stores 3, the step
            // back to x = 5.
            asal[(size_t)ny * W + nx] = (d + 2) % 4;  // the way back toward the goal
            q.push_back({nx, ny});
        }
    }
    int a = asal[(size_t)k.y * W + k.x];
    // No way was found, or the player is already at the goal.
    if (a < 0 || a == 4) return std::nullopt;
    return a;
}

// Walks to the tile (or until the map changes); true when it got there.
inline bool jalan_ke(server::Server& srv, Klien& k, int gx, int gy, int maks = 2000) {
    const int peta0 = k.peta;
    // maks limits the attempts, and rounds spent waiting count too.
    for (int i = 0; i < maks && (k.x != gx || k.y != gy); ++i) {
        // Worked out afresh before every step, because others may have moved into the way or out
        // of it.
        auto a = arah_menuju(srv, k, gx, gy);
        if (!a) {
            // The condition is never true, so this simply lets server and client run for 0.05
            // seconds.
            jalankan(srv, {&k}, [] { return false; }, 0.05);  // wait for the way to clear
            continue;
        }
        langkah(srv, k, *a);
        // A change of map ends the walk as a success, since the goal's coordinates mean nothing on
        // the new map.
        if (k.peta != peta0) return true;
    }
    return k.x == gx && k.y == gy;
}

}  // namespace uji
