// Fuzz target for the map-phase messages. Each input is taken as one
// deciphered map-phase frame and handed to the map handler's dispatch and to
// every message reader on its own; it is also fed, as received bytes, to a
// client in the map phase (cutting, deciphering, redirects, dispatch).
//
//   fuzz_net --seed DIR   writes the seed corpus (one small frame per
//                         message kind, built here) into DIR and exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "mesin/tcp_stream.h"
#include "protokol/baca_pesan.h"
#include "protokol/data_perintah.h"
#include "protokol/net.h"

using protokol::Bytes;
using protokol::DataPerintah;
using protokol::QvBaca;
using protokol::QvClient;
using protokol::QvKunci;
using protokol::QvProto;

namespace {

// The object id carried by the info_pemain and dialog seeds. LLVMFuzzerTestOneInput passes the
// same id to send_klik and baca_info_pemain, so those seeds name the object that was clicked.
constexpr uint32_t KLIK = 0x0A0B0C0D;

// A stream that is connected at once, takes every write and hands out the
// bytes put into it.
class StreamFuzz : public mesin::TcpStream {
public:
    // The buffer is only borrowed and has to outlive the stream.
    explicit StreamFuzz(Bytes* masuk) : _masuk(masuk) {}
    bool connect_to(std::string_view, int) override { return true; }
    Status poll() override { return Status::Connected; }
    Status status() const override { return Status::Connected; }
    bool write(std::span<const uint8_t>) override { return true; }
    // Hands out the whole buffer and then empties it, so no byte arrives twice and a second read
    // before the next tambah returns 0. Bytes already in out are kept, since the new ones go
    // behind them.
    size_t read_available(std::vector<uint8_t>& out) override {
        out.insert(out.end(), _masuk->begin(), _masuk->end());
        size_t n = _masuk->size();
        _masuk->clear();
        return n;
    }
    void close() override {}

private:
    Bytes* _masuk;
};

// Listeners that touch every record, so that a bad string or list shows.
size_t g_jumlah = 0;
// The optional fields go through value_or or a test first, because a message may leave them unset.
void dengar(QvClient& c) {
    c.entity_seen.connect([](const protokol::InfoEntitas& e) { g_jumlah += e.name.size() + e.efek.size(); });
    c.stats.connect([](const protokol::Stats& s) { g_jumlah += (size_t)s.hp.value_or(0); });
    c.status_penuh.connect([](const protokol::StatusPenuh& s) { g_jumlah += s.kelas.size() + s.pakai.size(); });
    c.item_slot.connect([](int, const std::optional<protokol::InfoBarang>& b) { g_jumlah += b ? b->nama.size() : 0; });
    c.info_pemain.connect([](const protokol::InfoPemain& i) { g_jumlah += i.perlengkapan.size() + i.slot.size(); });
    c.dialog.connect([](const protokol::InfoDialog& d) { g_jumlah += d.teks.size() + d.menu.size(); });
    c.papan.connect([](const protokol::InfoPapan& p) { g_jumlah += p.daftar.size() + p.isi.value_or("").size(); });
    c.chat.connect([](int, const std::string& t) { g_jumlah += t.size(); });
}

// A client logged in and in the map phase; it lives across inputs.
struct KlienPeta {
    // Declared before c so that it is built first and destroyed last: the streams made for c point
    // at it.
    Bytes masuk;
    QvClient c{QvKunci::bawaan()};
    // The factory and the listeners are set before connect_to_server and the first poll, so the
    // client never works without them. Every stream from the factory drains the same masuk, so one
    // opened later goes on reading whatever tambah adds. The lambda holds this, so the object must
    // stay at its address.
    KlienPeta() {
        c.set_stream_factory([this] { return std::make_unique<StreamFuzz>(&masuk); });
        dengar(c);
        c.connect_to_server("Rahmat", "pw");
        c.poll();
        DataPerintah r;
        // The u16 of 3 is the count of the key bytes that follow it, and the name after them
        // repeats the one given to connect_to_server.
        r.u8(1).u8(0).u8(0).u8(127).u16(2001).u8(0).u16(3).bytes(Bytes{'K', 'E', 'Y'});
        r.ascii8("Rahmat").u32(0x01020304);
        // Both frames are queued before the poll, 126 ahead of 3, so one read delivers them
        // together and in that order.
        tambah(QvProto::build_plain(126, {}));
        tambah(QvProto::build_plain(3, r.b));
        c.poll();
        c.poll();
    }
    void tambah(const Bytes& b) { masuk.insert(masuk.end(), b.begin(), b.end()); }
};

// --- the seed corpus -----------------------------------------------------------

Bytes bingkai(int op, const Bytes& data) {
    // L counts the op, the zero byte, the data and the three closing bytes, but not the 170 or the
    // two length bytes. With 9 data bytes L is 14, sent as 0 and 14, and the frame is 17 bytes
    // long. The length goes high byte first and has 16 bits, so data must stay at 65530 bytes or
    // less.
    const size_t L = 2 + data.size() + 3;
    Bytes f{170, (uint8_t)(L >> 8), (uint8_t)L, (uint8_t)op, 0};
    f.insert(f.end(), data.begin(), data.end());
    f.insert(f.end(), {1, 2, 3});
    return f;
}

// Appends one worn-item record. An empty slot is written in full too, with icon 0 and an empty
// name, so the records behind it keep their places.
void pakai(DataPerintah& d, int ikon, std::string_view nama) {
    d.u16((uint32_t)ikon).u8(1).ascii8(nama).ascii8("asli").u32(100).u8(0);
}

// Each seed is a payload built in d and framed by satu, which also names its file. Where several
// seeds share an op, as with 47, 48, 49, 66 and 99, their first byte differs from one form to the
// next. Counts and text lengths are written by hand and have to match what follows them.
std::vector<std::pair<std::string, Bytes>> benih() {
    std::vector<std::pair<std::string, Bytes>> out;
    auto satu = [&](const char* nama, int op, const DataPerintah& d) { out.emplace_back(nama, bingkai(op, d.b)); };
    DataPerintah d;
    // The builder only appends, so d is emptied before each message; otherwise the last payload
    // would run on into the next.
    d = {};
    d.u16(10).u16(20).u8(1).u32(7).u16(0).u8(2).u16(0).u8(80).u8(0).u8(203).u8(4).u8(1).u8(2).u8(3);
    d.u16(100).u8(1).u16(200).u8(2).u16(65535).u8(0).u8(1).u8(9).u8(3).u16(5).u8(1).u16(6).u8(1);
    d.u8(0).u8(0).u8(0).u16(7).u8(1).u8(0).u8(0).u8(0).u16(8).u8(1).u8(0).ascii8("Sri");
    satu("pemain", 51, d);
    // Cuts the 40 appearance bytes out of the payload for reuse in "keadaan". The fields before
    // them take 2 + 2 + 1 + 4 + 2 = 11 bytes, and the cut ends at 51, before the last zero byte
    // and the name. Changing a field above shifts these offsets.
    Bytes rupa(d.b.begin() + 11, d.b.begin() + 51);
    d = {};
    // Two records, as the leading 2 says. The first ends in a 1 followed by one pair of values,
    // the second in a 0 with nothing after it, so the list is met both filled and empty.
    d.u16(2).u16(1).u16(2).u8(12).u32(9).u16(0x8005).u8(3).u8(1).u8(0).u8(1).u16(31).u16(5);
    d.u16(3).u16(4).u8(0).u32(10).u16(0xC007).u8(0).u8(2).u8(0).u8(0);
    satu("objek", 7, d);
    d = {};
    d.u32(7).u8(0).u8(0).bytes(rupa);
    satu("keadaan", 29, d);
    d = {};
    d.u32(9).u16(3).u16(4).u8(1);
    satu("langkah", 12, d);
    d = {};
    d.u32(9);
    satu("hilang", 14, d);
    satu("hilang2", 95, d);
    d = {};
    d.u32(9).u8(2);
    satu("hadap", 17, d);
    d = {};
    d.u8(2).u16(10).u16(11);
    satu("langkah_sendiri", 38, d);
    d = {};
    d.u32(9).u8(2).u8(0).u16(300);
    satu("aksi", 26, d);
    d = {};
    d.u32(0).u16(50).u16(65535).u16(4).u16(5);
    satu("efek", 41, d);
    d = {};
    d.u8(0).u8(0).u16(12).u8(80);
    satu("suara", 25, d);
    d = {};
    // 0xFFFFFFFB is -5 when read as a signed 32-bit value.
    d.u32(9).u8(1).u8(40).u32(0xFFFFFFFB);
    satu("nyawa", 19, d);
    d = {};
    d.u8(1).u8(2).u8(3).u8(4).u8(5).u8(6).u8(7).u8(8);
    satu("keep_alive", 104, d);
    d = {};
    d.u16(5).u16(7).u16(9).u16(0).ascii8("Desa");
    satu("map_info", 21, d);
    d = {};
    d.u16(3).u16(4);
    satu("posisi", 4, d);
    d = {};
    // The 2 and the 1 are followed by six u16, three for each of the 2 x 1 cells.
    d.u8(0).u16(0).u16(0).u8(2).u8(1).u16(1).u16(0).u16(2).u16(3).u16(0).u16(4);
    satu("sel", 6, d);
    d = {};
    d.u8(64 | 32 | 16 | 8).bytes(Bytes(29, 1)).u32(5).u32(6).u32(7).u32(8).u8(9).bytes(Bytes(7, 0)).u32(16);
    satu("stats", 8, d);
    d = {};
    d.u8(251).u8(10).u8(20).ascii8("Klan").ascii8("Tua").ascii8("Sir").ascii8("Ana").u8(1).u32(500);
    d.ascii8("Wizard");
    // All 14 records are written: the first two hold icons 30 and 31, the other twelve are empty.
    for (int i = 0; i < 14; ++i) pakai(d, i < 2 ? 30 + i : 0, i < 2 ? "Staff" : "");
    d.u8(1).u8(0).u16(1).u8(3).u8(4).ascii8("Hero");
    satu("status_penuh", 57, d);
    d = {};
    d.u8(3).u16(40).u8(1).ascii8("Arrow [5]").ascii8("arrow").u32(5).u8(0).u32(9).u8(0).ascii8("Ann");
    satu("barang", 15, d);
    d = {};
    d.u8(3);
    satu("barang_hapus", 16, d);
    d = {};
    d.u8(2).u8(1).ascii8("Fire").ascii8("Whom?");
    satu("sihir", 23, d);
    d = {};
    d.u8(2);
    satu("sihir_hapus", 24, d);
    d = {};
    d.u16(3).u32(90);
    satu("aether", 63, d);
    d = {};
    d.ascii8("Shield").u32(30);
    satu("durasi", 58, d);
    d = {};
    d.u16(2).u8(0).u8(0).u8(0).u8(3).u8(0x3A).u8(1).u8(5).ascii8("Ann").u8(1).u8(0).u8(0).u8(0).ascii8("Bob");
    satu("daftar_pemain", 54, d);
    d = {};
    d.u8(2).u8(1).u32(11).ascii8("Ann").bytes(Bytes(35, 1));
    satu("grup_daftar", 99, d);
    d = {};
    d.u8(3).u32(11).ascii8("Ann").u32(70).u32(30);
    satu("grup_update", 99, d);
    d = {};
    for (const char* t : {"Sir", "Kln", "Tua", "Mage", "Sri"}) d.ascii8(t);
    d.bytes(Bytes(44, 0x20));
    for (int i = 0; i < 14; ++i) pakai(d, i == 0 ? 100 : 0, i == 0 ? "Sword" : "");
    d.ascii8("Wears a sword").u32(KLIK).u8(1).u8(1).u8(0).u8(0).u8(0).u16(1).u8(3).u8(4).ascii8("Hero");
    satu("info_pemain", 52, d);
    // Writes the 15 bytes that open a dialog, with bentuk as the first byte and KLIK at offset 2.
    // The fields of the chosen form have to follow directly.
    auto kepala = [](DataPerintah& k, int bentuk) { k.u8((uint32_t)bentuk).u8(0).u32(KLIK).u8(3).u8(0).u16(7).u8(9).u32(0); };
    d = {};
    kepala(d, 0);
    d.u16(5).bytes(Bytes{'W', 'e', 'l', 'l', '?'}).u8(2).ascii8("Yes").u16(0).ascii8("No").u16(1);
    satu("dialog_menu", 47, d);
    d = {};
    kepala(d, 4);
    d.u16(4).bytes(Bytes{'B', 'u', 'y', '?'}).u16(0).u16(1).u16(40).u8(1).u32(250).ascii8("Bread").ascii8("Fresh");
    satu("dialog_beli", 47, d);
    d = {};
    kepala(d, 5);
    d.u16(0).u16(0).u8(2).u8(1).u8(5);
    satu("dialog_jual", 47, d);
    d = {};
    kepala(d, 3);
    d.u16(0).ascii8("Bob");
    satu("dialog_masukan", 47, d);
    d = {};
    kepala(d, 2);
    d.u32(0).u8(1).u8(1).u16(2).bytes(Bytes{'O', 'k'}).u8(2).ascii8("Red").ascii8("Blue");
    satu("dialog_pesan", 48, d);
    d = {};
    // Written without kepala because the layout differs: the byte after the id is 1 instead of 3,
    // and 38 zero bytes stand where kepala puts its last u32.
    d.u8(1).u8(0).u32(KLIK).u8(1).u8(0).u16(7).u8(9).bytes(Bytes(38, 0)).u8(1).u16(0xC001).u8(4);
    d.bytes(Bytes(4, 0)).u8(1).u8(1).u16(2).bytes(Bytes{'O', 'k'});
    satu("dialog_geser", 48, d);
    d = {};
    d.u8(1).bytes(Bytes(14, 0)).u8(1).u16(1).ascii8("News");
    satu("papan_daftar", 49, d);
    d = {};
    d.u8(4).u8(3).u16(9).ascii8("Mail").u8(1).u8(5).u16(70).ascii8("Ann").u8(12).u8(31).ascii8("Hello");
    satu("papan_kiriman", 49, d);
    d = {};
    d.u8(5).u8(2).u8(0).u16(70).ascii8("Ann").u8(12).u8(31).ascii8("Hello").u16(3).bytes(Bytes{'H', 'i', '!'});
    satu("papan_surat", 49, d);
    d = {};
    d.u8(0).u32(42).ascii8("Ann").u16(30);
    satu("tukar_mulai", 66, d);
    d = {};
    d.u8(2).u8(1).u8(3).u16(500).u8(6).ascii8("Axe");
    satu("tukar_barang", 66, d);
    d = {};
    d.u8(3).u8(0).u32(1000);
    satu("tukar_emas", 66, d);
    d = {};
    d.u8(4).u8(7).ascii8("Cancelled");
    satu("tukar_pesan", 66, d);
    d = {};
    d.u8(5).u16(5).bytes(Bytes{'H', 'e', 'l', 'l', 'o'});
    satu("chat", 10, d);
    d = {};
    d.u8(1).u32(0).ascii8("Hi\nthere");
    satu("ucapan", 13, d);
    d = {};
    d.u8(0).u8(20).u8(10).u8(0).u16(3).bytes(Bytes{'Y', 'e', 's'});
    satu("popup", 53, d);
    d = {};
    d.u8(6).u16(3).bytes(Bytes{'U', 'p', '!'});
    satu("teks_layar", 88, d);
    return out;
}

// The seed names become file names, so they have to be unique: a repeated one would overwrite the
// earlier file.
void tulis_benih(const char* dir) {
    std::filesystem::create_directories(dir);
    for (const auto& [nama, isi] : benih()) {
        std::ofstream f(std::filesystem::path(dir) / nama, std::ios::binary);
        f.write((const char*)isi.data(), (std::streamsize)isi.size());
    }
    std::printf("[fuzz] %zu seeds written to %s\n", benih().size(), dir);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The bound i + 1 < *argc guarantees that a directory follows the option; a bare "--seed" at
    // the end is ignored and fuzzing starts as usual.
    for (int i = 1; i + 1 < *argc; ++i) {
        if (std::strcmp((*argv)[i], "--seed") == 0) {
            tulis_benih((*argv)[i + 1]);
            std::exit(0);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> frame(data, size);
    // The same frame goes to every reader whatever its op byte says, so each one also meets
    // payloads meant for the others.
    const QvBaca p(frame);

    // Every reader on its own.
    (void)protokol::baca_pemain(p);
    protokol::InfoEntitas objek;
    protokol::BacaObjek b(p);
    while (b.berikut(objek)) g_jumlah += objek.efek.size();
    (void)protokol::baca_penampilan(p);
    (void)protokol::baca_stats(p);
    g_jumlah += QvClient::parse_status_penuh(frame).legenda.size();
    (void)protokol::baca_barang(p);
    (void)protokol::baca_sihir(p);
    g_jumlah += protokol::baca_daftar_pemain(p).size();
    (void)protokol::baca_grup_daftar(p);
    g_jumlah += protokol::baca_info_pemain(p, KLIK).slot.size();
    // Takes the expected id from the input itself, so that ids other than KLIK are tried. An input
    // of 30 bytes is read at offset 20; below 10 bytes the offset is 0, and if no u32 can be read
    // there the id is 0.
    g_jumlah += protokol::baca_info_pemain(p, p.u32(size >= 10 ? size - 10 : 0).value_or(0)).legenda.size();
    g_jumlah += protokol::baca_dialog_menu(p).barang.size();
    g_jumlah += protokol::baca_dialog_pesan(p).menu.size();
    g_jumlah += protokol::baca_papan(p).daftar.size();

    // The dispatch, on a fresh client that clicked KLIK last.
    {
        // A new client for each input keeps this part independent of earlier inputs. The click
        // comes before the dispatch, so a message that names KLIK finds it already recorded.
        QvClient c{QvKunci::bawaan()};
        dengar(c);
        c.send_klik(KLIK);
        c.dispatch(frame);
    }

    // The whole way in, as received bytes.
    static KlienPeta* peta = new KlienPeta();
    // This client keeps its state between inputs, so a failure here may need the earlier inputs to
    // show again.
    peta->tambah(Bytes(frame.begin(), frame.end()));
    peta->c.poll();
    return 0;
}
