#include "core/module_state.h"

#include "core/code_tables.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/text_file.h"

namespace core {

void resetCoreState() {
    resetInitialState();
    resetCodeTables();
    MESSAGE_STATUS = MESSAGE_STATUS_t{};
    detail::resetDataFormsState();
    detail::resetSizeConversionState();
    detail::resetSettingsSaveState();
    setWriteFaultForTests(WriteFault::None);
    resetRefusalsSaid();
}

}  // namespace core
