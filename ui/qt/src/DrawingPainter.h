// Paints a drawing surface's points and lines, and the widgets that show one.
#pragma once

#include <QFrame>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "zent/ui/DrawingSurface.h"

namespace zent::ui::qt {

void PaintDrawing(QPainter& painter, const DrawingSurface& surface);

// Lies over a form's client area, above its controls, and lets the mouse through: drawing
// on a form shows on top of the labels it is drawn across.
class DrawingOverlay : public QWidget {
public:
    DrawingOverlay(DrawingSurface& surface, QWidget* parent);
    ~DrawingOverlay() override;
    void Detach();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DrawingSurface* m_surface;
    int m_connection;
};

// A picture box: its image, then what was drawn on it; its child controls lie above.
class PictureWidget : public QFrame {
public:
    PictureWidget(DrawingSurface& surface, QWidget* parent);
    ~PictureWidget() override;
    void SetPicture(const QString& path);
    void Detach();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DrawingSurface* m_surface;
    int m_connection;
    QString m_path;
    QPixmap m_picture;
};

}  // namespace zent::ui::qt
