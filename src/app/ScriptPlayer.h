#pragma once
// Plays a test script into an engine, one frame at a time. The same player
// drives the headless runner and the desktop window (`--script` without
// `--headless`), so a script goes through the very input path of the mouse.
//
// Lines (a "#" starts a comment):
//   frames N | wait SECONDS                 advance time in 1/60 s frames
//   down POS [FINGER] | move POS [FINGER] | up POS [FINGER]   one frame each
//   drag POS POS [STEPS]                    down, STEPS moves (10), up
//   tap POS                                 down and up in consecutive frames
//   click PATH                              tap at that element's world position
//   accel X Y Z | gyro X Y Z                device motion from now on
//   dump PATH                               prints an "element" trace line
// POS is X,Y in world units or @PATH, optionally followed by +DX,DY.
// Other first words go to the extension (game and SDK commands).

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/Input.h"

namespace tw {

class Engine;
class Element;

class ScriptPlayer {
public:
    using Words = std::vector<std::string>;
    /// Handles a line the player does not know; false with a reason when it cannot.
    using Extension = std::function<bool(const Words& words, std::string* error)>;

    bool Load(const std::string& path, std::string* error);
    bool LoadText(const std::string& text, std::string* error);

    void SetExtension(Extension ext) { extension_ = std::move(ext); }
    /// Finds the element a PATH names (relative, or "/Screen/..." absolute).
    void SetResolver(std::function<Element*(const std::string& path)> r) {
        resolver_ = std::move(r);
    }
    /// Runs before every line (the SDK stand-in waits for its posted answers here).
    std::function<void()> beforeLine;

    /// Runs lines until the next frame is due and queues that frame's input.
    /// False when the script has ended or failed.
    bool Step(Engine& engine);

    bool failed() const { return !error_.empty(); }
    /// "line N: reason"
    const std::string& error() const { return error_; }

    /// The "element ..." line for dump (also used by tests).
    static std::string DumpLine(const std::string& path, const Element* e);

private:
    struct Line {
        int number;
        Words words;
    };
    struct Frame {
        bool hasInput = false;
        PointerAction action = PointerAction::Down;
        int finger = 0;
        Vec2 world;
    };
    bool Run(const Line& line, Engine& engine, std::string* error);
    bool ParsePos(const std::string& text, Vec2* world, std::string* error);
    void AddPointerFrame(PointerAction a, Vec2 world, int finger);

    std::vector<Line> lines_;
    size_t next_ = 0;
    std::deque<Frame> frames_;
    Extension extension_;
    std::function<Element*(const std::string&)> resolver_;
    std::string error_;
    Engine* engine_ = nullptr;
};

/// Parses a whole number or a number with decimals; false on anything else.
bool ParseNumber(const std::string& text, double* out);

}  // namespace tw
