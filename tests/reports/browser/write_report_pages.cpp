// Writes both report framesets for the browser test, as the report commands
// do, for data sets 1, 2, 3 and the composite:
//   write_report_pages <folder>
// <folder>/program/ plays the program folder (with its HTML report folder
// and the installed images, copied from the resource folder given as the
// second argument when there is one), <folder>/work/ the current folder
// that receives the report pages.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/code_tables.h"
#include "core/convert_data.h"
#include "core/data_sets.h"
#include "core/distributions.h"
#include "core/frame_pages.h"
#include "core/state.h"
#include "platform/api/library.h"
#include "reports/data_report.h"
#include "reports/fit_report.h"
#include "reports/report_frames.h"
#include "support/set_layout.h"

namespace {

namespace fs = std::filesystem;

// Set k: one mode (function code, total, mean, spread) in weighting w as
// data on 20 intervals a decade from lo to hi, and as its fit.
void placeSet(int k, double lo, double hi, std::int32_t code, float total, float dg, float gsd,
              int w = core::WEIGHT_NUMBER) {
    auto& I = core::DATASET_INFO;
    auto& P = core::DATASET_POINTS;
    std::vector<float> edges;
    for (double x = lo; x <= hi * 1.0001; x *= std::pow(10.0, 1.0 / 20.0)) edges.push_back(static_cast<float>(x));
    const int n = static_cast<int>(edges.size()) - 1;
    float params[36] = {};
    params[0] = total;
    params[1] = dg;
    params[2] = gsd;
    const std::int32_t codes[6] = {code, 0, 0, 0, 0, 0};
    std::vector<float> amounts(static_cast<std::size_t>(n));
    core::DISCPAR(edges.data(), params, amounts.data(), n, codes);
    test_support::placeComponentSet(k, n);
    I.WEIGHTING_IN(k) = I.WEIGHTING_DISP(k) = w;
    core::UNITS.WEIGHT_UNITS_IN(k) = core::UNIT_FACTORS.WEIGHT_UNITS_BY_WEIGHTING(w, k);
    for (int j = 0; j <= n; ++j) P.POINT_SIZE(I.FIRST(k) + j) = edges[static_cast<std::size_t>(j)];
    for (int j = 0; j < n; ++j) P.POINT_DATA(I.FIRST(k) + j) = amounts[static_cast<std::size_t>(j)];
    auto& R = core::FIT_RESULTS;
    R.MODE_RESULT(1, k) = code;
    R.FIT_PARAMS(1, 1, k) = total;
    R.FIT_PARAMS(2, 1, k) = dg;
    R.FIT_PARAMS(3, 1, k) = gsd;
    R.N_MODES_FITTED(k) = 1;
    core::CONVERTDATA(k);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: write_report_pages <folder> [resources]\n");
        return 2;
    }
    const fs::path root = fs::absolute(argv[1]);
    const fs::path program = root / "program";
    const fs::path html = program / "HTML_Report_Files";
    const fs::path work = root / "work";
    fs::create_directories(html / "images");
    fs::create_directories(work);
    if (argc > 2) {
        const fs::path images = fs::path(argv[2]) / "HTML_Report_Files" / "images";
        if (fs::exists(images))
            fs::copy(images, html / "images", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    platform::overrideProgramFolder(program.string());
    core::APP_STATE.PROGRAM_FOLDER = program.string() + "/";
    core::APP_STATE.PROGRAM_FOLDER_URL = program.string() + "/";
    core::APP_STATE.HTML_FOLDER = html.string() + "/";
    (void)core::MAKELOGOFRAMEFILE_("dat");
    (void)core::MAKELOGOFRAMEFILE_("fit");
    (void)core::MAKEDATCONTROLSFRAMEFILE();

    fs::current_path(work);
    placeSet(1, 0.01, 10.0, core::FUNCTION_LOGNORMAL, 100.0f, 0.1f, 1.6f);
    placeSet(2, 0.1, 100.0, core::FUNCTION_LOGNORMAL, 20.0f, 3.0f, 1.8f);
    // A Rosin-Rammler volume fit: from 0 to infinity it has no number total.
    // (Its display weighting is its own, not pegged to set 1's.)
    core::DATASET_INFO.PEG_DISPLAY = 0;
    placeSet(3, 0.5, 50.0, core::FUNCTION_ROSIN_RAMMLER, 1.2e7f, 13.23f, 2.431f, core::WEIGHT_VOLUME);
    core::DATASET_INFO.N_SETS = 3;
    core::MULTIPLOT_LIST.SET_LABEL(1) = "Fine <mode>";
    core::MULTIPLOT_LIST.SET_LABEL(2) = "Coarse mode";

    bool ok = reports::MAKEREPORTFRAME_("dat").ok();
    reports::REPORT_HTML();
    // the composite joins for the pages only (its statistics stay zero)
    test_support::placeComposite(40);
    ok = reports::MAKEFILEFRAMEFILE().ok() && ok;
    ok = reports::MAKEMAINFRAMEFILE().ok() && ok;

    ok = reports::MAKEREPORTFRAME_("fit").ok() && ok;
    ok = reports::MAKEMULTIFITFILEFRAME(" ", 1).ok() && ok;
    ok = reports::MAKEMULTIFITFILEFRAME("Component data set 1", 0).ok() && ok;
    ok = reports::MAKEMULTIFITFILEFRAME("Component data set 2", 0).ok() && ok;
    ok = reports::MAKEMULTIFITFILEFRAME("Component data set 3", 0).ok() && ok;
    ok = reports::MAKEMULTIFITFILEFRAME("Composite data set", 0).ok() && ok;
    ok = reports::MAKEMULTIFITFILEFRAME(" ", -1).ok() && ok;
    // the fit report page as the plot pass writes it
    reports::FIT_REPORT("Fit_Report.htm", "sample.qbl", 5, 1, 1, 4);
    reports::FIT_REPORT("Fit_Report.htm", "sample.qbl", 5, 0, 2, 4);
    reports::FIT_REPORT("Fit_Report.htm", "sample.qbl", 5, 0, 3, 4);
    reports::FIT_REPORT("Fit_Report.htm", "sample.qbl", 5, 0, 5, 4);
    reports::FIT_REPORT("Fit_Report.htm", "sample.qbl", 5, -1, 5, 4);
    return ok ? 0 : 1;
}
