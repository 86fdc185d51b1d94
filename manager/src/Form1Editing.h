// What the window's editing actions share: the reserved protocol names, captions that show a
// literal '&', selecting a list entry by its text, and telling the person about a failure.
#pragma once

#include <exception>
#include <filesystem>
#include <string>

#include "zent/engine/ConfigText.h"
#include "zent/ui/Ui.h"

namespace zent::manager {

inline constexpr const char* kRecordedProtocol = "Recorded";
inline constexpr const char* kTemplateProtocol = "Template";
// The line an empty protocol holds, so that its section always has a command line.
inline constexpr const char* kPlaceholderName = "EMPTY";
inline constexpr const char* kPlaceholderCode = "G10";

inline bool IsRecordedProtocol(const std::string& name) {
    return engine::SameText(name, kRecordedProtocol);
}
inline bool IsTemplateProtocol(const std::string& name) {
    return engine::SameText(name, kTemplateProtocol);
}

// A caption shows '&' only when doubled; a single one would mark an access key.
inline std::string LiteralCaption(const std::string& text) {
    std::string caption;
    for (const char c : text) {
        caption += c;
        if (c == '&') caption += '&';
    }
    return caption;
}

// Selects the first entry equal to text (letter case counts); nothing when there is none.
inline void SelectEntry(ui::ListControl& list, const std::string& text) {
    for (int i = 0; i < list.ListCount(); ++i) {
        if (list.List(i) == text) {
            list.SetListIndex(i);
            return;
        }
    }
}

inline std::string SaveFailureText(const std::filesystem::path& file, const std::exception& e) {
    return "The configuration file " + file.string() + " could not be saved: " + e.what();
}

inline void TellSaveFailure(ui::UiHost& host, const std::filesystem::path& file,
                            const std::exception& e) {
    host.MsgBox(SaveFailureText(file, e), ui::MsgBoxButtons::OkOnly, ui::MsgBoxIcon::Exclamation);
}

// Runs a handler's action; a failure (an overflow of the configuration text, a driver
// error) is shown to the person instead of leaving the handler.
template <class Action>
void ShowingFailure(ui::UiHost& host, Action&& action) {
    try {
        action();
    } catch (const std::exception& e) {
        host.MsgBox(e.what(), ui::MsgBoxButtons::OkOnly, ui::MsgBoxIcon::Exclamation);
    }
}

}  // namespace zent::manager
