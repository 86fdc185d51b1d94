#include "zent/ui/qt/QtRender.h"

#include <QSaveFile>

#include "QtConvert.h"
#include "zent/ui/qt/QtFormWindow.h"
#include "zent/ui/qt/QtUserControlWidget.h"

namespace zent::ui::qt {

namespace {

bool SavePng(const QImage& image, const std::string& path) {
    if (image.isNull()) return false;
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!image.save(&file, "PNG")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace

QImage RenderToImage(Form& form) {
    form.Load();
    QtFormWindow window(form);
    return window.grab().toImage();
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
