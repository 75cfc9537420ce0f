// The login server (version check, login, two-step registration, password
// change, the redirect with its token) and the map server's login.
#include <algorithm>

#include "mesin/clock.h"
#include "mesin/digest.h"
#include "mesin/log.h"
#include "protokol/net.h"
#include "server/lib/server.h"

namespace server {

using protokol::QvBaca;

namespace {

// Counted per connection in s.gagal, which login and password change share: two wrong logins and
// one refused password change together reach the limit.
constexpr int MAKS_GAGAL = 3;  // failed logins before the connection is dropped

struct Kredensial {
    std::string nama, sandi;
    // Offset of the first byte after the password. The password change request carries its new
    // password from here on.
    size_t akhir = 0;
};

// name length, name, password length, password; nullopt when it does not fit.
std::optional<Kredensial> baca_kredensial(const QvBaca& d) {
    // Both lengths come from the client, so each is checked against the data before its bytes are
    // taken. With a name of 2 and a password of 4 bytes, the name is at 1 to 2, the password
    // length at 3, the password at 4 to 7, and akhir becomes 8.
    auto n = d.u8(0);
    if (!n || !d.ada(1, *n)) return std::nullopt;
    auto m = d.u8(1 + *n);
    if (!m || !d.ada(2 + *n, *m)) return std::nullopt;
    Kredensial k;
    auto nb = d.potongan(1, *n), sb = d.potongan(2 + *n, *m);
    k.nama.assign(nb.begin(), nb.end());
    k.sandi.assign(sb.begin(), sb.end());
    k.akhir = 2 + *n + *m;
    return k;
}

// Overwrites the characters in place and keeps the length, so a wiped password is not empty() and
// must not be checked or hashed afterwards. Callers wipe as soon as the last use is over.
void hapus_sandi(std::string& s) { std::fill(s.begin(), s.end(), '\0'); }

}  // namespace

// Entry point for frames on the login server. The command is byte 3 of the raw frame; the version
// command is handled from that raw frame, the others go through s.buka first and their handlers
// read the result.
void Server::_on_login(Sambungan& s, const Bytes& frame) {
    const int op = frame[3];
    if (op == 0) {
        _on_versi(s, frame);
        return;
    }
    // Until _on_versi has seen the right version, another command ends the connection before its
    // content is opened.
    if (!s.versi_ok) {
        s.tutup(mesin::strf("perintah %d sebelum versi", op));
        return;
    }
    if (frame.size() < 8) {
        s.tutup(mesin::strf("bingkai login %d terlalu pendek", op));
        return;
    }
    Bytes isi = s.buka(frame);
    QvBaca d(isi);
    // Each request's handler answers it or closes the connection.
    s.sudah_dijawab = true;
    switch (op) {
        case 3: _on_masuk_akun(s, isi); break;
        case 2: _on_daftar(s, isi); break;
        case 4: _on_tampilan(s, isi); break;
        case 38: _on_ganti_sandi(s, isi); break;
        default:
            // No handler ran, so the flag set above is taken back. The connection stays open.
            s.sudah_dijawab = false;
            _log(s, mesin::strf("perintah login tak dikenal %d, diabaikan", op));
            break;
    }
    // The opened request may hold passwords in plain text. The handlers wipe their own copies;
    // this clears the buffer they were read from.
    std::fill(isi.begin(), isi.end(), 0);
}

void Server::_on_versi(Sambungan& s, const Bytes& frame) {
    const Bytes data(frame.begin() + 4, frame.end());
    const auto& v = protokol::QvClient::VERSION_PKT;
    // The sizes are compared first because std::equal reads v.size() bytes from data; a shorter
    // packet must not get that far.
    const bool cocok = data.size() == v.size() && std::equal(v.begin(), v.end(), data.begin());
    _log(s, mesin::strf("versi %s (%zu byte)", cocok ? "cocok" : "salah", data.size()));
    if (!cocok) {
        // A wrong version is answered with code 2 and the connection is left open, so the client
        // may send another version packet.
        s.kirim_polos(op::VERSI, pesan::versi(2));
        s.sudah_dijawab = true;
        return;
    }
    // A repeated correct version packet gets no answer, so the greeting goes out once per
    // connection.
    if (s.versi_ok) return;
    s.versi_ok = true;
    s.kirim_polos(op::VERSI, pesan::versi(0));
    s.kirim_polos(op::SALAM, pesan::salam());
    _tahap(s, "salam");
}

// Checks the password, ends an older session of the same account, then sends the client on to the
// map server with a ticket from _kirim_redirect. The character itself is loaded later, in
// _on_login_peta.
void Server::_on_masuk_akun(Sambungan& s, const Bytes& isi) {
    auto k = baca_kredensial(QvBaca(isi));
    if (!k) {
        s.tutup("login rusak");
        return;
    }
    _log(s, "login nama=" + k->nama);
    const bool ok = _akun.periksa(k->nama, k->sandi);
    hapus_sandi(k->sandi);
    if (!ok) {
        _log(s, "login ditolak: " + k->nama);
        s.kirim_statis(op::HASIL, pesan::hasil(1, "Incorrect name or password."));
        // The refusal is sent before the count is tested, so the third failure still gets its
        // answer and then the connection is closed.
        if (++s.gagal >= MAKS_GAGAL) s.tutup("terlalu banyak login gagal");
        return;
    }
    const DataAkun* a = _akun.cari(k->nama);
    // One account plays on one connection: a character still in the world with a connection is
    // logged out before the new login is confirmed.
    if (Pemain* lama = _dunia.cari_pemain(a->id); lama && lama->s) {
        _log(*lama->s, "masuk dari tempat lain, sambungan lama ditutup");
        lama->s->tutup("masuk dari tempat lain");
        _keluar_dunia(*lama);
    }
    s.kirim_statis(op::HASIL, pesan::hasil(0, ""));
    _tahap(s, "login");
    // No ticket is made for a connection that has ended by now.
    if (s.putus()) return;
    PetaServer* m = _dunia.peta(a->peta);
    // If the saved map does not exist, server 1 is used. _on_login_peta then chooses the real
    // position and may redirect once more.
    _kirim_redirect(s, a->nama, m ? m->server : 1);
}

// Issues the ticket that _on_login_peta will ask for. Used after a login and also when a character
// turns out to belong on another map server.
void Server::_kirim_redirect(Sambungan& s, const std::string& nama, int server) {
    // Server numbers start at 1. With three map servers, 0 becomes 1 and 7 becomes 3.
    server = std::clamp(server, 1, (int)_peta.size());
    Tiket t;
    t.nama = nama;
    t.kunci.resize(8);
    // Without random bytes the key and token could be guessed, so the connection is closed and no
    // ticket is stored.
    if (!mesin::random_bytes(t.kunci) || !mesin::random_bytes(t.token)) {
        s.tutup("tidak ada sumber acak untuk token");
        return;
    }
    t.server = server;
    t.batas_ms = mesin::Clock::msec() + TIKET_BATAS_MS;
    // One ticket per name: an older one is spent.
    std::erase_if(_tiket, [&](const Tiket& x) { return huruf_kecil(x.nama) == huruf_kecil(nama); });
    _tiket.push_back(t);
    _log(s, mesin::strf("redirect %s ke server peta #%d port %d", nama.c_str(), server, port_peta(server)));
    s.kirim_polos(op::REDIRECT, pesan::redirect(_ip, port_peta(server), t.kunci, nama, t.token));
}

// First registration step: checks name and password and keeps the result on the connection. The
// account is created in _on_tampilan, so the name is not reserved between the two steps.
void Server::_on_daftar(Sambungan& s, const Bytes& isi) {
    auto k = baca_kredensial(QvBaca(isi));
    if (!k) {
        s.tutup("pendaftaran rusak");
        return;
    }
    _log(s, "daftar nama=" + k->nama);
    std::string tolak;
    if (!Akun::nama_sah(k->nama)) tolak = "Names are 3 to 12 letters or digits.";
    else if (_akun.ada(k->nama)) tolak = "That name is already taken.";
    else if (!Akun::sandi_sah(k->sandi)) tolak = "Choose a password of 1 to 32 characters.";
    if (!tolak.empty()) {
        hapus_sandi(k->sandi);
        s.kirim_statis(op::HASIL, pesan::hasil(1, tolak));
        return;
    }
    // Only the salted hash is kept until the look arrives.
    auto gh = Akun::hash_sandi(k->sandi);
    hapus_sandi(k->sandi);
    // A second registration request on the same connection replaces these values. A filled
    // daftar_nama is what tells _on_tampilan that the first step was done.
    s.daftar_nama = k->nama;
    s.daftar_garam = gh.first;
    s.daftar_hash = gh.second;
    s.kirim_statis(op::HASIL, pesan::hasil(0, ""));
}

void Server::_on_tampilan(Sambungan& s, const Bytes& isi) {
    QvBaca d(isi);
    // Nine bytes cover the offsets read below, the highest being 7, so those reads need no check
    // of their own.
    if (d.size() < 9) {
        s.tutup("tampilan rusak");
        return;
    }
    if (s.daftar_nama.empty()) {
        _log(s, "tampilan tanpa pendaftaran, ditolak");
        s.kirim_statis(op::HASIL, pesan::hasil(1, "Choose a name first."));
        return;
    }
    Rupa r;
    r.wajah = protokol::QvClient::wajah_ke_model((int)*d.u8(1));
    r.rambut = (int)*d.u8(2);
    r.warna_wajah = (int)*d.u8(3);
    r.warna_rambut = (int)*d.u8(4);
    r.sex = (int)*d.u8(5);
    r.totem = (int)*d.u8(7);
    _log(s, mesin::strf("tampilan nama=%s wajah=%d rambut=%d sex=%d", s.daftar_nama.c_str(), r.wajah, r.rambut, r.sex));
    const bool ok = _akun.buat_dengan_hash(s.daftar_nama, {s.daftar_garam, s.daftar_hash}, r);
    // Cleared whether or not the account was made: one registration allows one look, and after a
    // refusal the client starts again with a name.
    s.daftar_nama.clear();
    s.daftar_garam.clear();
    s.daftar_hash.clear();
    if (!ok) {
        s.kirim_statis(op::HASIL, pesan::hasil(1, "That name is already taken."));
        return;
    }
    _akun.simpan();
    s.kirim_statis(op::HASIL, pesan::hasil(0, "Character created. Please log in."));
}

void Server::_on_ganti_sandi(Sambungan& s, const Bytes& isi) {
    QvBaca d(isi);
    auto k = baca_kredensial(d);
    // The new password follows the old one as length and bytes. With akhir 8, its length is at 8
    // and its text starts at 9.
    auto n = k ? d.u8(k->akhir) : std::nullopt;
    if (!k || !n || !d.ada(k->akhir + 1, *n)) {
        if (k) hapus_sandi(k->sandi);
        s.tutup("ganti sandi rusak");
        return;
    }
    auto bb = d.potongan(k->akhir + 1, *n);
    std::string baru(bb.begin(), bb.end());
    _log(s, "ganti_sandi nama=" + k->nama);
    bool ok = _akun.periksa(k->nama, k->sandi);
    hapus_sandi(k->sandi);
    // The rule for new passwords is tested after the old password has matched, so a wrong old
    // password gets the general refusal and counts as a failure, while a badly chosen new one does
    // not count.
    if (ok && !Akun::sandi_sah(baru)) {
        hapus_sandi(baru);
        s.kirim_statis(op::HASIL, pesan::hasil(1, "Choose a password of 1 to 32 characters."));
        return;
    }
    ok = ok && _akun.ganti_sandi(k->nama, baru) && _akun.simpan();
    hapus_sandi(baru);
    if (!ok) {
        s.kirim_statis(op::HASIL, pesan::hasil(1, "Incorrect name or password."));
        if (++s.gagal >= MAKS_GAGAL) s.tutup("terlalu banyak login gagal");
        return;
    }
    s.kirim_statis(op::HASIL, pesan::hasil(0, "Password changed."));
}

// Login on a map server: finds the ticket, then either continues a character that is moving
// between servers or builds one from the account, binds it to this connection and enters the
// world.
void Server::_on_login_peta(Sambungan& s, const Bytes& frame) {
    if (frame[3] != 16) {
        s.tutup(mesin::strf("perintah %d sebelum login peta", frame[3]));
        return;
    }
    const Bytes data(frame.begin() + 4, frame.end());
    QvBaca d(data);
    // Byte 0 is skipped, then come key length, key, name length, name and a 4-byte token. With an
    // 8-byte key and a 4-letter name, the key is at 2 to 9, the name length at 10, the name at 11
    // to 14 and the token at 15 to 18.
    auto kl = d.u8(1);
    auto nl = kl ? d.u8(2 + *kl) : std::nullopt;
    if (!kl || !nl || !d.ada(3 + *kl + *nl, 4)) {
        s.tutup("login peta rusak");
        return;
    }
    auto kunci = d.potongan(2, *kl);
    auto nb = d.potongan(3 + *kl, *nl);
    auto token = d.potongan(3 + *kl + *nl, 4);
    const std::string nama(nb.begin(), nb.end());
    _log(s, "login peta nama=" + nama);
    const int64_t now = mesin::Clock::msec();
    // Expired tickets go first, so the search below can only find one that is still in date.
    std::erase_if(_tiket, [&](const Tiket& t) { return t.batas_ms < now; });
    auto it = std::find_if(_tiket.begin(), _tiket.end(), [&](const Tiket& t) {
        // The name must match in exact letter case, and the ticket must have been issued for this
        // very server.
        return t.nama == nama && t.server == s.server() && mesin::equal_bytes_ct(t.kunci, kunci) &&
               mesin::equal_bytes_ct(t.token, token);
    });
    if (it == _tiket.end()) {
        s.tutup("token tidak sah untuk " + nama);
        return;
    }
    // A ticket is used up by its first match, even if a later step fails.
    _tiket.erase(it);
    DataAkun* a = _akun.cari(nama);
    if (!a) {
        s.tutup("akun hilang: " + nama);
        return;
    }
    Pemain* p = _dunia.cari_pemain(a->id);
    // pindah tells the cases apart: a connected character that is not moving means a second login,
    // so it is logged out and built again from the account.
    if (p && p->s && !p->pindah) {
        p->s->tutup("masuk dari tempat lain");
        _keluar_dunia(*p);
        p = nullptr;
    }
    if (p) {
        // The rest of a move between map servers: the same character goes on,
        // and its connection to the old server (which the client has left) ends.
        if (p->s) {
            // The old connection lets go of the character before it is closed, because the
            // character now passes to the new connection.
            p->s->pemain = 0;
            if (!p->s->putus()) p->s->tutup("pindah ke server peta #" + std::to_string(s.server()));
        }
        p->pindah = false;
    } else {
        Pemain baru;
        baru.id = a->id;
        baru.nama = a->nama;
        baru.rupa = a->rupa;
        baru.level = a->level;
        baru.exp = a->exp;
        baru.gold = a->gold;
        const PetaServer* disimpan = _dunia.peta(a->peta);
        if (a->baru || !disimpan || !disimpan->dalam(a->x, a->y)) {
            const PetaServer* kota = _dunia.peta(data::PETA_KOTA);
            baru.peta = data::PETA_KOTA;
            baru.x = kota ? kota->mulai_x : 0;
            baru.y = kota ? kota->mulai_y : 0;
            baru.hp = baru.hp_maks();
            baru.mp = baru.mp_maks();
            baru.gold = 100;
            // Pairs of item number and amount, placed from the first bag slot on; the two recipe
            // ingredients follow in the fifth and sixth.
            const std::pair<int, uint32_t> awal[] = {{10, 3}, {12, 5}, {1, 1}, {13, 2}};
            for (size_t i = 0; i < std::size(awal); ++i) baru.tas[i] = {awal[i].first, awal[i].second};
            // The ingredients of the crafting recipe (server_racik.cpp), after the rest.
            baru.tas[std::size(awal)] = {23, 2};
            baru.tas[std::size(awal) + 1] = {25, 2};
        } else {
            baru.peta = a->peta;
            baru.x = a->x;
            baru.y = a->y;
            baru.arah = a->arah;
            // A character saved with 0 health comes back with 1, so nobody logs in dead. Mana may
            // be 0.
            baru.hp = std::clamp(a->hp, 1, baru.hp_maks());
            baru.mp = std::clamp(a->mp, 0, baru.mp_maks());
            // Empty slots (negative number) are copied as they are; an item number the world does
            // not know is left out.
            for (size_t i = 0; i < a->tas.size() && i < baru.tas.size(); ++i)
                if (a->tas[i].nomor < 0 || _dunia.barang(a->tas[i].nomor)) baru.tas[i] = a->tas[i];
        }
        baru.sihir = {{"Fire Bolt", 2, "", 0},
                      {"Heal", 5, "", 0},
                      {"Stone Skin", 5, "", 0},
                      {"Recall", 1, "Where to? (town, field or cave)", 0},
                      {"Arcane Ring", 5, "", 0},
                      {"Strike", 2, "", 0},
                      {"Whirl Slash", 5, "", 0},
                      {"Battle Focus", 5, "", 0}};
        // A scenario may place every login.
        const auto& m = _p.skenario.mulai;
        // The scenario's place counts only if its map exists and contains the point; otherwise the
        // position chosen above stands. A negative mp leaves the mana alone.
        if (const PetaServer* mp = m ? _dunia.peta(m->peta) : nullptr; mp && mp->dalam(m->x, m->y)) {
            baru.peta = m->peta;
            baru.x = m->x;
            baru.y = m->y;
            baru.arah = m->arah;
            if (m->mp >= 0) baru.mp = std::min(m->mp, baru.mp_maks());
        }
        p = &_dunia.pemain()[baru.id];
        *p = std::move(baru);
        // Done for newly built characters only; one that is moving keeps the position it already
        // has.
        auto [x, y] = _dunia.petak_bebas(p->peta, p->x, p->y);
        p->x = x;
        p->y = y;
    }
    p->s = &s;
    p->server = s.server();
    p->terlihat.clear();
    s.pemain = p->id;
    // The table is derived from the name in the ticket, which is the spelling the redirect gave
    // the client.
    s.set_table(protokol::QvProto::enc_table(nama));
    s.ka_berikut_ms = now + (int64_t)_p.skenario.keep_alive_detik * 1000;
    PetaServer* m = _dunia.peta(p->peta);
    // The start position may lie on another server, for example after the fallback to town. With
    // pindah set, the next login takes the branch that continues this character, so it is not
    // built twice.
    if (m && m->server != s.server()) {
        p->pindah = true;
        _kirim_redirect(s, p->nama, m->server);
        return;
    }
    _masuk_dunia(s, *p);
    _kabar_muncul(p->id);
}

}  // namespace server
