#pragma once
// The NDK and SDL-on-Android declarations the engine's Android back end uses.
// A phone build takes them from the NDK and SDL; the desktop check build from
// the small headers of android/check/include, so the same code compiles and
// its tests run on a desktop.

#include <SDL.h>
#include <SDL_system.h>
#include <android/asset_manager.h>
#include <android/asset_manager_jni.h>
#include <android/log.h>
#include <jni.h>

#ifndef __ANDROID__
#include <tw_check/SDL_system_android.h>
#endif
