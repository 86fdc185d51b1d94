/*
 * Strips access-key marks for display: "&Save && Exit" becomes "Save & Exit", and a lone trailing
 * '&' stays.
 */
#include "QtConvert.h"

namespace zent::ui::qt {

QString WithoutAccessKeyMarks(const std::string& caption) {
    std::string shown;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return ToQt(shown);
}

}  // namespace zent::ui::qt
