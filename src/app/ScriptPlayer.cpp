#include "app/ScriptPlayer.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Trace.h"

namespace tw {

bool ParseNumber(const std::string& text, double* out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

namespace {

bool ParseInt(const std::string& text, int* out) {
    double v;
    if (!ParseNumber(text, &v) || v != std::floor(v) || std::fabs(v) > 1e9)
        return false;
    *out = static_cast<int>(v);
    return true;
}

/// Reads one named field of a component through its field list.
class Peek : public FieldIO {
public:
    explicit Peek(const char* want) : want_(want) {}
    bool found = false;
    std::string text;
    SpriteRef sprite;
    float number = 0;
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
        if (!found && std::string_view(n) == want_) {
            found = true;
            f();
        }
    }
    std::string_view want_;
};

}  // namespace

bool ScriptPlayer::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read script " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadText(ss.str(), error);
}

bool ScriptPlayer::LoadText(const std::string& text, std::string* error) {
    lines_.clear();
    next_ = 0;
    frames_.clear();
    error_.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (auto hash = raw.find('#'); hash != std::string::npos)
            raw.erase(hash);
        std::istringstream ws(raw);
        Words words;
        for (std::string w; ws >> w;) words.push_back(w);
        if (!words.empty())
            lines_.push_back({number, std::move(words)});
    }
    (void)error;
    return true;
}

void ScriptPlayer::AddPointerFrame(PointerAction a, Vec2 world, int finger) {
    Frame f;
    f.hasInput = true;
    f.action = a;
    f.finger = finger;
    f.world = world;
    frames_.push_back(f);
}

bool ScriptPlayer::ParsePos(const std::string& text, Vec2* world, std::string* error) {
    std::string base = text;
    Vec2 offset{};
    // "@PATH+DX,DY" or "X,Y+DX,DY"; a leading sign belongs to the number.
    size_t plus = text.find('+', 1);
    if (plus != std::string::npos && text[plus - 1] != ',' && text[plus - 1] != 'e') {
        base = text.substr(0, plus);
        std::string off = text.substr(plus + 1);
        size_t comma = off.find(',');
        double dx, dy;
        if (comma == std::string::npos || !ParseNumber(off.substr(0, comma), &dx) ||
            !ParseNumber(off.substr(comma + 1), &dy)) {
            *error = "bad offset in position '" + text + "' (want +DX,DY)";
            return false;
        }
        offset = {static_cast<float>(dx), static_cast<float>(dy)};
    }
    if (!base.empty() && base[0] == '@') {
        std::string path = base.substr(1);
        Element* e = resolver_ ? resolver_(path) : nullptr;
        if (!e) {
            *error = "no element '" + path + "'";
            return false;
        }
        Vec3 p = e->Position();
        *world = Vec2{p.x, p.y} + offset;
        return true;
    }
    size_t comma = base.find(',');
    double x, y;
    if (comma == std::string::npos || !ParseNumber(base.substr(0, comma), &x) ||
        !ParseNumber(base.substr(comma + 1), &y)) {
        *error = "bad position '" + text + "' (want X,Y or @PATH)";
        return false;
    }
    *world = Vec2{static_cast<float>(x), static_cast<float>(y)} + offset;
    return true;
}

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
        alpha = Trace::Num(graphicAlpha * CanvasGroup::EffectiveAlpha(e));
    }
    return path + " active=" + (e->ActiveInHierarchy() ? "1" : "0") + " x=" + Trace::Num(p.x) +
           " y=" + Trace::Num(p.y) + " w=" + Trace::Num(size.x * scale.x) +
           " h=" + Trace::Num(size.y * scale.y) + " alpha=" + alpha + " sprite=" + sprite +
           " text=" + text;
}

bool ScriptPlayer::Run(const Line& line, Engine& engine, std::string* error) {
    const Words& w = line.words;
    const std::string& cmd = w[0];
    auto argc = [&](size_t min, size_t max) {
        if (w.size() - 1 < min || w.size() - 1 > max) {
            *error = "'" + cmd + "' takes " +
                     (min == max ? std::to_string(min)
                                 : std::to_string(min) + " to " + std::to_string(max)) +
                     " argument(s)";
            return false;
        }
        return true;
    };
    if (cmd == "frames") {
        int n;
        if (!argc(1, 1))
            return false;
        if (!ParseInt(w[1], &n) || n < 0) {
            *error = "'frames' wants a whole number of frames, got '" + w[1] + "'";
            return false;
        }
        for (int i = 0; i < n; ++i) frames_.push_back({});
        return true;
    }
    if (cmd == "wait") {
        double s;
        if (!argc(1, 1))
            return false;
        if (!ParseNumber(w[1], &s) || s < 0) {
            *error = "'wait' wants seconds, got '" + w[1] + "'";
            return false;
        }
        long n = std::lround(s * 60.0);
        for (long i = 0; i < n; ++i) frames_.push_back({});
        return true;
    }
    if (cmd == "down" || cmd == "move" || cmd == "up") {
        if (!argc(1, 2))
            return false;
        Vec2 p;
        int finger = 0;
        if (!ParsePos(w[1], &p, error))
            return false;
        if (w.size() == 3 && (!ParseInt(w[2], &finger) || finger < 0 || finger > 9)) {
            *error = "finger must be 0 to 9, got '" + w[2] + "'";
            return false;
        }
        PointerAction a = cmd == "down"   ? PointerAction::Down
                          : cmd == "move" ? PointerAction::Move
                                          : PointerAction::Up;
        AddPointerFrame(a, p, finger);
        return true;
    }
    if (cmd == "drag") {
        if (!argc(2, 3))
            return false;
        Vec2 a, b;
        int steps = 10;
        if (!ParsePos(w[1], &a, error) || !ParsePos(w[2], &b, error))
            return false;
        if (w.size() == 4 && (!ParseInt(w[3], &steps) || steps < 1 || steps > 10000)) {
            *error = "'drag' steps must be 1 to 10000, got '" + w[3] + "'";
            return false;
        }
        AddPointerFrame(PointerAction::Down, a, 0);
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
        AddPointerFrame(PointerAction::Down, p, 0);
        AddPointerFrame(PointerAction::Up, p, 0);
        return true;
    }
    if (cmd == "accel" || cmd == "gyro") {
        if (!argc(3, 3))
            return false;
        double x, y, z;
        if (!ParseNumber(w[1], &x) || !ParseNumber(w[2], &y) || !ParseNumber(w[3], &z)) {
            *error = "'" + cmd + "' wants three numbers";
            return false;
        }
        Vec3 v{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
        if (cmd == "accel")
            engine.input().SetAcceleration(v);
        else
            engine.input().SetGyro(v);
        return true;
    }
    if (cmd == "dump") {
        if (!argc(1, 1))
            return false;
        Element* e = resolver_ ? resolver_(w[1]) : nullptr;
        Trace::Emit("element", DumpLine(w[1], e));
        return true;
    }
    if (extension_)
        return extension_(w, error);
    *error = "unknown command '" + cmd + "'";
    return false;
}

bool ScriptPlayer::Step(Engine& engine) {
    while (frames_.empty()) {
        if (failed() || next_ >= lines_.size())
            return false;
        const Line& line = lines_[next_++];
        if (beforeLine)
            beforeLine();
        std::string why;
        if (!Run(line, engine, &why)) {
            error_ = "line " + std::to_string(line.number) + ": " + why;
            frames_.clear();
            return false;
        }
    }
    Frame f = frames_.front();
    frames_.pop_front();
    if (f.hasInput) {
        Vec2 screen = engine.input().mapping().WorldToScreen(f.world);
        engine.input().QueuePointer({f.action, f.finger, screen});
    }
    return true;
}

}  // namespace tw
