/*
 * A backend that appends every call to a list and measures text with a fixed cell. selectFont sets
 * the cell that textWidth and renderText then use, so measurements follow the font selected last.
 */
#include "platform/api/recording_graphics.h"

#include <algorithm>

namespace platform {

bool RecordingGraphics::selectFont(const FontRequest& request, FontInfo& info) {
    if (std::find(refusedFaces.begin(), refusedFaces.end(), request.face) != refusedFaces.end()) return false;
    int h = request.height > 0 ? request.height : 16;
    // A request of height 20 with no width gives a 10 × 20 cell and ascent 15.
    int w = request.width > 0 ? request.width : std::max(1, h / 2);
    cellWidth_ = w;
    cellHeight_ = h;
    info.type = 1;
    info.pixheight = h;
    info.pixwidth = w;
    info.avgwidth = w;
    info.ascent = h - h / 4;
    info.facename = request.face;
    return true;
}

int RecordingGraphics::textWidth(std::string_view latin1) { return int(latin1.size()) * cellWidth_; }

const TextBitmap& RecordingGraphics::renderText(std::string_view latin1) {
    TextBitmap& bm = rendered_;
    bm.width = textWidth(latin1);
    bm.height = cellHeight_;
    bm.advance = bm.width;
    // The one bitmap is reused, so the returned reference holds only until the next renderText.
    bm.ink.assign(std::size_t(bm.width) * bm.height, 0);
    return bm;
}

void RecordingGraphics::called(const GraphicsCall& call) { calls.push_back(call); }

std::vector<std::string> RecordingGraphics::drawingLines() const {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.op.starts_with("line") || c.op.starts_with("rect") || c.op.starts_with("ellipse") ||
            c.op.starts_with("polygon") || c.op == "text")
            out.push_back(c.toString());
    return out;
}

std::shared_ptr<RecordingGraphics> installRecordingGraphics() {
    auto r = std::make_shared<RecordingGraphics>();
    setGraphicsBackend(r);
    resetGraphics();
    return r;
}

}  // namespace platform
