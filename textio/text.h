#pragma once
// Blank-padded fixed-length text, as the program's fields hold it (titles of
// 255 characters, keys of 50, folders of 1000): assignment cuts or pads with
// blanks, trimming removes trailing blanks only, comparison pads the shorter
// side with blanks. Texts are single-byte Latin-1.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace textio {

// Trailing blanks removed (leading blanks kept).
std::string_view trimRight(std::string_view s);
// Length without trailing blanks (0 for an all-blank text).
std::size_t lenTrim(std::string_view s);
// s cut to n characters or padded with blanks to n.
std::string padded(std::string_view s, std::size_t n);
// Equality with the shorter side padded with blanks.
bool equalPadded(std::string_view a, std::string_view b);
// s with every line-end character (carriage return, line feed) as a blank:
// a text field written into a line of a text file neither ends nor splits
// the line, and a field read from a line holds what such a writer wrote.
std::string withoutLineEnds(std::string_view s);

template <std::size_t N>
class FixedString {
public:
    FixedString() { buf_.fill(' '); }
    FixedString(std::string_view s) { assign(s); }  // NOLINT: implicit like a text assignment
    FixedString& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    void assign(std::string_view s) {
        const std::size_t n = s.size() < N ? s.size() : N;
        for (std::size_t i = 0; i < n; ++i) buf_[i] = s[i];
        for (std::size_t i = n; i < N; ++i) buf_[i] = ' ';
    }
    static constexpr std::size_t size() { return N; }
    // The whole field, blanks included.
    std::string_view view() const { return std::string_view(buf_.data(), N); }
    // The text without trailing blanks.
    std::string_view trimmed() const { return trimRight(view()); }
    std::string str() const { return std::string(trimmed()); }
    char& operator[](std::size_t i) { return buf_[i]; }  // 0-based
    char operator[](std::size_t i) const { return buf_[i]; }
    char* data() { return buf_.data(); }
    const char* data() const { return buf_.data(); }
    // Iteration over the whole field; with these a FixedString converts to
    // std::span<char> for routines that change a text field in place.
    char* begin() { return buf_.data(); }
    char* end() { return buf_.data() + N; }
    const char* begin() const { return buf_.data(); }
    const char* end() const { return buf_.data() + N; }
    bool operator==(std::string_view s) const { return equalPadded(view(), s); }
    template <std::size_t M>
    bool operator==(const FixedString<M>& o) const {
        return equalPadded(view(), o.view());
    }

private:
    std::array<char, N> buf_;
};

}  // namespace textio
