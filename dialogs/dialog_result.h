#pragma once
// What the user chose in a dialog: Cancel (the close box, a dialog whose
// layout is missing), or OK with what the program does next. A dialog only
// stores what the user chose; the command that opened it (a menu command or
// a hot spot, app/dialog_commands.h) carries the follow-ups out, in the
// order the dialog gives them.
//
//     return DialogResult::accepted({FollowUp::Refresh, FollowUp::SaveSettings});
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

namespace dialogs {

enum class FollowUp : unsigned char {
    DataEntered,          // the user changed the sets' data: a MultiPlot view gives way to them
    SaveSettings,         // the settings file rewritten
    Refresh,              // the plot refreshed: converted, refitted, drawn
    RefreshWithoutRefit,  // the plot refreshed from the fits held (no call of the library)
    UpdateMenus,          // the menu items' enabled state recomputed from the sets present
};

class DialogResult {
public:
    static DialogResult cancelled() { return {}; }
    static DialogResult accepted(std::initializer_list<FollowUp> followUps = {}) {
        DialogResult r;
        r.accepted_ = true;
        for (FollowUp f : followUps)
            if (r.count_ < r.followUps_.size()) r.followUps_[r.count_++] = f;
        return r;
    }

    // True after OK.
    explicit operator bool() const { return accepted_; }
    std::span<const FollowUp> followUps() const { return {followUps_.data(), count_}; }

private:
    bool accepted_ = false;
    std::array<FollowUp, 4> followUps_{};
    std::size_t count_ = 0;
};

}  // namespace dialogs
