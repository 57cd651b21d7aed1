#pragma once
// Portability services: pause, date and time, file search by wildcard,
// full path and split path of a file name. Names are Latin-1 bytes, as the
// program keeps them; on this system a name is its bytes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Pauses the calling thread for ms milliseconds (0 or less: no pause). The
// Qt layer keeps the windows painted meanwhile.
using PauseHandler = std::function<void(int ms)>;
PauseHandler setPauseHandler(PauseHandler handler);
void pauseMs(int ms);
// Lets the windows show what was drawn, without a pause and without taking
// user input: the pause handler runs with 0 ms (the Qt layer handles its
// pending paint events; while an InputBlock lives it also takes the input
// that came and discards it, and sees a close of the frame, windows.h). A
// long computation calls it between its steps. Without a pause handler it
// does nothing.
void paintWindows();

// Runs a task on the GUI thread soon, without waiting for it; callable from
// any thread (a library's helper thread, say). The Qt layer queues it in
// the GUI thread's event loop; without a poster the task runs at once on
// the caller's thread. The poster is a plain function, so that a call
// while the process ends finds no destroyed object.
using GuiThreadPoster = void (*)(std::function<void()> task);
void setGuiThreadPoster(GuiThreadPoster poster);
void postToGuiThread(std::function<void()> task);

struct DateTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};
// Local date and time; a fixed value can be set for tests.
DateTime currentDateTime();
void overrideDateTime(const DateTime* fixed);  // null removes the override

// The names (without folder) of the regular files that match the pattern's
// last component; "*" any run of characters, "?" one character, letters
// compared without regard to case (files from other systems keep their
// upper-case extensions). The folder part of the pattern, if any, is where
// to look (else the current folder). Sorted by name.
std::vector<std::string> findFiles(std::string_view pattern);
bool wildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace platform
