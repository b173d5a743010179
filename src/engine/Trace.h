#pragma once
// The trace: one line per thing the game did, printed by the script runner as
// "FRAME KIND ARGS..." on standard output. Tests outside the unit tests read
// these lines, so their shapes are a contract. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tw {

class Trace {
public:
    using Sink = std::function<void(std::string_view line)>;

    /// Emits "FRAME KIND ARGS" to the installed sink; does nothing without one.
    static void Emit(std::string_view kind, std::string_view args = {});
    static void SetSink(Sink sink);
    static bool Enabled();
    /// The frame counter printed at the start of each line.
    static void SetFrameSource(std::function<int64_t()> frame);

    /// A number with at most two decimals and no trailing zeros: 3, 2.5, -0.33.
    static std::string Num(double v);
    /// Text in double quotes with \" and \\ escaped, as trace lines print it.
    static std::string Quote(std::string_view text);
};

}  // namespace tw
