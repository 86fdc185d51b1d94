#include "zent/engine/ZentMod.h"

namespace zent::engine {

void ZentMod::SplitCommandReference(const std::string& reference) {
    CurrentProtocol.clear();
    CurrentCommand.clear();
    const std::size_t amp = reference.find('&');
    // At least four characters must follow the '&'.
    if (amp == std::string::npos || amp + 4 >= reference.size()) return;
    CurrentProtocol = reference.substr(0, amp);
    CurrentCommand = reference.substr(amp + 1);
}

}  // namespace zent::engine
