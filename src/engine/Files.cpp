/*
 * Finds asset files by trying a list of roots in order and reads them through SDL, from disk or
 * from the app package. ReadAsset resolves a relative path with ResolveAsset and passes the full
 * path to ReadFile; both open through OpenRead, which picks the source by the path's prefix and
 * logs what it opened. The roots and the package reader are shared by the whole process, so they
 * should be set before assets are read.
 */
#include "engine/Files.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

namespace tw {

namespace {
std::vector<std::string>& Roots() {
    // Built on first use, so TW_ASSETS is read once. When both exist, the source tree's folder
    // comes after it as a fallback.
    static std::vector<std::string> roots = [] {
        std::vector<std::string> r;
        if (const char* env = std::getenv("TW_ASSETS"); env && *env)
            r.emplace_back(env);
#ifdef TW_SOURCE_DIR
        r.emplace_back(std::string(TW_SOURCE_DIR) + "/assets");
#endif
        return r;
    }();
    return roots;
}

std::mutex& PackageMutex() {
    static std::mutex m;
    return m;
}

Files::PackageReader& Package() {
    static Files::PackageReader reader;
    return reader;
}

/// "package:/a/b" -> "a/b"; false for a path outside the package.
bool PackedPath(const std::string& path, std::string* packed) {
    const std::string_view root = Files::kPackageRoot;
    // At least one character must follow the slash: "package:/a" passes, while "package:/" is
    // treated as an ordinary path. The length test also keeps the index below in range.
    if (path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 ||
        path[root.size()] != '/')
        return false;
    *packed = path.substr(root.size() + 1);
    return true;
}

/// Appends a path opened for the first time to $TW_ASSET_LOG.
void LogOpened(const std::string& path) {
    static const char* log = std::getenv("TW_ASSET_LOG");
    if (!log || !*log)
        return;
    static std::mutex m;
    static std::set<std::string> seen;
    // Guards the set and keeps lines from different threads apart. ReadAsset opens a file twice,
    // and the set reduces that to one line.
    std::lock_guard lock(m);
    if (!seen.insert(path).second)
        return;
    if (std::FILE* f = std::fopen(log, "a")) {
        std::fprintf(f, "%s\n", path.c_str());
        std::fclose(f);
    }
}
}  // namespace

void Files::SetPackage(PackageReader reader) {
    std::lock_guard lock(PackageMutex());
    Package() = std::move(reader);
}

void Files::SetAssetRoots(std::vector<std::string> roots) {
    Roots() = std::move(roots);
}

const std::vector<std::string>& Files::AssetRoots() {
    return Roots();
}

void Files::AddAssetRootFront(const std::string& root) {
    auto& r = Roots();
    for (auto& x : r) {
        // A root already listed keeps its place; it is not moved to the front.
        if (x == root)
            return;
    }
    r.insert(r.begin(), root);
}

SDL_RWops* Files::OpenRead(const std::string& path) {
    SDL_RWops* rw = nullptr;
    std::string packed;
    if (PackedPath(path, &packed)) {
        PackageReader reader;
        {
            // The reader is copied under the lock and called after it is released, so a slow read
            // does not block SetPackage.
            std::lock_guard lock(PackageMutex());
            reader = Package();
        }
        if (!reader) {
            SDL_SetError("no app package to read %s from", packed.c_str());
            return nullptr;
        }
        rw = reader(packed);
    } else {
        rw = SDL_RWFromFile(path.c_str(), "rb");
    }
    if (rw)
        LogOpened(path);
    return rw;
}

bool Files::ReadFile(const std::string& path, std::string* out, std::string* error) {
    SDL_RWops* rw = OpenRead(path);
    if (!rw) {
        if (error)
            *error = "cannot open " + path + ": " + SDL_GetError();
        return false;
    }
    Sint64 size = SDL_RWsize(rw);
    out->clear();
    // A known size is read in one go, and a short read fails with the partial bytes left in out.
    // Size zero or a negative (unknown) size goes to the chunk loop, so an empty file succeeds
    // with an empty string.
    if (size > 0) {
        out->resize(static_cast<size_t>(size));
        size_t got = SDL_RWread(rw, out->data(), 1, out->size());
        out->resize(got);
        if (got != static_cast<size_t>(size)) {
            SDL_RWclose(rw);
            if (error)
                *error = "short read of " + path;
            return false;
        }
    } else {
        char buf[4096];
        size_t n;
        while ((n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0) out->append(buf, n);
    }
    SDL_RWclose(rw);
    return true;
}

std::string Files::ResolveAsset(const std::string& relPath) {
    // Matches two dots anywhere, so a name like "a..b.png" is refused too.
    if (relPath.find("..") != std::string::npos)
        return "";  // assets never climb out
    for (auto& root : Roots()) {
        std::string full = root + "/" + relPath;
        // Existence is tested by opening, which works for package files as well as for disk.
        if (SDL_RWops* rw = OpenRead(full)) {
            SDL_RWclose(rw);
            return full;
        }
    }
    return "";
}

bool Files::ReadAsset(const std::string& relPath, std::string* out, std::string* error) {
    std::string full = ResolveAsset(relPath);
    if (full.empty()) {
        if (error)
            *error = "missing asset " + relPath;
        return false;
    }
    return ReadFile(full, out, error);
}

}  // namespace tw
