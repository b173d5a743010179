/*
 * Keeps a level's number as decimal text from the layout to the confirmation. Binding the box
 * reads its start value and binding a key hooks up its button, so both work without any screen
 * hook. Each change of the number then ends in Set, which stores the text and redraws it, and
 * submit compares that stored text, not the drawn one, with the answer.
 */
#include "levels/toolkit/AnswerLevel.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Controls.h"
#include "engine/Element.h"
#include "engine/Text.h"
#include "engine/Tween.h"

namespace tw {

namespace decimal {

namespace {
std::string_view Trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}
}  // namespace

std::optional<std::string> ParseWholeNumber(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    // The empty check is needed because all_of accepts an empty range: a lone "+" would otherwise
    // pass as a number.
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const size_t first = text.find_first_not_of('0');
    return first == std::string_view::npos ? std::string("0") : std::string(text.substr(first));
}

std::optional<std::string> ParseInteger(std::string_view text) {
    text = Trimmed(text);
    if (text.empty() || text.front() != '-') {
        return ParseWholeNumber(text);
    }
    text.remove_prefix(1);
    // ParseWholeNumber would itself skip a space or a plus, so without this test "- 7" and "-+7"
    // would be read as -7.
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt;
    }
    auto magnitude = ParseWholeNumber(text);
    // Zero goes back without its sign, and a failed parse goes back as nothing.
    if (!magnitude || *magnitude == "0") {
        return magnitude;
    }
    return "-" + *magnitude;
}

std::string Incremented(std::string_view digits) {
    std::string out(digits);
    // Carries from the right: "199" turns both nines to 0, then raises the 1, giving "200".
    for (size_t i = out.size(); i-- > 0;) {
        if (out[i] != '9') {
            ++out[i];
            return out;
        }
        out[i] = '0';
    }
    return "1" + out;  // every digit was 9 (or there were none)
}

// Borrows from the right: "1000" becomes "0999", then loses its leading zero. The early return for
// zero ensures that some digit can lend.
std::string Decremented(std::string_view digits) {
    std::string out(digits);
    if (out.find_first_not_of('0') == std::string::npos) {
        return "0";
    }
    for (size_t i = out.size(); i-- > 0;) {
        if (out[i] != '0') {
            --out[i];
            break;
        }
        out[i] = '9';
    }
    const size_t first = out.find_first_not_of('0');
    return first == std::string::npos ? "0" : out.substr(first);
}

// Without leading zeros the longer number is the larger, so "9" is below "10"; at equal length,
// text order is number order.
bool Less(std::string_view a, std::string_view b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace decimal

namespace {
// Digits of the game's font are 0.56 of the type size wide, its ellipsis 1; bold
// type is a little wider, so a fit leaves that much room.
constexpr float kDigitWidth = 0.6f;
constexpr float kEllipsisWidth = 1.05f;
constexpr float kSmallestType = 0.4f;
constexpr std::string_view kEllipsis = "\u2026";
}  // namespace

BoxLook FitInBox(std::string_view value, float width, int fontSize) {
    const auto digits = static_cast<float>(value.size());
    // An unusable size or width returns the value untouched. An empty value needs no room and also
    // leaves here, so the division below never has zero digits.
    if (fontSize < 1 || !(width > 0) ||
        digits * kDigitWidth * static_cast<float>(fontSize) <= width) {
        return {fontSize, std::string(value)};
    }
    const int smallest =
        std::max(1, static_cast<int>(static_cast<float>(fontSize) * kSmallestType));
    // The type size at which the digits just fill the width, cut down to a whole number. With
    // width 60 and type 40, "12345" gives 60 / 3 = 20, above the smallest size of 16.
    const float fitting = width / (digits * kDigitWidth);
    if (fitting >= static_cast<float>(smallest)) {
        return {static_cast<int>(fitting), std::string(value)};
    }
    // With the same box, seven digits would need type 14, so 16 is used: 60 - 16.8 leaves 43.2,
    // room for four digits of 9.6 after the ellipsis. One digit is kept even when there is no
    // room.
    const float room = width - kEllipsisWidth * static_cast<float>(smallest);
    const auto keep = static_cast<size_t>(
        std::max(1.0f, std::floor(room / (kDigitWidth * static_cast<float>(smallest)))));
    return {smallest, std::string(kEllipsis) + std::string(value.substr(value.size() - keep))};
}

bool NumberBox::Bind(Element* root, std::string* missing) {
    if (!Part<Text>::Bind(root, missing)) {
        return false;
    }
    Start();
    return true;
}

void NumberBox::Start() {
    Text* text = get();
    if (!text) {
        return;
    }
    // Read before Show changes the Text's size, since every later fit starts from the layout's
    // size.
    fontSize_ = text->fontSize;
    const std::string& start = text->GetText();
    if (kind_ == Kind::Digits) {
        const bool digitsOnly =
            std::all_of(start.begin(), start.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digitsOnly) {
            spdlog::error("{}: the box starts at \"{}\", which is not digits; it starts empty",
                          text->element()->Path(), start);
        }
        // Typed digits are kept as written, leading zeros included, and an empty text is a valid
        // start; the counts below are normalised instead.
        value_ = digitsOnly ? start : std::string();
    } else if (auto number = kind_ == Kind::Signed ? decimal::ParseInteger(start)
                                                   : decimal::ParseWholeNumber(start)) {
        value_ = std::move(*number);
    } else {
        spdlog::error("{}: the box starts at \"{}\", which is not a whole number; it starts at 0",
                      text->element()->Path(), start);
        value_ = "0";
    }
    Show();
}

void NumberBox::Add() {
    // Below zero, plus shrinks the magnitude: "-10" becomes "-9", and "-1" becomes "0" with no
    // sign. The limit is unsigned, so it cannot matter here.
    if (Negative()) {
        const std::string magnitude = decimal::Decremented(std::string_view(value_).substr(1));
        return Set(magnitude == "0" ? magnitude : "-" + magnitude);
    }
    if (largest_ && !decimal::Less(value_, std::to_string(*largest_))) {
        return;  // at the largest value plus does nothing
    }
    Set(decimal::Incremented(value_));
}

void NumberBox::Reduce() {
    // Below zero, minus grows the magnitude: "-9" becomes "-10".
    if (Negative()) {
        return Set("-" + decimal::Incremented(std::string_view(value_).substr(1)));
    }
    // The step across zero needs its own case, because Decremented stops at "0".
    if (kind_ == Kind::Signed && value_ == "0") {
        return Set("-1");
    }
    Set(decimal::Decremented(value_));
}

void NumberBox::Append(int digit) {
    if (digit < 0 || digit > 9) {
        spdlog::error("{}: {} is not a digit; the box keeps \"{}\"", path(), digit, value_);
        return;
    }
    Set(value_ + static_cast<char>('0' + digit));
}

// Checks neither the digits nor the largest value, so callers must pass text that suits the box's
// kind.
void NumberBox::Set(std::string digits) {
    value_ = std::move(digits);
    Show();
}

void NumberBox::Show() {
    Text* text = get();
    if (!text) {
        return;
    }
    // Fits from the layout's size each time, not the current one, so the type grows back when the
    // number gets shorter.
    const BoxLook look = FitInBox(value_, text->element()->Size().x, fontSize_);
    text->SetFontSize(look.fontSize);
    text->SetText(look.shown);
}

void WireKey(Level& level, Button* button, std::function<void()> fn) {
    if (!button) {
        return;
    }
    // The subscription belongs to the level, so the level outlives every call.
    level.Listen(button->onClick,
                 [&level, key = ElementRef(button->element()), fn = std::move(fn)] {
                     if (level.Won()) {
                         return;
                     }
                     if (Element* e = key.get()) {
                         // A quick second press may land in mid-dip: the running tween is stopped
                         // and the scale reset, so that the yoyo returns to full size. The
                         // operation itself does not wait for the dip.
                         Tweens::Kill(e);
                         e->SetLocalScale({1, 1, 1});
                         Tweens::Scale(e, 0.92f, 0.06f).SetLoops(2, LoopType::Yoyo);
                     }
                     fn();
                 });
}

bool Key::Bind(Element* root, std::string* missing) {
    if (!Part<Button>::Bind(root, missing)) {
        return false;
    }
    WireKey(*level_, get(), fn_);
    return true;
}

// The key callbacks run submit and clear on a press, not during construction, so the derived
// level's overrides of Ready, MarkAt and OnRightAnswer are in place by then.
AnswerLevel::AnswerLevel(std::string answer, NumberBox::Kind kind, AnswerParts parts,
                         ScreenOptions options, std::optional<uint64_t> largest)
    : Level(options),
      boxNum(this, parts.box, kind, largest),
      btnOK(this, parts.ok, [this] { submit(); }),
      answer_(std::move(answer)) {
    // An empty path creates no key, so binding does not ask the layout for a Clear button.
    if (!parts.clear.empty()) {
        btnClear_.emplace(this, parts.clear, [this] { clear(); });
    }
}

Vec3 AnswerLevel::MarkAt() const {
    return boxNum.element()->Position();
}

void AnswerLevel::submit() {
    // The mark's place is taken before OnRightAnswer, which may move things. Ready is asked only
    // when the number matches.
    const Vec3 at = MarkAt();
    if (boxNum.value() != answer_ || !Ready()) {
        return Miss(at);
    }
    OnRightAnswer();
    Solve(at);
}

// The base is built first and gets a copy of parts; moving it there would spoil the reduce and add
// paths read afterwards.
CountLevel::CountLevel(std::string answer, AnswerParts parts, std::optional<uint64_t> largest,
                       ScreenOptions options)
    : AnswerLevel(std::move(answer), NumberBox::Kind::Count, parts, options, largest),
      btnReduce(this, parts.reduce, [this] { reduce(); }),
      btnAdd(this, parts.add, [this] { add(); }) {}

}  // namespace tw
