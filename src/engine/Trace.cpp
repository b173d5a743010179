/*
 * Joins the frame number, a kind and optional arguments into one line and hands it to a single
 * process-wide sink. Until a sink is set, Emit returns before building anything; without a frame
 * source the number is 0. Emit copies args unchanged, so quoting and rounding are up to the
 * caller.
 */
#include "engine/Trace.h"

#include <cmath>
#include <cstdio>

namespace tw {

namespace {
Trace::Sink& SinkSlot() {
    static Trace::Sink sink;
    return sink;
}
std::function<int64_t()>& FrameSlot() {
    static std::function<int64_t()> frame;
    return frame;
}
}  // namespace

void Trace::Emit(std::string_view kind, std::string_view args) {
    auto& sink = SinkSlot();
    if (!sink) {
        return;
    }
    int64_t frame = FrameSlot() ? FrameSlot()() : 0;
    std::string line = std::to_string(frame);
    line += ' ';
    line += kind;
    if (!args.empty()) {
        line += ' ';
        line += args;
    }
    // The view points into the local line, so a sink must copy what it keeps.
    sink(line);
}

void Trace::SetSink(Sink sink) {
    SinkSlot() = std::move(sink);
}

bool Trace::Enabled() {
    return static_cast<bool>(SinkSlot());
}

void Trace::SetFrameSource(std::function<int64_t()> frame) {
    FrameSlot() = std::move(frame);
}

std::string Trace::Num(double v) {
    double r = std::round(v * 100.0) / 100.0;
    if (r == 0.0) {
        r = 0.0;  // no "-0"
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", r);
    std::string s = buf;
    // The decimal point stops this loop, so 100.00 shrinks to "100." and then to 100, not to 1.
    while (!s.empty() && s.back() == '0') {
        s.pop_back();
    }
    if (!s.empty() && s.back() == '.') {
        s.pop_back();
    }
    return s;
}

std::string Trace::Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        // A raw line break would split one trace entry into two lines.
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace tw
