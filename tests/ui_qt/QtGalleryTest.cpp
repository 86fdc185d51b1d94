// The gallery rendered offscreen: widgets sit at their twips positions, and the picture shows
// the colours and the drawing a person would see.
#include <gtest/gtest.h>

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include "GalleryForm.h"
#include "zent/ui/qt/QtRender.h"
#include "zent/ui/qt/QtUiHost.h"

namespace zent::ui::qt {
namespace {

using gallery::GalleryForm;

class GalleryTest : public ::testing::Test {
protected:
    QtUiHost host;
    std::unique_ptr<GalleryForm> form = Make<GalleryForm>(host);
};

struct Placement {
    const char* control;
    int index;
    QRect pixels;  // twips / 15, relative to the widget's container
};

TEST_F(GalleryTest, WidgetsSitAtTheirTwipsPositions) {
    QtFormWindow window(*form);
    const Placement placements[] = {
        {"ProtCaption", -1, {8, 8, 32, 17}},    // 120, 120, 480 x 255
        {"Protocol", -1, {40, 8, 113, 21}},     // 600, 120, 1695 x 315
        {"Frame1", -1, {280, 0, 113, 57}},      // 4200, 0, 1695 x 855
        {"AddrVal", -1, {8, 24, 33, 17}},       // 120, 360 inside Frame1
        {"IntType", 1, {72, 20, 57, 17}},       // 1080, 300 inside Frame2
        {"Signal", -1, {8, 188, 537, 65}},      // 120, 2820, 8055 x 975
        {"HScroll1", -1, {8, 256, 409, 17}},    // 120, 3840, 6135 x 255
    };
    for (const auto& placement : placements) {
        SCOPED_TRACE(placement.control);
        QWidget* widget = window.WidgetOf(*form->FindControl(placement.control, placement.index));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), placement.pixels);
    }
    EXPECT_EQ(window.WidgetOf(form->AddrVal)->parentWidget(), window.WidgetOf(form->Frame1))
        << "a control in a frame is a child of the frame's widget";
    EXPECT_EQ(window.View().size(), QSize(559 - 8, 325 - 8 - 23 - 20));
    EXPECT_EQ(window.MenuBar().height(), 20);

    auto* table = qobject_cast<QTableWidget*>(window.WidgetOf(form->ListView1));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columnCount(), 3);
    EXPECT_EQ(table->columnWidth(0), 100);  // 1500 twips
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(1, 1)->text(), "Vol- from NEC");
    EXPECT_TRUE(table->item(1, 0)->isSelected());
    EXPECT_EQ(qobject_cast<QGroupBox*>(window.WidgetOf(form->Frame1))->title(), "NEC params");
}

bool IsColour(const QImage& image, QPoint at, QColor expected) {
    return image.pixelColor(at).rgb() == expected.rgb();
}

// For a thin line whose pixels depend on rounding: the colour within one pixel of `at`.
bool IsColourNear(const QImage& image, QPoint at, QColor expected) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (IsColour(image, at + QPoint(dx, dy), expected)) return true;
    return false;
}

TEST_F(GalleryTest, PngShowsColoursAndDrawing) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = QDir(folder.path()).filePath("gallery.png").toStdString();
    ASSERT_TRUE(RenderToPng(*form, path));
    QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(551, kCaptionPixels + 274 + 20));

    const int menuBar = kCaptionPixels + 20;
    const QColor green(0, 255, 0);
    // The first waveform sample lies on the low level, drawn over the black band.
    EXPECT_TRUE(IsColour(image, {24, form->WaveLow() + menuBar}, green));
    EXPECT_TRUE(IsColour(image, {25, form->WaveHigh() + menuBar}, Qt::black))
        << "no stray drawing on the high level where the signal is low";
    EXPECT_TRUE(IsColour(image, {40, 230 + menuBar - 30}, Qt::black)) << "the band is black";
    // GProt at 6120, 1440: a green label; its right part has no text.
    EXPECT_TRUE(IsColour(image, {408 + 45, 96 + 8 + menuBar}, green));
    // ZoneNr at 6600, 600: yellow.
    EXPECT_TRUE(IsColour(image, {440 + 25, 40 + 8 + menuBar}, QColor(255, 255, 0)));
    // Picture1 at 5280, 1860, 975 x 900 px 65 x 60: a red cross through its middle.
    EXPECT_TRUE(IsColourNear(image, {352 + 32, 124 + 30 + menuBar}, QColor(255, 0, 0)));
    EXPECT_FALSE(IsColourNear(image, {352 + 32, 124 + 10 + menuBar}, QColor(255, 0, 0)))
        << "only the cross is red";
}

TEST_F(GalleryTest, TheListViewShowsEveryHeaderAndRowWithoutScrollBars) {
    form->Show();
    QtFormWindow* window = host.WindowOf(*form);
    auto* table = qobject_cast<QTableWidget*>(window->WidgetOf(form->ListView1));
    ASSERT_NE(table, nullptr);
    int columns = 0;
    for (int c = 0; c < table->columnCount(); ++c) columns += table->columnWidth(c);
    EXPECT_LE(columns, table->viewport()->width()) << "the last header is not cut";
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(table->verticalScrollBar()->isVisible());
    const QRect selected = table->visualRect(table->model()->index(1, 0));
    EXPECT_TRUE(table->viewport()->rect().contains(selected)) << "the selected row shows whole";
}

// The caption strip: the title bar's colour across it, and the caption's text on its left.
TEST_F(GalleryTest, ARenderedFormShowsItsCaptionAboveTheClientArea) {
    const QImage image = RenderToImage(*form);
    EXPECT_EQ(image.pixel(image.width() - 3, kCaptionPixels / 2), kCaptionBackground);
    const auto textPixels = [](const QImage& picture) {
        int count = 0;
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < kCaptionPixels; ++y) count += picture.pixel(x, y) == kCaptionText;
        return count;
    };
    EXPECT_GT(textPixels(image), 20);
    form->SetCaption("");
    EXPECT_EQ(textPixels(RenderToImage(*form)), 0) << "no caption, no text";
}

TEST_F(GalleryTest, AWindowFollowsModelChangesAfterRendering) {
    QtFormWindow window(*form);
    form->GProt.SetCaption("UNK");
    form->GProt.SetBackColor(kRed);
    form->Signal.SetVisible(false);
    form->SetWidth(3315);
    form->SetHeight(1740);
    QWidget* label = window.WidgetOf(form->GProt);
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_FALSE(window.WidgetOf(form->Signal)->isVisibleTo(&window));
    EXPECT_EQ(window.View().size(), QSize(221 - 8, 116 - 8 - 23 - 20));
}

}  // namespace
}  // namespace zent::ui::qt
