/*
 * Carries out the follow-ups of an accepted dialog in list order, and restores the built-in
 * settings before a refresh. carryOut first checks whether any follow-up refreshes, so that ending
 * a MultiPlot view for entered data redraws from the held fits only when no refresh is queued.
 */
#include "app/dialog_commands.h"

#include <algorithm>

#include "app/menus.h"
#include "app/multifit.h"
#include "app/refresh.h"
#include "core/defaults.h"
#include "core/settings_file.h"

namespace app {

bool carryOut(const dialogs::DialogResult& result) {
    if (!result) return false;
    const auto followUps = result.followUps();
    // Scanned before the loop so DataEntered sees a refresh anywhere in the list: [DataEntered,
    // Refresh] draws once, refitting, rather than twice.
    const bool refreshes = std::any_of(followUps.begin(), followUps.end(), [](dialogs::FollowUp f) {
        return f == dialogs::FollowUp::Refresh || f == dialogs::FollowUp::RefreshWithoutRefit;
    });
    for (const dialogs::FollowUp f : followUps) {
        switch (f) {
            case dialogs::FollowUp::DataEntered:
                // The list's plot gives way to the data entered, drawn from
                // the fits held unless a refresh follows.
                if (endMultiPlotForDataEntered() && !refreshes) PLOTREFRESH({.refit = false});
                break;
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
    // Runs after the restore so the fit and drawing use the defaults.
    PLOTREFRESH();
    return core::kTrue;
}

}  // namespace app
