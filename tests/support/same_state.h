#pragma once
// Two snapshots of the program's state (state_snapshot.h) the same to the
// byte, settings file included; each block that differs is named.
#include <gtest/gtest.h>

#include "support/state_snapshot.h"

namespace test_support {

inline void expectSameState(const StateSnapshot& a, const StateSnapshot& b) {
    EXPECT_TRUE(sameBytes(*a.points, *b.points)) << "points";
    EXPECT_TRUE(sameBytes(*a.texts, *b.texts)) << "texts";
    EXPECT_TRUE(sameBytes(*a.labels, *b.labels)) << "multi-plot labels";
    EXPECT_TRUE(sameBytes(a.info, b.info)) << "set descriptors";
    EXPECT_TRUE(sameBytes(a.conditioning, b.conditioning)) << "conditioning";
    EXPECT_TRUE(sameBytes(a.fit, b.fit)) << "fit settings";
    EXPECT_TRUE(sameBytes(a.results, b.results)) << "fit results";
    EXPECT_TRUE(sameBytes(a.units, b.units)) << "units";
    EXPECT_TRUE(sameBytes(a.unitFactors, b.unitFactors)) << "remembered units";
    EXPECT_TRUE(sameBytes(a.plot, b.plot)) << "plot settings";
    EXPECT_TRUE(sameBytes(a.freeFormat, b.freeFormat)) << "free-format template";
    EXPECT_EQ(a.settings, b.settings);
    EXPECT_EQ(a.settingsFileBytes, b.settingsFileBytes);
    EXPECT_EQ(a.currentFile, b.currentFile);
}

}  // namespace test_support
