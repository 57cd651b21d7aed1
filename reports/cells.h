#pragma once
// Typed cells: a value coded as one type letter and a value field, kept as
// a record of a direct-access file or as an element of an array of text
// lines, and decoded again.
//
//   letter  value    value field
//   R       real     1PG12.5, left-adjusted and shortened (KZZERO1), 12 chars
//   I       integer  I3, left-adjusted, 12 chars ("***" outside -99..999)
//   C       text     the text without trailing blanks, blank-padded to 80
//                    characters in a file record, 12 in a text line
//   H       text     as C, in file records only
//   N       none     12 blanks, in file records only
//
// A file record holds the letter and the value field as raw bytes (13
// bytes, 81 for C and H). A text-line cell has the letter in column 1 and
// the 12-character value field in columns 2 to 13, blanks after it.
//
//   reports::DirectAccessFile f;
//   f.open("cells.edt", 81);
//   reports::VARLOAD(0, 2.5f, "", 'R', f, 1);
//   auto field = f.read(1);  // "R2.5" and blanks
//
// The dispatchers VARLOD and VARRED send a cell where CELL_TARGET
// (core/state.h) says: 0 a file record, 1 a text line.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/state.h"
#include "reports/state_blocks.h"

namespace reports {

using core::Int;
using core::Real;

// A file of fixed-length records addressed by number (from 1), as the
// cell files are kept: record r starts at byte (r - 1) x the record length.
class DirectAccessFile {
public:
    // Creates or empties the file. False when it cannot be opened, and
    // when the name is a symbolic link (never followed) or no regular file.
    bool open(const std::string& path, std::size_t recordLength);
    bool isOpen() const { return fd_ >= 0; }
    // Writes the bytes as record r, cut to the record length and filled up
    // with zero bytes; false on a record number below 1 or a write error.
    bool write(Int record, std::string_view bytes);
    // Record r as written (record length bytes), or nothing when the file
    // does not reach it.
    std::optional<std::string> read(Int record);
    void close();

    DirectAccessFile() = default;
    ~DirectAccessFile() { close(); }
    DirectAccessFile(const DirectAccessFile&) = delete;
    DirectAccessFile& operator=(const DirectAccessFile&) = delete;

private:
    int fd_ = -1;
    std::size_t recordLength_ = 0;
};

// One text line of a line array (the shape of LINE_BUFFERS).
using TextLine = textio::FixedString<reports::kLineBufferLength>;

// Writes the cell of letter `type` (value from ival for I, rval for R, cval
// for C and H) as record `record` of the file. A text longer than 80
// characters is cut to 80; a letter other than R, I, C, H and N writes
// nothing.
void VARLOAD(Int ival, Real rval, std::string_view cval, char type, DirectAccessFile& unit, Int record);

// Writes the cell into line k (from 1) of `lines`, which is blanked first:
// the letter in column 1, the value field in columns 2 to 13. A C text is
// cut to 12 characters; H, N and any other letter give the letter and a
// blank value field. A k outside the array does nothing.
void VARCLOAD(Int ival, Real rval, std::string_view cval, char type, std::span<TextLine> lines, Int k);

// Decodes a value field (as a file record holds it after the letter) as
// `type`: R into rval from its 12 characters, I into ival from its first 7
// characters, C into cval (as many characters as cval holds, at most 80,
// blank-padded). A field that does not read as a number, and any other
// letter, change nothing.
void VARREAD(Int& ival, Real& rval, std::span<char> cval, std::string_view field, char type);

// As VARREAD, but C takes nchar characters (at most 80 and at most cval's
// length) into cval, the rest blanked; an nchar of 0 is first set to
// cval's length.
void VARREADL(Int& ival, Real& rval, std::span<char> cval, std::string_view field, char type, Int& nchar);

// Reads the cell in line k of `lines`: type receives column 1; R reads
// rval from columns 2 to 13, I reads ival from columns 2 to 8, C copies
// columns 2 onwards into cval, as many characters as cval's text holds
// before the call (its length without trailing blanks, 1 when blank). A k
// outside the array does nothing.
void VARCREAD(Int& ival, Real& rval, std::span<char> cval, std::span<const TextLine> lines, char& type, Int k);

// With CELL_TARGET 0 VARLOAD as record k of the file, with 1 VARCLOAD into
// line k; any other value does nothing.
void VARLOD(Int ival, Real rval, std::string_view cval, char type, std::span<TextLine> lines, Int k,
            DirectAccessFile& unit);

// With CELL_TARGET 0 VARREAD of the field, with 1 VARCREAD of line k (which
// sets type); any other value does nothing.
void VARRED(Int& ival, Real& rval, std::span<char> cval, std::string_view field, std::span<const TextLine> lines,
            char& type, Int k);

}  // namespace reports
