// The scripted host: boxes answered from the script and recorded, forms driven when shown
// modally, pop-up menus, started programs and hand-driven timers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zent/ui/Ui.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace zent::ui::testing {
namespace {

// Tests the scripted host that stands in for a person in the other tests. Answers, menu choices
// and form scripts are queued first; later calls use them up in order and are recorded for
// inspection. When the script runs out, the host falls back to a fixed reaction, so a call does
// not hang. An answer that does not fit, or a modal form that its script leaves open, is noted in
// Problems instead of being thrown.
TEST(ScriptedUi, AnswersMessageBoxesFromTheScriptThenWithTheFirstButton) {
    ScriptedUi ui;
    // One answer for three boxes: the first box uses it, and the others fall back to their first
    // button, Yes for YesNo and Ok for OkOnly.
    ui.AnswerMsgBox(MsgBoxResult::No);
    EXPECT_EQ(ui.MsgBox("Do you want to save it?", MsgBoxButtons::YesNo, MsgBoxIcon::Question, ""),
              MsgBoxResult::No);
    EXPECT_EQ(ui.MsgBox("Delete?", MsgBoxButtons::YesNo, MsgBoxIcon::None, "Zent"),
              MsgBoxResult::Yes);
    EXPECT_EQ(ui.MsgBox("There is no COM port available", MsgBoxButtons::OkOnly,
                        MsgBoxIcon::None, ""),
              MsgBoxResult::Ok);

    ASSERT_EQ(ui.MessageBoxes().size(), 3u);
    const auto& first = ui.MessageBoxes()[0];
    EXPECT_EQ(first.prompt, "Do you want to save it?");
    EXPECT_EQ(first.buttons, MsgBoxButtons::YesNo);
    EXPECT_EQ(first.icon, MsgBoxIcon::Question);
    EXPECT_EQ(first.answer, MsgBoxResult::No);
    EXPECT_EQ(ui.MessageBoxes()[1].title, "Zent");
    EXPECT_TRUE(ui.Problems().empty());
    // The count of unused entries is back to zero because the one queued answer was taken.
    EXPECT_EQ(ui.UnusedScript(), 0u);
}

TEST(ScriptedUi, AnAnswerTheBoxDoesNotOfferIsAProblem) {
    ScriptedUi ui;
    // Yes does not fit a box that offers just OK. The box still returns Ok, so the code under test
    // goes on, and the mismatch is noted once.
    ui.AnswerMsgBox(MsgBoxResult::Yes);
    EXPECT_EQ(ui.MsgBox("Not yet implemented", MsgBoxButtons::OkOnly, MsgBoxIcon::Exclamation, ""),
              MsgBoxResult::Ok);
    EXPECT_EQ(ui.Problems().size(), 1u);
}

TEST(ScriptedUi, InputBoxesGetTheTextOrEmptyOnCancel) {
    ScriptedUi ui;
    ui.AnswerInputBox("120");
    ui.CancelInputBox();
    EXPECT_EQ(ui.InputBox("ProcDelay", "Calibration", "100"), "120");
    // A cancelled box returns empty text and not the default 100, so a caller cannot tell
    // cancelling from an empty entry.
    EXPECT_EQ(ui.InputBox("ProcDelay", "Calibration", "100"), "");
    EXPECT_EQ(ui.InputBox("Unscripted", "", ""), "") << "an unscripted input box is cancelled";
    ASSERT_EQ(ui.InputBoxes().size(), 3u);
    EXPECT_EQ(ui.InputBoxes()[0].defaultText, "100");
    EXPECT_EQ(ui.InputBoxes()[0].title, "Calibration");
}

// A small event editor: the script fills it in and presses OK.
class Editor : public Form {
public:
    explicit Editor(UiHost& host) : Form(host, "frmEvent") {
        // The flag is set before Hide, because hiding ends the modal session. It is how a caller
        // tells OK from closing the form another way.
        OKButton.OnClick = [this] { ok = true; Hide(); };
    }
    TextBox& EventName = Add<TextBox>("EventName");
    ComboBox& Protocol = Add<ComboBox>("Protocol");
    CommandButton& OKButton = Add<CommandButton>("OKButton");
    bool ok = false;

protected:
    // The entries are added on load and are not part of the design, so Protocol is filled by the
    // time the script selects index 1, SONY.
    void Form_Load() override {
        Protocol.AddItem("NEC");
        Protocol.AddItem("SONY");
    }
};

TEST(ScriptedUi, DrivesAModalFormLikeAPerson) {
    ScriptedUi ui;
    auto editor = Make<Editor>(ui);
    // Naming the type hands the script an Editor, so it can use the members directly instead of
    // looking controls up by name.
    ui.OnModal<Editor>("frmEvent", [](Editor& form) {
        EXPECT_TRUE(form.Protocol.UserSelect(1));
        EXPECT_TRUE(form.EventName.UserType("Power"));
        EXPECT_TRUE(form.OKButton.UserClick());
    });
    editor->ShowModal();
    EXPECT_TRUE(editor->ok);
    // OK merely hides the form, so it is still loaded and the choice can be read after ShowModal
    // has returned.
    EXPECT_EQ(editor->Protocol.Text(), "SONY");
    EXPECT_EQ(editor->EventName.Text(), "Power");
    EXPECT_EQ(ui.ModalShows(), std::vector<std::string>{"frmEvent"});
    EXPECT_TRUE(ui.Problems().empty());
}

TEST(ScriptedUi, AModalFormWithoutActionOrLeftOpenIsClosedAndNoted) {
    ScriptedUi ui;
    auto editor = Make<Editor>(ui);
    // No script is registered yet: the host closes the form itself and notes the first problem.
    editor->ShowModal();
    EXPECT_FALSE(editor->Loaded()) << "closed as by its close box";
    ASSERT_EQ(ui.Problems().size(), 1u);

    // This script types but never closes the form, so the host closes it afterwards and notes a
    // second problem.
    ui.OnModal("frmEvent", [](Form& form) { form.Get<TextBox>("EventName").UserType("x"); });
    editor->ShowModal();
    EXPECT_FALSE(editor->Loaded());
    EXPECT_FALSE(editor->ok);
    EXPECT_EQ(ui.Problems().size(), 2u);
}

TEST(ScriptedUi, PopupMenuRunsTheChosenEntryAndRecordsThePosition) {
    ScriptedUi ui;
    UserControl panel(ui, "Zent");
    Menu& popup = panel.AddMenu("RightClickMenu", "RightClickMenu");
    // Hiding the title does not keep the menu from popping up; its entries can still be chosen
    // below.
    popup.SetVisible(false);
    int enabled = 0;
    popup.Add("EnableMenu", "Enable").OnClick = [&] { ++enabled; };
    popup.Add("MenuSpace1", "-");
    popup.Add("HelpMenu", "Help").SetEnabled(false);
    panel.EndDesign();

    ui.ChoosePopupEntry("EnableMenu");
    // Choices are used one per pop-up. This one names a disabled entry, so its handler does not
    // run and the record shows no choice.
    ui.ChoosePopupEntry("HelpMenu");
    ui.ChoosePopupEntry("");
    panel.PopupMenu(popup, 300, 450);
    panel.PopupMenu(popup);
    panel.PopupMenu(popup);
    EXPECT_EQ(enabled, 1);
    ASSERT_EQ(ui.Popups().size(), 3u);
    EXPECT_EQ(ui.Popups()[0].chosen, "EnableMenu");
    EXPECT_EQ(ui.Popups()[0].position, (std::pair{300, 450}));
    EXPECT_EQ(ui.Popups()[1].chosen, "") << "a disabled entry cannot be chosen";
    EXPECT_FALSE(ui.Popups()[1].position.has_value());
}

TEST(ScriptedUi, RecordsStartedProgramsWithTheirArguments) {
    ScriptedUi ui;
    EXPECT_TRUE(ui.StartProgram("hh.exe", {"tovrel.chm"}));
    // From here on starts report failure, yet the attempt is still recorded, so a test can check
    // what was asked for.
    ui.SetProgramsStart(false);
    EXPECT_FALSE(ui.StartProgram("explorer", {"http://example.org/a b"}));
    ASSERT_EQ(ui.Programs().size(), 2u);
    // Arguments are kept as separate strings, so the blank in this one does not split it in two.
    EXPECT_EQ(ui.Programs()[1].arguments, std::vector<std::string>{"http://example.org/a b"});
}

TEST(ScriptedUi, ATickThatStopsItsTimerEndsItsTicks) {
    ScriptedUi ui;
    UserControl panel(ui, "Zent");
    Timer& timer = panel.AddTimer("Timer1");
    timer.SetInterval(2);
    // Set before the design ends, so the timer does not run until it is enabled in code.
    timer.SetEnabled(false);
    panel.EndDesign();
    int ticks = 0;
    timer.OnTimer = [&] {
        ++ticks;
        timer.SetEnabled(false);  // the receive monitor's tick starts this way
        // Ticks 1 and 2 stop the timer and start it again; tick 3 leaves it stopped. The last two
        // of the five rounds below therefore find nothing to run, and the count stays at 3.
        if (ticks < 3) timer.SetEnabled(true);
    };
    EXPECT_TRUE(ui.RunningTimers().empty()) << "disabled at design time";
    timer.SetEnabled(true);
    for (int i = 0; i < 5; ++i) ui.TickAll();
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer.Running());
    EXPECT_TRUE(ui.RunningTimers().empty());
}

}  // namespace
}  // namespace zent::ui::testing
