// The label writer on any text: the mark-up read into items, then drawn and
// measured upright and turned, in each font kind, on the recording graphics
// backend of a plot window.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_input.h"
#include "plot/markup.h"
#include "plot/module_state.h"
#include "tests/plot/plot_window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::shared_ptr<platform::RecordingGraphics> rec = plot::test::openRecordingPlotWindow();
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
