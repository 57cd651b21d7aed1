#pragma once
// The tests of the program's own files: the shared file-test fixture with
// fresh code tables and a fixed date, and data sets put into the point
// store as the program holds them.
#include <algorithm>
#include <vector>

#include "core/code_tables.h"
#include "core/convert_data.h"
#include "files_fixture.h"
#include "platform/api/os_services.h"
#include "support/set_layout.h"

namespace files::testing {

inline bool bounded(core::Int type) { return type != core::DATA_XY && type != core::DATA_FREQUENCY; }

class DataFilesTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        static const platform::DateTime fixed{2024, 3, 7, 9, 5, 0, 0};
        platform::overrideDateTime(&fixed);
    }

    // A fresh program: the state as at start-up, no data.
    static void startFresh() {
        core::resetInitialState();
        core::resetCodeTables();
        core::RESTORE_DEFAULTS();
    }

    // Component set k of the given data type, as the data editor leaves it:
    // classified and cumulative sets give their N + 1 boundaries (and
    // cumulative sets a value at each), frequency sets their point sizes,
    // X-Y sets their x values. Converted, as the program keeps a set.
    static void loadSet(core::Int k, core::Int type, const std::vector<float>& sizes, const std::vector<float>& data) {
        using namespace core;
        auto& I = DATASET_INFO;
        auto& P = DATASET_POINTS;
        const Int n = static_cast<Int>(sizes.size()) - (bounded(type) ? 1 : 0);
        test_support::placeComponentSet(k, n);
        I.DATA_TYPE_IN(k) = type;
        I.DATA_TYPE_DISP(k) = type;
        const Int first = I.FIRST(k);
        for (std::size_t j = 0; j < sizes.size(); ++j) {
            const Int i = first + static_cast<Int>(j);
            (type == DATA_FREQUENCY ? P.POINT_SIZE2 : P.POINT_SIZE)(i) = sizes[j];
            if (j < data.size()) P.POINT_DATA(i) = data[j];
        }
        for (Int s = 1; s <= kComponentSets; ++s)
            if (I.PRESENT(s) == 1) I.N_SETS = s;
        CONVERTDATA(k);
    }

    // Line by line, so that a difference names its line.
    static void expectLines(const Lines& actual, const Lines& expected) {
        for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
            EXPECT_EQ(actual[i], expected[i]) << "line " << i + 1;
        EXPECT_EQ(actual.size(), expected.size());
    }
};

}  // namespace files::testing
