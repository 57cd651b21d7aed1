/*
 * Builds the fixed contents of the four global tables (unit names, name tables, keywords,
 * conversion factors), keeps a copy of them and copies that copy back on request. Weighting-unit
 * names come from the size and mass file-name arrays through weightUnitFileName, and their HTML
 * and screen forms come from them by text replacement. Conversion factors come from decimal
 * exponents through powerOfTen. buildCodeTables writes straight into the globals, so initialTables
 * takes its copy right after building, and resetCodeTables copies that back over every table.
 */
#include "core/code_tables.h"

#include <cstdlib>
#include <string>

namespace core {

// These are defined above kTablesBuilt because within one file dynamic initialisation runs in
// order of definition, so they exist before the build writes into them.
UNIT_NAMES_t UNIT_NAMES;
NAME_TABLES_t NAME_TABLES;
KEYWORDS_t KEYWORDS;
CONVERSION_TABLES_t CONVERSION_TABLES;

namespace {

// Indexed by size unit code minus one. These names are also the stems of every weighting-unit
// name.
constexpr const char* kSizeUnitFileNames[kSizeUnits] = {"nm", "micron", "mm", "cm", "m"};
constexpr const char* kMassUnitFileNames[kSizeUnits] = {"ng", "micro-g", "mg", "gm", "kg"};

// 10^e as the 32-bit real nearest to it (read from its decimal text, so
// that 1e-12 is exactly the value a literal 1e-12 gives).
Real powerOfTen(int e) {
    const std::string text = "1e" + std::to_string(e);
    return std::strtof(text.c_str(), nullptr);
}

// File form of weighting unit u for weighting w; blank for number weighting
// beyond codes 1 and 2.
std::string weightUnitFileName(int w, int u) {
    // Example: u = 4 gives s = (4+1)/2 = 2 (micron) and an even code, so "/m^3"; surface weighting
    // then gives "micron^2/m^3".
    const int s = sizeUnitOfWeightUnit(u);
    const std::string basis = isPerCubicMetre(u) ? "/m^3" : "/cc";
    const std::string size = kSizeUnitFileNames[s - 1];
    switch (w) {
        case WEIGHT_NUMBER: return u <= 2 ? "#" + basis : std::string();
        case WEIGHT_LENGTH: return size + basis;
        case WEIGHT_SURFACE: return size + "^2" + basis;
        // Centimetre volume is written "cc", so weighting 4 with u = 7 gives "cc/cc".
        case WEIGHT_VOLUME: return (s == 4 ? std::string("cc") : size + "^3") + basis;
        case WEIGHT_MASS: return kMassUnitFileNames[s - 1] + basis;
        default: return {};
    }
}

// Decimal exponent of a size unit in metres (nm -9 ... m 0) and of a mass
// unit in kilograms (ng -12 ... kg 0).
constexpr int kSizeUnitExp10[kSizeUnits] = {-9, -6, -3, -2, 0};
constexpr int kMassUnitExp10[kSizeUnits] = {-12, -9, -6, -3, 0};
// The power of diameter for weightings 1..5. Mass shares 3 with volume, but its unit factor is
// taken from kMassUnitExp10 instead.
constexpr int kWeightExponent[kWeightings] = {0, 1, 2, 3, 3};

struct Replacement {
    std::string_view from;
    std::string_view to;
};

// Scans left to right. At each position the first rule in list order that matches is applied, and
// its whole text is consumed; the replacement text is not scanned again. Example (screen rules):
// "micron^2/cc" becomes micro sign, "m", superscript two, "/cm", superscript three.
std::string replaceAll(std::string_view text, std::initializer_list<Replacement> rules) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        bool matched = false;
        for (const auto& r : rules) {
            if (text.substr(i, r.from.size()) == r.from) {
                out += r.to;
                i += r.from.size();
                matched = true;
                break;
            }
        }
        if (!matched) out += text[i++];
    }
    return out;
}

}  // namespace

// Only the screen form turns "cc" into cm cubed; the HTML form keeps "cc".
std::string unitNameHtml(std::string_view fileForm) {
    return replaceAll(
        fileForm, {{"micron", "&micro;m"}, {"micro-g", "&micro;g"}, {"^2", "<sup>2</sup>"}, {"^3", "<sup>3</sup>"}});
}

std::string unitNameScreen(std::string_view fileForm) {
    // Latin-1: 181 micro sign, 178 superscript two, 179 superscript three
    return replaceAll(fileForm,
                      {{"micron", "\xB5m"}, {"micro-g", "\xB5g"}, {"^2", "\xB2"}, {"^3", "\xB3"}, {"cc", "cm\xB3"}});
}

// Fills only size types SIZE_DP and SIZE_AERO; the other size-type rows keep whatever they hold.
void fillScreenUnitNames() {
    for (int t : {SIZE_DP, SIZE_AERO})
        for (int s = 1; s <= kSizeUnits; ++s)
            UNIT_NAMES.SIZE_UNIT_NAMES_SCREEN(t, s) = unitNameScreen(kSizeUnitFileNames[s - 1]);
    for (int w = 1; w <= kWeightings; ++w)
        for (int u = 1; u <= kWeightUnits; ++u)
            UNIT_NAMES.WEIGHT_UNIT_NAMES_SCREEN(w, u) = unitNameScreen(weightUnitFileName(w, u));
}

namespace {

// Fills every table with its fixed contents.
void buildCodeTables() {
    // ---- unit names
    UNIT_NAMES = UNIT_NAMES_t{};
    // Size types DP and AERO get the same names; the other rows stay blank from the reset above.
    for (int t : {SIZE_DP, SIZE_AERO}) {
        for (int s = 1; s <= kSizeUnits; ++s) {
            UNIT_NAMES.SIZE_UNIT_NAMES_FILE(t, s) = kSizeUnitFileNames[s - 1];
            UNIT_NAMES.SIZE_UNIT_NAMES_HTML(t, s) = unitNameHtml(kSizeUnitFileNames[s - 1]);
        }
    }
    for (int w = 1; w <= kWeightings; ++w) {
        for (int u = 1; u <= kWeightUnits; ++u) {
            const std::string file = weightUnitFileName(w, u);
            UNIT_NAMES.WEIGHT_UNIT_NAMES_FILE(w, u) = file;
            UNIT_NAMES.WEIGHT_UNIT_NAMES_HTML(w, u) = unitNameHtml(file);
        }
    }
    UNIT_NAMES.DENSITY_UNIT_NAMES(1) = "gm/cm3";
    UNIT_NAMES.DENSITY_UNIT_NAMES(2) = "kg/m3";
    fillScreenUnitNames();

    // ---- name tables
    NAME_TABLES = NAME_TABLES_t{};
    const char* overlay[] = {"None", "Base", "Superimposed", "Stacked", "Merged", "Added", "Averaged", "Subtracted"};
    for (int c = 0; c <= 7; ++c) NAME_TABLES.OVERLAY_NAMES(c) = overlay[c];
    // Entries 1..6 are the size-type labels and 7..11 the weighting labels N..M, so weighting w
    // sits at 6 + w.
    const char* labels[] = {"Dp", "Sp", "Vp", "St", "D Aero", "USER", "N", "L", "S", "V", "M"};
    for (int i = 1; i <= 11; ++i) NAME_TABLES.TYPE_LABELS(i) = labels[i - 1];
    NAME_TABLES.FUNCTION_NAMES(FUNCTION_NONE) = "None";
    NAME_TABLES.FUNCTION_NAMES(FUNCTION_NORMAL) = "Normal";
    NAME_TABLES.FUNCTION_NAMES(FUNCTION_LOGNORMAL) = "Lognormal";
    NAME_TABLES.FUNCTION_NAMES(FUNCTION_ROSIN_RAMMLER) = "RosinRammler";
    NAME_TABLES.FUNCTION_NAMES(FUNCTION_FULL_AUTO) = "Full Auto";
    NAME_TABLES.FUNCTION_NAMES(FUNCTION_AUTO_LOGNORMAL) = "Auto Lognormal";
    NAME_TABLES.FUNCTION_NAMES(FUNCTION_AUTO_ROSIN_RAMMLER) = "Auto Rosin-Rammler";
    const char* weightings[] = {"USER", "N", "L", "S", "V", "M"};
    for (int w = 0; w <= 5; ++w) NAME_TABLES.WEIGHTING_NAMES(w) = weightings[w];

    auto& kw = NAME_TABLES.FUNCTION_KEYWORDS;
    const char* setWords[] = {"BASE", "NONE", "NONE", "NONE", "BASE"};
    for (int k = 1; k <= 5; ++k) kw(k) = setWords[k - 1];
    const char* rows[7][4] = {{"NORM", "Tot", "Dbar", "Sigma"}, {"LNDF", "Tot", "Dg", "Sigma"},
                              {"RSRM", "Tot", "D", "B"},        {"LIN", "A", "B", "ChiS"},
                              {"EXP", "A", "B", "ChiS"},        {"POW", "A", "B", "ChiS"},
                              {"LOG", "A", "B", "ChiS"}};
    // Row r starts at entry 6 + 7r. For example LNDF (r = 1) fills 13..16, and 17..19 stay blank.
    for (int r = 0; r < 7; ++r)
        for (int j = 0; j < 4; ++j) kw(6 + 7 * r + j) = rows[r][j];
    kw(61) = "NONE";
    const std::string_view formula = "{Y}={1}/(SQRT(2*PI)*LOG({3}))*EXP(-.5*(LOG({X}/{2})/LOG({3}))**2)";
    // Five characters per entry, stopping at entry 80 or at the end of the text. The 65 characters
    // fill entries 62..74; substr shortens any last piece.
    for (std::size_t i = 0, e = 62; i < formula.size() && e <= 80; i += 5, ++e)
        kw(static_cast<int>(e)) = formula.substr(i, 5);

    const char* colours[] = {"Aqua",  "Black",  "Blue", "Fuchsia", "Gray", "Green", "Lime",   "Maroon", "Navy",
                             "Olive", "Purple", "Red",  "Silver",  "Teal", "White", "Yellow", "#EFEFEF"};
    for (int i = 1; i <= 17; ++i) NAME_TABLES.HTML_COLOR_NAMES(i) = colours[i - 1];
    NAME_TABLES.REPORT_COLORS(1) = 13;
    NAME_TABLES.REPORT_COLORS(2) = 15;

    // ---- keywords
    KEYWORDS = KEYWORDS_t{};
    const char* axis[] = {"PRB", "LIN", "LOG", "EXP", "POW", "DAT", "BAR"};
    for (int i = 1; i <= 7; ++i) KEYWORDS.AXIS_WORDS(i) = axis[i - 1];
    KEYWORDS.FUNCTION_WORDS(1) = "LNDF";
    KEYWORDS.FUNCTION_WORDS(2) = "NORM";
    KEYWORDS.FUNCTION_WORDS(3) = "RSRM";
    // Indexed by data-type code 0..6; words shorter than four characters are padded with a blank.
    const char* dataTypes[] = {"X-Y ", "HIST", "Freq", "CmL ", "NCmL", "CmG ", "NCmG"};
    for (int i = 0; i <= 6; ++i) KEYWORDS.DATA_TYPE_WORDS(i) = dataTypes[i];
    const char* overlayWords[] = {"DRAW", "NONE", "BASE", "SUPR", "STAK", "MERG", "ADD ", "SUB ", "AVG "};
    for (int i = 1; i <= 9; ++i) KEYWORDS.OVERLAY_WORDS(i) = overlayWords[i - 1];

    // ---- conversion constants and factors
    auto& ct = CONVERSION_TABLES;
    // Value-initialisation leaves GAUSS_TABLE and every entry not set below at zero.
    ct = CONVERSION_TABLES_t{};  // the quadrature's table empty until its set-up
    ct.TINY = 1e-30f;
    ct.PI = 3.1415927f;
    ct.GAS_MEAN_FREE_PATH = 6.53e-8f;
    // Size measure = factor x diameter^exponent. For example SIZE_VP gives pi/6 x d^3, and the
    // last three types are the diameter itself.
    const Real sizeExp[] = {1, 2, 3, 2, 1, 1};
    const Real sizeFac[] = {1.0f, ct.PI, ct.PI / 6.0f, 1.0f, 1.0f, 1.0f};
    for (int t = 1; t <= kSizeTypes; ++t) {
        ct.SIZE_TYPE_EXPONENT(t) = sizeExp[t - 1];
        ct.SIZE_TYPE_FACTOR(t) = sizeFac[t - 1];
    }
    const Real weightFac[] = {1.0f, 1.0f, ct.PI, ct.PI / 6.0f, ct.PI / 6.0f};
    for (int w = 1; w <= kWeightings; ++w) {
        ct.WEIGHT_EXPONENT(w) = static_cast<Real>(kWeightExponent[w - 1]);
        ct.WEIGHT_FACTOR(w) = weightFac[w - 1];
    }
    // Multiplies a density into kg/m3: 1 gm/cm3 is 1000 kg/m3.
    ct.DENSITY_FACTOR(1) = 1000.0f;
    ct.DENSITY_FACTOR(2) = 1.0f;
    for (int t : {SIZE_DP, SIZE_AERO})
        for (int s = 1; s <= kSizeUnits; ++s) ct.SIZE_UNIT_FACTOR(t, s) = powerOfTen(kSizeUnitExp10[s - 1]);
    for (int w = 1; w <= kWeightings; ++w) {
        for (int u = 1; u <= kWeightUnits; ++u) {
            const int s = sizeUnitOfWeightUnit(u);
            // Example: surface weighting with u = 3 (micron, per cc) gives e = 2 x (-6) + 6 = -6,
            // so the factor is 1e-6. Mass with u = 9 (kg, per cc) gives 0 + 6, so the factor is
            // 1e6.
            int e = w == WEIGHT_MASS ? kMassUnitExp10[s - 1] : kWeightExponent[w - 1] * kSizeUnitExp10[s - 1];
            if (!isPerCubicMetre(u)) e += 6;  // per cc: 1e6 cc in a cubic metre
            ct.WEIGHT_UNIT_FACTOR(w, u) = powerOfTen(e);
        }
    }
}

// The tables as the program starts with them, built once (at static
// initialisation, below) and copied back by resetCodeTables().
struct InitialTables {
    UNIT_NAMES_t unitNames;
    NAME_TABLES_t nameTables;
    KEYWORDS_t keywords;
    CONVERSION_TABLES_t conversion;
};

// The function-local static runs the lambda once, on the first call. It builds into the globals,
// then snapshots them into a heap copy kept for the life of the process.
const InitialTables& initialTables() {
    static const InitialTables* const tables = [] {
        buildCodeTables();
        return new InitialTables{UNIT_NAMES, NAME_TABLES, KEYWORDS, CONVERSION_TABLES};
    }();
    return *tables;
}

}  // namespace

// The first call triggers the build. Each call copies whole structs, so later changes, such as the
// refilled screen names or the quadrature table, are undone.
void resetCodeTables() {
    const InitialTables& t = initialTables();
    UNIT_NAMES = t.unitNames;
    NAME_TABLES = t.nameTables;
    KEYWORDS = t.keywords;
    CONVERSION_TABLES = t.conversion;
}

namespace {
// Fills the tables during this file's static initialisation. The language leaves the order across
// files unspecified, so another file's initialiser may see them still empty.
const bool kTablesBuilt = (resetCodeTables(), true);
}  // namespace

}  // namespace core
