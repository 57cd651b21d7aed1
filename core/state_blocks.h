#pragma once
// The one list of the program's blocks: the state blocks of core/state.h
// and the code tables of core/code_tables.h, each with its type, its name
// (its value at process start is given by its default member initialisers)
// and what a file read does to it:
//   Restored   a read may write it; a read that refuses its file puts it
//              back as it was (core/state_checkpoint.h, StateCheckpoint)
//   Untouched  no read writes it (a dialog page's checkpoint takes it too)
// The definitions, the fresh start's image of the initial values, the
// refused read's checkpoint and the tests' snapshot of the state are all
// made from this list, so that a block added here is in each of them. The
// blocks of the other modules are listed beside their module states
// (QUIBLEN_APP_BLOCKS in app/module_state.h and the like); the tests'
// snapshot takes those lists too (tests/support/module_blocks.cpp).
#include "core/code_tables.h"
#include "core/state.h"

#define QUIBLEN_STATE_BLOCKS(X)                   \
    X(DATASET_POINTS_t, DATASET_POINTS, Restored) \
    X(DATASET_INFO_t, DATASET_INFO, Restored)     \
    X(CONDITIONING_t, CONDITIONING, Restored)     \
    X(FIT_SETTINGS_t, FIT_SETTINGS, Restored)     \
    X(FIT_RESULTS_t, FIT_RESULTS, Restored)       \
    X(UNITS_t, UNITS, Restored)                   \
    X(UNIT_FACTORS_t, UNIT_FACTORS, Restored)     \
    X(DATASET_TEXT_t, DATASET_TEXT, Restored)     \
    X(PLOT_SETTINGS_t, PLOT_SETTINGS, Restored)   \
    X(PLOT_RANGE_t, PLOT_RANGE, Restored)         \
    X(MULTIPLOT_LIST_t, MULTIPLOT_LIST, Restored) \
    X(FREEFORMAT_t, FREEFORMAT, Untouched)        \
    X(APP_STATE_t, APP_STATE, Restored)           \
    X(DIALOG_STATE_t, DIALOG_STATE, Untouched)    \
    X(CONVERSION_MEMO_t, CONVERSION_MEMO, Restored)

// The code tables (their fixed contents are filled at static initialisation
// and put back by resetCodeTables()). The oldest data files' reader writes
// the overlay words of NAME_TABLES.FUNCTION_KEYWORDS.
#define QUIBLEN_CODE_TABLE_BLOCKS(X)        \
    X(NAME_TABLES_t, NAME_TABLES, Restored) \
    X(KEYWORDS_t, KEYWORDS, Untouched)      \
    X(CONVERSION_TABLES_t, CONVERSION_TABLES, Untouched)

#define QUIBLEN_EVERY_BLOCK(X) QUIBLEN_STATE_BLOCKS(X) QUIBLEN_CODE_TABLE_BLOCKS(X)

// QUIBLEN_IF_RESTORED(read, ...): the arguments for a block that a refused
// read puts back, nothing for the others.
#define QUIBLEN_IF_RESTORED_Restored(...) __VA_ARGS__
#define QUIBLEN_IF_RESTORED_Untouched(...)
#define QUIBLEN_IF_RESTORED(read, ...) QUIBLEN_IF_RESTORED_##read(__VA_ARGS__)
// QUIBLEN_IF_UNTOUCHED(read, ...): the arguments for the other blocks.
#define QUIBLEN_IF_UNTOUCHED_Restored(...)
#define QUIBLEN_IF_UNTOUCHED_Untouched(...) __VA_ARGS__
#define QUIBLEN_IF_UNTOUCHED(read, ...) QUIBLEN_IF_UNTOUCHED_##read(__VA_ARGS__)
