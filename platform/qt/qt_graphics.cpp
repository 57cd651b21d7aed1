#include "platform/qt/qt_graphics.h"
#include "textio/latin1.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform::qt {
namespace {

bool installed(const QString& family) {
    static const QStringList families = QFontDatabase::families();
    return families.contains(family, Qt::CaseInsensitive);
}

QString firstInstalled(std::initializer_list<const char*> candidates) {
    for (const char* c : candidates)
        if (installed(QString::fromLatin1(c))) return QString::fromLatin1(c);
    return {};
}

bool isCourier(const std::string& face) {
    const QString f = QString::fromLatin1(face).trimmed().toLower();
    return f.isEmpty() || f == "courier new" || f == "courier";
}

// Courier New's character width in a cell h pixels high: its em is 2048
// units, its cell (ascent and descent) 2320, every character 1229 wide, at
// a whole number of pixels to the em.
int courierNewAdvance(int h) {
    const double ppem = std::round(h * 2048.0 / 2320.0);
    return std::max(1, int(std::lround(1229.0 * ppem / 2048.0)));
}

}  // namespace

QString familyForFace(const std::string& face) {
    QString f = QString::fromLatin1(face).trimmed().toLower();
    // DejaVu Sans Mono keeps every stem one pixel wide when drawn without
    // anti-aliasing; Liberation Mono's come out one or two pixels wide, so
    // that letters of a word look bold.
    if (isCourier(face)) return firstInstalled({"DejaVu Sans Mono", "Liberation Mono"});
    if (f == "times new roman" || f == "roman" || f == "times")
        return firstInstalled({"Liberation Serif", "DejaVu Serif"});
    if (f == "arial" || f == "ms sans serif" || f == "helvetica")
        return firstInstalled({"Liberation Sans", "DejaVu Sans"});
    if (f.startsWith("palatino") || f == "book antiqua")
        return firstInstalled({"TeX Gyre Pagella", "P052", "URW Palladio L", "DejaVu Serif", "Liberation Serif"});
    if (f == "small fonts") return firstInstalled({"DejaVu Sans", "Liberation Sans"});
    if (f == "symbol") return firstInstalled({"DejaVu Serif", "DejaVu Sans", "Liberation Serif"});
    QString asGiven = QString::fromLatin1(face).trimmed();
    return installed(asGiven) ? asGiven : QString();
}

QString textForFace(std::string_view bytes, bool symbolFace) {
    // The program's text, with the characters of file names beyond Latin-1 (the multi-fit list).
    if (!symbolFace) return QString::fromStdString(textio::textToUtf8(bytes));
    QString s;
    for (unsigned char c : bytes) {
        char32_t u = symbolToUnicode(c);
        s += QString::fromUcs4(&u, 1);
    }
    return s;
}

bool QtGraphicsBackend::selects(const FontRequest& r, const Entry& e) {
    const FontRequest& q = e.request;
    return r.height == q.height && r.width == q.width && r.italic == q.italic && r.bold == q.bold &&
           r.underline == q.underline && r.face == q.face;
}

bool QtGraphicsBackend::selectFont(const FontRequest& r, FontInfo& info) {
    // The font selected last, selected again.
    if (current_->texts && selects(r, *current_)) {
        info = current_->info;
        return true;
    }
    // One of the few selected before it.
    for (const Entry* e : recent_)
        if (selects(r, *e)) {
            current_ = e;
            info = e->info;
            return true;
        }
    std::string key = r.face + '\x01' + std::to_string(r.height) + '\x01' + std::to_string(r.width) +
                      (r.italic ? "i" : "") + (r.bold ? "e" : "") + (r.underline ? "u" : "");
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        QString family = familyForFace(r.face);
        if (family.isEmpty()) return false;
        Entry e;
        QFont f(family);
        // A character the face lacks (the CJK of a file name) comes from
        // an installed face that has it: font merging stays on.
        f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferOutline));
        // Full hinting keeps plain stems one pixel wide; bold stems hinted
        // to whole pixels fill the gaps of small letters ("M" reads as
        // "H"), so bold is drawn unhinted.
        f.setHintingPreference(r.bold ? QFont::PreferNoHinting : QFont::PreferFullHinting);
        f.setKerning(false);
        f.setBold(r.bold);
        f.setItalic(r.italic);
        f.setUnderline(r.underline);
        // The height is the character cell (ascent + descent), as the
        // program's sizes mean it; Qt sizes the em square.
        int h = r.height > 0 ? r.height : 16;
        QFont probe = f;
        probe.setPixelSize(200);
        QFontMetricsF pm(probe);
        double cell = pm.ascent() + pm.descent();
        int px = std::max(1, int(std::lround(h * 200.0 / std::max(1.0, cell))));
        f.setPixelSize(px);
        // A width stretches or narrows the face to that average character
        // width; Courier New without one keeps its own, so that lines are
        // as long as the program's layouts count on.
        const int width = r.width > 0 ? r.width : isCourier(r.face) ? courierNewAdvance(h) : 0;
        if (width > 0) {
            double avg = QFontMetricsF(f).averageCharWidth();
            if (avg > 0) f.setStretch(std::clamp(int(std::lround(100.0 * width / avg)), 1, 4000));
        }
        QFontMetrics m(f);
        e.font = f;
        e.symbol = isSymbolFace(r.face);
        e.info.type = 1;
        e.info.ascent = m.ascent();
        e.info.pixheight = m.ascent() + m.descent();
        e.info.avgwidth = m.averageCharWidth();
        e.info.pixwidth = width > 0 ? width : e.info.avgwidth;
        e.info.facename = family.toStdString();
        e.texts = std::make_shared<TextLayouts>();
        e.request = r;
        it = cache_.emplace(key, e).first;
    }
    current_ = &it->second;
    if (recent_.size() == kRecentFonts) recent_.pop_back();
    recent_.insert(recent_.begin(), current_);
    info = current_->info;
    return true;
}

int QtGraphicsBackend::textWidth(std::string_view latin1) {
    const Entry& e = *current_;
    if (!e.texts) return QFontMetrics(e.font).horizontalAdvance(textForFace(latin1, e.symbol));
    auto& widths = e.texts->widths;
    if (auto it = widths.find(latin1); it != widths.end()) return it->second;
    if (widths.size() >= kTextsKept) widths.clear();
    const int width = QFontMetrics(e.font).horizontalAdvance(textForFace(latin1, e.symbol));
    widths.emplace(latin1, width);
    return width;
}

const TextBitmap& QtGraphicsBackend::renderText(std::string_view latin1) {
    const Entry& e = *current_;
    if (!e.texts) return drawn_ = drawText(latin1);
    auto& bitmaps = e.texts->bitmaps;
    if (auto it = bitmaps.find(latin1); it != bitmaps.end()) return it->second;
    if (bitmaps.size() >= kTextsKept) bitmaps.clear();
    return bitmaps.emplace(latin1, drawText(latin1)).first->second;
}

TextBitmap QtGraphicsBackend::drawText(std::string_view latin1) const {
    const Entry& e = *current_;
    QString s = textForFace(latin1, e.symbol);
    QFontMetrics m(e.font);
    TextBitmap bm;
    bm.advance = m.horizontalAdvance(s);
    bm.height = e.info.pixheight;
    QRect br = m.boundingRect(s);
    bm.width = std::max(bm.advance, br.right() + 2);
    if (bm.width <= 0 || bm.height <= 0) {
        bm.width = std::max(bm.width, 0);
        return bm;
    }
    // The underline is drawn here, below the lowest ink of the text, so
    // that it never hides an underscore or a descender.
    QFont font = e.font;
    const bool underline = font.underline();
    font.setUnderline(false);
    QImage img(bm.width, bm.height, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(0, m.ascent(), s);
    }
    bm.ink.resize(std::size_t(bm.width) * bm.height);
    int lowest = -1;
    for (int y = 0; y < bm.height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < bm.width; ++x) {
            const bool ink = qAlpha(row[x]) >= 128;
            bm.ink[std::size_t(y) * bm.width + x] = ink ? 1 : 0;
            if (ink) lowest = y;
        }
    }
    if (underline && bm.advance > 0) {
        const int thickness = std::max(1, m.lineWidth());
        const int at = std::max(m.ascent() + std::max(1, m.underlinePos()), lowest + 2);
        if (at + thickness > bm.height) {
            bm.height = at + thickness;
            bm.ink.resize(std::size_t(bm.width) * bm.height, 0);
        }
        for (int y = at; y < at + thickness; ++y)
            std::fill_n(bm.ink.begin() + std::ptrdiff_t(std::size_t(y) * bm.width), bm.advance, std::uint8_t(1));
    }
    return bm;
}

int QtGraphicsBackend::fontCount() { return int(QFontDatabase::families().size()); }

void QtGraphicsBackend::canvasChanged(int unit) {
    if (onCanvasChanged) onCanvasChanged(unit);
}

}  // namespace platform::qt
