#pragma once
// Text files line by line, as the program's readers and writers take them:
// file names as the file dialogs hand them over, lines of a fixed greatest
// width, and whole files written so that a failure never leaves half a
// file in place of a good one.
#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The file name held in a name buffer: the text up to a terminating NUL,
// trailing blanks removed (a 512-character buffer as the file dialogs fill
// it, or a plain name).
std::string fileNameOf(std::string_view buffer);

// The key field of a keyed line: the key text cut or padded with blanks to
// width - 1 characters, then ":" in the last column (column 50 in the
// settings, profile and template files).
std::string keyField(std::string_view text, std::size_t width = 50);

// Reads lines of at most `width` characters: a longer line is cut there
// and the rest of it skipped, so a file without line ends takes no more
// memory than one line. Line ends are LF or CR LF.
class LineReader {
public:
    LineReader(std::istream& in, std::size_t width) : in_(in), width_(width) {}
    // The next line without its end; false at the end of the file (a last
    // line without a line end is still a line) or on a read error.
    bool next(std::string& line);

private:
    std::istream& in_;
    std::size_t width_;
};

// Writes the lines, each ended by LF, to a temporary file beside `path`
// and renames it over `path`, which is created or replaced in one step.
// Returns false, leaving `path` as it was, when the file cannot be written.
bool writeLinesReplacing(const std::string& path, const std::vector<std::string>& lines);

}  // namespace core
