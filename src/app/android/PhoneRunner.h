#pragma once
// The game on a phone: SDL's main function on Android runs this (AndroidMain.cpp).
// It reads assets from the app package, keeps its data in the folder the app is
// given, talks to the SDK over JNI, draws full screen in portrait and plays
// until the system ends the app. Returns the process status.

namespace tw {

int RunPhone();

/// The package path of the certificate authorities HTTPS trusts on a phone.
inline constexpr const char* kPackagedCertificates = "config/cacert.pem";
/// Hands that bundle to the HTTP client; false, with an error line, when the
/// package has none (every HTTPS request then fails, and the game plays offline).
bool UsePackagedCertificates();

}  // namespace tw
