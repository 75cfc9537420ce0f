// Test helpers for the map-phase messages: deciphered frames built by hand
// and a recorder that writes every event of a client as one line of text,
// so that a table of cases can say which events a frame raises.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "mesin/log.h"
#include "protokol/net.h"

namespace uji {

using protokol::Bytes;

// Takes ints so that tables can hold plain literals without a cast at each one; only the low eight
// bits are kept, so 256 becomes 0 and -1 becomes 255.
inline Bytes b(std::initializer_list<int> v) {
    Bytes out;
    for (int x : v) out.push_back((uint8_t)x);
    return out;
}
// Pass two different buffers: inserting a vector's own range into itself is not allowed, as the
// insert may move the bytes it is reading.
inline void tambah(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }
// High byte first: 258 is appended as 1, 2. Bits above the sixteenth are dropped.
inline void u16be(Bytes& out, int v) { tambah(out, b({(v >> 8) & 255, v & 255})); }
// Big-endian as well. The top byte needs no mask because shifting an unsigned 32-bit value by 24
// leaves at most 255.
inline void u32(Bytes& out, uint32_t v) { tambah(out, b({(int)(v >> 24), (int)(v >> 16) & 255, (int)(v >> 8) & 255, (int)v & 255})); }
// The one-byte prefix counts bytes, not characters, and holds at most 255. The whole text is
// appended whatever its size, so keep it within that limit for prefix and text to agree.
inline void teks8(Bytes& out, std::string_view s) {
    out.push_back((uint8_t)s.size());
    out.insert(out.end(), s.begin(), s.end());
}
// Same layout as teks8 with a two-byte big-endian prefix, which raises the limit to 65535 bytes.
inline void teks16(Bytes& out, std::string_view s) {
    u16be(out, (int)s.size());
    out.insert(out.end(), s.begin(), s.end());
}

// A deciphered map-phase frame: marker, length, opcode, sequence 0, the data
// and three tail bytes.
inline Bytes bingkai(int op, const Bytes& data, Bytes ekor = b({0, 0, 0})) {
    // The length counts opcode, sequence, data and tail, but not the marker or the length field
    // itself. Four data bytes with the default tail give 2 + 4 + 3 = 9, in a frame of 12 bytes.
    const size_t L = 2 + data.size() + ekor.size();
    Bytes f = b({170, (int)(L >> 8), (int)(L & 255), op, 0});
    tambah(f, data);
    tambah(f, ekor);
    return f;
}
// A frame of exactly `total` bytes: the data padded (or cut) to fit, no tail.
inline Bytes bingkai_n(int op, Bytes data, size_t total) {
    // Five bytes go to marker, length, opcode and sequence. total must be at least 5, since the
    // unsigned subtraction would otherwise wrap to a huge size.
    data.resize(total - 5, 0);
    // Same rule as in bingkai, counted from the other end: a total of 12 gives length 9 and 7 data
    // bytes.
    const size_t L = total - 3;
    Bytes f = b({170, (int)(L >> 8), (int)(L & 255), op, 0});
    tambah(f, data);
    return f;
}

// Every event of the client as a line ("entity_moved 7 3 4 1"); records are
// kept whole beside it for the checks that need them.
struct Perekam {
    // Holds the lines of all event kinds in the order they were raised. The vectors below each
    // hold one kind, so their indexes do not match those of baris.
    std::vector<std::string> baris;
    std::vector<protokol::InfoEntitas> entitas;
    std::vector<protokol::Penampilan> rupa;
    std::vector<protokol::Stats> stats;
    std::vector<protokol::StatusPenuh> status;
    // An emptied slot is stored as an empty optional, not skipped, so the nth entry still belongs
    // to the nth item_slot line. sihir does the same for spell_slot.
    std::vector<std::optional<protokol::InfoBarang>> barang;
    std::vector<std::optional<protokol::InfoSihir>> sihir;
    std::vector<std::vector<protokol::EntriPemain>> pemain;
    std::vector<std::vector<protokol::AnggotaGrup>> grup;
    std::vector<protokol::InfoPemain> info;
    std::vector<protokol::InfoDialog> dialog;
    std::vector<protokol::InfoPapan> papan;

    // Connect before feeding frames, as only later events are recorded. Each lambda captures this,
    // so the recorder must stay at one address for as long as the client can raise events; a copy
    // would keep the old lines but receive no new ones.
    explicit Perekam(protokol::QvClient& c) {
        using mesin::strf;
        c.entity_seen.connect([this](const protokol::InfoEntitas& e) {
            entitas.push_back(e);
            baris.push_back(strf("entity_seen %s %u", e.kind.c_str(), e.id));
        });
        c.entity_gone.connect([this](uint32_t id) { baris.push_back(strf("entity_gone %u", id)); });
        c.entity_moved.connect(
            [this](uint32_t id, int x, int y, int d) { baris.push_back(strf("entity_moved %u %d %d %d", id, x, y, d)); });
        c.entity_turned.connect([this](uint32_t id, int d) { baris.push_back(strf("entity_turned %u %d", id, d)); });
        c.self_walked.connect([this](int d, int x, int y) { baris.push_back(strf("self_walked %d %d %d", d, x, y)); });
        c.keadaan.connect([this](uint32_t id, int s, int d, int sp) {
            baris.push_back(strf("keadaan %u %d %d %d", id, s, d, sp));
        });
        c.penampilan.connect([this](const protokol::Penampilan& r) {
            rupa.push_back(r);
            baris.push_back(strf("penampilan %u", r.id));
        });
        c.aksi.connect([this](uint32_t id, int j, int l) { baris.push_back(strf("aksi %u %d %d", id, j, l)); });
        c.efek.connect([this](uint32_t id, int n, int d) { baris.push_back(strf("efek %u %d %d", id, n, d)); });
        c.efek_petak.connect(
            [this](int n, int d, int x, int y) { baris.push_back(strf("efek_petak %d %d %d %d", n, d, x, y)); });
        c.suara.connect([this](int n, int v) { baris.push_back(strf("suara %d %d", n, v)); });
        c.musik.connect([this](int n) { baris.push_back(strf("musik %d", n)); });
        c.mob_health.connect([this](uint32_t id, int p, int32_t l, bool k) {
            // The bool is printed as 0 or 1.
            baris.push_back(strf("mob_health %u %d %d %d", id, p, (int)l, (int)k));
        });
        c.stats.connect([this](const protokol::Stats& s) {
            stats.push_back(s);
            // The line only proves that the event came and where in the order; check the values in
            // stats.
            baris.push_back("stats");
        });
        c.kelas.connect([this](const std::string& n) { baris.push_back(strf("kelas %s", n.c_str())); });
        c.status_penuh.connect([this](const protokol::StatusPenuh& s) {
            status.push_back(s);
            baris.push_back("status_penuh");
        });
        c.item_slot.connect([this](int slot, const std::optional<protokol::InfoBarang>& i) {
            barang.push_back(i);
            // An empty slot 3 reads "item_slot 3 none". An item really named none would give the
            // same line, and barang tells the two apart.
            baris.push_back(strf("item_slot %d %s", slot, i ? i->nama.c_str() : "none"));
        });
        c.spell_slot.connect([this](int slot, const std::optional<protokol::InfoSihir>& i) {
            sihir.push_back(i);
            baris.push_back(strf("spell_slot %d %s", slot, i ? i->nama.c_str() : "none"));
        });
        // int64_t is long on some platforms and long long on others, so the cast is needed to
        // match %lld everywhere.
        c.aether.connect([this](int s, int64_t d) { baris.push_back(strf("aether %d %lld", s, (long long)d)); });
        c.durasi.connect(
            [this](const std::string& n, int64_t d) { baris.push_back(strf("durasi %s %lld", n.c_str(), (long long)d)); });
        c.daftar_pemain.connect([this](const std::vector<protokol::EntriPemain>& d) {
            pemain.push_back(d);
            // Only the count goes into the line; an empty list still gives "daftar_pemain 0".
            baris.push_back(strf("daftar_pemain %zu", d.size()));
        });
        c.grup_daftar.connect([this](const std::vector<protokol::AnggotaGrup>& d) {
            grup.push_back(d);
            baris.push_back(strf("grup_daftar %zu", d.size()));
        });
        c.grup_update.connect([this](uint32_t id, const std::string& t, int64_t hp, int64_t mp) {
            baris.push_back(strf("grup_update %u %s %lld %lld", id, t.c_str(), (long long)hp, (long long)mp));
        });
        c.info_pemain.connect([this](const protokol::InfoPemain& i) {
            info.push_back(i);
            baris.push_back("info_pemain");
        });
        c.dialog.connect([this](const protokol::InfoDialog& d) {
            dialog.push_back(d);
            // bentuk is read only when it holds a value; without one the line is "dialog ?".
            baris.push_back(strf("dialog %s", d.bentuk ? protokol::nama_bentuk(*d.bentuk) : "?"));
        });
        c.papan.connect([this](const protokol::InfoPapan& p) {
            papan.push_back(p);
            baris.push_back(strf("papan %s", p.bentuk.c_str()));
        });
        c.tukar_mulai.connect([this](uint32_t id, const std::string& n, int l) {
            baris.push_back(strf("tukar_mulai %u %s %d", id, n.c_str(), l));
        });
        c.tukar_tanya_jumlah.connect([this](int s) { baris.push_back(strf("tukar_tanya_jumlah %d", s)); });
        c.tukar_barang.connect([this](int s, int n, int i, int w, const std::string& t) {
            baris.push_back(strf("tukar_barang %d %d %d %d %s", s, n, i, w, t.c_str()));
        });
        c.tukar_emas.connect([this](int s, int64_t j) { baris.push_back(strf("tukar_emas %d %lld", s, (long long)j)); });
        // The text comes before the numbers here and in popup, so text "a b" with 1 and 2 reads
        // "tukar_pesan a b 1 2". Expected lines must keep this order.
        c.tukar_pesan.connect([this](const std::string& t, int j, int e) {
            baris.push_back(strf("tukar_pesan %s %d %d", t.c_str(), j, e));
        });
        c.chat.connect([this](int k, const std::string& t) { baris.push_back(strf("chat %d %s", k, t.c_str())); });
        c.ucapan.connect([this](int k, const std::string& t) { baris.push_back(strf("ucapan %d %s", k, t.c_str())); });
        c.popup.connect([this](const std::string& t, int w, int h) {
            baris.push_back(strf("popup %s %d %d", t.c_str(), w, h));
        });
        c.minitext.connect([this](const std::string& t) { baris.push_back(strf("minitext %s", t.c_str())); });
        c.teks_layar.connect([this](const std::string& t) { baris.push_back(strf("teks_layar %s", t.c_str())); });
    }
};

using Baris = std::vector<std::string>;

}  // namespace uji
