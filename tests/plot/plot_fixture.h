#pragma once
// A plot window on the recording graphics backend: unit 40 of 1280 x 1024
// pixels with the 10240 x 8000 window over a 1280 x 1000 viewport, so that
// one pixel is 8 window units both ways; fresh module state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/api/graphics.h"
#include "platform/api/recording_graphics.h"
#include "platform/api/windows.h"
#include "plot/lowlevel.h"

namespace plot::test {

class PlotWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::resetWindows();
        rec = platform::installRecordingGraphics();
        platform::overrideScreenSize({1280, 1024});
        platform::WindowConfig c;
        c.numxpixels = 1280;
        c.numypixels = 1024;
        platform::setWindowConfig(platform::kPlotUnit, c);
        platform::focusWindowUnit(platform::kPlotUnit);
        platform::setViewport(0, 0, 1279, 999);
        platform::setWindow(false, 0, 0, kWindowWidth, kWindowHeight);
        platform::setColor(0);
        resetPlotModuleState();
        rec->clear();
    }
    void TearDown() override {
        platform::resetWindows();
        platform::resetGraphics();
        resetPlotModuleState();
    }

    // Recorded calls whose line starts with one of the given operation names.
    std::vector<std::string> recorded(std::initializer_list<std::string_view> ops) const {
        std::vector<std::string> out;
        for (const auto& c : rec->calls) {
            for (auto op : ops) {
                if (c.op == op) {
                    out.push_back(c.toString());
                    break;
                }
            }
        }
        return out;
    }
    std::vector<const platform::GraphicsCall*> calls(std::string_view op) const {
        std::vector<const platform::GraphicsCall*> out;
        for (const auto& c : rec->calls)
            if (c.op == op) out.push_back(&c);
        return out;
    }

    std::shared_ptr<platform::RecordingGraphics> rec;
    static constexpr float kScale = 8.0f;
};

}  // namespace plot::test
