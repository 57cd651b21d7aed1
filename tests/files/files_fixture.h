/*
 * Gives each foreign-file test a new scratch folder, a fresh program state with its defaults, and
 * a settings path inside that folder. Every message box is recorded in `messages` instead of being
 * shown. TearDown puts back the handler that was replaced and deletes the folder. The helpers
 * write files as raw bytes and read them back line by line.
 */
#pragma once
// State, a scratch folder and recorded message boxes for the tests of the
// foreign-file readers and the template.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/code_tables.h"
#include "core/defaults.h"
#include "core/state.h"
#include "platform/api/message_box.h"
#include "support/file_bytes.h"
#include "support/fresh_start.h"
#include "tests/temp_folder.h"

namespace files::testing {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The defaulted == lets whole vectors of messages be compared, and PrintTo lets gtest print them
// when a test fails.
struct Message {
    std::string caption, text;
    bool operator==(const Message&) const = default;
};
inline void PrintTo(const Message& m, std::ostream* out) { *out << "{" << m.caption << " | " << m.text << "}"; }

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test_support::makeTempFolder("quiblen_files_");
        test_support::freshStart();
        core::RESTORE_DEFAULTS();
        // Settings written by the code under test go into the scratch folder, which TearDown
        // removes.
        core::APP_STATE.SETTINGS_PATH = (dir / "Quiblen.PRM").string();
        // The handler captures `this`, so TearDown must restore the saved one before the fixture
        // goes away.
        previous = platform::setMessageBoxHandler([this](std::string_view c, std::string_view t) {
            messages.push_back({std::string(c), std::string(t)});
        });
    }
    void TearDown() override {
        platform::setMessageBoxHandler(previous);
        fs::remove_all(dir);
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    // Binary mode keeps every byte as given, so each line ends in "\n" alone.
    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return path(name);
    }
    std::string writeLines(const std::string& name, const Lines& lines) const {
        std::string bytes;
        for (const auto& l : lines) bytes += l + "\n";
        return write(name, bytes);
    }
    // getline drops the "\n", but in binary mode a "\r" before it would stay in the line.
    static Lines readLines(const std::string& p) {
        Lines lines;
        std::ifstream in(p, std::ios::binary);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path dir;
    std::vector<Message> messages;
    platform::MessageBoxHandler previous;
};

// "text" padded with blanks to column 49 and ":" in column 50.
inline std::string key(const std::string& text) { return text + std::string(49 - text.size(), ' ') + ":"; }

}  // namespace files::testing
