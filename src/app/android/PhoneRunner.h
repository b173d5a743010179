#pragma once
// The game on a phone: SDL's main function on Android runs this (AndroidMain.cpp).
// It reads assets from the app package, keeps its data in the folder the app is
// given, talks to the SDK over JNI, draws full screen in portrait and plays
// until the system ends the app. Returns the process status.

namespace tw {

int RunPhone();

}  // namespace tw
