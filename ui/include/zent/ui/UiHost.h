// The only way out to a person: message and input boxes, forms shown modal or modeless,
// pop-up menus, timers, and starting another program. One real implementation shows Qt
// windows; ScriptedUi answers from a test's script.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zent::ui {

class Container;
class Form;
class Menu;

enum class MsgBoxButtons { OkOnly = 0, OkCancel = 1, YesNo = 4 };
enum class MsgBoxIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class MsgBoxResult { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

class UiHost {
public:
    virtual ~UiHost() = default;

    // A modal message box. An empty title means the application's own title.
    virtual MsgBoxResult MsgBox(const std::string& prompt,
                                MsgBoxButtons buttons = MsgBoxButtons::OkOnly,
                                MsgBoxIcon icon = MsgBoxIcon::None,
                                const std::string& title = {}) = 0;

    // A modal input box; returns the text typed, or "" when the person cancels.
    virtual std::string InputBox(const std::string& prompt, const std::string& title = {},
                                 const std::string& defaultText = {}) = 0;

    // Same as form.ShowModal(): returns when the form is hidden or unloaded.
    void ShowModal(Form& form);

    // Starts a program with its arguments (never through a shell) and does not wait for it.
    // Returns whether it could be started.
    virtual bool StartProgram(const std::string& program,
                              const std::vector<std::string>& arguments) = 0;
    // The same, and onFailure(reason) called later on this thread when the program ends with
    // a failure (a desktop opener that found nothing to open with). Hosts that cannot watch a
    // program only start it.
    virtual bool StartProgramWatched(const std::string& program,
                                     const std::vector<std::string>& arguments,
                                     std::function<void(const std::string& reason)> onFailure) {
        (void)onFailure;
        return StartProgram(program, arguments);
    }

    // Calls tick about every interval milliseconds until stopped; ids are above 0. Timer
    // controls use these; forms rarely need them directly.
    virtual int StartTimer(int intervalMs, std::function<void()> tick) = 0;
    virtual void StopTimer(int id) = 0;

    // Around a call that blocks the program's one thread (a capture that waits for a key
    // press): Begin shows that the program waits (a busy pointer) and paints what changed
    // before it; End takes the pointer back and drops the clicks and keys given meanwhile,
    // which would otherwise run once the call returns. Each Begin is matched by one End.
    virtual void BeginBlockingWait() {}
    virtual void EndBlockingWait() {}

    // Shows menu's entries as a pop-up at a position in twips in owner's client area (or at
    // the mouse pointer when none is given) and returns after the choice (whose OnClick ran)
    // or after the menu was dismissed.
    virtual void PopupMenu(Container& owner, Menu& menu,
                           std::optional<std::pair<int, int>> positionTwips) = 0;

protected:
    friend class Form;
    // Shows the form modally and returns once form.InModalSession() is false.
    virtual void RunModal(Form& form) = 0;
    // The form was shown, hidden, stepped aside or unloaded.
    virtual void FormStateChanged(Form& form) = 0;
    // The form object is going away.
    virtual void FormDestroyed(Form& form) = 0;
};

}  // namespace zent::ui
