// The audio service. Set-up runs once, the first time the service is enabled:
// it builds the spare-source pool from a template object, fills the clip
// dictionary and lists every source under the service in child order, so
// index 0 is the music source and index 1 the effect source of the scene.
//
// Fades are routines of the service named "fade"; every PlayAudio stops them,
// so a fade interrupted by an effect stays at the volume it had reached.

#include "audio/AudioManager.h"

#include <optional>

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Trace.h"

namespace tw {

namespace {

// Does not own the service. The first service created sets it, and that service's OnDestroy or
// ResetInstance clears it.
AudioManager* gInstance = nullptr;
// Volume change per second: a fade from 1 down to 0 takes about 5 seconds.
constexpr float kFadeRate = 0.2f;
constexpr const char* kFadeRoutine = "fade";

// Without a current engine the step is 0, so a running fade holds its level and waits.
float FrameTime() {
    Engine* engine = Engine::Current();
    return engine ? engine->DeltaTime() : 0.0f;
}

}  // namespace

// --- pool ---------------------------------------------------------------------------

AudioObjectPool::AudioObjectPool(Element* templ, Element* parentElement, int count)
    : templateObject(templ), parent(parentElement) {
    // Each call clones through templateObject and parent, so both must be set before this loop;
    // the initializer list does that.
    for (int i = 0; i < count; ++i) {
        AllLocateInstance();
    }
}

// Takes spares from the front and drops entries whose element no longer exists. The pool is not
// grown on demand: when it is empty the caller gets null and must cope with it.
Element* AudioObjectPool::GetInstance() {
    while (!pool.empty()) {
        Element* e = pool.front().get();
        pool.pop_front();
        if (e) {
            e->SetActive(true);
            return e;
        }
    }
    spdlog::warn("AudioObjectPool: no spare audio source left");
    return nullptr;
}

// The object goes to the back, so the spare that has rested longest is handed out next. Nothing
// looks for duplicates: release an object once per GetInstance, or two callers could later receive
// the same one.
void AudioObjectPool::ReleaseInstance(Element* object) {
    if (!object) {
        return;
    }
    object->SetActive(false);
    pool.emplace_back(object);
}

// The copy is already queued as a spare when it is returned, so a caller that wants one to use
// should go through GetInstance instead. Null when the template or the parent is gone.
Element* AudioObjectPool::AllLocateInstance() {
    Element* templ = templateObject.get();
    Element* under = parent.get();
    if (!templ || !under) {
        spdlog::error("AudioObjectPool: no template or parent to clone a source from");
        return nullptr;
    }
    Element* copy = templ->Clone(under);
    copy->SetActive(false);
    pool.emplace_back(copy);
    return copy;
}

// --- service ------------------------------------------------------------------------

AudioManager* AudioManager::Instance() {
    return gInstance;
}

// Only forgets the service; the object itself is not destroyed.
void AudioManager::ResetInstance() {
    gInstance = nullptr;
}

void AudioManager::Describe(FieldIO& io) {
    io.Field("audioList", audioList);
    io.Field("initAudioPrefabcount", initAudioPrefabcount);
}

void AudioManager::OnCreate() {
    if (gInstance && gInstance != this) {
        spdlog::warn("AudioManager: a second audio service on {} is ignored", element()->Path());
        return;
    }
    gInstance = this;
}

// The comparison keeps an ignored second service from clearing the pointer to the first.
void AudioManager::OnDestroy() {
    if (gInstance == this) {
        gInstance = nullptr;
    }
}

// Enabling the service again keeps its pool, clips and source list. A second SetUp would add
// another template and another set of copies below the service.
void AudioManager::OnEnable() {
    if (!setUp_) {
        setUp_ = true;
        SetUp();
    }
}

void AudioManager::SetUp() {
    Element* self = element();
    std::shared_ptr<Element> templ = Element::Create("AudioObjectPool");
    auto* source = templ->AddComponent<AudioSource>();
    source->playOnAwake = false;

    // The copies go under the service first, then the template itself, hidden.
    Element* placed = self->AddChild(templ);
    placed->SetActive(false);
    // Move the template behind its copies once they exist.
    audioObjectPool = AudioObjectPool(placed, self, std::max(0, initAudioPrefabcount));
    // This must come before the source list is built, because positions in that list are the
    // indexes callers use. With two scene sources and a count of 3, the copies take 2 to 4 and the
    // template 5.
    placed->SetAsLastSibling();

    std::string missing;
    for (const std::string& name : audioList) {
        if (audioDic.count(name)) {
            spdlog::warn("AudioManager: clip {} is listed twice; the first entry is kept", name);
            continue;
        }
        std::shared_ptr<AudioClip> clip = AudioClip::Load("Sound/" + name);
        if (!clip) {
            missing += missing.empty() ? name : ", " + name;
        }
        // A missing clip keeps its name: the game asks for it as usual and nothing is heard.
        audioDic.emplace(name, std::move(clip));
    }
    if (!missing.empty()) {
        spdlog::warn("AudioManager: no clip under Sound/ for {}; they play silently", missing);
    }

    allAudioSource_.clear();
    // A snapshot: children added or moved later do not change the indexes.
    for (const auto& child : self->Children()) {
        allAudioSource_.emplace_back(child.get());
    }
    if (allAudioSource_.size() < 2 + static_cast<size_t>(std::max(0, initAudioPrefabcount))) {
        spdlog::warn("AudioManager: expected a music and an effect source under {}", self->Path());
    }
}

// Checks the same bounds as Source but logs a bad index, so the public calls use it first to make
// a caller's mistake visible.
bool AudioManager::ValidIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= allAudioSource_.size()) {
        spdlog::error("AudioManager: no source at position {} (there are {})", index,
                      allAudioSource_.size());
        return false;
    }
    return true;
}

// Null for an index out of range, for an element that has since gone and for one without an
// AudioSource; callers take null as nothing to do.
AudioSource* AudioManager::Source(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= allAudioSource_.size()) {
        return nullptr;
    }
    Element* e = allAudioSource_[static_cast<size_t>(index)].get();
    return e ? e->GetComponent<AudioSource>() : nullptr;
}

void AudioManager::PlayAudio(SoundsEffect sound) {
    PlayAudio(1, std::string(SoundName(sound)));
}

// Passing no volume keeps the one the source has, so an effect closed by CloseAllAudio stays
// silent here.
void AudioManager::PlayAudio(int index, const std::string& audioName) {
    Play(index, audioName, std::nullopt, false);
}

void AudioManager::PlayAudio(int index, const std::string& audioName, float volume, bool isLoop) {
    Play(index, audioName, volume, isLoop);
}

// Shared path of the PlayAudio overloads. A bad index, mute or a lost source returns before
// anything changes, so a running fade goes on in those cases.
void AudioManager::Play(int index, const std::string& audioName, std::optional<float> volume,
                        bool isLoop) {
    if (!ValidIndex(index) || isMute_) {
        return;
    }
    AudioSource* source = Source(index);
    if (!source) {
        return;
    }
    // Comes before the name lookup, so even an unknown name ends the fades, while the source keeps
    // its present clip and state.
    StopAllRoutines();
    auto it = audioDic.find(audioName);
    if (it == audioDic.end()) {
        return;
    }
    // StopBGM and CloseAllAudio leave elements inactive, so the source is switched on again before
    // it plays.
    source->element()->SetActive(true);
    source->loop = isLoop;
    source->clip = it->second;
    if (volume) {
        source->SetVolume(*volume);
    }
    if (source->isPlaying()) {
        source->Stop();
    }
    source->Play();
    // The trace lists what the player hears: closed effects play at volume 0.
    if (source->volume > 0) {
        Trace::Emit("sound", audioName);
    }
}

// Unlike Play, this does not check for mute and leaves fades running. Music started while muted is
// silenced by the listener volume alone, so it can be heard once mute ends. The source keeps its
// own volume.
void AudioManager::PlayBGM() {
    auto it = audioDic.find(std::string(SoundName(SoundsEffect::BGM)));
    AudioSource* music = bgAudioSource();
    if (it == audioDic.end() || !music) {
        return;
    }
    music->element()->SetActive(true);
    music->clip = it->second;
    if (music->isPlaying()) {
        music->Stop();
    }
    music->loop = true;
    music->Play();
}

// Follows the steps of PlayBGM for any name in the dictionary; an unknown name leaves the current
// music untouched.
void AudioManager::PlayBGMAudio(const std::string& audioNme) {
    auto it = audioDic.find(audioNme);
    AudioSource* music = bgAudioSource();
    if (it == audioDic.end() || !music) {
        return;
    }
    if (Element* first = element()->Child(0)) {
        first->SetActive(true);
    }
    music->element()->SetActive(true);
    music->clip = it->second;
    if (music->isPlaying()) {
        music->Stop();
    }
    music->loop = true;
    music->Play();
}

// The clip stays assigned, but the element is left inactive and looping is off; PlayBGM and
// PlayBGMAudio turn both on again.
void AudioManager::StopBGM() {
    AudioSource* music = bgAudioSource();
    if (!music) {
        return;
    }
    music->element()->SetActive(false);
    music->Stop();
    music->loop = false;
}

// Starts at 1 to spare the music source. The zero volume is what lasts: a later PlayAudio without
// a volume reactivates the element, yet stays silent and emits no trace line until OpenAllAudio or
// an explicit volume raises it.
void AudioManager::CloseAllAudio() {
    for (size_t i = 1; i < allAudioSource_.size(); ++i) {
        if (AudioSource* s = Source(static_cast<int>(i))) {
            s->Stop();
            s->element()->SetActive(false);
            s->SetVolume(0);
        }
    }
}

// Restores activity and full volume, replacing any level set earlier. It does not call Play, so
// effects stopped by CloseAllAudio are not started again here.
void AudioManager::OpenAllAudio() {
    for (size_t i = 1; i < allAudioSource_.size(); ++i) {
        if (AudioSource* s = Source(static_cast<int>(i))) {
            s->element()->SetActive(true);
            s->SetVolume(1);
        }
    }
}

void AudioManager::PauseAudio(int index) {
    if (ValidIndex(index)) {
        if (AudioSource* s = Source(index)) {
            s->Pause();
        }
    }
}

void AudioManager::ResumeAudio(int index) {
    if (ValidIndex(index)) {
        if (AudioSource* s = Source(index)) {
            s->UnPause();
        }
    }
}

void AudioManager::StopAudio(int index) {
    if (ValidIndex(index)) {
        if (AudioSource* s = Source(index)) {
            s->Stop();
        }
    }
}

// The name is taken by value because the coroutine outlives the call that starts it, and a
// reference could dangle after the first suspension. An unknown name or a lost source ends the
// routine before the source is touched.
Routine AudioManager::AudioFadeIn(int index, std::string audioName, bool isLoop) {
    float level = 0;
    auto it = audioDic.find(audioName);
    if (it == audioDic.end()) {
        co_return;
    }
    AudioSource* source = Source(index);
    if (!source) {
        co_return;
    }
    source->element()->SetActive(true);
    source->clip = it->second;
    source->SetVolume(0);
    source->loop = isLoop;
    spdlog::debug("zhi 0");
    if (source->isPlaying()) {
        source->Stop();
    }
    source->Play();
    source->SetVolume(0);
    // The element may be destroyed between frames, so the loop holds a reference it can test and
    // fetches the component again each time instead of keeping the raw pointer.
    ElementRef sourceElement(source->element());
    while (true) {
        AudioSource* s = sourceElement ? sourceElement->GetComponent<AudioSource>() : nullptr;
        if (!s) {
            co_return;
        }
        level += FrameTime() * kFadeRate;
        s->SetVolume(level);
        // The last bit is a jump to exactly 1. At 60 frames a second each step adds about 0.0033,
        // so this is reached after roughly 294 frames, or 4.9 seconds.
        if (level >= 0.98f) {
            s->SetVolume(1);
            co_return;
        }
        co_await NextFrame{};
    }
}

// Starts from the present volume, so the length varies: from 0.5 it takes about 2.5 seconds. A
// source already at 0 is left as it is, without a Stop.
Routine AudioManager::AudioFadedOut(int index) {
    AudioSource* source = Source(index);
    if (!source || source->volume <= 0) {
        co_return;
    }
    float level = source->volume;
    ElementRef sourceElement(source->element());
    while (true) {
        AudioSource* s = sourceElement ? sourceElement->GetComponent<AudioSource>() : nullptr;
        if (!s) {
            co_return;
        }
        level -= FrameTime() * kFadeRate;
        s->SetVolume(level);
        // The last step can pass below 0, so the volume is set to exactly 0 before the source
        // stops.
        if (level <= 0) {
            s->SetVolume(0);
            s->Stop();
            co_return;
        }
        co_await NextFrame{};
    }
}

// The index is checked here because AudioFadeIn itself ends silently on a bad one.
void AudioManager::StartAudioFadeIn(int index, const std::string& audioName, bool isLoop) {
    if (ValidIndex(index)) {
        StartRoutine(kFadeRoutine, AudioFadeIn(index, audioName, isLoop));
    }
}

void AudioManager::StartAudioFadedOut(int index) {
    if (ValidIndex(index)) {
        StartRoutine(kFadeRoutine, AudioFadedOut(index));
    }
}

// Works on the listener, so sources keep their own volumes and go on playing unheard; Play also
// refuses new sounds while the flag is set.
void AudioManager::SetIsMute(bool mute) {
    isMute_ = mute;
    if (mute) {
        tempVolume = AudioSource::ListenerVolume();
        AudioSource::SetListenerVolume(0);
    } else {
        AudioSource::SetListenerVolume(tempVolume);
    }
}

// Values outside 0 to 1 are clamped, so 1.5 becomes 1. While muted only the scale is stored, since
// writing the listener volume would make the sound audible again.
void AudioManager::SetVolumeScale(float volume) {
    volumeScale_ = std::clamp(volume, 0.0f, 1.0f);
    if (!isMute_) {
        AudioSource::SetListenerVolume(volumeScale_);
    }
}

// Brings a source back to a blank state: stopped, not looping, full volume, no clip, and the name
// SetUp gives the template. It neither deactivates the element nor puts it back in the pool.
void AudioManager::InitAudioSource(AudioSource* audioSource) {
    if (!audioSource) {
        return;
    }
    if (audioSource->isPlaying()) {
        audioSource->Stop();
    }
    audioSource->playOnAwake = false;
    audioSource->loop = false;
    audioSource->SetVolume(1);
    audioSource->clip.reset();
    audioSource->element()->SetName("AudioObjectPool");
}

// Ends the fades at the volume they have reached; the sources themselves are not stopped.
void AudioManager::Destroy() {
    StopAllRoutines();
}

// --- controller ---------------------------------------------------------------------

void AudioController::Describe(FieldIO& io) {
    io.Field("BGAudioSource", BGAudioSource);
    io.Field("OtherAudioSource", OtherAudioSource);
}

// Looked up on every call, so a reference that is unset or whose element has no AudioSource gives
// null, and the methods below then do nothing.
AudioSource* AudioController::Other() const {
    return OtherAudioSource ? OtherAudioSource->GetComponent<AudioSource>() : nullptr;
}

AudioSource* AudioController::Background() const {
    return BGAudioSource ? BGAudioSource->GetComponent<AudioSource>() : nullptr;
}

void AudioController::SetPlaySource(AudioSourceType type) {
    SetPlaySourceByName(std::string(SoundName(type)));
}

// Loads the clip itself instead of using the service's dictionary, and checks neither mute nor
// volume, so the trace line is emitted even when the source is silent. A missing clip leaves the
// previous one assigned.
void AudioController::SetPlaySourceByName(const std::string& sourceName) {
    AudioSource* other = Other();
    if (!other) {
        return;
    }
    std::shared_ptr<AudioClip> clip = AudioClip::Load("Sound/" + sourceName);
    if (!clip) {
        spdlog::warn("AudioController: clip Sound/{} is missing", sourceName);
        return;
    }
    other->clip = std::move(clip);
    other->Play();
    Trace::Emit("sound", sourceName);
}

// The setting stays on the source for later clips, as SetPlaySourceByName does not reset it.
void AudioController::IsLoopSource(bool loop) {
    if (AudioSource* other = Other()) {
        other->loop = loop;
    }
}

void AudioController::SetStopSource() {
    if (AudioSource* other = Other()) {
        other->Stop();
    }
}

// Plays whatever clip the background source already holds; the controller does not assign one.
void AudioController::PlayBGSource() {
    if (AudioSource* bg = Background()) {
        bg->Play();
    }
}

void AudioController::PauseBGSource() {
    if (AudioSource* bg = Background()) {
        bg->Pause();
    }
}

}  // namespace tw
