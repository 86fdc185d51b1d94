/*
 * Draws a form or user control into an image or PNG file by building its widget, grabbing it and
 * discarding it on return. A grab holds no window frame, so a form gets a caption strip painted
 * above it.
 */
#include "zent/ui/qt/QtRender.h"

#include <QPainter>
#include <QSaveFile>

#include "QtConvert.h"
#include "zent/ui/qt/QtFormWindow.h"
#include "zent/ui/qt/QtUserControlWidget.h"

namespace zent::ui::qt {

namespace {

bool SavePng(const QImage& image, const std::string& path) {
    if (image.isNull()) return false;
    // Data goes to a temporary file that replaces the target only on commit, so a failed encoding
    // leaves an existing picture untouched.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!image.save(&file, "PNG")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QImage WithCaption(const QImage& window, const QString& caption) {
    QImage picture(window.width(), window.height() + kCaptionPixels, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, picture.width(), kCaptionPixels, QColor::fromRgb(kCaptionBackground));
    QFont bold = painter.font();
    bold.setPixelSize(12);
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(QColor::fromRgb(kCaptionText));
    // Six pixels stay free on both sides: a picture 400 wide gives the text 388.
    painter.drawText(QRect(6, 0, picture.width() - 12, kCaptionPixels),
                     Qt::AlignLeft | Qt::AlignVCenter, caption);
    painter.drawImage(0, kCaptionPixels, window);
    return picture;
}

}  // namespace

QImage RenderToImage(Form& form) {
    // Loading comes first so that the window is built from the loaded form.
    form.Load();
    QtFormWindow window(form);
    return WithCaption(window.grab().toImage(), ToQt(form.Caption()));
}

QImage RenderToImage(UserControl& control) {
    QtUserControlWidget widget(control);
    return widget.grab().toImage();
}

bool RenderToPng(Form& form, const std::string& path) { return SavePng(RenderToImage(form), path); }

bool RenderToPng(UserControl& control, const std::string& path) {
    return SavePng(RenderToImage(control), path);
}

}  // namespace zent::ui::qt
