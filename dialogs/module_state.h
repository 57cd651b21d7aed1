#pragma once
// What the dialogs keep for the life of the process (the records of the
// dialogs they reopen, the texts and list items last shown in them, the
// data set whose page a data dialog opens on), put back as the process
// starts. Each part is reset beside the state it keeps (detail below);
// resetDialogsState() runs them all.
namespace dialogs {

void resetDialogsState();

namespace detail {
void resetTabbedFrameState();        // tabbed_frame.cpp: the data dialogs' records, shown number texts
void resetDataSetListsState();       // data_set_lists.cpp: list items shown
void resetDisplayDataState();        // display_data.cpp: the set a data dialog opens on
void resetFitDialogsState();         // fit_parameters_dialog.cpp, fit_parameters_page.cpp: their records
void resetPlotLabelsState();         // plot_labels.cpp: its records
void resetPageSetupState();          // page_setup.cpp: its record
void resetProgramParametersState();  // program_parameters.cpp: its record
}  // namespace detail

}  // namespace dialogs
