// The audio service: set-up of its sources, effects, music, closing and opening the
// effects, fades, mute and volume, and the spare-source pool. Runs without an audio
// device: sources keep their state, nothing is heard.

#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "spine/GameContext.h"
#include "unit/spine/spine_fixture.h"

namespace tw::test {
namespace {

// Builds a small audio service for each test: a Music and an Effect source under one element, with
// the manager beside them and four clip names. The tests drive the manager and read the sources'
// own fields, since no sound can be checked. The instance and the listener volume are shared by
// the whole process, so both are reset before and after each test. Fades need time to pass, which
// the tests do with Seconds.
class Audio : public SpineTest {
protected:
    Audio() {
        RegisterEngineComponents();
        RegisterCoreComponents();  // the pool clones sources by their registered type
        AudioManager::ResetInstance();
        AudioSource::SetListenerVolume(1);
        service = engine.Root()->CreateChild("AudioManager");
        // The element stays inactive while it is put together, because set-up runs when it is
        // activated and needs both sources and audioList in place by then.
        service->SetActive(false);
        // Music is created before Effect, which makes them sources 0 and 1, the numbers that the
        // tests pass to PlayAudio and the fades.
        music = service->CreateChild("Music")->AddComponent<AudioSource>();
        effect = service->CreateChild("Effect")->AddComponent<AudioSource>();
        audio = service->AddComponent<AudioManager>();
        audio->audioList = {"BGM", "CorrectOperation", "OperationFailed", "UniversalBtnClick"};
        service->SetActive(true);
    }
    ~Audio() override {
        AudioManager::ResetInstance();
        AudioSource::SetListenerVolume(1);
    }
    Element* service = nullptr;
    AudioSource* music = nullptr;
    AudioSource* effect = nullptr;
    AudioManager* audio = nullptr;
};

// The five sources are Music, Effect, two pool copies and the template they are cloned from, in
// that order.
TEST_F(Audio, SetUpListsSceneSourcesThenPoolCopiesThenTheTemplate) {
    EXPECT_EQ(AudioManager::Instance(), audio);
    ASSERT_EQ(audio->SourceCount(), 5u);
    EXPECT_EQ(audio->Source(0), music);
    EXPECT_EQ(audio->Source(1), effect);
    EXPECT_EQ(audio->bgAudioSource(), music);
    for (int i = 2; i < 5; ++i) {
        Element* e = audio->Source(i)->element();
        EXPECT_EQ(e->Name(), "AudioObjectPool");
        EXPECT_FALSE(e->ActiveSelf());
        EXPECT_FALSE(audio->Source(i)->playOnAwake);
    }
    // Only the two copies can be handed out. The template is the last source in the list but is
    // not counted by the pool.
    EXPECT_EQ(audio->audioObjectPool.Count(), 2u);
    EXPECT_EQ(audio->audioObjectPool.templateObject.get(), audio->Source(4)->element());
    EXPECT_EQ(audio->audioDic.size(), 4u);
    // Enabling again does not set up twice.
    service->SetActive(false);
    // A second set-up would add the pool sources again and raise the count above five.
    service->SetActive(true);
    EXPECT_EQ(audio->SourceCount(), 5u);
}

TEST_F(Audio, AnEffectPlaysOnceOnTheEffectSourceAndIsTraced) {
    audio->PlayAudio(SoundsEffect::CorrectOperation);
    ASSERT_NE(effect->clip, nullptr);
    EXPECT_EQ(effect->clip->name(), "CorrectOperation");
    EXPECT_FALSE(effect->loop);
    EXPECT_TRUE(Traced("sound CorrectOperation"));

    // Clearing the trace lets the checks below show that a call played nothing. The unchanged clip
    // shows that the source was not touched either.
    trace.clear();
    audio->PlayAudio(SoundsEffect::CowCry);  // not among the scene's clips
    audio->PlayAudio(9, "BGM");              // no such source
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(effect->clip->name(), "CorrectOperation");

    // While muted, an effect is dropped and not kept for later: neither the trace nor the clip
    // changes.
    audio->SetIsMute(true);
    audio->PlayAudio(SoundsEffect::OperationFailed);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(effect->clip->name(), "CorrectOperation");
}

TEST_F(Audio, TheFourArgumentFormSetsVolumeAndLooping) {
    audio->PlayAudio(1, "OperationFailed", 0.4f, true);
    EXPECT_FLOAT_EQ(effect->volume, 0.4f);
    EXPECT_TRUE(effect->loop);
    EXPECT_TRUE(effect->isPlaying());
}

TEST_F(Audio, ClosingEffectsLeavesTheMusicAndClosedEffectsStaySilent) {
    audio->PlayBGM();
    ASSERT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);
    audio->CloseAllAudio();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume, 1);
    EXPECT_FALSE(effect->element()->ActiveSelf());
    EXPECT_FLOAT_EQ(effect->volume, 0);

    // Closing is a lasting state. A new effect still sets its clip and reactivates the source, but
    // at volume 0 until OpenAllAudio raises it.
    audio->PlayAudio(SoundsEffect::CorrectOperation);
    EXPECT_TRUE(effect->element()->ActiveSelf()) << "playing reactivates the source";
    EXPECT_FLOAT_EQ(effect->volume, 0) << "but nothing is heard";
    audio->OpenAllAudio();
    EXPECT_FLOAT_EQ(effect->volume, 1);
    EXPECT_EQ(effect->clip->name(), "CorrectOperation");

    audio->StopBGM();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(music->loop);
    EXPECT_FALSE(music->element()->ActiveSelf());
}

TEST_F(Audio, AFadeInTakesAboutFiveSecondsAndAnyEffectStopsIt) {
    audio->StartAudioFadeIn(0, "BGM", true);
    // Half of the five seconds gives half the volume. The next two waits check 4.8 s, still below
    // 1, and 5.0 s, where it is full.
    Seconds(2.5f);
    EXPECT_NEAR(music->volume, 0.5f, 0.02f);
    EXPECT_TRUE(music->loop);
    Seconds(2.3f);
    EXPECT_LT(music->volume, 1);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(music->volume, 1);

    music->SetVolume(0.3f);
    audio->StartAudioFadeIn(0, "BGM", true);
    Seconds(1);
    // The effect plays on another source, yet it must stop the fade of the music. A fade still
    // running would raise the volume by about 0.2 in the next second.
    float reached = music->volume;
    audio->PlayAudio(SoundsEffect::UniversalBtnClick);
    Seconds(1);
    EXPECT_FLOAT_EQ(music->volume, reached);
}

TEST_F(Audio, AFadeOutStopsTheSourceButASilentSourceIsLeftAlone) {
    audio->PlayBGM();
    audio->StartAudioFadedOut(0);
    // Checks both sides of the end: still audible and playing after 4.9 s, silent and stopped
    // after 5.1 s.
    Seconds(4.9f);
    EXPECT_GT(music->volume, 0);
    EXPECT_TRUE(music->isPlaying());
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(music->volume, 0);
    EXPECT_FALSE(music->isPlaying());

    audio->PlayBGM();
    // At volume 0 there is nothing to fade, so the call does nothing and the source goes on
    // playing.
    music->SetVolume(0);
    audio->StartAudioFadedOut(0);
    Seconds(0.5f);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(Audio, MuteRemembersTheVolumeAndVolumeScaleIsClamped) {
    audio->SetVolumeScale(1.7f);
    EXPECT_FLOAT_EQ(audio->VolumeScale(), 1);
    audio->SetVolumeScale(0.6f);
    EXPECT_FLOAT_EQ(AudioSource::ListenerVolume(), 0.6f);
    audio->SetIsMute(true);
    EXPECT_FLOAT_EQ(AudioSource::ListenerVolume(), 0);
    audio->SetVolumeScale(-2);
    EXPECT_FLOAT_EQ(audio->VolumeScale(), 0);
    EXPECT_FLOAT_EQ(AudioSource::ListenerVolume(), 0) << "muted: the scale waits";
    // Unmuting brings back the 0.6 that was in force when the mute began, not the scale of 0 set
    // in the meantime.
    audio->SetIsMute(false);
    EXPECT_FLOAT_EQ(AudioSource::ListenerVolume(), 0.6f);
}

TEST_F(Audio, ThePoolHandsOutFirstInFirstOutAndNeverGrowsByItself) {
    AudioObjectPool& pool = audio->audioObjectPool;
    Element* a = pool.GetInstance();
    Element* b = pool.GetInstance();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->ActiveSelf());
    // Both copies are out, so the pool answers null and the caller has to expect that. Releasing
    // one makes it available again.
    EXPECT_EQ(pool.GetInstance(), nullptr);
    pool.ReleaseInstance(a);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(pool.GetInstance(), a);
    // This is the explicit way to grow the pool. The new element arrives inactive under the
    // service.
    Element* c = pool.AllLocateInstance();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Parent(), service);
    EXPECT_FALSE(c->ActiveSelf());

    AudioSource* spare = c->GetComponent<AudioSource>();
    spare->loop = true;
    spare->SetVolume(0.2f);
    // Returns a used source to its starting state: no loop, full volume and no clip.
    AudioManager::InitAudioSource(spare);
    EXPECT_FALSE(spare->loop);
    EXPECT_FLOAT_EQ(spare->volume, 1);
    EXPECT_EQ(spare->clip, nullptr);
}

}  // namespace
}  // namespace tw::test
