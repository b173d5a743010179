// Named stages of the frame step: where they run, and that they end with the
// component that owns them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Engine.h"

namespace tw {
namespace {

// Writes its calls into a log it does not own. The pointer must be set before the first step,
// since Start and Update use it unchecked.
struct Noter : Component {
    TW_COMPONENT(Noter)
    explicit Noter(std::vector<std::string>* log = nullptr) : log(log) {}
    std::vector<std::string>* log;
    void Start() override { log->push_back("start"); }
    void Update(float) override { log->push_back("update"); }
};

TEST(FrameStage, StagesRunAfterStartAndAfterUpdateWhileTheirOwnerLives) {
    Engine engine;
    std::vector<std::string> log;
    Element* e = engine.Root()->CreateChild("e");
    auto* owner = e->AddComponent<Noter>(&log);
    // The later stage is added first, so the order in the log can come only from the stages
    // themselves, not from the order of registration.
    engine.AddStage(FrameStage::AfterUpdate, "late", owner, [&](float) { log.push_back("late"); });
    engine.AddStage(FrameStage::AfterStart, "early", owner, [&](float) { log.push_back("early"); });
    engine.Step(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "early", "update", "late"}));
    EXPECT_EQ(engine.StageNames(FrameStage::AfterStart), std::vector<std::string>{"early"});

    log.clear();
    // Switching the element off silences both the component's Update and the stages it owns.
    e->SetActive(false);
    engine.Step(1.0f / 60);
    EXPECT_TRUE(log.empty()) << "a stage of an inactive owner ran";

    // The element is active again before it is destroyed, so the silence that follows is due to
    // the destruction.
    e->SetActive(true);
    Element::Destroy(e);
    engine.Step(1.0f / 60);
    EXPECT_TRUE(log.empty()) << "a stage of a destroyed owner ran";
    // The registration itself is gone, not merely skipped.
    EXPECT_TRUE(engine.StageNames(FrameStage::AfterUpdate).empty());
}

}  // namespace
}  // namespace tw
