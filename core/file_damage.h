#pragma once
// What the readers of the program's own keyed files (the settings file,
// fitting profiles, free-format templates) say of a file that is not of
// their kind, or that reads only in part.
#include <string>
#include <string_view>

#include "core/outcome.h"

namespace core {

// Where a file stops being readable: the line whose value cannot be read,
// or, when the file ends before the last line its layout calls for, the
// last line it holds.
struct FileDamage {
    int line = 0;
    bool endsEarly = false;
};

// "line 12 cannot be read" or "it breaks off after line 12" ("it is empty"
// when it breaks off before its first line).
std::string damageText(const FileDamage& damage);

// A file the user chose whose first line is not that of its kind:
// "File not read", "The file <name> could not be read: it is not <kind>."
// (kind as "a fitting profile"; an empty file "it is empty").
Message wrongKindMessage(const std::string& name, std::string_view kind, bool empty);

// A file of its kind that reads only in part, of which nothing was taken:
// "File not read", "The file <name> could not be read: <damageText>.
// Nothing of it was taken."
Message damagedFileMessage(const std::string& name, const FileDamage& damage);

}  // namespace core
