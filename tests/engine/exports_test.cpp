// The built libquiblen_sablon.so, loaded as the program loads it: the
// complete entries are found by their plain names, nothing else is visible.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr const char* kLibrary = QUIBLEN_BINARY_DIR "/bin/libquiblen_sablon.so";

class LibraryExports : public ::testing::Test {
protected:
    void* handle = nullptr;
    void SetUp() override {
        handle = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << ::dlerror();
    }
    void TearDown() override {
        if (handle) ::dlclose(handle);
    }
};

TEST_F(LibraryExports, CompleteEntriesArePlainSymbols) {
    for (const char* name : {"FITTINGPARAM", "SHELLEXEC"})
        EXPECT_NE(::dlsym(handle, name), nullptr) << name;
}

TEST_F(LibraryExports, InternalRoutinesAndDecoratedNamesAreHidden) {
    for (const char* name :
         {"_FITTINGPARAM@40", "_SHELLEXEC@8", "_AUTOFIT_SETUP@104", "_ZAV_QSB_INTERFACE@116",
          "STEPIT", "BIMODE", "USERFLAG", "_ZN6engine6STEPITEPFvPKdS1_PKiES1_S1_S3_",
          "_ZN6engine14STEPIT_CONTROLE", "_ZN6engine14ENGINE_OPTIONSE"})
        EXPECT_EQ(::dlsym(handle, name), nullptr) << name;
}

TEST_F(LibraryExports, FittingparamRunsThroughTheLoadedLibrary) {
    using Entry = void (*)(const std::int32_t*, const std::int32_t*, const std::int32_t*,
                           const std::int32_t*, const std::int32_t*, const float*, const float*,
                           const std::int32_t*, const float*, float*);
    auto entry = reinterpret_cast<Entry>(::dlsym(handle, "FITTINGPARAM"));
    ASSERT_NE(entry, nullptr);
    const std::int32_t np = 6, nm = 1, first = 4002, last = 4004;
    const std::int32_t types[1] = {0};
    const float edges[4] = {1, 2, 3, 4}, data[3] = {5, 6, 7};
    const std::int32_t include[3] = {-1, -1, -1};
    const float params[6] = {1, 1, 2, 0, 1e-30f, 1e30f};
    float criterion = -1.0f;
    entry(&np, &nm, &first, &last, types, edges, data, include, params, &criterion);
    EXPECT_EQ(criterion, 1.0f);
}

}  // namespace
