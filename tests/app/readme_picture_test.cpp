// The picture at the head of the README: the main window after Help > Load
// Tutorial 2 data, drawn offscreen by the program itself and saved as
// test_output/main_window.png. scripts/readme_picture.sh runs this test and
// copies the picture beside the README.
#include <gtest/gtest.h>

#include <QImage>

#include "core/state.h"
#include "support/program_driver.h"

namespace {

TEST(ReadmePicture, MainWindowWithTutorialTwo) {
    test_support::ProgramOptions options;
    options.screen = {1024, 768};
    options.recordDrawing = false;
    test_support::ProgramDriver program(options);
    program.start();
    ASSERT_TRUE(program.chooseMenu("&Help", "&Load Tutorial 2 data"));
    EXPECT_TRUE(program.messages().empty());
    EXPECT_EQ(core::DATASET_INFO.PRESENT(2), 1);
    const QImage frame = program.frameImage();
    EXPECT_GE(frame.width(), 800);
    program.saveFramePng("main_window");
}

}  // namespace
