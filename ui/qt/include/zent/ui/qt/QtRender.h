// Renders a form or user control offscreen, as a person would see it (menu bar and client
// area, without the window frame), to an image or a PNG file. A QApplication must exist.
#pragma once

#include <QImage>
#include <string>

#include "zent/ui/Form.h"
#include "zent/ui/UserControl.h"

namespace zent::ui::qt {

QImage RenderToImage(Form& form);
QImage RenderToImage(UserControl& control);

// Returns whether the file was written. The file is written beside its final name and then
// renamed, so a reader never sees half a picture.
bool RenderToPng(Form& form, const std::string& path);
bool RenderToPng(UserControl& control, const std::string& path);

}  // namespace zent::ui::qt
