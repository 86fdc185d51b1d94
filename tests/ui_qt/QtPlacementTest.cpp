// Where windows open: centred over their owner and whole on the screen, the innermost open
// dialog owning what opens from it, and a window shown again keeping where it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <functional>

#include "WindowPlacement.h"
#include "zent/ui/Ui.h"
#include "zent/ui/qt/QtUiHost.h"

namespace zent::ui::qt {
namespace {

TEST(WindowPlacement, CentresOverTheOwnerAndKeepsTheWindowWholeOnTheScreen) {
    const QRect screen(0, 0, 1280, 800);
    const struct {
        const char* name;
        QSize size;
        QRect owner;
        QPoint expected;
    } cases[] = {
        {"over its owner", {200, 100}, {100, 100, 600, 400}, {300, 250}},
        {"no owner: the screen's centre", {200, 100}, {}, {540, 350}},
        {"owner at the bottom right", {400, 300}, {1100, 700, 300, 200}, {880, 500}},
        {"owner above the top left", {400, 300}, {-200, -150, 100, 100}, {0, 0}},
        {"larger than the screen: its top left shows", {1500, 900}, {100, 100, 600, 400}, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CentredWithin(c.size, c.owner, screen), c.expected) << c.name;
    // A screen that does not start at 0, 0 (a second monitor).
    EXPECT_EQ(CentredWithin({200, 100}, {}, QRect(1280, 0, 1920, 1080)), QPoint(2140, 490));
}

void Later(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

class Dialog : public Form {
public:
    Dialog(UiHost& host, std::string name, int width) : Form(host, std::move(name)) {
        Move(0, 0, width, 1800);
        OKButton.OnClick = [this] { Hide(); };
    }
    CommandButton& OKButton = Add<CommandButton>("OKButton");
};

// The window with its frame, as placed.
QPoint CentreOf(const QWidget& window) { return window.frameGeometry().center(); }

// Centres agree to the pixel that halving an odd size loses.
void ExpectNear(QPoint actual, QPoint expected, const char* what) {
    EXPECT_LE(std::abs(actual.x() - expected.x()), 1) << what << ": x " << actual.x() << " for " << expected.x();
    EXPECT_LE(std::abs(actual.y() - expected.y()), 1) << what << ": y " << actual.y() << " for " << expected.y();
}

TEST(QtPlacement, ADialogOpensOverTheDialogItWasOpenedFromAndStaysWhereItWas) {
    QtUiHost host;
    QWidget main;
    main.setGeometry(40, 60, 300, 200);
    main.show();
    host.SetOwnerWindow(&main);
    auto outer = Make<Dialog>(host, "Form1", 6000);
    auto inner = Make<Dialog>(host, "frmEvent", 3000);
    QPoint outerCentre, innerCentre, movedOuterCentre;
    QRect outerFrame;
    outer->OKButton.OnClick = [&] {
        Later([&] {
            innerCentre = CentreOf(*host.WindowOf(*inner));
            movedOuterCentre = CentreOf(*host.WindowOf(*outer));
            inner->Hide();
        });
        inner->ShowModal();
    };
    Later([&] {
        outerCentre = CentreOf(*host.WindowOf(*outer));
        outerFrame = host.WindowOf(*outer)->frameGeometry();
        host.WindowOf(*outer)->move(5, 7);
        outer->OKButton.UserClick();
        outer->Hide();
    });
    outer->ShowModal();

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize outerSize = host.WindowOf(*outer)->frameGeometry().size();
    // Over the main window, as far as the screen lets it.
    ExpectNear(outerCentre,
               CentredWithin(outerSize, main.frameGeometry(), screen) +
                   QPoint(outerSize.width() / 2, outerSize.height() / 2),
               "the first dialog");
    EXPECT_TRUE(screen.contains(outerFrame)) << "whole on the screen";
    // The inner dialog over the outer one where the person had moved it.
    ExpectNear(innerCentre, movedOuterCentre, "the dialog opened from it");
    // Shown again, the outer window keeps its place.
    Later([&] { outer->Hide(); });
    outer->ShowModal();
    EXPECT_EQ(host.WindowOf(*outer)->pos(), QPoint(5, 7));
}

}  // namespace
}  // namespace zent::ui::qt
