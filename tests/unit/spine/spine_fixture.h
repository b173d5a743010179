#pragma once
// A fresh engine per test with the trace captured into a list, for the tests
// of the screen framework and the controller.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Trace.h"

namespace tw::test {

class SpineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    SpineTest() {
        Platform::Reset();
        Trace::SetFrameSource([this] { return engine.Frame(); });
        Trace::SetSink([this](std::string_view line) {
            // Drop the frame number: tests compare what happened, not when.
            auto space = line.find(' ');
            trace.emplace_back(line.substr(space + 1));
        });
    }
    ~SpineTest() override {
        Trace::SetSink({});
        Trace::SetFrameSource({});
        Platform::Reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    bool Traced(std::string_view line) const {
        return std::find(trace.begin(), trace.end(), line) != trace.end();
    }
    int CountTraced(std::string_view line) const {
        return static_cast<int>(std::count(trace.begin(), trace.end(), line));
    }
    /// The trace lines that start with kind (a word).
    std::vector<std::string> TracedKind(std::string_view kind) const {
        std::vector<std::string> out;
        for (const auto& l : trace) {
            if (l.size() >= kind.size() && l.compare(0, kind.size(), kind) == 0 &&
                (l.size() == kind.size() || l[kind.size()] == ' ')) {
                out.push_back(l);
            }
        }
        return out;
    }

    Engine engine;
    std::vector<std::string> trace;
};

}  // namespace tw::test
