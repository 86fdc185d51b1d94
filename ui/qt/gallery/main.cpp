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
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        const bool help = std::string(argv[1]) == "--help";
        (help ? std::cout : std::cerr)
            << "usage: zent-gallery [FILE.png]\n"
               "Renders a form with one of every control kind offscreen to FILE.png (default:\n"
               "zent-gallery.png in the temporary folder) and prints the file's path.\n";
        return help ? EXIT_SUCCESS : 2;
    }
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
