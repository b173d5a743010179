#pragma once
// Fakes of the NDK and SDL-on-Android calls the check headers declare
// (android/check/include), for the check tests: an app package held in memory,
// the system log as a list, and SDL's JNI environment, activity and storage
// path as the test sets them.

#include <jni.h>

#include <map>
#include <string>
#include <vector>

struct AAssetManager {
    std::map<std::string, std::string> files;
    int openAssets = 0;  ///< assets opened and not yet closed
};

namespace fake_ndk {

struct LogLine {
    int priority;
    std::string tag, text;
};

/// The package AAssetManager_fromJava hands out (for any Java asset manager).
AAssetManager& Package();
std::vector<LogLine>& SystemLog();

/// What SDL_AndroidGetJNIEnv, SDL_AndroidGetActivity and
/// SDL_AndroidGetInternalStoragePath return (null by default).
void SetJni(JNIEnv* env, jobject activity);
void SetStoragePath(const char* path);

}  // namespace fake_ndk
