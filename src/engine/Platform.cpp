// Platform values. Headless runs and tests use the defaults below or set
// them directly; the desktop runtime fills them from SDL at start-up.
//
// The stored preferences live in one small text file in the data folder,
// "prefs.tsv": one "key<TAB>value" line each, with tab, newline and backslash
// escaped. It is read when first asked for (again after the data folder
// changes) and written whole after every change, so nothing is lost at exit.

#include "engine/Platform.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/Trace.h"

namespace tw {

namespace {

// All settings sit in one struct so that Reset can restore them by assigning a fresh one; a new
// setting needs only an initialiser here.
struct PlatformState {
    Vec2 screen{1080, 1920};
    float dpi = 420;
    std::string dataFolder;
    // Separate from dataFolder so that the lookup runs once, at first use, and does not replace a
    // folder set by hand.
    bool dataFolderSet = false;
    std::string locale;
    std::function<void(const std::vector<long>&)> vibration;
    NetworkReachability reachability = NetworkReachability::ViaLocalAreaNetwork;
    std::map<std::string, std::string> prefs;
    std::string prefsLoadedFrom;
    bool prefsLoaded = false;
    int vsync = 1;
    int targetFps = -1;
    std::function<double()> realtime;
#ifdef NDEBUG
    bool debugBuild = false;
#else
    bool debugBuild = true;
#endif
};

/// When the process started (static initialisation, before main).
const Uint64 kProcessStart = SDL_GetPerformanceCounter();

// Built at the first call, so static initialisers elsewhere can reach this state whatever order
// they run in.
PlatformState& S() {
    static PlatformState s;
    return s;
}

// Leaves no raw tab or newline, so an entry stays on one line and its only raw tab is the
// separator.
std::string Escape(const std::string& v) {
    std::string out;
    for (char c : v) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Unescape(const std::string& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        // A lone backslash at the end has nothing to escape and is kept.
        if (v[i] != '\\' || i + 1 == v.size()) {
            out += v[i];
            continue;
        }
        char n = v[++i];
        // Any character other than t, n and r stands for itself, which covers the doubled
        // backslash.
        out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    }
    return out;
}

std::string PrefsFile() {
    return Platform::DataFolder() + "/prefs.tsv";
}

void LoadPrefs() {
    auto& s = S();
    std::string file = PrefsFile();
    if (s.prefsLoaded && s.prefsLoadedFrom == file)
        return;
    s.prefs.clear();
    // Set before the file is opened, so a missing file counts as an empty store and is not looked
    // for again at each call.
    s.prefsLoaded = true;
    s.prefsLoadedFrom = file;
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw)
        return;  // no preferences stored yet
    std::string text;
    char buf[1024];
    size_t n;
    while ((n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0) text.append(buf, n);
    SDL_RWclose(rw);
    size_t start = 0;
    int lineNo = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline still counts; start = end + 1 then ends the loop.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        if (line.empty())
            continue;
        size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            spdlog::warn("preferences: line {} of {} has no tab; skipped", lineNo, file);
            continue;
        }
        // If a key appears twice, the later line wins.
        s.prefs[Unescape(line.substr(0, tab))] = Unescape(line.substr(tab + 1));
    }
}

// Writes the whole map, so LoadPrefs must have run for this folder first, or entries that are only
// on disk would be lost. A failure is logged, not returned, and the map keeps the new value.
void SavePrefs() {
    std::string file = PrefsFile();
    std::string tmp = file + ".tmp";
    std::string text;
    for (auto& [k, v] : S().prefs) text += Escape(k) + "\t" + Escape(v) + "\n";
    SDL_RWops* rw = SDL_RWFromFile(tmp.c_str(), "wb");
    if (!rw) {
        spdlog::error("preferences: cannot write {}: {}", tmp, SDL_GetError());
        return;
    }
    size_t wrote = SDL_RWwrite(rw, text.data(), 1, text.size());
    // The close stands first in the test so that it happens even after a short write; it can also
    // report buffered data that failed to reach the file.
    bool ok = SDL_RWclose(rw) == 0 && wrote == text.size();
    // Written aside and renamed, so a crash mid-write keeps the old file.
    if (!ok || std::rename(tmp.c_str(), file.c_str()) != 0) {
        spdlog::error("preferences: cannot store {}", file);
        std::remove(tmp.c_str());
    }
}

}  // namespace

Vec2 Platform::ScreenSize() {
    return S().screen;
}
float Platform::Dpi() {
    return S().dpi;
}
void Platform::SetScreen(Vec2 pixels, float dpi) {
    S().screen = pixels;
    S().dpi = dpi;
}

std::string Platform::DataFolder() {
    auto& s = S();
    if (!s.dataFolderSet) {
        s.dataFolderSet = true;
        if (char* pref = SDL_GetPrefPath("Pucklenook", "Tinkerwit")) {
            s.dataFolder = pref;
            SDL_free(pref);
            while (s.dataFolder.size() > 1 && s.dataFolder.back() == '/') s.dataFolder.pop_back();
        } else {
            spdlog::warn("no per-user data folder ({}); using the working folder", SDL_GetError());
            s.dataFolder = ".";
        }
    }
    return s.dataFolder;
}

// PrefsFile adds its own slash, so trailing ones go: "/data//" becomes "/data", while "/" alone is
// kept.
void Platform::SetDataFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    S().dataFolder = std::move(folder);
    S().dataFolderSet = true;
}

std::string Platform::LocaleTag() {
    return S().locale;
}
void Platform::SetLocaleTag(std::string tag) {
    S().locale = std::move(tag);
}

std::string Platform::GetPreference(const std::string& key, const std::string& fallback) {
    LoadPrefs();
    auto it = S().prefs.find(key);
    return it == S().prefs.end() ? fallback : it->second;
}

void Platform::SetPreference(const std::string& key, const std::string& value) {
    LoadPrefs();
    auto& prefs = S().prefs;
    auto it = prefs.find(key);
    // An unchanged value costs no disk write; a new key is stored even when its value is empty.
    if (it != prefs.end() && it->second == value)
        return;
    prefs[key] = value;
    SavePrefs();
}

bool Platform::HasPreference(const std::string& key) {
    LoadPrefs();
    return S().prefs.count(key) != 0;
}

void Platform::Vibrate() {
    // Emitted before the handler is looked at, so a run without one still traces the vibration.
    Trace::Emit("vibrate");
    if (S().vibration)
        S().vibration({0, 400});  // the platform's default buzz
}

void Platform::VibratePattern(const std::vector<long>& pattern) {
    std::string args;
    for (long ms : pattern) {
        if (!args.empty())
            args += ",";
        args += std::to_string(ms);
    }
    Trace::Emit("vibrate", args);
    if (S().vibration)
        S().vibration(pattern);
}

void Platform::SetVibrationHandler(std::function<void(const std::vector<long>&)> handler) {
    S().vibration = std::move(handler);
}

NetworkReachability Platform::InternetReachability() {
    return S().reachability;
}
void Platform::SetInternetReachability(NetworkReachability r) {
    S().reachability = r;
}

void Platform::SetVSyncCount(int count) {
    // Any positive count becomes 1: 2 gives 1, and -1 gives 0.
    S().vsync = count > 0 ? 1 : 0;
}
int Platform::VSyncCount() {
    return S().vsync;
}
void Platform::SetTargetFrameRate(int fps) {
    // Zero and negative rates are all stored as -1, which stands for no target.
    S().targetFps = fps > 0 ? fps : -1;
}
int Platform::TargetFrameRate() {
    return S().targetFps;
}

double Platform::RealtimeSinceStartup() {
    if (S().realtime)
        return S().realtime();
    // The counters are subtracted as integers before the conversion, so a large counter value
    // costs no precision.
    return static_cast<double>(SDL_GetPerformanceCounter() - kProcessStart) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}
void Platform::SetRealtimeSource(std::function<double()> source) {
    S().realtime = std::move(source);
}
bool Platform::IsDebugBuild() {
    return S().debugBuild;
}
void Platform::SetDebugBuild(bool on) {
    S().debugBuild = on;
}

// Also drops the vibration handler, the test clock and the loaded preferences; the file on disk is
// not touched and is read again at the next use. The data folder is forgotten too, so the next
// DataFolder call asks SDL unless one is set first. kProcessStart stays, so real time does not
// start over.
void Platform::Reset() {
    S() = PlatformState{};
}

}  // namespace tw
