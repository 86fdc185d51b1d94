// Answers for the plug-ins' event editor, queued by the host when an event is added through
// its own web interface (the tour, a script): the next time the editor is shown, it is filled
// in and left with OK as a person would, through the dialog's own controls, so the plug-in
// saves the event its usual way. Without a queued answer the editor is left alone.
#pragma once

#include <deque>
#include <mutex>
#include <string>

namespace zent::ui { class Form; }

namespace zent::hosting {

inline constexpr const char* kEventEditorFormName = "frmEvent";

struct EditorAnswer {
    std::string Name;
    std::string Description;
    std::string Protocol;
    std::string Command;
    int Zone = 0;
    bool Enabled = true;
};

class EditorAnswers {
public:
    void Queue(EditorAnswer answer);
    void Clear();
    std::size_t Pending() const;

    // When form is the event editor and an answer is queued: fills it in and presses OK (or
    // Cancel when the answer names a protocol, command or zone the lists lack) and returns
    // true; `problem` then tells what was not found, if anything. Otherwise returns false and
    // leaves the form alone.
    bool TryAnswer(ui::Form& form, std::string& problem);

private:
    mutable std::mutex m_mutex;
    std::deque<EditorAnswer> m_answers;
};

}  // namespace zent::hosting
