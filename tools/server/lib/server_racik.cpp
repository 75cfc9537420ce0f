// Crafting: the player names up to five bag slots, the server compares the
// items in them with its recipes and, on a match, takes one of each and
// gives the recipe's item. One recipe today (a Healing Herb and a Slime
// Jelly make a Red Potion); new characters start with both ingredients.
#include <algorithm>
#include <vector>

#include "mesin/log.h"
#include "server/lib/server.h"

namespace server {

using protokol::QvBaca;

namespace {

struct Resep {
    std::vector<int> bahan;  // item numbers, sorted, one of each taken
    int hasil;
    const char* nama;
};

const Resep RESEP[] = {
    {{23, 25}, 10, "Red Potion"},  // Healing Herb + Slime Jelly
};

}  // namespace

void Server::_on_kreasi(Pemain& p, const QvBaca& d) {
    // Count, then per ingredient its bag slot and, for a stackable item, an
    // amount (which the recipe ignores: one of each is taken).
    const int jumlah = (int)d.u8(0).value_or(0);
    std::vector<int> slot, nomor;
    uint32_t pos = 1;
    for (int i = 0; i < jumlah && i < 5; ++i) {
        const auto s = d.u8(pos++);
        if (!s || *s < 1 || *s > MAKS_TAS) return _pemberitahuan(p, "Nothing can be made from that.");
        const IsiTas& isi = p.tas[(size_t)*s - 1];
        if (isi.nomor < 0 || std::find(slot.begin(), slot.end(), (int)*s) != slot.end())
            return _pemberitahuan(p, "Nothing can be made from that.");
        if (_bertumpuk(isi.nomor)) ++pos;
        slot.push_back((int)*s);
        nomor.push_back(isi.nomor);
    }
    std::sort(nomor.begin(), nomor.end());
    const Resep* r = nullptr;
    for (const Resep& x : RESEP)
        if (x.bahan == nomor) r = &x;
    if (!r) return _pemberitahuan(p, "Nothing can be made from that.");
    for (int s : slot) _kurangi_tas(p, s, 1);
    if (!_tambah_tas(p, r->hasil, 1)) return _pemberitahuan(p, "Your bag is full.");
    _pemberitahuan(p, mesin::strf("You make a %s.", r->nama));
}

}  // namespace server
