/*
 * The pause handler and the fixed date live in the module state; the GUI-thread poster is a
 * separate atomic function pointer. Pauses and paints go to the handler when one is set, and
 * otherwise sleep or do nothing. Dates come from the override or from local time. File search
 * lists one folder and filters the names with a case-folding wildcard matcher.
 */
#include "platform/api/os_services.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

#include "platform/api/detail/module_state.h"
#include "textio/ascii.h"

namespace platform {
namespace {

PauseHandler& pauseSlot() { return detail::moduleState().pauseHandler; }

std::optional<DateTime>& fixedTime() { return detail::moduleState().fixedDateTime; }

char fold(char c) { return textio::asciiLower(c); }

// Apart from the module state: other threads read it (postToGuiThread),
// so it is an atomic of its own, which the module state, assigned whole
// on a fresh start, cannot hold.
std::atomic<GuiThreadPoster> g_guiThreadPoster{nullptr};

}  // namespace

void detail::clearGuiThreadPoster() { g_guiThreadPoster.store(nullptr); }

void setGuiThreadPoster(GuiThreadPoster poster) { g_guiThreadPoster.store(poster); }

void postToGuiThread(std::function<void()> task) {
    if (!task) return;
    // The pointer is loaded once, so the one that was checked is the one called even if another
    // thread clears it meanwhile.
    if (const GuiThreadPoster poster = g_guiThreadPoster.load()) {
        poster(std::move(task));
        return;
    }
    task();
}

PauseHandler setPauseHandler(PauseHandler handler) { return std::exchange(pauseSlot(), std::move(handler)); }

void pauseMs(int ms) {
    if (ms <= 0) return;
    if (pauseSlot()) {
        pauseSlot()(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void paintWindows() {
    // Zero is the handler's signal to paint without pausing; pauseMs never sends it, because it
    // returns early for 0.
    if (pauseSlot()) pauseSlot()(0);
}

DateTime currentDateTime() {
    if (fixedTime()) return *fixedTime();
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    // This is the millisecond within the current second; dividing by 10 gives hundredths, so 987
    // ms gives 98.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, int(ms / 10)};
}

void overrideDateTime(const DateTime* fixed) {
    if (fixed)
        fixedTime() = *fixed;
    else
        fixedTime().reset();
}

bool wildcardMatch(std::string_view p, std::string_view s) {
    // Iterative matcher with one backtrack point for the last "*".
    std::size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == '?' || fold(p[pi]) == fold(s[si]))) {
            ++pi;
            ++si;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = si;
        } else if (star != std::string_view::npos) {
            // Trace of "*.TXT" against "a.txt": star becomes 0, "." fails on "a", mark moves to 1,
            // and matching resumes at pattern index 1, where "TXT" folds to match "txt".
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

std::vector<std::string> findFiles(std::string_view pattern) {
    namespace fs = std::filesystem;
    std::string pat(pattern);
    std::size_t slash = pat.find_last_of('/');
    fs::path folder = slash == std::string::npos ? fs::path(".") : fs::path(pat.substr(0, slash + 1));
    std::string last = slash == std::string::npos ? pat : pat.substr(slash + 1);
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    // A folder that cannot be opened, or an iteration error, ends the listing with the names found
    // so far.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        if (!it->is_regular_file(ec2)) continue;
        std::string name = it->path().filename().string();
        if (wildcardMatch(last, name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
