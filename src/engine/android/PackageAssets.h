#pragma once
// Assets of a phone build: the files packed into the app, read through the
// NDK's asset manager. Every asset read of the game goes through Files, which
// hands paths below Files::kPackageRoot to the reader installed here.

#include <string>

struct AAssetManager;
struct SDL_RWops;

namespace tw::android {

/// An SDL_RWops over one packed file ("Prefabs/UI/UIMain.json"), or nullptr with SDL's
/// error set when the package has no such file or the path leaves the package.
SDL_RWops* OpenPackedFile(AAssetManager* manager, const std::string& packedPath);

/// The app's asset manager, from SDL's activity (its Java side is held for the rest of
/// the run, which keeps the manager valid); nullptr with a reason.
AAssetManager* AppAssetManager(std::string* error);

/// Makes the app package the only asset root: Files reads it through `manager`, which
/// must outlive the run. (The data layer's own asset folder is set by the app.)
void UsePackageAssets(AAssetManager* manager);

}  // namespace tw::android
