#pragma once
// Everything the data model keeps for the life of the process, put back as
// the process starts: the program-wide state blocks (resetInitialState),
// the code tables (resetCodeTables), the message status, the interval
// errors the data forms keep per set, the last mean free path of the
// size conversion, the write fault set for tests and the refusals of the
// program's own file names already said (resetRefusalsSaid), whether a failed
// save of the settings file was said. Each part is reset
// beside the state it keeps (detail below); resetCoreState() runs them all.
namespace core {

void resetCoreState();

namespace detail {
void resetDataFormsState();       // data_forms.cpp: interval errors kept per set
void resetSizeConversionState();  // size_conversion.cpp: the last mean free path
void resetSettingsSaveState();    // settings_file_writer.cpp: a failed save said
}  // namespace detail

}  // namespace core
