#pragma once
// The pages handed to the fitting library's SHELLEXEC to be shown in the
// browser. The library tells of a page it could not show through the C
// entry QUIBLEN_PAGE_NOT_SHOWN (page_not_shown.cpp), possibly later and on
// another thread; the program says so for the pages it handed over.
#include <string>

namespace app {

// Notes a page (a name in the current folder, or a full path) about to be
// handed to SHELLEXEC.
void pageHandedToBrowser(const std::string& page);

}  // namespace app
