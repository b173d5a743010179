#pragma once
// Clip names of the game's sounds. The member name is the clip name, loaded
// from "Sound/" + name.

#include <cstdint>
#include <string_view>

namespace tw {

enum class SoundsEffect : int32_t {
    BalloonExplosion = 0,
    BGM = 1,
    CorrectOperation = 2,
    CowCry = 3,
    DoorLockButton = 4,
    OperationFailed = 5,
    SheepCall = 6,
    UniversalBtnClick = 7,
};

/// Clip names played by AudioController.
enum class AudioSourceType : int32_t {
    CombineFailSound = 0,
    CombineSucceedSound = 1,
    UniversalButtonSound = 2,
    RotarySound = 3,
    GetCoinSound = 4,
    GetPaypalSound = 5,
    Deal = 6,
    PassGame = 7,
};

/// The member name ("CorrectOperation"); "" for a value outside the enum.
std::string_view SoundName(SoundsEffect sound);
std::string_view SoundName(AudioSourceType type);

}  // namespace tw
