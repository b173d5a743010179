#pragma once
// A game with a level screen: one of the test's own (its layout written into the
// test's asset folder), or a shipped one (from its layout under assets/, or from a
// copy with one change). The helpers read the level as the trace and the tree show
// it and feed the same input queue the window does, one event per frame.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/Tool.h"
#include "engine/Element.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Text.h"
#include "engine/Trace.h"
#include "engine/sdl/StandIns.h"
#include "levels/toolkit/ItemDrags.h"
#include "levels/toolkit/Level.h"
#include "levels/toolkit/PuzzleContent.h"
#include "unit/spine/game_fixture.h"

namespace tw::test {

/// Positions that went through the pointer's screen mapping agree to a hundredth.
inline testing::AssertionResult Near(Vec2 a, Vec2 b) {
    if (std::fabs(a.x - b.x) <= 0.01f && std::fabs(a.y - b.y) <= 0.01f) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}
inline testing::AssertionResult Near(Vec3 a, Vec3 b) {
    return Near(a.xy(), b.xy());
}

/// The trace line of a report at `at`: "correct X Y 2" (the usual delay) or "wrong X Y".
inline std::string Marker(std::string_view kind, Vec2 at) {
    const std::string line = std::string(kind) + " " + Trace::Num(at.x) + " " + Trace::Num(at.y);
    return kind == "correct" ? line + " 2" : line;
}

class LevelTest : public GameTest {
protected:
    LevelTest() {
        RegisterLevelComponents();
        plainLevels = false;
    }

    // --- opening ------------------------------------------------------------------------

    /// Writes "Prefabs/Level/UILevel<number>" and opens it as position 1.
    void OpenLevel(double number, const std::string& rootJson) {
        const std::string name = "UILevel" + std::to_string(static_cast<int>(number));
        Layout("Prefabs/Level/" + name, R"({ "format": 1, "root": )" + rootJson + " }");
        Stored(1, {number});
        Launch();
        ui->OpenLevel(1);
        Frames(1);
        level = dynamic_cast<Level*>(ui->GetUI(name));
    }

    /// What follows the opening of a shipped level (a family's tests set theirs).
    struct Opening {
        int frames = 1;           ///< frames played after it
        bool freshTrace = false;  ///< the trace starts empty after them
    };
    Opening opening;

    /// A fresh game on a phone at rest whose position 1 is the shipped level `number`,
    /// the levels `after` at the positions behind it; opens position 1.
    void OpenShipped(double number, const std::vector<double>& after = {}) {
        if (game) {
            Quit();
        }
        shipped_ = number;
        std::vector<double> levels{number};
        levels.insert(levels.end(), after.begin(), after.end());
        engine.input().SetAcceleration({0, -1, 0});
        engine.input().SetGyro({});
        Stored(1, levels);
        Launch();
        ReopenLevel();
    }
    /// Opens position 1 again: a fresh screen of the same level.
    void ReopenLevel() {
        ui->OpenLevel(1);
        Frames(opening.frames);
        level = dynamic_cast<Level*>(ui->GetUI("UILevel" + Tool::PlainNumber(shipped_)));
        ASSERT_NE(level, nullptr) << "level " << shipped_ << " did not open";
        ASSERT_TRUE(level->Complete()) << level->MissingPartsText();
        if (opening.freshTrace) {
            trace.clear();
        }
    }
    /// Puts a copy of a shipped layout ("Prefabs/Level/UILevel101", or one a level
    /// includes) with `from` replaced by `to` where the game looks first.
    void ChangeShippedLayout(const std::string& layout, const std::string& from,
                             const std::string& to) {
        std::ifstream in(std::filesystem::path(TW_SOURCE_DIR) / "assets" / (layout + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        std::string json = text.str();
        const size_t at = json.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        json.replace(at, from.size(), to);
        Layout(layout, json);
    }
    /// Opens level `number` from a copy of its shipped layout, or of the layout it includes
    /// (`layout`), with `from` replaced by `to`; `after` as for OpenShipped.
    void OpenChanged(double number, const std::string& from, const std::string& to,
                     std::string layout = "", const std::vector<double>& after = {}) {
        if (layout.empty()) {
            layout = "Prefabs/Level/UILevel" + Tool::PlainNumber(number);
        }
        ASSERT_NO_FATAL_FAILURE(ChangeShippedLayout(layout, from, to));
        OpenShipped(number, after);
    }

    // --- what the level shows -----------------------------------------------------------

    Element* Find(const std::string& path) const {
        return level ? level->element()->Find(path) : nullptr;
    }
    /// The element at path, which must be there.
    Element* Must(const std::string& path) const {
        Element* e = Find(path);
        EXPECT_NE(e, nullptr) << path;
        return e;
    }
    /// World position of the element at path (which must be there), or of an element.
    Vec2 At(const std::string& path) const { return At(Must(path)); }
    static Vec2 At(const Element* e) { return e ? e->Position().xy() : Vec2{}; }
    /// "Atlas/LevelN:name" of the picture at path.
    std::string SpriteOf(const std::string& path) const {
        const Image* image = ImageOf(path);
        return image ? image->sprite.ToString() : "no picture at " + path;
    }
    /// The sprite name alone ("name" of "Atlas/LevelN:name").
    std::string SpriteNameOf(const std::string& path) const {
        const Image* image = ImageOf(path);
        return image ? image->sprite.name : "no picture at " + path;
    }
    /// The alpha of the picture at path; -1 without one.
    float AlphaOf(const std::string& path) const {
        const Image* image = ImageOf(path);
        return image ? image->GetAlpha() : -1;
    }
    std::string TextOf(const std::string& path) const {
        const Element* e = Find(path);
        const Text* t = e ? e->GetComponent<Text>() : nullptr;
        return t ? t->GetText() : "no text at " + path;
    }
    int FontSizeOf(const std::string& path) const {
        const Element* e = Find(path);
        const Text* t = e ? e->GetComponent<Text>() : nullptr;
        return t ? t->fontSize : 0;
    }
    /// Seen: active with every parent.
    bool Shown(const std::string& path) const {
        const Element* e = Find(path);
        return e && e->ActiveInHierarchy();
    }
    /// Its own active flag set (the element must be there).
    bool Active(const std::string& path) const {
        const Element* e = Must(path);
        return e && e->ActiveSelf();
    }
    size_t Wrongs() const { return TracedKind("wrong").size(); }
    size_t Corrects() const { return TracedKind("correct").size(); }
    /// The correct reports, then the wrong ones ("correct X Y 2", "wrong X Y").
    std::vector<std::string> Reports() const {
        std::vector<std::string> out = TracedKind("correct");
        for (const std::string& w : TracedKind("wrong")) {
            out.push_back(w);
        }
        return out;
    }

    // --- input --------------------------------------------------------------------------

    void Pointer(PointerAction action, Vec2 world, int finger = 0) {
        engine.input().QueuePointer(
            {action, finger, engine.input().mapping().WorldToScreen(world)});
        Frames(1);
    }
    void Down(Vec2 world, int finger = 0) { Pointer(PointerAction::Down, world, finger); }
    void Move(Vec2 world, int finger = 0) { Pointer(PointerAction::Move, world, finger); }
    void Up(Vec2 world, int finger = 0) { Pointer(PointerAction::Up, world, finger); }
    void Tap(Vec2 at, int finger = 0) {
        Down(at, finger);
        Up(at, finger);
    }
    /// Taps the element at path (which must be there), `times` times.
    void Click(const std::string& path, int times = 1) {
        const Element* e = Must(path);
        for (int i = 0; e && i < times; ++i) {
            Tap(At(e));
        }
    }
    /// Moves a finger that is down from `from` to `to` in even steps.
    void Slide(Vec2 from, Vec2 to, int finger = 0, int steps = 6) {
        for (int i = 1; i <= steps; ++i) {
            Move(from + (to - from) * (static_cast<float>(i) / steps), finger);
        }
    }
    /// Presses at `from` and slides to `to`, without letting go.
    void Hold(Vec2 from, Vec2 to, int finger = 0, int steps = 6) {
        Down(from, finger);
        Slide(from, to, finger, steps);
    }
    /// Press at from, move in steps to to, release there.
    void DragTo(Vec2 from, Vec2 to, int steps = 10) {
        Down(from);
        for (int i = 1; i <= steps; ++i) {
            Move(from + (to - from) * (static_cast<float>(i) / steps));
        }
        Up(to);
    }
    /// Drags a drag item, which rides 150 above the finger, so that it is let go at `drop`.
    void DropItem(const std::string& item, Vec2 drop, int steps = 8, int finger = 0) {
        DropItem(Must(item), drop, steps, finger);
    }
    void DropItem(const Element* item, Vec2 drop, int steps = 8, int finger = 0) {
        Hold(At(item), drop - Vec2{0, 150}, finger, steps);
        Up(drop - Vec2{0, 150}, finger);
    }

    // --- the phone's motion -------------------------------------------------------------

    /// The acceleration (in g) from now on, then `frames` frames.
    void Accel(float x, float y, float z = 0, int frames = 1) {
        engine.input().SetAcceleration({x, y, z});
        Frames(frames);
    }
    /// One jolt: 1 g up along y for `frames` frames, then rest.
    void Jolt(int frames = 1) {
        Accel(0, 0, 0, frames);
        Accel(0, -1, 0);
    }
    /// Shakes: from rest to a jolt and back, `times` times, then rest.
    void Shake(int times) {
        for (int i = 0; i < times; ++i) {
            Accel(0, -1, 0);
            Accel(0, 0, 0);
        }
        Accel(0, -1, 0);
    }
    /// Frames with the acceleration the desktop window's stand-ins give.
    void DesktopFrames(sdl::StandIns& standIns, int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.input().SetAcceleration(standIns.NextAcceleration());
            Frames(1);
        }
    }

    Level* level = nullptr;

private:
    const Image* ImageOf(const std::string& path) const {
        const Element* e = Must(path);
        return e ? e->GetComponent<Image>() : nullptr;
    }

    double shipped_ = 0;
};

/// A shipped jigsaw level (23, 102 to 106): its puzzle, its pieces and tiles, and a
/// piece dropped by the finger.
class JigsawTest : public LevelTest {
protected:
    static constexpr float kRide = 150;  // a dragged piece shows this far above the finger

    /// OpenShipped, then the level's puzzle.
    void OpenJigsaw(double number, const std::vector<double>& after = {}) {
        OpenShipped(number, after);
        Element* root = Must("Content/Jigsaw");
        ASSERT_NE(root, nullptr);
        jigsaw = root->GetComponent<PuzzleContent>();
        ASSERT_NE(jigsaw, nullptr);
    }
    Element* Piece(int n) const { return jigsaw->imgJigsaws[static_cast<size_t>(n)]->element(); }
    Element* Tile(int n) const {
        return jigsaw->imgJigsawsTarget[static_cast<size_t>(n)]->element();
    }
    /// Drags piece n by its centre (on top first, as the last one moved would be) so that
    /// it is dropped with its centre at `at`.
    void DropPiece(int n, Vec2 at) {
        Piece(n)->SetAsLastSibling();
        DragTo(At(Piece(n)), at - Vec2{0, kRide});
    }

    PuzzleContent* jigsaw = nullptr;
};

}  // namespace tw::test
