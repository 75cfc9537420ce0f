// Sound effects and music from the game's archives: "snd.dat" holds the
// effects ("%03d.wav"), "mus000.dat" to "mus015.dat" the music tracks
// ("%08d.mp3") and playlists ("%08d.lst"). The archives are only indexed;
// an entry's bytes are read with one seek when first needed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "mesin/audio.h"

namespace aset {

class QvSuara {
public:
    static constexpr int JUMLAH_PEMUTAR = 8;
    static constexpr float VOLUME_SUARA = 0.8f;
    static constexpr float VOLUME_MUSIK = 0.55f;
    static constexpr int64_t JEDA_SAMA_MS = 60;  // the same sound is not started twice within this

    QvSuara();

    // Indexes the archives of the data folder and forgets decoded sounds.
    void siapkan(const std::filesystem::path& folder);
    // Plays sound `nomor` at `volume` 0 to 100.
    void mainkan(int nomor, int volume = 100);
    // Starts music `nomor` (a playlist when the archives have one).
    void musik(int nomor);
    void set_nyala_suara(bool nyala);
    void set_nyala_musik(bool nyala);
    bool nyala_suara() const { return _nyala_suara; }
    bool nyala_musik() const { return _nyala_musik; }
    // Stops music and every sound; the music number becomes 0.
    void hentikan();

    // WAV bytes to PCM; null when they are not 8- or 16-bit PCM with data
    // in one or two channels (another channel count is refused with a log
    // line: played as if mono or stereo it would run at the wrong speed).
    static std::shared_ptr<mesin::PcmStream> baca_wav(std::span<const uint8_t> bytes);
    // The track numbers of a playlist (".lst"): lines after the first that
    // are whole numbers once trimmed, in order.
    static std::vector<int> baca_daftar_putar(std::span<const uint8_t> bytes);

    // Where an entry lies: archive file, start and length.
    struct Lokasi {
        std::filesystem::path arsip;
        uint32_t awal = 0;
        uint32_t panjang = 0;
    };
    // The archive directory read without the data: names (lower case) to
    // their place. Empty when the directory does not fit in the file.
    static std::unordered_map<std::string, Lokasi> indeks_arsip(const std::filesystem::path& arsip);

    // State, for the interface and tests.
    int musik_sekarang() const { return _musik; }
    int trek_sekarang() const { return _trek; }  // track playing or last started, 0 when none
    const std::vector<int>& daftar_putar() const { return _daftar; }
    size_t jumlah_suara() const { return _indeks_suara.size(); }
    size_t jumlah_musik() const { return _indeks_musik.size(); }
    // The sound number each player started last (rotation order, first = next to be interrupted).
    std::vector<int> nomor_pemutar() const;

private:
    // Starts the current track: the music number itself (looping) without a
    // playlist, else the playlist's track at the position; a playlist track
    // that is missing or does not decode is skipped, and a whole round of
    // such tracks ends the playlist.
    void _putar();
    // False when the track is missing or its bytes do not decode.
    bool _mulai_trek(int trek, bool ulang);
    std::shared_ptr<mesin::PcmStream> _ambil_suara(int nomor);

    std::vector<std::unique_ptr<mesin::SoundPlayer>> _pemutar;
    std::vector<int> _urutan;        // player indices in rotation order
    std::vector<int> _nomor_pemutar;  // by player index
    mesin::MusicPlayer _pemutar_musik;
    std::unordered_map<std::string, Lokasi> _indeks_suara, _indeks_musik;
    std::unordered_map<int, std::shared_ptr<mesin::PcmStream>> _suara;  // null: cannot be read
    std::unordered_map<int, int64_t> _terakhir;                         // ms of the last start
    bool _nyala_suara = true, _nyala_musik = true;
    int _musik = 0;
    int _trek = 0;
    std::vector<int> _daftar;
    size_t _posisi = 0;
};

}  // namespace aset
