// The SDL_mixer back end of the audio sources.
//
// Each source that has played owns one mixer channel for as long as it lives,
// so stopping, pausing or changing the volume of one source never touches
// another. A channel's volume is the source volume times the listener volume.
// Clips are decoded once per path and shared through a weak cache; a source
// keeps the clip it is playing alive until it stops, so swapping its clip
// while a sound plays can never free samples the mixer is still reading.
// Without an audio device (AudioDevice::Open failed or was never called) clips
// still load as named, silent clips and every operation keeps its state, so
// the game runs the same, only mute.

#include "engine/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "engine/Element.h"
#include "engine/Files.h"

namespace tw {

struct AudioClipData {
    Mix_Chunk* chunk = nullptr;
};

namespace {

struct MixerState {
    bool open = false;
    bool reportedMissing = false;
    int freq = 0;
    Uint16 format = 0;
    int channels = 0;
    float listenerVolume = 1;
    std::vector<int> freeChannels;
    int allocated = 0;
    std::set<AudioSource*> sources;
    std::map<std::string, std::weak_ptr<AudioClip>> cache;
};

MixerState& State() {
    static MixerState s;
    return s;
}

int MixVolume(float sourceVolume) {
    float v = std::clamp(sourceVolume, 0.0f, 1.0f) * std::clamp(State().listenerVolume, 0.0f, 1.0f);
    return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
}

int TakeChannel() {
    auto& s = State();
    if (!s.freeChannels.empty()) {
        int c = s.freeChannels.back();
        s.freeChannels.pop_back();
        return c;
    }
    int c = s.allocated;
    s.allocated = Mix_AllocateChannels(s.allocated + 1);
    if (s.allocated <= c) {
        spdlog::error("audio: cannot allocate mixer channel {}: {}", c, Mix_GetError());
        return -1;
    }
    return c;
}

void ReleaseChannel(int channel) {
    if (channel < 0)
        return;
    auto& s = State();
    if (s.open)
        Mix_HaltChannel(channel);
    if (std::find(s.freeChannels.begin(), s.freeChannels.end(), channel) == s.freeChannels.end())
        s.freeChannels.push_back(channel);
}

float ChunkSeconds(const Mix_Chunk* chunk) {
    auto& s = State();
    int bytesPerFrame = SDL_AUDIO_BITSIZE(s.format) / 8 * s.channels;
    if (!chunk || bytesPerFrame <= 0 || s.freq <= 0)
        return 0;
    return static_cast<float>(chunk->alen) / static_cast<float>(bytesPerFrame) /
           static_cast<float>(s.freq);
}

}  // namespace

// --- clips -------------------------------------------------------------------

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    auto& s = State();
    if (auto it = s.cache.find(path); it != s.cache.end()) {
        if (auto live = it->second.lock())
            return live;
    }
    std::string file;
    for (const char* ext : {".ogg", ".wav"}) {
        file = Files::ResolveAsset(path + ext);
        if (!file.empty())
            break;
    }
    if (file.empty())
        return nullptr;

    auto clip = std::make_shared<AudioClip>();
    auto slash = path.find_last_of('/');
    clip->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    clip->data_ = std::make_unique<AudioClipData>();
    if (s.open) {
        std::string bytes, error;
        if (!Files::ReadFile(file, &bytes, &error)) {
            spdlog::error("audio: {}", error);
            return nullptr;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        clip->data_->chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!clip->data_->chunk) {
            spdlog::error("audio: cannot decode {}: {}", file, Mix_GetError());
            return nullptr;
        }
        clip->length_ = ChunkSeconds(clip->data_->chunk);
    }
    s.cache[path] = clip;
    return clip;
}

AudioClip::~AudioClip() {
    if (data_ && data_->chunk)
        Mix_FreeChunk(data_->chunk);
}

// --- sources -----------------------------------------------------------------

void AudioSource::Play() {
    auto& s = State();
    s.sources.insert(this);
    paused = false;
    playingClip = clip;
    playing = clip != nullptr;
    if (!clip || !s.open || !clip->data() || !clip->data()->chunk)
        return;
    if (channel < 0)
        channel = TakeChannel();
    if (channel < 0)
        return;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, clip->data()->chunk, loop ? -1 : 0) < 0) {
        spdlog::warn("audio: cannot play {}: {}", clip->name(), Mix_GetError());
        playing = false;
    }
}

void AudioSource::Stop() {
    if (channel >= 0 && State().open)
        Mix_HaltChannel(channel);
    playing = false;
    paused = false;
    playingClip.reset();
}

void AudioSource::Pause() {
    if (!isPlaying())
        return;
    if (channel >= 0 && State().open)
        Mix_Pause(channel);
    paused = true;
}

void AudioSource::UnPause() {
    if (!paused)
        return;
    if (channel >= 0 && State().open)
        Mix_Resume(channel);
    paused = false;
}

bool AudioSource::isPlaying() const {
    if (!playing || paused)
        return false;
    if (channel >= 0 && State().open)
        return Mix_Playing(channel) != 0;
    // Silent: a looping sound plays until stopped; a single shot is over at once.
    return loop && playingClip != nullptr;
}

void AudioSource::SetVolume(float v) {
    volume = v;
    State().sources.insert(this);
    if (channel >= 0 && State().open)
        Mix_Volume(channel, MixVolume(volume));
}

void AudioSource::Describe(FieldIO& io) {
    std::string path = clipPath;
    io.Field("clip", path);
    if (path != clipPath) {
        clipPath = path;
        clip = path.empty() ? nullptr : AudioClip::Load(path);
        if (!path.empty() && !clip)
            spdlog::warn("audio: clip {} is missing", path);
    }
    io.Field("volume", volume);
    io.Field("loop", loop);
    io.Field("playOnAwake", playOnAwake);
}

void AudioSource::OnEnable() {
    if (playOnAwake && !isPlaying())
        Play();
}

void AudioSource::OnDisable() {
    // An inactive source is silent, as on the engines the game was made for.
    if (playing)
        Stop();
}

void AudioSource::OnDestroy() {
    ReleaseChannel(channel);
    channel = -1;
    playing = false;
    playingClip.reset();
    State().sources.erase(this);
}

AudioSource::~AudioSource() {
    // A source destroyed without its element's OnDestroy (an engine torn down
    // early) must still give its channel back.
    if (channel >= 0)
        ReleaseChannel(channel);
    State().sources.erase(this);
}

void AudioSource::SetListenerVolume(float v) {
    auto& s = State();
    s.listenerVolume = std::clamp(v, 0.0f, 1.0f);
    if (!s.open)
        return;
    for (AudioSource* src : s.sources) {
        if (src->channel >= 0)
            Mix_Volume(src->channel, MixVolume(src->volume));
    }
}

float AudioSource::ListenerVolume() {
    return State().listenerVolume;
}

// --- device ------------------------------------------------------------------

bool AudioDevice::Open() {
    auto& s = State();
    if (s.open)
        return true;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (!s.reportedMissing)
            spdlog::warn("audio: no audio device ({}); the game runs silently", SDL_GetError());
        s.reportedMissing = true;
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (!s.reportedMissing)
            spdlog::warn("audio: no audio device ({}); the game runs silently", Mix_GetError());
        s.reportedMissing = true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_QuerySpec(&s.freq, &s.format, &s.channels);
    s.allocated = Mix_AllocateChannels(0);
    s.freeChannels.clear();
    s.open = true;
    // Clips loaded silently before the device opened are dropped from the
    // cache so the next Load decodes them.
    s.cache.clear();
    return true;
}

void AudioDevice::Close() {
    auto& s = State();
    if (!s.open)
        return;
    Mix_HaltChannel(-1);
    for (AudioSource* src : s.sources) {
        src->channel = -1;
        src->playing = false;
        src->playingClip.reset();
    }
    // Decoded samples are freed with their clips; the cache forgets them so a
    // reopened device decodes again.
    s.cache.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
    s.allocated = 0;
    s.freeChannels.clear();
}

bool AudioDevice::IsOpen() {
    return State().open;
}

}  // namespace tw
