#pragma once
// The graphics backend on Qt: fonts chosen by option string mapped onto
// the installed faces, text rendered without anti-aliasing, and repaint
// cues for the windows that show the units' canvases. Needs a
// QGuiApplication.
#include <QFont>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/api/font_options.h"
#include "platform/api/graphics.h"

namespace platform::qt {

// The installed family that stands for a face the program names: Courier
// New -> DejaVu Sans Mono (drawn at Courier New's character widths), Times
// New Roman and Roman -> Liberation Serif, Arial and MS Sans Serif ->
// Liberation Sans, Palatino -> a Palatino-like face, Small Fonts -> a small
// sans, Symbol -> a face with the Greek and mathematical characters. Empty
// when no installed family serves.
QString familyForFace(const std::string& face);

// The text as the face's characters: Latin-1, or for the Symbol face the
// Unicode characters its codes stand for.
QString textForFace(std::string_view bytes, bool symbolFace);

class QtGraphicsBackend : public GraphicsBackend {
public:
    bool selectFont(const FontRequest& request, FontInfo& info) override;
    int textWidth(std::string_view latin1) override;
    const TextBitmap& renderText(std::string_view latin1) override;
    int fontCount() override;
    bool wantsCalls() override { return false; }
    void called(const GraphicsCall&) override {}
    void canvasChanged(int unit) override;

    // Called when a unit's canvas changed (the frame window repaints it).
    std::function<void(int unit)> onCanvasChanged;
    // The selected font as Qt sees it (tests).
    const QFont& currentFont() const { return current_->font; }

    QtGraphicsBackend() = default;
    QtGraphicsBackend(const QtGraphicsBackend&) = delete;
    QtGraphicsBackend& operator=(const QtGraphicsBackend&) = delete;

private:
    // The text's picture in the current font, drawn anew.
    TextBitmap drawText(std::string_view latin1) const;
    // The widths and pictures of the texts a font has drawn, kept for the
    // next time the same text is measured or drawn in it (labels, axis
    // numbers and legends come again at every refresh). A font keeps at
    // most kTextsKept of each; then it starts again.
    // Texts are looked up by their bytes as given, without a copy.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <typename T>
    using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;
    struct TextLayouts {
        TextMap<int> widths;
        TextMap<TextBitmap> bitmaps;
    };
    static constexpr std::size_t kTextsKept = 2048;
    struct Entry {
        QFont font;
        FontInfo info;
        bool symbol = false;
        std::shared_ptr<TextLayouts> texts;
        FontRequest request;  // what selected it first
    };
    // Whether the request selects the entry's font.
    static bool selects(const FontRequest& r, const Entry& e);
    std::map<std::string, Entry> cache_;  // entries stay where they are
    Entry none_;                          // no font selected yet
    const Entry* current_ = &none_;
    // The fonts selected last, the latest first: the plot turns between a
    // few of them over and over.
    static constexpr std::size_t kRecentFonts = 8;
    std::vector<const Entry*> recent_;
    TextBitmap drawn_;  // a text drawn in no font kept
};

}  // namespace platform::qt
