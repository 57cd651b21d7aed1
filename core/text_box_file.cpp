// Text-box file reader.
#include "core/text_box_file.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "core/text_file.h"
#include "textio/latin1.h"
#include "textio/text.h"

namespace core {

namespace {
constexpr int kMaxLines = 1000;
constexpr std::size_t kMaxLineLength = 2000;
constexpr std::string_view kLineMark = "{\\n}";
}  // namespace

Outcome readTextBoxFileText(std::string& fileText, std::string_view fileName) {
    const std::string name(textio::trimRight(fileName));
    // The working file and the default are names the program chose.
    const TextFileContents file = readTextFile(name, kDataFileLimits, NamedBy::Program);
    if (file.refused() && !firstRefusalOf(name)) return Outcome::failed();
    if (!file.ok() && file.failure != TextFileContents::Failure::Missing)
        return Outcome::failed(notReadMessage(name, file));
    fileText = file.ok() ? file.text : std::string();
    return {};
}

void textBoxFromFileText(std::span<char> text, std::string_view fileText) {
    std::fill(text.begin(), text.end(), ' ');
    std::istringstream in{std::string(fileText)};

    const std::size_t size = text.size();
    // 1-based position of the text's last non-blank character (0 when blank),
    // kept up to date by put.
    long last = 0;
    // Puts s at 0-based position p, dropping what passes the field's end.
    auto put = [&](std::size_t p, std::string_view s) {
        std::size_t end = 0;
        for (std::size_t i = 0; i < s.size() && p + i < size; ++i) {
            text[p + i] = s[i];
            if (s[i] != ' ') end = p + i + 1;
        }
        last = std::max(last, static_cast<long>(end));
    };

    long p = -1;  // 1-based end of the text so far
    std::string record;
    for (int r = 1; r <= kMaxLines; ++r) {
        if (!std::getline(in, record)) break;
        if (!record.empty() && record.back() == '\r') record.pop_back();
        std::string line = textio::utf8ToLatin1(record);
        if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);

        p = std::max(last, p) + 1;
        if (r > 1) {
            put(static_cast<std::size_t>(p - 1), kLineMark);
            p += 4;
        }
        // An empty line after the first leaves one blank between two marks:
        // the next line starts one place after this one's end.
        put(static_cast<std::size_t>(p - 1), textio::trimRight(line));
    }
}

Outcome READPLOTTEXTBOXINFOFROMFILE(std::span<char> text, std::string_view fileName) {
    std::string fileText;
    Outcome read = readTextBoxFileText(fileText, fileName);
    if (read.ok()) textBoxFromFileText(text, fileText);
    return read;
}

Outcome WRITEPLOTTEXTBOXINFOTOFILE(std::string_view text, std::string_view fileName) {
    // The working file and the default are names the program chose.
    ReplacingFile file{std::string(textio::trimRight(fileName)), ReplacingFile::Sync::Yes, NamedBy::Program};
    if (!file.isOpen()) return notWrittenOutcome(std::string(fileName), file.result());
    std::ostream& out = file.out();
    std::size_t p = 0;
    for (;;) {
        const std::size_t q = text.find(kLineMark, p);
        if (q == std::string_view::npos) break;
        out << textio::latin1ToUtf8(text.substr(p, q - p)) << '\n';
        p = q + kLineMark.size();
    }
    const std::size_t end = std::max(textio::lenTrim(text), p);
    out << textio::latin1ToUtf8(text.substr(p, end - p)) << '\n';
    if (file.commit()) return {};
    return notWrittenOutcome(std::string(fileName), file.result());
}

}  // namespace core
