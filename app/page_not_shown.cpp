// The page the fitting library's SHELLEXEC could not show (no opener, or
// an opener that failed): the library tells the program through this C
// entry, which it looks up in the process at run time, on whatever thread
// found out. The program says so once, on the GUI thread, naming the page
// so that the user can open it by hand. It says so only of a page it
// handed over itself since it started: the word of an opener that outlived
// the program it was started for reaches no later one.
#include "app/page_not_shown.h"

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "app/module_state.h"
#include "core/messages.h"
#include "platform/api/os_services.h"
#include "textio/latin1.h"

namespace app {
namespace {

// Full paths, as SHELLEXEC makes them, of the pages handed over (GUI
// thread only).
std::set<std::string>& pagesHandedOver() { return detail::moduleState().pagesHandedOver; }

}  // namespace

void pageHandedToBrowser(const std::string& page) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(page, ec);
    if (!ec) pagesHandedOver().insert(full.string());
}

}  // namespace app

extern "C" __attribute__((visibility("default"))) void QUIBLEN_PAGE_NOT_SHOWN(const char* page) {
    std::string name = page ? page : "";
    platform::postToGuiThread([name = std::move(name)] {
        if (!app::pagesHandedOver().contains(name)) return;
        core::POPUP_MESSAGE("Page not shown", "The browser could not show the page " + textio::nameText(name) +
                                                  ". Open it in a browser by hand.");
    });
}
