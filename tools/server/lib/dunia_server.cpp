/*
 * Builds the server's world in memory and answers questions about it. muat layers its sources: the
 * generated world first, then cells from the map pack, then the scenario's changes, and only then
 * creatures and ground items, which need the final cells to find room. Maps, entities and players
 * live in separate maps keyed by id, and the lookups return pointers into them, or null. terisi
 * and petak_bebas decide where something may stand, both while loading and afterwards. Random
 * choices go through acak, so the order of calls is part of what a seed reproduces.
 */
#include "server/lib/dunia_server.h"

#include <algorithm>
#include <cstdlib>

#include "aset/qvpeta.h"
#include "mesin/log.h"

namespace server {

// A xorshift step on the 64-bit state, returning bits 16 to 47 of it. A state of zero would stay
// zero for good.
uint32_t DuniaServer::acak() {
    _acak ^= _acak << 13;
    _acak ^= _acak >> 7;
    _acak ^= _acak << 17;
    return (uint32_t)(_acak >> 16);
}

void DuniaServer::muat(const std::filesystem::path& folder_data, const Skenario& sk, int jumlah_server) {
    // The + 1 gives seed 0 the state 1 instead of the zero on which acak would get stuck.
    _acak = (uint64_t)sk.benih * 0x9E3779B97F4A7C15ull + 1;
    _asal = data::buat_dunia();
    _peta.clear();
    _entitas.clear();
    std::optional<aset::QvPeta> paket = aset::QvPeta::muat(folder_data);
    for (const data::PetaDunia& pd : _asal.peta) {
        PetaServer p;
        p.id = pd.sel.id;
        p.nama = pd.nama;
        p.w = pd.sel.lebar;
        p.h = pd.sel.tinggi;
        p.sel = pd.sel.sel;
        p.musik = pd.musik;
        p.mulai_x = pd.mulai_x;
        p.mulai_y = pd.mulai_y;
        // The cave map moves to map server 2 only when at least two servers run; otherwise server
        // 1 serves it too.
        p.server = (p.id == data::PETA_GUA && jumlah_server >= 2) ? 2 : 1;
        if (paket) {
            std::vector<uint8_t> isi = paket->isi(p.id, p.w, p.h);
            // A cell takes 6 bytes: three 16-bit values, high byte first, so bytes 0x01 0x2C give
            // 300. Any other total length would make the indexing below wrong, so the generated
            // cells are then kept.
            if (isi.size() == (size_t)p.w * p.h * 6) {
                for (size_t i = 0; i < p.sel.size(); ++i)
                    for (size_t k = 0; k < 3; ++k)
                        p.sel[i][k] = (uint16_t)(isi[i * 6 + k * 2] << 8 | isi[i * 6 + k * 2 + 1]);
                mesin::log_line(mesin::strf("[server] peta %d dari paket data", p.id));
            } else {
                mesin::log_line(mesin::strf("[server] peta %d tidak ada di paket data, dibuat sendiri", p.id));
            }
        }
        _peta[p.id] = std::move(p);
    }
    // Applied after the pack so the scenario wins over both sources of cells, and before creatures
    // are placed so they respect changed walls.
    for (const UbahSel& u : sk.ubah_sel) {
        PetaServer* p = peta(u.peta);
        if (!p || !p->dalam(u.x, u.y)) {
            mesin::log_line(mesin::strf("[server] skenario: sel %d,%d di peta %d di luar peta", u.x, u.y, u.peta));
            continue;
        }
        // Cells lie row by row: on a map 100 wide, x 5 and y 2 is index 205. The dalam check above
        // keeps this in range.
        auto& c = p->sel[(size_t)u.y * p->w + u.x];
        c = {u.nilai[0], u.nilai[1], u.nilai[2]};
    }
    for (const data::Npc& n : _asal.npc) {
        Entitas e;
        // Characters are numbered from 2, so number 2 gets the id NPC_AWAL itself. The scenario
        // loop below uses the same formula to find them.
        e.id = data::NPC_AWAL + (uint32_t)n.nomor - 2;
        e.jenis = JenisEntitas::NPC;
        e.peta = n.peta;
        e.x = n.x;
        e.y = n.y;
        e.arah = n.arah;
        e.rupa = n.rupa;
        e.warna = n.warna;
        e.nama = n.nama;
        e.peran = n.peran;
        _entitas[e.id] = e;
    }
    for (const NpcSkenario& n : sk.npc) {
        auto it = _entitas.find(data::NPC_AWAL + (uint32_t)n.nomor - 2);
        const PetaServer* p = it == _entitas.end() ? nullptr : peta(it->second.peta);
        // The character stays on its own map and only x and y change, so the new place is checked
        // against that map's size.
        if (!p || !p->dalam(n.x, n.y)) {
            mesin::log_line(mesin::strf("[server] skenario: npc %d tidak bisa ditaruh di %d,%d", n.nomor, n.x, n.y));
            continue;
        }
        it->second.x = n.x;
        it->second.y = n.y;
    }
    uint32_t id = ID_MAKHLUK_AWAL;
    // Takes id by reference, so spread creatures and the scenario's own draw from one counter and
    // their ids do not collide.
    const auto makhluk_baru = [&id](const data::Makhluk& jenis, int peta) {
        Entitas e;
        e.id = id++;
        e.jenis = JenisEntitas::MAKHLUK;
        e.peta = peta;
        e.rupa = jenis.rupa;
        e.warna = jenis.warna;
        e.nama = jenis.nama;
        e.hp = e.hp_maks = jenis.hp;
        e.level = jenis.level;
        e.exp = jenis.exp;
        return e;
    };
    for (size_t si = 0; si < _asal.sebaran.size(); ++si) {
        const data::Sebaran& s = _asal.sebaran[si];
        const data::Makhluk* jenis = nullptr;
        for (const data::Makhluk& m : _asal.makhluk)
            if (m.rupa == s.rupa && m.warna == s.warna) jenis = &m;
        if (!jenis) continue;
        PetaServer* p = peta(s.peta);
        // This switches off only the spread creatures of a map; those the scenario lists itself
        // are still placed further down.
        if (!p || std::find(sk.tanpa_makhluk.begin(), sk.tanpa_makhluk.end(), s.peta) != sk.tanpa_makhluk.end())
            continue;
        for (int i = 0; i < s.jumlah; ++i) {
            Entitas e = makhluk_baru(*jenis, s.peta);
            // Remembers the spawn area the creature belongs to. Creatures from the scenario keep
            // the default -1.
            e.sebaran = (int)si;
            e.arah = (int)(acak() % 4);
            bool ok = false;
            for (int coba = 0; coba < 50 && !ok; ++coba) {
                // Both ends of the area are included: with x0 10 and x1 14 the remainder is 0 to
                // 4, giving 10 to 14.
                int x = s.x0 + (int)(acak() % (uint32_t)(s.x1 - s.x0 + 1));
                int y = s.y0 + (int)(acak() % (uint32_t)(s.y1 - s.y0 + 1));
                if (!p->tembok(x, y) && !terisi(s.peta, x, y)) {
                    e.x = x;
                    e.y = y;
                    ok = true;
                }
            }
            // After 50 failed tries the creature is left out, so a crowded area may hold fewer
            // than jumlah. Storing it at once lets terisi see it when the next one is placed.
            if (ok) _entitas[e.id] = e;
        }
    }
    // The scenario's own creatures, on their cells.
    for (const MakhlukSkenario& mk : sk.makhluk) {
        const data::Makhluk* jenis = nullptr;
        for (const data::Makhluk& m : _asal.makhluk)
            if (m.rupa == mk.rupa && m.warna == mk.warna) jenis = &m;
        const PetaServer* p = peta(mk.peta);
        // Unlike spread creatures, these are not moved elsewhere: a wall, an occupied cell or an
        // unknown kind means the creature is logged and skipped.
        if (!jenis || !p || !p->dalam(mk.x, mk.y) || p->tembok(mk.x, mk.y) || terisi(mk.peta, mk.x, mk.y)) {
            mesin::log_line(mesin::strf("[server] skenario: makhluk rupa %d di %d,%d peta %d tidak bisa ditaruh", mk.rupa,
                                        mk.x, mk.y, mk.peta));
            continue;
        }
        Entitas e = makhluk_baru(*jenis, mk.peta);
        e.x = mk.x;
        e.y = mk.y;
        // A level or hp of 0 or less keeps the value of the creature's kind.
        if (mk.level > 0) e.level = mk.level;
        if (mk.hp > 0) e.hp = e.hp_maks = mk.hp;
        _entitas[e.id] = e;
    }
    // A few things lying about near the places where players arrive.
    struct Taruh {
        int peta, x, y, nomor;
        uint32_t jumlah;
    };
    for (const Taruh& t : {Taruh{1, 62, 47, 12, 2}, Taruh{1, 58, 48, 23, 1}, Taruh{1, 63, 46, 10, 1},
                           Taruh{2, 6, 152, 20, 1}, Taruh{3, 26, 30, 24, 1}}) {
        // Runs last so that petak_bebas can steer clear of the characters and creatures already
        // standing there.
        auto [x, y] = petak_bebas(t.peta, t.x, t.y);
        taruh_barang(t.peta, x, y, t.nomor, t.jumlah);
    }
}

PetaServer* DuniaServer::peta(int id) {
    auto it = _peta.find(id);
    return it == _peta.end() ? nullptr : &it->second;
}

Entitas* DuniaServer::cari_entitas(uint32_t id) {
    auto it = _entitas.find(id);
    return it == _entitas.end() ? nullptr : &it->second;
}

Pemain* DuniaServer::cari_pemain(uint32_t id) {
    auto it = _pemain.find(id);
    return it == _pemain.end() ? nullptr : &it->second;
}

// Compares lower-case names one player at a time, so the cost grows with the number of players.
Pemain* DuniaServer::cari_pemain_nama(std::string_view nama) {
    std::string k = huruf_kecil(nama);
    for (auto& [id, p] : _pemain)
        if (huruf_kecil(p.nama) == k) return &p;
    return nullptr;
}

const data::Barang* DuniaServer::barang(int nomor) const {
    for (const data::Barang& b : _asal.barang)
        if (b.nomor == nomor) return &b;
    return nullptr;
}

// Ground items do not block a tile, nor do dead creatures waiting to return, dead players, or
// players without a connection. The entity with id kecuali is ignored, so something can be tested
// against everyone but itself.
bool DuniaServer::terisi(int peta_id, int x, int y, uint32_t kecuali) const {
    for (const auto& [id, e] : _entitas)
        if (e.ada && e.jenis != JenisEntitas::BARANG && e.peta == peta_id && e.x == x && e.y == y && id != kecuali)
            return true;
    for (const auto& [id, p] : _pemain)
        if (p.peta == peta_id && p.x == x && p.y == y && id != kecuali && !p.mati() && p.s) return true;
    return false;
}

// Searches square rings of growing distance, from 0 to 19, and returns the first free tile, going
// row by row from the top of the ring. With an unknown map or no free tile it returns the given
// place, which may then be blocked.
std::pair<int, int> DuniaServer::petak_bebas(int peta_id, int x, int y) const {
    auto it = _peta.find(peta_id);
    if (it == _peta.end()) return {x, y};
    const PetaServer& p = it->second;
    for (int r = 0; r < 20; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                // Skips the inside of the square, which smaller rings have already covered.
                if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                int a = x + dx, b = y + dy;
                if (!p.tembok(a, b) && !terisi(peta_id, a, b)) return {a, b};
            }
    return {x, y};
}

Entitas& DuniaServer::taruh_barang(int peta_id, int x, int y, int nomor, uint32_t jumlah) {
    Entitas e;
    e.id = _barang_berikut++;
    // When the 32-bit counter wraps round to 0 it starts again at ID_BARANG_AWAL, so item ids stay
    // out of the lower ranges.
    if (_barang_berikut < ID_BARANG_AWAL) _barang_berikut = ID_BARANG_AWAL;
    e.jenis = JenisEntitas::BARANG;
    e.peta = peta_id;
    e.x = x;
    e.y = y;
    e.barang = nomor;
    e.jumlah = jumlah;
    e.rupa = nomor;
    // An unknown item number still makes an entity, with an empty name and colour 0.
    if (const data::Barang* b = barang(nomor)) {
        e.nama = b->nama;
        e.warna = b->warna;
    }
    return _entitas[e.id] = e;
}

}  // namespace server
