#pragma once
// Temporary folders of the tests and the fuzz targets: each one new and
// empty, with a name that no other process gets (mkdtemp), so that two
// builds running the same tests at once never share a folder.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace test_support {

// A new folder "<prefix>XXXXXX" (six random characters) in the system's
// temporary folder.
inline std::filesystem::path makeTempFolder(std::string_view prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create the folder " + pattern);
    return pattern;
}

}  // namespace test_support
