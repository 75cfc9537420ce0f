/*
 * Holds the client's picture of the game world and keeps it in step with the server. Signals from
 * the protocol client change the map cells, the entity records, the running effects and the damage
 * numbers, and most handlers end by asking for a redraw. The frame step then glides drawn
 * positions toward the recorded cells, expires what has run its time and turns input into steps.
 * The player's own steps are applied locally before the server confirms them, and a later server
 * position overrides them. Map contents can come from a local pack filled in the background or
 * from cells the server sends.
 */
#include "dunia/dunia.h"

#include <algorithm>
#include <cmath>

#include "aset/qvassets.h"
#include "aset/qvchar.h"
#include "aset/qvefek.h"
#include "aset/qvkinerja.h"
#include "aset/qvpeta.h"
#include "aset/qvwarna.h"
#include "mesin/clock.h"
#include "mesin/crc_peta.h"
#include "mesin/log.h"
#include "mesin/text.h"
#include "mesin/timers.h"

namespace dunia {

using mesin::log_line;
using mesin::strf;

namespace {

double sekarang() { return mesin::Clock::seconds(); }

// Connects a handler and returns the function that undoes the connection. The signal is captured
// by reference, so it must still exist when that function runs.
template <typename Sig, typename Fn>
std::function<void()> sambung(Sig& sig, Fn fn) {
    const mesin::ConnectionId id = sig.connect(std::move(fn));
    return [&sig, id] { sig.disconnect(id); };
}

}  // namespace

// --- effect timings from the reader -------------------------------------------

bool WaktuEfekQv::siap() const { return _efek.siap(); }
int WaktuEfekQv::jumlah_frame(int nomor) const { return _efek.jumlah_langkah(nomor); }
double WaktuEfekQv::lama_putaran(int nomor) const { return _efek.lama_putaran(nomor); }
double WaktuEfekQv::lama_penutup(int nomor) const { return _efek.lama_penutup(nomor); }
double WaktuEfekQv::lama_tampil(int nomor, int detik) const { return _efek.lama_tampil(nomor, detik); }

// --- set-up ---------------------------------------------------------------------

Dunia::Dunia(protokol::QvClient& client, Antarmuka& ui) : _client(client), _ui(ui) {}

// Disconnecting here keeps the signals from calling into a destroyed object. Delayed work is
// covered separately: the pack and timer callbacks hold a weak pointer to _hidup and do nothing
// once it has expired.
Dunia::~Dunia() {
    *_hidup = false;
    for (auto& f : _putus) f();
}

void Dunia::sambung_klien() {
    // A filled list means the handlers are already connected; connecting again would run each of
    // them twice for one message.
    if (!_putus.empty()) return;
    protokol::QvClient& c = _client;
    _putus.push_back(sambung(c.map_info, [this](int id, const std::string& t, int w, int h) { on_map_info(id, t, w, h); }));
    _putus.push_back(sambung(c.map_cells, [this](int x0, int y0, int w, int h, const std::vector<int32_t>& v) {
        on_map_cells(x0, y0, w, h, v);
    }));
    _putus.push_back(sambung(c.moved, [this](int x, int y) { on_moved(x, y); }));
    _putus.push_back(sambung(c.entity_seen, [this](const protokol::InfoEntitas& e) { on_entity_seen(e); }));
    _putus.push_back(sambung(c.entity_moved, [this](uint32_t id, int x, int y, int d) { on_entity_moved(id, x, y, d); }));
    _putus.push_back(sambung(c.entity_turned, [this](uint32_t id, int d) { on_entity_turned(id, d); }));
    _putus.push_back(sambung(c.entity_gone, [this](uint32_t id) { on_entity_gone(id); }));
    _putus.push_back(sambung(c.self_walked, [this](int d, int x, int y) { on_self_walked(d, x, y); }));
    _putus.push_back(sambung(c.stats, [this](const protokol::Stats& s) { on_stats(s); }));
    _putus.push_back(sambung(c.keadaan, [this](uint32_t id, int s, int d, int sp) { on_keadaan(id, s, d, sp); }));
    _putus.push_back(sambung(c.penampilan, [this](const protokol::Penampilan& r) { on_penampilan(r); }));
    _putus.push_back(sambung(c.mob_health, [this](uint32_t id, int p, int32_t l, bool k) { on_mob_health(id, p, l, k); }));
    _putus.push_back(sambung(c.aksi, [this](uint32_t id, int k, int l) { on_aksi(id, k, l); }));
    _putus.push_back(sambung(c.efek, [this](uint32_t id, int n, int d) { on_efek(id, n, d); }));
    _putus.push_back(sambung(c.efek_petak, [this](int n, int d, int x, int y) { on_efek_petak(n, d, x, y); }));
    _putus.push_back(sambung(c.chat, [this](int k, const std::string& t) { on_chat(k, t); }));
    _putus.push_back(sambung(c.ucapan, [this](int k, const std::string& t) { on_ucapan(k, t); }));
}

// Stores plain pointers without taking ownership, so the objects must outlive their use here. Null
// is accepted: the users of these pointers test them first, or are reached from callers that did.
void Dunia::set_aset(aset::QvAssets* tile, const aset::QvPeta* paket, aset::QvChar* karakter, const WaktuEfek* efek) {
    _tile = tile;
    _paket = paket;
    _karakter = karakter;
    _efek = efek;
}

// Returns null both while the own id is unknown (me_id below 0) and when the id is known but its
// record is not in view, so callers must test the result.
const Entitas* Dunia::diri() const {
    if (me_id < 0) return nullptr;
    auto it = entities.find((uint32_t)me_id);
    return it == entities.end() ? nullptr : &it->second;
}

Entitas* Dunia::_diri() { return const_cast<Entitas*>(std::as_const(*this).diri()); }

// Keeps the view inside the map, separately on each axis. With half a view of 400 and a map 2000
// wide the centre stays within 400 to 1600; a map 600 wide is narrower than the view and is
// centred at 300. An axis of unknown size leaves the camera as it is.
mesin::Vec2 Dunia::pusat_layar() const {
    const float z = zoom > 0 ? zoom : 1.0f;
    const mesin::Vec2 setengah = ukuran_layar / (2.0f * z);
    const auto batas = [](float pusat, float awal, float panjang, float separuh) {
        if (panjang <= 0) return pusat;
        // This case must come before the clamp, whose lower bound would otherwise exceed its upper
        // one, which std::clamp does not allow.
        if (panjang <= 2 * separuh) return awal + panjang / 2;
        return std::clamp(pusat, awal + separuh, awal + panjang - separuh);
    };
    return {batas(kamera.x, batas_kamera.x, batas_kamera.w, setengah.x),
            batas(kamera.y, batas_kamera.y, batas_kamera.h, setengah.y)};
}

mesin::IRect Dunia::_visible_cells() const {
    const float z = zoom > 0 ? zoom : 1.0f;
    const mesin::Vec2 setengah = ukuran_layar / (2.0f * z);
    const mesin::Vec2 kiri_atas = (pusat_layar() - setengah) / (float)TILE;
    const mesin::Vec2 ukuran = setengah * (2.0f / TILE);
    const int x0 = (int)std::floor(kiri_atas.x) - 1;
    const int y0 = (int)std::floor(kiri_atas.y) - 1;
    const int x1 = std::min(x0 + (int)std::ceil(ukuran.x) + 3, map_w);
    const int y1 = std::min(y0 + (int)std::ceil(ukuran.y) + 3, map_h);
    const int ax = std::max(x0, 0), ay = std::max(y0, 0);
    if (x1 <= ax || y1 <= ay) return {ax, ay, 0, 0};
    return {ax, ay, x1 - ax, y1 - ay};
}

// Finds the point above a creature where a number starts. It begins from the drawn feet, or from
// the bottom middle of the recorded cell if nothing has been drawn yet, and goes up by the
// entity's own offset, or by one tile when that offset is 0.
mesin::Vec2 Dunia::_puncak(uint32_t id, const Entitas& e) const {
    auto v = visual.find(id);
    const mesin::Vec2 kaki =
        v != visual.end() ? v->second : mesin::Vec2{(float)e.x * TILE + TILE / 2.0f, (float)(e.y + 1) * TILE};
    return {kaki.x, kaki.y + (e.atas != 0 ? e.atas : -(float)TILE)};
}

void Dunia::minta_gambar_ulang() { gambar_ulang.emit(); }

void Dunia::_status_peta() { _ui.set_status(strf("%s (%d,%d)", map_title.c_str(), me.x, me.y)); }

// --- map ----------------------------------------------------------------------------

void Dunia::on_map_info(int id, const std::string& title, int w, int h) {
    // The same map announced again, with its cells complete and no forced reload, keeps the cells
    // and skips the download. The entities are still dropped, because their ids may have been
    // handed out anew.
    if (id == map_id && w == map_w && h == map_h && _peta_lengkap && !_client.paksa_muat_peta) {
        _client.lewati_unduh_peta = true;
        _lupakan_entitas();
        log_line(strf("[map] #%d %s dimuat ulang server, isi peta dipertahankan", id, title.c_str()));
        _status_peta();
        return;
    }
    // Makes any pack fill still running for the previous announcement stale, so its result is
    // discarded on arrival.
    _tugas_peta.next();
    if (id != map_id && _tile) _tile->ganti_peta_tile();
    // Emitted before the members change: a listener still sees the old map's number, size and
    // cells here and gets the new number as the argument.
    peta_baru.emit(id);
    map_id = id;
    map_w = std::max(0, w);
    map_h = std::max(0, h);
    map_title = title;
    batas_kamera = {0, 0, (float)map_w * TILE, (float)map_h * TILE};
    cells.clear();
    _peta_lengkap = false;
    _sel_ditolak = false;
    _lupakan_entitas();
    log_line(strf("[map] #%d %s %dx%d", id, title.c_str(), w, h));
    _status_peta();
    // Must come last, since it looks up the pack by the new number and size and its result fills
    // the cells cleared above.
    _isi_dari_paket();
}

void Dunia::_lupakan_entitas() {
    // Ids are the map server's: after a map change a new creature may carry
    // an old id, and must not inherit the old one's selection, health or
    // damage numbers. The own id is recognised anew.
    entities.clear();
    visual.clear();
    _efek_aktif.clear();
    _nyawa.clear();
    _luka.clear();
    me_id = -1;
    // The target panel is closed only if there was a target; 0 stands for none.
    if (sasaran != 0) {
        sasaran = 0;
        _ui.tutup_sasaran();
    }
}

// Starts filling the map from the pack. Without a pack, or without an entry for this number and
// size, it returns and leaves the client's download as it is.
void Dunia::_isi_dari_paket() {
    if (!_paket) return;
    // Only the index is read here: the data is inflated on the worker.
    if (!_paket->cari(map_id, map_w, map_h)) {
        log_line(strf("[peta] #%d tidak ada di paket, diminta dari server", map_id));
        return;
    }
    // Set as soon as the index has a match, before the data is known to expand. If it does not,
    // _paket_selesai has to ask for the map pieces itself.
    _client.lewati_unduh_peta = true;
    const int id = map_id;
    const int64_t mulai = mesin::Clock::msec();
    // The fill may end after this object is destroyed. The callback captures a weak pointer and
    // tests it before touching any member.
    std::weak_ptr<bool> hidup = _hidup;
    _paket->isi_di_latar(mesin::Tasks::main(), _tugas_peta, map_id, map_w, map_h,
                         [this, hidup, id, mulai](uint64_t tugas, aset::SusunanPeta&& hasil) {
                             if (hidup.expired()) return;
                             _paket_selesai(tugas, id, mulai, std::move(hasil));
                         });
}

void Dunia::_paket_selesai(uint64_t tugas, int id, int64_t mulai_msec, aset::SusunanPeta&& hasil) {
    // Two checks drop a late result: the task number has moved on after a new announcement or a
    // session reset, or the map number differs.
    if (!_tugas_peta.is_current(tugas) || id != map_id) return;
    // Cells the server sent meanwhile are newer than the pack's: they stay.
    const bool utuh = hasil.lebar == map_w && hasil.tinggi == map_h &&
                      hasil.sel.size() == (size_t)hasil.lebar * (size_t)hasil.tinggi;
    if (!utuh) {  // the pack's data did not expand
        log_line(strf("[peta] #%d tidak ada di paket, diminta dari server", id));
        _client.minta_potongan_peta();
        return;
    }
    for (int y = 0; y < hasil.tinggi; ++y)
        for (int x = 0; x < hasil.lebar; ++x)
            if (!cells.ada(x, y)) cells.set(x, y, hasil.sel[(size_t)y * hasil.lebar + x]);
    // The pack may be older than the server's map, so its rectangles and their checksums go to the
    // client to be validated. The map is already usable meanwhile, and corrections come in through
    // on_map_cells.
    std::vector<protokol::Validasi> daftar;
    daftar.reserve(hasil.validasi.size());
    for (const aset::PotonganPeta& p : hasil.validasi) daftar.push_back({p.x0, p.y0, p.w, p.h, p.checksum});
    _client.minta_validasi(daftar);
    _peta_lengkap = true;
    log_line(strf("[peta] #%d diisi dari paket: %lld petak, %d potongan, %lld ms", id, (long long)cells.jumlah(),
                  (int)daftar.size(), (long long)(mesin::Clock::msec() - mulai_msec)));
    antre_tile.emit();
    minta_gambar_ulang();
}

// Values come three to a cell, row by row. With w of 4, index 6 is column x0 + 2 and row y0 + 1.
// The count is limited by both the rectangle and the vector, so a short message fills the cells it
// has in full and leaves the rest.
void Dunia::on_map_cells(int x0, int y0, int w, int h, const std::vector<int32_t>& nilai) {
    // Counts messages that arrive after the map was complete, so a change of this number tells
    // that cells may differ from what was read earlier.
    if (_peta_lengkap) ++isi_berubah;
    if (w > 0 && h > 0) {
        const size_t n = std::min((size_t)w * (size_t)h, nilai.size() / 3);
        for (size_t i = 0; i < n; ++i) {
            const int x = x0 + (int)(i % (size_t)w);
            const int y = y0 + (int)(i / (size_t)w);
            // A cell outside the announced map would count toward a
            // completeness it does not give.
            if (!_di_peta({x, y})) continue;
            const Sel s{(uint16_t)nilai[3 * i], (uint16_t)nilai[3 * i + 1], (uint16_t)nilai[3 * i + 2]};
            // A refused cell is logged once per map; the flag is cleared when a new map starts or
            // the session ends.
            if (!cells.set(x, y, s) && !_sel_ditolak) {
                _sel_ditolak = true;
                log_line(strf("[map] #%d terlalu besar untuk disimpan, sel berikutnya ditolak (%lld sel)", map_id,
                              (long long)cells.jumlah()));
            }
        }
    }
    _cek_lengkap();
    minta_gambar_ulang();
}

// Compares the stored cell count with the map's area, multiplied in 64 bits so a large map cannot
// overflow. The flag lets the tile queue signal go out once; a map filled from the pack has set it
// already.
void Dunia::_cek_lengkap() {
    if (_peta_lengkap || map_w <= 0 || map_h <= 0) return;
    if (cells.jumlah() < (int64_t)map_w * map_h) return;
    _peta_lengkap = true;
    log_line(strf("[map] peta lengkap: %lld sel", (long long)cells.jumlah()));
    antre_tile.emit();
}

// --- entities -------------------------------------------------------------------

void Dunia::_catat_tampilan(const protokol::InfoEntitas& e) {
    // The layer word of the log line and the part whose sprite is looked for.
    struct Lapis {
        const char* kata;
        const char* bagian;
        int nomor;
        int warna;
    };
    const Lapis lapis[] = {{"wajah", "face", e.face, e.face_color},
                           {"rambut", "hair", e.hair, e.hair_color},
                           {"badan", "body", e.armor, e.armor_color},
                           {"helm", "helmet", e.helm, e.helm_warna},
                           {"jubah", "mantle", e.jubah, e.jubah_warna},
                           {"sepatu", "shoes", e.sepatu, e.sepatu_warna},
                           {"perisai", "shield", e.perisai, e.perisai_warna},
                           {"senjata", "senjata", e.senjata, e.senjata_warna},
                           {"mahkota", "hairdec", e.mahkota, e.mahkota_warna}};
    std::string teks;
    // Brings any direction into 0 to 3, negative ones included: -1 gives -1 + 4 = 3.
    const int arah = ((e.dir % 4) + 4) % 4;
    for (const Lapis& l : lapis) {
        if (l.nomor == protokol::TIDAK_DIPAKAI) continue;
        // Asked of the reader: a line in the log builds no picture.
        bool ada = false;
        // A part counts as present if it exists for one of these three base motions. A question
        // mark after the number in the log means none of them has it.
        for (int dasar : {GERAK_JALAN, GERAK_JALAN_SENJATA, GERAK_DIAM_SENJATA})
            if (_ada_bagian(l.bagian, l.nomor, arah, dasar)) {
                ada = true;
                break;
            }
        teks += strf("%s=%d/w%d%s ", l.kata, l.nomor, l.warna, ada ? "" : "?");
    }
    log_line(strf("[tampilan] %s: %s", e.name.empty() ? "?" : e.name.c_str(), teks.c_str()));
}

void Dunia::on_entity_seen(const protokol::InfoEntitas& info) {
    const bool pemain = info.kind == "player";
    // Appearance is logged once per player id; the set of ids is emptied when the session ends.
    if (pemain && _karakter && !_sudah_dicatat.count(info.id)) {
        _sudah_dicatat.insert(info.id);
        _catat_tampilan(info);
    }
    auto it = entities.find(info.id);
    if (it == entities.end() && !pemain)
        log_line(strf("[objek] %s nomor gambar %d di %d,%d", info.kind.c_str(), info.look, info.x, info.y));
    // A repeated sighting replaces the whole record, so an action, emotion or step count in
    // progress falls back to its default. The drawn position lives in visual and is kept.
    Entitas e;
    static_cast<protokol::InfoEntitas&>(e) = info;
    if (it == entities.end()) entities.emplace(info.id, std::move(e));
    else it->second = std::move(e);
    // Runs after the record is stored, because on_efek looks the entity up for its starting
    // position.
    for (const protokol::EfekEntitas& f : info.efek) on_efek(info.id, f.nomor, f.detik);
    if (me_id >= 0 && info.id == (uint32_t)me_id) _speed = info.speed;
    // The server's entity message does not mark the own character here. While the own id is
    // unknown, the first player reported on the cell held in me is taken as the player.
    if (me_id < 0 && pemain && Petak{info.x, info.y} == me) {
        me_id = info.id;
        my_dir = info.dir;
        _speed = info.speed;
        log_line(strf("[map] karakter saya: %s (id %u)", info.name.c_str(), info.id));
    }
    // Tested again after the recognition above, so the portrait is also built at the first
    // sighting.
    if (me_id >= 0 && info.id == (uint32_t)me_id) _segarkan_potret();
    minta_gambar_ulang();
}

void Dunia::on_keadaan(uint32_t id, int state, int disguise, int speed) {
    log_line(strf("[keadaan] id %u state %d tampilan %d kecepatan %d", id, state, disguise, speed));
    auto it = entities.find(id);
    if (it != entities.end()) {
        it->second.state = state;
        it->second.disguise = disguise;
        // A speed of 0 or less leaves the known speed unchanged; the state and disguise are taken
        // in any case.
        if (speed > 0) {
            it->second.speed = speed;
            if (me_id >= 0 && id == (uint32_t)me_id) _speed = speed;
        }
    }
    minta_gambar_ulang();
}

void Dunia::on_penampilan(const protokol::Penampilan& rupa) {
    auto it = entities.find(rupa.id);
    if (it != entities.end()) {
        // Overwrites just the RupaPemain part of the record; the other fields of the entity keep
        // their values.
        static_cast<protokol::RupaPemain&>(it->second) = rupa;
        if (me_id >= 0 && rupa.id == (uint32_t)me_id) {
            _speed = rupa.speed;
            _segarkan_potret();
        }
    }
    minta_gambar_ulang();
}

void Dunia::on_entity_gone(uint32_t id) {
    // The drawn position stays: the same id coming back glides from it. Its
    // health record goes, so the records follow the entities in view.
    entities.erase(id);
    _nyawa.erase(id);
    // Sent after the records are erased, so a listener looking the id up no longer finds it.
    entitas_hilang.emit(id);
    if (sasaran != 0 && sasaran == id) {
        sasaran = 0;
        _ui.tutup_sasaran();
    }
    minta_gambar_ulang();
}

// The coordinates name the cell being left, and a direction of 0 to 3 adds one step to reach the
// new one. With any other direction they are taken as the destination. The result is clamped to
// the map once its size is known.
void Dunia::on_entity_moved(uint32_t id, int x, int y, int dir) {
    auto it = entities.find(id);
    if (it != entities.end()) {
        if (dir >= 0 && dir <= 3) {
            x += DIR_DELTA[(size_t)dir][0];
            y += DIR_DELTA[(size_t)dir][1];
        }
        if (map_w > 0 && map_h > 0) {
            x = std::clamp(x, 0, map_w - 1);
            y = std::clamp(y, 0, map_h - 1);
        }
        Entitas& e = it->second;
        e.x = x;
        e.y = y;
        e.dir = dir;
        e.step = (e.step + 1) % 4;
    }
    minta_gambar_ulang();
}

void Dunia::on_entity_turned(uint32_t id, int dir) {
    auto it = entities.find(id);
    if (it != entities.end()) it->second.dir = dir;
    minta_gambar_ulang();
}

// Starts an emotion or a body action on a visible creature. Emotion codes form a range that is
// tested first; other codes go through the table, and a code missing from it ends the action in
// progress.
void Dunia::on_aksi(uint32_t id, int kode, int lama) {
    auto it = entities.find(id);
    if (it == entities.end()) return;
    Entitas& e = it->second;
    const double t = sekarang();
    static constexpr std::array<std::pair<int, int>, 5> AKSI_DASAR{
        {{1, GERAK_AYUN}, {2, GERAK_TUSUK}, {3, GERAK_TEMBAK}, {4, GERAK_PUNGUT}, {6, GERAK_SIHIR}}};
    if (kode >= EMOSI_JENIS_AWAL && kode < EMOSI_JENIS_AWAL + EMOSI_JUMLAH) {
        e.emosi = kode - EMOSI_JENIS_AWAL;
        e.emosi_mulai = t;
    } else {
        auto a = std::find_if(AKSI_DASAR.begin(), AKSI_DASAR.end(), [kode](const auto& p) { return p.first == kode; });
        if (a == AKSI_DASAR.end()) {
            e.aksi.reset();
        } else {
            e.aksi = a->second;
            e.aksi_mulai = t;
            // The duration arrives in hundredths of a second: 150 means 1.5 s, then held between
            // AKSI_LAMA and AKSI_LAMA_MAKS. Zero or a negative value takes AKSI_LAMA.
            e.aksi_lama = lama <= 0 ? AKSI_LAMA : std::clamp(lama / 100.0, AKSI_LAMA, AKSI_LAMA_MAKS);
        }
    }
    minta_gambar_ulang();
}

// --- effects ----------------------------------------------------------------------

void Dunia::on_efek(uint32_t id, int nomor, int detik) {
    if (!_efek || !_efek->siap() || nomor <= 0) return;
    auto it = entities.find(id);
    const int frame = _efek->jumlah_frame(nomor);
    log_line(strf("[efek] #%d pada %u, %d detik, %d frame%s", nomor, id, detik, frame,
                  it == entities.end() ? " (creature not visible)" : ""));
    // The sign of the duration selects the work: negative stops the effect, positive starts or
    // extends it, and zero does nothing beyond the log line.
    if (detik < 0) {
        _hentikan_efek(id, nomor, {});
    } else if (detik > 0) {
        const double t = sekarang();
        const double putaran = _efek->lama_putaran(nomor);
        const double tampil = _efek->lama_tampil(nomor, detik);
        bool diperpanjang = false;
        // An effect lasting longer than one turn is looping. The same effect on the same creature
        // is extended and not added twice, and its start time stays so the animation does not
        // jump. One that plays a single turn gets a new record each time.
        for (EfekAktif& a : _efek_aktif)
            if (a.id == id && a.nomor == nomor && a.lama > putaran) {
                // The length counts from the start of the effect. Started 10 s ago and given 5
                // more seconds, it becomes 15 s, or the reader's display time if that is longer.
                a.lama = std::max(t - a.mulai + detik, tampil);
                diperpanjang = true;
                break;
            }
        if (!diperpanjang) {
            EfekAktif a;
            a.id = id;
            a.nomor = nomor;
            a.mulai = t;
            a.lama = tampil;
            // Remembers where the creature was drawn, if it was, as the effect's initial position.
            if (it != entities.end()) {
                auto v = visual.find(id);
                if (v != visual.end()) a.pos = v->second;
            }
            _efek_aktif.push_back(std::move(a));
        }
        if (me_id >= 0 && id == (uint32_t)me_id) _ui.pratinjau_efek(nomor, detik);
    }
    minta_gambar_ulang();
}

// Effects on a cell differ from those on a creature: a duration of 0 also starts one, and a repeat
// adds another record without extending the first. The record is told apart by its cell, and a
// stop passes 0 as the id.
void Dunia::on_efek_petak(int nomor, int detik, int x, int y) {
    if (!_efek || !_efek->siap() || nomor <= 0) return;
    log_line(strf("[efek] #%d di petak %d,%d, %d detik", nomor, x, y, detik));
    if (detik < 0) {
        _hentikan_efek(0, nomor, {x, y});
    } else {
        EfekAktif a;
        a.nomor = nomor;
        a.petak = {x, y};
        a.mulai = sekarang();
        a.lama = _efek->lama_tampil(nomor, detik);
        _efek_aktif.push_back(std::move(a));
    }
    minta_gambar_ulang();
}

// Ends a looping effect by shortening its length, so frame() removes it later. The caller must
// have checked _efek. The cell is compared just for id 0, since effects on creatures are found by
// id alone.
void Dunia::_hentikan_efek(uint32_t id, int nomor, Petak petak) {
    const double t = sekarang();
    const double putaran = _efek->lama_putaran(nomor);
    const double penutup = _efek->lama_penutup(nomor);
    for (EfekAktif& a : _efek_aktif) {
        if (a.id != id || a.nomor != nomor || (id == 0 && !(a.petak == petak))) continue;
        if (a.lama <= putaran) continue;  // plays once: runs out by itself
        // Leaves time for the closing part and at least one full turn, and never lengthens the
        // effect. Started 10 s ago with a length of 60, a closing of 2 and a turn of 1.5, it ends
        // at 12 s.
        a.lama = std::min(a.lama, std::max(t - a.mulai + penutup, putaran));
    }
}

// --- health, numbers, chat ------------------------------------------------------

void Dunia::on_mob_health(uint32_t id, int persen, int32_t luka, bool kritis) {
    log_line(strf("[luka] makhluk %u sisa %d%% kena %d%s", id, persen, (int)luka, kritis ? " (kritis)" : ""));
    // Listeners are told before the health record and the numbers are updated, and also for a
    // creature that is not in view.
    kena.emit(id, persen, luka, kritis);
    const double t = sekarang();
    _nyawa[id] = {persen, t};
    auto it = entities.find(id);
    if (it != entities.end() && luka != 0) {
        // Numbers younger than TUMPUK_LUKA on the same creature push the new one aside so they do
        // not overlap. Two young ones give an offset of 36; from three on it stays at 54.
        int muda = 0;
        for (const AngkaLuka& l : _luka)
            if (l.id == id && l.umur < TUMPUK_LUKA) ++muda;
        AngkaLuka l;
        l.id = id;
        l.pos = _puncak(id, it->second);
        l.geser = (float)(std::min(muda, 3) * 18);
        // Negative damage is healing and is shown with a plus sign. It is widened to 64 bits
        // before the sign change, as the smallest 32-bit value has no positive counterpart.
        if (luka < 0) {
            // Appended rather than "+" + text: GCC 12 at -O3 reports a false
            // overlap (-Wrestrict) for that form.
            l.teks = mesin::thousands(-(int64_t)luka).insert(0, 1, '+');
        } else {
            l.teks = mesin::thousands(luka);
        }
        l.kritis = kritis && luka > 0;
        l.warna = luka < 0 ? mesin::Color{0.45f, 1.0f, 0.5f} : kritis ? mesin::Color{1.0f, 0.85f, 0.2f} : mesin::Color{1.0f, 0.45f, 0.35f};
        _luka.push_back(std::move(l));
    }
    // Comes after the record was written above, so a creature at 0 percent ends up without a
    // health entry.
    if (persen <= 0) _nyawa.erase(id);
    minta_gambar_ulang();
}

// Each field is optional, and one that is absent leaves the stored value untouched. The interface
// gets the message as it came.
void Dunia::on_stats(const protokol::Stats& s) {
    if (s.hp) _hp = *s.hp;
    if (s.max_hp) _hp_maks = *s.max_hp;
    if (s.level) {
        const int64_t now = mesin::Clock::msec();
        // Status is requested when the level differs from the last one seen or when over a second
        // has passed since the last request, so a quick run of messages with the same level sends
        // one request.
        if (*s.level != _level_kelas || now - _kelas_diminta_msec > 1000) {
            _level_kelas = *s.level;
            _kelas_diminta_msec = now;
            _client.send_minta_status();
        }
    }
    if (s.setting) {
        _setting = *s.setting;
        samakan_sihir(false);
    }
    _ui.set_stats(s);
}

// Brings the server's spell animation setting in line with the interface. The message flips the
// setting and carries no wanted value, so it is sent only when the two differ. Nothing happens
// while the server's setting is unknown (-1).
void Dunia::samakan_sihir(bool paksa) {
    if (_setting < 0) return;
    const bool di_server = (_setting >> protokol::QvClient::BIT_SIHIR) & 1;
    if (di_server == _ui.animasi_sihir()) return;
    const int64_t now = mesin::Clock::msec();
    // Sending again before the server's answer has changed _setting would flip the value back, so
    // calls within JEDA_SIHIR_MSEC are dropped unless forced.
    if (!paksa && now - _sihir_diubah_msec < JEDA_SIHIR_MSEC) return;
    _sihir_diubah_msec = now;
    log_line(strf("[sihir] animasi di server %s, dibalik", di_server ? "nyala" : "mati"));
    _client.send_pengaturan(protokol::QvClient::PENGATURAN_SIHIR);
    std::weak_ptr<bool> hidup = _hidup;
    // Checks again later in case the setting still differs. The chain ends when both sides agree,
    // the setting is unknown, the waiting time blocks the call or the object is gone.
    mesin::Timers::main().after(ULANG_SIHIR, [this, hidup] {
        if (!hidup.expired()) samakan_sihir(false);
    });
}

mesin::Color Dunia::warna_chat(int kategori) {
    if (kategori < 0 || kategori >= (int)WARNA_CHAT.size()) return WARNA_SISTEM;
    const aset::Palet& p = aset::QvWarna::palet_bawaan();
    // The palette is used just when it has its full 256 entries, so the colour index fits;
    // otherwise the category picks a fixed colour from CADANGAN_CHAT, which needs an entry for
    // each category.
    if (p.size() == 256) {
        const mesin::Rgba c = p[(size_t)WARNA_CHAT[(size_t)kategori]];
        return mesin::Color::rgba8(c.r, c.g, c.b);
    }
    const auto& c = CADANGAN_CHAT[(size_t)kategori];
    return mesin::Color::rgba8(c[0], c[1], c[2]);
}

void Dunia::on_ucapan(int kind, const std::string& teks) { _ui.tambah_chat(teks, warna_chat(kind == 1 ? 1 : 0)); }

void Dunia::on_chat(int kind, const std::string& teks) {
    // Message kinds and colour categories are numbered differently: kind 0 takes category 2, and
    // kinds 5 and 17 share category 5. A kind not listed gets the system colour.
    int kategori = -1;
    switch (kind) {
        case 0: kategori = 2; break;
        case 4: kategori = 1; break;
        case 5:
        case 17: kategori = 5; break;
        case 11: kategori = 3; break;
        case 12: kategori = 4; break;
        default: break;
    }
    _ui.tambah_chat(teks, kategori < 0 ? WARNA_SISTEM : warna_chat(kategori));
}

// --- session ----------------------------------------------------------------------

void Dunia::lupakan_level_dan_setting() {
    // With -1 the next level received counts as new and triggers a status request, and
    // samakan_sihir waits until the server has sent its setting.
    _level_kelas = -1;
    _setting = -1;
}

void Dunia::kosongkan_sesi() {
    _tugas_peta.next();  // a pack result still on its way belongs to the ended session
    cells.clear();
    entities.clear();
    visual.clear();
    _nyawa.clear();
    _luka.clear();
    _efek_aktif.clear();
    me_id = -1;
    me = {};
    sasaran = 0;
    _setting = -1;
    // Without this, the next announcement of the same map would take the path that keeps the
    // cells, which have just been cleared.
    _peta_lengkap = false;
    _sel_ditolak = false;
    _sudah_dicatat.clear();
    _potret_lapis.reset();
    _uji_tembus.reset();
    _walk_timer = 0;
    minta_gambar_ulang();
}

// --- walking -------------------------------------------------------------------------

double Dunia::detik_langkah(int speed) {
    if (speed <= 0) speed = SPEED_BAWAAN;
    // A higher speed number means a longer step: 100 gives (376.25 + 34.4) * 0.9333 / 1000, about
    // 0.383 s. The limits hold a step between 0.05 and 1.2 s, the upper one being reached from 333
    // on.
    return std::clamp((speed * 3.7625 + 34.4) * 0.9333333333 / 1000.0, 0.05, 1.2);
}

// Finds the strip of cells at the view's leading edge after a step to ke, and returns its corner,
// width, height and checksum. The result is empty if the map size or direction is not valid, or if
// the strip lies wholly off the map.
std::optional<std::array<int, 5>> Dunia::_kotak_baru(Petak ke, int dir) {
    if (map_w <= 0 || map_h <= 0 || dir < 0 || dir > 3) return std::nullopt;
    const float z = zoom > 0 ? zoom : 1.0f;
    const double setengah_w = ukuran_layar.x / (2.0 * z * TILE);
    const double setengah_h = ukuran_layar.y / (2.0 * z * TILE);
    // Half the view is rounded up with one cell to spare, then capped: 8.3 cells give 10, unless
    // JANGKAU_X is smaller.
    const int hx = std::min((int)std::ceil(setengah_w) + 1, JANGKAU_X);
    const int hy = std::min((int)std::ceil(setengah_h) + 1, JANGKAU_Y);
    int x0, x1, y0, y1;
    const bool tegak = dir == 0 || dir == 2;
    if (tegak) {
        x0 = ke.x - hx;
        x1 = ke.x + hx;
        // The outer edge lies hy cells ahead and the thickness extends back toward the player.
        // Going down to row 50 with hy of 8 and a thickness of 2 gives rows 57 and 58.
        const int tepi = dir == 0 ? ke.y - hy : ke.y + hy;
        y0 = dir == 0 ? tepi : tepi - (KOTAK_TEBAL - 1);
        y1 = y0 + KOTAK_TEBAL - 1;
    } else {
        y0 = ke.y - hy;
        y1 = ke.y + hy;
        const int tepi = dir == 1 ? ke.x + hx : ke.x - hx;
        x0 = dir == 1 ? tepi - (KOTAK_TEBAL - 1) : tepi;
        x1 = x0 + KOTAK_TEBAL - 1;
    }
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, map_w - 1);
    y1 = std::min(y1, map_h - 1);
    // Also guarantees that w and h are at least 1, which the divisions below rely on.
    if (x1 < x0 || y1 < y0) return std::nullopt;
    int w = x1 - x0 + 1;
    int h = y1 - y0 + 1;
    if (tegak) {
        // Limits the long side to 255 cells and the area to KOTAK_MAKS, then centres the strip on
        // the player again within the map. Shortening without this would cut cells from one end.
        w = std::min(w, std::min(255, KOTAK_MAKS / h));
        x0 = std::clamp(ke.x - w / 2, 0, std::max(0, map_w - w));
    } else {
        h = std::min(h, std::min(255, KOTAK_MAKS / w));
        y0 = std::clamp(ke.y - h / 2, 0, std::max(0, map_h - h));
    }
    _kotak_nilai.clear();
    bool lengkap = true;
    for (int y = y0; y < y0 + h && lengkap; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            // One unknown cell ends the reading and the checksum is sent as 0, since a checksum
            // over part of the strip would not describe it.
            std::optional<Sel> s = cells.di(x, y);
            if (!s) {
                lengkap = false;
                break;
            }
            _kotak_nilai.push_back((*s)[0]);
            _kotak_nilai.push_back((*s)[1]);
            _kotak_nilai.push_back((*s)[2]);
        }
    const int crc = lengkap ? (int)mesin::crc_peta(_kotak_nilai) : 0;
    return std::array<int, 5>{x0, y0, w, h, crc};
}

// Takes one turn or one step. A direction other than the current one just turns, and the step
// follows on a later call. Nothing is sent while an earlier step into an obstacle is still being
// tried.
void Dunia::_walk(int dir) {
    if (_uji_tembus || dir < 0 || dir > 3) return;
    Entitas* diri_rec = _diri();
    if (dir != my_dir) {
        _client.send_hadap(dir);
        my_dir = dir;
        if (diri_rec) diri_rec->dir = dir;
        _tunggu_jalan(TURN_COOLDOWN);
        minta_gambar_ulang();
        return;
    }
    const Petak ke{me.x + DIR_DELTA[(size_t)dir][0], me.y + DIR_DELTA[(size_t)dir][1]};
    std::optional<std::array<int, 5>> kotak = _kotak_baru(ke, dir);
    // The step names the cell being left, so it must be sent before _pindah_lokal changes me.
    if (kotak) _client.send_walk(dir, me.x, me.y, _speed, *kotak);
    else _client.send_walk(dir, me.x, me.y, _speed);
    // The wait applies to blocked steps too, so pushing against an obstacle sends at the walking
    // pace.
    _tunggu_jalan(detik_langkah(_speed));
    geser_kamera = {};
    my_dir = dir;
    my_step = (my_step + 1) % 4;
    if (diri_rec) diri_rec->dir = dir;
    // A step beyond the map edge is sent to the server but not carried out locally.
    if (!_di_peta(ke)) {
        minta_gambar_ulang();
        return;
    }
    std::optional<Sel> s = cells.di(ke.x, ke.y);
    // The second value of a cell marks an obstacle when it is not 0. A cell not yet received
    // counts as open, leaving the server to refuse the step.
    const bool dinding = s && (*s)[1] != 0;
    bool terisi = false;
    // Another entity on the cell blocks it; items do not, nor does the player's own record.
    for (const auto& [id, e] : entities)
        if (e.x == ke.x && e.y == ke.y && e.kind != "item" && (me_id < 0 || id != (uint32_t)me_id)) {
            terisi = true;
            break;
        }
    if ((dinding || terisi) && !_tembus) {
        // The step is held back and not drawn. A position from the server cancels it in on_moved;
        // if none comes within BATAS_UJI_TEMBUS, _masukan_jalan carries it out.
        _uji_tembus = UjiTembus{me, ke, dir, dinding, BATAS_UJI_TEMBUS};
        minta_gambar_ulang();
        return;
    }
    // Records when a wall was crossed, so on_moved can tell whether a correction answers such a
    // step.
    if (dinding) _tembok_msec = mesin::Clock::msec();
    kin_gerak = true;
    _pindah_lokal(ke, dir);
}

void Dunia::_tunggu_jalan(double detik) {
    // The wait runs from when this turn or step was due, not from the frame
    // that noticed it: the part of the frame past the due time is carried,
    // so the cadence does not depend on the frame rate. At most one step's
    // worth is carried: a walk box two cells thick also covers the strip of
    // the step before, so one step may follow another at once, but a long
    // frame must not turn into a burst of steps.
    _walk_timer = detik + std::clamp(_walk_timer, -detik, 0.0);
}

void Dunia::_pindah_lokal(Petak ke, int dir) {
    if (Entitas* d = _diri()) {
        d->x = ke.x;
        d->y = ke.y;
        d->dir = dir;
        d->step = my_step;
    }
    // Logged before _set_me, while me still holds the cell being left.
    if (_autowalk >= 0) log_line(strf("[jalan] %d,%d -> %d,%d arah %d", me.x, me.y, ke.x, ke.y, dir));
    _set_me(ke);
}

void Dunia::_set_me(Petak p) {
    me = p;
    _ui.set_status(strf("%s  (%d,%d)", map_title.c_str(), p.x, p.y));
    // Without an own record there is no drawn position to follow, so the camera jumps to the
    // middle of the cell; otherwise _gerak_visual moves it.
    if (!diri()) kamera = {(float)p.x * TILE + TILE / 2.0f, (float)p.y * TILE + TILE / 2.0f};
    minta_gambar_ulang();
}

// Takes the position the server dictates. During a trial step this means a refusal, so the trial
// is dropped and obstacles block again.
void Dunia::on_moved(int x, int y) {
    if (_uji_tembus) {
        _uji_tembus.reset();
        _tembus = false;
    } else if (_tembus && !(Petak{x, y} == me) && mesin::Clock::msec() - _tembok_msec < 1000) {
        // A different position within a second of crossing a wall shows that the server no longer
        // lets the player through.
        _tembus = false;
    }
    _set_me({x, y});
    if (Entitas* d = _diri()) {
        d->x = x;
        d->y = y;
    }
    minta_gambar_ulang();
}

void Dunia::on_self_walked(int dir, int fx, int fy) {
    // A direction the client cannot step in says nothing about where the
    // player stands now: the message is left alone.
    if (dir < 0 || dir > 3) return;
    my_dir = dir;
    my_step = (my_step + 1) % 4;
    // The message names the cell that was left, so the step is added to get the current one.
    const Petak ke{fx + DIR_DELTA[(size_t)dir][0], fy + DIR_DELTA[(size_t)dir][1]};
    if (_autowalk >= 0) log_line(strf("[jalan] %d,%d -> %d,%d arah %d", fx, fy, ke.x, ke.y, dir));
    _set_me(ke);
    if (Entitas* d = _diri()) {
        d->x = ke.x;
        d->y = ke.y;
        d->dir = dir;
        d->step = my_step;
    }
}

// Moves the drawn feet of each entity toward the bottom middle of its cell, at the speed of its
// steps. The camera is set afterwards, so it follows the position drawn in this frame.
void Dunia::_gerak_visual(double dt) {
    bool bergerak = false;
    for (const auto& [id, e] : entities) {
        const mesin::Vec2 tujuan{(float)e.x * TILE + TILE / 2.0f, (float)e.y * TILE + TILE};
        const bool sendiri = me_id >= 0 && id == (uint32_t)me_id;
        const int sp = sendiri ? _speed : (e.speed > 0 ? e.speed : SPEED_LAIN);
        auto [it, baru] = visual.try_emplace(id, tujuan);
        // An entity without a drawn position appears at its cell directly instead of gliding in.
        if (baru) {
            bergerak = true;
            continue;
        }
        mesin::Vec2& pos = it->second;
        const mesin::Vec2 d = tujuan - pos;
        const float jarak = d.length();
        if (jarak == 0.0f) continue;
        bergerak = true;
        // One tile takes one step's time: with a step of 0.4 s, a frame of 0.016 s covers 4
        // percent of a tile.
        const float laju = (float)(TILE / detik_langkah(sp) * dt);
        // Jumps to the goal when it is over three tiles away, as after a teleport, when it is
        // within half a unit, or when this frame would overshoot it.
        if (jarak > 3.0f * TILE || jarak <= 0.5f || laju >= jarak) pos = tujuan;
        else pos += d * (laju / jarak);
        if ((tujuan - pos).length() <= 0.5f) pos = tujuan;
    }
    if (diri()) {
        auto v = visual.find((uint32_t)me_id);
        // Half a tile above the feet is the middle of the cell, the same point _set_me uses.
        if (v != visual.end())
            kamera = v->second + mesin::Vec2{0, -TILE / 2.0f} + geser_kamera * (float)TILE;
    }
    if (bergerak) minta_gambar_ulang();
}

// Settles a waiting trial step first, then picks one source of movement in fixed order: pursuit,
// automatic walking, the interface's direction, the keys.
void Dunia::_masukan_jalan(double dt) {
    if (_uji_tembus) {
        _uji_tembus->sisa -= dt;
        if (_uji_tembus->sisa > 1e-9) return;
        // Copied before the reset, because the values are needed after the trial is cleared.
        const UjiTembus u = *_uji_tembus;
        _uji_tembus.reset();
        // If the player has been moved elsewhere meanwhile, the held step no longer starts from
        // the right cell and is dropped.
        if (me == u.dari) {
            // Crossing a wall unopposed sets _tembus, so later obstacles are walked through
            // without a trial. A step onto an occupied cell proves nothing about walls and does
            // not set it.
            if (u.dinding && !_tembus) {
                log_line("[jalan] server meloloskan langkah menembus halangan (GM)");
                _tembus = true;
            }
            _pindah_lokal(u.ke, u.dir);
        }
    }
    // A negative coordinate means there is no position to walk from; the small tolerance absorbs
    // rounding in the timer.
    if (_walk_timer > 1e-9 || me.x < 0 || me.y < 0) return;
    // During a pursuit other input is ignored. The timer is set to 0 before the signal, so a
    // listener can set the next wait.
    if (buru_aktif) {
        buru_timer -= dt;
        if (buru_timer <= 0) {
            buru_timer = 0;
            langkah_buru.emit();
        }
        return;
    }
    if (_autowalk >= 0) {
        _walk(_autowalk);
        return;
    }
    const int arah = _ui.arah_ditekan();
    if (arah != -1) {
        _walk(arah);
        return;
    }
    // Keys pressed with ctrl or while typing in a text field must not move the player. With
    // several arrows held, the first match in this order wins.
    if (tombol.ctrl || _ui.fokus_teks()) return;
    if (tombol.atas) _walk(0);
    else if (tombol.kanan) _walk(1);
    else if (tombol.bawah) _walk(2);
    else if (tombol.kiri) _walk(3);
}

// --- frame ----------------------------------------------------------------------------

void Dunia::frame(double dt) {
    const int64_t mulai_usec = mesin::Clock::usec();
    const double t = sekarang();
    // Numbers the spans of FASE_MSEC; a redraw is requested when the number changes, not on each
    // frame.
    const int fase = (int)(mesin::Clock::msec() / FASE_MSEC);
    if (fase != _fase) {
        _fase = fase;
        minta_gambar_ulang();
    }
    _gerak_visual(dt);
    bool ada_aksi = false;
    for (auto& [id, e] : entities) {
        if (!e.aksi) continue;
        if (t - e.aksi_mulai >= e.aksi_lama) e.aksi.reset();
        else ada_aksi = true;
    }
    if (ada_aksi) minta_gambar_ulang();
    // Both starting and stopping an effect just set its length, so this is where effects leave the
    // list as their time runs out.
    std::erase_if(_efek_aktif, [t](const EfekAktif& a) { return t - a.mulai >= a.lama; });
    if (!_efek_aktif.empty()) minta_gambar_ulang();
    for (AngkaLuka& l : _luka) l.umur += dt;
    std::erase_if(_luka, [](const AngkaLuka& l) { return l.umur >= UMUR_LUKA; });
    if (!_luka.empty()) minta_gambar_ulang();
    // A running walk timer may pass 0 within the frame; the walking input
    // carries that overshoot into the next wait. A timer that had already
    // run out stays at 0: standing still banks nothing.
    if (_walk_timer > 0) _walk_timer -= dt;
    // The listeners run before the walking input, so a step taken in this frame reaches them in
    // the next one.
    langkah_kinerja.emit(dt);
    langkah_tile.emit();
    _masukan_jalan(dt);
    _walk_timer = std::max(0.0, _walk_timer);
    // The whole step counts, the tile preparation and the walking input
    // included; a frame that ends a report period counts in the next one.
    aset::QvKinerja::tambah("world", mesin::Clock::usec() - mulai_usec);
}

}  // namespace dunia
