#include "zent/engine/ZentMod.h"

namespace zent::engine {

void ZentMod::SplitCommandReference(const std::string& reference) {
    CurrentProtocol.clear();
    CurrentCommand.clear();
    const std::size_t amp = reference.find('&');
    // Both names must be there; a command may be as short as one character ("1", "Up").
    if (amp == std::string::npos || amp == 0 || amp + 1 >= reference.size()) return;
    CurrentProtocol = reference.substr(0, amp);
    CurrentCommand = reference.substr(amp + 1);
}

}  // namespace zent::engine
