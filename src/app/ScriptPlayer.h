#pragma once
// Plays a test script into an engine, one frame at a time. The same player
// drives the headless runner and the desktop window (`--script` without
// `--headless`), so a script goes through the very input path of the mouse.
//
// Lines (a "#" at the start of a line or after whitespace starts a comment):
//   frames N | wait SECONDS                 advance time in 1/60 s frames
//   down POS [FINGER] | move POS [FINGER] | up POS [FINGER]   one frame each
//   drag POS POS [STEPS]                    down, STEPS moves (10), up
//   tap POS                                 down and up in consecutive frames
//   click PATH                              tap at that element's world position
//   accel X Y Z | gyro X Y Z                device motion from now on
//   dump PATH                               prints an "element" trace line
// POS is X,Y in world units or @PATH, optionally followed by +DX,DY.
// A word in double quotes may hold spaces ("BG/Scroll View/x"), with \" and \\.
// A PATH segment #N is the N-th child (from 0) when no child has that name.
// Other first words go to the extension (game and SDK commands).
//
// Frames are produced as they are played: `frames 2000000000` costs a counter,
// not a queue entry per frame.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"

namespace tw {

class Engine;
class Element;

/// Bounds of the numbers a script line may hold (a number outside is a bad line).
struct ScriptLimits {
    /// `frames N`: 0 to this many frames (what an int holds).
    static constexpr int64_t kMaxFrames = 2147483647;
    /// `wait` and `net-wait` seconds: 0 to this many (their frame count fits kMaxFrames).
    static constexpr double kMaxSeconds = 35791394;
    /// X, Y, DX and DY of a position, in world units, from -this to this.
    static constexpr double kMaxCoordinate = 1e6;
    /// `accel` and `gyro` components, from -this to this.
    static constexpr double kMaxMotion = 1000;
    /// `drag` steps, from 1 to this many.
    static constexpr int kMaxDragSteps = 10000;
    /// Fingers 0 to this.
    static constexpr int kMaxFinger = 9;
};

class ScriptPlayer {
public:
    using Words = std::vector<std::string>;
    /// Handles a line the player does not know; false with a reason when it cannot.
    using Extension = std::function<bool(const Words& words, std::string* error)>;

    bool Load(const std::string& path, std::string* error);
    /// Splits the text into lines and words. Never fails: a line that cannot be split
    /// (an unterminated quote) fails with its number when the script reaches it.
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

    /// The input of the frame that is due (none for an empty frame).
    struct Upcoming {
        bool hasInput = false;
        PointerAction action = PointerAction::Down;
        int finger = 0;
        Vec2 world;
    };
    /// Runs lines until the next frame is due, as Step does, without playing it, so
    /// that a caller can see what comes before it happens (the demo's ghost finger);
    /// the next Step plays it. False when the script has ended or failed.
    bool Prepare(Engine& engine);
    /// The frame Prepare made due; only meaningful after it returned true.
    Upcoming Next() const;

    bool failed() const { return !error_.empty(); }
    /// "line N: reason"
    const std::string& error() const { return error_; }
    /// Frames the lines run so far still have to play (empty and input frames).
    int64_t PendingFrames() const;

    /// Reads a POS (`X,Y`, `@PATH`, either with `+DX,DY`) into world units.
    bool ParsePos(const std::string& text, Vec2* world, std::string* error) const;

    /// The "element ..." line for dump (also used by tests).
    static std::string DumpLine(const std::string& path, const Element* e);

private:
    struct Line {
        int64_t number;
        Words words;
        std::string error;  ///< why the line could not be split into words
    };
    struct Frame {
        bool hasInput = false;
        PointerAction action = PointerAction::Down;
        int finger = 0;
        Vec2 world;
        int64_t count = 1;  ///< how many empty frames in a row (no input only)
    };
    bool Run(const Line& line, Engine& engine, std::string* error);
    void AddPointerFrame(PointerAction a, Vec2 world, int finger);
    void AddEmptyFrames(int64_t n);

    std::vector<Line> lines_;
    size_t next_ = 0;
    std::deque<Frame> frames_;
    Extension extension_;
    std::function<Element*(const std::string&)> resolver_;
    std::string error_;
};

/// Parses a number: an optional sign, digits with an optional decimal part (or a
/// decimal part alone), an optional exponent (`1e2`, `-0.5`, `.5`, `+3`); false on
/// anything else (hex, `inf`, `nan`, spaces) and on a number too large for a double.
bool ParseNumber(std::string_view text, double* out);

/// Parses seconds from 0 to ScriptLimits::kMaxSeconds (`wait`, `net-wait`).
bool ParseScriptSeconds(std::string_view text, double* seconds);

/// Splits one script line into words: whitespace separates them, a "#" at the start
/// of a word outside quotes ends the line, double quotes keep spaces and "#" in a
/// word and take \" and \\. False with a reason for an unterminated quote or an
/// unknown escape.
bool SplitScriptLine(std::string_view line, std::vector<std::string>* words, std::string* error);

/// How a word is written in a script line: as it is, or in double quotes when it
/// holds whitespace, quotes, backslashes, or starts with "#" (dump's trace line).
std::string ScriptWord(const std::string& word);

/// Follows a relative PATH from `from`: segments split by "/", "" and "." stay,
/// ".." goes to the parent, a name picks the first child of that name, and when
/// no child has that name a `#N` (N written plainly: 0, 1, 12) picks child N
/// counting from 0 (inactive children included). Null when any segment fails.
Element* FindScriptPath(Element* from, std::string_view path);

/// The child a `#N` segment names, or null (malformed N or out of range).
Element* ChildByIndexSegment(const Element* parent, std::string_view segment);

}  // namespace tw
