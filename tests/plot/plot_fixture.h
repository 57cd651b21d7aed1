#pragma once
// The plot window of plot_window.h in a process at its fresh start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plot_window.h"
#include "support/fresh_start.h"

namespace plot::test {

class PlotWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::freshStart();
        rec = openRecordingPlotWindow();
        platform::setColor(0);
        rec->clear();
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
