// Something to draw on: a form's client area or a picture box. Drawing is kept as a list of
// points and lines in pixels, which a front end paints and a test reads.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "zent/ui/Color.h"
#include "zent/ui/Signal.h"

namespace zent::ui {

enum class ScaleMode { Twips, Pixels };

struct DrawnPoint {
    int x = 0;
    int y = 0;
    Color color = kBlack;
    bool operator==(const DrawnPoint&) const = default;
};

struct DrawnLine {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    Color color = kBlack;
    bool operator==(const DrawnLine&) const = default;
};

class DrawingSurface {
public:
    // clientPixels gives the current client width and height in pixels; touch runs before
    // every member (a form loads on first use of its surface).
    DrawingSurface(std::function<std::pair<int, int>()> clientPixels, std::function<void()> touch);

    // Removes everything drawn.
    void Cls();

    ScaleMode GetScaleMode() const;
    void SetScaleMode(ScaleMode mode);

    // Client width and height in the current scale (pixels or twips).
    int ScaleWidth() const;
    int ScaleHeight() const;

    // Coordinates in the current scale. A scale in twips is turned into pixels when drawn.
    void PSet(int x, int y, Color color);
    void Line(int x1, int y1, int x2, int y2, Color color);

    // What is drawn, in pixels, in drawing order (points and lines are kept apart; a painter
    // draws lines first, then points; both are the same colour in practice).
    const std::vector<DrawnPoint>& Points() const { return m_points; }
    const std::vector<DrawnLine>& Lines() const { return m_lines; }

    Signal& Changed() { return m_changed; }

    // Back to the design state: nothing drawn, twips scale.
    void Reset();

private:
    int ToPixels(int value) const;
    int FromPixels(int pixels) const;

    std::function<std::pair<int, int>()> m_clientPixels;
    std::function<void()> m_touch;
    ScaleMode m_mode = ScaleMode::Twips;
    std::vector<DrawnPoint> m_points;
    std::vector<DrawnLine> m_lines;
    Signal m_changed;
};

}  // namespace zent::ui
