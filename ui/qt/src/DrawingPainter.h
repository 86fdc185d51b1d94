// Paints a drawing surface's points and lines, and the widgets that show one.
#pragma once

#include <QFrame>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "zent/ui/DrawingSurface.h"

namespace zent::ui::qt {

void PaintDrawing(QPainter& painter, const DrawingSurface& surface);

// Repaints a widget whenever its surface changes, until detached (the surface's owner is
// going away) or destroyed.
class SurfaceWatch {
public:
    SurfaceWatch(DrawingSurface& surface, QWidget& widget);
    ~SurfaceWatch() { Detach(); }
    SurfaceWatch(const SurfaceWatch&) = delete;
    SurfaceWatch& operator=(const SurfaceWatch&) = delete;

    void Detach();
    // Paints the drawing, if still attached.
    void Paint(QPainter& painter) const;

private:
    DrawingSurface* m_surface;
    int m_connection;
};

// Lies over a form's client area, above its controls, and lets the mouse through: drawing
// on a form shows on top of the labels it is drawn across.
class DrawingOverlay : public QWidget {
public:
    DrawingOverlay(DrawingSurface& surface, QWidget* parent);
    void Detach() { m_watch.Detach(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SurfaceWatch m_watch;
};

// A picture box: its image (scaled down to fit inside the border when larger), then what
// was drawn on it; its child controls lie above.
class PictureWidget : public QFrame {
public:
    PictureWidget(DrawingSurface& surface, QWidget* parent);
    void SetPicture(const QString& path);
    void Detach() { m_watch.Detach(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SurfaceWatch m_watch;
    QString m_path;
    QPixmap m_picture;
};

}  // namespace zent::ui::qt
