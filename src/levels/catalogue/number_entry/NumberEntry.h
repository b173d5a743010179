#pragma once
// What the number-entry levels share: the number box, the keypad keys and the
// device motion they read.
//
//   - NumberBox: the number a level's box holds, kept as decimal text of any
//     length, so plus never wraps past what an integer holds and minus stops at 0.
//     The box shows the whole number in the layout's type while it fits; a
//     longer one is drawn in smaller type, down to two fifths of it; past that
//     the box shows an ellipsis and the last digits (the ones being typed). Its
//     value is read and compared in full whatever the box shows.
//   - Key: a keypad button wired to an operation; it dips when pressed and does
//     nothing once the level is solved.
//   - SetCaption: a button caption from the language table.
//   - MotionReader: the device acceleration of this frame, or nothing when the
//     device gave a reading that is not a number (logged once per level).
//   - AnswerLevel: a level answered with a number in a box, OK and Clear;
//     CountLevel is one whose number is set with minus and plus.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Controls.h"
#include "engine/Math.h"
#include "engine/Text.h"
#include "levels/toolkit/Level.h"

namespace tw {

/// Whole numbers of any size written as decimal digits.
namespace decimal {
/// The plain digits of text when it is a whole number of at least 0 (surrounding spaces
/// and a leading '+' allowed: " +007 " is "7"); nothing otherwise.
std::optional<std::string> ParseWholeNumber(std::string_view text);
/// digits + 1 ("99" → "100"); digits must be plain decimal digits.
std::string Incremented(std::string_view digits);
/// digits − 1, never below 0 ("100" → "99", "0" → "0").
std::string Decremented(std::string_view digits);
}  // namespace decimal

/// How a number is drawn in a box: its type size and the text shown.
struct BoxLook {
    int fontSize = 0;
    std::string shown;
};
/// The look of value in a box width units wide whose type is fontSize: the whole value
/// while it fits at two fifths of fontSize or more, else an ellipsis and its last digits.
BoxLook FitInBox(std::string_view value, float width, int fontSize);

class NumberBox {
public:
    enum class Kind {
        /// Always a whole number, changed by plus and minus ("0" when the layout's text
        /// is not one).
        Count,
        /// Digits typed one after the other; may be empty.
        Digits,
    };
    NumberBox(const Part<Text>& text, Kind kind) : text_(text), kind_(kind) {}

    /// Takes the layout's text as the start value (at creation).
    void Start();
    const std::string& value() const { return value_; }
    /// Plus 1, with no upper limit.
    void Add();
    /// Minus 1, never below 0.
    void Reduce();
    /// Appends one digit (0 to 9).
    void Append(int digit);
    void Set(std::string digits);

private:
    void Show();

    const Part<Text>& text_;
    Kind kind_;
    std::string value_;
    int fontSize_ = 0;  // the layout's type size: the largest the box uses
};

/// Wires a keypad button of level to fn: the key dips when pressed, and once the level
/// is solved it does nothing.
void Key(Level& level, Button* button, std::function<void()> fn);

/// Sets caption to the text of id in the current language.
void SetCaption(Text* caption, double id);

/// The device acceleration, read once per frame by a level that polls it.
class MotionReader {
public:
    /// This frame's acceleration in g, or nothing when a component is not a number
    /// (logged the first time for level `who`).
    std::optional<Vec3> Read(std::string_view who);

private:
    bool reportedBadReading_ = false;
};

/// A level answered with a number typed or set in a box and confirmed with OK: the
/// answer wins, any other number is a wrong move, and the box keeps what it holds
/// either way. Clear sets the box back to 0 (a count) or empties it (digits). The keys
/// that change the number are the level's own.
class AnswerLevel : public Level {
public:
    Part<Text> boxNum;
    Part<Text> submitText{this, "Content/OK/txtTIps"};
    Part<Text> clearText{this, "Content/Clear/txtTIps"};
    Part<Button> btnOK{this, "Content/OK"};
    Part<Button> btnClear{this, "Content/Clear"};

    void OnCreateUI() override;
    void Wire() override;

    void clear() { num_.Set(kind_ == NumberBox::Kind::Count ? "0" : ""); }
    void submit();

protected:
    /// boxPath: the text of the number box; answer: the number that wins.
    AnswerLevel(std::string boxPath, std::string_view answer, NumberBox::Kind kind);
    /// Wires the keys that change the number.
    virtual void WireKeys() = 0;
    /// Where the right or wrong mark of a confirmation shows: at the box.
    virtual Vec3 MarkAt() const;
    /// What the level shows when the right answer is confirmed, just before the success.
    virtual void OnRightAnswer() {}

    NumberBox& num() { return num_; }

private:
    void SetCaptions();

    NumberBox::Kind kind_;
    NumberBox num_{boxNum, kind_};
    std::string_view answer_;
};

/// A level that asks for a count: the player sets the number with minus and plus (from
/// the layout's start value; minus stops at 0, plus has no limit).
class CountLevel : public AnswerLevel {
public:
    Part<Button> btnReduce{this, "Content/btnReduce"};
    Part<Button> btnAdd{this, "Content/btnAdd"};

    void add() { num().Add(); }
    void reduce() { num().Reduce(); }

protected:
    CountLevel(std::string boxPath, std::string_view answer)
        : AnswerLevel(std::move(boxPath), answer, NumberBox::Kind::Count) {}
    void WireKeys() override;
};

}  // namespace tw
