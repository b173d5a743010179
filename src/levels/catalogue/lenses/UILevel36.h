#pragma once
// Level 36's reading of the middle girl's arm: what its turn says about the
// hand button. The arm turns between 0 and 15 degrees clockwise; its rotation
// is read back from the element as an angle about z that float arithmetic may
// leave a hair off (344.99997 for a full turn of 15), so the reading allows a
// small tolerance at every edge.

namespace tw {

enum class HandButton {
    Show,  ///< turned more than 10 and up to 15 degrees clockwise
    Hide,  ///< turned a little, up to 10 degrees clockwise
    Keep,  ///< back at rest (or outside the arm's range): the button stays as it was
};

/// Degrees within which a reading counts as the edge it is next to.
inline constexpr float kArmTolerance = 0.01f;

/// The button for an arm whose rotation about z reads `zDegrees` (counter-clockwise,
/// any number of turns).
HandButton HandButtonFor(float zDegrees);

}  // namespace tw
