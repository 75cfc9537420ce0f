/*
 * Keeps one process-wide SDL_mixer device and the table of players that use it. Sound players each
 * claim a channel for as long as they live, while music goes through the mixer's single music
 * slot, so one player at a time owns it. Volume changes pass through one calculation that joins
 * the player's level, the master level and mute. The music end arrives on a mixer callback, which
 * sets an atomic flag; AudioDevice::pump() later turns that flag into the finished signal on the
 * caller's thread.
 */
#include "mesin/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "mesin/log.h"

namespace mesin {

namespace {
constexpr int MAX_CHANNELS = 32;
bool g_open = false;
bool g_tried = false;
int g_rate = 0, g_channels = 0;
Uint16 g_format = 0;
float g_master_db = 0;
bool g_muted = false;
std::vector<SoundPlayer*> g_players;  // by channel
MusicPlayer* g_music_owner = nullptr;
std::atomic<bool> g_music_ended{false};

void SDLCALL on_music_finished() { g_music_ended.store(true); }

// Player and master gains multiply, so their decibels add: -6 dB on both gives about 0.251, times
// 128, which rounds to 32. A sum above 0 dB is held at the mixer's maximum.
int mixer_volume(float db) {
    if (g_muted) return 0;
    float v = db_to_linear(db) * db_to_linear(g_master_db);
    return std::clamp((int)std::lround(v * MIX_MAX_VOLUME), 0, MIX_MAX_VOLUME);
}
}  // namespace

// The negated test sends NaN to silence along with low levels. -20 dB gives 0.1.
float db_to_linear(float db) {
    if (!(db > -80.0f)) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

float linear_to_db(float linear) {
    if (!(linear > 0.0001f)) return -80.0f;
    return 20.0f * std::log10(linear);
}

// Integer division drops an incomplete last frame. 88200 bytes of 16-bit stereo are 22050 frames,
// one second at a rate of 22050.
double PcmStream::seconds() const {
    int frame = channels * (bits / 8);
    if (frame <= 0 || rate <= 0) return 0;
    return (double)(data.size() / (size_t)frame) / rate;
}

PcmStream::~PcmStream() {
    if (_chunk) Mix_FreeChunk(_chunk);
}

bool AudioDevice::open() {
    if (g_open) return true;
    // A failed attempt is remembered, so later players return at once without another log line.
    // close() forgets it only after a successful open.
    if (g_tried) return false;
    g_tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_line(std::string("[suara] perangkat suara tidak ada: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        log_line(std::string("[suara] perangkat suara tidak bisa dibuka: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    Mix_QuerySpec(&g_rate, &g_format, &g_channels);
    Mix_AllocateChannels(MAX_CHANNELS);
    g_players.assign(MAX_CHANNELS, nullptr);
    Mix_HookMusicFinished(on_music_finished);
    g_open = true;
    return true;
}

bool AudioDevice::is_open() { return g_open; }

void AudioDevice::close() {
    if (!g_open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_HookMusicFinished(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
    g_tried = false;
}

void AudioDevice::set_master_db(float db) {
    g_master_db = db;
    for (auto* p : g_players)
        if (p) p->_apply_volume();
    if (g_music_owner) g_music_owner->_apply_volume();
}

float AudioDevice::master_db() { return g_master_db; }

void AudioDevice::set_master_muted(bool muted) {
    g_muted = muted;
    set_master_db(g_master_db);
}

bool AudioDevice::master_muted() { return g_muted; }

void AudioDevice::pump() {
    if (g_music_ended.exchange(false) && g_music_owner) {
        MusicPlayer* m = g_music_owner;
        // _active drops before the signal goes out, so a listener can start the next track from
        // inside it without having its state overwritten here.
        if (m->_active && !m->_loop) {
            m->_active = false;
            m->finished.emit();
        }
    }
}

std::vector<uint8_t> AudioDevice::convert(const PcmStream& pcm) {
    std::vector<uint8_t> out;
    if (!g_open || pcm.data.empty() || (pcm.bits != 8 && pcm.bits != 16) || pcm.channels < 1 ||
        pcm.channels > 2 || pcm.rate < 1000 || pcm.rate > 384000)
        return out;
    SDL_AudioCVT cvt;
    SDL_AudioFormat src = pcm.bits == 8 ? AUDIO_S8 : AUDIO_S16LSB;
    int frame = pcm.channels * (pcm.bits / 8);
    size_t len = pcm.data.size() / (size_t)frame * (size_t)frame;
    if (len == 0 || len > (size_t)INT32_MAX / 16) return out;
    if (SDL_BuildAudioCVT(&cvt, src, (Uint8)pcm.channels, pcm.rate, g_format, (Uint8)g_channels, g_rate) < 0)
        return out;
    cvt.len = (int)len;
    // SDL converts in place, so the buffer is sized for the largest intermediate step first and
    // cut to the real length afterwards.
    out.resize(len * (size_t)std::max(1, cvt.len_mult));
    std::memcpy(out.data(), pcm.data.data(), len);
    if (cvt.needed) {
        cvt.buf = out.data();
        if (SDL_ConvertAudio(&cvt) != 0) return {};
        out.resize((size_t)cvt.len_cvt);
    }
    return out;
}

// ---- SoundPlayer ----

SoundPlayer::SoundPlayer() {
    if (!AudioDevice::open()) return;
    for (int i = 0; i < MAX_CHANNELS; ++i)
        if (!g_players[i]) {
            g_players[i] = this;
            _channel = i;
            break;
        }
    if (_channel < 0) log_line("[suara] semua kanal suara terpakai");
}

SoundPlayer::~SoundPlayer() {
    if (_channel >= 0 && g_open) {
        Mix_HaltChannel(_channel);
        g_players[_channel] = nullptr;
    }
}

void SoundPlayer::play(std::shared_ptr<const PcmStream> pcm) {
    if (_channel < 0 || !pcm) return;
    // The channel halts before _pcm is replaced, because that assignment can free the samples the
    // mixer is reading.
    Mix_HaltChannel(_channel);
    if (!pcm->_chunk) {
        pcm->_converted = AudioDevice::convert(*pcm);
        if (pcm->_converted.empty()) return;
        // The chunk points into _converted without copying it, so both live in the stream, and
        // later plays by other players reuse them.
        pcm->_chunk = Mix_QuickLoad_RAW(pcm->_converted.data(), (Uint32)pcm->_converted.size());
        if (!pcm->_chunk) return;
    }
    _pcm = std::move(pcm);
    _apply_volume();
    Mix_PlayChannel(_channel, _pcm->_chunk, 0);
}

void SoundPlayer::stop() {
    if (_channel >= 0) Mix_HaltChannel(_channel);
}

bool SoundPlayer::is_playing() const { return _channel >= 0 && Mix_Playing(_channel) != 0; }

void SoundPlayer::set_volume_db(float db) {
    _db = db;
    _apply_volume();
}

int SoundPlayer::mixer_level() const { return _channel >= 0 ? Mix_Volume(_channel, -1) : 0; }

void SoundPlayer::_apply_volume() const {
    if (_channel >= 0) Mix_Volume(_channel, mixer_volume(_db));
}

// ---- MusicPlayer ----

MusicPlayer::MusicPlayer() { AudioDevice::open(); }

MusicPlayer::~MusicPlayer() {
    stop();
    // stop() leaves the ownership in place and returns early without a track, so the global
    // pointer is cleared here.
    if (g_music_owner == this) g_music_owner = nullptr;
}

bool MusicPlayer::play_mp3(std::vector<uint8_t> bytes, bool loop) {
    stop();
    if (!g_open || bytes.empty()) return false;
    // The decoder reads from this memory while playing, so the bytes stay in the member until the
    // music is freed.
    _bytes = std::move(bytes);
    SDL_RWops* rw = SDL_RWFromConstMem(_bytes.data(), (int)std::min<size_t>(_bytes.size(), INT32_MAX));
    if (!rw) return false;
    _music = Mix_LoadMUSType_RW(rw, MUS_MP3, 1);
    if (!_music) {
        log_line(std::string("[suara] musik tidak bisa dibaca: ") + Mix_GetError());
        _bytes.clear();
        return false;
    }
    // Ownership is taken before the volume call, which does nothing for a player that is not the
    // owner.
    g_music_owner = this;
    _loop = loop;
    g_music_ended.store(false);
    _apply_volume();
    if (Mix_PlayMusic(_music, loop ? -1 : 1) != 0) {
        Mix_FreeMusic(_music);
        _music = nullptr;
        return false;
    }
    _active = true;
    return true;
}

void MusicPlayer::stop() {
    if (!_music) return;
    _active = false;
    if (g_music_owner == this) {
        Mix_HaltMusic();
        // Halting also runs the finished hook, so the flag is cleared after it; otherwise a manual
        // stop could pass for a track's natural end.
        g_music_ended.store(false);
    }
    Mix_FreeMusic(_music);
    _music = nullptr;
    _bytes.clear();
}

bool MusicPlayer::is_playing() const { return _music && g_music_owner == this && Mix_PlayingMusic() != 0; }

void MusicPlayer::set_volume_db(float db) {
    _db = db;
    _apply_volume();
}

void MusicPlayer::_apply_volume() const {
    if (g_open && g_music_owner == this) Mix_VolumeMusic(mixer_volume(_db));
}

}  // namespace mesin
