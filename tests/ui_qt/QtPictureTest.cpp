// A picture box shows its image file, top left inside its border, under what is drawn on it.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>

#include "zent/ui/Ui.h"
#include "zent/ui/qt/QtRender.h"
#include "zent/ui/qt/QtUiHost.h"

namespace zent::ui::qt {
namespace {

class PictureForm : public Form {
public:
    explicit PictureForm(UiHost& host) : Form(host, "PictureForm") {
        Move(0, 0, 2400, 2400);
        Picture1.Move(150, 150, 1275, 1275);  // 10, 10, 85 x 85 pixels
    }
    PictureBox& Picture1 = Add<PictureBox>("Picture1");
};

// Within one step of each colour channel: scaling may round a little differently.
bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
           std::abs(qBlue(a) - qBlue(b)) <= 8;
}

// The box's client area starts one pixel inside its border: 83 x 83 pixels at 11, 11.
const QPoint kInside(10 + 1, kCaptionPixels + 10 + 1);

TEST(QtPicture, ALargerImageIsShownWholeScaledDownToTheBox) {
    const std::string file = ZENT_DATA_DIR "/outzent-panel.png";
    const QImage original(QString::fromStdString(file));
    ASSERT_EQ(original.size(), QSize(96, 96));
    const QImage expected = original.scaled(83, 83, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QtUiHost host;
    auto form = Make<PictureForm>(host);
    form->Picture1.SetPicture(file);
    const QImage image = RenderToImage(*form);
    for (const QPoint at : {QPoint(41, 41), QPoint(20, 60), QPoint(60, 25), QPoint(82, 82)}) {
        EXPECT_TRUE(Near(image.pixel(kInside + at), expected.pixel(at))) << at.x() << "," << at.y();
    }
}

TEST(QtPicture, ASmallerImageIsShownAsItIsAtTheTopLeft) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage small(20, 10, QImage::Format_RGB32);
    small.fill(QColor(255, 0, 0));
    const QString file = folder.filePath("small.png");
    ASSERT_TRUE(small.save(file));
    QtUiHost host;
    auto form = Make<PictureForm>(host);
    form->Picture1.SetPicture(file.toStdString());
    const QImage image = RenderToImage(*form);
    EXPECT_EQ(image.pixel(kInside + QPoint(19, 9)), qRgb(255, 0, 0));
    EXPECT_NE(image.pixel(kInside + QPoint(20, 9)), qRgb(255, 0, 0)) << "not stretched";
    EXPECT_NE(image.pixel(kInside + QPoint(19, 10)), qRgb(255, 0, 0));
    form->Picture1.SetPicture("");
    EXPECT_NE(RenderToImage(*form).pixel(kInside + QPoint(5, 5)), qRgb(255, 0, 0))
        << "no file, no image";
}

}  // namespace
}  // namespace zent::ui::qt
