// Model code runs inside Qt's event handlers; an exception must not unwind through Qt.
#pragma once

#include <exception>
#include <iostream>

namespace zent::ui::qt {

template <class Action>
void Guarded(const char* where, Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        std::cerr << "zent ui: " << where << ": " << error.what() << '\n';
    } catch (...) {
        std::cerr << "zent ui: " << where << ": unknown failure\n";
    }
}

}  // namespace zent::ui::qt
