/*
 * Maps system colours to fixed RGB values and passes other colours through; an unlisted system
 * colour gets the button face's grey.
 */
#include "zent/ui/Color.h"

namespace zent::ui {

Color ResolveColor(Color color) {
    if (!IsSystemColor(color)) return color;
    switch (color) {
    case kButtonFace: return Rgb(240, 240, 240);
    case kWindowBackground: return kWhite;
    case kButtonText:
    case kWindowText: return kBlack;
    default: return Rgb(240, 240, 240);
    }
}

}  // namespace zent::ui
