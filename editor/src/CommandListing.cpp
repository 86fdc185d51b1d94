#include "zent/editor/CommandListing.h"

#include "zent/engine/ConfigText.h"

namespace zent::editor {

using engine::FindAfter;
using engine::Position;

std::vector<std::string> ListCommands(std::string_view configText, const std::string& protocol) {
    std::vector<std::string> names;
    Position p = FindAfter("[" + protocol + "]", configText, 1);
    if (p == 0) return names;
    // Only a '[' that starts a line opens the next section (a description may hold
    // brackets). Without a following section there is no end to the command lines, so none
    // are listed.
    const Position sectionEnd = FindAfter("\n[", configText, p);
    for (p = FindAfter(",", configText, p); p != 0 && p < sectionEnd;
         p = FindAfter(",", configText, p)) {
        const std::size_t from = static_cast<std::size_t>(p) - 1;
        const std::size_t lineEnd = configText.find('\r', from);
        std::string name(configText.substr(from, lineEnd == std::string_view::npos
                                                     ? std::string_view::npos
                                                     : lineEnd - from));
        engine::TrimText(name);
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace zent::editor
