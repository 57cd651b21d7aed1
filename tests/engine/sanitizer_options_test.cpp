// The sanitized builds: every executable runs with the run-time defaults
// that keep the leak checker clear of the dynamic-TLS fault of the
// sanitizer run time (cmake/sanitizer_defaults.cpp), also when it starts
// without the test command's environment (a plain ctest, a child process).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

#if defined(__SANITIZE_ADDRESS__)

TEST(SanitizedProcess, LeavesTheDynamicTlsLookupAlone) {
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    // This program anew in an empty environment but for help=1, which has
    // the run time list its flags with their values in effect.
    const std::string command = "env -i ASAN_OPTIONS=help=1 '" + std::string(self) + "' --gtest_list_tests 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    ::pclose(pipe);
    const auto flag = out.find("intercept_tls_get_addr");
    ASSERT_NE(flag, std::string::npos) << out.substr(0, 2000);
    const auto value = out.find("Current Value: ", flag);
    ASSERT_NE(value, std::string::npos);
    EXPECT_EQ(out.substr(value + 15, 5), "false");
}

#endif

}  // namespace
