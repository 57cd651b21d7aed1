/*
 * Turns a FileDamage into a reason and builds the two "File not read" messages for a file of the
 * wrong kind or one read only in part.
 */
#include "core/file_damage.h"
#include "textio/latin1.h"

namespace core {

std::string damageText(const FileDamage& damage) {
    if (!damage.endsEarly) return "line " + std::to_string(damage.line) + " cannot be read";
    if (damage.line < 1) return "it is empty";
    return "it breaks off after line " + std::to_string(damage.line);
}

Message wrongKindMessage(const std::string& name, std::string_view kind, bool empty) {
    const std::string why = empty ? "it is empty" : "it is not " + std::string(kind);
    return {"File not read", "The file " + textio::nameText(name) + " could not be read: " + why + "."};
}

Message damagedFileMessage(const std::string& name, const FileDamage& damage) {
    return {"File not read", "The file " + textio::nameText(name) + " could not be read: " + damageText(damage) +
                                 ". Nothing of it was taken."};
}

}  // namespace core
