/*
 * Checks the constant code tables against literal cells: weight and size unit factors, density, PI
 * and the weight factors and exponents, unit names in their file, HTML and screen forms, and the
 * label, function-name, keyword and colour tables. Each test only reads the tables, so the tests
 * need no set-up and run in any order.
 */
#include "core/code_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace core;

TEST(CodeTables, WeightUnitFactorsCarryEveryUnitToSiPerCubicMetre) {
    // Each cell pairs a factor with its file-form name, so a failing factor is reported by its
    // unit and the name table is checked at the same index. For example, 1 per cc is 1e6 per cubic
    // metre, because a cubic centimetre is 1e-6 m^3.
    const auto& f = CONVERSION_TABLES.WEIGHT_UNIT_FACTOR;
    const struct {
        int weighting, unit;
        float factor;
        const char* name;
    } cells[] = {
        {1, 1, 1e6f, "#/cc"},         {1, 2, 1.0f, "#/m^3"},         {2, 1, 1e-3f, "nm/cc"},
        {4, 1, 1e-21f, "nm^3/cc"},    {5, 1, 1e-6f, "ng/cc"},        {5, 2, 1e-12f, "ng/m^3"},
        {2, 3, 1.0f, "micron/cc"},    {4, 3, 1e-12f, "micron^3/cc"}, {5, 3, 1e-3f, "micro-g/cc"},
        {5, 4, 1e-9f, "micro-g/m^3"}, {5, 7, 1000.0f, "gm/cc"},      {5, 9, 1e6f, "kg/cc"},
        {3, 6, 1e-6f, "mm^2/m^3"},    {4, 7, 1.0f, "cc/cc"},         {4, 8, 1e-6f, "cc/m^3"},
        {4, 10, 1.0f, "m^3/m^3"},
    };
    for (const auto& c : cells) {
        EXPECT_EQ(f(c.weighting, c.unit), c.factor) << c.name;
        EXPECT_EQ(UNIT_NAMES.WEIGHT_UNIT_NAMES_FILE(c.weighting, c.unit).str(), c.name);
    }
    // #/cc to #/m^3 is a factor of 1e6.
    EXPECT_EQ(f(1, 1) / f(1, 2), 1e6f);
    // Size rows 1 and 5 hold the same five factors, and row 2 holds zeros for every unit.
    const float sizes[] = {1e-9f, 1e-6f, 1e-3f, 0.01f, 1.0f};
    for (int s = 1; s <= 5; ++s) {
        EXPECT_EQ(CONVERSION_TABLES.SIZE_UNIT_FACTOR(1, s), sizes[s - 1]);
        EXPECT_EQ(CONVERSION_TABLES.SIZE_UNIT_FACTOR(5, s), sizes[s - 1]);
        EXPECT_EQ(CONVERSION_TABLES.SIZE_UNIT_FACTOR(2, s), 0.0f);
    }
    EXPECT_EQ(CONVERSION_TABLES.DENSITY_FACTOR(1), 1000.0f);
    EXPECT_EQ(CONVERSION_TABLES.PI, 3.1415927f);
    // This is compared bit for bit with a float division, so the table must hold exactly
    // 3.1415927f / 6.0f.
    EXPECT_EQ(CONVERSION_TABLES.WEIGHT_FACTOR(4), 3.1415927f / 6.0f);
    EXPECT_EQ(CONVERSION_TABLES.WEIGHT_EXPONENT(3), 2.0f);
}

TEST(CodeTables, UnitNamesInTheirThreeForms) {
    // File names use plain ASCII with ^, HTML names use <sup> and &micro;, and screen names use
    // the single bytes \xB2, \xB3 and \xB5. A unit a weighting lacks is empty in all three forms.
    const struct {
        int weighting, unit;
        const char* file;
        const char* html;
        const char* screen;
    } names[] = {
        {1, 1, "#/cc", "#/cc", "#/cm\xB3"},
        {1, 2, "#/m^3", "#/m<sup>3</sup>", "#/m\xB3"},
        {4, 7, "cc/cc", "cc/cc", "cm\xB3/cm\xB3"},
        {4, 4, "micron^3/m^3", "&micro;m<sup>3</sup>/m<sup>3</sup>", "\xB5m\xB3/m\xB3"},
        {3, 3, "micron^2/cc", "&micro;m<sup>2</sup>/cc", "\xB5m\xB2/cm\xB3"},
        {5, 3, "micro-g/cc", "&micro;g/cc", "\xB5g/cm\xB3"},
        {2, 10, "m/m^3", "m/m<sup>3</sup>", "m/m\xB3"},
        {1, 3, "", "", ""},  // number weighting has no unit 3
    };
    for (const auto& n : names) {
        EXPECT_EQ(UNIT_NAMES.WEIGHT_UNIT_NAMES_FILE(n.weighting, n.unit).str(), n.file);
        EXPECT_EQ(UNIT_NAMES.WEIGHT_UNIT_NAMES_HTML(n.weighting, n.unit).str(), n.html);
        EXPECT_EQ(UNIT_NAMES.WEIGHT_UNIT_NAMES_SCREEN(n.weighting, n.unit).str(), n.screen);
    }
    for (int t : {1, 5}) {
        EXPECT_EQ(UNIT_NAMES.SIZE_UNIT_NAMES_FILE(t, 2).str(), "micron");
        EXPECT_EQ(UNIT_NAMES.SIZE_UNIT_NAMES_HTML(t, 2).str(), "&micro;m");
        EXPECT_EQ(UNIT_NAMES.SIZE_UNIT_NAMES_SCREEN(t, 2).str(), "\xB5m");
    }
    // Size row 3 has no unit 2 name, unlike rows 1 and 5.
    EXPECT_EQ(UNIT_NAMES.SIZE_UNIT_NAMES_FILE(3, 2).str(), "");
    EXPECT_EQ(UNIT_NAMES.DENSITY_UNIT_NAMES(2).str(), "kg/m3");
}

TEST(CodeTables, LabelsAndNames) {
    const auto& n = NAME_TABLES;
    EXPECT_EQ(n.TYPE_LABELS(5).str(), "D Aero");
    EXPECT_EQ(n.TYPE_LABELS(6 + WEIGHT_MASS).str(), "M");
    EXPECT_EQ(n.TYPE_LABELS(0).str(), "");
    EXPECT_EQ(n.OVERLAY_NAMES(OVERLAY_SUBTRACTED).str(), "Subtracted");
    EXPECT_EQ(n.FUNCTION_NAMES(3).str(), "RosinRammler");
    // Function codes above 1000 have names of their own, while code 4 has none.
    EXPECT_EQ(n.FUNCTION_NAMES(1003).str(), "Auto Rosin-Rammler");
    EXPECT_EQ(n.FUNCTION_NAMES(4).str(), "");
    EXPECT_EQ(n.FUNCTION_KEYWORDS(5).str(), "BASE");
    EXPECT_EQ(n.FUNCTION_KEYWORDS(6 + 7).str(), "LNDF");
    EXPECT_EQ(n.FUNCTION_KEYWORDS(6 + 7 + 3).str(), "Sigma");
    EXPECT_EQ(n.FUNCTION_KEYWORDS(6 + 7 * 6).str(), "LOG");
    // REPORT_COLORS holds indices into HTML_COLOR_NAMES, not the names themselves.
    EXPECT_EQ(n.HTML_COLOR_NAMES(n.REPORT_COLORS(1)).str(), "Silver");
    EXPECT_EQ(n.HTML_COLOR_NAMES(n.REPORT_COLORS(2)).str(), "White");
    EXPECT_EQ(KEYWORDS.DATA_TYPE_WORDS(DATA_CUM_LESS).view(), "CmL ");
    // Weight unit code 6 and size unit 3 map to each other in both directions.
    EXPECT_EQ(weightUnitCode(3, true), 6);
    EXPECT_EQ(sizeUnitOfWeightUnit(6), 3);
}

}  // namespace
