// Audio sources on the mixer (SDL_AUDIODRIVER=dummy in the tests) and in the
// silent mode of a machine without an audio device.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/Element.h"
#include "engine/Engine.h"

namespace tw {
namespace {

// Opens the audio device for each test and closes it afterwards, so no test inherits channels from
// another.
class MixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already chosen in the environment. It has to be set
        // before Open, because SDL picks its driver when audio starts.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_TRUE(AudioDevice::Open());
    }
    void TearDown() override {
        // The listener volume is static and scales all sources, so a changed value would carry
        // over into the next test.
        AudioSource::SetListenerVolume(1);
        AudioDevice::Close();
    }
};

TEST_F(MixerAudio, ClipsLoadOnceAndKnowTheirLength) {
    auto chime = AudioClip::Load("Sound/CorrectOperation");
    ASSERT_NE(chime, nullptr);
    EXPECT_EQ(chime->name(), "CorrectOperation");
    EXPECT_NEAR(chime->length(), 0.87f, 0.05f);
    // Compares pointers: a second Load while the first clip is held returns the same object.
    EXPECT_EQ(AudioClip::Load("Sound/CorrectOperation"), chime);
    auto music = AudioClip::Load("Sound/BGM");
    ASSERT_NE(music, nullptr);
    EXPECT_GE(music->length(), 20.0f);
    EXPECT_EQ(AudioClip::Load("Sound/NoSuchClip"), nullptr);
    // A name that climbs out of the folder gets null, just like an unknown clip.
    EXPECT_EQ(AudioClip::Load("Sound/../../etc/passwd"), nullptr);
}

TEST_F(MixerAudio, PlayPauseResumeAndStopChangeWhatIsPlaying) {
    Engine engine;
    auto* source = engine.Root()->CreateChild("music")->AddComponent<AudioSource>();
    source->clip = AudioClip::Load("Sound/BGM");
    // Looping rules out that the clip ends by itself, so each change below comes from the call
    // before it.
    source->loop = true;
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(MixerAudio, EachSourceHasItsOwnChannelAndVolume) {
    Engine engine;
    auto* a = engine.Root()->CreateChild("a")->AddComponent<AudioSource>();
    auto* b = engine.Root()->CreateChild("b")->AddComponent<AudioSource>();
    a->clip = b->clip = AudioClip::Load("Sound/BGM");
    a->loop = b->loop = true;
    a->Play();
    b->Play();
    ASSERT_GE(a->channel, 0);
    ASSERT_GE(b->channel, 0);
    EXPECT_NE(a->channel, b->channel);
    a->SetVolume(0.5f);
    // A volume of -1 only asks for the current value. The mixer's scale ends at 128, so 0.5 reads
    // as 64.
    EXPECT_EQ(Mix_Volume(a->channel, -1), 64);
    EXPECT_EQ(Mix_Volume(b->channel, -1), 128);
    AudioSource::SetListenerVolume(0.5f);
    // Source and listener volumes multiply, also for channels already playing: 0.5 * 0.5 * 128 =
    // 32.
    EXPECT_EQ(Mix_Volume(a->channel, -1), 32);
    EXPECT_EQ(Mix_Volume(b->channel, -1), 64);
    b->Stop();
    EXPECT_TRUE(a->isPlaying());
}

TEST_F(MixerAudio, ADestroyedSourceGivesItsChannelBack) {
    Engine engine;
    Element* e = engine.Root()->CreateChild("fx");
    auto* s = e->AddComponent<AudioSource>();
    s->clip = AudioClip::Load("Sound/BGM");
    s->loop = true;
    s->Play();
    // Kept as a number because the source no longer exists when the channel is checked.
    int channel = s->channel;
    ASSERT_GE(channel, 0);
    Element::Destroy(e);
    // The destruction is given one engine step to take effect before the channel is looked at.
    engine.Step(1.0f / 60);
    EXPECT_EQ(Mix_Playing(channel), 0);
    auto* next = engine.Root()->CreateChild("next")->AddComponent<AudioSource>();
    next->clip = AudioClip::Load("Sound/UniversalBtnClick");
    next->Play();
    // No other source is playing, so the freed channel is the one handed out again.
    EXPECT_EQ(next->channel, channel);
}

TEST_F(MixerAudio, SwappingTheClipWhilePlayingKeepsTheOldOneAliveUntilStopped) {
    Engine engine;
    auto* s = engine.Root()->CreateChild("fx")->AddComponent<AudioSource>();
    s->clip = AudioClip::Load("Sound/CowCry");
    // A weak pointer watches the clip's lifetime without extending it.
    std::weak_ptr<AudioClip> cow = s->clip;
    s->Play();
    s->clip = AudioClip::Load("Sound/SheepCall");
    EXPECT_FALSE(cow.expired());  // still sounding
    s->Play();
    // Playing the new clip lets go of the old one. That it expires also shows that Load keeps no
    // owning reference to the clips it has handed out.
    EXPECT_TRUE(cow.expired());
}

// A plain TEST, since MixerAudio would open the device. Without one the source keeps track of
// playing by itself: a looping clip counts as playing until it is paused or stopped.
TEST(SilentAudio, WithoutADeviceEverythingRunsAndKeepsItsState) {
    AudioDevice::Close();
    ASSERT_FALSE(AudioDevice::IsOpen());
    Engine engine;
    auto* s = engine.Root()->CreateChild("music")->AddComponent<AudioSource>();
    s->clip = AudioClip::Load("Sound/BGM");
    ASSERT_NE(s->clip, nullptr);  // named, silent
    s->loop = true;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    s->UnPause();
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    s->loop = false;
    s->clip = AudioClip::Load("Sound/UniversalBtnClick");
    s->Play();  // a single shot is over at once when nothing can be heard
    EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace tw
