// The label writer on any text: the mark-up read into items, then drawn and
// measured upright and turned, in each font kind, on the recording graphics
// backend of a plot window.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_input.h"
#include "platform/api/graphics.h"
#include "platform/api/recording_graphics.h"
#include "platform/api/windows.h"
#include "plot/lowlevel.h"
#include "plot/markup.h"

namespace {

// Unit 40 of 1280 x 1024 pixels showing the 10240 x 8000 window.
std::shared_ptr<platform::RecordingGraphics> plotWindow() {
    platform::resetWindows();
    auto rec = platform::installRecordingGraphics();
    platform::overrideScreenSize({1280, 1024});
    platform::WindowConfig c;
    c.numxpixels = 1280;
    c.numypixels = 1024;
    platform::setWindowConfig(platform::kPlotUnit, c);
    platform::focusWindowUnit(platform::kPlotUnit);
    platform::setViewport(0, 0, 1279, 999);
    platform::setWindow(false, 0, 0, plot::kWindowWidth, plot::kWindowHeight);
    return rec;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::shared_ptr<platform::RecordingGraphics> rec = plotWindow();
    fuzz::Input in(data, size);
    const int kind = in.inRange(0, 12);
    const bool turned = in.flag();
    const std::string text = in.text(2000);

    plot::resetPlotModuleState();
    rec->clear();
    (void)plot::parseLabelMarkup(text);
    plot::SCISETFONT(kind, 0, 0);
    const float scale = 8.0f;
    double x = 1600.0, y = 4000.0;
    plot::PRINTQUIBLENLABELS(scale, scale, x, y, true, text, turned ? "CR" : "CU");
    x = 1600.0;
    y = 4000.0;
    plot::PRINTQUIBLENLABELS(scale, scale, x, y, false, text, turned ? "CU" : "CR");
    return 0;
}
