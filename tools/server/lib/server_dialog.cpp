// Non-player characters (menus, messages with pages and choices, typed
// answers, the shop) and the boards with mail.
#include <algorithm>
#include <ctime>

#include "mesin/log.h"
#include "protokol/net.h"
#include "server/lib/server.h"

namespace server {

using protokol::QvBaca;

namespace {
// Measured in tiles as the larger of the two axis distances, so an NPC 4 across and 4 down is
// still in reach, and one 5 across is not.
constexpr int JARAK_NPC = 4;
// Both the list shown and the purchase go through these numbers, so an item left out here can't be
// bought even if the client names it.
const int BARANG_TOKO[] = {10, 11, 12, 13, 1, 5, 6, 9};
// Must stay in lower case, because the typed answer is lowered before it is compared.
const char* KATA_SANDI = "pelwyn";
constexpr int ID_JAMUR = 24;  // Cave Mushroom, the hermit's portrait
}  // namespace

// Looks the NPC up afresh for every answer, since the player may have walked off or changed maps
// since the dialog opened. A wrong id, kind or map gives null silently; distance alone is
// explained to the player.
Entitas* Server::_npc_dekat(Pemain& p, uint32_t id) {
    Entitas* e = _dunia.cari_entitas(id);
    if (!e || e->jenis != JenisEntitas::NPC || e->peta != p.peta) return nullptr;
    if (std::max(std::abs(e->x - p.x), std::abs(e->y - p.y)) > JARAK_NPC) {
        _pemberitahuan(p, "You are too far away.");
        return nullptr;
    }
    return e;
}

void Server::_buka_dialog(Pemain& p, Entitas& n) {
    // Remembers who is being talked to. _on_menu and _on_dialog drop answers that name another
    // NPC, so opening a new dialog makes replies to the earlier one void.
    p.dialog_npc = n.id;
    p.dialog_halaman = 0;
    const std::string& r = n.peran;
    if (r == "penyembuh") {
        const std::vector<std::string> baris = {"Heal me", "Goodbye"};
        _kirim(p, op::DIALOG_MENU, pesan::dialog_menu(n.id, n.rupa, n.warna, n.nama + ": Are you hurt, traveller?", baris));
    } else if (r == "pedagang") {
        const std::vector<std::string> baris = {"Buy", "Sell", "Goodbye"};
        _kirim(p, op::DIALOG_MENU, pesan::dialog_menu(n.id, n.rupa, n.warna, n.nama + ": Fine goods, fair prices!", baris));
    } else if (r == "penjaga") {
        // This prompt is a text field; what is typed comes back to _on_menu as kind 3.
        _kirim(p, op::DIALOG_MENU,
               pesan::dialog_masukan(n.id, n.rupa, n.warna, n.nama + ": Halt! Speak the watchword.", ""));
    } else if (r == "tetua") {
        _halaman_tetua(p, n);
    } else if (r == "pandai") {
        // A table menu: rows drawn as a table in a fixed-width font.
        static const std::vector<std::string> RESEP = {
            "+-----------------+--------------+",
            "| You bring       | I can make   |",
            "+-----------------+--------------+",
            "| Healing Herb    | Red Potion   |",
            "|  + Slime Jelly  |              |",
            "| Iron Ore x3     | Short Sword  |",
            "| Oak Log x2      | Ash Spear    |",
            "| Iron Ore x2     | Iron Helm    |",
            "| Oak Log         | Round Shield |",
            "|  + Iron Ore     |              |",
            "| Ruby            | Silver Ring  |",
            "+-----------------+--------------+",
        };
        // The recipes are ordinary menu rows, so a click on one arrives as a row choice. _on_menu
        // answers each of them with the same hint about the crafting panel.
        _kirim(p, op::DIALOG_MENU, pesan::dialog_menu(n.id, n.rupa, n.warna, n.nama + ": What I make, and from what.", RESEP));
    } else if (r == "pertapa") {
        _kirim(p, op::DIALOG_PESAN,
               pesan::dialog_pesan_ikon(n.id, ID_JAMUR, 0, n.nama + ": These mushrooms keep me alive down here.",
                                        false, false));
    } else {
        _kirim(p, op::DIALOG_PESAN,
               pesan::dialog_pesan(n.id, n.rupa, n.warna, n.nama + ": Safe travels, friend.", false, false));
    }
}

// Sends the page held in p.dialog_halaman; _on_dialog moves that number and calls this again.
void Server::_halaman_tetua(Pemain& p, const Entitas& n) {
    static const char* HALAMAN[] = {
        "Welcome to Pelwyn. Our town lies between the woods and the Whispering Fields.",
        "East through the gate lie the fields, where slimes and wolves roam.",
        "Beneath the town hall a stair leads to the Mossy Hollow. What would you know more of?",
    };
    // The bounds match the three entries of HALAMAN and the clamp in _on_dialog. Adding a page
    // means changing both clamps and the test for the last page below.
    const int h = std::clamp(p.dialog_halaman, 0, 2);
    if (h < 2) {
        // The two flags tell whether there is a page before and a page after: page 0 has false and
        // true, page 1 has both. The last page has true and false, and carries the choices.
        _kirim(p, op::DIALOG_PESAN, pesan::dialog_pesan(n.id, n.rupa, n.warna, HALAMAN[h], h > 0, true));
    } else {
        const std::vector<std::string> pilihan = {"The fields", "The hollow", "Nothing more"};
        _kirim(p, op::DIALOG_PESAN, pesan::dialog_pesan(n.id, n.rupa, n.warna, HALAMAN[h], true, false, pilihan));
    }
}

void Server::_on_dialog(Pemain& p, const QvBaca& d) {
    const int jenis = (int)*d.u8(0);
    const uint32_t npc = *d.u32(1);
    const int pilihan = (int)*d.u8(8);
    // The remembered id is compared first, so a stale answer ends quietly without the "too far
    // away" notice that _npc_dekat can send.
    Entitas* n = p.dialog_npc == npc ? _npc_dekat(p, npc) : nullptr;
    if (!n) return;
    if (jenis == 2) {
        // Rows count from 1. A missing byte becomes 0 which, like row 3 ("Nothing more"), closes
        // the conversation without a reply.
        const int baris = (int)d.u8(10).value_or(0);
        p.dialog_npc = 0;
        if (baris == 1) _pemberitahuan(p, "Elder Wyn: The fields are gentle by day. Mind the wolves in the north-west.");
        else if (baris == 2) _pemberitahuan(p, "Elder Wyn: The hollow is warm and full of bats. Take potions.");
        return;
    }
    if (pilihan == protokol::QvClient::DIALOG_KELUAR) {
        p.dialog_npc = 0;
        return;
    }
    // The elder is the one NPC with several pages, so next and back mean nothing for the others.
    if (n->peran != "tetua") return;
    // Whatever is neither exit nor next counts as back. The clamp below then holds the number
    // within the pages: back on page 0 stays on 0.
    p.dialog_halaman += pilihan == protokol::QvClient::DIALOG_LANJUT ? 1 : -1;
    p.dialog_halaman = std::clamp(p.dialog_halaman, 0, 2);
    _halaman_tetua(p, *n);
}

// Kind 0 closes the menu, 1 picks a row, 2 buys by name, 3 carries typed text and 4 sells a bag
// slot. What a row means depends on the role of the NPC.
void Server::_on_menu(Pemain& p, const QvBaca& d) {
    const int jenis = (int)*d.u8(0);
    const uint32_t npc = *d.u32(1);
    Entitas* n = p.dialog_npc == npc ? _npc_dekat(p, npc) : nullptr;
    if (!n) return;
    if (jenis == 0) {
        p.dialog_npc = 0;
        return;
    }
    if (jenis == 1) {
        const int baris = (int)d.u16(5).value_or(0);
        if (n->peran == "penyembuh" && baris == 1) {
            // Healing by the full maximum fills hp from whatever it was. Mp is set directly, so
            // the numbers are sent again afterwards.
            _sembuhkan(p, p.hp_maks());
            p.mp = p.mp_maks();
            _kirim_angka(p, 32);
            _siar(p.peta, p.x, p.y, op::EFEK, pesan::efek(p.id, 3, 2));
            _kirim(p, op::EFEK, pesan::efek(p.id, 3, 2));
            _kirim(p, op::DIALOG_PESAN, pesan::dialog_pesan(n->id, n->rupa, n->warna, "There, good as new.", false, false));
        } else if (n->peran == "pedagang" && baris == 1) {
            std::vector<BarangToko> toko;
            // The conversation is left open here and in the sell list, because the purchase or
            // sale that follows is checked against p.dialog_npc. Numbers without item data are
            // left off the list.
            for (int nomor : BARANG_TOKO)
                if (const data::Barang* b = _dunia.barang(nomor))
                    toko.push_back({b->nomor, b->warna, (uint32_t)b->harga, b->nama, b->jenis});
            _kirim(p, op::DIALOG_MENU, pesan::dialog_beli(n->id, n->rupa, n->warna, "What will it be?", toko));
        } else if (n->peran == "pandai") {
            p.dialog_npc = 0;
            _pemberitahuan(p, n->nama + ": Put the ingredients in your crafting panel and I will see.");
        } else if (n->peran == "pedagang" && baris == 2) {
            std::vector<int> slot;
            // Holds slot numbers counted from 1, filled slots only; the client's answer then
            // counts from 0.
            for (int i = 1; i <= MAKS_TAS; ++i)
                if (p.tas[(size_t)i - 1].nomor >= 0) slot.push_back(i);
            _kirim(p, op::DIALOG_MENU, pesan::dialog_jual(n->id, n->rupa, n->warna, "What will you sell?", slot));
        } else {
            p.dialog_npc = 0;
        }
        return;
    }
    if (jenis == 2 && n->peran == "pedagang") {
        // Byte 7 is the length of the name and the name starts at byte 8. The client sends no
        // price: it is taken from the item data.
        const std::string nama = d.teks(8, d.u8(7).value_or(0));
        const data::Barang* b = nullptr;
        for (int nomor : BARANG_TOKO)
            if (const data::Barang* x = _dunia.barang(nomor); x && x->nama == nama) b = x;
        if (!b) {
            _pemberitahuan(p, "Bram: I do not sell that.");
        } else if (p.gold < (uint32_t)b->harga) {
            // The order matters: the gold is checked, then the item is put in the bag, and payment
            // is taken last. With a full bag the player therefore keeps the gold.
            _pemberitahuan(p, "Bram: You cannot afford that.");
        } else if (!_tambah_tas(p, b->nomor, 1)) {
            _pemberitahuan(p, "Your bag is full.");
        } else {
            p.gold -= (uint32_t)b->harga;
            _kirim_angka(p, 8);
            _pemberitahuan(p, mesin::strf("You buy the %s for %d gold.", b->nama.c_str(), b->harga));
        }
        return;
    }
    if (jenis == 4 && n->peran == "pedagang") {
        // A byte of 0 means bag slot 1 and a byte of 4 means slot 5.
        const int slot = (int)d.u8(7).value_or(255) + 1;  // the client sends one less than the bag slot
        if (slot < 1 || slot > MAKS_TAS || p.tas[(size_t)slot - 1].nomor < 0) {
            _pemberitahuan(p, "There is nothing in that slot.");
            return;
        }
        // Looked up before _kurangi_tas, which may clear the slot and its item number.
        const data::Barang* b = _dunia.barang(p.tas[(size_t)slot - 1].nomor);
        // Half the price rounded down, but never less than 1: an item worth 25 sells for 12, and
        // one worth 1 still brings 1. One piece is sold per command, even from a stack.
        const uint32_t harga = b ? (uint32_t)std::max(1, b->harga / 2) : 1;
        _kurangi_tas(p, slot, 1);
        p.gold += harga;
        _kirim_angka(p, 8);
        _pemberitahuan(p, mesin::strf("You sell the %s for %u gold.", b ? b->nama.c_str() : "item", harga));
        return;
    }
    if (jenis == 3 && n->peran == "penjaga") {
        // Two texts follow each other, each with a length byte in front, and the answer is the
        // second. If the first is 3 long, the answer's length is at byte 11 and its text starts at
        // byte 12.
        const uint32_t nl = d.u8(7).value_or(0);
        std::string teks = d.teks(9 + nl, d.u8(8 + nl).value_or(0));
        for (char& c : teks) c = (char)std::tolower((unsigned char)c);
        // The conversation ends after one try, right or wrong; another guess needs the dialog
        // opened again.
        p.dialog_npc = 0;
        _kirim(p, op::DIALOG_PESAN,
               pesan::dialog_pesan(n->id, n->rupa, n->warna, teks == KATA_SANDI ? "Pass, friend." : "That is not the word.",
                                   false, false));
        return;
    }
}

// Kind 1 lists the boards, 2 lists posts, 3 reads one, 4 writes and 5 deletes. The mailbox is a
// board too, told apart by the number Papan::SURAT.
void Server::_on_papan(Pemain& p, const QvBaca& d) {
    const int jenis = (int)*d.u8(0);
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    // Handled before the board number is read, since the list of boards concerns no single board.
    if (jenis == 1) {
        _kirim(p, op::PAPAN, pesan::papan_daftar(_papan.daftar()));
        return;
    }
    // A missing number becomes 65535, which then has to pass the same existence check as a number
    // the client did send.
    const int papan = (int)d.u16(1).value_or(65535);
    if (!_papan.ada(papan)) {
        _pemberitahuan(p, "There is no such board.");
        return;
    }
    const bool surat = papan == Papan::SURAT;
    if (jenis == 2) {
        std::vector<KirimanPesan> daftar;
        // The reader's name goes along with each lookup, here and when reading or deleting, so
        // that Papan can tell whose request it is.
        for (const Kiriman* k : _papan.isi(papan, p.nama))
            daftar.push_back({0, k->id, k->bulan, k->tanggal, k->penulis, k->judul});
        _kirim(p, op::PAPAN,
               pesan::papan_kiriman(surat, !_papan.hanya_baca(papan), true, papan, _papan.nama(papan), daftar));
    } else if (jenis == 3) {
        const Kiriman* k = _papan.cari(papan, (int)d.u16(3).value_or(0), p.nama);
        if (!k) {
            _pemberitahuan(p, "That post is gone.");
            return;
        }
        _kirim(p, op::PAPAN, pesan::papan_baca(surat, true, k->id, k->penulis, k->bulan, k->tanggal, k->judul, k->isi));
    } else if (jenis == 4) {
        // The offsets depend on the title. With a title of 5 bytes, the body's 16-bit length is at
        // byte 9 and the body starts at byte 11.
        const uint32_t jl = d.u8(3).value_or(0);
        std::string judul = d.teks(4, jl);
        const uint32_t il = d.u16(4 + jl).value_or(0);
        // A longer body is cut to 4000 bytes without a message.
        std::string isi = d.teks(6 + jl, std::min<uint32_t>(il, 4000));
        if (_papan.hanya_baca(papan)) {
            _pemberitahuan(p, "This board is read-only.");
            return;
        }
        // Checked on the whole title as typed, so in a letter the recipient's name and the colon
        // count towards the 52. The size is in bytes, so a character that takes several bytes
        // counts more than once.
        if (judul.empty() || judul.size() > 52) {
            _pemberitahuan(p, "A post needs a title of at most 52 characters.");
            return;
        }
        Kiriman k;
        k.penulis = p.nama;
        // tm_mon counts from 0, so January is stored as 1. The date is in UTC, whatever the
        // server's time zone.
        k.bulan = tm.tm_mon + 1;
        k.tanggal = tm.tm_mday;
        if (surat) {
            // A letter: "Name: subject".
            auto c = judul.find(':');
            // Without a colon the name stays empty and the letter is refused. "Name: Hello" gives
            // the recipient "Name" and, once the leading spaces are removed, the title "Hello".
            std::string ke = c == std::string::npos ? std::string() : judul.substr(0, c);
            if (ke.empty() || !_akun.ada(ke)) {
                _pemberitahuan(p, "Address a letter as \"Name: subject\" to a known player.");
                return;
            }
            // Stored in lower case, so the addressee doesn't depend on how the sender typed the
            // name.
            k.untuk = huruf_kecil(ke);
            judul = judul.substr(c + 1);
            while (!judul.empty() && judul.front() == ' ') judul.erase(judul.begin());
            // This tells a recipient who is in the world at the moment; the letter itself is
            // stored below either way.
            if (Pemain* q = _dunia.cari_pemain_nama(ke)) _pemberitahuan(*q, "You have a new letter from " + p.nama + ".");
        }
        k.judul = judul;
        k.isi = isi;
        _papan.tulis(papan, std::move(k));
        _pemberitahuan(p, surat ? "Your letter is sent." : "Your post is on the board.");
    } else if (jenis == 5) {
        // Papan decides from the name whether the post may go. A missing id is passed on as 0, and
        // each refusal gives the same message.
        if (!_papan.hapus(papan, (int)d.u16(3).value_or(0), p.nama)) _pemberitahuan(p, "You cannot delete that post.");
        else _pemberitahuan(p, "The post is deleted.");
    }
}

}  // namespace server
