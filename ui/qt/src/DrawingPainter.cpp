/*
 * Draws the lines and points of a drawing surface and keeps the widgets that show one up to date.
 * A SurfaceWatch ties the surface's change notice to the widget's update(); Qt then calls
 * paintEvent, which draws the whole surface again through Paint and PaintDrawing. Detach has to
 * run before the surface goes away.
 */
#include "DrawingPainter.h"

#include "QtConvert.h"

namespace zent::ui::qt {

void PaintDrawing(QPainter& painter, const DrawingSurface& surface) {
    for (const DrawnLine& line : surface.Lines()) {
        painter.setPen(ToQColor(line.color));
        painter.drawLine(line.x1, line.y1, line.x2, line.y2);
    }
    // Points come after all the lines, so a point shows on top of a line that crosses it.
    for (const DrawnPoint& point : surface.Points()) {
        painter.setPen(ToQColor(point.color));
        painter.drawPoint(point.x, point.y);
    }
}

SurfaceWatch::SurfaceWatch(DrawingSurface& surface, QWidget& widget)
    : m_surface(&surface), m_connection(surface.Changed().Connect([&widget] { widget.update(); })) {}

void SurfaceWatch::Detach() {
    // The destructor calls this again after an explicit Detach.
    if (m_surface == nullptr) return;
    m_surface->Changed().Disconnect(m_connection);
    m_surface = nullptr;
}

void SurfaceWatch::Paint(QPainter& painter) const {
    if (m_surface != nullptr) PaintDrawing(painter, *m_surface);
}

DrawingOverlay::DrawingOverlay(DrawingSurface& surface, QWidget* parent)
    : QWidget(parent), m_watch(surface, *this) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Keeps the controls underneath visible wherever nothing is drawn.
    setAttribute(Qt::WA_NoSystemBackground);
}

void DrawingOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_watch.Paint(painter);
}

PictureWidget::PictureWidget(DrawingSurface& surface, QWidget* parent)
    : QFrame(parent), m_watch(surface, *this) {
    setFrameShape(QFrame::Box);
}

void PictureWidget::SetPicture(const QString& path) {
    // Each Sync of the control comes here, so an unchanged path must not load the file again.
    if (path == m_path) return;
    m_path = path;
    m_picture = path.isEmpty() ? QPixmap() : QPixmap(path);
    update();
}

void PictureWidget::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    if (!m_picture.isNull()) {
        // Shown whole inside the border: a larger picture is scaled down, never up.
        const QRect inside = contentsRect();
        const bool fits = m_picture.width() <= inside.width() && m_picture.height() <= inside.height();
        // A 200 by 50 picture in a 100 by 50 space is drawn 100 by 25.
        painter.drawPixmap(inside.topLeft(),
                           fits ? m_picture
                                : m_picture.scaled(inside.size(), Qt::KeepAspectRatio,
                                                   Qt::SmoothTransformation));
    }
    m_watch.Paint(painter);
}

}  // namespace zent::ui::qt
