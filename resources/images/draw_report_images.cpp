// Draws the images that the HTML report pages show and writes them into the
// given folder (the build puts them in HTML_Report_Files/images beside the
// program):
//   QuiblenLogo.gif                      the logo of the report frames
//   RawStats_up.jpg, RawStats_down.jpg   the controls page's three buttons,
//   AnalytStats_..., FunctionStats_...   released and pressed
// Run with QT_QPA_PLATFORM=offscreen; nothing else is read.
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- GIF
// A GIF89a file of an image of at most 256 colours: one global colour
// table and one LZW-compressed image.
class BitWriter {
public:
    // Packs codes least significant bit first: the new code goes above the `count_` bits already
    // held, and each full byte leaves from the bottom. For example, put(4, 3) then put(1, 3) gives
    // acc_ = 4 | 1 << 3 = 0x0C with count_ 6, and no byte is written yet.
    void put(unsigned code, int bits) {
        acc_ |= static_cast<std::uint32_t>(code) << count_;
        count_ += bits;
        while (count_ >= 8) {
            bytes_.push_back(static_cast<std::uint8_t>(acc_ & 0xFF));
            acc_ >>= 8;
            count_ -= 8;
        }
    }
    // Writes out a last partial byte, with its unused high bits zero, and returns the bytes
    // collected.
    std::vector<std::uint8_t> finish() {
        if (count_ > 0) bytes_.push_back(static_cast<std::uint8_t>(acc_ & 0xFF));
        return bytes_;
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint32_t acc_ = 0;
    // Stays below 8 between calls, so a code of up to 12 bits fits in the 32-bit accumulator.
    int count_ = 0;
};

// Codes below `clear` stand for single pixel values, so the table only holds longer strings, keyed
// by (prefix code, next pixel). The output starts with a clear code and ends with the end code.
// With minCodeSize 2: clear is 4, end is 5, new codes start at 6 and are 3 bits wide, and width
// goes to 4 once next passes 8.
std::vector<std::uint8_t> lzw(const std::vector<std::uint8_t>& pixels, int minCodeSize) {
    const unsigned clear = 1u << minCodeSize;
    const unsigned end = clear + 1;
    BitWriter out;
    std::map<std::pair<unsigned, std::uint8_t>, unsigned> table;
    unsigned next = end + 1;
    int bits = minCodeSize + 1;
    out.put(clear, bits);
    // The first pixel starts the current string; the loop extends it from the second pixel on.
    unsigned prefix = pixels.empty() ? 0 : pixels[0];
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const auto key = std::make_pair(prefix, pixels[i]);
        const auto it = table.find(key);
        if (it != table.end()) {
            prefix = it->second;
            continue;
        }
        // The current string plus this pixel is unknown: send the string's code and give the
        // longer string the next free code.
        out.put(prefix, bits);
        if (next < 4096) {
            table[key] = next++;
            if (next > (1u << bits) && bits < 12) ++bits;
        } else {
            // With all 4096 codes used, a clear code is sent at the current width and the table
            // and width start over; this pair is not recorded.
            out.put(clear, bits);
            table.clear();
            next = end + 1;
            bits = minCodeSize + 1;
        }
        // The new string starts with the pixel that did not fit.
        prefix = pixels[i];
    }
    // The string still pending goes out before the end code, both at the final width.
    out.put(prefix, bits);
    out.put(end, bits);
    return out.finish();
}

// The palette grows in the order colours first appear. More than 256 distinct colours returns
// false before anything is written.
bool writeGif(const QImage& source, const std::string& path) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    std::vector<QRgb> palette;
    std::map<QRgb, std::uint8_t> index;
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(image.width() * image.height()));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is forced to opaque, so colours that differ only in alpha share an entry.
            const QRgb c = image.pixel(x, y) | 0xFF000000u;
            auto it = index.find(c);
            if (it == index.end()) {
                if (palette.size() == 256) return false;
                it = index.emplace(c, static_cast<std::uint8_t>(palette.size())).first;
                palette.push_back(c);
            }
            pixels.push_back(it->second);
        }
    }
    // This is the smallest depth with 2^depth ≥ palette size, and at least 1: 5 colours give depth
    // 3 and a table of 8, padded with black.
    int depth = 1;  // colour table of 2^depth entries
    while ((1u << depth) < palette.size()) ++depth;
    palette.resize(1u << depth, 0xFF000000u);

    std::vector<std::uint8_t> f = {'G', 'I', 'F', '8', '9', 'a'};
    auto word = [&](int v) {
        f.push_back(static_cast<std::uint8_t>(v & 0xFF));
        f.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    word(image.width());
    word(image.height());
    // The low three bits hold depth − 1, since the table size is written as 2^(field + 1). The two
    // zero bytes after it are the background index and the aspect ratio.
    f.push_back(static_cast<std::uint8_t>(0xF0 | (depth - 1)));  // global table, 8-bit colour resolution
    f.push_back(0);
    f.push_back(0);
    for (QRgb c : palette) {
        f.push_back(static_cast<std::uint8_t>(qRed(c)));
        f.push_back(static_cast<std::uint8_t>(qGreen(c)));
        f.push_back(static_cast<std::uint8_t>(qBlue(c)));
    }
    // Image descriptor: the separator, then position 0,0, the full size, and a zero flag byte
    // meaning no local table and no interlace.
    f.push_back(0x2C);
    word(0);
    word(0);
    word(image.width());
    word(image.height());
    f.push_back(0);
    // GIF allows no code size below 2, so a two-colour image still uses 2.
    const int minCodeSize = std::max(depth, 2);
    f.push_back(static_cast<std::uint8_t>(minCodeSize));
    const std::vector<std::uint8_t> data = lzw(pixels, minCodeSize);
    // The LZW data goes out in sub-blocks of at most 255 bytes, each preceded by its length: 600
    // bytes give 255, 255 and 90.
    for (std::size_t i = 0; i < data.size(); i += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - i);
        f.push_back(static_cast<std::uint8_t>(n));
        f.insert(f.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                 data.begin() + static_cast<std::ptrdiff_t>(i + n));
    }
    // A zero-length block ends the image data; 0x3B ends the file.
    f.push_back(0);
    f.push_back(0x3B);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
    // False if the file could not be opened or written.
    return static_cast<bool>(out);
}

// ---------------------------------------------------------------- drawings
const QColor kInk(0x1F, 0x3A, 0x5F);
// Shared by the logo and the buttons.
const QColor kAccent(0xC8, 0x5A, 0x1E);

// The logo: a bimodal size distribution over its bars, and the name. Drawn
// without antialiasing in a few colours, as a GIF wants.
QImage logo() {
    QImage image(400, 110, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const QRectF plot(12, 14, 116, 82);
    // Two Gaussians over x in [0, 1], peaking near 0.32 (height about 1) and 0.70 (about 0.62).
    // Scaling by 0.9 of the plot height keeps the peak inside the plot.
    auto curve = [&](double x) {  // two lognormal modes over ln size
        const double a = std::exp(-0.5 * std::pow((x - 0.32) / 0.11, 2));
        const double b = 0.62 * std::exp(-0.5 * std::pow((x - 0.70) / 0.13, 2));
        return a + b;
    };
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xB8, 0xCC, 0xE4));
    const int bars = 14;
    for (int i = 0; i < bars; ++i) {
        // Each bar covers 1/14 of the width and takes its height from the curve at its centre. The
        // 1-pixel inset on each side leaves a 2-pixel gap.
        const double x0 = double(i) / bars, x1 = double(i + 1) / bars;
        const double h = curve((x0 + x1) / 2) * plot.height() * 0.9;
        p.drawRect(QRectF(plot.left() + x0 * plot.width() + 1, plot.bottom() - h, plot.width() / bars - 2, h));
    }
    QPainterPath path;
    // The curve is sampled at 201 points; the first starts the path.
    for (int i = 0; i <= 200; ++i) {
        const double x = i / 200.0;
        const QPointF pt(plot.left() + x * plot.width(), plot.bottom() - curve(x) * plot.height() * 0.9);
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kAccent, 3));
    p.drawPath(path);
    p.setPen(QPen(kInk, 2));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    QFont name("DejaVu Sans", 40, QFont::Bold);
    // Antialiased glyphs would add blended colours and could push the image past the 256 that
    // writeGif accepts.
    name.setStyleStrategy(QFont::NoAntialias);
    p.setFont(name);
    p.setPen(kInk);
    p.drawText(QRectF(142, 8, 258, 66), Qt::AlignLeft | Qt::AlignVCenter, "Quiblen");
    QFont tag("DejaVu Sans", 13);
    tag.setStyleStrategy(QFont::NoAntialias);
    p.setFont(tag);
    p.setPen(kAccent);
    p.drawText(QRectF(146, 72, 254, 26), Qt::AlignLeft | Qt::AlignVCenter, "particle-size distributions");
    return image;
}

// A push button of the controls page with two lines of text, released or
// pressed.
QImage button(const QString& line1, const QString& line2, bool pressed) {
    // These are saved as JPEG, so the number of colours does not matter and antialiasing is on.
    // The half-pixel offset of the rectangle puts a 1-pixel border on pixel centres.
    QImage image(190, 56, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(2.5, 2.5, 185, 51);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // Pressed: a darker gradient and a 2-pixel ink border in place of a 1-pixel grey one.
    if (pressed) {
        g.setColorAt(0, QColor(0x9D, 0xB4, 0xD2));
        g.setColorAt(1, QColor(0xC9, 0xD7, 0xE9));
    } else {
        g.setColorAt(0, QColor(0xF7, 0xF9, 0xFC));
        g.setColorAt(1, QColor(0xD9, 0xE1, 0xEC));
    }
    p.setBrush(g);
    p.setPen(QPen(pressed ? kInk : QColor(0x8A, 0x99, 0xAD), pressed ? 2 : 1));
    p.drawRoundedRect(r, 7, 7);
    QFont font("DejaVu Sans", 10, QFont::Bold);
    p.setFont(font);
    p.setPen(kInk);
    // Both text lines move 1 pixel right and down when pressed.
    const QPointF shift = pressed ? QPointF(1, 1) : QPointF(0, 0);
    p.drawText(QRectF(r.left(), r.top() + 5, r.width(), 21).translated(shift), Qt::AlignCenter, line1);
    p.setFont(QFont("DejaVu Sans", 9));
    p.drawText(QRectF(r.left(), r.top() + 25, r.width(), 20).translated(shift), Qt::AlignCenter, line2);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    // Created first, because QFont and QPainter text drawing need a GUI application.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_report_images <folder>\n");
        return 2;
    }
    // The folder is not created here; it must already exist.
    const std::string folder = std::string(argv[1]) + "/";
    bool ok = writeGif(logo(), folder + "QuiblenLogo.gif");
    struct Button {
        const char* name;
        const char* line1;
        const char* line2;
    };
    // Three buttons, each saved released and pressed: six JPEG files at quality 92.
    for (const Button b : {Button{"RawStats", "From the data", "statistics of the intervals"},
                           Button{"AnalytStats", "Fit over the data", "functions over the intervals"},
                           Button{"FunctionStats", "Fit from 0 to \u221E", "functions over all sizes"}}) {
        for (bool pressed : {false, true}) {
            const std::string file = folder + b.name + (pressed ? "_down.jpg" : "_up.jpg");
            // The save comes before `&& ok`, so a failed file does not stop the later ones from
            // being saved.
            ok = button(QString::fromUtf8(b.line1), QString::fromUtf8(b.line2), pressed)
                     .save(QString::fromStdString(file), "JPG", 92) &&
                 ok;
        }
    }
    // 0 when every file was written, 1 when any failed, and 2 on wrong usage.
    return ok ? 0 : 1;
}
