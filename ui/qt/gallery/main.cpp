// zent-gallery [file.png]: renders a form with every control kind offscreen to a PNG and
// prints the file's path.
#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <iostream>
#include <string>

#include "GalleryForm.h"
#include "zent/ui/qt/QtRender.h"
#include "zent/ui/qt/QtUiHost.h"

int main(int argc, char** argv) {
    // The gallery never shows a window, so it needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string path =
        argc > 1 ? argv[1] : QDir::temp().filePath("zent-gallery.png").toStdString();

    zent::ui::qt::QtUiHost host("Zent gallery");
    auto form = zent::ui::Make<zent::ui::gallery::GalleryForm>(host);
    if (!zent::ui::qt::RenderToPng(*form, path)) {
        std::cerr << "zent-gallery: cannot write " << path << '\n';
        return EXIT_FAILURE;
    }
    std::cout << path << '\n';
    return EXIT_SUCCESS;
}
