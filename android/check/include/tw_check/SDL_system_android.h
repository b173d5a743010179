#pragma once
// Check-build stand-in for what SDL_system.h declares on Android only: the
// calls the game's Android code makes, with SDL's names and signatures.

#include <SDL_stdinc.h>

#include <begin_code.h>
#ifdef __cplusplus
extern "C" {
#endif

extern DECLSPEC void* SDLCALL SDL_AndroidGetJNIEnv(void);
extern DECLSPEC void* SDLCALL SDL_AndroidGetActivity(void);
extern DECLSPEC const char* SDLCALL SDL_AndroidGetInternalStoragePath(void);
extern DECLSPEC int SDLCALL SDL_GetAndroidSDKVersion(void);

#ifdef __cplusplus
}
#endif
#include <close_code.h>
