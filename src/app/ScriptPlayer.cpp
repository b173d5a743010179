/*
 * Plays a text script against an engine, one frame at a time. LoadText splits the text into
 * numbered lines of words; Prepare runs lines until one of them queues frames, and Step spends one
 * queued frame per call, passing its pointer event to the engine's input. Script lines therefore
 * run during play, when the queue is empty, and see the scene as the earlier frames left it. The
 * caller steps the engine after each Step that returns true. The resolver turns paths into
 * elements, and the extension receives commands that are not built in.
 */
#include "app/ScriptPlayer.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Trace.h"

namespace tw {

// Accepts an optional sign, digits with an optional point, and an optional exponent, over the
// whole text. The scan lets ".5" and "5." through, since one digit on either side of the point is
// enough, but not "." or "1e". On failure *out keeps its old value.
bool ParseNumber(std::string_view text, double* out) {
    // The grammar first, so that strtod-style extras (hex, inf, nan, leading spaces)
    // stay out; then the conversion, which does not depend on the C locale.
    size_t i = 0;
    const size_t n = text.size();
    auto digits = [&] {
        size_t from = i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t whole = digits();
    size_t fraction = 0;
    if (i < n && text[i] == '.') {
        ++i;
        fraction = digits();
    }
    if (whole + fraction == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    if (i != n)
        return false;
    // from_chars takes a leading minus but no plus, so "+5" is passed on as "5". The digit check
    // above guarantees that body is not empty here.
    std::string_view body = text;
    if (body[0] == '+')
        body.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
    // Out of a double's range (1e400, also 1e-400) is no number of a script.
    if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

// Both ends of the range are allowed, and *seconds is written only on success.
bool ParseScriptSeconds(std::string_view text, double* seconds) {
    double s;
    if (!ParseNumber(text, &s) || !(s >= 0) || s > ScriptLimits::kMaxSeconds)
        return false;
    *seconds = s;
    return true;
}

// Quotes may open and close inside a word: a"b c"d is the single word ab cd, and "" is an empty
// word. A # starts a comment only where a word would begin, so a#b stays whole, and a backslash
// outside quotes is an ordinary character. After a failure, words still holds those finished
// before the fault; LoadText clears them.
bool SplitScriptLine(std::string_view line, std::vector<std::string>* words, std::string* error) {
    words->clear();
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
    };
    size_t i = 0;
    const size_t n = line.size();
    while (true) {
        while (i < n && space(line[i])) ++i;
        if (i >= n || line[i] == '#')
            return true;
        std::string word;
        while (i < n && !space(line[i])) {
            char c = line[i++];
            if (c != '"') {
                word += c;
                continue;
            }
            // The index just after the quote equals the quote's column counted from one: a quote
            // at index 4 gives open = 5, its fifth column.
            size_t open = i;  // just after the quote, for the message
            while (true) {
                if (i >= n) {
                    *error = "unterminated quote (the \" at column " + std::to_string(open) +
                             " has no closing \")";
                    return false;
                }
                char q = line[i++];
                if (q == '"')
                    break;
                if (q == '\\') {
                    if (i >= n) {
                        *error = "unterminated quote (a \\ ends the line)";
                        return false;
                    }
                    char next = line[i++];
                    // Other escapes are refused rather than passed through. The message shows the
                    // character if it is printable ASCII and "?" otherwise, so no control byte
                    // reaches the error text.
                    if (next != '"' && next != '\\') {
                        *error = std::string("unknown escape \\") +
                                 (next >= 0x20 && next < 0x7f ? std::string(1, next) : "?") +
                                 " in quotes (only \\\" and \\\\)";
                        return false;
                    }
                    q = next;
                }
                word += q;
            }
        }
        words->push_back(std::move(word));
    }
}

// The inverse of SplitScriptLine for one word: it stays bare when the splitter would read it back
// unchanged. An empty word needs quotes to exist at all, and one that starts with # would be read
// as a comment.
std::string ScriptWord(const std::string& word) {
    bool plain = !word.empty() && word[0] != '#';
    for (char c : word) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '"' || c == '\\' ||
            c == '\n')
            plain = false;
    }
    return plain ? word : Trace::Quote(word);
}

Element* ChildByIndexSegment(const Element* parent, std::string_view segment) {
    // "#" and a plain decimal number: "#0", "#12"; not "#", "#01", "#-1", "#+1", "#1a".
    if (!parent || segment.size() < 2 || segment[0] != '#' || segment.size() > 10)
        return nullptr;
    std::string_view digits = segment.substr(1);
    if (digits.size() > 1 && digits[0] == '0')
        return nullptr;
    // At most nine digits get this far, so index cannot pass 999999999 and the multiplication
    // cannot overflow, even in 32 bits.
    size_t index = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return nullptr;
        index = index * 10 + static_cast<size_t>(c - '0');
    }
    return index < parent->ChildCount() ? parent->Children()[index].get() : nullptr;
}

// Walks one segment at a time and gives null as soon as a step has no target, including ".." where
// Parent() is null. Empty segments and "." are skipped, so "a//b/" finds the same element as
// "a/b", and an empty path gives `from` itself. Among children of the same name the first in child
// order wins.
Element* FindScriptPath(Element* from, std::string_view path) {
    Element* cur = from;
    while (cur && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            cur = cur->Parent();
            continue;
        }
        Element* next = nullptr;
        for (auto& ch : cur->Children()) {
            if (ch->Name() == part) {
                next = ch.get();
                break;
            }
        }
        // An exact name wins over the index, so an element named "#2" stays reachable.
        if (!next && part[0] == '#')
            next = ChildByIndexSegment(cur, part);
        cur = next;
    }
    return cur;
}

namespace {

/// A word of the script as an error message shows it: control bytes escaped,
/// cut after 80 bytes.
std::string Shown(std::string_view word) {
    constexpr size_t kMax = 80;
    std::string out;
    size_t cut = word.size();
    if (cut > kMax) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so the cut moves back until it stands
        // on the start of a character. With a three-byte character at indexes 79 to 81, word[80]
        // is a continuation byte and the cut becomes 79. The limit counts input bytes; escapes can
        // make the result longer.
        cut = kMax;
        while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
    }
    for (size_t i = 0; i < cut; ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters in the test below; the cast keeps UTF-8 text readable.
        auto c = static_cast<unsigned char>(word[i]);
        if (c < 0x20 || c == 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (cut < word.size())
        out += "...";
    return out;
}

/// A whole number from lo to hi (written as a number: "12", "1e3", "4.0").
bool ParseWhole(std::string_view text, int64_t lo, int64_t hi, int64_t* out) {
    // The range is tested on the double, before the cast, because converting a double that does
    // not fit int64_t is undefined behaviour.
    double v;
    if (!ParseNumber(text, &v) || v != std::floor(v) || v < static_cast<double>(lo) ||
        v > static_cast<double>(hi))
        return false;
    *out = static_cast<int64_t>(v);
    return true;
}

// The narrowing is exact because lo and hi are themselves ints.
bool ParseInt(std::string_view text, int lo, int hi, int* out) {
    int64_t v;
    if (!ParseWhole(text, lo, hi, &v))
        return false;
    *out = static_cast<int>(v);
    return true;
}

/// "X,Y": two numbers around the first comma (range not checked).
bool ParsePair(std::string_view text, double* x, double* y) {
    // x may already be written when the second number fails, so the outputs count only when the
    // result is true.
    size_t comma = text.find(',');
    return comma != std::string_view::npos && ParseNumber(text.substr(0, comma), x) &&
           ParseNumber(text.substr(comma + 1), y);
}

/// The "+" positions (from `from` on, left to right) after which the rest of the text
/// is "DX,DY", two numbers; at most three. Linear in the text, whatever it holds: DY
/// follows the last comma, and DX, which holds at most two "+" (its sign and its
/// exponent's), starts after one of the last three "+" before that comma.
std::vector<size_t> OffsetStarts(std::string_view text, size_t from) {
    std::vector<size_t> starts;
    size_t comma = text.rfind(',');
    double dy;
    if (comma == std::string_view::npos || comma <= from ||
        !ParseNumber(text.substr(comma + 1), &dy))
        return starts;
    size_t plus[3];
    int count = 0;
    // The scan runs leftwards from the last comma and stops at an earlier one. Each "+" it
    // collects thus has exactly one comma after it, which is why ParsePair, splitting at the first
    // comma, later reads the same two numbers.
    for (size_t i = comma; i > from && count < 3 && text[i - 1] != ','; --i) {
        if (text[i - 1] == '+')
            plus[count++] = i - 1;
    }
    // plus[] was filled from right to left, so counting down restores text order. In
    // "a+b/c+1e+2,0" the "+" signs stand at 1, 5 and 8: "b/c+1e+2" is no number, "1e+2" and "2"
    // are, and the result is {5, 8}. The caller takes 5, which leaves the path "a+b/c" and a DX of
    // 100.
    for (int k = count - 1; k >= 0; --k) {
        double dx;
        if (ParseNumber(text.substr(plus[k] + 1, comma - plus[k] - 1), &dx))
            starts.push_back(plus[k]);
    }
    return starts;
}

bool InCoordinateRange(double v) {
    return std::fabs(v) <= ScriptLimits::kMaxCoordinate;
}

/// Reads one named field of a component through its field list.
class Peek : public FieldIO {
public:
    // want_ is a view, not a copy, so the name must outlive the Peek; DumpLine passes string
    // literals.
    explicit Peek(const char* want) : want_(want) {}
    bool found = false;
    std::string text;
    SpriteRef sprite;
    float number = 0;
    // Fields of the types with empty bodies are passed over even when the name matches, and found
    // then stays false. The other overloads copy out of v and do not assign to it, so peeking
    // leaves the component's fields as they were.
    void Field(const char* n, bool&) override { (void)n; }
    void Field(const char* n, int&) override { (void)n; }
    void Field(const char* n, float& v) override {
        Take(n, [&] { number = v; });
    }
    void Field(const char* n, double& v) override {
        Take(n, [&] { number = static_cast<float>(v); });
    }
    void Field(const char* n, std::string& v) override {
        Take(n, [&] { text = v; });
    }
    void Field(const char* n, Vec2&) override { (void)n; }
    void Field(const char* n, Vec3&) override { (void)n; }
    void Field(const char* n, Color&) override { (void)n; }
    void Field(const char* n, SpriteRef& v) override {
        Take(n, [&] { sprite = v; });
    }
    void Field(const char* n, ElementRef&) override { (void)n; }
    void Field(const char* n, std::vector<std::string>&) override { (void)n; }
    void Field(const char* n, std::vector<SpriteRef>&) override { (void)n; }
    void Field(const char* n, std::vector<ElementRef>&) override { (void)n; }
    void Field(const char* n, std::vector<float>&) override { (void)n; }
    void Field(const char* n, std::vector<Color>&) override { (void)n; }
    void Field(const char* n, Json::Value&) override { (void)n; }

private:
    template <class F>
    void Take(const char* n, F&& f) {
        // The first match wins; a later field of the same name does not overwrite it.
        if (!found && std::string_view(n) == want_) {
            found = true;
            f();
        }
    }
    std::string_view want_;
};

}  // namespace

bool ScriptPlayer::Load(const std::string& path, std::string* error) {
    // A folder opens as a stream that reads as empty: it would play as a script of no lines.
    std::error_code ec;
    // With ec given, a path that does not exist yields false instead of an exception, and the open
    // below then reports it with errno.
    if (std::filesystem::is_directory(path, ec)) {
        *error = "cannot read script " + path + ": it is a folder";
        return false;
    }
    // Binary mode leaves carriage returns in the text; SplitScriptLine counts them as spaces, so
    // scripts with Windows line ends play the same.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read script " + path + ": " + std::strerror(errno);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        *error = "cannot read script " + path + ": a read failed";
        return false;
    }
    return LoadText(ss.str(), error);
}

// Starts over from a clean state, so one player can load several scripts in turn; the resolver,
// the extension and beforeLine are kept. A malformed line does not fail the load: its message is
// stored with it and comes up when play reaches that line, after the lines before it have run.
bool ScriptPlayer::LoadText(const std::string& text, std::string* error) {
    lines_.clear();
    next_ = 0;
    frames_.clear();
    error_.clear();
    int64_t number = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t eol = text.find('\n', at);
        if (eol == std::string::npos)
            eol = text.size();
        std::string_view raw(text.data() + at, eol - at);
        at = eol + 1;
        // Blank and comment lines are counted too, so the number in an error matches the one an
        // editor shows.
        ++number;
        Line line{number, {}, {}};
        if (!SplitScriptLine(raw, &line.words, &line.error))
            line.words.clear();
        // A kept line has either words or an error. Run relies on this when it reads the first
        // word without a check.
        if (!line.words.empty() || !line.error.empty())
            lines_.push_back(std::move(line));
    }
    (void)error;
    return true;
}

// Each pointer event takes a frame of its own. The point is stored in world coordinates and turned
// into screen coordinates when Step plays it.
void ScriptPlayer::AddPointerFrame(PointerAction a, Vec2 world, int finger) {
    Frame f;
    f.hasInput = true;
    f.action = a;
    f.finger = finger;
    f.world = world;
    frames_.push_back(f);
}

// A run of empty frames is one entry with a count, so a long wait costs no more memory than a
// short one. Zero adds nothing, and Prepare then goes straight on to the next line. Input entries
// are not merged, since their frame carries an event.
void ScriptPlayer::AddEmptyFrames(int64_t n) {
    if (n <= 0)
        return;
    if (!frames_.empty() && !frames_.back().hasInput) {
        frames_.back().count += n;
        return;
    }
    Frame f;
    f.count = n;
    frames_.push_back(f);
}

// A freshly queued drag of 10 steps counts as 12: the press, ten moves and the release. A wait in
// progress counts only what is left of it, because Step lowers the entry's count.
int64_t ScriptPlayer::PendingFrames() const {
    int64_t n = 0;
    for (const Frame& f : frames_) n += f.hasInput ? 1 : f.count;
    return n;
}

// Resolves either form of position into one world point; *world is written only on success.
bool ScriptPlayer::ParsePos(const std::string& text, Vec2* world, std::string* error) const {
    // "@PATH+DX,DY": the offset is the "+DX,DY" at the end whose DX and DY are numbers,
    // starting at the first "+" that leaves such an ending (so "@imgPerspective+0,-100"
    // and "@a+b/c+1e+2,0" split where they should). "X,Y+DX,DY": a "+" that leaves a
    // pair of numbers on both sides; a "+" of a sign or an exponent does not ("1e+2,3").
    double dx = 0, dy = 0;
    auto badRange = [&] {
        *error = "position '" + Shown(text) + "' is out of range (coordinates are -" +
                 Trace::Num(static_cast<float>(ScriptLimits::kMaxCoordinate)) + " to " +
                 Trace::Num(static_cast<float>(ScriptLimits::kMaxCoordinate)) + ")";
        return false;
    };
    if (!text.empty() && text[0] == '@') {
        std::string_view path = std::string_view(text).substr(1);
        if (std::vector<size_t> starts = OffsetStarts(path, 0); !starts.empty()) {
            // The result needs no check: OffsetStarts has already parsed both numbers after this
            // "+".
            ParsePair(path.substr(starts[0] + 1), &dx, &dy);
            path = path.substr(0, starts[0]);
        }
        if (!InCoordinateRange(dx) || !InCoordinateRange(dy))
            return badRange();
        std::string name(path);
        Element* e = resolver_ ? resolver_(name) : nullptr;
        if (!e) {
            *error = "no element '" + Shown(name) + "'";
            if (name.find('+') != std::string::npos)
                *error += " (an offset is +DX,DY)";
            return false;
        }
        // The position is read when the script line runs, not when its frames are played. An
        // element that moves in between is not followed.
        Vec3 p = e->Position();
        *world = Vec2{p.x + static_cast<float>(dx), p.y + static_cast<float>(dy)};
        return true;
    }
    std::string_view all = text;
    double x = 0, y = 0;
    bool ok = ParsePair(all, &x, &y);
    if (!ok) {
        // Here the text before the "+" must be a pair as well. "1,2e+3+4,5" has one start, at the
        // second "+", giving 1,2000 plus 4,5, which is 5,2005. In "1,2e+3,4" the start leaves
        // "1,2e" in front, which is no pair, so the position is refused.
        for (size_t plus : OffsetStarts(all, 1)) {
            if (ParsePair(all.substr(0, plus), &x, &y)) {
                ok = ParsePair(all.substr(plus + 1), &dx, &dy);
                break;
            }
        }
    }
    // For the message: would the text before its first "+" that is no sign be X,Y?
    bool baseOk = false;
    for (size_t plus = all.find('+', 1); !ok && plus != std::string_view::npos;
         plus = all.find('+', plus + 1)) {
        // A "+" after a comma or an exponent letter belongs to a number. "1,2+x" is split at its
        // "+", finds the pair 1,2 and is reported as a bad offset; "1,+2x" has no other "+" and is
        // reported as a bad position.
        char before = all[plus - 1];
        if (before == ',' || before == 'e' || before == 'E')
            continue;
        double bx, by;
        baseOk = ParsePair(all.substr(0, plus), &bx, &by);
        break;
    }
    if (!ok) {
        if (baseOk)
            *error = "bad offset in position '" + Shown(text) + "' (want +DX,DY)";
        else
            *error = "bad position '" + Shown(text) + "' (want X,Y or @PATH)";
        return false;
    }
    // The base and the offset are checked separately, as doubles, before they are narrowed to
    // float. Their sum may therefore reach twice kMaxCoordinate.
    if (!InCoordinateRange(x) || !InCoordinateRange(y) || !InCoordinateRange(dx) ||
        !InCoordinateRange(dy))
        return badRange();
    *world = Vec2{static_cast<float>(x), static_cast<float>(y)} +
             Vec2{static_cast<float>(dx), static_cast<float>(dy)};
    return true;
}

// Builds the text of one dump, with "-" for what the element does not have. The printed size is
// Size() times the lossy scale. A null element gives "missing" rather than an error, so a script
// can also show that something is absent.
std::string ScriptPlayer::DumpLine(const std::string& path, const Element* e) {
    if (!e)
        return path + " missing";
    Vec3 p = e->Position();
    Vec2 size = e->Size();
    Vec3 scale = e->LossyScale();
    std::string alpha = "-", sprite = "-", text = "-";
    bool hasGroup = false;
    float graphicAlpha = 1;
    bool hasGraphic = false;
    for (auto& c : e->Components()) {
        if (dynamic_cast<CanvasGroup*>(c.get()))
            hasGroup = true;
        // Only the first Graphic in component order supplies the colour's alpha.
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !hasGraphic) {
            hasGraphic = true;
            graphicAlpha = g->color.a;
        }
        std::string_view type = c->TypeName();
        if (type == "Image" && sprite == "-") {
            Peek peek("sprite");
            c->Describe(peek);
            if (peek.found)
                sprite = peek.sprite.ToString();
        }
        if (type == "Text" && text == "-") {
            Peek peek("text");
            c->Describe(peek);
            if (peek.found)
                text = Trace::Quote(peek.text);
        }
    }
    if (hasGraphic || hasGroup) {
        // With a CanvasGroup but no Graphic, graphicAlpha is still 1 and the group's value shows
        // alone. A graphic at 0.5 under an effective 0.5 prints 0.25.
        alpha = Trace::Num(graphicAlpha * CanvasGroup::EffectiveAlpha(e));
    }
    return path + " active=" + (e->ActiveInHierarchy() ? "1" : "0") + " x=" + Trace::Num(p.x) +
           " y=" + Trace::Num(p.y) + " w=" + Trace::Num(size.x * scale.x) +
           " h=" + Trace::Num(size.y * scale.y) + " alpha=" + alpha + " sprite=" + sprite +
           " text=" + text;
}

// Carries out one line, which must have at least one word. Pointer and time commands queue frames,
// while accel, gyro and dump act at once and queue none. The built-in commands check all their
// arguments before they queue or set anything, so a refused line leaves no half of itself behind.
bool ScriptPlayer::Run(const Line& line, Engine& engine, std::string* error) {
    const Words& w = line.words;
    const std::string& cmd = w[0];
    // Bounds are inclusive and leave out the command word itself.
    auto argc = [&](size_t min, size_t max) {
        if (w.size() - 1 < min || w.size() - 1 > max) {
            std::string message = "'";
            message += Shown(cmd);
            message += "' takes ";
            message += std::to_string(min);
            if (max != min) {
                message += " to " + std::to_string(max);
            }
            message += " argument(s)";
            *error = std::move(message);
            return false;
        }
        return true;
    };
    if (cmd == "frames") {
        int64_t n;
        if (!argc(1, 1))
            return false;
        if (!ParseWhole(w[1], 0, ScriptLimits::kMaxFrames, &n)) {
            *error = "'frames' wants a whole number of frames (0 to " +
                     std::to_string(ScriptLimits::kMaxFrames) + "), got '" + Shown(w[1]) + "'";
            return false;
        }
        AddEmptyFrames(n);
        return true;
    }
    if (cmd == "wait") {
        double s;
        if (!argc(1, 1))
            return false;
        if (!ParseScriptSeconds(w[1], &s)) {
            *error = "'wait' wants seconds (0 to " +
                     std::to_string(static_cast<int64_t>(ScriptLimits::kMaxSeconds)) + "), got '" +
                     Shown(w[1]) + "'";
            return false;
        }
        // Time is rounded to the nearest frame at 60 per second: 0.5 becomes 30 frames, 0.01 (0.6
        // of a frame) becomes 1, and 0.008 (0.48) becomes none.
        AddEmptyFrames(std::llround(s * 60.0));
        return true;
    }
    // The word is optional: when it is missing, *out keeps the caller's default and the check
    // passes.
    auto finger = [&](size_t at, int* out) {
        if (w.size() > at && !ParseInt(w[at], 0, ScriptLimits::kMaxFinger, out)) {
            *error = "finger must be 0 to " + std::to_string(ScriptLimits::kMaxFinger) + ", got '" +
                     Shown(w[at]) + "'";
            return false;
        }
        return true;
    };
    if (cmd == "down" || cmd == "move" || cmd == "up") {
        if (!argc(1, 2))
            return false;
        Vec2 p;
        int f = 0;
        if (!ParsePos(w[1], &p, error) || !finger(2, &f))
            return false;
        PointerAction a = cmd == "down"   ? PointerAction::Down
                          : cmd == "move" ? PointerAction::Move
                                          : PointerAction::Up;
        AddPointerFrame(a, p, f);
        return true;
    }
    if (cmd == "drag") {
        if (!argc(2, 3))
            return false;
        // Both ends are resolved before the press is queued, so a target that shifts during the
        // drag does not bend its path.
        Vec2 a, b;
        int steps = 10;
        if (!ParsePos(w[1], &a, error) || !ParsePos(w[2], &b, error))
            return false;
        if (w.size() == 4 && !ParseInt(w[3], 1, ScriptLimits::kMaxDragSteps, &steps)) {
            *error = "'drag' steps must be 1 to " + std::to_string(ScriptLimits::kMaxDragSteps) +
                     ", got '" + Shown(w[3]) + "'";
            return false;
        }
        AddPointerFrame(PointerAction::Down, a, 0);
        // Counting from 1 skips a move at the starting point, where the press already is, and
        // makes the last move land on b before the release. From x = 0 to 100 in 4 steps the moves
        // are at 25, 50, 75 and 100.
        for (int i = 1; i <= steps; ++i) {
            AddPointerFrame(PointerAction::Move, Lerp(a, b, static_cast<float>(i) / steps), 0);
        }
        AddPointerFrame(PointerAction::Up, b, 0);
        return true;
    }
    if (cmd == "tap" || cmd == "click") {
        if (!argc(1, 1))
            return false;
        Vec2 p;
        if (cmd == "tap") {
            if (!ParsePos(w[1], &p, error))
                return false;
        } else if (!ParsePos("@" + w[1], &p, error)) {
            return false;
        }
        // Press and release are separate entries, so the engine steps once between them.
        AddPointerFrame(PointerAction::Down, p, 0);
        AddPointerFrame(PointerAction::Up, p, 0);
        return true;
    }
    if (cmd == "accel" || cmd == "gyro") {
        if (!argc(3, 3))
            return false;
        double v[3];
        for (int i = 0; i < 3; ++i) {
            if (!ParseNumber(w[i + 1], &v[i]) || std::fabs(v[i]) > ScriptLimits::kMaxMotion) {
                *error = "'" + cmd + "' wants three numbers (-" +
                         Trace::Num(static_cast<float>(ScriptLimits::kMaxMotion)) + " to " +
                         Trace::Num(static_cast<float>(ScriptLimits::kMaxMotion)) + "), got '" +
                         Shown(w[i + 1]) + "'";
                return false;
            }
        }
        Vec3 m{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
        // The reading takes effect before the next engine step. As no frame is queued, Prepare
        // carries on with the following line at once.
        if (cmd == "accel")
            engine.input().SetAcceleration(m);
        else
            engine.input().SetGyro(m);
        return true;
    }
    if (cmd == "dump") {
        if (!argc(1, 1))
            return false;
        Element* e = resolver_ ? resolver_(w[1]) : nullptr;
        Trace::Emit("element", DumpLine(ScriptWord(w[1]), e));
        return true;
    }
    // Built-in names have all been handled by now, so an extension can add commands but not
    // replace one of those above.
    if (extension_)
        return extension_(w, error);
    *error = "unknown command '" + Shown(cmd) + "'";
    return false;
}

// Runs as many lines as it takes to have a frame waiting, so several dumps or sensor settings in a
// row happen within one frame. With frames already queued it does nothing, and calling it again
// before Step is harmless. False means the script has ended or failed.
bool ScriptPlayer::Prepare(Engine& engine) {
    while (frames_.empty()) {
        if (failed() || next_ >= lines_.size())
            return false;
        const Line& line = lines_[next_++];
        // The hook also runs before a line that only carries a split error.
        if (beforeLine)
            beforeLine();
        std::string why = line.error;
        if (!why.empty() || !Run(line, engine, &why)) {
            error_ = "line " + std::to_string(line.number) + ": " + why;
            // An extension may have queued frames before it failed; dropping them keeps a failed
            // script from playing on.
            frames_.clear();
            return false;
        }
    }
    return true;
}

// Looks at the front entry without consuming it. An empty queue and a waiting entry look alike:
// neither fills in an event, so Prepare has to run first for the answer to cover the next line.
ScriptPlayer::Upcoming ScriptPlayer::Next() const {
    Upcoming next;
    if (!frames_.empty() && frames_.front().hasInput) {
        const Frame& f = frames_.front();
        next.hasInput = true;
        next.action = f.action;
        next.finger = f.finger;
        next.world = f.world;
    }
    return next;
}

// One call stands for one engine frame, and the event is queued before the caller steps the
// engine, so that step sees it. False asks for no further step.
bool ScriptPlayer::Step(Engine& engine) {
    if (!Prepare(engine))
        return false;
    Frame& f = frames_.front();
    if (!f.hasInput) {
        // An entry with a count of 3 lasts three calls and is removed by the third.
        if (--f.count <= 0)
            frames_.pop_front();
        return true;
    }
    // The conversion uses the mapping in force now, so a mapping changed since the line ran still
    // puts the pointer on the intended world point.
    Vec2 screen = engine.input().mapping().WorldToScreen(f.world);
    engine.input().QueuePointer({f.action, f.finger, screen});
    frames_.pop_front();
    return true;
}

}  // namespace tw
