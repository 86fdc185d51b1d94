// A picture box shows its image file, top left inside its border, under what is drawn on it.
#include <gtest/gtest.h>

#include <QImage>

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

TEST(QtPicture, APictureBoxShowsItsImageFile) {
    const std::string file = ZENT_DATA_DIR "/zent-panel.png";
    const QImage original(QString::fromStdString(file));
    ASSERT_FALSE(original.isNull());
    QtUiHost host;
    auto form = Make<PictureForm>(host);
    form->Picture1.SetPicture(file);
    const QImage image = RenderToImage(*form);
    // The box's client area starts one pixel inside its border.
    const QPoint origin(10 + 1, kCaptionPixels + 10 + 1);
    for (const QPoint at : {QPoint(2, 2), QPoint(41, 31), QPoint(41, 60), QPoint(60, 70)}) {
        EXPECT_EQ(image.pixel(origin + at), original.pixel(at)) << at.x() << "," << at.y();
    }
    form->Picture1.SetPicture("");
    EXPECT_NE(RenderToImage(*form).pixel(origin + QPoint(41, 31)), original.pixel(41, 31))
        << "no file, no image";
}

}  // namespace
}  // namespace zent::ui::qt
