// The character's numbers and status, the bag (use, eat, drop, pick up,
// move, give) and what is worn.
#include <algorithm>

#include "mesin/log.h"
#include "server/lib/server.h"

namespace server {

namespace {

// Equipment code of an item kind (0: not worn).
int kode_pakai(const std::string& jenis) {
    // The code doubles as the index into Pemain::pakai and as the key of BAGIAN_PAKAI. A new
    // wearable kind therefore needs its own code here, a row in that table and a case in
    // pakai_rupa. Kinds that get 0 are refused by _on_pakai with "Nothing happens."
    if (jenis == "senjata") return 1;
    if (jenis == "baju") return 2;
    if (jenis == "perisai") return 3;
    if (jenis == "helm") return 4;
    if (jenis == "jubah") return 5;
    if (jenis == "sepatu") return 6;
    return 0;
}

// The equipment slot (0 to 13) the client shows each equipment code in, and
// the part number its unequip command carries for it.
struct BagianPakai {
    // kode is the server's own index, slot the place in the 14-entry list of the status message,
    // and bagian the number that arrives in an unequip command.
    int kode, slot, bagian;
};
// The three numbers are not interchangeable. A "jubah" has code 5 but is shown in slot 10 and
// taken off as part 14, while a "sepatu" has code 6, slot 12 and part 13.
constexpr BagianPakai BAGIAN_PAKAI[] = {{1, 0, 1}, {2, 1, 2}, {3, 2, 3}, {4, 3, 4}, {5, 10, 14}, {6, 12, 13}};

int kode_dari_bagian(int bagian) {
    // Turns the client's part number back into a code, so 14 gives 5. A part that is not in the
    // table gives 0, which _on_lepas treats as nothing worn.
    for (const BagianPakai& b : BAGIAN_PAKAI)
        if (b.bagian == bagian) return b.kode;
    return 0;
}

// Copies an item's look into the record that other players are shown; a null b means the part was
// taken off.
void pakai_rupa(Rupa& r, int kode, const data::Barang* b) {
    // A negative model in the item data is raised to 0, so it can't be mistaken for the -1 that
    // stands for no item.
    const int model = b ? std::max(0, b->model) : -1;
    const int warna = b ? b->warna : 0;
    switch (kode) {
        // The empty value differs by part: 65535 for weapon, shield, "jubah" and "sepatu", 0 for
        // "baju" and -1 for the helm. Clearing a part with another part's value would show a model
        // instead of nothing.
        case 1: r.senjata = b ? model : 65535, r.senjata_warna = warna; break;
        case 2: r.baju = b ? model : 0, r.baju_warna = warna; break;
        case 3: r.perisai = b ? model : 65535, r.perisai_warna = warna; break;
        // The helm's model is capped at 255, so a model of 300 is sent as 255.
        case 4: r.helm = b ? std::min(model, 255) : -1, r.helm_warna = warna; break;
        case 5: r.jubah = b ? model : 65535, r.jubah_warna = warna; break;
        case 6: r.sepatu = b ? model : 65535, r.sepatu_warna = warna; break;
        default: break;
    }
}

}  // namespace

void Server::_pemberitahuan(Pemain& p, const std::string& teks) {
    _kirim(p, op::CHAT, pesan::chat(chat::PEMBERITAHUAN, teks));
}

// The group panels are refreshed first, so a caller that changes hp, mp or level needs just this
// one call. The flags go on to pesan::angka; in this file callers pass 8 after a change of gold
// and 32 after a change of hp or mp.
void Server::_kirim_angka(Pemain& p, int flags) {
    _kirim_grup_update(p);
    StatsPesan s;
    s.level = p.level;
    s.max_hp = p.hp_maks();
    s.max_mp = p.mp_maks();
    // Index 2 is the "baju" code, so wearing body armour gives -5 and going without gives 0.
    s.ac = p.pakai[2] >= 0 ? -5 : 0;
    s.maks_tas = MAKS_TAS;
    s.hp = p.hp;
    s.mp = p.mp;
    s.exp = p.exp;
    s.gold = p.gold;
    // A level spans level * 100 experience, and the remainder is the progress within it. At level
    // 3 with 750 exp, 750 % 300 is 150, and 150 * 100 / 300 gives 50 percent. The level must be at
    // least 1, or the divisor is zero.
    s.exp_persen = (int)std::min<uint32_t>(100, p.exp % ((uint32_t)p.level * 100) * 100 / ((uint32_t)p.level * 100));
    s.setting = p.animasi_sihir ? 1u << 16 : 0u;  // the option word: bit 16 is spell animations
    if (p.helm_tampil) s.setting |= 8192;         // bit 13: the helm is shown
    if (p.boleh_grup) s.setting |= 2;             // bit 1: group invitations are accepted
    _kirim(p, op::ANGKA, pesan::angka(s, flags));
}

void Server::_kirim_status_penuh(Pemain& p) {
    // Each worn item at the client's slot for its part; the others empty.
    std::vector<BarangPesan> pakai(14);
    // Walks the table rather than p.pakai, because the client's slots don't follow the order of
    // the codes. Parts not worn, and numbers without item data, leave their slot as a default
    // entry.
    for (const BagianPakai& bp : BAGIAN_PAKAI) {
        int n = p.pakai[(size_t)bp.kode];
        if (n < 0) continue;
        const data::Barang* b = _dunia.barang(n);
        if (!b) continue;
        BarangPesan& x = pakai[(size_t)bp.slot];
        x.ikon = b->nomor;
        x.warna = b->warna;
        x.nama = b->nama;
        x.asli = b->nama;
        x.dura = 1000;
    }
    const TandaPesan legenda[] = {{1, 0, "Arrived in Pelwyn"},
                                  {2, 1, mesin::strf("Reached level %d", p.level)}};
    // Uses the same span as the percentage in _kirim_angka and must change along with it: level 3
    // with 750 exp leaves 300 - 150 = 150 to go.
    const uint32_t tnl = (uint32_t)p.level * 100 - p.exp % ((uint32_t)p.level * 100);
    // The damage shown grows by 2 a level, with 4 more for a weapon: level 3 armed gives 5 + 6 + 4
    // = 15.
    const int dam = 5 + p.level * 2 + (p.pakai[1] >= 0 ? 4 : 0);
    _kirim(p, op::STATUS_PENUH,
           pesan::status_penuh(p.pakai[2] >= 0 ? -5 : 0, dam, 10 + p.level, "", "Wanderer", p.boleh_grup, tnl,
                               "Fighter", pakai, p.boleh_tukar, legenda));
}

// Potions, food, materials and coins (item 14) share one slot with a count; everything else,
// unknown numbers included, takes a slot per piece.
bool Server::_bertumpuk(int nomor) const {
    const data::Barang* b = _dunia.barang(nomor);
    return b && (b->jenis == "ramuan" || b->jenis == "makanan" || b->jenis == "bahan" || b->nomor == 14);
}

// Builds the client's view of a bag slot. A number without item data still gets an entry, named
// "Something", so the slot doesn't look empty while it is occupied. Wearable kinds show a
// durability of 1000, others 0.
BarangPesan Server::_pesan_barang(int slot, const IsiTas& isi) const {
    BarangPesan b;
    b.slot = slot;
    const data::Barang* d = _dunia.barang(isi.nomor);
    b.ikon = isi.nomor;
    b.warna = d ? d->warna : 0;
    b.nama = d ? d->nama : "Something";
    b.asli = b.nama;
    b.jumlah = isi.jumlah;
    b.bertumpuk = _bertumpuk(isi.nomor);
    b.dura = kode_pakai(d ? d->jenis : "") ? 1000 : 0;
    return b;
}

// Slots are numbered from 1 on the wire and from 0 in p.tas. An empty slot is sent as a removal,
// so the same call serves after adding, taking or swapping.
void Server::_kirim_tas(Pemain& p, int slot) {
    if (slot < 1 || slot > MAKS_TAS) return;
    const IsiTas& isi = p.tas[(size_t)slot - 1];
    if (isi.nomor < 0 || isi.jumlah == 0) _kirim(p, op::BARANG_HAPUS, pesan::barang_hapus(slot));
    else _kirim(p, op::BARANG, pesan::barang(_pesan_barang(slot, isi)));
}

void Server::_kirim_semua_tas(Pemain& p) {
    for (int i = 1; i <= MAKS_TAS; ++i)
        if (p.tas[(size_t)i - 1].nomor >= 0) _kirim_tas(p, i);
}

void Server::_kirim_sihir(Pemain& p) {
    for (size_t i = 0; i < p.sihir.size(); ++i)
        _kirim(p, op::SIHIR, pesan::sihir((int)i + 1, p.sihir[i].jenis, p.sihir[i].nama, p.sihir[i].tanya));
}

// Tries three places in order: the purse for coins, an existing stack of the same item, then free
// slots. It sends the changed slots or the gold itself, so callers need not.
bool Server::_tambah_tas(Pemain& p, int nomor, uint32_t jumlah) {
    if (nomor == 14) {  // coins go straight to the purse
        p.gold += jumlah;
        _kirim_angka(p, 8);
        return true;
    }
    if (_bertumpuk(nomor))
        for (size_t i = 0; i < p.tas.size(); ++i)
            if (p.tas[i].nomor == nomor) {
                p.tas[i].jumlah += jumlah;
                _kirim_tas(p, (int)i + 1);
                return true;
            }
    // A stack goes into one slot with its whole count, while other items go in one by one: three
    // swords take three slots, with sisa running 3, 2, 1, 0.
    const uint32_t satu = _bertumpuk(nomor) ? jumlah : 1;
    uint32_t sisa = jumlah;
    while (sisa > 0) {
        // A negative nomor marks a free slot, which is why _kurangi_tas resets the whole entry
        // once the count reaches 0.
        auto it = std::find_if(p.tas.begin(), p.tas.end(), [](const IsiTas& t) { return t.nomor < 0; });
        if (it == p.tas.end()) return sisa < jumlah;
        *it = {nomor, satu};
        _kirim_tas(p, (int)(it - p.tas.begin()) + 1);
        sisa -= satu;
    }
    return true;
}

// The slot is used as an index unchecked, so the caller must have tested it against 1 to MAKS_TAS.
void Server::_kurangi_tas(Pemain& p, int slot, uint32_t jumlah) {
    IsiTas& t = p.tas[(size_t)slot - 1];
    // Comparing first keeps the unsigned count from wrapping: taking 5 from a stack of 3 leaves 0,
    // not a huge number.
    t.jumlah = jumlah >= t.jumlah ? 0 : t.jumlah - jumlah;
    if (t.jumlah == 0) t = IsiTas{};
    _kirim_tas(p, slot);
}

// Serves both the use and the eat command; makan is true for eating, which accepts food alone.
// Potions and food are consumed, wearable items are put on, and the rest does nothing.
void Server::_on_pakai(Pemain& p, int slot, bool makan) {
    if (slot < 1 || slot > MAKS_TAS || p.tas[(size_t)slot - 1].nomor < 0) {
        _pemberitahuan(p, "There is nothing in that slot.");
        return;
    }
    if (p.mati()) return;
    const data::Barang* b = _dunia.barang(p.tas[(size_t)slot - 1].nomor);
    if (!b) return;
    if (b->jenis == "ramuan" || b->jenis == "makanan") {
        if (makan && b->jenis != "makanan") {
            _pemberitahuan(p, "You cannot eat the " + b->nama + ".");
            return;
        }
        // Item 11 restores 30 mp and no hp. Other potions heal 40 and food heals 10.
        const int sembuh = b->nomor == 11 ? 0 : (b->jenis == "ramuan" ? 40 : 10);
        if (b->nomor == 11) p.mp = std::min(p.mp_maks(), p.mp + 30);
        _kurangi_tas(p, slot, 1);
        _sembuhkan(p, sembuh);
        _kirim_angka(p, 32);
        _pemberitahuan(p, (b->jenis == "makanan" ? "You eat the " : "You drink the ") + b->nama + ".");
        return;
    }
    const int kode = kode_pakai(b->jenis);
    if (makan || kode == 0) {
        _pemberitahuan(p, "Nothing happens.");
        return;
    }
    // Wear it; what was worn there goes into the freed slot.
    const int lama = p.pakai[(size_t)kode];
    // The old item was read into lama before this line overwrites it. It then takes the slot the
    // new item came from, so changing gear works even with a full bag.
    p.pakai[(size_t)kode] = b->nomor;
    p.tas[(size_t)slot - 1] = lama >= 0 ? IsiTas{lama, 1} : IsiTas{};
    _kirim_tas(p, slot);
    pakai_rupa(p.rupa, kode, b);
    _pemberitahuan(p, "You put on the " + b->nama + ".");
    // The wearer gets the new record directly, and the broadcast below leaves out p.id so that it
    // isn't sent to them twice.
    _kirim(p, op::PEMAIN, _rekaman_pemain(p));
    _siar(p.peta, p.x, p.y, op::PEMAIN, _rekaman_pemain(p), p.id);
}

void Server::_on_lepas(Pemain& p, int bagian) {
    bagian = kode_dari_bagian(bagian);
    if (bagian < 1 || bagian > 6 || p.pakai[(size_t)bagian] < 0) {
        _pemberitahuan(p, "You wear nothing there.");
        return;
    }
    const int n = p.pakai[(size_t)bagian];
    // The item goes into the bag before the part is cleared, so with a full bag it simply stays
    // worn.
    if (!_tambah_tas(p, n, 1)) {
        _pemberitahuan(p, "Your bag is full.");
        return;
    }
    p.pakai[(size_t)bagian] = -1;
    pakai_rupa(p.rupa, bagian, nullptr);
    _kirim(p, op::PEMAIN, _rekaman_pemain(p));
    _siar(p.peta, p.x, p.y, op::PEMAIN, _rekaman_pemain(p), p.id);
}

void Server::_taruh_di_tanah(Pemain& p, int nomor, uint32_t jumlah) {
    Entitas& e = _dunia.taruh_barang(p.peta, p.x, p.y, nomor, jumlah);
    _kabar_muncul(e.id);
    // The dropper must see the item at once. If the announcement above already put it in their
    // view, the check avoids sending it a second time.
    if (!p.terlihat.count(e.id)) {
        p.terlihat.insert(e.id);
        _kirim_entitas(p, e.id);
    }
}

void Server::_on_buang(Pemain& p, int slot, bool semua) {
    if (slot < 1 || slot > MAKS_TAS || p.tas[(size_t)slot - 1].nomor < 0) {
        _pemberitahuan(p, "There is nothing in that slot.");
        return;
    }
    // A copy, not a reference: _kurangi_tas may clear the slot, and the item number is still
    // needed for the ground.
    const IsiTas t = p.tas[(size_t)slot - 1];
    const uint32_t n = semua ? t.jumlah : 1;
    _kurangi_tas(p, slot, n);
    _taruh_di_tanah(p, t.nomor, n);
}

void Server::_on_buang_emas(Pemain& p, uint32_t jumlah) {
    if (jumlah == 0 || jumlah > p.gold) {
        _pemberitahuan(p, "You do not have that much gold.");
        return;
    }
    // Taken from the purse before the coins are laid down as item 14, which _tambah_tas turns back
    // into gold when somebody picks them up.
    p.gold -= jumlah;
    _kirim_angka(p, 8);
    _taruh_di_tanah(p, 14, jumlah);
}

void Server::_on_pungut(Pemain& p, int jenis) {
    if (p.mati()) return;
    // Kind 3 also reaches the eight tiles around the player; other kinds take from the player's
    // own tile. Kind 0 stops at the first item found.
    const int r = jenis == 3 ? 1 : 0;
    // The ids are gathered first because taking an item erases it from the container this loop
    // walks.
    std::vector<uint32_t> ambil;
    for (auto& [id, e] : _dunia.entitas()) {
        if (e.jenis != JenisEntitas::BARANG || e.peta != p.peta) continue;
        if (std::max(std::abs(e.x - p.x), std::abs(e.y - p.y)) > r) continue;
        ambil.push_back(id);
        if (jenis == 0) break;
    }
    if (ambil.empty()) {
        _pemberitahuan(p, "There is nothing here to pick up.");
        return;
    }
    for (uint32_t id : ambil) {
        // Copied because the entity is erased before its name and count are used in the message.
        Entitas e = *_dunia.cari_entitas(id);
        if (!_tambah_tas(p, e.barang, e.jumlah)) {
            _pemberitahuan(p, "Your bag is full.");
            break;
        }
        _dunia.entitas().erase(id);
        _kabar_hilang(id);
        _kirim(p, op::SUARA, pesan::suara(6, 100));
        _pemberitahuan(p, e.jumlah > 1 ? mesin::strf("You pick up %u %s.", e.jumlah, e.nama.c_str())
                                       : "You pick up the " + e.nama + ".");
    }
}

// Kind 0 swaps two bag slots and kind 1 two spells; other kinds are ignored. Moving onto an empty
// slot is the same swap, and the slot left empty is then sent as a removal.
void Server::_on_pindah(Pemain& p, int jenis, int dari, int ke) {
    if (jenis == 0) {
        if (dari < 1 || ke < 1 || dari > MAKS_TAS || ke > MAKS_TAS || dari == ke) return;
        std::swap(p.tas[(size_t)dari - 1], p.tas[(size_t)ke - 1]);
        _kirim_tas(p, dari);
        _kirim_tas(p, ke);
    } else if (jenis == 1) {
        const int n = (int)p.sihir.size();
        if (dari < 1 || ke < 1 || dari > n || ke > n || dari == ke) return;
        std::swap(p.sihir[(size_t)dari - 1], p.sihir[(size_t)ke - 1]);
        for (int s : {dari, ke}) {
            const SihirPemain& x = p.sihir[(size_t)s - 1];
            _kirim(p, op::SIHIR, pesan::sihir(s, x.jenis, x.nama, x.tanya));
        }
    }
}

Pemain* Server::_di_depan(Pemain& p) {
    // Directions run 0 up, 1 right, 2 down, 3 left, with y growing downwards. From (10, 10) facing
    // 1 the tile is (11, 10), and facing 0 it is (10, 9).
    const int tx = p.x + (p.arah == 1) - (p.arah == 3), ty = p.y + (p.arah == 2) - (p.arah == 0);
    // Players without a connection, or in the middle of a map change, are passed over, so nothing
    // is handed to them.
    for (auto& [id, o] : _dunia.pemain())
        if (id != p.id && o.s && !o.pindah && o.peta == p.peta && o.x == tx && o.y == ty) return &o;
    return nullptr;
}

void Server::_on_beri_barang(Pemain& p, int slot, bool semua) {
    if (slot < 1 || slot > MAKS_TAS || p.tas[(size_t)slot - 1].nomor < 0) {
        _pemberitahuan(p, "There is nothing in that slot.");
        return;
    }
    Pemain* q = _di_depan(p);
    if (!q) {
        _pemberitahuan(p, "There is nobody in front of you.");
        return;
    }
    const IsiTas t = p.tas[(size_t)slot - 1];
    const uint32_t n = semua ? t.jumlah : 1;
    // The receiver's bag is filled before the giver's slot is reduced, so a refusal leaves the
    // giver's item where it was.
    if (!_tambah_tas(*q, t.nomor, n)) {
        _pemberitahuan(p, q->nama + "'s bag is full.");
        return;
    }
    _kurangi_tas(p, slot, n);
    const data::Barang* b = _dunia.barang(t.nomor);
    _pemberitahuan(*q, p.nama + " gives you " + (b ? b->nama : std::string("something")) + ".");
}

void Server::_on_beri_emas(Pemain& p, uint32_t jumlah) {
    Pemain* q = _di_depan(p);
    // One test covers both refusals, and q then decides which message fits. The gold check also
    // keeps the unsigned purse from going below zero.
    if (!q || jumlah == 0 || jumlah > p.gold) {
        _pemberitahuan(p, q ? "You do not have that much gold." : "There is nobody in front of you.");
        return;
    }
    p.gold -= jumlah;
    q->gold += jumlah;
    _kirim_angka(p, 8);
    _kirim_angka(*q, 8);
    _pemberitahuan(*q, mesin::strf("%s gives you %u gold.", p.nama.c_str(), jumlah));
}

}  // namespace server
