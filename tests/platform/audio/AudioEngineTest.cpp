/*
 * Tests the voice handling of AudioEngine: stealing, natural ends, pausing, fades, ducking and
 * clearing. The fixture gives the engine a silent backend and keeps a pointer to it, so tests can
 * compare what the engine reports with the gain and remaining time of the output voice. Sound time
 * moves only through calls to Update, which Run makes in steps of 1/60 s. The pause flag belongs
 * to the global Time and is cleared before and after each fixture test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Time.h"
#include "testing/AllocationCounter.h"

using namespace platform;

namespace {

// Builds a mono clip of constant samples, so one sample is one frame: 0.5 s at the default rate
// gives 4000 samples.
AudioClip Tone(double seconds, int rate = 8000) {
    AudioClip clip;
    clip.name = "tone";
    clip.sampleRate = rate;
    clip.channels = 1;
    clip.samples.assign(static_cast<std::size_t>(seconds * rate), 1000);
    return clip;
}

// An engine over a silent output the test can look into.
class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        Time::SetPaused(false);
        auto out = std::make_unique<SilentAudioBackend>();
        // The pointer must be taken before the move, which leaves out empty.
        output = out.get();
        engine = std::make_unique<AudioEngine>(std::move(out));
        shortClip = engine->AddClip(Tone(0.5));
        loopClip = engine->AddClip(Tone(2.0));
    }
    void TearDown() override { Time::SetPaused(false); }
    // Frames of 1/60 s of real time.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so 0.3 s runs 18 frames even if the
        // product lands just below 18.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            engine->Update(1.0f / 60.0f);
    }

    // Owned by engine, so it is valid only as long as the engine is.
    SilentAudioBackend* output = nullptr;
    std::unique_ptr<AudioEngine> engine;
    int shortClip = -1;
    int loopClip = -1;
};

TEST_F(Mixer, SixteenVoicesAtMostTheOldestEffectGivesWayAndMusicStays) {
    VoiceHandle music = engine->Play(loopClip, AudioBus::Music, 0.5f, 1.0f, true);
    std::vector<VoiceHandle> effects;
    // These effects and the music together fill the voices exactly, so the next Play has to steal
    // one.
    for (int i = 0; i < IAudioBackend::kVoices - 1; ++i)
        effects.push_back(engine->Play(shortClip, AudioBus::Effects, 1.0f));
    EXPECT_EQ(engine->ActiveVoices(), IAudioBackend::kVoices);
    EXPECT_EQ(engine->StolenVoices(), 0);

    VoiceHandle newest = engine->Play(shortClip, AudioBus::Effects, 1.0f);
    ASSERT_TRUE(newest.Valid());
    EXPECT_EQ(engine->ActiveVoices(), IAudioBackend::kVoices);
    EXPECT_EQ(engine->StolenVoices(), 1);
    EXPECT_FALSE(engine->IsPlaying(effects.front())) << "the oldest effect is the one cut";
    // The new sound reuses the voice index of the stolen one, so an index alone cannot tell the
    // two handles apart.
    EXPECT_EQ(newest.voice, effects.front().voice);
    EXPECT_TRUE(engine->IsPlaying(effects[1]));
    EXPECT_TRUE(engine->IsPlaying(music)) << "music is older but is not taken while effects play";
    // A stale handle leaves the sound now on its voice alone.
    engine->Stop(effects.front());
    EXPECT_TRUE(engine->IsPlaying(newest));

    // With nothing but music left to take, music gives way too.
    AudioEngine onlyMusic;
    int clip = onlyMusic.AddClip(Tone(1.0));
    // Started first and looping, so it is the oldest voice and cannot have ended by itself when it
    // is found stopped.
    VoiceHandle first = onlyMusic.Play(clip, AudioBus::Music, 1.0f, 1.0f, true);
    for (int i = 1; i < IAudioBackend::kVoices; ++i)
        onlyMusic.Play(clip, AudioBus::Music, 1.0f, 1.0f, true);
    EXPECT_TRUE(onlyMusic.Play(clip, AudioBus::Effects, 1.0f).Valid());
    EXPECT_FALSE(onlyMusic.IsPlaying(first));
}

TEST_F(Mixer, VoicesEndWithTheirClipAtTheirPitchAndFreeTheirVoice) {
    VoiceHandle normal = engine->Play(shortClip, AudioBus::Effects, 1.0f);
    VoiceHandle fast = engine->Play(shortClip, AudioBus::Effects, 1.0f, 2.0f);
    VoiceHandle loop = engine->Play(shortClip, AudioBus::Effects, 1.0f, 1.0f, true);
    // The clip lasts 0.5 s at normal pitch and 0.25 s at pitch 2, so 0.3 s falls between the two
    // ends.
    Run(0.3);
    EXPECT_TRUE(engine->IsPlaying(normal));
    EXPECT_FALSE(engine->IsPlaying(fast)) << "twice the pitch, half the time";
    Run(0.3);
    EXPECT_FALSE(engine->IsPlaying(normal));
    EXPECT_TRUE(engine->IsPlaying(loop));
    EXPECT_EQ(engine->ActiveVoices(), 1);
    // Unknown clips start nothing.
    EXPECT_FALSE(engine->Play(99, AudioBus::Effects, 1.0f).Valid());
    EXPECT_FALSE(engine->Play(-1, AudioBus::Effects, 1.0f).Valid());
}

TEST_F(Mixer, ThePauseOfTheGameHoldsEverySoundAndStartsNone) {
    VoiceHandle effect = engine->Play(shortClip, AudioBus::Effects, 1.0f);
    Run(0.25);
    const double left = output->Remaining(effect.voice);
    Time::SetPaused(true);
    // Ten times the length of the clip: if paused frames used up any sound, the effect would be
    // long gone.
    Run(5.0);
    EXPECT_TRUE(engine->IsPaused());
    EXPECT_TRUE(output->IsPaused());
    EXPECT_TRUE(engine->IsPlaying(effect));
    EXPECT_DOUBLE_EQ(output->Remaining(effect.voice), left);
    EXPECT_FALSE(engine->Play(shortClip, AudioBus::Effects, 1.0f).Valid());

    Time::SetPaused(false);
    // The effect has now played about 0.35 of its 0.5 s; the 0.3 s further below take it past the
    // end.
    Run(0.1);
    EXPECT_FALSE(output->IsPaused());
    EXPECT_TRUE(engine->IsPlaying(effect));
    Run(0.3);
    EXPECT_FALSE(engine->IsPlaying(effect));
}

TEST_F(Mixer, FadesCrossAndDucksComeBack) {
    VoiceHandle oldMusic = engine->Play(loopClip, AudioBus::Music, 0.8f, 1.0f, true);
    VoiceHandle newMusic = engine->Play(loopClip, AudioBus::Music, 0.0f, 1.0f, true);
    engine->Fade(oldMusic, 0.0f, 1.0f, true);
    engine->Fade(newMusic, 0.6f, 1.0f);
    // Halfway through the one-second fades the gains are 0.8 / 2 = 0.4 and 0.6 / 2 = 0.3. The
    // tolerance of 0.02 covers one frame of the steeper fade, about 0.013.
    Run(0.5);
    EXPECT_NEAR(output->Gain(oldMusic.voice), 0.4f, 0.02f);
    EXPECT_NEAR(output->Gain(newMusic.voice), 0.3f, 0.02f);
    Run(0.6);
    EXPECT_FALSE(engine->IsPlaying(oldMusic)) << "a fade with stopAtEnd ends the sound";
    EXPECT_FLOAT_EQ(output->Gain(newMusic.voice), 0.6f);

    engine->Duck(AudioBus::Music, 0.25f, 1.0f, 0.2f);
    VoiceHandle effect = engine->Play(loopClip, AudioBus::Effects, 1.0f);
    Run(0.5);
    EXPECT_FLOAT_EQ(engine->BusLevel(AudioBus::Music), 0.25f);
    // The voice's own gain and the bus level multiply: 0.6 * 0.25 = 0.15.
    EXPECT_NEAR(output->Gain(newMusic.voice), 0.15f, 1e-4f);
    EXPECT_FLOAT_EQ(output->Gain(effect.voice), 1.0f) << "the effects bus is not ducked";
    Run(1.2);
    EXPECT_FLOAT_EQ(engine->BusLevel(AudioBus::Music), 1.0f);

    engine->SetBusGain(AudioBus::Music, 0.0f);
    // No Update runs in between, so a change of bus gain has to reach the output at once.
    EXPECT_FLOAT_EQ(output->Gain(newMusic.voice), 0.0f);
}

TEST_F(Mixer, ClearForgetsTheClipsAndStopsTheSounds) {
    VoiceHandle effect = engine->Play(shortClip, AudioBus::Effects, 1.0f);
    engine->Clear();
    EXPECT_FALSE(engine->IsPlaying(effect));
    EXPECT_FALSE(output->IsPlaying(effect.voice));
    EXPECT_FALSE(engine->Play(shortClip, AudioBus::Effects, 1.0f).Valid());
    // Clip indices start again at 0 after Clear, so an index kept from before may come to mean a
    // different clip.
    EXPECT_EQ(engine->AddClip(Tone(0.1)), 0);
}

TEST_F(Mixer, PlayingFadingDuckingAndStealingAllocateNothing) {
    VoiceHandle music = engine->Play(loopClip, AudioBus::Music, 0.5f, 1.0f, true);
    Run(0.1);
    // Created after the music has started and some frames have run, so setup costs are not
    // counted.
    AllocationCounter counter;
    for (int frame = 0; frame < 120; ++frame) {
        // More sounds than voices: every frame past the sixteenth steals one.
        VoiceHandle v = engine->Play(shortClip, AudioBus::Effects, 0.8f, 1.0f + frame * 0.01f);
        engine->Fade(v, 0.2f, 0.3f);
        if (frame % 30 == 0)
            engine->Duck(AudioBus::Music, 0.3f, 0.2f, 0.1f);
        engine->Update(1.0f / 60.0f);
    }
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_TRUE(engine->IsPlaying(music));
    EXPECT_GT(engine->StolenVoices(), 0);
}

}  // namespace
