/*
 * Measures the frame rate and draws it as an on-screen overlay in debug builds. Start sets the
 * frame pacing in every build, but prepares the text styles and registers the drawing pass only in
 * debug ones. Update then counts frames through GetFPS and reacts to changes of displayType, the
 * state that also tells OnGUI which of two screens to draw. GetFPS stores its figures as ready
 * text, so drawing only shows what the last finished interval left behind.
 */
#include "diagnostics/FPSCounter.h"

#include <algorithm>
#include <cstdio>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Platform.h"
#include "engine/Tween.h"
#include "engine/sdl/DebugDraw.h"

namespace OrvenaFW {

using tw::Color;
using tw::DebugDraw;
using tw::Platform;
using tw::TextAnchor;

FPSCounter* FPSCounter::instance = nullptr;

namespace {

/// "0.0": one decimal. Short enough to stay inside the string's own buffer.
void FormatRate(std::string& out, const char* prefix, float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%.1f", prefix, static_cast<double>(value));
    out = buffer;
}

void Draw(const ScreenRect& r, const std::string& text, const TextStyle& style) {
    DebugDraw::Label(r.x, r.y, r.width, r.height, text, style.fontSize, style.textColor,
                     style.alignment);
}

}  // namespace

// Finds the first key at or above t and blends from the one before it, so the keys must be in
// rising order. With the keys set in OnCreate, t = 0.25 lies halfway between red at 0 and yellow
// at 0.5 and gives (1, 0.5, 0, 1).
Color ColorGradient::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t <= keys_.front().second)
        return keys_.front().first;
    for (size_t i = 1; i < keys_.size(); ++i) {
        const auto& [c1, t1] = keys_[i];
        if (t <= t1) {
            const auto& [c0, t0] = keys_[i - 1];
            float f = t1 > t0 ? (t - t0) / (t1 - t0) : 1;
            return {tw::Lerp(c0.r, c1.r, f), tw::Lerp(c0.g, c1.g, f), tw::Lerp(c0.b, c1.b, f),
                    tw::Lerp(c0.a, c1.a, f)};
        }
    }
    return keys_.back().first;
}

void FPSCounter::OnCreate() {
    instance = this;
    gradient.SetKeys(
        {{{Color{1, 0, 0, 1}, 0.0f}, {Color{1, 1, 0, 1}, 0.5f}, {Color{0, 1, 0, 1}, 1.0f}}});
}

void FPSCounter::OnDestroy() {
    // The pass holds a plain this pointer, so it must go before the object does. Zero means that
    // no pass was registered, as in release builds.
    if (pass_ != 0)
        DebugDraw::RemovePass(pass_);
    pass_ = 0;
    // A counter created later may have taken over the pointer, and it must keep it.
    if (instance == this)
        instance = nullptr;
}

void FPSCounter::Describe(tw::FieldIO& io) {
    io.Field("interval", interval);
    io.Enum("displayType", displayType);
    io.Field("gradientRange", gradientRange);
    io.Field("logo", logo);
    io.Field("showLogoOnResultsScreen", showLogoOnResultsScreen);
    io.Enum("showHideButton", showHideButton);
    io.Field("acceptInput", acceptInput);
    io.Field("Rate", Rate);
}

void FPSCounter::Start() {
    // These two calls stand before the debug check because release builds need the frame rate
    // setting too.
    Platform::SetVSyncCount(0);
    Platform::SetTargetFrameRate(Rate);
    if (!Platform::IsDebugBuild())
        return;

    headerStyle = {24, TextAnchor::UpperCenter, label};
    bigStyle = {24, TextAnchor::UpperRight, Color{0, 1, 0, 1}};
    bigStyleShadow = bigStyle;
    bigStyleShadow.textColor = fontShadow;
    smallStyle = {12, TextAnchor::UpperRight, Color::White()};
    smallStyleShadow = smallStyle;
    smallStyleShadow.textColor = fontShadow;
    smallStyleLabel = smallStyle;
    smallStyleLabel.textColor = label;

    // Restarts the figures half a second in, so that start-up frames do not weigh on the average
    // or the minimum. The counter may be gone by then, hence the reference and the null check.
    tw::DoDelay(element(), 0.5f, [self = tw::ComponentRef<FPSCounter>(this)] {
        if (FPSCounter* counter = self.get())
            counter->Reset();
    });
    pass_ = DebugDraw::AddPass([this] {
        // The pass stays registered while the component is disabled, so it has to check this
        // itself.
        if (IsActiveAndEnabled())
            OnGUI();
    });
}

void FPSCounter::Update(float) {
    if (!Platform::IsDebugBuild())
        return;
    // Catches mode changes made anywhere, including by StartBenchmark and StopBenchmark, on the
    // next Update. The large average on the results screen is copied to avgTextGUI only here.
    if (displayType != oldDisplayType) {
        if (displayType == GUIType::DisplayRunning) {
            Reset();
            SetRectsRun(Platform::ScreenSize().x);
        } else if (displayType == GUIType::DisplayResults) {
            SetRectsResult(Platform::ScreenSize().x, Platform::ScreenSize().y);
            colorAvg = EvaluateGradient(averageFPS);
            bigStyle.textColor = colorAvg;
            avgTextGUI = avgFPSText;
        }
        oldDisplayType = displayType;
    }
    tw::Engine* engine = tw::Engine::Current();
    const bool pressed = engine && engine->input().GetKeyDown(showHideButton);
    if (pressed && acceptInput) {
        // The key switches between hidden and running; on the results screen it changes nothing.
        if (displayType == GUIType::DisplayNothing) {
            displayType = GUIType::DisplayRunning;
            GetFPS();
        } else if (displayType == GUIType::DisplayRunning) {
            displayType = GUIType::DisplayNothing;
            return;
        }
    } else if (displayType == GUIType::DisplayNothing) {
        return;
    } else if (displayType == GUIType::DisplayRunning) {
        GetFPS();
    }
    // A request made while the display is hidden waits, because the branches above return first.
    if (reset) {
        reset = false;
        Reset();
    }
}

// Must run once per counted frame. Figures change only when more than interval seconds have
// passed: 31 frames in 0.52 s give 59.6. The average is all frames over all time since Reset, not
// a mean of the interval rates.
void FPSCounter::GetFPS() {
    ++totalFrameCount;
    ++tempFrameCount;
    const auto now = static_cast<float>(Platform::RealtimeSinceStartup());
    if (now - tStampTemp <= interval)
        return;
    currentFPS = static_cast<float>(tempFrameCount) / (now - tStampTemp);
    averageFPS = static_cast<float>(totalFrameCount) / (now - tStamp);
    minimumFPS = std::min(minimumFPS, currentFPS);
    maximumFPS = std::max(maximumFPS, currentFPS);
    tempFrameCount = 0;
    tStampTemp = now;
    FormatRate(currentFPSText, "FPS ", currentFPS);
    FormatRate(avgFPSText, "", averageFPS);
    FormatRate(minFPSText, "", minimumFPS);
    FormatRate(maxFSPText, "", maximumFPS);
    colorCurrent = EvaluateGradient(currentFPS);
    // The results screen uses bigStyle as well, so entering it sets the colour again from the
    // average.
    bigStyle.textColor = colorCurrent;
}

// If the display was not already running, the next Update sees the new mode and resets again, so
// counting starts from there.
void FPSCounter::StartBenchmark() {
    Reset();
    SetRectsRun(Platform::ScreenSize().x);
    displayType = GUIType::DisplayRunning;
}

void FPSCounter::StopBenchmark() {
    SetRectsResult(Platform::ScreenSize().x, Platform::ScreenSize().y);
    displayType = GUIType::DisplayResults;
    // averageFPS dates from the last finished interval; frames counted since then are not in it.
    colorAvg = EvaluateGradient(averageFPS);
    bigStyle.textColor = colorAvg;
}

void FPSCounter::Reset() {
    tStamp = tStampTemp = static_cast<float>(Platform::RealtimeSinceStartup());
    totalFrameCount = tempFrameCount = 0;
    currentFPS = averageFPS = maximumFPS = 0;
    // Starts high so that the first interval can lower it; a start at zero would never give way in
    // std::min.
    minimumFPS = 999.9f;
}

Color FPSCounter::EvaluateGradient(float fps) const {
    const float span = gradientRange.y - gradientRange.x;
    // Maps the range onto 0 to 1: with a range of 10 to 60, 35 FPS gives 0.5, yellow. An empty
    // range gives 1, the last colour, instead of dividing by zero.
    return gradient.Evaluate(span != 0 ? (fps - gradientRange.x) / span : 1);
}

// OnGUI relies on these slots: 0 to 6 are shadows (current rate, three values, three labels) and 7
// to 13 the text above them in the same order. A width of 800 puts the columns at 766 and 732.
void FPSCounter::SetRectsRun(float w) {
    columnRight = w - 34;
    columnLeft = w - 68;
    rectsRun[0] = {w - 47, 6, 40, 22};
    const float shadowY[3] = {32, 46, 60};
    const float textY[3] = {line2, line3, line4};
    for (int i = 0; i < 3; ++i) {
        rectsRun[1 + i] = {columnRight + 1, shadowY[i], labelWidth, lineHeight};
        rectsRun[4 + i] = {columnLeft + 1, shadowY[i], labelWidth, lineHeight};
        rectsRun[8 + i] = {columnRight, textY[i], labelWidth, lineHeight};
        rectsRun[11 + i] = {columnLeft, textY[i], labelWidth, lineHeight};
    }
    rectsRun[7] = {w - 53, line1, 45, lineHeight};
}

// Slots 2, 4 and 6 hold the labels and 3, 5 and 7 their values; 0 is the header, 1 the rule, 8 the
// logo and 9 the help line. Text is measured with the style sizes, so Start must have set them.
void FPSCounter::SetRectsResult(float w, float h) {
    // Integer halves, as the layout is pixel-aligned.
    const float cx = static_cast<float>(static_cast<int>(w) / 2);
    const float cy = static_cast<float>(static_cast<int>(h) / 2);
    const tw::Vec2 logoSize = DebugDraw::PictureSize(logo);
    rectsResult[8] = {cx - static_cast<float>(static_cast<int>(logoSize.x) / 2), cy - 256,
                      logoSize.x, logoSize.y};
    const tw::Vec2 header = DebugDraw::MeasureText(resultHeaderGUI, headerStyle.fontSize);
    rectsResult[0] = {cx - header.x / 2, cy, header.x, header.y};
    rectsResult[1] = {cx - (header.x + 10) / 2, cy + 30, header.x + 10, 1};
    const float labelY[3] = {60, 80, 100};
    const float valueY[3] = {48, 80, 100};
    for (int i = 0; i < 3; ++i) {
        rectsResult[2 + 2 * i] = {cx - 200, cy + labelY[i], 200, 24};
        rectsResult[3 + 2 * i] = {cx, cy + valueY[i], 65, 24};
    }
    const tw::Vec2 help = DebugDraw::MeasureText(instructions, smallStyleLabel.fontSize);
    rectsResult[9] = {cx - help.x / 2, cy + 140, help.x, help.y};
}

void FPSCounter::LayOut() {
    if (displayType == GUIType::DisplayResults)
        SetRectsResult(screenSize.x, screenSize.y);
    else
        SetRectsRun(screenSize.x);
}

void FPSCounter::OnGUI() {
    if (!Platform::IsDebugBuild() || displayType == GUIType::DisplayNothing)
        return;
    // Lays out again only after a size change; mode changes are laid out in Update.
    if (Platform::ScreenSize() != screenSize) {
        screenSize = Platform::ScreenSize();
        LayOut();
    }
    if (displayType == GUIType::DisplayRunning) {
        // Shadows come first so that the text drawn later covers them.
        Draw(rectsRun[0], currentFPSText, bigStyleShadow);
        Draw(rectsRun[1], avgFPSText, smallStyleShadow);
        Draw(rectsRun[2], minFPSText, smallStyleShadow);
        Draw(rectsRun[3], maxFSPText, smallStyleShadow);
        const char* labels[3] = {runLabelAvg, runLabelMin, runLabelMax};
        for (int i = 0; i < 3; ++i) {
            const ScreenRect& r = rectsRun[4 + static_cast<size_t>(i)];
            DebugDraw::Label(r.x, r.y, r.width, r.height, labels[i], smallStyleShadow.fontSize,
                             smallStyleShadow.textColor, smallStyleShadow.alignment);
        }
        Draw(rectsRun[7], currentFPSText, bigStyle);
        Draw(rectsRun[8], avgFPSText, smallStyle);
        Draw(rectsRun[9], minFPSText, smallStyle);
        Draw(rectsRun[10], maxFSPText, smallStyle);
        for (int i = 0; i < 3; ++i) {
            const ScreenRect& r = rectsRun[11 + static_cast<size_t>(i)];
            DebugDraw::Label(r.x, r.y, r.width, r.height, labels[i], smallStyleLabel.fontSize,
                             smallStyleLabel.textColor, smallStyleLabel.alignment);
        }
        return;
    }
    if (showLogoOnResultsScreen && !logo.Empty()) {
        const ScreenRect& r = rectsResult[8];
        DebugDraw::Picture(r.x, r.y, r.width, r.height, logo);
    }
    Draw(rectsResult[0], resultHeaderGUI, headerStyle);
    const ScreenRect& rule = rectsResult[1];
    DebugDraw::Rect(rule.x, rule.y, rule.width, rule.height, Color::White());
    Draw(rectsResult[2], reslutLabelAvgGUI, smallStyle);
    Draw(rectsResult[4], resultLabelMin, smallStyleLabel);
    Draw(rectsResult[6], resultLabelMax, smallStyleLabel);
    Draw(rectsResult[3], avgTextGUI, bigStyle);
    Draw(rectsResult[5], minFPSText, smallStyle);
    Draw(rectsResult[7], maxFSPText, smallStyle);
    Draw(rectsResult[9], instructions, smallStyleLabel);
}

// Nothing here registers the component on load, so this must run before the registry is asked for
// it by name.
void RegisterDiagnosticsComponents() {
    tw::ComponentRegistry::Instance().Add<FPSCounter>("FPSCounter");
}

}  // namespace OrvenaFW
