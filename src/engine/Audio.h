#pragma once
// Audio playback: clips loaded by path ("Sound/CorrectOperation"), played by
// AudioSource components, one mixer channel per source. The SDL_mixer back end
// plays them; without an audio device everything runs silently.

#include <memory>
#include <string>

#include "engine/Component.h"

namespace tw {

struct AudioClipData;

/// A loaded sound; shared while anything uses it.
class AudioClip {
public:
    /// Loads "Sound/Name" (the file Sound/Name.ogg or .wav under the assets); null when missing.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    const std::string& name() const { return name_; }
    float length() const { return length_; }
    AudioClipData* data() const { return data_.get(); }
    ~AudioClip();

    std::string name_;
    float length_ = 0;
    std::unique_ptr<AudioClipData> data_;
};

class AudioSource : public Component {
public:
    TW_COMPONENT(AudioSource)
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    void SetVolume(float v);

    ~AudioSource() override;
    void Describe(FieldIO& io) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Volume of everything (the listener).
    static void SetListenerVolume(float v);
    static float ListenerVolume();

    int channel = -1;  ///< back end state
    bool paused = false;
    bool playing = false;
    std::string clipPath;                    ///< the path the layout named
    std::shared_ptr<AudioClip> playingClip;  ///< kept alive while it sounds
};

/// The mixer back end; absent (silent) until the runtime opens it.
class AudioDevice {
public:
    static bool Open();  ///< false (and one log line) when there is no device
    static void Close();
    static bool IsOpen();
};

}  // namespace tw
