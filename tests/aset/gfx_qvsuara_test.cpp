// Sound effects and music on the dummy audio driver.
#include "aset/qvsuara.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "mesin/clock.h"
#include "mesin/files.h"
#include "mesin/log.h"

using aset::QvSuara;

namespace {

// Checks the WAV reader, the sound players and the playlists of QvSuara with archives built in
// memory and written to a temporary folder. arsip packs the files, and siapkan has to index the
// folder before anything is played. The rotation test moves the clock by hand, because the repeat
// guard measures with it. The playlist tests run in real time, where watch pumps the audio events
// that move a playlist on and notes the current track.
void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i)));
}

// An archive: u32 count (files + end marker), then 17-byte entries.
std::vector<uint8_t> arsip(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
    std::vector<uint8_t> b;
    uint32_t n = (uint32_t)files.size() + 1;
    put32(b, n);
    uint32_t pos = 4 + 17 * n;
    // One entry more than there are files: the extra one has an empty name and the end of the data
    // as its position, so a file's size is the next position minus its own. With two files the
    // first starts at 4 + 17 * 3 = 55.
    for (size_t i = 0; i <= files.size(); ++i) {
        put32(b, pos);
        char name[13] = {0};
        if (i < files.size()) {
            std::memcpy(name, files[i].first.data(), std::min<size_t>(13, files[i].first.size()));
            pos += (uint32_t)files[i].second.size();
        }
        b.insert(b.end(), name, name + 13);
    }
    for (auto& f : files) b.insert(b.end(), f.second.begin(), f.second.end());
    return b;
}

std::vector<uint8_t> wav(int bits, int channels, std::vector<uint8_t> samples, int tag = 1, bool odd_chunk = false) {
    // The RIFF size stays 0, so these tests need a reader that does not depend on it.
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    if (odd_chunk) {  // an odd-sized chunk, followed by its pad byte
        const uint8_t c[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 1, 2, 3, 0};
        b.insert(b.end(), c, c + sizeof c);
    }
    const uint8_t f[] = {'f', 'm', 't', ' ', 16, 0, 0, 0};
    b.insert(b.end(), f, f + 8);
    b.push_back((uint8_t)tag); b.push_back(0);
    b.push_back((uint8_t)channels); b.push_back(0);
    put32(b, 22050);
    put32(b, 22050 * (uint32_t)channels * (uint32_t)bits / 8);
    b.push_back((uint8_t)(channels * bits / 8)); b.push_back(0);
    b.push_back((uint8_t)bits); b.push_back(0);
    const uint8_t d[] = {'d', 'a', 't', 'a'};
    b.insert(b.end(), d, d + 4);
    put32(b, (uint32_t)samples.size());
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

// Long enough that a player is still busy while the rotation test starts the others.
std::vector<uint8_t> long_wav() { return wav(16, 1, std::vector<uint8_t>(22050 * 2 * 3, 0)); }  // 3 s

struct SuaraTest : ::testing::Test {
    void SetUp() override {
        // Set before a test creates its QvSuara, so that SDL picks the dummy driver and no sound
        // card is needed.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = std::filesystem::temp_directory_path() / ("pelwyn-suara-" + std::to_string(getpid()));
        mesin::make_dirs(dir);
    }
    void TearDown() override {
        // The manual clock is global and would otherwise stay frozen for later tests.
        mesin::Clock::set_manual(false);
        mesin::remove_tree(dir);
    }
    void write(const std::string& name, const std::vector<uint8_t>& b) { mesin::write_file_atomic(dir / name, b); }
    std::filesystem::path dir;
};

}  // namespace

TEST(BacaWav, Formats) {
    auto eight = QvSuara::baca_wav(wav(8, 1, {128, 0, 255}));
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->bits, 8);
    // 8-bit WAV samples are unsigned; subtracting 128 makes them signed, so 0 becomes -128 (byte
    // 128) and 255 becomes 127.
    EXPECT_EQ(eight->data, (std::vector<uint8_t>{0, 128, 127}));  // 128 (silence) becomes 0
    // The odd chunk stands before the format chunk, so a reader that ignores the pad byte would
    // miss the format.
    auto stereo = QvSuara::baca_wav(wav(16, 2, {1, 0, 2, 0, 3, 0, 4, 0}, 1, true));
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->channels, 2);
    EXPECT_EQ(stereo->data.size(), 8u);
    auto cut = wav(16, 1, {1, 2, 3, 4, 5, 6});
    cut.resize(cut.size() - 2);  // data cut at the end of the file
    ASSERT_TRUE(QvSuara::baca_wav(cut));
    EXPECT_EQ(QvSuara::baca_wav(cut)->data.size(), 4u);

    EXPECT_FALSE(QvSuara::baca_wav(wav(16, 1, {1, 2}, 3)));   // not PCM
    EXPECT_FALSE(QvSuara::baca_wav(wav(24, 1, {1, 2, 3})));  // 24 bits
    EXPECT_FALSE(QvSuara::baca_wav(wav(16, 1, {})));         // no data
    auto no_riff = wav(8, 1, {1});
    no_riff[0] = 'X';
    EXPECT_FALSE(QvSuara::baca_wav(no_riff));
    EXPECT_FALSE(QvSuara::baca_wav(std::vector<uint8_t>(43, 0)));

    // Neither mono nor stereo: refused, not played at the wrong speed.
    for (int channels : {0, 3, 6}) {
        testing::internal::CaptureStdout();
        // 12 bytes are whole frames for 3 and for 6 channels of 16 bits, so the sample length is
        // no reason to refuse those.
        EXPECT_FALSE(QvSuara::baca_wav(wav(16, channels, std::vector<uint8_t>(12, 1)))) << channels;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), mesin::strf("[suara] wav dengan %d kanal ditolak\n", channels));
    }
}

TEST_F(SuaraTest, IndexSkipsADirectoryThatDoesNotFit) {
    write("snd.dat", arsip({{"001.wav", wav(8, 1, {1, 2})}, {"002.WAV", wav(8, 1, {3})}}));
    auto bad = arsip({{"x.mp3", {1, 2, 3}}});
    // 200 entries would take 4 + 17 * 200 = 3404 bytes, and the file has 41. mus003.dat must still
    // be indexed, past both the bad archive and the gap in the numbers.
    bad[0] = 200;  // 200 entries cannot fit in this file
    write("mus000.dat", bad);
    write("mus003.dat", arsip({{"00000001.mp3", {9, 9}}}));
    QvSuara s;
    testing::internal::CaptureStdout();
    s.siapkan(dir);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[suara] 2 berkas suara, 1 berkas musik\n");
    EXPECT_EQ(QvSuara::indeks_arsip(dir / "snd.dat").count("002.wav"), 1u);  // names made lower case
}

TEST_F(SuaraTest, SameSoundGuardAndPlayerRotation) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (int i = 1; i <= 9; ++i) files.push_back({mesin::strf("%03d.wav", i), long_wav()});
    files.push_back({"010.wav", {1, 2, 3}});
    write("snd.dat", arsip(files));
    mesin::Clock::set_manual(true, 1000000);
    QvSuara s;
    s.siapkan(dir);

    s.mainkan(5);
    mesin::Clock::advance(0.05);
    s.mainkan(5);  // within 60 ms: not again
    // nomor_pemutar gives the sound number of each player in rotation order, 0 for one not used
    // yet.
    EXPECT_EQ(s.nomor_pemutar(), (std::vector<int>{5, 0, 0, 0, 0, 0, 0, 0}));
    mesin::Clock::advance(0.02);  // 70 ms after the first
    // The guard counts from the last start, not the last request: the refused call is just 20 ms
    // old here.
    s.mainkan(5);
    EXPECT_EQ(s.nomor_pemutar(), (std::vector<int>{5, 5, 0, 0, 0, 0, 0, 0}));
    s.hentikan();
    mesin::Clock::advance(1);

    for (int i = 1; i <= 8; ++i) s.mainkan(i);
    EXPECT_EQ(s.nomor_pemutar(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    s.mainkan(9);  // all eight busy: the first in the rotation is taken and moves to the end
    EXPECT_EQ(s.nomor_pemutar(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));

    testing::internal::CaptureStdout();
    s.mainkan(10);
    s.mainkan(10, 50);  // remembered as missing: no second log line
    // With the clock past the guard, silence from the next call can be put down to the remembered
    // failure.
    mesin::Clock::advance(1);
    s.mainkan(10);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[suara] 010.wav tidak bisa dibaca\n");

    s.set_nyala_suara(false);
    mesin::Clock::advance(1);
    s.mainkan(1);
    EXPECT_EQ(s.nomor_pemutar(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
}

// A short MP3 (0.3 s) from the platform tests' data.
std::vector<uint8_t> nada_mp3() {
    auto mp3 = mesin::read_file(std::filesystem::path(PELWYN_TEST_DATA).parent_path().parent_path() / "mesin" / "data" /
                                "nada.mp3");
    // An empty result means the file could not be read; the playlist tests assert on that first,
    // so it is not mistaken for a playlist fault.
    return mp3 ? *mp3 : std::vector<uint8_t>();
}

std::vector<uint8_t> teks(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Pumps the audio events for a while and notes each change of the current track.
void watch(QvSuara& s, std::vector<int>& played, double seconds) {
    // Uses the real clock, because tracks end in real time. A track that comes and goes within one
    // 5 ms pause is not noted.
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        mesin::AudioDevice::pump();
        if (played.empty() || played.back() != s.trek_sekarang()) played.push_back(s.trek_sekarang());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST_F(SuaraTest, PlaylistPlaysInOrderAndRepeats) {
    auto mp3 = nada_mp3();
    ASSERT_FALSE(mp3.empty());
    write("mus002.dat", arsip({{"00000012.lst", teks("Judul daftar\n3\n\n x \n 7 \n")},
                               {"00000003.mp3", mp3},
                               {"00000007.mp3", mp3}}));
    QvSuara s;
    s.siapkan(dir);
    std::vector<int> played;
    auto watch = [&](double seconds) { ::watch(s, played, seconds); };
    s.musik(12);
    // The first line is a title; the blank line and the x are dropped, and spaces around 7 do not
    // matter.
    EXPECT_EQ(s.daftar_putar(), (std::vector<int>{3, 7}));
    watch(1.1);  // three tracks of 0.3 s
    ASSERT_GE(played.size(), 3u);
    EXPECT_EQ((std::vector<int>(played.begin(), played.begin() + 3)), (std::vector<int>{3, 7, 3}));

    int current = s.trek_sekarang();
    // Switching music off clears the current track but keeps the playlist and the place in it.
    s.set_nyala_musik(false);
    EXPECT_EQ(s.trek_sekarang(), 0);
    s.set_nyala_musik(true);  // the same track of the playlist starts again
    EXPECT_EQ(s.trek_sekarang(), current);
    s.musik(12);  // already playing: nothing changes
    EXPECT_EQ(s.trek_sekarang(), current);
    s.hentikan();
    EXPECT_EQ(s.musik_sekarang(), 0);
}

TEST_F(SuaraTest, PlaylistSkipsTracksThatAreMissingOrDoNotDecode) {
    auto mp3 = nada_mp3();
    ASSERT_FALSE(mp3.empty());
    // Track 7 is missing, track 5 is not an MP3.
    write("mus000.dat", arsip({{"00000012.lst", teks("Judul\n3\n7\n5\n9\n")},
                               {"00000003.mp3", mp3},
                               {"00000005.mp3", {1, 2, 3, 4}},
                               {"00000009.mp3", mp3}}));
    QvSuara s;
    s.siapkan(dir);
    std::vector<int> played;
    testing::internal::CaptureStdout();
    s.musik(12);
    watch(s, played, 1.1);  // three tracks of 0.3 s
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_GE(played.size(), 3u);
    // 7 and 5 are passed over on the way from 3 to 9 without showing up as the current track.
    EXPECT_EQ((std::vector<int>(played.begin(), played.begin() + 3)), (std::vector<int>{3, 9, 3}));
    EXPECT_NE(log.find("[suara] trek 00000007.mp3 dilewati"), std::string::npos) << log;
    EXPECT_NE(log.find("[suara] trek 00000005.mp3 dilewati"), std::string::npos) << log;
    s.hentikan();
}

TEST_F(SuaraTest, APlaylistWithoutAPlayableTrackStopsAfterOneRound) {
    write("mus000.dat", arsip({{"00000013.lst", teks("Judul\n1\n2\n")}, {"00000002.mp3", {9, 9, 9}}}));
    QvSuara s;
    s.siapkan(dir);
    std::vector<int> played;
    testing::internal::CaptureStdout();
    s.musik(13);
    // Keeps pumping for a while, so that a retry set off by a later event would show in played or
    // in the log.
    watch(s, played, 0.2);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.trek_sekarang(), 0);
    EXPECT_EQ(played, (std::vector<int>{0}));
    const std::string akhir = "[suara] daftar putar 00000013.lst: tidak ada trek yang bisa diputar\n";
    // Has to hold before the next check: if log were shorter than akhir, the size subtraction
    // there would wrap round.
    ASSERT_NE(log.find(akhir), std::string::npos) << log;
    // find gives the first match, so a match at the very end also proves that the line appears
    // once.
    EXPECT_EQ(log.find(akhir), log.size() - akhir.size()) << log;  // the last line: nothing tried after it
    size_t lewat = 0;
    for (size_t k = log.find("dilewati"); k != std::string::npos; k = log.find("dilewati", k + 1)) ++lewat;
    EXPECT_EQ(lewat, 2u) << log;  // each track tried once
}
