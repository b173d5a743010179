/*
 * Serves the asset, log and SDL calls from memory. Opening a file copies its bytes out of the one
 * static package into a heap asset with its own read position; closing deletes it and lowers the
 * package's open count. The SDL calls hand back what SetJni and SetStoragePath stored last.
 */
#include "FakeNdk.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/android/AndroidApi.h"

struct AAsset {
    AAssetManager* manager;
    std::string bytes;
    size_t at = 0;
};

namespace fake_ndk {

namespace {
JNIEnv* gEnv = nullptr;
jobject gActivity = nullptr;
// Only the pointer is kept, so the string must outlive its use; a literal does.
const char* gStorage = nullptr;
}  // namespace

AAssetManager& Package() {
    static AAssetManager package;
    return package;
}

std::vector<LogLine>& SystemLog() {
    static std::vector<LogLine> lines;
    return lines;
}

void SetJni(JNIEnv* env, jobject activity) {
    gEnv = env;
    gActivity = activity;
}

void SetStoragePath(const char* path) {
    gStorage = path;
}

}  // namespace fake_ndk

extern "C" {

AAssetManager* AAssetManager_fromJava(JNIEnv*, jobject assetManager) {
    return assetManager ? &fake_ndk::Package() : nullptr;
}

AAsset* AAssetManager_open(AAssetManager* mgr, const char* filename, int) {
    auto it = mgr->files.find(filename);
    if (it == mgr->files.end())
        return nullptr;
    ++mgr->openAssets;
    return new AAsset{mgr, it->second};
}

int AAsset_read(AAsset* asset, void* buf, size_t count) {
    // Clamped to what is left: 10 bytes with at 8 and count 4 give 2, and the next read gives 0.
    size_t n = std::min(count, asset->bytes.size() - asset->at);
    std::memcpy(buf, asset->bytes.data() + asset->at, n);
    asset->at += n;
    return static_cast<int>(n);
}

off64_t AAsset_seek64(AAsset* asset, off64_t offset, int whence) {
    off64_t base = whence == SEEK_CUR   ? static_cast<off64_t>(asset->at)
                   : whence == SEEK_END ? static_cast<off64_t>(asset->bytes.size())
                                        : 0;
    off64_t to = base + offset;
    // A target outside 0..size fails and leaves the position alone; size itself is allowed.
    if (to < 0 || to > static_cast<off64_t>(asset->bytes.size()))
        return -1;
    asset->at = static_cast<size_t>(to);
    return to;
}

off64_t AAsset_getLength64(AAsset* asset) {
    return static_cast<off64_t>(asset->bytes.size());
}

void AAsset_close(AAsset* asset) {
    --asset->manager->openAssets;
    delete asset;
}

int __android_log_write(int prio, const char* tag, const char* text) {
    fake_ndk::SystemLog().push_back({prio, tag ? tag : "", text ? text : ""});
    return 1;
}

void* SDL_AndroidGetJNIEnv(void) {
    return fake_ndk::gEnv;
}

void* SDL_AndroidGetActivity(void) {
    // A new local reference per call, so the caller can delete it and the stored activity stays
    // valid.
    return fake_ndk::gEnv && fake_ndk::gActivity ? fake_ndk::gEnv->NewLocalRef(fake_ndk::gActivity)
                                                 : nullptr;
}

const char* SDL_AndroidGetInternalStoragePath(void) {
    return fake_ndk::gStorage;
}

int SDL_GetAndroidSDKVersion(void) {
    return 34;
}

}  // extern "C"
