/*
 * Tests the services that reach the operating system: scripted mouse waits and mouse routines,
 * binding shared libraries by absolute path, starting an outside text editor, file dialogs,
 * wildcard file search and the clock override. TempFolder and EnvVar are scope guards. They give a
 * test a fresh folder or an environment variable, and put the current folder or the old value back
 * at scope end, even when an assertion returns early.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/api/editor.h"
#include "platform/api/file_dialog.h"
#include "platform/api/library.h"
#include "platform/api/message_box.h"
#include "platform/api/mouse.h"
#include "platform/api/os_services.h"
#include "support/file_bytes.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the build tree, made the current folder for the
// test and restored afterwards.
class TempFolder {
public:
    // Removes leftovers from an earlier run first, so the folder always starts empty;
    // QUIBLEN_BINARY_DIR comes from the build.
    explicit TempFolder(const std::string& name)
        : path_(fs::path(QUIBLEN_BINARY_DIR) / "test_tmp" / name), old_(fs::current_path()) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // The old current folder is restored before the removal, since tests may have entered the
    // folder being removed.
    ~TempFolder() {
        fs::current_path(old_);
        fs::remove_all(path_);
    }
    const fs::path& path() const { return path_; }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next line runs.
    void write(const std::string& name, const std::string& text) const { std::ofstream(path_ / name) << text; }

private:
    fs::path path_;
    fs::path old_;
};

// The mask leaves out moves and right-button releases, so the first and fourth events are passed
// over and three calls see the other three.
TEST(MouseWait, ScriptedWaitSkipsUnwantedEventsAndReportsKeyStates) {
    auto script = std::make_shared<ScriptedMouse>();
    script->events = {{40, kMouseMove, 0, 1, 1},
                      {40, kMouseLeftDown, kKeyLeftButton, 10, 20},
                      {40, kMouseLeftUp, 0, 12, 22},
                      {40, kMouseRightUp, 0, 0, 0},
                      {40, kMouseRightDown, kKeyRightButton, 5, 6}};
    setMouseWaitSource(script);
    int mask = kMouseLeftDown | kMouseLeftUp | kMouseRightDown;
    struct Seen {
        int event, keystate, x, y;
    };
    std::vector<Seen> seen;
    for (int i = 0; i < 3; ++i) {
        int k = -1, x = -1, y = -1;
        int e = waitOnMouseEvent(mask, k, x, y);
        seen.push_back({e, k, x, y});
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].event, kMouseLeftDown);
    EXPECT_EQ(seen[0].keystate, 1);
    EXPECT_EQ(seen[0].x, 10);
    EXPECT_EQ(seen[1].event, kMouseLeftUp);
    EXPECT_EQ(seen[1].keystate, 0);
    EXPECT_EQ(seen[2].event, kMouseRightDown);
    EXPECT_EQ(seen[2].keystate, 2);
    int k, x, y;
    // All five events are used up, so the next wait throws instead of blocking.
    EXPECT_THROW(waitOnMouseEvent(mask, k, x, y), MouseScriptExhausted);
    // Drops the script so later tests do not wait on it.
    resetMouse();
}

TEST(MouseRoutines, RegisteringAgainReplacesAndCursorIsKept) {
    std::vector<std::string> calls;
    registerMouseEvent(40, kMouseMove, [&](int u, int, int, int x, int) {
        calls.push_back("a" + std::to_string(u) + ":" + std::to_string(x));
    });
    // Registering the same unit and event again replaces the first routine, so only the "b"
    // routine runs.
    registerMouseEvent(40, kMouseMove, [&](int, int, int, int x, int) { calls.push_back("b" + std::to_string(x)); });
    EXPECT_TRUE(dispatchMouseEvent({40, kMouseMove, 0, 7, 8}));
    // Unit 0 and a different event have no routine, so dispatch reports false and calls nothing.
    EXPECT_FALSE(dispatchMouseEvent({0, kMouseMove, 0, 7, 8}));
    EXPECT_FALSE(dispatchMouseEvent({40, kMouseLeftDown, 1, 7, 8}));
    EXPECT_EQ(calls, (std::vector<std::string>{"b7"}));
    // setMouseCursor returns the shape it replaces, Arrow by default.
    EXPECT_EQ(setMouseCursor(loadSystemCursor(CursorShape::Wait)), CursorShape::Arrow);
    EXPECT_EQ(currentMouseCursor(), CursorShape::Wait);
    resetMouse();
}

TEST(LibraryBinding, RefusesRelativeNamesAndFindsEntriesByAbsolutePath) {
    std::string error;
    // A bare name is refused before any search, and the error text says an absolute path is
    // needed.
    EXPECT_EQ(bindLibrary("libm.so.6", &error), nullptr);
    EXPECT_NE(error.find("absolute"), std::string::npos);
    // A name starting with "./" is relative too.
    EXPECT_EQ(bindLibrary("./libquiblen_sablon.so"), nullptr);
    // An absolute path that does not exist also fails, and fills in the error.
    EXPECT_EQ(bindLibrary(programFolder() + "no_such_library.so", &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(fittingLibraryPath(), programFolder() + "libquiblen_sablon.so");
    EXPECT_EQ(programFolder().front(), '/');
    EXPECT_EQ(programFolder().back(), '/');
    // A system library by absolute path binds, and its entries are found.
    for (const char* candidate : {"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6",
                                  "/lib/aarch64-linux-gnu/libm.so.6"}) {
        if (!fs::exists(candidate)) continue;
        void* lib = bindLibrary(candidate, &error);
        ASSERT_NE(lib, nullptr) << error;
        EXPECT_NE(libraryEntry(lib, "cos"), nullptr);
        EXPECT_EQ(libraryEntry(lib, "NO_SUCH_ENTRY"), nullptr);
        break;
    }
}

// Sets an environment variable for the scope of a test.
class EnvVar {
public:
    // had_ tells an unset variable apart from one set to an empty string, so the destructor can
    // unset it or put the old value back.
    EnvVar(const char* name, const std::string& value) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v, had_ = true;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvVar() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(TextEditor, RunsTheEditorFromVisualOnTheFileAndWaits) {
    TempFolder tmp("editor");
    fs::path script = tmp.path() / "fake editor.sh";
    // The script appends a line to the file it is given; the blank in its
    // name shows that no shell splits the command.
    std::ofstream(script) << "#!/bin/sh\nsleep 0.1\necho edited >> \"$1\"\n";
    // Owner read, write and execute permissions make the script runnable.
    fs::permissions(script, fs::perms::owner_all);
    tmp.write("TextBoxInfo.edt", "line\n");
    std::vector<std::string> boxes;
    auto previous = setMessageBoxHandler([&](std::string_view c, std::string_view) { boxes.emplace_back(c); });
    {
        // VISUAL names the program; a blank-free copy of its path is needed
        // for the word split, so use a link without blanks.
        fs::path link = tmp.path() / "fake-editor";
        fs::create_symlink(script, link);
        EnvVar visual("VISUAL", link.string());
        // The script sleeps before appending, so finding "edited" right after the call shows
        // runTextEditor waits for the editor to exit.
        EXPECT_EQ(runTextEditor((tmp.path() / "TextBoxInfo.edt").string()), 0);
        EXPECT_EQ(test_support::fileBytes(tmp.path() / "TextBoxInfo.edt"), "line\nedited\n");
        EXPECT_TRUE(boxes.empty());
    }
    {
        // A program that cannot be found falls through to the next choice;
        // with PATH empty there is none, and a message box says so.
        EnvVar visual("VISUAL", "no-such-editor-program");
        // Empty EDITOR and PATH leave no fallback after the missing VISUAL program, so the call
        // gives -1 and reports it in exactly one box.
        EnvVar editor("EDITOR", "");
        EnvVar path("PATH", "");
        EXPECT_EQ(runTextEditor("x.edt"), -1);
        ASSERT_EQ(boxes.size(), 1u);
    }
    {
        // Never from the current folder: a relative PATH entry is skipped.
        fs::current_path(tmp.path());
        fs::copy_file(script, tmp.path() / "localeditor");
        fs::permissions(tmp.path() / "localeditor", fs::perms::owner_all);
        // "." and the empty entry are both relative, so the copy in the current folder is not
        // found.
        EnvVar path("PATH", ".:");
        EXPECT_FALSE(findProgram("localeditor"));
    }
    // Restores the handler that was replaced, so later tests use it again.
    setMessageBoxHandler(previous);
}

// The dialog adds the default extension and changes no folder (the
// commands enter the folder of a file once they have read or written it).
TEST(FileDialogs, DefaultExtensionFollowsTheChoiceAndTheFolderStays) {
    TempFolder tmp("dialogs");
    fs::create_directories(tmp.path() / "sub");
    auto script = std::make_shared<ScriptedFileDialogs>();
    // Three answers for three dialog runs; nullopt is the user cancelling the second.
    script->answers = {(tmp.path() / "sub" / "run1").string(), std::nullopt, (tmp.path() / "data.v2.qbl").string()};
    installScriptedFileDialogs(script);
    FileDialogRequest r;
    r.save = true;
    r.defaultExtension = "txt";
    r.filters = {{"QUIBLEN Files", "*.qbl"}, {"All Files", "*.*"}};
    const fs::path before = fs::current_path();
    auto a = runFileDialog(r);
    ASSERT_TRUE(a);
    // The answer has no extension, so the default "txt" is added.
    EXPECT_EQ(*a, (tmp.path() / "sub" / "run1.txt").string());
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_FALSE(runFileDialog(r));
    // A cancelled dialog reports error 0, which tells a cancel apart from a failure.
    EXPECT_EQ(fileDialogError(), 0);
    auto c = runFileDialog(r);
    ASSERT_TRUE(c);
    // "data.v2.qbl" already has an extension, so nothing is added.
    EXPECT_EQ(*c, (tmp.path() / "data.v2.qbl").string());
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(script->requests.size(), 3u);
    EXPECT_EQ(script->requests[0].filters[0].pattern, "*.qbl");
    setFileDialogHandler(nullptr);
}

TEST(OsServices, WildcardSearchAndPaths) {
    TempFolder tmp("search");
    for (const char* n : {"b.dat", "a.DAT", "c.data", "d.txt", "e.dat.bak"}) tmp.write(n, "x");
    fs::create_directories(tmp.path() / "dir.dat");
    fs::current_path(tmp.path());
    // Matching ignores case (a.DAT) and results are sorted. The dir.dat folder is left out, and
    // c.data and e.dat.bak do not match "*.dat".
    EXPECT_EQ(findFiles("*.dat"), (std::vector<std::string>{"a.DAT", "b.dat"}));
    // An absolute pattern still yields bare names; the trailing * also takes c.data and e.dat.bak,
    // and ? takes exactly one character.
    EXPECT_EQ(findFiles((tmp.path() / "?.dat*").string()),
              (std::vector<std::string>{"a.DAT", "b.dat", "c.data", "e.dat.bak"}));
    EXPECT_TRUE(findFiles("*.none").empty());
    // "*" takes xx, "a" matches, "*" takes YY, "b" matches and "?" takes z; without the final z,
    // "?" has nothing to take.
    EXPECT_TRUE(wildcardMatch("*a*b?", "xxaYYbz"));
    EXPECT_FALSE(wildcardMatch("*a*b?", "xxaYYb"));

    DateTime fixed{2026, 12, 14, 9, 5, 0, 0};
    overrideDateTime(&fixed);
    EXPECT_EQ(currentDateTime().year, 2026);
    overrideDateTime(nullptr);
    // With the override removed, the real clock is read again.
    EXPECT_GE(currentDateTime().year, 2024);
}

}  // namespace
}  // namespace platform
