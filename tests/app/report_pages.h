#pragma once
// The HTML reports as a user meets them in the real program: the pages
// handed to the desktop's opener, and the pages a frameset shows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "support/file_bytes.h"
#include "tests/temp_folder.h"

namespace report_pages {

namespace fs = std::filesystem;

inline std::size_t count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Folders removed as the test process ends.
inline void removeAtExit(const fs::path& folder) {
    static std::vector<fs::path> folders;
    if (folders.empty())
        std::atexit([] {
            std::error_code ec;
            for (const fs::path& f : folders) fs::remove_all(f, ec);
        });
    folders.push_back(folder);
}

// xdg-open replaced on PATH by a script that appends its argument to a file.
// The script stays until the process ends: an opener started near the end
// of a test must still find it (else it fails, and the program, rightly,
// says the page was not shown, in whatever test runs then).
class Opener {
public:
    Opener() {
        dir_ = test_support::makeTempFolder("quiblen_opener_");
        log_ = dir_ / "opened.txt";
        const fs::path script = dir_ / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log_.string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", (dir_.string() + ":" + savedPath_).c_str(), 1);
    }
    ~Opener() {
        ::setenv("PATH", savedPath_.c_str(), 1);
        removeAtExit(dir_);
    }
    Opener(const Opener&) = delete;
    Opener& operator=(const Opener&) = delete;
    // The pages opened so far, waiting up to five seconds for `count`.
    std::vector<std::string> opened(std::size_t count) const {
        std::vector<std::string> pages;
        for (int i = 0; i < 500; ++i) {
            pages.clear();
            std::ifstream in(log_);
            for (std::string l; std::getline(in, l);) pages.push_back(l);
            if (pages.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return pages;
    }

private:
    fs::path dir_, log_;
    std::string savedPath_;
};

// A "file:///" address as the file it names (percent escapes decoded).
inline fs::path fromFileUrl(const std::string& url) {
    std::string path;
    for (std::size_t i = 7; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size()) {
            path += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += url[i];
        }
    }
    return path;
}

// The pages a frameset shows, by frame name: a bare name is a page beside
// the frameset, a "file:///" address the file it names; a frame without a
// source shows no page and is left out. Every page named must exist.
inline std::map<std::string, fs::path> framesOf(const fs::path& frameset) {
    std::map<std::string, fs::path> frames;
    std::istringstream in(test_support::fileBytes(frameset));
    for (std::string l; std::getline(in, l);) {
        const std::size_t n = l.find("<frame name=\"");
        if (n == std::string::npos) continue;
        const std::size_t nameEnd = l.find('"', n + 13);
        const std::size_t src = l.find("src=\"", nameEnd);
        const std::string name = l.substr(n + 13, nameEnd - n - 13);
        const std::string source = l.substr(src + 5, l.find('"', src + 5) - src - 5);
        if (source.empty()) continue;
        frames[name] = source.rfind("file:///", 0) == 0 ? fromFileUrl(source) : frameset.parent_path() / source;
        EXPECT_TRUE(fs::exists(frames[name])) << name << ": " << frames[name];
    }
    return frames;
}

}  // namespace report_pages

namespace report_pages {

// The five value cells (number to mass) of the data report's row that
// begins with `label` in table `table` ("FunctionStats_Table1"), tags and
// blanks taken out.
inline std::vector<std::string> statisticCells(const std::string& page, const std::string& table,
                                               const std::string& label) {
    const std::size_t start = page.find("<table name=\"" + table + "\"");
    if (start == std::string::npos) return {};
    const std::size_t end = page.find("</table>", start);
    const std::size_t row = page.find(">" + label, start);
    if (row == std::string::npos || row > end) return {};
    const std::string line = page.substr(row, page.find('\n', row) - row);
    std::vector<std::string> cells;
    for (std::size_t at = line.find("<td"); at != std::string::npos; at = line.find("<td", at + 1)) {
        const std::size_t open = line.find('>', at);
        const std::string raw = line.substr(open + 1, line.find("</td>", open) - open - 1);
        std::string text;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '<')
                i = raw.find('>', i);
            else if (raw[i] != ' ')
                text += raw[i];
        }
        cells.push_back(text);
    }
    if (cells.size() < 5) return {};
    return {cells.end() - 5, cells.end()};
}

}  // namespace report_pages
