#pragma once
// A shipped level played through the same input queue as the window: opened as
// position 1 from its own layout (or from a copy with one change), its buttons
// pressed where they are, its texts read and its reports listed.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Element.h"
#include "engine/Text.h"
#include "level_fixture.h"

namespace tw::test {

class ShippedLevelTest : public LevelTest {
protected:
    /// Opens the shipped level N as position 1.
    void Open(double number) {
        Stored(1, {number});
        Launch();
        ui->OpenLevel(1);
        Frames(2);
        level = dynamic_cast<Level*>(ui->GetUI("UILevel" + std::to_string(int(number))));
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(level->Complete());
    }
    /// Opens level N from a copy of its shipped layout, or of the layout it includes
    /// (`layout`), with `from` replaced by `to`.
    void OpenChanged(double number, const std::string& from, const std::string& to,
                     std::string layout = "") {
        const std::string name = "UILevel" + std::to_string(int(number));
        if (layout.empty()) {
            layout = "Prefabs/Level/" + name;
        }
        std::ifstream in(std::filesystem::path(TW_SOURCE_DIR) / "assets" / (layout + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        std::string json = text.str();
        const size_t at = json.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        json.replace(at, from.size(), to);
        Layout(layout, json);
        Open(number);
    }

    /// Presses and releases the element at path, `times` times.
    void Click(const std::string& path, int times = 1) {
        Element* e = Find(path);
        ASSERT_NE(e, nullptr) << path;
        const Vec3 at = e->Position();
        for (int i = 0; i < times; ++i) {
            Down({at.x, at.y});
            Up({at.x, at.y});
        }
    }
    std::string TextOf(const std::string& path) const {
        Element* e = Find(path);
        Text* t = e ? e->GetComponent<Text>() : nullptr;
        return t ? t->GetText() : "<no text at " + path + ">";
    }
    int FontSizeOf(const std::string& path) const {
        Element* e = Find(path);
        Text* t = e ? e->GetComponent<Text>() : nullptr;
        return t ? t->fontSize : 0;
    }
    bool Active(const std::string& path) const {
        Element* e = Find(path);
        return e && e->ActiveSelf();
    }
    /// The correct reports, then the wrong ones ("correct X Y 2", "wrong X Y").
    std::vector<std::string> Reports() const {
        std::vector<std::string> out = TracedKind("correct");
        for (const auto& w : TracedKind("wrong")) out.push_back(w);
        return out;
    }
};

}  // namespace tw::test
