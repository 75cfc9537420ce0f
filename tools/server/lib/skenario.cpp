/*
 * Turns a scenario's JSON text into a Skenario, all or nothing: the first part it refuses writes a
 * log line and yields nullopt, so a caller never gets a half-read scenario. Skenario::muat reads
 * the file and passes its text to dari_teks, which takes the sections one after another. Frames
 * from "kirim" and "banjir" both pass through baca_frame and end in one list. Sections that are
 * absent leave their lists empty.
 */
#include "server/lib/skenario.h"

#include <algorithm>

#include "mesin/files.h"
#include "mesin/json.h"
#include "mesin/log.h"
#include "server/lib/json_bantu.h"

namespace server {

namespace {

// Empty text is no stage, so a frame must name one; "tutup", which may be left out, is tested for
// emptiness first.
bool tahap_sah(const std::string& t) { return t == "salam" || t == "login" || t == "masuk"; }

// Reads one frame and refuses silently; dari_teks writes the log line. With banjir set, "jumlah"
// is required and must be 1 to 100000; otherwise it is not looked at and the count stays 1.
std::optional<FrameSkenario> baca_frame(const mesin::Json& e, bool banjir) {
    if (!e.is_object()) return std::nullopt;
    FrameSkenario f;
    f.tahap = json::ambil_teks(e, "tahap");
    if (!tahap_sah(f.tahap)) return std::nullopt;
    auto op = e.find("op");
    // The opcode must fit in one byte: 0 and 255 pass, -1 and 256 are refused.
    if (op == e.end() || !op->is_number_integer() || op->get<int>() < 0 || op->get<int>() > 255) return std::nullopt;
    f.op = op->get<int>();
    auto d = json::dari_hex(json::ambil_teks(e, "hex"));
    // The limit counts decoded bytes, not hex digits.
    if (!d || d->size() > 60000) return std::nullopt;
    f.data = std::move(*d);
    f.sandi = json::ambil_teks(e, "sandi");
    // Empty is allowed and leaves the choice to the stage's default; a misspelt cipher name is
    // refused instead of falling back to it.
    if (!f.sandi.empty() && f.sandi != "tabel" && f.sandi != "statis" && f.sandi != "polos") return std::nullopt;
    if (banjir) {
        auto n = e.find("jumlah");
        if (n == e.end() || !n->is_number_integer() || n->get<int>() < 1 || n->get<int>() > 100000)
            return std::nullopt;
        f.jumlah = n->get<int>();
    }
    return f;
}

}  // namespace

std::optional<Skenario> Skenario::muat(const std::filesystem::path& berkas) {
    auto teks = mesin::read_text(berkas);
    if (!teks) {
        mesin::log_line("[server] skenario tidak terbaca: " + mesin::path_to_utf8(berkas));
        return std::nullopt;
    }
    return dari_teks(*teks);
}

std::optional<Skenario> Skenario::dari_teks(std::string_view teks) {
    auto j = mesin::parse_json(teks);
    if (!j || !j->is_object()) {
        mesin::log_line("[server] skenario bukan objek JSON");
        return std::nullopt;
    }
    Skenario s;
    if (auto k = j->find("kirim"); k != j->end()) {
        if (!k->is_array()) {
            mesin::log_line("[server] skenario: \"kirim\" harus daftar");
            return std::nullopt;
        }
        for (const auto& e : *k) {
            auto f = baca_frame(e, false);
            if (!f) {
                mesin::log_line("[server] skenario: bingkai \"kirim\" tidak sah: " + mesin::dump_json(e));
                return std::nullopt;
            }
            s.kirim.push_back(std::move(*f));
        }
    }
    if (auto b = j->find("banjir"); b != j->end()) {
        auto f = baca_frame(*b, true);
        if (!f) {
            mesin::log_line("[server] skenario: \"banjir\" tidak sah");
            return std::nullopt;
        }
        // Appended last, so the flood stands behind all "kirim" frames wherever its key appears in
        // the file.
        s.kirim.push_back(std::move(*f));
    }
    s.tutup = json::ambil_teks(*j, "tutup");
    if (!s.tutup.empty() && !tahap_sah(s.tutup)) {
        mesin::log_line("[server] skenario: tahap \"tutup\" tidak dikenal: " + s.tutup);
        return std::nullopt;
    }
    s.diam_chunk = json::ambil_bool(*j, "diam_chunk", false);
    s.makhluk_diam = json::ambil_bool(*j, "makhluk_diam", false);
    s.keep_alive_detik = json::ambil_int(*j, "keep_alive_detik", 10);
    if (s.keep_alive_detik < 1 || s.keep_alive_detik > 3600) {
        mesin::log_line("[server] skenario: keep_alive_detik di luar 1 sampai 3600");
        return std::nullopt;
    }
    s.batas_login_detik = json::ambil_int(*j, "batas_login_detik", BATAS_LOGIN_DETIK);
    if (s.batas_login_detik < 1 || s.batas_login_detik > 3600) {
        mesin::log_line("[server] skenario: batas_login_detik di luar 1 sampai 3600");
        return std::nullopt;
    }
    // A negative seed wraps round: -1 becomes 4294967295.
    s.benih = (uint32_t)json::ambil_int(*j, "benih", 1);
    if (auto u = j->find("ubah_sel"); u != j->end()) {
        if (!u->is_array()) {
            mesin::log_line("[server] skenario: \"ubah_sel\" harus daftar");
            return std::nullopt;
        }
        for (const auto& e : *u) {
            // A cell needs exactly three values, as many as UbahSel::nilai holds.
            if (!e.is_object() || !e.contains("sel") || !e["sel"].is_array() || e["sel"].size() != 3) {
                mesin::log_line("[server] skenario: \"ubah_sel\" tidak sah");
                return std::nullopt;
            }
            UbahSel c;
            c.peta = json::ambil_int(e, "peta", 0);
            // A missing coordinate becomes -1, so it cannot be confused with the real column or
            // row 0.
            c.x = json::ambil_int(e, "x", -1);
            c.y = json::ambil_int(e, "y", -1);
            for (int i = 0; i < 3; ++i) {
                if (!e["sel"][i].is_number_integer()) {
                    mesin::log_line("[server] skenario: \"ubah_sel\" tidak sah");
                    return std::nullopt;
                }
                // Keeps the low 16 bits: 65535 stays as it is, 65536 becomes 0.
                c.nilai[i] = (uint16_t)e["sel"][i].get<int>();
            }
            s.ubah_sel.push_back(c);
        }
    }
    if (auto m = j->find("mulai"); m != j->end()) {
        if (!m->is_object()) {
            mesin::log_line("[server] skenario: \"mulai\" harus objek");
            return std::nullopt;
        }
        MulaiSkenario ms;
        ms.peta = json::ambil_int(*m, "peta", 0);
        ms.x = json::ambil_int(*m, "x", -1);
        ms.y = json::ambil_int(*m, "y", -1);
        ms.arah = json::ambil_int(*m, "arah", 2);
        ms.mp = json::ambil_int(*m, "mp", -1);
        // The combat code uses a direction as an index into tables of four entries, so anything
        // outside 0 to 3 has to stop here.
        if (ms.arah < 0 || ms.arah > 3) {
            mesin::log_line("[server] skenario: arah \"mulai\" di luar 0 sampai 3");
            return std::nullopt;
        }
        // Filled only when the section exists and passed; an empty optional means logins keep
        // their usual place.
        s.mulai = ms;
    }
    if (auto m = j->find("makhluk"); m != j->end()) {
        if (!m->is_array()) {
            mesin::log_line("[server] skenario: \"makhluk\" harus daftar");
            return std::nullopt;
        }
        for (const auto& e : *m) {
            if (!e.is_object()) {
                mesin::log_line("[server] skenario: \"makhluk\" tidak sah");
                return std::nullopt;
            }
            MakhlukSkenario mk;
            mk.peta = json::ambil_int(e, "peta", 0);
            mk.rupa = json::ambil_int(e, "rupa", -1);
            mk.warna = json::ambil_int(e, "warna", 0);
            mk.x = json::ambil_int(e, "x", -1);
            mk.y = json::ambil_int(e, "y", -1);
            // Negative numbers are raised to 0, which already means the kind's own level or
            // health.
            mk.level = std::max(0, json::ambil_int(e, "level", 0));
            mk.hp = std::max(0, json::ambil_int(e, "hp", 0));
            s.makhluk.push_back(mk);
        }
    }
    if (auto m = j->find("tanpa_makhluk"); m != j->end()) {
        if (!m->is_array()) {
            mesin::log_line("[server] skenario: \"tanpa_makhluk\" harus daftar");
            return std::nullopt;
        }
        // Entries that are not whole numbers are skipped here, unlike in the other lists, where a
        // bad entry rejects the scenario.
        for (const auto& e : *m)
            if (e.is_number_integer()) s.tanpa_makhluk.push_back(e.get<int>());
    }
    if (auto m = j->find("npc"); m != j->end()) {
        if (!m->is_array()) {
            mesin::log_line("[server] skenario: \"npc\" harus daftar");
            return std::nullopt;
        }
        for (const auto& e : *m) {
            if (!e.is_object()) {
                mesin::log_line("[server] skenario: \"npc\" tidak sah");
                return std::nullopt;
            }
            // Filled by position, so the order must follow the fields of NpcSkenario: nomor, x, y.
            s.npc.push_back({json::ambil_int(e, "nomor", 0), json::ambil_int(e, "x", -1), json::ambil_int(e, "y", -1)});
        }
    }
    return s;
}

}  // namespace server
