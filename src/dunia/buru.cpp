/*
 * Runs the hunt as a chain of timed steps: each step picks a target, then casts, attacks or walks,
 * and sets buru_timer to the pause before the next one. At most one cast is awaited at a time,
 * held in _tunggu; server texts, health reports or a timeout end the wait, and refusals are stored
 * per slot for the next casting round. Switching on or off clears the target, the path and what
 * was learnt about the slots, so each hunt starts afresh.
 */
#include "dunia/buru.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "mesin/clock.h"
#include "mesin/files.h"
#include "mesin/json.h"
#include "mesin/log.h"
#include "mesin/text.h"

namespace dunia {

using mesin::log_line;
using mesin::strf;

namespace {

// Searched anywhere in a lowered text, so the entries must be lower-case themselves.
constexpr std::array<std::string_view, 12> KATA_TOLAK{
    "already", "too strong", "can't",  "cannot", "not enough", "unable",
    "you must", "you need", "not while", "failed", "no target", "nothing happens"};

double sekarang() { return mesin::Clock::seconds(); }

// Trimmed, with the letters A to Z lowered (wire text is one byte per character).
std::string kecil(std::string_view s) {
    std::string t = mesin::trim(s);
    for (char& c : t)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return t;
}

bool angka(char c) { return c >= '0' && c <= '9'; }

// "12,345 experience" and the like: a notice of the reward, not a reply.
bool pengalaman(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (angka(s[i]) || s[i] == ',' || s[i] == '.')) ++i;
    // The first character must be a digit, so a text that opens with a comma or a point is not
    // taken for a number.
    if (i == 0 || !angka(s[0])) return false;
    return s.substr(i).starts_with(" experience");
}

// N of the first "wait N second" in s, saturated at `maks`.
std::optional<int> tunggu_detik(std::string_view s, int maks) {
    // Goes on past a "wait " without a number: "wait a moment, wait 5 seconds" gives 5. The value
    // is capped at each digit, so a long run of digits cannot overflow.
    for (size_t p = s.find("wait "); p != std::string_view::npos; p = s.find("wait ", p + 1)) {
        size_t i = p + 5;
        int64_t n = 0;
        const size_t awal = i;
        while (i < s.size() && angka(s[i])) n = std::min<int64_t>(n * 10 + (s[i++] - '0'), maks);
        if (i > awal && s.substr(i).starts_with(" second")) return (int)n;
    }
    return std::nullopt;
}

}  // namespace

// Keeps references only, so all four objects must outlive this one.
Buru::Buru(Dunia& dunia, Antarmuka& ui, protokol::QvClient& client, Jelajah& jelajah)
    : _d(dunia), _ui(ui), _client(client), _jelajah(jelajah) {}

// --- switching --------------------------------------------------------------

void Buru::set_buru(bool aktif) { set_buru(aktif, aktif ? PESAN_ON : PESAN_OFF); }

// The cast times, the turn in the hotbar, the look filter and the close-range list survive the
// switch.
void Buru::set_buru(bool aktif, const std::string& pesan) {
    if (_d.buru_aktif == aktif) return;
    _d.buru_aktif = aktif;
    _d.buru_timer = 0;
    _sasaran = 0;
    _jelajah.buang_jalur();
    _habis_sihir = false;
    _sihir_tolak.clear();
    _saklar_on.clear();
    _tunggu.reset();
    _tanpa_jalur = 0;
    _buntu.clear();
    _ui.set_buru_tampil(aktif);
    _ui.tambah_chat(pesan, WARNA_PESAN);
    log_line("[buru] " + pesan);
}

// With a maximum of 105, health 10 stops the hunt (100 <= 105) and health 11 does not.
bool Buru::_kritis() const {
    // Compared as whole numbers: a tenth of a maximum that is no multiple of
    // ten is not rounded away, and an unknown maximum (0) never stops.
    return _d.hp_maks() > 0 && _d.hp() * BURU_BATAS_HP_PER <= _d.hp_maks();
}

void Buru::cek_nyawa() {
    if (!_d.buru_aktif || !_kritis()) return;
    set_buru(false, strf("Auto Hunt stopped: HP critical (%lld/%lld).", (long long)_d.hp(), (long long)_d.hp_maks()));
}

// Also drops the unreachable mark, so an entity that comes back under the same id can be chosen at
// once. An awaited cast stays and ends by reply or timeout.
void Buru::entitas_hilang(uint32_t id) {
    if (id == _sasaran) {
        _sasaran = 0;
        _tanpa_jalur = 0;
    }
    _buntu.erase(id);
}

// --- the step -------------------------------------------------------------------

void Buru::langkah() {
    if (!_d.buru_aktif) return;
    // Checked before anything is sent, so a step at critical health neither casts nor attacks.
    if (_kritis()) {
        cek_nyawa();
        return;
    }
    const uint32_t t = _pilih_sasaran();
    if (t == 0) {
        _sasaran = 0;
        // The explorer returns the pause until the next step.
        _d.buru_timer = _jelajah.langkah();
        return;
    }
    // The count of pathless steps belongs to one target and must not carry over to another.
    if (t != _sasaran) _tanpa_jalur = 0;
    _sasaran = t;
    if (_d.sasaran != t) {
        _d.sasaran = t;
        _d.minta_gambar_ulang();
    }
    // Comes before casting, because a new cast replaces _tunggu and an overdue one would leave no
    // mark on its slot.
    _cek_balasan_sihir();
    // A step that cast is followed by one that attacks or moves; otherwise a hotbar with ready
    // spells would keep the character standing.
    if (!_habis_sihir && _sihir_otomatis(t)) {
        _habis_sihir = true;
        _d.buru_timer = BURU_JEDA_SIHIR;
        return;
    }
    _habis_sihir = false;
    _dekati(_d.entities.at(t));
}

void Buru::_dekati(const Entitas& t) {
    const int dx = t.x - _d.me.x, dy = t.y - _d.me.y;
    // Follows the longer axis, and a tie goes to the vertical one: dx 3, dy -1 gives 1, while dx
    // 2, dy 2 gives 2.
    const int lurus = std::abs(dx) > std::abs(dy) ? (dx > 0 ? 1 : 3) : (dy > 0 ? 2 : 0);
    // Counts steps, not diagonals: a creature at dx 1, dy 1 has a distance of 2 and is still
    // approached.
    if (std::abs(dx) + std::abs(dy) <= 1) {
        if (_d.my_dir != lurus) _d._walk(lurus);  // only turns: the tile ahead holds the target
        _client.send_attack();
        // From here on a wound on the target may come from this blow, so a health report no longer
        // proves that the cast worked.
        if (_tunggu) _tunggu->luka_sah = false;
        _tanpa_jalur = 0;
        _d.buru_timer = BURU_JEDA_SERANG;
        return;
    }
    _d.buru_timer = BURU_JEDA_DEKAT;
    // A negative result means that no path was found.
    int arah = _jelajah.arah_mendekat({t.x, t.y});
    if (arah >= 0) {
        _tanpa_jalur = 0;
        _d._walk(arah);
        return;
    }
    // No path: the straight step, unless it lands on a wall or a warp; a
    // target that stays out of reach is given up for a while.
    if (++_tanpa_jalur >= BURU_BUNTU_LANGKAH) {
        log_line(strf("[buru] sasaran %u tidak terjangkau, ditinggalkan", t.id));
        // Reached on the third pathless step in a row; the first two try the straight step below.
        _buntu[t.id] = sekarang() + BURU_BUNTU_JEDA;
        _sasaran = 0;
        _tanpa_jalur = 0;
        return;
    }
    const Petak ke{_d.me.x + Dunia::DIR_DELTA[(size_t)lurus][0], _d.me.y + Dunia::DIR_DELTA[(size_t)lurus][1]};
    if (_jelajah.boleh_injak(ke)) _d._walk(lurus);
}

bool Buru::_makhluk(uint32_t id, const Entitas& e) const {
    // me_id is negative while unknown, so it is tested before the cast to unsigned.
    if (_d.me_id >= 0 && id == (uint32_t)_d.me_id) return false;
    return e.kind != "item" && e.kind != "npc" && e.kind != "player";
}

uint32_t Buru::_pilih_sasaran() {
    const Petak me = _d.me;
    const auto jarak = [&](const Entitas& e) { return std::max(std::abs(e.x - me.x), std::abs(e.y - me.y)); };
    // A target in reach is kept even if another is weaker or the look filter has changed, so the
    // hunt does not swing between creatures.
    if (_sasaran != 0) {
        auto it = _d.entities.find(_sasaran);
        if (it != _d.entities.end() && _makhluk(it->first, it->second) && jarak(it->second) <= BURU_JANGKAUAN)
            return _sasaran;
    }
    const double t = sekarang();
    // Drops marks that have run out or whose entity is gone, which keeps the map small and makes
    // the lookup below a plain count.
    std::erase_if(_buntu, [&](const auto& b) { return b.second <= t || !_d.entities.count(b.first); });
    uint32_t terbaik = 0;
    int64_t skor_terbaik = 0;
    for (const auto& [id, e] : _d.entities) {
        if (!_makhluk(id, e) || (_look >= 0 && e.look != _look) || jarak(e) > BURU_JANGKAUAN) continue;
        if (_buntu.count(id)) continue;
        auto n = _d.nyawa().find(id);
        // A creature without a health report counts as unhurt.
        const int64_t persen = n == _d.nyawa().end() ? 100 : n->second.persen;
        // Within reach the step distance is at most 10, so one percent of health outweighs it: 50%
        // at 8 steps scores 50008 and beats 51% at 1 step with 51001. Equal scores keep the first
        // one met.
        const int64_t skor = persen * 1000 + std::abs(e.x - me.x) + std::abs(e.y - me.y);
        if (terbaik == 0 || skor < skor_terbaik) {
            terbaik = id;
            skor_terbaik = skor;
        }
    }
    return terbaik;
}

// --- casting ------------------------------------------------------------------------

bool Buru::_monster_di_sekitar(int r) const {
    for (const auto& [id, e] : _d.entities)
        if (_makhluk(id, e) && std::max(std::abs(e.x - _d.me.x), std::abs(e.y - _d.me.y)) <= r) return true;
    return false;
}

// Expects an object "sihir" of name and whole number; other values are skipped, and a text of
// another shape gives an empty map. Numbers are clamped before they are narrowed to int.
std::map<std::string, int> Buru::baca_sihir_dekat(std::string_view teks) {
    std::map<std::string, int> hasil;
    std::optional<mesin::Json> doc = mesin::parse_json(teks);
    if (!doc || !doc->is_object()) return hasil;
    auto s = doc->find("sihir");
    if (s == doc->end() || !s->is_object()) return hasil;
    for (const auto& [nama, nilai] : s->items())
        if (nilai.is_number_integer()) hasil[kecil(nama)] = (int)std::clamp<int64_t>(nilai.get<int64_t>(), -1, 1 << 20);
    return hasil;
}

bool Buru::_sihir_jarak_dekat(const std::string& nama) {
    // An absent file is stored as an empty list, so the read and its log line happen once.
    if (!_dekat) {
        std::optional<std::string> teks = mesin::read_text(mesin::res_path("data/sihir_dekat.json"));
        _dekat = teks ? baca_sihir_dekat(*teks) : std::map<std::string, int>{};
        if (!teks) log_line("[buru] data/sihir_dekat.json tidak ada: tidak ada sihir jarak dekat");
    }
    auto it = _dekat->find(kecil(nama));
    return it != _dekat->end() && it->second <= SIHIR_DEKAT_MAKS;
}

bool Buru::_sihir_otomatis(uint32_t target) {
    if (target == 0 || !_d.entities.count(target)) return false;
    const std::vector<SihirHotbar> daftar = _ui.sihir_hotbar_aktif();
    if (daftar.empty()) return false;
    const double t = sekarang();
    const size_t n = daftar.size();
    // The modulo keeps the start valid when the hotbar has shrunk. With 3 spells and turn 2, the
    // order tried is 2, 0, 1.
    const size_t awal = (size_t)_sihir_giliran % n;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (awal + k) % n;
        const SihirHotbar& s = daftar[i];
        const int jenis = s.sihir.jenis;
        // Kind 2 is sent with the target's id, kind 5 with 0; other kinds are not cast by the
        // hunt.
        if ((jenis != 2 && jenis != 5) || _ui.sisa_aether(s.slot) > 0) continue;
        if (jenis == 5 && _ui.buff_aktif(s.sihir.nama)) continue;
        // The near check is one tile in any direction, diagonals included, and any creature there
        // will do, not just the target.
        if (jenis == 5 && _sihir_jarak_dekat(s.sihir.nama) && !_monster_di_sekitar(1)) continue;
        // Holds a slot back after its own cast, even while the interface shows no cool-down for
        // it.
        if (auto it = _sihir_terakhir.find(s.slot); it != _sihir_terakhir.end() && t - it->second < SIHIR_TUNGGU_AETHER)
            continue;
        if (auto it = _sihir_tolak.find(s.slot); it != _sihir_tolak.end() && it->second > t) continue;
        if (_saklar_on.count(s.slot)) continue;
        _sihir_terakhir[s.slot] = t;
        _sihir_giliran = (int)((i + 1) % n);
        log_line(strf("[buru] sihir otomatis: %s (slot %d)", s.sihir.nama.c_str(), s.slot));
        _client.send_sihir(s.slot, jenis == 2 ? target : 0);
        // Replaces a cast still awaited; a text that comes now is read for this spell.
        _tunggu = Tunggu{s.slot, s.sihir.nama, t, true, target, jenis == 5};
        return true;
    }
    return false;
}

// The order of the tests decides: "You cannot cast, wait 5 seconds" is a delay of 5, not a refusal
// of 30. A text that matches nothing counts as success, and "wait 0 seconds" becomes 1.
Balasan Buru::baca_balasan(std::string_view teks, std::string_view nama) {
    const std::string s = kecil(teks);
    if (pengalaman(s)) return {};
    // A toggle's answer names its option: only the cast spell's own answer counts.
    for (const auto& [akhir, jenis] : {std::pair{std::string_view(": on"), JenisBalasan::SAKLAR_ON},
                                       std::pair{std::string_view(": off"), JenisBalasan::SAKLAR_OFF}}) {
        if (!s.ends_with(akhir)) continue;
        // Both names are trimmed and lowered before they are compared; another option's toggle
        // gives BUKAN, which leaves the cast waiting.
        if (kecil(std::string_view(s).substr(0, s.size() - akhir.size())) != kecil(nama)) return {};
        return {jenis, 0};
    }
    if (std::optional<int> n = tunggu_detik(s, SIHIR_TUNDA_MAKS)) return {JenisBalasan::TUNDA, std::max(1, *n)};
    for (std::string_view k : KATA_TOLAK)
        if (s.find(k) != std::string::npos) return {JenisBalasan::TOLAK, SIHIR_TOLAK_JEDA};
    return {JenisBalasan::BERHASIL, 0};
}

void Buru::balasan_sihir(const std::string& teks) {
    if (!_d.buru_aktif || !_tunggu) return;
    // A late text is not read; the next step with a target times the cast out.
    if (sekarang() - _tunggu->waktu > SIHIR_BALAS_TUNGGU) return;
    const Balasan b = baca_balasan(teks, _tunggu->nama);
    if (b.jenis == JenisBalasan::BUKAN) return;
    // Copied first, because the reset destroys the slot and name used below.
    const Tunggu t = *_tunggu;
    _tunggu.reset();
    switch (b.jenis) {
        case JenisBalasan::SAKLAR_ON:
            _saklar_on.insert(t.slot);
            log_line(strf("[buru] %s sudah ON, tidak dirapal lagi selama Auto Hunt", t.nama.c_str()));
            break;
        case JenisBalasan::TUNDA:
            _sihir_tolak[t.slot] = sekarang() + b.detik;
            log_line(strf("[buru] %s ditunda %d detik (server: %s)", t.nama.c_str(), b.detik, teks.c_str()));
            break;
        case JenisBalasan::TOLAK:
            _sihir_tolak[t.slot] = sekarang() + b.detik;
            log_line(strf("[buru] %s ditolak server, dilewati %d detik (%s)", t.nama.c_str(), b.detik, teks.c_str()));
            break;
        // Success and a toggle now off only end the wait, so the slot stays free for another cast.
        default: break;
    }
}

void Buru::luka_sihir(uint32_t id) {
    if (!_tunggu || !_tunggu->luka_sah) return;
    const bool diri = _tunggu->pada_diri && _d.me_id >= 0 && id == (uint32_t)_d.me_id;
    // Success leaves no mark on the slot; ending the wait is enough to keep the timeout from
    // skipping it.
    if (id == _tunggu->sasaran || diri) _tunggu.reset();
}

// Silence is treated like a refusal. A wait of exactly SIHIR_BALAS_TUNGGU is not over yet, which
// matches the limit in balasan_sihir.
void Buru::_cek_balasan_sihir() {
    if (!_tunggu || sekarang() - _tunggu->waktu <= SIHIR_BALAS_TUNGGU) return;
    _sihir_tolak[_tunggu->slot] = sekarang() + SIHIR_TOLAK_JEDA;
    log_line(strf("[buru] %s tanpa balasan/efek, dilewati %d detik", _tunggu->nama.c_str(), SIHIR_TOLAK_JEDA));
    _tunggu.reset();
}

// A time on the Clock's scale, not a remainder. It may already have passed, since old entries stay
// until the next switch.
double Buru::ditolak_sampai(int slot) const {
    auto it = _sihir_tolak.find(slot);
    return it == _sihir_tolak.end() ? 0 : it->second;
}

}  // namespace dunia
