// Players among themselves: speech, shouts, whispers and group chat, the
// player list and profiles, groups, options and trade.
#include <algorithm>

#include "mesin/log.h"
#include "server/lib/server.h"

namespace server {

using protokol::QvBaca;

namespace {

// A text from the client for other players: printable characters only.
std::string bersih(std::string s, size_t maks) {
    // The limit counts bytes, not letters, so a multi-byte character at the end may be cut.
    if (s.size() > maks) s.resize(maks);
    // Without the cast, bytes above 127 would be negative where char is signed and would turn into
    // spaces: 0xE9 would compare as -23.
    for (char& c : s)
        if ((unsigned char)c < 32) c = ' ';
    return s;
}

// Largest distance on either axis at which a trade can start: 3 across and 3 down is still close
// enough, 4 across is not.
constexpr int JARAK_TUKAR = 3;

constexpr int WARNA_GM = 47;

// The local server's game master is the account "gm" (any letter case).
bool gm(const std::string& nama) { return huruf_kecil(nama) == "gm"; }

}  // namespace

// Byte 0 is the kind (1 is a shout, other values are plain speech), byte 1 the text length, and
// the text starts at 2. Shouts reach the whole map, plain speech goes through _siar from the
// speaker's position.
void Server::_on_ucap(Pemain& p, const QvBaca& d) {
    const int jenis = (int)*d.u8(0) == 1 ? 1 : 0;
    const std::string teks = bersih(d.teks(2, *d.u8(1)), 100);
    if (teks.empty()) return;
    // Commands, never said aloud.
    if (teks == "/stealth") {
        mesin::log_line("[server] " + p.nama + ": stealth");
        _pemberitahuan(p, gm(p.nama) ? "You walk unseen (nobody here can tell)." : "Only a game master can walk unseen.");
        return;
    }
    if (teks == "/popup") {
        mesin::log_line("[server] " + p.nama + ": popup");
        _kirim(p, op::POPUP,
               pesan::popup("<b>Town notice</b><br>The bridge is closed until dawn.<br>Ask the ferryman [east pier].",
                            0, 12));
        return;
    }
    const std::string baris = p.nama + (jenis == 1 ? "! " : ": ") + teks;
    if (jenis == 1) {
        // Characters without a connection or on their way to another server are passed over. The
        // speaker is in the loop too and so gets the line back.
        for (auto& [id, q] : _dunia.pemain())
            if (q.peta == p.peta && q.s && !q.pindah) _kirim(q, op::UCAPAN, pesan::ucapan(1, p.id, baris));
    } else {
        _siar(p.peta, p.x, p.y, op::UCAPAN, pesan::ucapan(0, p.id, baris));
    }
}

// The target name doubles as a channel: "!!" is the group, "!" the clan, anything else a player.
// With a 3-byte name, the text length is at 4 and the text starts at 5.
void Server::_on_bisik(Pemain& p, const QvBaca& d) {
    const uint32_t nt = *d.u8(0);
    const std::string tujuan = d.teks(1, nt);
    const std::string teks = bersih(d.teks(2 + nt, d.u8(1 + nt).value_or(0)), 80);
    if (teks.empty()) return;
    if (tujuan == "!!") {
        // Zero means no group. Without this test the loop below would match all players who have
        // no group.
        if (!p.grup) {
            _pemberitahuan(p, "You are not in a group.");
            return;
        }
        for (auto& [id, q] : _dunia.pemain())
            if (q.grup == p.grup && q.s) _kirim(q, op::CHAT, pesan::chat(chat::GRUP, "[!" + p.nama + "] " + teks));
        return;
    }
    if (tujuan == "!") {
        const DataAkun* a = _akun.cari(p.nama);
        if (!a || a->klan.empty()) {
            _pemberitahuan(p, "You are not in a clan.");
            return;
        }
        for (auto& [id, q] : _dunia.pemain()) {
            // The clan is stored in the account, not in the character, so it is looked up for each
            // connected player. The sender gets the message as well.
            const DataAkun* b = q.s ? _akun.cari(q.nama) : nullptr;
            if (b && b->klan == a->klan)
                _kirim(q, op::CHAT, pesan::chat(chat::KLAN, "<" + a->klan + "> " + p.nama + ": " + teks));
        }
        return;
    }
    Pemain* q = _dunia.cari_pemain_nama(tujuan);
    // A character can be in the world without a connection, so being found by name is not enough
    // to be online.
    if (!q || !q->s) {
        _pemberitahuan(p, tujuan + " is not online.");
        return;
    }
    if (!q->boleh_bisik) {
        _pemberitahuan(p, q->nama + " does not take whispers.");
        return;
    }
    if (_mengabaikan(*q, p.nama)) {
        _pemberitahuan(p, q->nama + " is ignoring you.");
        return;
    }
    // The two sides see different lines: for "hi" from Ana to Budi, Budi reads Ana" hi and Ana
    // reads Budi> hi.
    _kirim(*q, op::CHAT, pesan::chat(chat::BISIK, p.nama + "\" " + teks));
    _kirim(p, op::CHAT, pesan::chat(chat::BISIK, q->nama + "> " + teks));
}

// Reads a count and then length and bytes of each name, up to MAKS_TEMAN names. For Ana and Budi,
// pos goes from 1 to 5 to 10, which is the size of the data.
std::vector<std::string> Server::_baca_teman(const QvBaca& d) {
    std::vector<std::string> nama;
    const uint32_t n = d.u8(0).value_or(0);
    size_t pos = 1;
    for (uint32_t i = 0; i < n && nama.size() < Akun::MAKS_TEMAN; ++i) {
        const std::optional<uint32_t> len = d.u8(pos);
        if (!len || pos + 1 + *len > d.size()) break;  // a short frame: the names read so far
        nama.push_back(d.teks(pos + 1, *len));
        pos += 1 + *len;
    }
    return nama;
}

// Replaces the stored list as a whole, so an empty list deletes all friends. Names that are too
// long are dropped and the others kept.
void Server::_on_teman(Pemain& p, const std::vector<std::string>& nama) {
    DataAkun* a = _akun.cari(p.nama);
    if (!a) return;
    a->teman.clear();
    for (const std::string& n : nama)
        if (n.size() <= Akun::MAKS_NAMA_DAFTAR) a->teman.push_back(n);
    _akun.simpan();
}

void Server::_on_abaikan(Pemain& p, bool tambah, const std::string& nama) {
    DataAkun* a = _akun.cari(p.nama);
    if (!a || nama.empty() || nama.size() > Akun::MAKS_NAMA_DAFTAR) return;
    const std::string k = huruf_kecil(nama);
    // Adding and removing both start by erasing the name in any letter case. So adding never makes
    // a duplicate, and adding a name again works even when the list is full, since its place was
    // just freed.
    std::erase_if(a->abaikan, [&](const std::string& n) { return huruf_kecil(n) == k; });
    // When the list is full, a new name is dropped without a notice.
    if (tambah && a->abaikan.size() < Akun::MAKS_ABAIKAN) a->abaikan.push_back(nama);
    _akun.simpan();
}

// Letter case does not matter. A receiver without an account ignores nobody.
bool Server::_mengabaikan(const Pemain& penerima, const std::string& pengirim) {
    const DataAkun* a = _akun.cari(penerima.nama);
    if (!a) return false;
    const std::string k = huruf_kecil(pengirim);
    return std::any_of(a->abaikan.begin(), a->abaikan.end(), [&](const std::string& n) { return huruf_kecil(n) == k; });
}

void Server::_on_klik(Pemain& p, uint32_t id) {
    // A click on oneself, or the id with all bits set, refreshes the player's own numbers and
    // status.
    if (id == 0xFFFFFFFFu || id == p.id) {
        _kirim_angka(p);
        _kirim_status_penuh(p);
        return;
    }
    // A player who is offline or out of view gets no profile; the id is then tried as an entity
    // below.
    if (Pemain* q = _dunia.cari_pemain(id); q && q->s && _terlihat(p, q->peta, q->x, q->y)) {
        std::vector<BarangPesan> pakai;
        for (int kode = 1; kode <= 6; ++kode) {
            // A negative number is an empty equipment place. Empty places and unknown items are
            // left out, so the list may hold fewer than six entries.
            const data::Barang* b = q->pakai[(size_t)kode] >= 0 ? _dunia.barang(q->pakai[(size_t)kode]) : nullptr;
            if (!b) continue;
            BarangPesan x;
            x.ikon = b->nomor;
            x.warna = b->warna;
            x.nama = b->nama;
            pakai.push_back(x);
        }
        // Legend marks of the local server's own making. Their icons are
        // above 1: the client finds the profile's id by the two flag bytes
        // after it, and a legend count equal to the id followed by an icon
        // of 0 or 1 would read as the id again.
        const TandaPesan legenda[] = {{3, 0, mesin::strf("Reached level %d", q->level)},
                                      {4, 1, "Walked the streets of the town"}};
        _kirim(p, op::PROFIL,
               pesan::profil("Wanderer", "", "Peasant", q->nama, pakai, mesin::strf("Level %d", q->level), q->id,
                             q->boleh_grup, q->boleh_tukar, legenda));
        return;
    }
    Entitas* e = _dunia.cari_entitas(id);
    if (e && e->jenis == JenisEntitas::NPC) {
        // _npc_dekat decides whether the NPC can be spoken to from here. If it finds none, the
        // click has no effect.
        if (Entitas* n = _npc_dekat(p, id)) _buka_dialog(p, *n);
        return;
    }
    if (e && e->ada && e->jenis == JenisEntitas::MAKHLUK && e->peta == p.peta)
        _pemberitahuan(p, mesin::strf("%s (level %d)", e->nama.c_str(), e->level));
}

void Server::_on_daftar_pemain(Pemain& p) {
    std::vector<PemainDaftar> daftar;
    for (const auto& [id, q] : _dunia.pemain()) {
        if (!q.s) continue;
        PemainDaftar x;
        x.nama = q.nama;
        // Game master colour comes before group colour. The test for a non-zero group keeps
        // players without one from being marked as one group.
        x.warna = gm(q.nama) ? WARNA_GM : q.grup && q.grup == p.grup ? 1 : 0;
        // A class path, rank mark and icon of the local server's own making,
        // so that every column and filter of the list can be played.
        x.path = 1 + (int)(q.id % 4);
        x.ikon = x.path;
        // Whole-number division: level 12 gives 2, and from level 75 on the mark stays at 15.
        x.mark = std::min(15, q.level / 5);
        x.hunter = q.level >= 3 ? 1 : 0;
        daftar.push_back(x);
    }
    _kirim(p, op::DAFTAR_PEMAIN, pesan::daftar_pemain(daftar));
}

void Server::_on_minta(Pemain& p, int jenis) {
    if (jenis == 0) {
        _kirim_angka(p);
        _kirim_status_penuh(p);
    } else if (jenis == 1) {
        // A player without a group is sent an empty list, so the request is still answered.
        if (p.grup) _kirim_grup(p.grup);
        else _kirim(p, op::GRUP, pesan::grup_daftar({}));
    }
}

// A group has no object of its own: its number is the leader's id, and the members are the
// characters whose grup holds it. The list is gathered in full first, then the same data is sent
// to each connected member.
void Server::_kirim_grup(uint32_t ketua) {
    std::vector<AnggotaPesan> anggota;
    std::vector<Pemain*> orang;
    for (auto& [id, q] : _dunia.pemain()) {
        if (q.grup != ketua || !q.s) continue;
        AnggotaPesan a;
        a.id = q.id;
        a.nama = q.nama;
        a.ketua = q.id == ketua;
        a.hp_maks = (uint32_t)q.hp_maks();
        a.hp = (uint32_t)q.hp;
        a.mp_maks = (uint32_t)q.mp_maks();
        a.mp = (uint32_t)q.mp;
        anggota.push_back(a);
        orang.push_back(&q);
    }
    const Bytes data = pesan::grup_daftar(anggota);
    for (Pemain* q : orang) _kirim(*q, op::GRUP, data);
}

void Server::_kirim_grup_update(const Pemain& p) {
    if (!p.grup) return;
    // Values below 0 are raised to 0 before the conversion, since -5 would become 4294967291 as an
    // unsigned number.
    const Bytes data = pesan::grup_update(p.id, "", (uint32_t)std::max(p.hp, 0), (uint32_t)std::max(p.mp, 0));
    for (auto& [id, q] : _dunia.pemain())
        if (q.grup == p.grup && q.s && q.id != p.id) _kirim(q, op::GRUP, data);
}

// The invited player is not asked: boleh_grup is the consent given in advance. All checks come
// before the first change, so a refusal leaves both players as they were.
void Server::_on_grup_undang(Pemain& p, const std::string& nama) {
    Pemain* q = _dunia.cari_pemain_nama(nama);
    if (!q || !q->s || q->id == p.id) {
        _pemberitahuan(p, nama + " is not online.");
        return;
    }
    if (q->grup) {
        _pemberitahuan(p, q->nama + " is already in a group.");
        return;
    }
    if (!q->boleh_grup) {
        _pemberitahuan(p, q->nama + " does not join groups.");
        return;
    }
    if (p.grup && p.grup != p.id) {
        _pemberitahuan(p, "Only the group's leader can invite.");
        return;
    }
    // The inviter's own id becomes the group number. For a leader who already has a group this
    // changes nothing.
    p.grup = p.id;
    q->grup = p.id;
    _pemberitahuan(*q, p.nama + " takes you into the group.");
    _pemberitahuan(p, q->nama + " joins your group.");
    _kirim_grup(p.id);
}

void Server::_keluar_grup(Pemain& p) {
    if (!p.grup) return;
    const uint32_t g = p.grup;
    // Cleared before the members are gathered, so the leaving player is not among those who
    // remain.
    p.grup = 0;
    std::vector<Pemain*> sisa;
    for (auto& [id, q] : _dunia.pemain())
        if (q.grup == g) sisa.push_back(&q);
    // One person is not a group, so the last member is released too and sent an empty list.
    if (sisa.size() <= 1) {
        for (Pemain* q : sisa) {
            q->grup = 0;
            _pemberitahuan(*q, "Your group has broken up.");
            _kirim(*q, op::GRUP, pesan::grup_daftar({}));
        }
        return;
    }
    // A new leader when the leader left.
    uint32_t baru = g == p.id ? sisa.front()->id : g;
    for (Pemain* q : sisa) {
        q->grup = baru;
        _pemberitahuan(*q, p.nama + " has left the group.");
    }
    _kirim_grup(baru);
}

void Server::_on_pengaturan(Pemain& p, int a, int b, int c) {
    if (a == 0 && b == 0 && c == 1) {
        _pemberitahuan(p, "There is nothing to ride here.");
        return;
    }
    // The options the server keeps: the flag and its name for the notice.
    struct Opsi {
        int jenis;
        // Pointer to a bool member of Pemain, so one loop can switch whichever option was named.
        bool Pemain::*flag;
        const char* nama;
    };
    static const Opsi OPSI[] = {{1, &Pemain::boleh_bisik, "Whispers"},
                                {2, &Pemain::boleh_grup, "Group invitations"},
                                {5, &Pemain::animasi_sihir, "Spell animations"},
                                {8, &Pemain::boleh_tukar, "Exchange"},
                                {14, &Pemain::helm_tampil, "Helm shown"}};
    // This text stays if the option is not in the table; then no flag changes, but the player
    // still gets a notice.
    std::string teks = mesin::strf("Option %d changed.", b);
    for (const Opsi& o : OPSI) {
        if (o.jenis != b) continue;
        // The option is flipped, not set to a value from the request: sending the same request
        // twice restores the old state.
        p.*o.flag = !(p.*o.flag);
        teks = std::string(o.nama) + (p.*o.flag ? ": on" : ": off");
    }
    // Switching group invitations off also takes the player out of the present group.
    if (b == 2 && !p.boleh_grup) _keluar_grup(p);
    if (b == 14) {
        // The helm changes how the character looks, so the new record goes to the player and,
        // leaving out that player, to those around.
        _kirim(p, op::PEMAIN, _rekaman_pemain(p));
        _siar(p.peta, p.x, p.y, op::PEMAIN, _rekaman_pemain(p), p.id);
    }
    _pemberitahuan(p, teks);
    _kirim_angka(p, 8);
}

// --- trade -------------------------------------------------------------------

void Server::_on_tukar(Pemain& p, const QvBaca& d) {
    // Byte 0 is the step, bytes 1 to 4 the partner's id, and a step's own data starts at 5. Step 0
    // opens a trade; the others need one that is already open.
    const int jenis = (int)*d.u8(0);
    const uint32_t mitra_id = *d.u32(1);
    if (jenis == 0) {
        Pemain* q = _dunia.cari_pemain(mitra_id);
        if (!q || !q->s || q->pindah || q->id == p.id || q->peta != p.peta ||
            std::max(std::abs(q->x - p.x), std::abs(q->y - p.y)) > JARAK_TUKAR) {
            _pemberitahuan(p, "Stand closer to trade.");
            return;
        }
        // A player is in one trade at a time, as tukar holds a single partner and offer.
        if (p.tukar || q->tukar) {
            _pemberitahuan(p, q->tukar ? q->nama + " is busy trading." : "You are already trading.");
            return;
        }
        if (!q->boleh_tukar || p.mati() || q->mati()) {
            _pemberitahuan(p, q->nama + " does not trade now.");
            return;
        }
        // Both sides are set together and name each other. The later steps depend on this pairing
        // and check it again.
        p.tukar = Tukar{q->id, {}, 0, false};
        q->tukar = Tukar{p.id, {}, 0, false};
        _kirim(p, op::TUKAR, pesan::tukar_mulai(q->id, q->nama, q->level));
        _kirim(*q, op::TUKAR, pesan::tukar_mulai(p.id, p.nama, p.level));
        return;
    }
    if (!p.tukar || p.tukar->mitra != mitra_id) {
        _pemberitahuan(p, "You are not trading with them.");
        return;
    }
    Pemain* q = _dunia.cari_pemain(mitra_id);
    // The partner has gone or no longer trades with this player. Cancelling returns what this
    // player had offered.
    if (!q || !q->tukar || q->tukar->mitra != p.id) {
        _batal_tukar(p, "Trade cancelled.");
        return;
    }
    switch (jenis) {
        case 1:
        case 2: {
            // A request value of 5 means slot 4, which is tas[3]. A missing byte gives -1 and is
            // refused below.
            const int slot = (int)d.u8(5).value_or(0) - 1;  // the client's bag slot + 1
            if (slot < 1 || slot > MAKS_TAS || p.tas[(size_t)slot - 1].nomor < 0) {
                _pemberitahuan(p, "There is nothing in that slot.");
                return;
            }
            IsiTas& t = p.tas[(size_t)slot - 1];
            uint32_t jumlah = 1;
            if (_bertumpuk(t.nomor) && t.jumlah > 1) {
                // Step 1 on a stack moves nothing yet: it asks for the amount, and the client
                // answers with step 2.
                if (jenis == 1) {
                    _kirim(p, op::TUKAR, pesan::tukar_tanya_jumlah(slot));
                    return;
                }
                // Kept between 1 and what the slot holds: for a stack of 7, a request for 20
                // offers 7 and a request for 0 offers 1.
                jumlah = std::clamp<uint32_t>(d.u8(6).value_or(1), 1, t.jumlah);
            }
            if (p.tukar->barang.size() >= 10) {
                _pemberitahuan(p, "No more items fit into the trade.");
                return;
            }
            // Copied before _kurangi_tas, because t refers to the bag slot that call changes.
            // Offered items leave the bag at once, so they cannot be used or offered twice while
            // the trade is open.
            const IsiTas ditawar{t.nomor, jumlah};
            _kurangi_tas(p, slot, jumlah);
            p.tukar->barang.push_back(ditawar);
            // Both acceptances fall when the offer changes, so nobody is bound to an offer they
            // have not seen.
            p.tukar->setuju = q->tukar->setuju = false;
            const data::Barang* b = _dunia.barang(ditawar.nomor);
            std::string teks = b ? b->nama : "Something";
            if (jumlah > 1) teks += mesin::strf(" (%u)", jumlah);
            const int nomor = (int)p.tukar->barang.size();
            _kirim(p, op::TUKAR, pesan::tukar_barang(0, nomor, ditawar.nomor, b ? b->warna : 0, teks));
            _kirim(*q, op::TUKAR, pesan::tukar_barang(1, nomor, ditawar.nomor, b ? b->warna : 0, teks));
            return;
        }
        case 3: {
            // The client sends its gold offer again before every acceptance:
            // only a changed offer takes back the acceptances. Sums are 64-bit.
            const uint32_t jumlah = d.u32(5).value_or(0);
            // Offered gold is already out of the purse, so the new offer is measured against purse
            // and old offer together. With 70 in the purse and 30 offered, a new offer of 50
            // leaves 50.
            const uint64_t semua = (uint64_t)p.gold + p.tukar->emas;
            if (jumlah > semua) {
                _pemberitahuan(p, "You do not have that much gold.");
                return;
            }
            // A smaller offer sends gold back to the purse, which may have grown meanwhile and
            // must still fit into 32 bits.
            if (semua - jumlah > UINT32_MAX) {
                _pemberitahuan(p, "Your purse cannot hold that much gold.");
                return;
            }
            p.gold = (uint32_t)(semua - jumlah);
            // Must come before the new amount is stored, or the two would always be equal and the
            // acceptances would stay.
            if (jumlah != p.tukar->emas) p.tukar->setuju = q->tukar->setuju = false;
            p.tukar->emas = jumlah;
            _kirim_angka(p, 8);
            _kirim(p, op::TUKAR, pesan::tukar_emas(0, jumlah));
            _kirim(*q, op::TUKAR, pesan::tukar_emas(1, jumlah));
            return;
        }
        case 4:
            _batal_tukar(p, "Trade cancelled.");
            return;
        case 5:
            p.tukar->setuju = true;
            // The first acceptance only informs both sides; the second one completes the trade.
            if (!q->tukar->setuju) {
                _kirim(*q, op::TUKAR, pesan::tukar_pesan(5, 1, p.nama + " accepts the trade."));
                _kirim(p, op::TUKAR, pesan::tukar_pesan(5, 1, "You accept. Waiting for " + q->nama + "."));
                return;
            }
            _selesai_tukar(p, *q);
            return;
        default:
            _pemberitahuan(p, "Unknown trade step.");
            return;
    }
}

// Gives both sides their offers back and closes the trade for both. It also works when the partner
// is gone or only one side still has a trade.
void Server::_batal_tukar(Pemain& p, const std::string& teks) {
    Pemain* pihak[2] = {&p, p.tukar ? _dunia.cari_pemain(p.tukar->mitra) : nullptr};
    // The partner is included only if their trade names this player, so a trade they have with
    // someone else is left alone.
    if (pihak[1] && (!pihak[1]->tukar || pihak[1]->tukar->mitra != p.id)) pihak[1] = nullptr;
    for (Pemain* x : pihak) {
        if (!x || !x->tukar) continue;
        // The offer is taken out and the trade closed before anything is handed back, so the same
        // offer cannot be returned twice.
        Tukar t = std::move(*x->tukar);
        x->tukar.reset();
        x->gold = (uint32_t)std::min<uint64_t>(UINT32_MAX, (uint64_t)x->gold + t.emas);
        for (const IsiTas& b : t.barang)
            if (!_tambah_tas(*x, b.nomor, b.jumlah)) {
                // If the bag has no room, the item is put on the ground where its owner stands and
                // announced there, so it is not lost.
                Entitas& e = _dunia.taruh_barang(x->peta, x->x, x->y, b.nomor, b.jumlah);
                _kabar_muncul(e.id);
            }
        _kirim_angka(*x, 8);
        _kirim(*x, op::TUKAR, pesan::tukar_pesan(4, 0, teks));
    }
}

// Both trades must be open on entry. Everything is checked before anything moves, so the exchange
// happens in full or is cancelled with both offers returned.
void Server::_selesai_tukar(Pemain& a, Pemain& b) {
    // Both bags must take what comes in (slots freed by the offer count).
    auto muat = [&](const Pemain& ke, const std::vector<IsiTas>& masuk) {
        // Offered items have already left the bag, so slots they emptied are counted as free here.
        size_t kosong = (size_t)std::count_if(ke.tas.begin(), ke.tas.end(), [](const IsiTas& t) { return t.nomor < 0; });
        size_t perlu = 0;
        // A stackable item needs no slot if the bag already holds its kind. Two offers of a kind
        // the bag lacks count as two slots, so the estimate may be high but then cancels rather
        // than loses items.
        for (const IsiTas& t : masuk)
            if (t.nomor != 14 && !(_bertumpuk(t.nomor) && std::any_of(ke.tas.begin(), ke.tas.end(), [&](const IsiTas& x) {
                                     return x.nomor == t.nomor;
                                 })))
                ++perlu;
        return perlu <= kosong;
    };
    if (!muat(a, b.tukar->barang) || !muat(b, a.tukar->barang)) {
        _batal_tukar(a, "A bag is too full; trade cancelled.");
        return;
    }
    // Each purse already excludes its owner's offer, so the sum is exactly what it would hold
    // afterwards. The 64-bit sums keep the test itself from wrapping.
    if ((uint64_t)a.gold + b.tukar->emas > UINT32_MAX || (uint64_t)b.gold + a.tukar->emas > UINT32_MAX) {
        _batal_tukar(a, "A purse cannot hold that much gold; trade cancelled.");
        return;
    }
    // Both offers are moved out and both trades closed before the goods change hands, so a later
    // cancel finds nothing to return.
    Tukar ta = std::move(*a.tukar), tb = std::move(*b.tukar);
    a.tukar.reset();
    b.tukar.reset();
    // Offers cross over here: a receives what b had offered, and the next line does the reverse.
    for (const IsiTas& t : tb.barang) _tambah_tas(a, t.nomor, t.jumlah);
    for (const IsiTas& t : ta.barang) _tambah_tas(b, t.nomor, t.jumlah);
    a.gold += tb.emas;
    b.gold += ta.emas;
    _kirim_angka(a, 8);
    _kirim_angka(b, 8);
    _kirim(a, op::TUKAR, pesan::tukar_pesan(5, 0, "Trade complete."));
    _kirim(b, op::TUKAR, pesan::tukar_pesan(5, 0, "Trade complete."));
    mesin::log_line(mesin::strf("[server] tukar selesai: %s <-> %s", a.nama.c_str(), b.nama.c_str()));
}

}  // namespace server
