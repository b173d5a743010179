/*
 * Runs one game from start to teardown and holds the two hooks a headless run can replace. The
 * constructor clears the class-wide instances, Build prepares components, data folder and locale
 * before it instantiates the first scene, and the destructor removes the scene and clears the
 * instances again. The clock and the level-opening hook sit in function-local statics that
 * ResetInstances does not touch, so they carry over from one context to the next until they are
 * set again.
 */
#include "spine/GameContext.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <memory>

#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "data/DataPath.h"
#include "data/EventManager.h"
#include "data/LanguageTable.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Layout.h"
#include "engine/Platform.h"
#include "engine/Prefetch.h"
#include "net/Network.h"
#include "net/WarmUp.h"
#include "spine/ScreenComponents.h"
#include "spine/UIManager.h"

namespace tw {

namespace {

std::function<int64_t()>& ClockSlot() {
    static std::function<int64_t()> clock;
    return clock;
}

std::function<void(double, double)>& LevelOpeningSlot() {
    static std::function<void(double, double)> hook;
    return hook;
}

}  // namespace

int64_t GameContext::Now() {
    if (ClockSlot()) {
        return ClockSlot()();
    }
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void GameContext::SetClock(std::function<int64_t()> clock) {
    ClockSlot() = std::move(clock);
}

void GameContext::SetLevelOpening(std::function<void(double, double)> hook) {
    LevelOpeningSlot() = std::move(hook);
}

void GameContext::LevelOpening(double position, double levelNumber) {
    if (LevelOpeningSlot()) {
        LevelOpeningSlot()(position, levelNumber);
    }
}

void GameContext::ResetInstances() {
    Prefetch::Clear();
    UIManager::ResetInstance();
    AudioManager::ResetInstance();
    EventManager::ResetInstance();
    DataManager::ResetInstance();
    UGUIEventListener::ClickListenerHandle = nullptr;
    Network::SetInstance(nullptr);
}

GameContext::GameContext(Engine& engine) : engine_(engine) {
    ResetInstances();
}

GameContext::~GameContext() {
    // The scene goes first, while the class-wide instances are still in place for its components.
    // The reference is empty when Build failed or was not called.
    if (Element* scene = scene_.get()) {
        Element::Destroy(scene);
    }
    ResetInstances();
    NetWarmUp::Join();
}

Element* GameContext::scene() const {
    return scene_.get();
}

bool GameContext::Build(std::string* error) {
    // The login is the first request: the network libraries are made ready for it
    // beside the main thread.
    NetWarmUp::Start();
    // Both registrations must precede Instantiate, because the layout attaches its components by
    // name.
    RegisterEngineComponents();
    RegisterCoreComponents();
    DataPath::SetDataFolder(Platform::DataFolder());
    SetSystemLocaleTag(Platform::LocaleTag());
    std::string why;
    Element* scene = Layouts::Instantiate(kFirstScene, engine_.Root(), &why);
    if (!scene) {
        if (error) {
            *error = "the first scene " + std::string(kFirstScene) + " cannot be built: " + why;
        }
        // On failure scene_ stays unset, so scene() gives null; the reason is dropped when the
        // caller passed no error string.
        return false;
    }
    scene_ = scene;
    return true;
}

}  // namespace tw
