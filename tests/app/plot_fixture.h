#pragma once
// The plot window on the recording graphics backend, without the rest of
// the program: unit 40 of 1280 x 1000 pixels on a 1280 x 1024 screen (8
// window units per pixel both ways), the program-wide state at its start,
// a fresh folder as the current and program folder, message boxes recorded,
// and the stand-in fitting library bound by the pass (or none).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/distplot.h"
#include "app/module_state.h"
#include "app/plotdist.h"
#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/data_sets.h"
#include "core/state.h"
#include "platform/api/graphics.h"
#include "platform/api/library.h"
#include "platform/api/message_box.h"
#include "platform/api/recording_graphics.h"
#include "platform/api/windows.h"
#include "plot/lowlevel.h"
#include "reports/fit_report.h"
#include "support/file_bytes.h"
#include "support/fresh_start.h"
#include "support/set_layout.h"
#include "tests/app/fake_fitting_library.h"
#include "tests/temp_folder.h"

namespace app::test {

namespace fs = std::filesystem;

// The stand-in fitting library as built (whole, or without FITTINGPARAM).
inline fs::path builtFakeLibrary(bool withFittingParam = true) {
    return fs::path(QUIBLEN_BINARY_DIR) /
           (withFittingParam ? "bin/libfake_fitting_library.so" : "bin/libfake_fitting_library_partial.so");
}

// The record of calls and the result to write back of the library in the
// program's folder.
inline std::vector<FakeAutofitCall>& fakeCalls() {
    void* lib = platform::bindLibrary(platform::fittingLibraryPath());
    auto get = reinterpret_cast<std::vector<FakeAutofitCall>* (*)()>(platform::libraryEntry(lib, "fakeAutofitCalls"));
    return *get();
}
inline FakeAutofitResult& fakeResult() {
    void* lib = platform::bindLibrary(platform::fittingLibraryPath());
    auto get = reinterpret_cast<FakeAutofitResult* (*)()>(platform::libraryEntry(lib, "fakeAutofitResult"));
    return *get();
}

struct Message {
    std::string caption;
    std::string text;
    friend bool operator==(const Message&, const Message&) = default;
};

class PlotPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::freshStart();
        rec = platform::installRecordingGraphics();
        platform::overrideScreenSize({1280, 1024});
        app::detail::moduleState().SCREEN_METRICS.SCREEN_WIDTH = 1280;
        app::detail::moduleState().SCREEN_METRICS.SCREEN_HEIGHT = 1024;
        platform::openWindowUnit(platform::kPlotUnit, "plot");
        platform::WindowConfig c;
        c.numxpixels = 1280;
        c.numypixels = 1000;
        platform::setWindowConfig(platform::kPlotUnit, c);
        platform::focusWindowUnit(platform::kPlotUnit);
        // The plot window is set up here, not by the first drawing.
        app::detail::moduleState().CURSOR_STATE.PLOT_WINDOW_UNTOUCHED = core::kFalse;
        previousBox_ = platform::setMessageBoxHandler([this](std::string_view caption, std::string_view text) {
            messages.push_back({std::string(caption), std::string(text)});
        });
        previousFolder_ = fs::current_path();
        folder = test_support::makeTempFolder("quiblen_plotpass_");
        fs::current_path(folder);
        core::APP_STATE.PROGRAM_FOLDER = folder.string() + "/";
        useLibrary(Library::Whole);
    }
    void TearDown() override {
        platform::setMessageBoxHandler(std::move(previousBox_));
        fs::current_path(previousFolder_);
        fs::remove_all(folder);
    }

    // The program folder holds the stand-in fitting library (whole, or
    // without FITTINGPARAM) as "libquiblen_sablon.so", or no library.
    enum class Library { Whole, WithoutFittingParam, None };
    void useLibrary(Library which) {
        const fs::path lib = folder / (which == Library::Whole ? "whole" : which == Library::None ? "none" : "partial");
        fs::create_directories(lib);
        if (which != Library::None)
            fs::copy_file(builtFakeLibrary(which == Library::Whole), lib / "libquiblen_sablon.so",
                          fs::copy_options::overwrite_existing);
        platform::overrideProgramFolder(lib.string());
        if (which != Library::None) {
            fakeCalls().clear();
            fakeResult() = FakeAutofitResult{};
        }
    }

    // Component set k: a classified number spectrum of one lognormal mode
    // on `intervals` log-spaced intervals from low to high (µm), converted.
    static void loadLognormalSet(int k, int intervals = 24, double total = 1000.0, double gm = 1.0, double gsd = 2.5,
                                 double low = 0.05, double high = 25.0) {
        auto& info = core::DATASET_INFO;
        auto& pts = core::DATASET_POINTS;
        const core::Int n = test_support::placeComponentSet(k, intervals);
        const double step = std::log(high / low) / n;
        auto below = [&](double d) { return 0.5 * std::erfc(-std::log(d / gm) / (std::log(gsd) * std::sqrt(2.0))); };
        for (core::Int j = 0; j <= n; ++j) {
            const core::Int i = info.FIRST(k) + j;
            pts.POINT_SIZE(i) = static_cast<core::Real>(low * std::exp(step * j));
            if (j < n)
                pts.POINT_DATA(i) = static_cast<core::Real>(
                    total * (below(low * std::exp(step * (j + 1))) - below(low * std::exp(step * j))));
            pts.POINT_INCLUDE(i) = core::kTrue;
        }
        info.DATA_TYPE_IN(k) = core::DATA_CLASSIFIED;
        core::CONVERTDATA(k);
    }

    // Recorded calls of an operation ("text", "line", "rect", ...).
    std::vector<const platform::GraphicsCall*> calls(std::string_view op) const {
        std::vector<const platform::GraphicsCall*> out;
        for (const auto& c : rec->calls)
            if (c.op == op) out.push_back(&c);
        return out;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto* c : calls("text")) out.push_back(c->text);
        return out;
    }
    std::string page(const std::string& name = "Fit_Report.htm") const {
        return test_support::fileBytes(folder / name);
    }

    std::shared_ptr<platform::RecordingGraphics> rec;
    std::vector<Message> messages;
    fs::path folder;

private:
    platform::MessageBoxHandler previousBox_;
    fs::path previousFolder_;
};

}  // namespace app::test
