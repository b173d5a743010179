#pragma once
// The frame-rate component the first scene carries.
//
// In every build it sets the frame pacing when it starts: vertical sync off and
// a target of Rate (60) frames per second, the rate at which the frame-counted
// level rules advance. In debug builds it also measures the frame rate over
// real time and draws a read-out in the top-right corner (current, average,
// minimum and maximum) through the debug drawing pass, or a results view in
// the middle of the screen after StopBenchmark. The show/hide key switches the
// read-out on and off; it does nothing on the results view.
//
// Measuring: frames are counted from the first frame after the read-out is
// shown; every time more than `interval` seconds of real time have passed the
// current rate is frames / seconds since the last interval, the average is
// frames / seconds since the last reset, and the minimum and maximum follow
// the current rate. Until the first interval the minimum reads 999.9.

#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/Math.h"

namespace OrvenaFW {

enum class GUIType { DisplayRunning = 0, DisplayResults = 1, DisplayNothing = 2 };

/// A rectangle in screen pixels, from the top-left corner.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

/// How a label is drawn: size in pixels, alignment in its rectangle, colour.
struct TextStyle {
    int fontSize = 12;
    tw::TextAnchor alignment = tw::TextAnchor::UpperLeft;
    tw::Color textColor = tw::Color::White();
};

/// Colour keys at times 0..1; colours in between are mixed linearly.
class ColorGradient {
public:
    void SetKeys(std::array<std::pair<tw::Color, float>, 3> keys) { keys_ = keys; }
    tw::Color Evaluate(float t) const;

private:
    std::array<std::pair<tw::Color, float>, 3> keys_{};
};

class FPSCounter final : public tw::Component {
public:
    TW_COMPONENT(FPSCounter)

    /// The component while it exists.
    static FPSCounter* instance;

    float interval = 0.25f;
    GUIType displayType = GUIType::DisplayRunning;
    tw::Vec2 gradientRange{15, 60};
    tw::SpriteRef logo;
    bool showLogoOnResultsScreen = true;
    tw::KeyCode showHideButton = tw::KeyCode::Backspace;
    bool acceptInput = true;
    /// A request to restart the measurement, served on the next frame.
    bool reset = false;

    float currentFPS = 0, averageFPS = 0, minimumFPS = 0, maximumFPS = 0;
    int32_t totalFrameCount = 0, tempFrameCount = 0;
    float tStamp = 0, tStampTemp = 0;
    std::string currentFPSText, avgFPSText, minFPSText, maxFSPText;

    TextStyle bigStyle, bigStyleShadow, smallStyle, smallStyleShadow, smallStyleLabel, headerStyle;
    std::array<ScreenRect, 14> rectsRun{};
    std::array<ScreenRect, 10> rectsResult{};
    ColorGradient gradient;

    static constexpr float line1 = 4, line2 = 30, line3 = 44, line4 = 58;
    static constexpr float labelWidth = 26, paddingH = 8, lineHeight = 22;
    float columnRight = 0, columnLeft = 0;
    tw::Color fontShadow{0, 0, 0, 0.5f};
    tw::Color label{0.8f, 0.8f, 0.8f, 1};
    tw::Color colorCurrent, colorAvg;

    static constexpr const char* resultHeader = "BENCHMARK RESULTS";
    static constexpr const char* resultLabelAvg = "AVERAGE FPS:";
    static constexpr const char* resultLabelMin = "MINIMUM FPS:";
    static constexpr const char* resultLabelMax = "MAXIMUM FPS:";
    std::string resultHeaderGUI = resultHeader;
    std::string reslutLabelAvgGUI = resultLabelAvg;
    std::string avgTextGUI;
    std::string instructions = "PRESS SPACEBAR TO RERUN BENCHMARK | PRESS ESCAPE TO RETURN TO MENU";
    static constexpr const char* runLabelAvg = "Avg:";
    static constexpr const char* runLabelMin = "Min:";
    static constexpr const char* runLabelMax = "Max:";

    tw::Vec2 screenSize{0, 0};
    GUIType oldDisplayType = GUIType::DisplayNothing;
    int32_t Rate = 60;

    /// Restarts the measurement, lays out the read-out and shows it.
    void StartBenchmark();
    /// Lays out the results view and shows it, the average in its gradient colour.
    void StopBenchmark();
    /// Starts the measurement afresh from now.
    void Reset();
    /// The gradient at clamp01((fps - range.x) / (range.y - range.x)).
    tw::Color EvaluateGradient(float fps) const;

    /// Lays out the read-out (SetRectsRun) or the results view (SetRectsResult)
    /// for a screen of w x h pixels.
    void SetRectsRun(float w);
    void SetRectsResult(float w, float h);

    /// The drawing pass: queues the read-out or the results view (debug builds).
    void OnGUI();

    void OnCreate() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    void Describe(tw::FieldIO& io) override;

private:
    void GetFPS();
    void LayOut();
    int pass_ = 0;
};

/// Registers the diagnostics components with the layouts (idempotent).
void RegisterDiagnosticsComponents();

}  // namespace OrvenaFW
