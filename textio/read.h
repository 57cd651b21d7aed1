#pragma once
// Formatted input by edit descriptors. Reads never throw and never accept
// NaN or infinity; each reports success, end of record/file, or error.
//
//   Iw    blanks ignored (" 1 0" is 10); an all-blank field is 0
//   Fw.d  blanks ignored; all-blank is 0; a value with neither point nor
//         exponent takes d implied decimals ("5" under F7.4 is 0.0005), one
//         with a point or an exponent is read as written ("1e6" is 1000000
//         under any d); exponents written E+n, E-n, En, D+n, or a bare signed
//         +n / -n after the digits; overflow is an error, underflow gives 0
//   Iw    a value outside the integer's range is an error
//   Lw    optional blanks and a point, then T/t or F/f (rest ignored); an
//         all-blank field is an error
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textio/logical.h"

namespace textio {

enum class ReadStatus { Ok, End, Error };

ReadStatus readI(std::string_view field, std::int32_t& out);
ReadStatus readF(std::string_view field, int d, double& out);
// A 32-bit real is converted from the decimal text directly (not through
// double), as a 32-bit read does.
ReadStatus readF(std::string_view field, int d, float& out);
ReadStatus readL(std::string_view field, logical& out);

// List-directed (free-layout) reading of one line: values separated by
// blanks or commas (a comma between two separators gives an empty value
// that leaves its variable unchanged); a slash ends the list. Quoted
// strings ('...' or "...") are taken whole, a doubled quote standing for
// one; r*c repeats the value c r times and r* gives r null values. Blanks
// inside a number are not allowed; a text without a point is a whole number.
// A repeat is kept as its count, and a line yields at most kMaxListValues
// values: the read after the last of them is an error (a line that asks for
// more is damaged; no file comes near the cap).
class ListReader {
public:
    static constexpr std::size_t kMaxListValues = 1000000;

    explicit ListReader(std::string_view record);

    // Each read takes the next value. End when the line holds no more
    // values, Error when the value is not of the requested kind.
    ReadStatus read(std::int32_t& v);
    ReadStatus read(float& v);
    ReadStatus read(double& v);
    // logical is a 32-bit integer type, so it cannot share the name read.
    ReadStatus readLogical(logical& v);
    ReadStatus read(std::string& v);
    // Number of values left on the line (a damaged line's error counts as
    // one).
    std::size_t remaining() const;
    // The text of the value last read (empty for a null value or the error
    // of a damaged line), to say what was found where a read failed.
    std::string_view lastText() const {
        return last_ < items_.size() ? std::string_view(items_[last_].text) : std::string_view();
    }

private:
    enum class Kind { Value, Null, Damaged };
    struct Item {
        std::string text;
        Kind kind = Kind::Value;
        std::size_t count = 1;  // repeats of the value
    };
    bool push(Item item);
    ReadStatus next(const Item*& item);
    template <typename T>
    ReadStatus readReal(T& v);

    std::vector<Item> items_;
    std::size_t values_ = 0;                           // values of all items
    std::size_t next_ = 0;                             // item of the next value
    std::size_t used_ = 0;                             // repeats of items_[next_] read
    std::size_t taken_ = 0;                            // values read
    std::size_t last_ = static_cast<std::size_t>(-1);  // item of the value last read
};

}  // namespace textio
