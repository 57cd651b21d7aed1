// The main routine of every test program: GoogleTest, with each test begun
// from a fresh start of the process (fresh_start.h), so that it runs as in
// a process of its own whatever ran before it (CTest runs every test in a
// process of its own; one process may also run them all, in any order).
#include <gtest/gtest.h>

#include <clocale>

#include "support/fresh_start.h"

namespace {

class FreshStartBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { test_support::freshStart(); }
};

}  // namespace

int main(int argc, char** argv) {
    // The locale of the environment (LANG, LC_ALL, LC_*), as the program
    // takes it when Qt starts: a test run under a comma or a Turkish locale
    // finds whatever depends on it.
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStartBeforeEachTest);
    return RUN_ALL_TESTS();
}
