#pragma once
// A game with one level screen of a test's own: its layout is written into the
// test's asset folder, the order holds only it, and the pointer helpers feed
// the same input queue the window does, one event per frame.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/Tool.h"
#include "engine/Input.h"
#include "levels/toolkit/Level.h"
#include "unit/spine/game_fixture.h"

namespace tw::test {

class LevelTest : public GameTest {
protected:
    LevelTest() {
        RegisterLevelComponents();
        plainLevels = false;
    }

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

    /// Opens the shipped layout of level `number` (under assets/) as position 1, the
    /// levels `after` at the positions behind it.
    void OpenShipped(double number, const std::vector<double>& after = {}) {
        std::vector<double> levels{number};
        levels.insert(levels.end(), after.begin(), after.end());
        Stored(1, levels);
        Launch();
        ui->OpenLevel(1);
        Frames(1);
        level =
            dynamic_cast<Level*>(ui->GetUI("UILevel" + std::to_string(static_cast<int>(number))));
        ASSERT_NE(level, nullptr) << "level " << number << " did not open";
        ASSERT_TRUE(level->Complete());
    }

    /// Starts a game whose position 1 is the shipped level N and position 2 a plain test
    /// screen (a fresh game each call), and opens position 1.
    void OpenShippedLevel(double number) {
        if (game) {
            Quit();
        }
        shipped_ = number;
        Stored(1, {number, 1});
        Launch();
        ReopenLevel();
    }
    /// Opens position 1 again: a fresh screen of the same level, and a fresh trace.
    void ReopenLevel() {
        ui->OpenLevel(1);
        Frames(2);
        level = dynamic_cast<Level*>(ui->GetUI("UILevel" + Tool::PlainNumber(shipped_)));
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(level->Complete()) << level->MissingPartsText();
        trace.clear();
    }
    /// Puts a copy of a shipped layout ("Prefabs/Level/UILevel101") with `from` replaced by
    /// `to` where the game looks first.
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

    Element* Find(const std::string& path) const {
        return level ? level->element()->Find(path) : nullptr;
    }

    void Pointer(PointerAction action, Vec2 world, int finger = 0) {
        engine.input().QueuePointer(
            {action, finger, engine.input().mapping().WorldToScreen(world)});
        Frames(1);
    }
    void Down(Vec2 world, int finger = 0) { Pointer(PointerAction::Down, world, finger); }
    void Move(Vec2 world, int finger = 0) { Pointer(PointerAction::Move, world, finger); }
    void Up(Vec2 world, int finger = 0) { Pointer(PointerAction::Up, world, finger); }
    /// Press at from, move in steps to to, release there.
    void DragTo(Vec2 from, Vec2 to, int steps = 10) {
        Down(from);
        for (int i = 1; i <= steps; ++i) {
            Move(from + (to - from) * (static_cast<float>(i) / steps));
        }
        Up(to);
    }

    Level* level = nullptr;

private:
    double shipped_ = 0;
};

}  // namespace tw::test
