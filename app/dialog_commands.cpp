#include "app/dialog_commands.h"

#include "app/menus.h"
#include "app/refresh.h"
#include "core/defaults.h"
#include "core/settings_file.h"

namespace app {

bool carryOut(const dialogs::DialogResult& result) {
    if (!result) return false;
    for (const dialogs::FollowUp f : result.followUps()) {
        switch (f) {
            case dialogs::FollowUp::SaveSettings: core::tell(core::saveSettingsFile()); break;
            case dialogs::FollowUp::Refresh: PLOTREFRESH(); break;
            case dialogs::FollowUp::RefreshWithoutRefit: PLOTREFRESH({.refit = false}); break;
            case dialogs::FollowUp::UpdateMenus: SETMENUOPTIONS(); break;
        }
    }
    return true;
}

core::logical QUIBLEN_DEFAULT_PARAMETERS() {
    core::RESTORE_DEFAULTS();
    PLOTREFRESH();
    return core::kTrue;
}

}  // namespace app
