// What the monkey checks while it plays (see MonkeyChecks.h).

#include "app/MonkeyChecks.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "data/DataManager.h"
#include "data/DataPath.h"
#include "data/LevelOrder.h"
#include "data/Tool.h"
#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "spine/UIBase.h"
#include "spine/UIManager.h"

namespace tw {

namespace {

// Turns what the running game shows into pass or breach verdicts. A launch resets the per-run
// state, and the first settled record after it becomes the baseline that later observations are
// compared with. Trace lines drive the checks on record changes, level openings and saves, while
// the per-frame call repeats the record check, samples the files and times the screens. A press
// arms a countdown that the per-frame call later settles. Findings end up in a single breach text,
// and the totals carry on across relaunches.
constexpr float kHalfWidth = 540;
constexpr float kHalfHeight = 960;

/// Brain power a reward or a purchase adds.
constexpr double kGains[] = {50, 75, 100, 250, 500, 1000, 2500};

std::string Num(double v) {
    return Tool::PlainNumber(v);
}

bool ReadFile(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    // Replaces what the buffer held, so a caller can reuse one buffer for several files. An empty
    // file still returns true and goes on to the decoder as zero bytes.
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

/// The first element named `name` below `root`, breadth first.
Element* FindByName(Element* root, const std::string& name) {
    std::vector<Element*> queue{root};
    // Walks by index because push_back in the loop may reallocate the queue, which would
    // invalidate an iterator. The root itself is not compared with the name.
    for (size_t i = 0; i < queue.size(); ++i) {
        for (const auto& child : queue[i]->Children()) {
            if (child->Name() == name) {
                return child.get();
            }
            queue.push_back(child.get());
        }
    }
    return nullptr;
}

// Null means the name is not in the table. The pointer stays good for the whole run, as the table
// is static and const.
const MonkeyScreen* RuleOf(const std::string& name) {
    for (const MonkeyScreen& s : MonkeyScreens()) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

}  // namespace

const std::vector<MonkeyScreen>& MonkeyScreens() {
    // Each row is the screen name, the controls that count as a way on, and the controls whose
    // press must leave the screen. The lists may differ: btnSkip on UIMain is a way on, but
    // pressing it starts no leave countdown, and UIGender has no leaving control at all.
    static const std::vector<MonkeyScreen> screens = {
        {"UIHome", {"btnStart", "btnSetting"}, {"btnStart"}},
        {"UIMain", {"btnHome", "btnStageChoose", "btnSkip"}, {"btnHome", "btnStageChoose"}},
        {"UISetting", {"btnClose"}, {"btnClose"}},
        {"UIShop", {"btnReturn", "btnHome"}, {"btnReturn", "btnHome"}},
        {"UIVip", {"btnClose"}, {"btnClose"}},
        {"UILevelTips", {"btnClose"}, {"btnClose"}},
        {"UILevelPass", {"btnNext"}, {"btnNext"}},
        {"UIStageList", {"btnReturn", "btnHome"}, {"btnReturn", "btnHome"}},
        {"UIRate", {"btnOk"}, {"btnOk"}},
        {"UIGender", {"toggleMale", "toggleFemale", "btnConfirm"}, {}},
    };
    return screens;
}

MonkeyChecks::MonkeyChecks(Engine& engine) : engine_(engine) {}

void MonkeyChecks::Breach(const std::string& what) {
    // The checks carry on after a breach, so a later finding, often a consequence of the first,
    // must not replace its text.
    if (breach_.empty()) {
        breach_ = what;
    }
}

void MonkeyChecks::GameStarting(std::optional<PlayerData> expected) {
    running_ = true;
    expectAtLaunch_ = std::move(expected);
    // Makes the next settled record the new baseline. Without it, the first observation after a
    // relaunch would be judged as a change from the old run's values.
    haveBaseline_ = false;
    openLevel_.clear();
    successes_ = 0;
    front_ = ElementRef();
    frontName_.clear();
    stuck_ = 0;
    leaving_ = ElementRef();
}

void MonkeyChecks::GameStopped() {
    // From here trace lines, record observations and screen timing are ignored until GameStarting,
    // but AfterFrame still checks how long each frame took.
    running_ = false;
}

Element* MonkeyChecks::FrontScreen(const MonkeyScreen** rule) const {
    // The known screen drawn last (in front of the others) among the active ones.
    Element* front = nullptr;
    const MonkeyScreen* frontRule = nullptr;
    std::vector<Element*> stack{engine_.Root()};
    while (!stack.empty()) {
        Element* e = stack.back();
        stack.pop_back();
        // Skipping an inactive element also skips its whole subtree, since its children are pushed
        // further down.
        if (!e->ActiveInHierarchy()) {
            continue;
        }
        if (e->GetComponent<UIBase>()) {
            if (const MonkeyScreen* r = RuleOf(e->Name())) {
                front = e;
                frontRule = r;
            }
        }
        const auto& children = e->Children();
        // Pushed in reverse so that the first child is popped first. Elements are then visited
        // parent first and siblings in order, and the last match overwrites the earlier ones,
        // which makes it the one in front.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
    }
    if (rule) {
        *rule = frontRule;
    }
    return front;
}

Element* MonkeyChecks::Usable(Element* screen, const std::string& control) const {
    Element* e = screen ? FindByName(screen, control) : nullptr;
    if (!e || !e->ActiveInHierarchy()) {
        return nullptr;
    }
    auto* selectable = e->GetComponent<Selectable>();
    if (!selectable || !selectable->IsInteractable()) {
        return nullptr;
    }
    const Vec3 at = e->Position();
    // Positions are measured from the middle of the screen, so x = 540 still counts as on the
    // screen and x = 541 does not. It is the element's position that is tested, not its whole
    // area.
    if (std::fabs(at.x) > kHalfWidth || std::fabs(at.y) > kHalfHeight) {
        return nullptr;
    }
    // The dispatcher's own hit test: a press there must reach the control.
    Element* hit = engine_.events().Raycast({at.x, at.y});
    // The hit may be the control itself or something inside it, such as a label. Any other element
    // there covers the control, so it does not count as usable.
    if (!hit || (hit != e && !e->IsAncestorOf(hit))) {
        return nullptr;
    }
    return e;
}

void MonkeyChecks::Pressed(Element* screen, const std::string& control, Vec2 at) {
    const MonkeyScreen* rule = screen ? RuleOf(screen->Name()) : nullptr;
    Element* e = rule ? Usable(screen, control) : nullptr;
    if (!e) {
        return;
    }
    // While a full-screen advertisement holds the game, the finger is on the
    // advertisement: a press that came down or goes up then never reaches the game.
    if (engine_.GameTimeHeld() || (engine_.holdGameTime && engine_.holdGameTime())) {
        return;
    }
    // Usable tested the control's own position, while this tests the point the finger touched,
    // which can lie elsewhere on the control.
    Element* hit = engine_.events().Raycast(at);
    if (!hit || (hit != e && !e->IsAncestorOf(hit))) {
        return;  // the finger came down on something else
    }
    for (const std::string& leave : rule->leave) {
        if (leave == control) {
            // Only remembers the press. AfterFrame decides later whether the screen left in time.
            leaving_ = screen;
            leavingControl_ = control;
            leaveLeft_ = kLeaveSeconds;
        }
    }
}

void MonkeyChecks::OnTrace(const std::string& line) {
    if (!running_) {
        return;
    }
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "level") {
        double position = 0;
        std::string number;
        words >> position >> number;
        // The record is observed before the position is compared. If level 7 has just unlocked 8
        // and 8 opens in the same frame, unlocked_ would otherwise still be 7 and the opening
        // would be taken for a breach.
        ObserveRecord("a level opens");
        if (haveBaseline_ && position > unlocked_) {
            Breach("position " + Num(position) + " opened while the highest unlocked is " +
                   Num(unlocked_));
        }
        ++openings_;
        successes_ = 0;
        openLevel_ = number;
        return;
    }
    if (kind == "correct") {
        ++successesTotal_;
        // The count restarts at each "level" line, so the second "correct" line within one opening
        // is a breach.
        if (++successes_ > 1) {
            Breach("level " + openLevel_ + " reported its success " + std::to_string(successes_) +
                   " times in one opening");
        }
    }
    // Observing at each trace line, not just at the end of the frame, keeps changes apart. A gain
    // of 75 and a hint of 50 seen together would be +25, which is not an allowed amount.
    ObserveRecord(kind.c_str());
    if (kind == "record-saved") {
        ++saves_;
        CheckFiles(true);
    }
}

void MonkeyChecks::ObserveRecord(const char* where) {
    if (!running_ || !UIManager::Instance()) {
        return;
    }
    DataManager& data = DataManager::Instance();
    // An unsettled record is neither judged nor taken as the baseline, and the stored values wait
    // for the next observation.
    if (!data.RecordSettled()) {
        return;
    }
    const PlayerData& record = data.playerData;
    const double brain = record.brainPower;
    const double unlocked = record.UnlockHightestLevel;
    const double entered = record.EnterHightestLevel;
    const bool vip = record.isVip;
    const auto language = static_cast<int32_t>(record.curLanguage.Get());
    if (haveBaseline_ && language != language_) {
        ++languageChanges_;
    }
    language_ = language;
    if (!haveBaseline_) {
        haveBaseline_ = true;
        if (expectAtLaunch_ && !(record == *expectAtLaunch_)) {
            std::string differ;
            const auto before = expectAtLaunch_->DescribeFields();
            const auto after = record.DescribeFields();
            // The two descriptions are paired by index, so this relies on DescribeFields listing
            // the fields in the same order for both records.
            for (size_t i = 0; i < before.size(); ++i) {
                if (before[i].second != after[i].second) {
                    differ += " " + before[i].first + " " + before[i].second + " → " +
                              after[i].second + ";";
                }
            }
            Breach("after a relaunch the record is not the one the game held at the quit:" +
                   differ);
        }
        // The expectation holds for the first observation after a launch only. Later changes are
        // play and are judged against the baseline.
        expectAtLaunch_.reset();
        brain_ = brain;
        unlocked_ = unlocked;
        entered_ = entered;
        vip_ = vip;
        return;
    }
    if (brain != brain_) {
        const double delta = brain - brain_;
        bool allowed = false;
        for (double gain : kGains) allowed = allowed || delta == gain;
        // Prices follow the VIP state of the previous observation, as vip_ is updated at the end.
        // For a non-VIP player 200 to 150 passes as a hint and 200 to 175 is a breach; for a VIP
        // player both pass, as a skip and a hint.
        const double hint = vip_ ? 25 : 50;
        const double skip = vip_ ? 50 : 100;
        allowed = allowed || delta == -hint || delta == -skip;
        if (!allowed) {
            Breach("brain power went from " + Num(brain_) + " to " + Num(brain) + " (" +
                   (delta > 0 ? "+" : "") + Num(delta) + ", at " + where + ")" +
                   (vip_ ? ", a VIP player" : ""));
        }
        if (brain < 0) {
            Breach("brain power is " + Num(brain) + " (at " + where + ")");
        }
    }
    if (unlocked != unlocked_) {
        const auto next = LevelOrder::NextPosition(unlocked_);
        // Only one step of the order is accepted between two observations. When there is no next
        // position, any change is a breach.
        if (!next || unlocked != *next) {
            Breach("UnlockHightestLevel went from " + Num(unlocked_) + " to " + Num(unlocked) +
                   " (at " + where + ")");
        }
    }
    if (entered < entered_) {
        Breach("EnterHightestLevel went back from " + Num(entered_) + " to " + Num(entered) +
               " (at " + where + ")");
    }
    // The baseline moves on even after a breach, so the next observation is compared with the
    // latest values.
    brain_ = brain;
    unlocked_ = unlocked;
    entered_ = entered;
    vip_ = vip;
}

void MonkeyChecks::CheckFiles(bool justSaved) {
    std::string bytes;
    // A file that cannot be opened is passed over; the decoding check applies to one that is
    // there.
    if (ReadFile(DataPath::PlayerDataFilePath(), &bytes)) {
        std::string why;
        auto onDisk = DecodePlayerDataBytes(bytes, &why);
        if (!onDisk) {
            Breach("the record file does not load: " + why);
        } else if (justSaved && running_ && !(*onDisk == DataManager::Instance().playerData)) {
            Breach("right after a save the record file holds another record than the game");
        }
    }
    if (ReadFile(DataPath::LevelConfigFilePath(), &bytes)) {
        using Codec = RecordCodec<LevelOrderMap>;
        RecordReadResult framed = RecordFile::Unframe(bytes, Codec::kType);
        // Starts with the unframing error, because Decode runs only when the frame was read
        // correctly and may then put its own reason here.
        std::string why = framed.error;
        if (framed.status != RecordReadStatus::Ok ||
            !Codec::Decode(framed.payload, framed.version, &why)) {
            Breach("the level-order file does not load: " + why);
        }
    }
}

void MonkeyChecks::CountSeen(const std::string& name) {
    // A linear search keeps the screens in the order they were first seen.
    for (auto& [seenName, frames] : seen_) {
        if (seenName == name) {
            ++frames;
            return;
        }
    }
    seen_.emplace_back(name, 1);
}

void MonkeyChecks::AfterFrame(bool overlay, double frameCpuSeconds, double frameWallSeconds) {
    ++frames_;
    const double dt = engine_.DeltaTime();
    if (frameCpuSeconds > 1) {
        // Rounded to hundredths for the message only: 1.237 s prints as 1.24, while the limit is
        // tested on the exact value.
        Breach("a frame took " + Num(std::round(frameCpuSeconds * 100) / 100) + " s of work");
    }
    if (frameWallSeconds > 5) {
        Breach("a frame took " + Num(std::round(frameWallSeconds * 100) / 100) +
               " s (it waited on something)");
    }
    if (!running_) {
        return;
    }
    ObserveRecord("the end of a frame");
    // Decoding both files each frame would be costly, so they are sampled every 30 frames, half a
    // second at 1/60 s a frame.
    if (frames_ % 30 == 0) {
        CheckFiles(false);
    }

    const MonkeyScreen* rule = nullptr;
    Element* front = FrontScreen(&rule);
    const std::string name = front ? front->Name() : "";
    CountSeen(front ? name : "(no screen)");
    // With no known screen both the element and the name are empty, so consecutive frames without
    // one count as the same situation and stuck_ keeps growing.
    if (front != front_.get() || name != frontName_) {
        front_ = front;
        frontName_ = name;
        stuck_ = 0;
    }
    if (leaving_) {
        Element* screen = leaving_.get();
        // Another screen coming in front counts as having left, even if the old one is still
        // active beneath it.
        if (screen != front || !screen->ActiveInHierarchy()) {
            // The countdown is reduced inside the condition, after the overlay test, so an overlay
            // pauses it without resetting it. At 1/60 s a frame, 8 s is about 480 frames without
            // an overlay.
            leaving_ = ElementRef();
        } else if (!overlay && (leaveLeft_ -= dt) < 0) {
            Breach("pressing " + leavingControl_ + " on " + name + " did not leave it within " +
                   Num(kLeaveSeconds) + " s");
        }
    }
    // An overlay counts as a way on, which sets stuck_ back to 0 rather than pausing it as the
    // leave countdown does.
    bool wayOn = overlay;
    if (rule) {
        for (const std::string& control : rule->forward) wayOn = wayOn || Usable(front, control);
    }
    // One usable control is enough to clear the time. Without a known screen there is no rule, so
    // the time runs then too.
    stuck_ = wayOn ? 0 : stuck_ + dt;
    if (stuck_ > kStuckSeconds) {
        std::string controls;
        if (rule) {
            for (const std::string& control : rule->forward) controls += " " + control;
        }
        Breach((front ? name : std::string("no known screen")) + " has had no way on for " +
               Num(kStuckSeconds) +
               " s (looked for:" + (controls.empty() ? " a screen" : controls) + ")");
    }
}

}  // namespace tw
