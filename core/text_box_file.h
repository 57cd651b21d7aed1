#pragma once
// The plot's text box in a text-box file: one record per line of the text
// box, nothing else. The program's text box keeps its lines in one
// blank-padded field, separated by the four characters "{\n}".
#include <span>
#include <string>
#include <string_view>

#include "core/outcome.h"

namespace core {

// Fills text with blanks, then appends the file's lines (at most 1000, each
// cut at 2000 characters) with their trailing blanks removed, each line
// after the first preceded by "{\n}"; what passes the end of the field is
// dropped. A missing file leaves the text blank. A file that exists but
// cannot be read (a folder, a device, a pipe, beyond the limits of data
// files, a read error) leaves the text as it was and fails, saying why
// ("File not read"). The name is one the program chose
// (core::NamedBy::Program): a symbolic link of another user on its way is
// not followed, a file of another user is not read, the text is left as it
// was, and this is said once while the program runs (as the writer's
// refusal of the name). The file name is
// used whole (trailing blanks of a
// padded name aside). The file is UTF-8 as the text editor writes it (bytes
// that are not UTF-8 count as Latin-1); the text holds Latin-1.
Outcome READPLOTTEXTBOXINFOFROMFILE(std::span<char> text, std::string_view fileName);

// Its two steps. The file's text as it stands (empty for a missing file);
// a file that cannot be read fails as above and leaves fileText as it was.
Outcome readTextBoxFileText(std::string& fileText, std::string_view fileName);
// The text box made of a text-box file's text, as above.
void textBoxFromFileText(std::span<char> text, std::string_view fileText);

// Writes the text as a text-box file, replacing the file in one step
// (core::ReplacingFile): the text cut at each "{\n}", each piece one record
// (an empty piece an empty record), the last record ending at the text's
// last non-blank character; a blank text gives one empty record. Latin-1
// in, UTF-8 out. A file that cannot be written is left as it was, and the
// outcome says so ("File not written"). The name is one the program chose
// (core::NamedBy::Program): a symbolic link of another user is not
// followed, and such a refusal is said once while the program runs.
Outcome WRITEPLOTTEXTBOXINFOTOFILE(std::string_view text, std::string_view fileName);

}  // namespace core
