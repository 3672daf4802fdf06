// The sound mixer's share of a frame: the game starts a few sounds in a busy frame and the
// mixer moves every voice's fade and both buses once a frame. Decoding a clip is load-time
// work, measured on the largest kind of file the game ships (a music loop).
#include <benchmark/benchmark.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/WavFile.h"

namespace {

platform::AudioClip Tone(double seconds, int rate) {
    platform::AudioClip clip;
    clip.sampleRate = rate;
    clip.channels = 1;
    clip.samples.assign(static_cast<std::size_t>(seconds * rate), 1000);
    return clip;
}

// A frame with every voice busy: four new sounds (each stealing), one fade, one update.
void BM_MixerBusyFrame(benchmark::State& state) {
    platform::AudioEngine engine;
    const int clip = engine.AddClip(Tone(0.5, 22050));
    engine.Play(clip, platform::AudioBus::Music, 0.5f, 1.0f, true);
    for (int i = 0; i < platform::IAudioBackend::kVoices; ++i)
        engine.Play(clip, platform::AudioBus::Effects, 1.0f, 1.0f, true);
    for (auto _ : state) {
        platform::VoiceHandle v{};
        for (int i = 0; i < 4; ++i)
            v = engine.Play(clip, platform::AudioBus::Effects, 0.8f, 1.2f, true);
        engine.Fade(v, 0.2f, 0.3f);
        engine.Update(1.0f / 60.0f);
    }
}
BENCHMARK(BM_MixerBusyFrame);

void BM_DecodeMusicLoop(benchmark::State& state) {
    const std::string bytes = platform::WavFile::Encode(Tone(8.5, 11025));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::WavFile::Parse(bytes, "loop.wav"));
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(bytes.size()));
}
BENCHMARK(BM_DecodeMusicLoop);

}  // namespace
