#pragma once
// The game's sounds by name: the file each plays, its volume, and how repeats behave. Music
// entries loop on the music bus and crossfade; every other entry is an effect.
#include <string>
#include <vector>

#include "platform/core/Reflect.h"

namespace game {

struct SoundEntry {
    std::string Name;
    // Resource path of a WAV file under assets/ ("Audio/food" is assets/Audio/food.wav).
    std::string File;
    float Volume = 1.0f;
    bool Music = false;
    // Repeats within StreakSeconds of the last one rise by PitchStep each, up to PitchMax.
    float PitchStep = 0.0f;
    float PitchMax = 1.0f;
    float StreakSeconds = 0.0f;
    // Repeats closer together than this (seconds of game time) are dropped.
    float MinInterval = 0.0f;
    void Reflect(platform::FieldVisitor& v) {
        v("Name", Name);
        v("File", File);
        v("Volume", Volume);
        v("Music", Music);
        v("PitchStep", PitchStep);
        v("PitchMax", PitchMax);
        v("StreakSeconds", StreakSeconds);
        v("MinInterval", MinInterval);
    }
};

struct SoundConfig {
    std::vector<SoundEntry> Sounds;
    std::string MenuMusic;
    std::string PlayMusic;
    float CrossfadeSeconds = 1.0f;
    // The win fanfare follows the finish sound after this delay and lowers the music to
    // DuckLevel while it sounds.
    float FanfareDelay = 0.3f;
    float DuckLevel = 0.3f;
    float DuckFadeSeconds = 0.2f;
    void Reflect(platform::FieldVisitor& v) {
        v("Sounds", Sounds);
        v("MenuMusic", MenuMusic);
        v("PlayMusic", PlayMusic);
        v("CrossfadeSeconds", CrossfadeSeconds);
        v("FanfareDelay", FanfareDelay);
        v("DuckLevel", DuckLevel);
        v("DuckFadeSeconds", DuckFadeSeconds);
    }
};

}  // namespace game
