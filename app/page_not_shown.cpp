// The page the fitting library's SHELLEXEC could not show (no opener, or
// an opener that failed): the library tells the program through this C
// entry, which it looks up in the process at run time, on whatever thread
// found out. The program says so once, on the GUI thread, naming the page
// so that the user can open it by hand.
#include <string>

#include "core/messages.h"
#include "platform/api/os_services.h"

extern "C" __attribute__((visibility("default"))) void QUIBLEN_PAGE_NOT_SHOWN(const char* page) {
    std::string name = page ? page : "";
    platform::postToGuiThread([name = std::move(name)] {
        core::POPUP_MESSAGE("Page not shown",
                            "The browser could not show the page " + name + ". Open it in a browser by hand.");
    });
}
