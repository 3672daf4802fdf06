// openal-soft reads its driver list once a process, so each case runs in a child process of
// its own with the list it needs (the death-test machinery forks it; the child exits 0 when
// every check held and prints the first that did not).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/openal/AudioOutput.h"

using namespace platform;

namespace {

#define CHILD_CHECK(cond)                                      \
    do {                                                       \
        if (!(cond)) {                                         \
            std::fprintf(stderr, "check failed: %s\n", #cond); \
            std::exit(1);                                      \
        }                                                      \
    } while (0)

// What CI has: no sound device. The output is the silent one, with one warning, and plays.
void WithoutADevice() {
    int warnings = 0;
    Log::OnLine().Subscribe([&](LogLevel level, std::string_view l) {
        if (level == LogLevel::Warning && l.find("[AUDIO]") != std::string_view::npos)
            ++warnings;
    });
    // openal-soft opens only the drivers named here: none of them exists.
    ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    AudioEngine engine(OpenAudioOutput());
    CHILD_CHECK(std::string(engine.Output().Name()) == "silent");
    CHILD_CHECK(warnings == 1);
    AudioClip clip;
    clip.sampleRate = 8000;
    clip.channels = 1;
    clip.samples.assign(800, 0);
    CHILD_CHECK(engine.Play(engine.AddClip(clip), AudioBus::Effects, 1.0f).Valid());
    std::exit(0);
}

// OpenAL itself, on openal-soft's device that mixes (on its own thread) into nothing: a sound
// starts, holds in a pause, goes on and is cleared.
void ThroughOpenAl() {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    AudioEngine engine(OpenAudioOutput());
    CHILD_CHECK(std::string(engine.Output().Name()).rfind("OpenAL", 0) == 0);
    AudioClip clip;
    clip.sampleRate = 22050;
    clip.channels = 1;
    clip.samples.assign(2205, 0);
    int id = engine.AddClip(clip);
    CHILD_CHECK(id >= 0);
    VoiceHandle v = engine.Play(id, AudioBus::Effects, 0.5f, 1.0f, true);
    CHILD_CHECK(v.Valid());
    engine.Update(0.01f);
    CHILD_CHECK(engine.IsPlaying(v));
    Time::SetPaused(true);
    engine.Update(0.01f);
    CHILD_CHECK(engine.IsPaused());
    CHILD_CHECK(engine.IsPlaying(v));  // a held voice still counts as sounding
    Time::SetPaused(false);
    engine.Update(0.01f);
    CHILD_CHECK(engine.IsPlaying(v));
    engine.Clear();
    CHILD_CHECK(!engine.IsPlaying(v));
    CHILD_CHECK(!engine.Output().IsPlaying(v.voice));
    std::exit(0);
}

TEST(AudioOutput, WithoutADeviceTheGamePlaysSilentAfterOneWarning) {
    EXPECT_EXIT(WithoutADevice(), ::testing::ExitedWithCode(0), "");
}

TEST(AudioOutput, OpenAlPlaysHoldsAndClears) {
    EXPECT_EXIT(ThroughOpenAl(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
