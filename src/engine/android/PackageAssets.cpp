// Packed files as SDL_RWops: size, seek and read go to the asset, writes fail.
// A path that climbs ("..") or starts at "/" never reaches the asset manager.

#include "engine/android/PackageAssets.h"

#include "engine/Files.h"
#include "engine/android/AndroidApi.h"

namespace tw::android {

namespace {

// OpenPackedFile puts the asset in this slot. The callbacks keep no other state, and the read
// position lives in the asset.
AAsset* AssetOf(SDL_RWops* rw) {
    return static_cast<AAsset*>(rw->hidden.unknown.data1);
}

Sint64 SDLCALL PackedSize(SDL_RWops* rw) {
    return static_cast<Sint64>(AAsset_getLength64(AssetOf(rw)));
}

Sint64 SDLCALL PackedSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    // SDL's origin is translated to the C library's; a value that is neither RW_SEEK_CUR nor
    // RW_SEEK_END counts from the start.
    int how = whence == RW_SEEK_CUR ? SEEK_CUR : whence == RW_SEEK_END ? SEEK_END : SEEK_SET;
    off64_t at = AAsset_seek64(AssetOf(rw), static_cast<off64_t>(offset), how);
    if (at < 0)
        return SDL_SetError("cannot seek in a packed file");
    return static_cast<Sint64>(at);
}

// The result counts whole objects, not bytes: with size 4, maxnum 10 and 30 bytes left, got ends
// at 30 and 7 is returned, though the position has moved past the 2 odd bytes as well.
size_t SDLCALL PackedRead(SDL_RWops* rw, void* ptr, size_t size, size_t maxnum) {
    if (size == 0 || maxnum == 0)
        return 0;
    size_t want = size * maxnum;
    // Dividing back detects a product that wrapped: with a 32-bit size_t, 65536 times 65536 gives
    // 0, and 0 / 65536 is not 65536. The zero check above keeps this division valid.
    if (want / size != maxnum) {
        SDL_SetError("read of a packed file too large");
        return 0;
    }
    size_t got = 0;
    auto* out = static_cast<char*>(ptr);
    // One AAsset_read may deliver less than asked, so it is repeated until the request is full,
    // the asset ends (0) or an error comes (negative); bytes read before an error still count.
    while (got < want) {
        int n = AAsset_read(AssetOf(rw), out + got, want - got);
        if (n < 0) {
            SDL_SetError("cannot read a packed file");
            break;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return got / size;
}

size_t SDLCALL PackedWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("packed files are read-only");
    return 0;
}

int SDLCALL PackedClose(SDL_RWops* rw) {
    if (rw) {
        AAsset_close(AssetOf(rw));
        SDL_FreeRW(rw);
    }
    return 0;
}

/// A path inside the package: relative, no empty, "." or ".." segment.
bool InsidePackage(const std::string& path) {
    if (path.empty() || path.front() == '/')
        return false;
    size_t start = 0;
    // The bound includes path.size() so that a trailing slash yields a last, empty segment: for
    // "a/" start becomes 2, the segment is empty and the path is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string_view segment(path.data() + start, end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

SDL_RWops* OpenPackedFile(AAssetManager* manager, const std::string& packedPath) {
    if (!manager) {
        SDL_SetError("no asset manager");
        return nullptr;
    }
    if (!InsidePackage(packedPath)) {
        SDL_SetError("%s is not a path inside the app package", packedPath.c_str());
        return nullptr;
    }
    AAsset* asset = AAssetManager_open(manager, packedPath.c_str(), AASSET_MODE_RANDOM);
    if (!asset) {
        SDL_SetError("%s is not in the app package", packedPath.c_str());
        return nullptr;
    }
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        // No stream exists yet to own the asset, so it is closed here; once the stream is set up,
        // PackedClose does it.
        AAsset_close(asset);
        return nullptr;
    }
    rw->size = PackedSize;
    rw->seek = PackedSeek;
    rw->read = PackedRead;
    rw->write = PackedWrite;
    rw->close = PackedClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = asset;
    rw->hidden.unknown.data2 = nullptr;
    return rw;
}

AAssetManager* AppAssetManager(std::string* error) {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!env) {
        *error = "no JNI environment";
        return nullptr;
    }
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (!activity) {
        env->ExceptionClear();
        *error = "no activity";
        return nullptr;
    }
    jobject assets = nullptr;
    jclass cls = env->GetObjectClass(activity);
    jmethodID getAssets =
        env->GetMethodID(cls, "getAssets", "()Landroid/content/res/AssetManager;");
    if (getAssets)
        assets = env->CallObjectMethod(activity, getAssets);
    // A failed lookup or a throwing call leaves a Java exception pending; the result is dropped
    // and the exception cleared before further JNI work.
    if (env->ExceptionCheck())
        assets = nullptr;
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
    env->DeleteLocalRef(activity);
    if (!assets) {
        *error = "the activity gives no asset manager";
        return nullptr;
    }
    // Never released: the package is read until the process ends.
    jobject held = env->NewGlobalRef(assets);
    env->DeleteLocalRef(assets);
    AAssetManager* manager = AAssetManager_fromJava(env, held);
    if (!manager)
        *error = "no native asset manager for the activity's";
    return manager;
}

// The reader captures the bare pointer; with a null manager each open fails in OpenPackedFile with
// "no asset manager".
void UsePackageAssets(AAssetManager* manager) {
    Files::SetPackage(
        [manager](const std::string& packedPath) { return OpenPackedFile(manager, packedPath); });
    Files::SetAssetRoots({std::string(Files::kPackageRoot)});
}

}  // namespace tw::android
