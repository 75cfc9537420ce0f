// Sound output on SDL_mixer: the audio device, PCM sample players (one
// mixer channel each), an MP3 music player with looping and an end signal,
// volumes in decibels and a master level over everything.
//
// When the device cannot be opened (no sound hardware, no driver) every
// player still works as an object and simply stays silent; nothing fails.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "mesin/signal.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace mesin {

// Decibels to a linear factor and back (-80 dB or below counts as silence).
float db_to_linear(float db);
float linear_to_db(float linear);

// Decoded PCM: signed samples, 8 or 16 bits (16-bit little endian),
// interleaved when stereo.
struct PcmStream {
    int rate = 22050;
    int channels = 1;  // 1 or 2
    int bits = 16;     // 8 or 16
    std::vector<uint8_t> data;

    double seconds() const;
    ~PcmStream();
    // Mixer copy in the device's format, made at the first play.
    mutable Mix_Chunk* _chunk = nullptr;
    mutable std::vector<uint8_t> _converted;
};

class AudioDevice {
public:
    // Opens the device once; false (and one log line) when there is none.
    static bool open();
    static bool is_open();
    static void close();
    // Master level over all players, in decibels; muted silences everything.
    static void set_master_db(float db);
    static float master_db();
    static void set_master_muted(bool muted);
    static bool master_muted();
    // Frame loop: delivers the music end signal.
    static void pump();
    // Converts PCM into the open device's format (empty when closed or not convertible).
    static std::vector<uint8_t> convert(const PcmStream& pcm);
};

class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Plays the stream from its start (a playing sound is cut off).
    void play(std::shared_ptr<const PcmStream> pcm);
    void stop();
    bool is_playing() const;
    void set_volume_db(float db);
    float volume_db() const { return _db; }
    int channel() const { return _channel; }
    // The mixer level in use, 0 to 128 (this player's and the master level together).
    int mixer_level() const;

private:
    friend class AudioDevice;
    void _apply_volume() const;
    int _channel = -1;
    float _db = 0;
    std::shared_ptr<const PcmStream> _pcm;  // kept alive while the mixer reads it
};

class MusicPlayer {
public:
    MusicPlayer();
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Plays MP3 bytes; with loop the track repeats until stopped. False when
    // the bytes do not decode (or there is no device).
    bool play_mp3(std::vector<uint8_t> bytes, bool loop);
    void stop();
    bool is_playing() const;
    void set_volume_db(float db);
    float volume_db() const { return _db; }

    // A track that was not looping has played to its end (on the frame loop).
    Signal<> finished;

private:
    friend class AudioDevice;
    void _apply_volume() const;
    float _db = 0;
    bool _loop = false;
    bool _active = false;
    std::vector<uint8_t> _bytes;
    ::_Mix_Music* _music = nullptr;
};

}  // namespace mesin
