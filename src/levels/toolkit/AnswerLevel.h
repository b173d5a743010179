#pragma once
// Levels answered with a number: the player sets or types it in a box and
// confirms it; the answer wins, any other number is a wrong move, and the box
// keeps what it holds either way.
//
//   - AnswerLevel: the box, OK and (when the level has one) Clear. The keys that
//     change the number are the level's own, wired with WireKey (a digit pad).
//   - CountLevel: the number set with minus and plus, from the box's layout value;
//     minus stops at 0, plus at an optional largest value (none: no limit).
//   - NumberBox: the number a box holds, kept as decimal text of any length, so
//     plus and minus never wrap past what an integer holds. A count stops at 0; a
//     signed count goes on below it ("-3"). The box shows the whole number
//     in the layout's type while it fits; a longer one is drawn in smaller type,
//     down to two fifths of it; past that the box shows an ellipsis and the last
//     digits. Its value is read and compared in full whatever the box shows.
//   - Key (a part) and WireKey: a button wired to an operation; it dips when
//     pressed and does nothing once the level is won.
//
// The default parts are the shared number keypad's (Prefabs/Level/Shared/
// NumberKeypad: "Content/Box/Text", "Content/btnReduce", "Content/btnAdd",
// "Content/Clear", "Content/OK", with their captions from the language table):
//
//   class UILevel41 final : public CountLevel {
//       TW_COMPONENT(UILevel41)
//       UILevel41() : CountLevel("12") {}
//   };
//
//   class UILevel87 final : public CountLevel {     // a layout of its own, 0 to 100
//       UILevel87()
//           : CountLevel("20", {.box = "BgNum/txtNum", .ok = "btnConfirm", .clear = "",
//                               .add = "btnAdd", .reduce = "btnReduce"},
//                        100, ScreenOptions{}) {}
//       Vec3 MarkAt() const override { return OkPosition(); }
//   };
//
// The bases take none of the screen's hooks (the box and the keys are wired as
// their parts are bound), so a level overrides OnCreateUI, Wire, Tick ... freely.

#include <cstdint>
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
/// The same for a whole number of either sign: " -007" is "-7", "-0" is "0"; a sign
/// stands right before the digits.
std::optional<std::string> ParseInteger(std::string_view text);
/// digits + 1 ("99" → "100"); digits must be plain decimal digits.
std::string Incremented(std::string_view digits);
/// digits − 1, never below 0 ("100" → "99", "0" → "0").
std::string Decremented(std::string_view digits);
/// a < b for plain decimal digits without leading zeros.
bool Less(std::string_view a, std::string_view b);
}  // namespace decimal

/// How a number is drawn in a box: its type size and the text shown.
struct BoxLook {
    int fontSize = 0;
    std::string shown;
};
/// The look of value in a box width units wide whose type is fontSize: the whole value
/// while it fits at two fifths of fontSize or more, else an ellipsis and its last digits.
BoxLook FitInBox(std::string_view value, float width, int fontSize);

/// The number box: the Text part that shows the number, and the number it holds. It
/// takes the layout's text as its start value when it is bound (before OnCreateUI).
class NumberBox : public Part<Text> {
public:
    enum class Kind {
        /// Always a whole number, changed by plus and minus ("0" when the layout's text
        /// is not one).
        Count,
        /// A whole number that minus takes below 0 too ("-1", "-2" ...); written
        /// without a sign when 0 or more, so "0" is never "-0".
        Signed,
        /// Digits typed one after the other; may be empty.
        Digits,
    };
    /// largest: the most plus can reach (a count, signed or not); none for no limit.
    NumberBox(UIBase* owner, std::string path, Kind kind, std::optional<uint64_t> largest = {})
        : Part<Text>(owner, std::move(path)), kind_(kind), largest_(largest) {}

    const std::string& value() const { return value_; }
    /// Plus 1, up to the largest value when there is one.
    void Add();
    /// Minus 1, never below 0 unless the box is signed.
    void Reduce();
    /// Appends one digit (0 to 9).
    void Append(int digit);
    void Set(std::string digits);
    /// Back to 0 (a count) or empty (digits).
    void Clear() { Set(kind_ == Kind::Digits ? "" : "0"); }

    bool Bind(Element* root, std::string* missing) override;

private:
    void Start();
    void Show();
    bool Negative() const { return !value_.empty() && value_.front() == '-'; }

    Kind kind_;
    std::optional<uint64_t> largest_;
    std::string value_;
    int fontSize_ = 0;  // the layout's type size: the largest the box uses
};

/// Wires button to fn for level: the key dips when pressed, and once the level is won it
/// does nothing.
void WireKey(Level& level, Button* button, std::function<void()> fn);

/// A button part of a level wired to fn when it is bound (WireKey).
class Key : public Part<Button> {
public:
    Key(Level* level, std::string path, std::function<void()> fn)
        : Part<Button>(level, std::move(path)), level_(level), fn_(std::move(fn)) {}
    bool Bind(Element* root, std::string* missing) override;

private:
    Level* level_;
    std::function<void()> fn_;
};

/// Where an answer level's pieces are, relative to the screen; the defaults are the
/// shared number keypad's.
struct AnswerParts {
    /// The Text that shows the number.
    std::string box = "Content/Box/Text";
    /// The button that confirms it.
    std::string ok = "Content/OK";
    /// The button that sets the box back to 0 (a count) or empties it (digits); empty
    /// for a level without one.
    std::string clear = "Content/Clear";
    /// A count's plus and minus (CountLevel).
    std::string add = "Content/btnAdd";
    std::string reduce = "Content/btnReduce";
};

/// The base of a level answered with a number in a box. It takes none of the screen's
/// hooks: a level overrides any of them, and these three for the answer.
class AnswerLevel : public Level {
public:
    NumberBox boxNum;
    Key btnOK;

    /// The box back to 0 (a count) or empty (digits).
    void clear() { boxNum.Clear(); }
    /// Confirms what the box holds: the answer (once Ready) wins, anything else misses.
    void submit();

protected:
    /// answer: the number that wins, as the box writes it.
    AnswerLevel(std::string answer, NumberBox::Kind kind, AnswerParts parts = {},
                ScreenOptions options = {.openAnimation = false},
                std::optional<uint64_t> largest = {});
    /// The level's own condition besides the number (apples shaken down, a bucket
    /// tipped); a confirmation before it holds is a wrong move.
    virtual bool Ready() const { return true; }
    /// Where the right or wrong mark of a confirmation shows: at the box.
    virtual Vec3 MarkAt() const;
    /// What the level shows when the right answer is confirmed, just before the success.
    virtual void OnRightAnswer() {}

    NumberBox& num() { return boxNum; }
    /// The OK button's world position (a mark there).
    Vec3 OkPosition() const { return btnOK.element()->Position(); }

private:
    std::optional<Key> btnClear_;
    std::string answer_;
};

/// A level that asks for a count: the player sets the number with minus and plus (from
/// the layout's start value; minus stops at 0, plus at `largest` when given).
class CountLevel : public AnswerLevel {
public:
    Key btnReduce;
    Key btnAdd;

    void add() { num().Add(); }
    void reduce() { num().Reduce(); }

protected:
    explicit CountLevel(std::string answer, AnswerParts parts = {},
                        std::optional<uint64_t> largest = {},
                        ScreenOptions options = {.openAnimation = false});
};

}  // namespace tw
