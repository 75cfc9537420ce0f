// Combat, spells and the world's clock: creatures wander slowly, fight back
// when hit, die and come back; players die and come back in town.
//
// Rules (deterministic for a seed): a blow deals 5 + 2 x level (+4 with a
// weapon, +3 under the Battle Focus toggle) + 0..4, doubled on a critical hit (1 in 10); a creature deals
// 1 + 2 x its level + 0..2 every 1.5 s to the player it fights, halved under
// Stone Skin; creatures come back 8 s after dying, players 3 s.
#include <algorithm>

#include "mesin/clock.h"
#include "mesin/log.h"
#include "data/lib/katalog.h"
#include "server/lib/server.h"

namespace server {

using protokol::QvBaca;

namespace {

// DX and DY are read with the same index: 0 is y - 1, 1 is x + 1, 2 is y + 1, 3 is x - 1. The
// chase in _detak_makhluk picks its numbers by this order, so the two tables and that choice
// change together.
const int DX[4] = {0, 1, 0, -1};
const int DY[4] = {-1, 0, 1, 0};

constexpr int64_t BANGKIT_MAKHLUK_MS = 8000;
constexpr int64_t BANGKIT_PEMAIN_MS = 3000;
constexpr int64_t SERANG_MAKHLUK_MS = 1500;
constexpr int JARAK_SIHIR = 8;

// One spell's cost in mana, its pause in seconds, and the effect and sound numbers handed to
// pesan::efek and pesan::suara.
struct AturanSihir {
    const char* nama;
    int mp, jeda_detik, efek, suara;
};
// A spell needs both a row here and a branch of the same name in _on_sihir. Without the row the
// cast is dropped silently; without the branch it would spend mana and start the pause with no
// result.
const AturanSihir ATURAN[] = {
    {"Fire Bolt", 5, 2, 1, 11}, {"Heal", 8, 4, 3, 13},     {"Stone Skin", 10, 10, 8, 17},
    {"Recall", 5, 10, 0, 9},    {"Arcane Ring", 12, 6, 6, 16}, {"Strike", 3, 2, 7, 3},
    {"Whirl Slash", 6, 3, 7, 3}, {"Battle Focus", 0, 1, 0, 17},
};
constexpr int JARAK_DEKAT = 1;  // Strike and Whirl Slash reach the tiles around the player

// Matches the exact name, capitals included. The pointer leads into the static table, so it stays
// valid and the caller does not own it.
const AturanSihir* aturan(const std::string& nama) {
    for (const AturanSihir& a : ATURAN)
        if (nama == a.nama) return &a;
    return nullptr;
}

}  // namespace

// Strikes the one tile the player faces. The swing and its sound go out before the search, so
// others see a blow that hits nothing too.
void Server::_on_serang(Pemain& p) {
    if (p.mati()) return;
    const int tx = p.x + DX[p.arah], ty = p.y + DY[p.arah];
    _siar(p.peta, p.x, p.y, op::AKSI, pesan::aksi(p.id, 1, 40));
    _siar(p.peta, p.x, p.y, op::SUARA, pesan::suara(3, 80));
    for (auto& [id, e] : _dunia.entitas()) {
        if (!e.ada || e.jenis != JenisEntitas::MAKHLUK || e.peta != p.peta || e.x != tx || e.y != ty) continue;
        // The critical roll is drawn before the damage roll; swapping the two would change every
        // fight replayed from the same seed.
        const bool kritis = _dunia.acak() % 10 == 0;
        // At level 3 with a weapon and Battle Focus: 5 + 6 + 4 + 3 = 18, plus 0..4, so 18 to 22,
        // or 36 to 44 on a critical hit.
        int luka = 5 + 2 * p.level + (p.pakai[1] >= 0 ? 4 : 0) + (p.fokus ? 3 : 0) + (int)(_dunia.acak() % 5);
        if (kritis) luka *= 2;
        _lukai_makhluk(p, e, luka, kritis);
        // One blow hurts one creature. Leaving at once also matters because a kill may put a
        // dropped item among the entities this loop is walking.
        return;
    }
}

// Shared by the plain blow and the harming spells: takes the health, turns the creature on its
// attacker and, at zero, handles death, experience, levels and the drop.
void Server::_lukai_makhluk(Pemain& p, Entitas& m, int luka, bool kritis) {
    m.hp = std::max(0, m.hp - luka);
    // Only a creature without a foe gets this 750 ms wait before it answers. The test must come
    // before musuh is set, and later blows do not push the answer back.
    if (!m.musuh) m.serang_ms = mesin::Clock::msec() + SERANG_MAKHLUK_MS / 2;
    m.musuh = p.id;
    // Whole percent, rounded down: 3 of 400 health shows as 0 although the creature lives, so the
    // death test below reads hp and not this value.
    const int persen = m.hp_maks > 0 ? m.hp * 100 / m.hp_maks : 0;
    _siar(m.peta, m.x, m.y, op::NYAWA, pesan::nyawa(m.id, persen, luka, kritis));
    _siar(m.peta, m.x, m.y, op::SUARA, pesan::suara(2, 100));
    if (m.hp > 0) return;
    // Dead: gone from view, the reward, perhaps a drop, and back later.
    m.ada = false;
    m.musuh = 0;
    // The time is set for every creature, but _detak_makhluk brings back only those with a spawn
    // area (sebaran of 0 or more).
    m.bangkit_ms = mesin::Clock::msec() + BANGKIT_MAKHLUK_MS;
    _kabar_hilang(m.id);
    p.exp += (uint32_t)m.exp;
    _pemberitahuan(p, mesin::strf("The %s dies.", m.nama.c_str()));
    _pemberitahuan(p, mesin::strf("%d experience", m.exp));
    // A loop, since one kill can pay for several levels. At level 1 with 350 experience: 100 goes
    // for level 2, 200 for level 3, and the remaining 50 is short of the next 300. At level 99
    // experience just piles up.
    while (p.exp >= (uint32_t)p.level * 100 && p.level < 99) {
        p.exp -= (uint32_t)p.level * 100;
        ++p.level;
        p.hp = p.hp_maks();
        p.mp = p.mp_maks();
        _kirim(p, op::TEKS_LAYAR, pesan::teks_layar(mesin::strf("Level %d!", p.level)));
        _siar(p.peta, p.x, p.y, op::SUARA, pesan::suara(10, 100));
    }
    _kirim_angka(p);
    if (_dunia.acak() % 2 == 0) {
        // Half of the kills leave something: item 25 from an R_LENDIR creature, otherwise item 14
        // with 3 + level as the last argument, so 7 for a creature of level 4.
        const int nomor = m.rupa == data::R_LENDIR ? 25 : 14;
        Entitas& b = _dunia.taruh_barang(m.peta, m.x, m.y, nomor, nomor == 14 ? 3 + m.level : 1);
        _kabar_muncul(b.id);
    }
}

// Damage to a player who is already dead is ignored, so death is handled once and the wait for
// revival is not prolonged.
void Server::_lukai_pemain(Pemain& p, int luka) {
    if (p.mati()) return;
    const int64_t now = mesin::Clock::msec();
    // Halving rounds down but leaves at least 1: a blow of 7 becomes 3, a blow of 1 stays 1.
    if (p.kulit_batu_sampai > now) luka = std::max(1, luka / 2);
    p.hp = std::max(0, p.hp - luka);
    _siar(p.peta, p.x, p.y, op::NYAWA, pesan::nyawa(p.id, p.hp * 100 / p.hp_maks(), luka, false));
    _kirim_angka(p, 32);
    if (p.hp > 0) return;
    // From here the player counts the time down in _detak, which calls _hidupkan_lagi once it has
    // passed.
    p.mati_sampai = now + BANGKIT_PEMAIN_MS;
    if (p.tukar) _batal_tukar(p, "Trade cancelled.");
    // Every creature hunting this player lets go now, so none resumes the chase after the revival.
    for (auto& [id, e] : _dunia.entitas())
        if (e.musuh == p.id) e.musuh = 0;
    _kirim(p, op::CHAT, pesan::chat(chat::SISTEM, "You have died."));
    _kirim(p, op::PEMAIN, _rekaman_pemain(p));
    _siar(p.peta, p.x, p.y, op::PEMAIN, _rekaman_pemain(p), p.id);
}

void Server::_sembuhkan(Pemain& p, int jumlah) {
    if (jumlah <= 0) return;
    const int dulu = p.hp;
    p.hp = std::min(p.hp_maks(), p.hp + jumlah);
    // Healing travels as negative damage and reports what was really gained: 90 of 100 health
    // healed by 40 sends -10, not -40.
    _siar(p.peta, p.x, p.y, op::NYAWA, pesan::nyawa(p.id, p.hp * 100 / p.hp_maks(), -(p.hp - dulu), false));
    _kirim(p, op::NYAWA, pesan::nyawa(p.id, p.hp * 100 / p.hp_maks(), -(p.hp - dulu), false));
}

// Ends the death first, then fills health and mana. The numbers are sent before the move, as
// Recall does too. If the town map is not loaded, the player revives on the spot.
void Server::_hidupkan_lagi(Pemain& p) {
    p.mati_sampai = 0;
    p.hp = p.hp_maks();
    p.mp = p.mp_maks();
    const PetaServer* kota = _dunia.peta(data::PETA_KOTA);
    _pemberitahuan(p, "You wake up in town.");
    _kirim_angka(p, 32);
    if (kota) _pindah_peta(p, kota->id, kota->mulai_x, kota->mulai_y);
}

// Checks everything first (slot, life, pause, mana, then target or answer) and only then charges
// the caster, so a refused cast costs neither mana nor pause.
void Server::_on_sihir(Pemain& p, const QvBaca& d) {
    const int slot = (int)*d.u8(0);
    if (slot < 1 || slot > (int)p.sihir.size()) {
        _pemberitahuan(p, "You do not know that spell.");
        return;
    }
    if (p.mati()) return;
    // Slots count from 1 in the message and from 0 in the list; the range test above keeps slot -
    // 1 inside it.
    SihirPemain& s = p.sihir[(size_t)slot - 1];
    const AturanSihir* a = aturan(s.nama);
    if (!a) return;
    const int64_t now = mesin::Clock::msec();
    if (s.siap_ms > now) {
        // Rounds up so that the message never says 0: 1 ms left gives 1 second, 1500 ms gives 2.
        const long long detik = (s.siap_ms - now + 999) / 1000;
        _pemberitahuan(p, mesin::strf("You must wait %lld second%s.", detik, detik == 1 ? "" : "s"));
        return;
    }
    if (p.mp < a->mp) {
        _pemberitahuan(p, "Not enough mana.");
        return;
    }
    // What follows the slot depends on the spell's kind: a target id, a typed answer, or nothing.
    Entitas* sasaran = nullptr;
    std::string jawaban;
    if (s.jenis == 2) {
        // The target id follows the slot byte. A missing id, an unknown one, a creature that is
        // dead or on another map, and an item all end in the same refusal; an id that belongs to a
        // player gets its own message.
        auto id = d.u32(1);
        if (id) sasaran = _dunia.cari_entitas(*id);
        if (!sasaran || !sasaran->ada || sasaran->jenis != JenisEntitas::MAKHLUK || sasaran->peta != p.peta) {
            _pemberitahuan(p, id && _dunia.cari_pemain(*id) ? "You cannot harm other players here."
                                                           : "That spell needs a creature as its target.");
            return;
        }
        // The larger of the two offsets, so a diagonal step counts as 1: 3 across and 5 down is a
        // distance of 5.
        const int jarak = std::max(std::abs(sasaran->x - p.x), std::abs(sasaran->y - p.y));
        if (jarak > JARAK_SIHIR) {
            _pemberitahuan(p, "Your target is out of reach.");
            return;
        }
        if (s.nama == "Strike" && jarak > JARAK_DEKAT) {
            _pemberitahuan(p, "You cannot reach that target.");
            return;
        }
    } else if (s.jenis == 1) {
        // The answer starts after the slot byte and ends at a zero byte, at the end of the message
        // or after 79 characters. Lowering the letters lets "Town" match "town".
        for (size_t i = 1; i < d.size() && i < 80; ++i) {
            uint32_t c = *d.u8(i);
            if (c == 0) break;
            jawaban += (char)std::tolower((int)c);
        }
        // Looked up before the mana is taken: a wrong word, or a place whose map this world lacks,
        // costs nothing.
        const PetaServer* tujuan = nullptr;
        if (jawaban == "town") tujuan = _dunia.peta(data::PETA_KOTA);
        else if (jawaban == "field") tujuan = _dunia.peta(data::PETA_PADANG);
        else if (jawaban == "cave") tujuan = _dunia.peta(data::PETA_GUA);
        if (!tujuan) {
            _pemberitahuan(p, "Recall: answer town, field or cave.");
            return;
        }
    }
    // The point of no return: from here the cast is paid for, even when an area spell finds nobody
    // to hit.
    p.mp -= a->mp;
    s.siap_ms = now + (int64_t)a->jeda_detik * 1000;
    _kirim(p, op::AETHER, pesan::aether(slot, (uint32_t)a->jeda_detik));
    _siar(p.peta, p.x, p.y, op::AKSI, pesan::aksi(p.id, 6, 60));
    _siar(p.peta, p.x, p.y, op::SUARA, pesan::suara(a->suara, 100));
    const std::string nama = s.nama;
    if (nama == "Fire Bolt") {
        // The effect goes out before the damage, since a killing blow takes the creature out of
        // view.
        _siar(sasaran->peta, sasaran->x, sasaran->y, op::EFEK, pesan::efek(sasaran->id, a->efek, 2));
        _lukai_makhluk(p, *sasaran, 12 + 3 * p.level + (int)(_dunia.acak() % 6), false);
    } else if (nama == "Heal") {
        _siar(p.peta, p.x, p.y, op::EFEK, pesan::efek(p.id, a->efek, 2));
        _kirim(p, op::EFEK, pesan::efek(p.id, a->efek, 2));
        _sembuhkan(p, 40);
    } else if (nama == "Stone Skin") {
        // The 20000 ms here and the 20 seconds told to the clients must agree. _lukai_pemain reads
        // this time, and _detak clears it and ends the display.
        p.kulit_batu_sampai = now + 20000;
        _kirim(p, op::DURASI, pesan::durasi(nama, 20));
        _kirim(p, op::EFEK, pesan::efek(p.id, a->efek, 20));
        _siar(p.peta, p.x, p.y, op::EFEK, pesan::efek(p.id, a->efek, 20), p.id);
    } else if (nama == "Arcane Ring") {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) _siar(p.peta, p.x, p.y, op::EFEK, pesan::efek_petak(a->efek, 2, p.x + dx, p.y + dy));
        // Ids are gathered first and looked up again afterwards: _lukai_makhluk may add a drop to
        // the entities, which must not happen while they are being walked.
        std::vector<uint32_t> kena;
        for (auto& [id, e] : _dunia.entitas())
            if (e.ada && e.jenis == JenisEntitas::MAKHLUK && e.peta == p.peta &&
                std::max(std::abs(e.x - p.x), std::abs(e.y - p.y)) <= 2)
                kena.push_back(id);
        for (uint32_t id : kena)
            if (Entitas* e = _dunia.cari_entitas(id)) _lukai_makhluk(p, *e, 8 + 2 * p.level, false);
    } else if (nama == "Strike") {
        _lukai_makhluk(p, *sasaran, 10 + 2 * p.level + (int)(_dunia.acak() % 4), false);
    } else if (nama == "Whirl Slash") {
        // Gathered before striking for the same reason as in Arcane Ring, but only from the tiles
        // next to the player.
        std::vector<uint32_t> kena;
        for (auto& [id, e] : _dunia.entitas())
            if (e.ada && e.jenis == JenisEntitas::MAKHLUK && e.peta == p.peta &&
                std::max(std::abs(e.x - p.x), std::abs(e.y - p.y)) <= JARAK_DEKAT)
                kena.push_back(id);
        if (kena.empty()) _pemberitahuan(p, "Nothing happens.");
        for (uint32_t id : kena)
            if (Entitas* e = _dunia.cari_entitas(id)) _lukai_makhluk(p, *e, 6 + 2 * p.level, false);
    } else if (nama == "Battle Focus") {
        // A toggle: each cast switches it and says which way.
        p.fokus = !p.fokus;
        _pemberitahuan(p, nama + (p.fokus ? ": on" : ": off"));
    } else if (nama == "Recall") {
        const int ke = jawaban == "town" ? data::PETA_KOTA : jawaban == "field" ? data::PETA_PADANG : data::PETA_GUA;
        const PetaServer* m = _dunia.peta(ke);
        // Sent before the move, and the branch then returns, so the player is not touched again
        // after _pindah_peta.
        _kirim_angka(p, 32);
        _pindah_peta(p, ke, m->mulai_x, m->mulai_y);
        return;
    }
    _kirim_angka(p, 32);
}

// Tries one step. Walls, occupied cells and warp tiles stop it, and a stopped creature still turns
// to the new direction.
void Server::_langkah_makhluk(Entitas& m, int arah) {
    PetaServer* peta = _dunia.peta(m.peta);
    if (!peta) return;
    const int nx = m.x + DX[arah], ny = m.y + DY[arah];
    m.arah = arah;
    if (peta->tembok(nx, ny) || _dunia.terisi(m.peta, nx, ny, m.id)) return;
    // The limit holds only while there is no foe, so a chase may leave the area. Creatures without
    // an area roam freely.
    if (m.sebaran >= 0 && !m.musuh) {
        // Wandering keeps to the creature's own ground.
        const data::Sebaran& s = _dunia.asal().sebaran[(size_t)m.sebaran];
        if (nx < s.x0 || nx > s.x1 || ny < s.y0 || ny > s.y1) return;
    }
    for (const data::Warp& w : _dunia.asal().warp)
        if (w.peta == m.peta && w.x == nx && w.y == ny) return;
    // The old cell is kept because _kabar_gerak needs it after the position has changed.
    const int dx = m.x, dy = m.y;
    m.x = nx;
    m.y = ny;
    _kabar_gerak(m.id, dx, dy, arah);
}

// One creature's turn, in one of three states: gone and waiting to return, fighting its foe, or
// wandering.
void Server::_detak_makhluk(Entitas& m, int64_t now) {
    if (!m.ada) {
        if (now < m.bangkit_ms || m.sebaran < 0) return;
        const data::Sebaran& s = _dunia.asal().sebaran[(size_t)m.sebaran];
        PetaServer* peta = _dunia.peta(m.peta);
        if (!peta) return;
        for (int coba = 0; coba < 30; ++coba) {
            // Both borders belong to the area: x0 = 10 and x1 = 14 give 5 choices, 10 to 14.
            int x = s.x0 + (int)(_dunia.acak() % (uint32_t)(s.x1 - s.x0 + 1));
            int y = s.y0 + (int)(_dunia.acak() % (uint32_t)(s.y1 - s.y0 + 1));
            if (peta->tembok(x, y) || _dunia.terisi(m.peta, x, y)) continue;
            m.x = x;
            m.y = y;
            m.hp = m.hp_maks;
            m.ada = true;
            _kabar_muncul(m.id);
            return;
        }
        // After 30 blocked tries the area counts as full for now, and the search starts again a
        // second later.
        m.bangkit_ms = now + 1000;
        return;
    }
    if (m.musuh) {
        Pemain* p = _dunia.cari_pemain(m.musuh);
        // The foe is forgotten when gone, disconnected, changing maps, dead, on another map or
        // more than 8 tiles away; wandering resumes on a later turn.
        if (!p || !p->s || p->pindah || p->mati() || p->peta != m.peta ||
            std::max(std::abs(p->x - m.x), std::abs(p->y - m.y)) > 8) {
            m.musuh = 0;
            return;
        }
        if (now < m.serang_ms) return;
        const int dx = p->x - m.x, dy = p->y - m.y;
        // The offsets must add up to 1, so the creature hits only straight ahead; a diagonal
        // neighbour is first approached by a step.
        if (std::abs(dx) + std::abs(dy) == 1) {
            m.serang_ms = now + SERANG_MAKHLUK_MS;
            int arah = *_arah_ke(dx, dy);
            if (arah != m.arah) {
                m.arah = arah;
                _siar(m.peta, m.x, m.y, op::HADAP, pesan::hadap(m.id, arah));
            }
            _siar(m.peta, m.x, m.y, op::AKSI, pesan::aksi(m.id, 1, 40));
            _lukai_pemain(*p, 1 + 2 * m.level + (int)(_dunia.acak() % 3));
        } else {
            m.serang_ms = now + 700;
            // Steps along the longer offset, with ties going to y: (-3, 1) gives 3, while (2, 2)
            // gives 2. The same timer paces steps (700 ms) and blows.
            int arah = std::abs(dx) > std::abs(dy) ? (dx > 0 ? 1 : 3) : (dy > 0 ? 2 : 0);
            _langkah_makhluk(m, arah);
        }
        return;
    }
    // Tested after the fighting part, so creatures told to stand still nevertheless fight back.
    if (_p.skenario.makhluk_diam) return;
    if (now < m.gerak_ms) return;
    m.gerak_ms = now + 2500 + (int64_t)(_dunia.acak() % 4000);
    if (m.gerak_ms - now > 0 && _dunia.acak() % 3 == 0) return;  // stands still a while
    // Only creatures near some player move; the rest sleep.
    bool dekat = false;
    for (const auto& [id, p] : _dunia.pemain())
        if (p.s && p.peta == m.peta && std::max(std::abs(p.x - m.x), std::abs(p.y - m.y)) <= JANGKAUAN_PANDANG + 4)
            dekat = true;
    if (dekat) _langkah_makhluk(m, (int)(_dunia.acak() % 4));
}

void Server::_detak(int64_t now) {
    // Work is done at most once every 50 ms, however often the server calls this.
    if (now - _detak_ms < 50) return;
    _detak_ms = now;
    for (auto& [id, e] : _dunia.entitas())
        if (e.jenis == JenisEntitas::MAKHLUK) _detak_makhluk(e, now);
    // Only noted here and handled after the loop, because reviving moves a player and erasing
    // alters the collection being walked.
    std::vector<uint32_t> bangkit, yatim;
    for (auto& [id, p] : _dunia.pemain()) {
        if (p.mati() && now >= p.mati_sampai && p.s) bangkit.push_back(id);
        if (p.kulit_batu_sampai && now >= p.kulit_batu_sampai) {
            p.kulit_batu_sampai = 0;
            _kirim(p, op::DURASI, pesan::durasi("Stone Skin", 0));
            _siar(p.peta, p.x, p.y, op::EFEK, pesan::efek(p.id, 8, -1));
            _kirim(p, op::EFEK, pesan::efek(p.id, 8, -1));
        }
        // A character whose move to another map server never arrived.
        if (!p.s) {
            bool tiket = false;
            // An unexpired ticket in the same name, capitals ignored, means the player may still
            // arrive, so the character is kept.
            for (const Tiket& t : _tiket) tiket |= huruf_kecil(t.nama) == huruf_kecil(p.nama) && t.batas_ms >= now;
            if (!tiket) yatim.push_back(id);
        }
    }
    for (uint32_t id : bangkit)
        if (Pemain* p = _dunia.cari_pemain(id)) _hidupkan_lagi(*p);
    for (uint32_t id : yatim) _dunia.pemain().erase(id);
}

}  // namespace server
