#include "DrawingPainter.h"

#include "QtConvert.h"

namespace zent::ui::qt {

void PaintDrawing(QPainter& painter, const DrawingSurface& surface) {
    for (const DrawnLine& line : surface.Lines()) {
        painter.setPen(ToQColor(line.color));
        painter.drawLine(line.x1, line.y1, line.x2, line.y2);
    }
    for (const DrawnPoint& point : surface.Points()) {
        painter.setPen(ToQColor(point.color));
        painter.drawPoint(point.x, point.y);
    }
}

DrawingOverlay::DrawingOverlay(DrawingSurface& surface, QWidget* parent)
    : QWidget(parent), m_surface(&surface) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_connection = surface.Changed().Connect([this] { update(); });
}

DrawingOverlay::~DrawingOverlay() { Detach(); }

void DrawingOverlay::Detach() {
    if (m_surface == nullptr) return;
    m_surface->Changed().Disconnect(m_connection);
    m_surface = nullptr;
}

void DrawingOverlay::paintEvent(QPaintEvent*) {
    if (m_surface == nullptr) return;
    QPainter painter(this);
    PaintDrawing(painter, *m_surface);
}

PictureWidget::PictureWidget(DrawingSurface& surface, QWidget* parent)
    : QFrame(parent), m_surface(&surface) {
    setFrameShape(QFrame::Box);
    m_connection = surface.Changed().Connect([this] { update(); });
}

PictureWidget::~PictureWidget() { Detach(); }

void PictureWidget::Detach() {
    if (m_surface == nullptr) return;
    m_surface->Changed().Disconnect(m_connection);
    m_surface = nullptr;
}

void PictureWidget::SetPicture(const QString& path) {
    if (path == m_path) return;
    m_path = path;
    m_picture = path.isEmpty() ? QPixmap() : QPixmap(path);
    update();
}

void PictureWidget::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    if (!m_picture.isNull()) painter.drawPixmap(1, 1, m_picture);
    if (m_surface != nullptr) PaintDrawing(painter, *m_surface);
}

}  // namespace zent::ui::qt
