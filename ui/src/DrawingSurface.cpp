/*
 * Records points and lines in pixels and emits m_changed after each change. The drawing and scale
 * calls run m_touch first, then convert between pixels and the unit of the current scale mode.
 */
#include "zent/ui/DrawingSurface.h"

#include "zent/ui/Twips.h"

namespace zent::ui {

DrawingSurface::DrawingSurface(std::function<std::pair<int, int>()> clientPixels,
                               std::function<void()> touch)
    : m_clientPixels(std::move(clientPixels)), m_touch(std::move(touch)) {}

void DrawingSurface::Cls() {
    m_touch();
    m_points.clear();
    m_lines.clear();
    m_changed.Emit();
}

ScaleMode DrawingSurface::GetScaleMode() const {
    m_touch();
    return m_mode;
}

void DrawingSurface::SetScaleMode(ScaleMode mode) {
    m_touch();
    m_mode = mode;
}

int DrawingSurface::ScaleWidth() const {
    m_touch();
    // The client size is asked for on each call, so the result follows resizing as well as the
    // scale mode.
    return FromPixels(m_clientPixels().first);
}

int DrawingSurface::ScaleHeight() const {
    m_touch();
    return FromPixels(m_clientPixels().second);
}

void DrawingSurface::PSet(int x, int y, Color color) {
    m_touch();
    // Converting now fixes the point in pixels; a later change of scale mode does not move it.
    m_points.push_back({ToPixels(x), ToPixels(y), color});
    m_changed.Emit();
}

void DrawingSurface::Line(int x1, int y1, int x2, int y2, Color color) {
    m_touch();
    m_lines.push_back({ToPixels(x1), ToPixels(y1), ToPixels(x2), ToPixels(y2), color});
    m_changed.Emit();
}

// Returns to twips and an empty drawing without running m_touch, so a reset does not itself ask
// the owner to load.
void DrawingSurface::Reset() {
    m_mode = ScaleMode::Twips;
    m_points.clear();
    m_lines.clear();
    m_changed.Emit();
}

int DrawingSurface::ToPixels(int value) const {
    return m_mode == ScaleMode::Pixels ? value : TwipsToPixels(value);
}

int DrawingSurface::FromPixels(int pixels) const {
    return m_mode == ScaleMode::Pixels ? pixels : PixelsToTwips(pixels);
}

}  // namespace zent::ui
