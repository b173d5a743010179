/*
 * Turns a sound enum value into its clip name by using the value as an index into a fixed table,
 * so each table has to list its names in the numeric order of its enum.
 */
#include "audio/SoundsEffect.h"

#include <array>

namespace tw {

std::string_view SoundName(SoundsEffect sound) {
    static constexpr std::array<std::string_view, 8> kNames = {
        "BalloonExplosion", "BGM",       "CorrectOperation", "CowCry", "DoorLockButton",
        "OperationFailed",  "SheepCall", "UniversalBtnClick"};
    // A negative value converts to a huge size_t, so the one upper-bound test rejects it too: -1
    // and 8 both give an empty view, while 2 gives "CorrectOperation".
    auto i = static_cast<size_t>(sound);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::string_view SoundName(AudioSourceType type) {
    static constexpr std::array<std::string_view, 8> kNames = {"CombineFailSound",
                                                               "CombineSucceedSound",
                                                               "UniversalButtonSound",
                                                               "RotarySound",
                                                               "GetCoinSound",
                                                               "GetPaypalSound",
                                                               "Deal",
                                                               "PassGame"};
    auto i = static_cast<size_t>(type);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

}  // namespace tw
