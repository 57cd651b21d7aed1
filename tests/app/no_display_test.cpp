// The program started where there is no display to show its windows on:
// one line of its own says which display it tried and that it needs one,
// and it ends with status 1 (not killed by a signal, no core dump).
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

struct Ended {
    bool exited = false;
    int status = -1;
    std::string errors;  // standard error
};

// Runs the program with exactly this environment, its standard output and
// input closed to it.
Ended runProgram(std::vector<std::string> environment) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], 2);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        std::vector<char*> env;
        for (std::string& e : environment) env.push_back(e.data());
        env.push_back(nullptr);
        char program[] = QUIBLEN_PROGRAM;
        char* argv[] = {program, nullptr};
        ::execve(program, argv, env.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    Ended ended;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        ended.errors.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ended.exited = WIFEXITED(status);
    ended.status = ended.exited ? WEXITSTATUS(status) : -1;
    return ended;
}

TEST(NoDisplay, TheProgramSaysWhichDisplayItTriedAndEndsWithStatusOne) {
    struct Case {
        const char* what;
        std::vector<std::string> environment;
        std::string tried;
    };
    const Case cases[] = {
        {"an empty environment", {"PATH=/usr/bin:/bin"}, "tried the X display (DISPLAY is not set)"},
        {"an X display that is not there", {"PATH=/usr/bin:/bin", "DISPLAY=:97"}, "tried the X display \":97\""},
        {"a platform that does not exist",
         {"PATH=/usr/bin:/bin", "QT_QPA_PLATFORM=nowhere"},
         "tried the display platform \"nowhere\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ended ended = runProgram(c.environment);
        EXPECT_TRUE(ended.exited) << ended.errors;
        EXPECT_EQ(ended.status, 1) << ended.errors;
        EXPECT_EQ(ended.errors, "quiblen: no display could be opened: " + c.tried +
                                    ". The program needs a display to show its windows.\n");
    }
}

}  // namespace
