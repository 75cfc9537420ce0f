/*
 * Turns left-over pointer and key input into camera moves, taps and target choices, and sends
 * clicks, turns and attacks through the client. `masukan` tells a tap from a drag and hands taps
 * to `_ketuk`. Tapping, searching and the scripted click all write the one target in
 * `_dunia.sasaran`, which `serang` reads later; 0 means no target.
 */
#include "dunia/sasaran.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "mesin/clock.h"
#include "mesin/log.h"

namespace dunia {

using mesin::log_line;
using mesin::strf;

Sasaran::Sasaran(Dunia& dunia, Antarmuka& ui, protokol::QvClient& client) : _dunia(dunia), _ui(ui), _client(client) {}

bool Sasaran::masukan(const mesin::InputEvent& ev) {
    switch (ev.type) {
        case mesin::InputType::MouseButton:
            if (ev.button != mesin::mouse::LEFT) return false;
            if (ev.pressed) {
                // `_drag_awal` stays at the press to measure the tap distance, while `_drag_from`
                // moves along with every motion to give the step since the last one.
                _drag_awal = ev.pos;
                _drag_from = ev.pos;
                _dragging = true;
                return true;
            }
            // A release whose press went elsewhere is no tap.
            if (!_dragging) return false;
            _dragging = false;
            // The distance is tested first, so `tutup_semua` is called only for a tap; when it
            // returns true the tap is used up and does not reach the map.
            if ((ev.pos - _drag_awal).length() < BATAS_KETUK && !_ui.tutup_semua()) _ketuk(ev.pos);
            return true;
        case mesin::InputType::MouseMotion: {
            // A motion without the button held: its release went to another element.
            if (_dragging && ev.button != mesin::mouse::LEFT) _dragging = false;
            if (!_dragging) return false;
            const float z = _dunia.zoom > 0 ? _dunia.zoom : 1.0f;
            // Screen distance divided by zoom is world distance, and the minus makes the map
            // follow the pointer: at zoom 2, dragging 10 to the right moves the camera 5 to the
            // left.
            _dunia.kamera -= (ev.pos - _drag_from) / z;
            _drag_from = ev.pos;
            _dunia.minta_gambar_ulang();
            return true;
        }
        case mesin::InputType::Key:
            if (ev.pressed && ev.keycode == mesin::key::ESCAPE) {
                _ui.tutup_lapis_teratas();
                return true;
            }
            return false;
        default: return false;
    }
}

void Sasaran::_ketuk(mesin::Vec2 layar) {
    const float z = _dunia.zoom > 0 ? _dunia.zoom : 1.0f;
    // Undoes the view: with a screen 800 wide and zoom 2, a tap at x = 500 lies (500 - 400) / 2 =
    // 50 to the right of the world point at the screen's centre.
    const mesin::Vec2 dunia = (layar - _dunia.ukuran_layar / 2.0f) / z + _dunia.pusat_layar();
    // Rounding down rather than toward zero keeps points just left of or above the map out of tile
    // 0: -0.5 becomes -1.
    const int x = (int)std::floor(dunia.x / Dunia::TILE);
    const int y = (int)std::floor(dunia.y / Dunia::TILE);
    const Entitas* kena = nullptr;
    for (const auto& [id, e] : _dunia.entities)
        if (e.x == x && e.y == y) {
            kena = &e;
            break;
        }
    if (!kena) {
        _dunia.sasaran = 0;
        _ui.tutup_sasaran();
    } else {
        _dunia.sasaran = kena->id;
        // A player only opens the target panel; any other entity is sent a click at once.
        if (kena->kind == "player") {
            _ui.buka_sasaran(kena->name, kena->id);
        } else {
            _ui.tutup_sasaran();
            _client.send_klik(kena->id);
        }
    }
    _dunia.minta_gambar_ulang();
}

// The attack goes out in every case, even without a target; a needed turn is sent before it.
void Sasaran::serang() {
    const uint32_t t = _dunia.sasaran;
    // A negative `me_id` means no own id, so the sign is tested before the cast, which would turn
    // it into a large number.
    const bool diri = _dunia.me_id >= 0 && t == (uint32_t)_dunia.me_id;
    auto it = _dunia.entities.find(t);
    if (t != 0 && !diri && it != _dunia.entities.end()) {
        const int dx = it->second.x - _dunia.me.x;
        const int dy = it->second.y - _dunia.me.y;
        // A Manhattan distance of 1 leaves just the four neighbouring tiles. The search below has
        // no bound of its own and relies on DIR_DELTA holding all four of these steps.
        if (std::abs(dx) + std::abs(dy) == 1) {
            int arah = 0;
            while (Dunia::DIR_DELTA[(size_t)arah][0] != dx || Dunia::DIR_DELTA[(size_t)arah][1] != dy) ++arah;
            if (arah != _dunia.my_dir) {
                _client.send_hadap(arah);
                // The new direction is applied locally at once, to the player's own entity as
                // well, without waiting for an answer.
                _dunia.my_dir = arah;
                auto d = _dunia.me_id >= 0 ? _dunia.entities.find((uint32_t)_dunia.me_id) : _dunia.entities.end();
                if (d != _dunia.entities.end()) d->second.dir = arah;
                _dunia.minta_gambar_ulang();
            }
        }
    }
    _client.send_attack();
}

void Sasaran::cari_sasaran(JenisSasaran jenis) {
    const bool karakter = jenis == JenisSasaran::KARAKTER;
    const Petak me = _dunia.me;
    _calon.clear();
    // Before the server has placed the player nothing is near it.
    for (const auto& [id, e] : _dunia.entities) {
        if (me.x < 0 || me.y < 0) break;
        if (_dunia.me_id >= 0 && id == (uint32_t)_dunia.me_id) continue;
        const bool pemain = e.kind == "player";
        // A monster is whatever is neither a player, an npc nor an item, so an unknown kind counts
        // as one.
        if (karakter ? !pemain : (pemain || e.kind == "npc" || e.kind == "item")) continue;
        const int dx = std::abs(e.x - me.x), dy = std::abs(e.y - me.y);
        // The range is a square although the order goes by Manhattan distance: an offset of (10,
        // 10) is accepted with distance 20, (11, 0) is not.
        if (std::max(dx, dy) > CARI_JANGKAUAN) continue;
        _calon.emplace_back(dx + dy, id);
    }
    if (_calon.empty()) {
        _ui.tampilkan_minitext(strf("No %s nearby.", karakter ? "character" : "monster"));
        return;
    }
    // Pairs sort by distance and then by id, so equally distant entities keep a fixed order while
    // cycling.
    std::sort(_calon.begin(), _calon.end());
    const double sekarang = mesin::Clock::seconds();
    size_t pilih = 0;
    // `_siklus_jenis` is empty before the first search and so equals no kind; that search starts
    // at the nearest.
    if (_siklus_jenis == jenis && sekarang - _siklus_waktu < SIKLUS_JEDA) {
        auto ini = std::find_if(_calon.begin(), _calon.end(), [this](const auto& c) { return c.second == _dunia.sasaran; });
        // Steps on from the current target and wraps: index 2 of 3 leads to (2 + 1) % 3 = 0. A
        // target no longer in the list restarts at the nearest.
        if (ini != _calon.end()) pilih = ((size_t)(ini - _calon.begin()) + 1) % _calon.size();
    }
    _siklus_jenis = jenis;
    _siklus_waktu = sekarang;
    const Entitas& e = _dunia.entities.at(_calon[pilih].second);
    _dunia.sasaran = e.id;
    if (karakter) {
        _ui.buka_sasaran(e.name, e.id);
        _ui.tampilkan_minitext(strf("Character %d/%d: %s", (int)pilih + 1, (int)_calon.size(), e.name.c_str()));
    } else {
        _ui.tutup_sasaran();
    }
    _dunia.minta_gambar_ulang();
}

void Sasaran::klik_terdekat() {
    const Entitas* dekat = nullptr;
    int jarak = JARAK_KLIK_MAKS;
    for (const auto& [id, e] : _dunia.entities) {
        if (_dunia.me.x < 0 || _dunia.me.y < 0) break;
        if (_dunia.me_id >= 0 && id == (uint32_t)_dunia.me_id) continue;
        const int j = std::abs(e.x - _dunia.me.x) + std::abs(e.y - _dunia.me.y);
        // Only distances below 99 count, and on a tie the entity met first stays.
        if (j < jarak) {
            jarak = j;
            dekat = &e;
        }
    }
    if (!dekat) {
        log_line("[uji] tidak ada makhluk di dekat sini");
        return;
    }
    _dunia.sasaran = dekat->id;
    _client.send_klik(dekat->id);
    log_line(strf("[uji] klik %s jarak %d petak", dekat->kind.empty() ? "?" : dekat->kind.c_str(), jarak));
    _dunia.minta_gambar_ulang();
}

}  // namespace dunia
