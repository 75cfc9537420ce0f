// Sound output on the dummy audio driver (it consumes samples in real time).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

#include "mesin/audio.h"
#include "mesin/files.h"

using namespace mesin;

namespace {
struct DummyAudio : ::testing::Test {
    // Runs once for the whole suite. The variable must be set before the device opens, as SDL
    // chooses its audio driver at that point.
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(AudioDevice::open());
    }
    // The master level and mute are static and shared by all players, so they are put back for the
    // next test.
    void TearDown() override {
        AudioDevice::set_master_db(0);
        AudioDevice::set_master_muted(false);
    }
};

// Builds raw PCM with a repeating byte pattern that is not silent. One second of 16-bit stereo at
// 22050 Hz gives 22050 * 2 * 2 = 88200 bytes.
std::shared_ptr<PcmStream> tone(int bits, int channels, double seconds, int rate = 22050) {
    auto p = std::make_shared<PcmStream>();
    p->bits = bits;
    p->channels = channels;
    p->rate = rate;
    size_t frames = (size_t)(seconds * rate);
    p->data.resize(frames * (size_t)channels * (size_t)(bits / 8));
    for (size_t i = 0; i < p->data.size(); ++i) p->data[i] = (uint8_t)(i * 37);
    return p;
}

// Pumps the device while it waits and returns silently on timeout, so callers must check the
// condition again afterwards.
void wait_for(const std::function<bool()>& done, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < until) {
        AudioDevice::pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
}  // namespace

TEST(AudioLevels, DecibelsAndLinear) {
    struct Case { float db, linear; };
    // -80 dB is the floor: it and anything below map to exactly 0, and 0 maps back to -80 rather
    // than to minus infinity.
    const Case cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {6.0206f, 2}, {-80, 0}, {-200, 0}};
    for (auto c : cases) EXPECT_NEAR(db_to_linear(c.db), c.linear, 1e-4) << c.db;
    EXPECT_NEAR(linear_to_db(0.5f), -6.0206f, 1e-3);
    EXPECT_FLOAT_EQ(linear_to_db(0), -80);
}

TEST_F(DummyAudio, SamplePlayersPlayStopAndTakeTheirOwnChannels) {
    SoundPlayer a, b;
    ASSERT_GE(a.channel(), 0);
    ASSERT_GE(b.channel(), 0);
    EXPECT_NE(a.channel(), b.channel());
    a.play(tone(8, 1, 0.2));
    // Five times as long as the first sound, so it is still playing when that one ends.
    b.play(tone(16, 2, 1.0));
    EXPECT_TRUE(a.is_playing());
    EXPECT_TRUE(b.is_playing());
    wait_for([&] { return !a.is_playing(); }, 3.0);
    EXPECT_FALSE(a.is_playing());  // a short sound ends by itself
    EXPECT_TRUE(b.is_playing());
    b.stop();
    EXPECT_FALSE(b.is_playing());
    // Unplayable input plays nothing and does not crash.
    auto bad = tone(12, 1, 0.1);
    a.play(bad);
    EXPECT_FALSE(a.is_playing());
    a.play(std::make_shared<PcmStream>());
    EXPECT_FALSE(a.is_playing());
}

TEST_F(DummyAudio, ConversionToTheDeviceFormatKeepsSilenceAndLength) {
    auto pcm = tone(8, 1, 0.1);
    // Read as unsigned samples, zero would be a full negative swing, and the converted bytes would
    // not be 0.
    std::fill(pcm->data.begin(), pcm->data.end(), 0);  // signed 8-bit silence
    auto out = AudioDevice::convert(*pcm);
    ASSERT_FALSE(out.empty());
    // 22050 Hz mono 8-bit to the device's 44100 Hz stereo 16-bit: eight times the bytes.
    EXPECT_NEAR((double)out.size(), pcm->data.size() * 8.0, 64);
    for (uint8_t v : out) ASSERT_EQ(v, 0);
}

TEST_F(DummyAudio, PlayerAndMasterLevelsCombine) {
    SoundPlayer p;
    p.set_volume_db(-6.0206f);
    // -6.02 dB is a factor of 0.5, giving 64 on a scale of 128. The same again on the master
    // halves it to 32.
    EXPECT_EQ(p.mixer_level(), 64);
    AudioDevice::set_master_db(-6.0206f);
    EXPECT_EQ(p.mixer_level(), 32);
    AudioDevice::set_master_muted(true);
    EXPECT_EQ(p.mixer_level(), 0);
    AudioDevice::set_master_muted(false);
    // Muting leaves the master level in place, so unmuting brings back 32.
    EXPECT_EQ(p.mixer_level(), 32);
}

TEST_F(DummyAudio, MusicEndsOnceWithoutLoopAndRepeatsWithLoop) {
    auto mp3 = read_file(std::string(PELWYN_TEST_DATA) + "/nada.mp3");
    ASSERT_TRUE(mp3);
    MusicPlayer m;
    int ended = 0;
    m.finished.connect([&] { ++ended; });
    ASSERT_TRUE(m.play_mp3(*mp3, false));
    EXPECT_TRUE(m.is_playing());
    wait_for([&] { return ended > 0; }, 5.0);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(m.is_playing());

    ASSERT_TRUE(m.play_mp3(*mp3, true));
    // The condition never holds, so this pumps for the full 0.8 s and lets the track wrap around.
    wait_for([] { return false; }, 0.8);  // longer than the 0.3 s track
    // A loop restart does not emit finished; the count is still the one from the first playback.
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(m.is_playing());
    m.stop();
    EXPECT_FALSE(m.is_playing());

    std::vector<uint8_t> junk(500, 0x55);
    EXPECT_FALSE(m.play_mp3(junk, false));
    EXPECT_FALSE(m.is_playing());
}
