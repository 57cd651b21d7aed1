#pragma once
// The recording graphics backend: keeps every graphics call (in the units
// the caller used, with colour, masks and font) and measures text with
// deterministic metrics, so that drawing code can be tested exactly without
// a display.
//
// Metrics of a font request: character height h (16 when the request has
// none), character width w (h / 2, at least 1, when the request has none);
// every character, blanks included, is w pixels wide; ascent is
// h - h / 4. Rendered text has no ink (only the current position moves).
#include <string>
#include <vector>

#include "platform/api/font_options.h"
#include "platform/api/graphics.h"

namespace platform {

class RecordingGraphics : public GraphicsBackend {
public:
    bool selectFont(const FontRequest& request, FontInfo& info) override;
    int textWidth(std::string_view latin1) override;
    const TextBitmap& renderText(std::string_view latin1) override;
    bool canTurnText() override { return turnable; }
    void called(const GraphicsCall& call) override;

    // Recorded calls, oldest first.
    std::vector<GraphicsCall> calls;
    // Only the calls that draw (lines, shapes, text) as lines.
    std::vector<std::string> drawingLines() const;
    void clear() { calls.clear(); }

    // Test switches: refuse the fonts of these faces; fail to turn text.
    std::vector<std::string> refusedFaces;
    bool turnable = true;

private:
    int cellWidth_ = 8;
    int cellHeight_ = 16;
    TextBitmap rendered_;
};

// Installs a fresh recording backend (and forgets all units' graphics) and
// returns it.
std::shared_ptr<RecordingGraphics> installRecordingGraphics();

}  // namespace platform
