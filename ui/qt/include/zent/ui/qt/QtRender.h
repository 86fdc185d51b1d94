// Renders a form or user control offscreen, as a person would see it, to an image or a PNG
// file. A form's picture has its caption drawn above the menu bar and client area, as a
// title bar (the window frame itself is not part of an offscreen window). A QApplication must
// exist.
#pragma once

#include <QImage>
#include <string>

#include "zent/ui/Form.h"
#include "zent/ui/UserControl.h"

namespace zent::ui::qt {

// Height of the caption strip above a rendered form.
inline constexpr int kCaptionPixels = 20;
// The colours of that strip, those of an active title bar.
inline constexpr QRgb kCaptionBackground = 0xFF000080;
inline constexpr QRgb kCaptionText = 0xFFFFFFFF;

QImage RenderToImage(Form& form);
QImage RenderToImage(UserControl& control);

// Returns whether the file was written. The file is written beside its final name and then
// renamed, so a reader never sees half a picture.
bool RenderToPng(Form& form, const std::string& path);
bool RenderToPng(UserControl& control, const std::string& path);

}  // namespace zent::ui::qt
