// The remote manager opened on the command-library fixture (NEC, a LEARN protocol holding only
// the placeholder, RC5, Template), with what a test needs to store, delete and send.
#pragma once

#include <string>

#include "ManagerBench.h"
#include "WindowBench.h"
#include "fixtures/NewProtocolSession.h"

namespace zent::manager::testing {

inline std::string LibraryText(const std::string& name) { return FixtureText("Library-" + name + ".cfg"); }

// The text with its PROTOCOL= line naming another list entry.
inline std::string WithProtocolIndex(std::string text, int index) {
    const std::string key = "PROTOCOL= ";
    const std::size_t at = text.find(key) + key.size();
    text.replace(at, text.find('\r', at) - at, std::to_string(index));
    return text;
}

// Protocol list entries of the fixture.
inline constexpr int kNecEntry = 0;
inline constexpr int kLearnEntry = 1;
inline constexpr int kRc5Entry = 2;
inline constexpr int kTemplateEntry = 3;
inline constexpr int kRecordedEntry = 4;

class LibraryBench : public ManagerBench {
public:
    explicit LibraryBench(const std::string& configText = LibraryText("before"))
        : ManagerBench(configText), form(Open()) {}

    // A code in the code box that the recording view validated.
    void ShowValidated(const std::string& code) {
        form.CodeStr.SetText(code);
        form.CodeStr.SetBackColor(ui::kGreen);
        engine.ValidationState.Validated = true;
    }
    std::vector<std::string> Messages() const { return PromptsOf(ui); }
    std::vector<std::string> Entries(const ui::ListControl& list) const {
        std::vector<std::string> entries;
        for (int i = 0; i < list.ListCount(); ++i) entries.push_back(list.List(i));
        return entries;
    }
    std::string File() const { return folder.ReadConfig(); }

    Form1& form;
};

}  // namespace zent::manager::testing
