#include "zent/hosting/plugins/EditorAnswers.h"

#include <optional>

#include "zent/ui/Ui.h"

namespace zent::hosting {
namespace {

bool SelectByText(ui::ListControl& list, const std::string& text) {
    for (int i = 0; i < list.ListCount(); ++i) {
        if (list.List(i) == text) {
            if (list.ListIndex() != i) list.UserSelect(i);
            return true;
        }
    }
    return false;
}

// The zone list has a name of its own in each plug-in's flavour of the editor.
ui::ComboBox* ZoneListOf(ui::Form& form) {
    for (const char* name : {"ZoneListBox", "ZoneNrListBox"})
        if (auto* list = dynamic_cast<ui::ComboBox*>(form.FindControl(name))) return list;
    return nullptr;
}

// The command first: choosing one may fill the name and description in, as a person sees.
std::string Fill(ui::Form& form, const EditorAnswer& answer) {
    if (!SelectByText(form.Get<ui::ComboBox>("Protocol"), answer.Protocol))
        return "the editor lists no protocol " + answer.Protocol;
    if (!SelectByText(form.Get<ui::ComboBox>("SendCmd"), answer.Command))
        return "the editor lists no command " + answer.Command + " of " + answer.Protocol;
    ui::ComboBox* zones = ZoneListOf(form);
    if (zones != nullptr && zones->Visible()) {
        if (!SelectByText(*zones, std::to_string(answer.Zone)))
            return "the editor lists no zone " + std::to_string(answer.Zone);
    } else if (answer.Zone != 0) {
        return "the Zonbo interface is off: no zone can be chosen";
    }
    form.Get<ui::TextBox>("EventName").UserType(answer.Name);
    form.Get<ui::TextBox>("EventDescription").UserType(answer.Description);
    auto& enabled = form.Get<ui::CheckBox>("EvtEnable");
    if ((enabled.Value() == ui::kChecked) != answer.Enabled) enabled.UserClick();
    return {};
}

}  // namespace

void EditorAnswers::Queue(EditorAnswer answer) {
    std::lock_guard lock(m_mutex);
    m_answers.push_back(std::move(answer));
}

void EditorAnswers::Clear() {
    std::lock_guard lock(m_mutex);
    m_answers.clear();
}

std::size_t EditorAnswers::Pending() const {
    std::lock_guard lock(m_mutex);
    return m_answers.size();
}

bool EditorAnswers::TryAnswer(ui::Form& form, std::string& problem) {
    if (form.Name() != kEventEditorFormName) return false;
    std::optional<EditorAnswer> answer;
    {
        std::lock_guard lock(m_mutex);
        if (m_answers.empty()) return false;
        answer = std::move(m_answers.front());
        m_answers.pop_front();
    }
    try {
        problem = Fill(form, *answer);
    } catch (const std::exception& e) {
        problem = std::string("the editor is not as expected: ") + e.what();
    }
    form.Get<ui::CommandButton>(problem.empty() ? "OKButton" : "CancelButton").UserClick();
    return true;
}

}  // namespace zent::hosting
