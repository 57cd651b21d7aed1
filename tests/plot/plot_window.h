#pragma once
// A plot window on the recording graphics backend: unit 40 of 1280 x 1024
// pixels with the 10240 x 8000 window over a 1280 x 1000 viewport, so that
// one pixel is 8 window units both ways.
#include <memory>

#include "platform/api/graphics.h"
#include "platform/api/recording_graphics.h"
#include "platform/api/windows.h"
#include "plot/lowlevel.h"

namespace plot::test {

inline std::shared_ptr<platform::RecordingGraphics> openRecordingPlotWindow() {
    platform::resetWindows();
    auto rec = platform::installRecordingGraphics();
    platform::overrideScreenSize({1280, 1024});
    platform::WindowConfig c;
    c.numxpixels = 1280;
    c.numypixels = 1024;
    platform::setWindowConfig(platform::kPlotUnit, c);
    platform::focusWindowUnit(platform::kPlotUnit);
    platform::setViewport(0, 0, 1279, 999);
    platform::setWindow(false, 0, 0, kWindowWidth, kWindowHeight);
    return rec;
}

}  // namespace plot::test
