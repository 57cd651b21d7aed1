/*
 * Finds the program's folder and loads shared libraries from absolute paths with dlopen.
 * programFolder takes the test override when one is set, otherwise the folder of the
 * /proc/self/exe link, and "/" when that link cannot be read. bindLibrary resolves every symbol at
 * load time and reports the loader's reason on failure; libraryEntry looks names up with dlsym.
 */
#include "platform/api/library.h"

#include <dlfcn.h>
#include <locale.h>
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
    // An empty name stays empty, so programFolder goes back to the running program's folder.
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
    // RTLD_NOW makes unresolved symbols fail here rather than at first call; RTLD_LOCAL keeps the
    // library's symbols out of later lookups by other libraries.
    void* h = ::dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h && error) {
        // The loader's reason in English, as every reason the program gives.
        static const locale_t plain = ::newlocale(LC_ALL_MASK, "C", locale_t{});
        // The C locale is made once; if that failed, the thread's locale is left alone. uselocale
        // returns the previous locale, which is put back after dlerror is read.
        const locale_t before = plain == locale_t{} ? locale_t{} : ::uselocale(plain);
        const char* e = ::dlerror();
        *error = e ? e : "cannot load " + absolutePath;
        if (before != locale_t{}) ::uselocale(before);
    }
    return h;
}

void* libraryEntry(void* library, const char* name) {
    if (!library || !name) return nullptr;
    return ::dlsym(library, name);
}

}  // namespace platform
