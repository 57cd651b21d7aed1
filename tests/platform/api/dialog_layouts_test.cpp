// The program's dialog layouts hold the controls that the dialogs address,
// with the kind they are addressed as, inside the dialog's bounds; radio
// groups are where the dialogs expect them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api/dialog.h"
#include "textio/logical.h"

namespace platform {
namespace {

// Linear search of the layout's controls by id: returns the first match, or nullptr when no
// control carries the id, which the callers turn into a failed ASSERT.
const ControlLayout* find(const DialogLayout& l, int id) {
    for (const auto& c : l.controls)
        if (c.id == id) return &c;
    return nullptr;
}

// Both combo kinds count as one here, so the needs table asks only for Combo and the bounds check
// treats both alike.
bool isCombo(ControlKind k) { return k == ControlKind::ComboList || k == ControlKind::ComboEdit; }

// Checks three things against the layouts read from the program's resource folder: each listed
// control exists with the kind it is addressed as, the main dialogs have OK and Cancel, and every
// control lies inside its dialog.
TEST(DialogLayouts, HoldTheControlsTheDialogsAddress) {
    // Set before any lookup, since findDialogLayout reads the layouts from this folder.
    setDialogResourceFolder(QUIBLEN_SOURCE_DIR "/resources/dialogs");
    // The test's own grouping of kinds: kindOk maps Combo to both combo kinds and Button to push
    // and default buttons.
    enum Kind { Tab, Edit, Combo, Check, Radio, Static, Scroll, Button };
    struct Need {
        int dialog;
        Kind kind;
        std::vector<int> ids;
    };
    // One entry per dialog and kind, so a dialog appears in several entries; an id may also recur
    // across dialogs, as 1312 does in 145, 150 and 154.
    const std::vector<Need> needs = {
        {157, Tab, {1335}},
        {158, Edit, {1339, 1336, 1337}},
        {158, Combo, {1159}},
        {158, Check, {1163, 1388}},
        {145, Tab, {1312}},
        {145, Check, {1338}},
        {146, Combo, {1002, 1313, 1115, 1314, 1315, 1316, 1317, 1318, 1003, 1160}},
        {146, Radio, {1319, 1320, 1321, 1322, 1323}},
        {146, Check, {1375}},
        {150, Tab, {1312}},
        {154, Tab, {1312}},
        {147, Combo, {1130, 1002, 1313, 1115, 1314, 1315, 1316, 1317, 1318}},
        {147, Radio, {1319, 1320, 1321, 1322, 1323}},
        {147, Edit, {1010}},
        {171, Combo, {1130, 1002, 1313, 1115, 1324, 1314, 1315, 1316, 1317, 1318, 1003, 1004, 1359, 1360, 1361}},
        {171, Edit, {1010, 1457, 1471, 1472, 1486, 1487, 1501, 1502, 1516, 1432, 1446, 1032, 1033,
                     1034, 1035, 1368, 1079, 1080, 1081, 1082, 1083, 1369, 1085, 1086, 1088, 1087}},
        {171, Static, {1102, 1373, 1379, 1392, 1052, 1053, 1100, 1101}},
        {171, Scroll, {1355}},
        {171, Radio, {1370, 1356, 1319, 1320, 1321, 1322, 1323}},
        {171, Button, {1358, 1362, 1431, 1357}},
        {112, Tab, {1334}},
        {112, Check, {1120}},
        {112, Combo, {1339, 1340, 1341, 1344}},
        {112, Edit, {1188, 1189, 1190, 1193, 1073, 1083, 1084, 1085, 1086, 1087, 1088, 1089, 1090, 1091}},
        {155, Edit, {1069, 1070, 1071}},
        {144, Tab, {1184}},
        {172, Combo, {1326, 1327, 1328, 1329, 1330, 1331}},
        {172, Edit, {1046, 1078, 1080, 1082, 1084, 1096, 1107, 1109, 1123, 1125, 1127, 1131,
                     1143, 1156, 1136, 1148, 1161, 1137, 1149, 1163, 1142, 1154, 1167}},
        {172, Check, {1097, 1098, 1099, 1110, 1111, 1112, 1128, 1129, 1130}},
        {172, Static, {1337, 1338, 1339, 1340, 1341, 1342}},
        {172, Radio, {1155, 1168}},
        {168, Edit, {1046}},
        {106, Combo, {1064, 1065, 1066}},
        {106,
         Edit,
         {1046, 1078, 1080, 1082, 1084, 1086, 1088, 1090, 1092, 1094, 1096, 1107, 1109, 1114, 1116, 1118, 1123, 1125,
          1127}},
        {106,
         Check,
         {1097, 1098, 1099, 1100, 1101, 1102, 1103, 1104, 1105, 1110, 1111, 1112, 1119, 1120, 1121, 1128, 1129, 1130}},
        {106, Static, {1047}},
        {127, Combo, {1158, 1157, 1136, 1118, 1103, 1104, 1105, 1106, 1159}},
        {127, Radio, {1119, 1120, 1121, 1122, 1123}},
        {114, Radio, {1074, 1075}},
        {114, Check, {1106, 1107, 1108, 1109, 1110, 1111, 1112, 1113, 1114, 1115, 1116, 1117, 1118, 1119, 1120, 1121}},
        {114, Combo, {1339, 1340, 1341, 1344, 1342, 1343}},
        {114, Edit, {1183, 1184, 1185, 1186, 1188, 1189, 1190, 1193, 1191, 1192}},
        {137, Radio, {1200, 1199, 1192, 1191}},
        {137, Check, {1193, 1194, 1195, 1196, 1197, 1198}},
        {115, Static, {1076}},
        {113, Check, {1163, 1069, 1162}},
        {113, Edit, {1012, 1011, 1009, 1010}},
        {113, Combo, {1130, 1158, 1157, 1136, 1118, 1103, 1104, 1105, 1106, 1324}},
        {113, Radio, {1175, 1176, 1179, 1180, 1185, 1186, 1187, 1196, 1197, 1198, 1207, 1208,
                      1209, 1218, 1230, 1233, 1234, 1235, 1240, 1376, 1385, 1386, 1119, 1123}},
    };
    auto kindOk = [](Kind want, ControlKind k) {
        switch (want) {
            case Tab: return k == ControlKind::TabControl;
            case Edit: return k == ControlKind::Edit;
            case Combo: return isCombo(k);
            case Check: return k == ControlKind::CheckBox;
            case Radio: return k == ControlKind::RadioButton;
            case Static: return k == ControlKind::StaticText;
            case Scroll: return k == ControlKind::VScrollBar;
            case Button: return k == ControlKind::PushButton || k == ControlKind::DefaultButton;
        }
        // Reached only for a value outside the enum, since every listed case returns.
        return false;
    };
    // ASSERT stops the test at the first missing dialog or control, while a wrong kind is only an
    // EXPECT and the loop carries on.
    for (const auto& n : needs) {
        const DialogLayout* l = findDialogLayout(n.dialog);
        ASSERT_NE(l, nullptr) << "dialog " << n.dialog;
        for (int id : n.ids) {
            const ControlLayout* c = find(*l, id);
            ASSERT_NE(c, nullptr) << "dialog " << n.dialog << " control " << id;
            EXPECT_TRUE(kindOk(n.kind, c->kind)) << "dialog " << n.dialog << " control " << id;
        }
    }
    // Main dialogs close with OK (the default button) and Cancel.
    for (int main : {157, 145, 150, 154, 112, 144, 106, 127, 114, 137, 113}) {
        const DialogLayout* l = findDialogLayout(main);
        ASSERT_NE(l, nullptr) << main;
        // Asserted first because the next line dereferences find's result.
        ASSERT_NE(find(*l, 1), nullptr) << main;
        EXPECT_EQ(find(*l, 1)->kind, ControlKind::DefaultButton) << main;
        EXPECT_NE(find(*l, 2), nullptr) << main;
    }
    // Every control lies inside its dialog (a combo box's height is that of
    // its dropped-down list).
    for (int id :
         {103, 104, 106, 112, 113, 114, 115, 127, 137, 144, 145, 146, 147, 150, 154, 155, 157, 158, 168, 171, 172}) {
        const DialogLayout* l = findDialogLayout(id);
        // findDialogLayout returns null for a number with no layout; such a dialog is skipped
        // rather than failed.
        if (!l) continue;  // 103 and 104 are optional: no command opens them
        for (const auto& c : l->controls) {
            // A combo's layout height is that of its dropped-down list, so 12 is used instead: a
            // combo at y 90 with height 100 in a dialog 110 high passes, as 90 + 12 <= 110.
            const int h = isCombo(c.kind) ? 12 : c.height;
            // The far edges may touch the dialog's width and height but not cross them.
            EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.width <= l->width && c.y + h <= l->height)
                << id << " control " << c.id << " \"" << c.text << "\"";
        }
    }
}

// Radio buttons that the dialogs treat as one group clear each other, and
// buttons of different groups do not.
TEST(DialogLayouts, RadioGroupsAreTheOnesTheDialogsUse) {
    setDialogResourceFolder(QUIBLEN_SOURCE_DIR "/resources/dialogs");
    struct Group {
        int dialog;
        std::vector<int> ids;
    };
    // Dialogs 171, 137 and 113 each have more than one group, which the second loop relies on.
    const std::vector<Group> groups = {
        {146, {1323, 1322, 1321, 1320, 1319}},
        {147, {1323, 1322, 1321, 1320, 1319}},
        {171, {1323, 1322, 1321, 1320, 1319}},
        {171, {1370, 1356}},
        {172, {1155, 1168}},
        {127, {1119, 1120, 1121, 1122, 1123}},
        {114, {1074, 1075}},
        {137, {1200, 1199}},
        {137, {1192, 1191}},
        {113, {1175, 1176, 1177, 1178, 1179, 1180, 1181, 1182, 1183, 1184, 1185}},
        {113, {1186, 1187, 1196}},
        {113, {1234, 1230, 1240}},
        {113, {1386, 1376, 1385}},
        {113, {1119, 1120, 1121, 1122, 1123}},
    };
    // Each button of a group is checked in turn and then every button of that group is read back:
    // only the one just checked may be true, so a button that failed to clear shows up at the next
    // check.
    for (const auto& g : groups) {
        DialogRecord d;
        // DLGINIT fills the record from the layout, and the DLGSETLOG calls need a loaded record.
        ASSERT_TRUE(DLGINIT(g.dialog, d)) << g.dialog;
        for (int on : g.ids) {
            DLGSETLOG(d, on, textio::kTrue, DLG_STATE);
            for (int other : g.ids) {
                textio::logical v = 0;
                ASSERT_TRUE(DLGGETLOG(d, other, v)) << g.dialog << " control " << other;
                EXPECT_EQ(textio::isTrue(v), other == on) << g.dialog << ": checking " << on << ", control " << other;
            }
        }
    }
    // Groups of one dialog leave each other alone: one button checked in
    // each, every one of them stays checked.
    for (int dialog : {171, 137, 113}) {
        // A fresh record for each dialog, so the checks left by the first loop do not carry over.
        DialogRecord d;
        ASSERT_TRUE(DLGINIT(dialog, d));
        for (const auto& g : groups)
            if (g.dialog == dialog) DLGSETLOG(d, g.ids.back(), textio::kTrue, DLG_STATE);
        for (const auto& g : groups) {
            if (g.dialog != dialog) continue;
            textio::logical v = 0;
            // Only the button checked for that group is read; the rest of each group was covered
            // by the first loop.
            DLGGETLOG(d, g.ids.back(), v);
            EXPECT_TRUE(textio::isTrue(v)) << dialog << " control " << g.ids.back();
        }
    }
}

}  // namespace
}  // namespace platform
