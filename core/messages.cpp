// Message boxes and the data checks.
#include "core/messages.h"

#include <algorithm>
#include <string>

#include "core/state.h"
#include "core/strings.h"
#include "platform/api/message_box.h"
#include "textio/format.h"
#include "textio/text.h"

namespace core {

// Shared message record: MESSAGE fills it and marks it set, and nothing here reads or clears it.
MESSAGE_STATUS_t MESSAGE_STATUS;

void POPUP_MESSAGE(std::string_view caption, std::string_view text) {
    platform::showMessageBox(textio::trimRight(caption), textio::trimRight(text));
}

// Only code 1000, the data limit, produces a message; every other code is ignored.
void ERROR_MESSAGES(std::int32_t code, std::int32_t limit) {
    if (code == 1000) tell(dataLimitMessage(limit));
}

Message dataLimitMessage(std::int32_t limit) {
    // The number is written in I10, left-adjusted and trimmed.
    std::string number = textio::formatI(limit, 10);
    KZSPACE1(number);
    return {"Data limit exceeded",
            "Data limit of " + std::string(textio::trimRight(number)) + " exceeded. Data will be truncated."};
}

namespace {

// A record written into a blank-padded text of the given length.
std::string inText(std::string rec, std::size_t length) { return textio::padded(rec, length); }

}  // namespace

// The value takes a 12-character integer field, blank-padded to 20 characters.
void POPUP_MESSAGE_I(std::string_view caption, std::int32_t value) {
    POPUP_MESSAGE(caption, inText(textio::formatI(value, 12), 20));
}

// Five 12-character fields make 60 characters, padded with blanks to 256.
void POPUP_MESSAGE_5I(std::string_view caption, std::int32_t i1, std::int32_t i2, std::int32_t i3, std::int32_t i4,
                      std::int32_t i5) {
    std::string rec;
    for (std::int32_t v : {i1, i2, i3, i4, i5}) rec += textio::formatI(v, 12);
    POPUP_MESSAGE(caption, inText(rec, 256));
}

void POPUP_MESSAGE_5I2(std::string_view caption, std::int16_t i1, std::int16_t i2, std::int16_t i3, std::int16_t i4,
                       std::int16_t i5) {
    std::string rec;
    for (std::int16_t v : {i1, i2, i3, i4, i5}) rec += textio::formatI(v, 7);
    POPUP_MESSAGE(caption, inText(rec, 256));
}

void POPUP_MESSAGE_R(std::string_view caption, float value) {
    POPUP_MESSAGE(caption, inText(textio::format1PG(value, 14, 4), 20));
}

void POPUP_MESSAGE_5R(std::string_view caption, float r1, float r2, float r3, float r4, float r5) {
    std::string rec;
    for (float v : {r1, r2, r3, r4, r5}) rec += textio::format1PG(v, 14, 4);
    POPUP_MESSAGE(caption, inText(rec, 256));
}

void POPUP_MESSAGE_5RD(std::string_view caption, double r1, double r2, double r3, double r4, double r5) {
    std::string rec;
    for (double v : {r1, r2, r3, r4, r5}) rec += textio::format1PG(v, 14, 4);
    POPUP_MESSAGE(caption, inText(rec, 256));
}

// Only records the message code in MESSAGE_STATUS and marks it set; no box is shown here.
void MESSAGE(std::int32_t code) {
    MESSAGE_STATUS.RECORD = {1, 10, -1, 12, 1, code};
    MESSAGE_STATUS.SET = true;
}

// Sets flag to 1 when any check fails and leaves it 0 otherwise, including for a set number
// outside 1..kSets; the point range is clamped to the point store.
void CHECK(std::int32_t k, std::int32_t& flag) {
    flag = 0;
    if (k < 1 || k > kSets) return;
    auto& pts = DATASET_POINTS;
    const int first = std::max(DATASET_INFO.FIRST(k), 1);
    const int last = std::min(DATASET_INFO.LAST(k), kPointStoreSize);
    textio::FixedString<120> line;
    auto report = [&](std::string_view text) {
        line = text;
        MESSAGE(-2);
        flag = 1;
    };
    // A size or second size at or below kTiny fails; only the first such point is reported.
    for (int i = first; i <= last; ++i) {
        if (pts.POINT_SIZE(i) <= kTiny || pts.POINT_SIZE2(i) <= kTiny) {
            report("Moment value = 0");
            break;
        }
    }
    // Strictly ascending: equal neighbouring sizes also fail.
    for (int i = first + 1; i <= last; ++i) {
        if (pts.POINT_SIZE(i) <= pts.POINT_SIZE(i - 1)) {
            report("Moment value not in ascending order");
            break;
        }
    }
    // The first point is not tested, so data 5, 0, 0 count as all zero; a single point skips this
    // check.
    if (last > first) {
        bool allZero = true;
        for (int i = first + 1; i <= last; ++i) allZero = allZero && pts.POINT_DATA(i) <= kTiny;
        if (allZero) report("All data values are 0.");
    }
    // Raised to kTiny only after the checks, so the zero test above sees the values as given.
    for (int i = first; i <= last; ++i) pts.POINT_DATA(i) = std::max(pts.POINT_DATA(i), kTiny);
}

// An unknown name in the first four characters leaves every value and flag untouched. Otherwise
// flag is cleared only when total is at most kTiny, and each value is raised to its floor, e.g. a
// lognormal spread of 0.9 becomes 1.0001.
void CHECKPAR(float& total, float& mean, float& spread, std::string_view name, std::int32_t& flag) {
    const std::string_view word = name.substr(0, std::min<std::size_t>(name.size(), 4));
    float minSpread;
    if (word == "NORM") {
        minSpread = kTiny;
    } else if (word == "LNDF") {
        minSpread = 1.0001f;
    } else if (word == "RSRM") {
        minSpread = 0.0001f;
    } else {
        return;
    }
    if (total <= kTiny) flag = 0;
    total = std::max(total, kTiny);
    mean = std::max(mean, kTiny);
    spread = std::max(spread, minSpread);
}

}  // namespace core
