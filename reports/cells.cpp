#include "reports/cells.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/strings.h"
#include "reports/module_state.h"
#include "textio/format.h"
#include "textio/read.h"

namespace reports {

namespace {

constexpr std::size_t kField = 12;      // value field of R, I and N cells, and of line cells
constexpr std::size_t kTextField = 80;  // value field of C and H cells in a file

// The value field of an R cell: 1PG12.5, left-adjusted, shortened.
std::string realField(Real v) {
    std::string f = textio::format1PG(v, static_cast<int>(kField), 5);
    core::KZZERO1(f);
    return f;
}

// The value field of an I cell: I3, left-adjusted, in 12 characters.
std::string integerField(Int v) {
    std::string f = textio::formatI(v, 3);
    f.resize(kField, ' ');
    core::KZSPACE1(f);
    return f;
}

// The text without trailing blanks, cut or blank-padded to n characters.
std::string textField(std::string_view text, std::size_t n) { return textio::padded(textio::trimRight(text), n); }

// Copies the first n characters of `from` into cval and blanks the rest.
void copyText(std::span<char> cval, std::string_view from, std::size_t n) {
    n = std::min(n, cval.size());
    const std::string text = textio::padded(from, n);
    std::fill(cval.begin(), cval.end(), ' ');
    std::copy(text.begin(), text.end(), cval.begin());
}

// Numbers of a value field: a real written as a whole field, an integer in
// its first 7 characters. An unreadable field leaves the value as it was.
void readReal(std::string_view field, Real& rval) {
    float v = 0.0f;
    if (textio::readF(textio::padded(field, kField), 0, v) == textio::ReadStatus::Ok) rval = v;
}
void readInteger(std::string_view field, Int& ival) {
    std::int32_t v = 0;
    if (textio::readI(textio::padded(field, 7), v) == textio::ReadStatus::Ok) ival = v;
}

bool validLine(std::size_t lines, Int k) { return k >= 1 && static_cast<std::size_t>(k) <= lines; }

}  // namespace

// ---------------------------------------------------------------- file

bool DirectAccessFile::open(const std::string& path, std::size_t recordLength) {
    close();
    // The cell files are names the program chose, in whatever folder is
    // current: a symbolic link in their place is never followed (nor is a
    // pipe or a device waited for), and only a regular file is kept open.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    recordLength_ = recordLength;
    return true;
}

bool DirectAccessFile::write(Int record, std::string_view bytes) {
    if (fd_ < 0 || record < 1 || recordLength_ == 0) return false;
    std::string rec(bytes.substr(0, std::min(bytes.size(), recordLength_)));
    rec.resize(recordLength_, '\0');
    auto at = static_cast<off_t>((static_cast<std::size_t>(record) - 1) * recordLength_);
    for (std::size_t done = 0; done < rec.size();) {
        const ssize_t n = ::pwrite(fd_, rec.data() + done, rec.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> DirectAccessFile::read(Int record) {
    if (fd_ < 0 || record < 1 || recordLength_ == 0) return std::nullopt;
    std::string rec(recordLength_, '\0');
    auto at = static_cast<off_t>((static_cast<std::size_t>(record) - 1) * recordLength_);
    for (std::size_t done = 0; done < rec.size();) {
        const ssize_t n = ::pread(fd_, rec.data() + done, rec.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        done += static_cast<std::size_t>(n);
    }
    return rec;
}

void DirectAccessFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// ---------------------------------------------------------------- writing

void VARLOAD(Int ival, Real rval, std::string_view cval, char type, DirectAccessFile& unit, Int record) {
    std::string field;
    switch (type) {
        case 'R': field = realField(rval); break;
        case 'I': field = integerField(ival); break;
        case 'C':
        case 'H': field = textField(cval, kTextField); break;
        case 'N': field = std::string(kField, ' '); break;
        default: return;
    }
    unit.write(record, std::string(1, type) + field);
}

void VARCLOAD(Int ival, Real rval, std::string_view cval, char type, std::span<TextLine> lines, Int k) {
    if (!validLine(lines.size(), k)) return;
    std::string field(kField, ' ');
    switch (type) {
        case 'R': field = realField(rval); break;
        case 'I': field = integerField(ival); break;
        case 'C': field = textField(cval, kField); break;
        default: break;
    }
    lines[static_cast<std::size_t>(k - 1)] = std::string(1, type) + field;
}

// ---------------------------------------------------------------- reading

void VARREAD(Int& ival, Real& rval, std::span<char> cval, std::string_view field, char type) {
    Int nchar = 0;
    VARREADL(ival, rval, cval, field, type, nchar);
}

void VARREADL(Int& ival, Real& rval, std::span<char> cval, std::string_view field, char type, Int& nchar) {
    switch (type) {
        case 'R': readReal(field, rval); break;
        case 'I': readInteger(field, ival); break;
        case 'C':
            if (nchar == 0) nchar = static_cast<Int>(cval.size());
            copyText(cval, field, std::min<std::size_t>(static_cast<std::size_t>(std::max(nchar, 0)), kTextField));
            break;
        default: break;
    }
}

void VARCREAD(Int& ival, Real& rval, std::span<char> cval, std::span<const TextLine> lines, char& type, Int k) {
    if (!validLine(lines.size(), k)) return;
    const std::string_view line = lines[static_cast<std::size_t>(k - 1)].view();
    type = line[0];
    const std::string_view value = line.substr(1);
    switch (type) {
        case 'R': readReal(value.substr(0, kField), rval); break;
        case 'I': readInteger(value, ival); break;
        case 'C': {
            const std::string_view held(cval.data(), cval.size());
            copyText(cval, value, static_cast<std::size_t>(core::KZLEN(held)));
            break;
        }
        default: break;
    }
}

// ---------------------------------------------------------------- dispatch

void VARLOD(Int ival, Real rval, std::string_view cval, char type, std::span<TextLine> lines, Int k,
            DirectAccessFile& unit) {
    if (reports::detail::moduleState().CELL_TARGET == 0)
        VARLOAD(ival, rval, cval, type, unit, k);
    else if (reports::detail::moduleState().CELL_TARGET == 1)
        VARCLOAD(ival, rval, cval, type, lines, k);
}

void VARRED(Int& ival, Real& rval, std::span<char> cval, std::string_view field, std::span<const TextLine> lines,
            char& type, Int k) {
    if (reports::detail::moduleState().CELL_TARGET == 0)
        VARREAD(ival, rval, cval, field, type);
    else if (reports::detail::moduleState().CELL_TARGET == 1)
        VARCREAD(ival, rval, cval, lines, type, k);
}

}  // namespace reports
