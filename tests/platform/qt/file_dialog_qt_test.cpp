// The Qt file dialog: what its filters list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/api/file_dialog.h"
#include "platform/qt/qt_platform.h"
#include "qt_app.h"
#include "tests/temp_folder.h"

namespace platform::qt {
namespace {

namespace fs = std::filesystem;

// The names the open dialog lists in its folder once it has loaded them
// (those the filter hides are not in the list).
std::set<std::string> listedNames(QFileDialog& dialog, const fs::path& folder) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model) return {};
    const QModelIndex root = model->index(QString::fromStdString(folder.string()));
    // Loaded in the background: taken once the list stays the same for a
    // while.
    std::set<std::string> names;
    for (int wait = 0, same = 0; wait < 100 && (names.empty() || same < 4); ++wait) {
        QTest::qWait(50);
        std::set<std::string> now;
        for (int r = 0; r < model->rowCount(root); ++r)
            now.insert(model->index(r, 0, root).data().toString().toStdString());
        same = now == names ? same + 1 : 0;
        names = std::move(now);
    }
    return names;
}

// "All Files" (shown and requested as "*.*") lists every file, a name
// without an extension among them; the other filters list their own.
TEST(FileDialogQt, AllFilesListsEveryFileAFileWithoutAnExtensionToo) {
    testing::app();
    installQtPlatform();
    const fs::path folder = test_support::makeTempFolder("file_dialog_qt");
    for (const char* name : {"table", "run.qbl", "notes.txt"}) std::ofstream(folder / name) << "1 2\n";
    FileDialogRequest r;
    r.title = "Select data file";
    r.filters = {
        {"QUIBLEN Files", "*.qbl"}, {"Data Files", "*.dat;*.data"}, {"Text Files", "*.txt"}, {"All Files", "*.*"}};
    r.initialFilter = 4;
    r.initialFolder = folder.string();
    QStringList shown;
    QString chosen;
    std::set<std::string> all, text;
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
        chosen = types->currentText();
        all = listedNames(*dialog, folder);
        types->setCurrentIndex(2);
        emit types->activated(2);
        text = listedNames(*dialog, folder);
        dialog->reject();
    });
    EXPECT_FALSE(runFileDialog(r));
    EXPECT_EQ(shown, (QStringList{"QUIBLEN Files (*.qbl)", "Data Files (*.dat *.data)", "Text Files (*.txt)",
                                  "All Files (*.*)"}));
    EXPECT_EQ(chosen, "All Files (*.*)");
    EXPECT_EQ(all, (std::set<std::string>{"notes.txt", "run.qbl", "table"}));
    EXPECT_EQ(text, std::set<std::string>{"notes.txt"});
    fs::remove_all(folder);
}

}  // namespace
}  // namespace platform::qt
