#pragma once
// Analytic data: a data set generated from its own fitting parameters, and
// the page (dialog 168) that carries one set's target fitting criterion.
// No menu item or control of the program reaches these routines; they serve
// callers that want a set made of known modes (tests, demonstrations).
#include "platform/api/dialog.h"

namespace dialogs {

struct Refusals;  // tabbed_frame.h: where a reader's refused texts go

// Switches ANALYTIC_DATA_SWITCH (a callback of page 172; its arguments are
// not used) and, while the fitting-parameters dialog is open, writes its
// page again for the set shown.
void ANALYTINTOPTIONS(platform::DialogRecord& dlg, int id, int callbackType);

// Replaces data set k's input data (1..5) by the amount of each of its
// lognormal, Rosin-Rammler and normal modes (FIT_FUNCTION 1, 2, 3 with the
// start or fixed values PARAM) in each size interval, as classified data.
// The size range of the lognormal modes (mean / spread^3 .. mean *
// spread^3) and Rosin-Rammler modes (scale * (1/300)^(1/shape) .. scale *
// 8^(1/shape)) becomes the fitting range, and, while ANALYTIC_DATA_SWITCH
// is on, a new grid of 30 intervals per decade over it (otherwise the set
// keeps its sizes). The set is then present, merged by 1 and converted.
//
// Nothing changes when no lognormal or Rosin-Rammler mode gives a range,
// or when the switch is off and set k holds no sizes. A grid that does not
// fit the set's part of the point store is cut there and the data-limit
// message is shown; later component sets are re-packed behind set k.
void GENANALYTDATA(int k);

// Page 168: the target criterion of set k in edit 1046, written and read as
// page 172 writes and reads its target.
void WRITEDIALOGCOMPFITPARAMS(int k);
void READDIALOGCOMPFITPARAMS(Refusals& refused, int k);

}  // namespace dialogs
