#include "platform/api/library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <utility>

#include "platform/api/detail/module_state.h"

namespace platform {
namespace {
std::string& folderOverride() { return detail::moduleState().programFolder; }
}  // namespace

void overrideProgramFolder(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    folderOverride() = std::move(folder);
}

std::string programFolder() {
    if (!folderOverride().empty()) return folderOverride();
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return "/";
    std::string folder = exe.parent_path().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string fittingLibraryPath() { return programFolder() + "libquiblen_sablon.so"; }

void* bindLibrary(const std::string& absolutePath, std::string* error) {
    if (absolutePath.empty() || absolutePath[0] != '/') {
        if (error) *error = "not an absolute path: " + absolutePath;
        return nullptr;
    }
    void* h = ::dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h && error) {
        const char* e = ::dlerror();
        *error = e ? e : "cannot load " + absolutePath;
    }
    return h;
}

void* libraryEntry(void* library, const char* name) {
    if (!library || !name) return nullptr;
    return ::dlsym(library, name);
}

}  // namespace platform
