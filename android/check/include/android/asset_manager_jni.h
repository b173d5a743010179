#pragma once
// Check-build stand-in for the NDK's <android/asset_manager_jni.h>.

#include <jni.h>

#include <android/asset_manager.h>

#ifdef __cplusplus
extern "C" {
#endif

AAssetManager* AAssetManager_fromJava(JNIEnv* env, jobject assetManager);

#ifdef __cplusplus
}
#endif
