/*
 * Implements the line reading and record writing that the program's file readers and writers
 * share. A LineInput holds a file's whole text in a string stream and hands it out line by line,
 * counting lines and noting when the file runs out. The field and keyed reads take values from
 * fixed columns; when a read fails, they leave a quoted description of the text found as the
 * input's fault, for the caller's message. readFreeRow reads values in free layout and moves on to
 * the next line while values are still due. On output, Record::place puts each field at its
 * column, and the field functions widen a number until it is no longer all asterisks, so a field
 * that is too wide pushes the rest of the record right instead of hiding its value.
 */
#include "files/file_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/strings.h"
#include "textio/format.h"
#include "textio/latin1.h"
#include "textio/read.h"
#include "textio/text.h"

namespace files {

namespace {

// Ends the trial widths of a field: no number of the program needs more.
constexpr int kWidestField = 80;

// True only for a non-empty text made of nothing but '*', which is what widened takes as a value
// that did not fit its width.
bool allAsterisks(const std::string& s) { return !s.empty() && s.find_first_not_of('*') == std::string::npos; }

// The text right-aligned in w characters, whole where it is longer.
std::string rightAligned(const std::string& text, int w) {
    // A negative width counts as 0, so the text comes back unpadded.
    const auto width = static_cast<std::size_t>(std::max(w, 0));
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

template <typename Format>
std::string widened(int w, Format format) {
    std::string s = format(w);
    // Retries one column wider at a time while the result is all asterisks, stopping at
    // kWidestField; past 80 columns the asterisks are returned as they are.
    for (int ww = w + 1; allAsterisks(s) && ww <= kWidestField; ++ww) s = format(ww);
    return s;
}

}  // namespace

// ---------------------------------------------------------------- input

LineInput::LineInput(std::string_view fileName, core::FileLimits limits)
    : name_(core::fileNameOf(fileName)), contents_(core::readTextFile(name_, limits)), in_(std::move(contents_.text)) {}

LineInput::LineInput(std::string text) : in_(std::move(text)) {}

core::Message LineInput::notReadMessage() const { return core::notReadMessage(name_, contents_); }

bool LineInput::next(std::string& line) {
    // The fault describes only the latest read, so every call clears it, also the call that finds
    // the end of the file.
    fault_.clear();
    // An input that did not open reads as empty: the first call already ends it.
    if (isOpen() && lines_.next(line)) {
        ++lineNumber_;
        return true;
    }
    // lineNumber_ is not advanced here, so after the end it still names the file's last line,
    // which aboutFile reports as "which ends at line n".
    ended_ = true;
    return false;
}

bool LineInput::skip(Int n) {
    std::string line;
    // An n of 0 or less reads nothing and succeeds.
    for (Int i = 0; i < n; ++i)
        if (!next(line)) return false;
    return true;
}

void dropByteOrderMark(std::string& text) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    // Only a mark at the very start is dropped; a text shorter than the mark is compared at its
    // own length and never matches.
    if (std::string_view(text).substr(0, kMark.size()) == kMark) text.erase(0, kMark.size());
}

core::Message aboutFile(core::Message m, std::string_view file, Int line, bool atEnd) {
    m.text += "\nFile: ";
    m.text += textio::nameText(file);
    if (line > 0) m.text += (atEnd ? ", which ends at line " : ", line ") + std::to_string(line);
    return m;
}

core::Message aboutFile(core::Message m, std::string_view file, const LineInput& in) {
    return aboutFile(std::move(m), file, in.lineNumber(), in.ended());
}

core::Outcome aboutFile(const core::Outcome& outcome, std::string_view file) {
    core::Outcome named;
    // Each message gets the file line without a line number; the copy fails exactly when the
    // original did.
    for (const core::Message& m : outcome.messages()) named.note(aboutFile(m, file));
    if (!outcome.ok()) named.fail();
    return named;
}

NumberText readNumber(std::string_view token, Real& v) {
    if (token.empty()) return NumberText::NotANumber;
    if (textio::readF(token, 0, v) == textio::ReadStatus::Ok) return NumberText::Finite;
    // What readF refuses may still be written as a number: not a number,
    // an infinity, or one beyond the range of a 32-bit real (also with the
    // exponent letter D).
    std::string text(token.substr(token[0] == '+' ? 1 : 0));
    for (char& c : text)
        if (c == 'D' || c == 'd') c = 'e';
    double d = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    const bool whole = end == text.data() + text.size() && !text.empty();
    // Only a token that from_chars takes whole counts: "nan", "inf" or "1e400" (a double out of
    // range) are not finite, while "1.5x" is no number at all.
    return whole && (ec == std::errc() || ec == std::errc::result_out_of_range) ? NumberText::NotFinite
                                                                                : NumberText::NotANumber;
}

std::string firstLineOf(std::string_view text) {
    std::string_view line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Cut to kLineWidth so it matches what LineInput::next gives for the same line.
    return std::string(line.substr(0, LineInput::kLineWidth));
}

std::string columns(std::string_view line, int first, int width) {
    const auto start = static_cast<std::size_t>(first - 1);
    std::string f = start < line.size() ? std::string(line.substr(start, static_cast<std::size_t>(width))) : "";
    // Pads to width even past the line's end; e.g. the line "AB" with first 2 and width 4 gives "B
    // ".
    f.resize(static_cast<std::size_t>(width), ' ');
    return f;
}

std::string valueField(std::string_view line, int first, int width) {
    // toEnd counts the columns from first to the line's end: a 60-character line with first 51
    // gives 10, so a width of 15 wins, while a 70-character line gives 20 and the widened value is
    // taken whole.
    const int toEnd = static_cast<int>(line.size()) - first + 1;
    return columns(line, first, std::max(width, toEnd));
}

std::string_view textFrom(std::string_view line, int first) {
    const auto start = static_cast<std::size_t>(first - 1);
    return start < line.size() ? line.substr(start) : std::string_view();
}

bool readInt(std::string_view field, Int& v) { return textio::readI(field, v) == textio::ReadStatus::Ok; }

bool readReal(std::string_view field, int decimals, Real& v) {
    return textio::readF(field, decimals, v) == textio::ReadStatus::Ok;
}

bool readFlag(std::string_view field, logical& v) { return textio::readL(field, v) == textio::ReadStatus::Ok; }

namespace {

// The text found, for a message: trimmed, cut after 30 characters, its C1
// control bytes shown as U+FFFD (it is the file's text, not a name).
std::string foundText(std::string_view found) {
    constexpr std::size_t kShown = 30;
    const std::size_t first = found.find_first_not_of(' ');
    // An all-blank text becomes the empty quotes "\"\"".
    found = first == std::string_view::npos ? std::string_view() : textio::trimRight(found.substr(first));
    return "\"" + textio::plainText(found.substr(0, kShown)) + (found.size() > kShown ? "...\"" : "\"");
}

}  // namespace

std::string notANumberText(std::string_view found) {
    Real v = 0.0f;
    const std::string text = foundText(found);
    std::string_view token = found;
    while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
    token = textio::trimRight(token);
    return text + (readNumber(token, v) == NumberText::NotFinite ? " is not a finite number" : " is not a number");
}

std::string notAFlagText(std::string_view found) { return foundText(found) + " is not T or F"; }

bool readInt(LineInput& in, std::string_view field, Int& v) {
    if (readInt(field, v)) return true;
    in.setFault(notANumberText(field));
    return false;
}

bool readReal(LineInput& in, std::string_view field, int decimals, Real& v) {
    if (readReal(field, decimals, v)) return true;
    in.setFault(notANumberText(field));
    return false;
}

bool keyedInt(LineInput& in, int valueColumn, Int& v) {
    std::string line;
    // A failing next() leaves the fault empty, which is how a caller tells the end of the file
    // from a value that does not read.
    return in.next(line) && readInt(in, valueField(line, valueColumn, 10), v);
}

bool keyedReal(LineInput& in, int valueColumn, int decimals, Real& v) {
    std::string line;
    return in.next(line) && readReal(in, valueField(line, valueColumn, 15), decimals, v);
}

bool keyedFlag(LineInput& in, int valueColumn, logical& v) {
    std::string line;
    if (!in.next(line)) return false;
    const std::string field = valueField(line, valueColumn, 2);
    if (readFlag(field, v)) return true;
    in.setFault(notAFlagText(field));
    return false;
}

bool findLineStarting(LineInput& in, std::string_view marker, std::string& line) {
    while (in.next(line))
        if (std::string_view(line).substr(0, marker.size()) == marker) return true;
    return false;
}

bool readFreeRow(LineInput& in, std::initializer_list<FreeValue> values) {
    std::string line;
    if (!in.next(line)) return false;
    // The reader is held by pointer so it can be replaced by a reader over the next line while the
    // loop goes on.
    auto reader = std::make_unique<textio::ListReader>(line);
    for (const FreeValue& v : values) {
        while (true) {
            textio::ReadStatus st = textio::ReadStatus::Ok;
            switch (v.kind) {
                case FreeValue::Kind::Real: st = reader->read(*static_cast<Real*>(v.target)); break;
                case FreeValue::Kind::Flag: st = reader->readLogical(*static_cast<logical*>(v.target)); break;
                case FreeValue::Kind::Skip: {
                    std::string ignored;
                    st = reader->read(ignored);
                    break;
                }
            }
            if (st == textio::ReadStatus::Ok) break;
            if (st == textio::ReadStatus::Error) {
                const std::string_view found = reader->lastText();
                if (found.empty())
                    in.setFault("the line holds more values than a row can");
                else
                    in.setFault(v.kind == FreeValue::Kind::Flag ? notAFlagText(found) : notANumberText(found));
                return false;
            }
            // The line has no more values: the row goes on on the next one.
            if (!in.next(line)) return false;
            reader = std::make_unique<textio::ListReader>(line);
        }
    }
    return true;
}

// ---------------------------------------------------------------- output

Record& Record::place(int column, std::string_view text, int width) {
    // before is the number of columns ahead of the field's start.
    const auto before = static_cast<std::size_t>(column - 1);
    if (text_.size() < before)
        text_.resize(before, ' ');
    else if (text_.size() > before || (widened_ && !text_.empty() && text_.back() != ' '))
        text_ += ' ';
    text_ += text;
    // Only number fields carry a width; at() passes -1 and never marks the record widened.
    widened_ = width >= 0 && text.size() > static_cast<std::size_t>(width);
    return *this;
}

Record& Record::at(int column, std::string_view text) { return place(column, text, -1); }
Record& Record::I(int column, Int v, int w) { return place(column, fieldI(v, w), w); }
Record& Record::FHeld(int column, Real v, int w, int d) { return place(column, fieldFHeld(v, w, d), w); }
Record& Record::PG(int column, Real v, int w, int d) { return place(column, field1PG(v, w, d), w); }
Record& Record::L(int column, logical v, int w) { return place(column, fieldL(v, w), w); }

Record& Record::append(std::string_view text) {
    text_ += text;
    // Appended text counts as not widened, so the next field placed right after it gets no extra
    // blank.
    widened_ = false;
    return *this;
}

std::string fieldI(Int v, int w) {
    return widened(w, [v](int ww) { return textio::formatI(v, ww); });
}

std::string fieldF(Real v, int w, int d) {
    return widened(w, [v, d](int ww) { return textio::formatF(v, ww, d); });
}

namespace {

// What a number's text reads back as; not a number when it does not read.
double readBack(std::string_view text) {
    Real r = 0.0f;
    const std::size_t from = text.find_first_not_of(' ');
    // A blank text or one that readF refuses gives NaN, which equals no value, so such a text
    // never counts as reading back.
    if (from == std::string_view::npos || textio::readF(text.substr(from), 0, r) != textio::ReadStatus::Ok)
        return std::nan("");
    return r;
}

// v in fixed point or exponent form with the given decimals, always with a
// point and an upper-case exponent letter; empty when it cannot be made.
std::string formOf(Real v, std::chars_format format, int decimals) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, format, decimals);
    // A buffer too small for the requested decimals gives an empty text, which the callers skip.
    if (ec != std::errc()) return {};
    std::string text(buffer, end);
    const std::size_t e = text.find('e');
    if (e != std::string::npos) text[e] = 'E';
    // With 0 decimals to_chars writes no point, so one goes before the exponent: "3." or "3.E-05".
    if (text.find('.') == std::string::npos) text.insert(e == std::string::npos ? text.size() : e, ".");
    return text;
}

// The texts of v in at most w characters: fixed point with as many
// decimals as fit, then exponent forms with two exponent digits, then with
// one ("1.23E-4").
std::vector<std::string> textsWithin(Real v, int w) {
    std::vector<std::string> texts;
    auto add = [&](std::string text) {
        if (!text.empty() && text.size() <= static_cast<std::size_t>(w)) texts.push_back(std::move(text));
    };
    // Fixed forms come first, most decimals first, then exponent forms; fieldFHeld keeps only a
    // strictly nearer text, so ties go to the earlier one.
    for (int decimals = w; decimals >= 0; --decimals) add(formOf(v, std::chars_format::fixed, decimals));
    for (int decimals = w; decimals >= 0; --decimals) {
        const std::string text = formOf(v, std::chars_format::scientific, decimals);
        add(text);
        const std::size_t e = text.find('E');
        // The character after 'E' is the sign, so text[e + 2] is the first exponent digit:
        // "1.23E-04" is also offered as "1.23E-4".
        if (e != std::string::npos && e + 2 < text.size() && text[e + 2] == '0')
            add(text.substr(0, e + 2) + text.substr(e + 3));
    }
    return texts;
}

}  // namespace

std::string fieldFHeld(Real v, int w, int d) {
    const std::string fixed = fieldF(v, w, d);
    // A value that is not finite, or whose Fw.d text reads back exactly, is written as Fw.d,
    // widened as fieldF widens.
    if (!std::isfinite(v) || readBack(fixed) == v) return fixed;
    // E.g. 3E-05 in F7.4: the shortest text "3.0E-05" has 7 characters and fits, so it is used.
    if (shortestText(v).size() <= static_cast<std::size_t>(w)) return shortestField(v, w);
    std::string nearest = fixed;
    double off = std::abs(readBack(fixed) - v);
    for (const std::string& text : textsWithin(v, w)) {
        const double o = std::abs(readBack(text) - v);
        // A fixed text that does not read back (off is NaN) gives way to the first candidate that
        // fits.
        if (o < off || std::isnan(off)) {
            nearest = text;
            off = o;
        }
    }
    return rightAligned(nearest, w);
}

std::string field1PG(Real v, int w, int d) {
    return widened(w, [v, d](int ww) { return textio::format1PG(v, ww, d); });
}

std::string fieldL(logical v, int w) { return textio::formatL(v, w); }

std::string shortestText(Real v) {
    if (!std::isfinite(v)) return core::numberText(v, 0, 15, 4);
    char buffer[32];
    // Without a precision, to_chars gives the shortest text that reads back to the same float.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    if (ec != std::errc()) return core::numberText(v, 0, 15, 4);
    const std::string text(buffer, end);
    const std::size_t e = text.find('e');
    const std::string mantissa = text.substr(0, e);
    std::string exponent = e == std::string::npos ? std::string() : text.substr(e);
    if (!exponent.empty()) exponent[0] = 'E';
    const bool point = mantissa.find('.') != std::string::npos;
    // "3" becomes "3.0" and "1e+20" becomes "1.0E+20"; "0.5" stays as it is.
    return mantissa + (point ? "" : ".0") + exponent;
}

core::Outcome FiniteValues::refusal(const std::string& file) const {
    return core::Outcome::failed({"File not written", "The file " + textio::nameText(file) +
                                                          " was not written: " + field_ + " is not a finite number."});
}

std::string shortestField(Real v, int w) { return rightAligned(shortestText(v), w); }

std::string lineSafe(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 127 up are kept, so UTF-8 and Latin-1 letters pass unchanged.
        if (u < 32 && c != '\f' && c != '\t') c = ' ';
    }
    return s;
}

std::string freeLine(std::string_view text) { return text.empty() ? std::string() : " " + std::string(text); }

}  // namespace files
