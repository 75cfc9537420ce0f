/*
 * Plays sound effects through a fixed set of players and music through one separate player, with
 * the bytes taken from indexed archives. siapkan must run first, since both indexes start empty
 * and every lookup goes through them. An effect goes from mainkan through the decoded-sound cache
 * to a player; music goes from musik, which sets the number and playlist, to _putar, which picks
 * the track. The music player's finished signal moves the playlist on by calling _putar again.
 */
#include "aset/qvsuara.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "mesin/clock.h"
#include "mesin/files.h"
#include "mesin/log.h"

namespace aset {

namespace {
uint32_t u32le(const uint8_t* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24; }
uint16_t u16le(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }

// Opens the archive anew for each entry. A short read gives an empty result rather than a partial
// one, which baca_wav and baca_daftar_putar both accept.
std::vector<uint8_t> baca_entri(const QvSuara::Lokasi& l) {
    mesin::File f;
    if (!f.open(l.arsip)) return {};
    auto b = f.read_at(l.awal, l.panjang);
    if (b.size() != l.panjang) return {};
    return b;
}

std::string nama_angka(const char* fmt, int n) { return mesin::strf(fmt, n); }
}  // namespace

QvSuara::QvSuara() {
    for (int i = 0; i < JUMLAH_PEMUTAR; ++i) {
        _pemutar.push_back(std::make_unique<mesin::SoundPlayer>());
        _urutan.push_back(i);
    }
    _nomor_pemutar.assign(JUMLAH_PEMUTAR, 0);
    _pemutar_musik.set_volume_db(mesin::linear_to_db(VOLUME_MUSIK));
    // The handler captures this, so the object must stay at its address while the player can
    // signal. Without a playlist there is nothing to advance: the single track was started
    // looping.
    _pemutar_musik.finished.connect([this] {
        if (_daftar.empty()) return;
        ++_posisi;
        _putar();
    });
}

// The directory is a 32-bit count followed by 17-byte entries: a 32-bit start and a name of up to
// 13 bytes. No length is stored; an entry ends where the next one starts, so the last entry serves
// only as an end mark. With n = 3 and starts 55, 155 and 300, there are two files of 100 and 145
// bytes.
std::unordered_map<std::string, QvSuara::Lokasi> QvSuara::indeks_arsip(const std::filesystem::path& arsip) {
    std::unordered_map<std::string, Lokasi> out;
    mesin::File f;
    if (!f.open(arsip)) return out;
    auto head = f.read_at(0, 4);
    if (head.size() < 4) return out;
    uint64_t n = u32le(head.data());
    // n is 64-bit, so 17 * n cannot wrap for a 32-bit count.
    if (n == 0 || 4 + 17 * n > f.size()) return out;
    auto dir = f.read_at(4, (size_t)(17 * n));
    if (dir.size() != 17 * n) return out;
    for (uint64_t i = 0; i + 1 < n; ++i) {
        const uint8_t* e = dir.data() + 17 * i;
        uint32_t awal = u32le(e), berikut = u32le(e + 17);
        // Since awal is below berikut, testing berikut against the file size covers both ends.
        if (berikut <= awal || berikut > f.size()) continue;
        size_t len = 0;
        while (len < 13 && e[4 + len] != 0) ++len;
        // A name that fills all 13 bytes has no terminator, hence the explicit length.
        std::string nama((const char*)e + 4, len);
        for (char& c : nama) c = (char)std::tolower((unsigned char)c);
        out[nama] = Lokasi{arsip, awal, berikut - awal};
    }
    return out;
}

void QvSuara::siapkan(const std::filesystem::path& folder) {
    _indeks_suara = indeks_arsip(folder / "snd.dat");
    _indeks_musik.clear();
    for (int i = 0; i <= 15; ++i) {
        auto idx = indeks_arsip(folder / nama_angka("mus%03d.dat", i));
        for (auto& [k, v] : idx) _indeks_musik[k] = v;  // a later archive wins
    }
    // Also drops the cached nulls, so numbers that failed before are tried against the new index.
    _suara.clear();
    mesin::log_line(mesin::strf("[suara] %d berkas suara, %d berkas musik", (int)_indeks_suara.size(),
                                (int)_indeks_musik.size()));
}

std::shared_ptr<mesin::PcmStream> QvSuara::baca_wav(std::span<const uint8_t> b) {
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return nullptr;
    int tag = 0, channels = 1, bits = 16;
    uint32_t rate = 22050;
    std::span<const uint8_t> data;
    bool ada_data = false;
    size_t pos = 12;
    // Walks the chunks in whatever order they come; unknown ones are skipped. Without a usable
    // "fmt " chunk tag stays 0, and the test after the loop refuses the data.
    while (pos + 8 <= b.size()) {
        const uint8_t* h = b.data() + pos;
        uint64_t size = u32le(h + 4);
        size_t body = pos + 8;
        if (std::memcmp(h, "fmt ", 4) == 0 && size >= 16 && body + 16 <= b.size()) {
            tag = u16le(b.data() + body);
            channels = u16le(b.data() + body + 2);
            rate = u32le(b.data() + body + 4);
            bits = u16le(b.data() + body + 14);
        } else if (std::memcmp(h, "data", 4) == 0) {
            // A data chunk that claims more than the file holds is cut to what is there.
            size_t len = (size_t)std::min<uint64_t>(size, b.size() - body);
            data = b.subspan(body, len);
            ada_data = true;
        }
        // Chunks are padded to an even length: a size of 5 advances 6 bytes after the header.
        uint64_t next = body + size + (size & 1);
        if (next <= pos) break;
        pos = (size_t)std::min<uint64_t>(next, b.size());
    }
    if (tag != 1 || (bits != 8 && bits != 16) || !ada_data || data.empty()) return nullptr;
    if (channels != 1 && channels != 2) {
        mesin::log_line(mesin::strf("[suara] wav dengan %d kanal ditolak", channels));
        return nullptr;
    }
    auto pcm = std::make_shared<mesin::PcmStream>();
    pcm->bits = bits;
    pcm->channels = channels;
    // The cap of 1048576 keeps the unsigned rate within int.
    pcm->rate = (int)std::min<uint32_t>(rate, 1 << 20);
    pcm->data.assign(data.begin(), data.end());
    // Flipping the top bit moves the midpoint: 128 becomes 0, 0 becomes -128 and 255 becomes 127.
    if (bits == 8)
        for (auto& v : pcm->data) v ^= 0x80;  // unsigned in the file, signed here
    return pcm;
}

std::shared_ptr<mesin::PcmStream> QvSuara::_ambil_suara(int nomor) {
    auto it = _suara.find(nomor);
    if (it != _suara.end()) return it->second;
    std::string nama = nama_angka("%03d.wav", nomor);
    std::shared_ptr<mesin::PcmStream> pcm;
    auto loc = _indeks_suara.find(nama);
    if (loc != _indeks_suara.end()) {
        pcm = baca_wav(baca_entri(loc->second));
        if (!pcm) mesin::log_line("[suara] " + nama + " tidak bisa dibaca");
    }
    // A failure is stored as null too, so it is neither read nor logged again.
    _suara[nomor] = pcm;
    return pcm;
}

void QvSuara::mainkan(int nomor, int volume) {
    if (!_nyala_suara || nomor <= 0) return;
    int64_t now = mesin::Clock::msec();
    auto t = _terakhir.find(nomor);
    if (t != _terakhir.end() && now - t->second < JEDA_SAMA_MS) return;
    // Stamped before loading, and not by refused requests: calls at 0, 40 and 70 ms pass at 0 and
    // 70.
    _terakhir[nomor] = now;
    auto pcm = _ambil_suara(nomor);
    if (!pcm) return;
    int pilih = -1;
    // Takes the first idle player in rotation order and leaves the order unchanged.
    for (size_t k = 0; k < _urutan.size(); ++k) {
        if (!_pemutar[(size_t)_urutan[k]]->is_playing()) {
            pilih = _urutan[k];
            break;
        }
    }
    if (pilih < 0) {  // all busy: the first in the rotation is interrupted and goes to the end
        pilih = _urutan.front();
        _urutan.erase(_urutan.begin());
        _urutan.push_back(pilih);
    }
    // Volume 100 gives 0.8 and volume 0 still gives 0.04, because the clamp's lower end is 0.05.
    float level = std::clamp(volume / 100.0f, 0.05f, 1.0f) * VOLUME_SUARA;
    auto& p = *_pemutar[(size_t)pilih];
    p.set_volume_db(mesin::linear_to_db(level));
    p.play(pcm);
    _nomor_pemutar[(size_t)pilih] = nomor;
}

std::vector<int> QvSuara::nomor_pemutar() const {
    std::vector<int> out;
    for (int i : _urutan) out.push_back(_nomor_pemutar[(size_t)i]);
    return out;
}

void QvSuara::musik(int nomor) {
    // Asking again for the current number does not restart it while it plays or while music is
    // off; if it has stopped, it starts over.
    if (nomor == _musik && (_pemutar_musik.is_playing() || !_nyala_musik)) return;
    _musik = nomor;
    _daftar.clear();
    _posisi = 0;
    auto lst = _indeks_musik.find(nama_angka("%08d.lst", nomor));
    // An unreadable or empty list leaves _daftar empty, and _putar then looks for a track with the
    // music number itself.
    if (lst != _indeks_musik.end()) _daftar = baca_daftar_putar(baca_entri(lst->second));
    _putar();
}

std::vector<int> QvSuara::baca_daftar_putar(std::span<const uint8_t> bytes) {
    std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> lines;
    size_t a = 0;
    while (a <= text.size()) {
        size_t e = text.find('\n', a);
        if (e == std::string::npos) e = text.size();
        std::string line = text.substr(a, e - a);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
        a = e + 1;
    }
    std::vector<int> daftar;
    // Empty lines are already gone, so the one skipped is the first line with content.
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string s = lines[i];
        size_t x = 0, y = s.size();
        while (x < y && std::isspace((unsigned char)s[x])) ++x;
        while (y > x && std::isspace((unsigned char)s[y - 1])) --y;
        s = s.substr(x, y - x);
        // At most 9 characters, so std::stoi cannot overflow: 999999999 fits in int. A lone sign
        // fails the digit test because start stays 0.
        bool whole = !s.empty() && s.size() <= 9;
        size_t start = (s.size() > 1 && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
        for (size_t k = start; k < s.size() && whole; ++k) whole = std::isdigit((unsigned char)s[k]) != 0;
        if (whole) daftar.push_back(std::stoi(s));
    }
    return daftar;
}

void QvSuara::_putar() {
    _pemutar_musik.stop();
    _trek = 0;
    if (!_nyala_musik || _musik <= 0) return;
    if (_daftar.empty()) {
        _trek = _musik;
        _mulai_trek(_musik, true);  // missing or not decodable: silence
        return;
    }
    // At most one round: when no track of the playlist starts, it stops
    // here instead of trying again for ever.
    for (size_t coba = 0; coba < _daftar.size(); ++coba, ++_posisi) {
        // _posisi grows without being reset, and the remainder wraps it: with three tracks,
        // position 3 is the first again. It stays on the track that started, so the finished
        // handler's increment leads to the next.
        const int trek = _daftar[_posisi % _daftar.size()];
        _trek = trek;
        if (_mulai_trek(trek, false)) return;
        mesin::log_line(mesin::strf("[suara] trek %08d.mp3 dilewati", trek));
    }
    _trek = 0;
    mesin::log_line(mesin::strf("[suara] daftar putar %08d.lst: tidak ada trek yang bisa diputar", _musik));
}

bool QvSuara::_mulai_trek(int trek, bool ulang) {
    auto loc = _indeks_musik.find(nama_angka("%08d.mp3", trek));
    if (loc == _indeks_musik.end()) return false;
    if (_pemutar_musik.play_mp3(baca_entri(loc->second), ulang)) return true;
    // Without an audio device nothing plays, and that is no fault of the track.
    return !mesin::AudioDevice::is_open();
}

void QvSuara::set_nyala_suara(bool nyala) {
    _nyala_suara = nyala;
    if (!nyala)
        for (auto& p : _pemutar) p->stop();
}

// _putar stops the player before it looks at the flag, so this one call serves both ways;
// switching on starts the track at the current position from its beginning.
void QvSuara::set_nyala_musik(bool nyala) {
    _nyala_musik = nyala;
    _putar();
}

void QvSuara::hentikan() {
    // With the number at 0, _putar returns early, so switching music on later stays silent until
    // musik is called.
    _musik = 0;
    _trek = 0;
    _pemutar_musik.stop();
    for (auto& p : _pemutar) p->stop();
}

}  // namespace aset
