#pragma once
// The audio service: background music on source 0, effects on source 1, spare
// sources from a small pool. It sits on an element of the first scene whose
// first two children carry the music and effect sources; the clips it knows
// are the names listed in `audioList` ("Sound/" + name).
//
// Every effect played where it can be heard (its source not at volume 0, as
// after CloseAllAudio) emits the trace line "sound NAME". Main thread only.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/SoundsEffect.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Routine.h"

namespace tw {

/// Inactive copies of a template source object, handed out first in, first out.
class AudioObjectPool {
public:
    AudioObjectPool() = default;
    AudioObjectPool(Element* templateObject, Element* parent, int count);

    /// The oldest pooled object, activated; null (logged) when the pool is empty: it never
    /// grows by itself.
    Element* GetInstance();
    /// Deactivates the object and puts it back at the end of the pool.
    void ReleaseInstance(Element* object);
    /// A new inactive clone of the template under the parent, added to the pool.
    Element* AllLocateInstance();
    size_t Count() const { return pool.size(); }

    ElementRef templateObject;
    ElementRef parent;
    std::deque<ElementRef> pool;
};

class AudioManager : public Component {
public:
    TW_COMPONENT(AudioManager)

    /// The service of this game, or null when there is none.
    static AudioManager* Instance();
    /// Forgets the service (a fresh game context).
    static void ResetInstance();

    /// Clip names prepared in the scene; each is loaded from "Sound/" + name.
    std::vector<std::string> audioList;
    int initAudioPrefabcount = 2;
    float tempVolume = 1;
    std::map<std::string, std::shared_ptr<AudioClip>> audioDic;
    AudioObjectPool audioObjectPool;

    // --- the operations of the service ------------------------------------------------
    /// Plays the effect once on source 1.
    void PlayAudio(SoundsEffect sound);
    void PlayAudio(int index, const std::string& audioName);
    void PlayAudio(int index, const std::string& audioName, float volume, bool isLoop);
    /// The clip "BGM" on the music source, looping, from its beginning.
    void PlayBGM();
    void PlayBGMAudio(const std::string& audioNme);
    void StopBGM();
    /// Silences every source except the music source; OpenAllAudio undoes it.
    void CloseAllAudio();
    void OpenAllAudio();
    void PauseAudio(int index);
    void ResumeAudio(int index);
    void StopAudio(int index);
    /// A frame-stepped task that starts the clip silent and raises it by 0.2 per second.
    Routine AudioFadeIn(int index, std::string audioName, bool isLoop);
    /// A frame-stepped task that lowers source index by 0.2 per second and stops it.
    Routine AudioFadedOut(int index);
    /// Runs the fades on this service (their names are "fade"; any PlayAudio stops them).
    void StartAudioFadeIn(int index, const std::string& audioName, bool isLoop);
    void StartAudioFadedOut(int index);

    bool IsMute() const { return isMute_; }
    void SetIsMute(bool mute);
    float VolumeScale() const { return volumeScale_; }
    void SetVolumeScale(float volume);

    /// Resets a source for reuse: stopped, not playing by itself, no loop, volume 1, no clip.
    static void InitAudioSource(AudioSource* audioSource);
    /// Stops every running fade.
    void Destroy();

    /// Every source under the service, in child order (music first, effects second).
    size_t SourceCount() const { return allAudioSource_.size(); }
    /// Source index, or null when it is missing or out of range.
    AudioSource* Source(int index) const;
    AudioSource* bgAudioSource() const { return Source(0); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Describe(FieldIO& io) override;

private:
    void SetUp();
    bool ValidIndex(int index) const;
    /// Plays audioName once (or looping) on source index; a volume, when given, is set first.
    void Play(int index, const std::string& audioName, std::optional<float> volume, bool isLoop);

    bool isMute_ = false;
    float volumeScale_ = 1;
    bool setUp_ = false;
    std::vector<ElementRef> allAudioSource_;
};

/// Plays clips by resource path on two sources of its own; nothing in the game calls it
/// after start-up.
class AudioController : public Component {
public:
    TW_COMPONENT(AudioController)
    ElementRef BGAudioSource;
    ElementRef OtherAudioSource;

    void SetPlaySource(AudioSourceType type);
    void SetPlaySourceByName(const std::string& sourceName);
    void IsLoopSource(bool loop);
    void SetStopSource();
    void PlayBGSource();
    void PauseBGSource();

    void Describe(FieldIO& io) override;

private:
    AudioSource* Other() const;
    AudioSource* Background() const;
};

}  // namespace tw
