#pragma once
// The status texts of the frame's mouse-wait field, recorded on their way
// to the window host; everything else passes through unchanged.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/windows.h"

namespace test_support {

class StatusRecorder : public platform::WindowHost {
public:
    platform::ScreenSize screenSize() override { return inner->screenSize(); }
    platform::ScreenArea availableArea() override { return inner->availableArea(); }
    platform::FrameMargins frameMargins() override { return inner->frameMargins(); }
    void partShown(int u, int x1, int y1, int x2, int y2) override { inner->partShown(u, x1, y1, x2, y2); }
    void unitOpened(int u, const std::string& t) override { inner->unitOpened(u, t); }
    void unitClosed(int u) override { inner->unitClosed(u); }
    void configChanged(int u, const platform::WindowConfig& c) override { inner->configChanged(u, c); }
    void placed(int u, const platform::WindowPlacement& p) override { inner->placed(u, p); }
    void focused(int u) override { inner->focused(u); }
    void lineWritten(int u, const std::string& l) override { inner->lineWritten(u, l); }
    void closeBoxChanged(int u, bool offered) override { inner->closeBoxChanged(u, offered); }
    void statusChanged(int m, const std::string& t) override {
        if (m == platform::kStatusMouseWait) {
            texts.push_back(t);
            if (onText) onText(t);
        }
        inner->statusChanged(m, t);
    }
    std::shared_ptr<platform::WindowHost> inner;
    std::vector<std::string> texts;
    std::function<void(const std::string&)> onText;  // runs as the program shows the text
};

// A recorder in place of the window host while it lives.
class RecordedStatus {
public:
    RecordedStatus() : recorder(std::make_shared<StatusRecorder>()) {
        recorder->inner = platform::setWindowHost(recorder);
    }
    ~RecordedStatus() { platform::setWindowHost(recorder->inner); }
    RecordedStatus(const RecordedStatus&) = delete;
    RecordedStatus& operator=(const RecordedStatus&) = delete;
    std::shared_ptr<StatusRecorder> recorder;
};

}  // namespace test_support
