// Loading on first touch, unloading back to the design state, modal sessions (plain, nested,
// and with the form stepping aside for a dialog of its own).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "zent/ui/Ui.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace zent::ui {
namespace {

using testing::ScriptedUi;

// Follows forms from design through loading and unloading, and through modal sessions. What a
// constructor sets is the design state; the first touch of the form or its parts loads it, and
// unloading puts the design state back, so a later touch loads it afresh. The modal tests register
// a script under the form's name before calling ShowModal. The script runs inside that call, which
// returns once the form has been hidden or unloaded. Stepping aside hides a form without ending
// its session.
class CountingForm : public Form {
public:
    // The member initialisers further down run before this body, so the controls exist by now. The
    // values set here are what an unload brings back.
    explicit CountingForm(UiHost& host) : Form(host, "frmCount") {
        SetCaption("Design caption");
        Label1.SetCaption("design");
        Check1.SetValue(kChecked);
        Timer1.SetInterval(2);
        Timer1.SetEnabled(true);
    }

    Label& Label1 = Add<Label>("Label1");
    CheckBox& Check1 = Add<CheckBox>("Check1");
    Menu& FileMenu = AddMenu("FileMenu", "&File");
    Timer& Timer1 = AddTimer("Timer1");
    // Plain counters, not control properties: reading them does not load the form, so a test can
    // check them before and after a touch.
    int loads = 0;
    int unloads = 0;

protected:
    void Form_Load() override {
        ++loads;
        // The number in the caption tells a test which load it is looking at.
        Label1.SetCaption("loaded " + std::to_string(loads));
    }
    void Form_Unload() override { ++unloads; }
};

struct Touch {
    // Becomes part of the test name, so it must be unique and hold just letters, digits or
    // underscores.
    std::string what;
    std::function<void(CountingForm&)> touch;
};

// GoogleTest finds this by argument lookup and prints the name on a failure instead of the raw
// bytes of the struct.
void PrintTo(const Touch& t, std::ostream* os) { *os << t.what; }

class LoadOnFirstTouch : public ::testing::TestWithParam<Touch> {};

TEST_P(LoadOnFirstTouch, LoadsOnceBeforeTheTouchGoesOn) {
    ScriptedUi host;
    auto form = Make<CountingForm>(host);
    ASSERT_EQ(form->loads, 0) << "making the form must not load it";
    ASSERT_FALSE(form->Loaded());

    GetParam().touch(*form);
    // Checked before the caption below, because reading the caption is itself a touch and would
    // hide a load that the parameter failed to cause.
    EXPECT_EQ(form->loads, 1);
    EXPECT_TRUE(form->Loaded());
    EXPECT_EQ(form->Label1.Caption(), "loaded 1") << "the touch sees what the load did";
    GetParam().touch(*form);
    EXPECT_EQ(form->loads, 1) << "a second touch does not load again";
}

// The routes differ on purpose: a control, the form itself, a lookup by name, a menu, a timer, the
// drawing surface and Show each have to trigger the load on their own.
INSTANTIATE_TEST_SUITE_P(
    AnyTouch, LoadOnFirstTouch,
    ::testing::Values(
        Touch{"ReadControlProperty", [](CountingForm& f) { (void)f.Check1.Value(); }},
        Touch{"SetControlProperty", [](CountingForm& f) { f.Label1.SetVisible(false); }},
        Touch{"ReadFormCaption", [](CountingForm& f) { (void)f.Caption(); }},
        Touch{"FindControl", [](CountingForm& f) { (void)f.FindControl("Check1"); }},
        Touch{"MenuProperty", [](CountingForm& f) { f.FileMenu.SetChecked(true); }},
        Touch{"TimerProperty", [](CountingForm& f) { (void)f.Timer1.Enabled(); }},
        Touch{"DrawingSurface", [](CountingForm& f) { f.Surface().Cls(); }},
        Touch{"Show", [](CountingForm& f) { f.Show(); }}),
    [](const auto& info) { return info.param.what; });

TEST(FormLife, DesignStateIsKeptUntilLoadAndComesBackAfterUnload) {
    ScriptedUi host;
    auto form = Make<CountingForm>(host);
    // This read already loads the form, so the three changes after it are made to the loaded state
    // and not to the design.
    EXPECT_EQ(form->Caption(), "Design caption");
    form->SetCaption("Changed");
    form->Check1.SetValue(kUnchecked);
    form->FileMenu.SetVisible(false);

    form->Unload();
    EXPECT_EQ(form->unloads, 1);
    // The loaded flag and the timers have to be checked before any property is read, since the
    // read of Check1 below loads the form again and would restart the timer.
    EXPECT_FALSE(form->Loaded());
    EXPECT_TRUE(host.RunningTimers().empty()) << "an unloaded form's timer stops";

    EXPECT_EQ(form->Check1.Value(), kChecked) << "the check box is back to its design value";
    EXPECT_EQ(form->loads, 2) << "touching the unloaded form loads it again";
    EXPECT_EQ(form->Caption(), "Design caption");
    EXPECT_TRUE(form->FileMenu.Visible());
    // The load handler ran after the design state was put back; in the other order the caption
    // would read design.
    EXPECT_EQ(form->Label1.Caption(), "loaded 2");
}

TEST(FormLife, AControlMadeAfterDesignKeepsItsFirstStateAsDesign) {
    ScriptedUi host;
    auto form = Make<CountingForm>(host);
    // Make has already finished the design, so this control and the menu entry below take the
    // state they are added with as their design state. The changes that follow are undone by the
    // unload.
    auto& late = form->Add<TextBox>("Late");
    Menu& lateMenu = form->FileMenu.Add("LateMenu", "&Late");
    late.SetText("typed");
    late.SetBackColor(kCyan);
    lateMenu.SetChecked(true);
    form->Unload();
    EXPECT_EQ(late.Text(), "");
    EXPECT_EQ(late.BackColor(), kWindowBackground) << "a text box's own colour, not a default";
    EXPECT_EQ(lateMenu.Caption(), "&Late");
    EXPECT_FALSE(lateMenu.Checked());
}

TEST(FormLife, WhoeverHearsOfTheUnloadCanReadTheFormWithoutLoadingIt) {
    ScriptedUi host;
    auto form = Make<CountingForm>(host);
    // Loaded before the handlers are connected, so what they see comes from the unload, and the
    // expected count stays at 1.
    form->Load();
    std::string seen;
    // Runs while the unload is under way. If this read counted as a touch, the form would load
    // again from inside its own unload and the count would reach 2.
    form->Changed().Connect([&] { seen = form->Caption(); });
    form->Check1.Changed().Connect([&] { (void)form->Check1.Value(); });
    form->Unload();
    EXPECT_FALSE(form->Loaded());
    EXPECT_EQ(form->loads, 1);
    EXPECT_EQ(seen, "Design caption");
}

TEST(FormLife, TimerRunsOnlyWhileTheFormIsLoaded) {
    ScriptedUi host;
    auto form = Make<CountingForm>(host);
    int ticks = 0;
    // Setting a handler is not a touch; the check that follows still finds no running timer.
    form->Timer1.OnTimer = [&] { ++ticks; };
    EXPECT_TRUE(host.RunningTimers().empty()) << "a form that is not loaded has no running timer";
    form->Load();
    ASSERT_EQ(host.RunningTimers().size(), 1u);
    EXPECT_EQ(host.TimerInterval(host.RunningTimers()[0]), 2);
    host.TickAll();
    EXPECT_EQ(ticks, 1);
    form->Timer1.SetInterval(5);
    ASSERT_EQ(host.RunningTimers().size(), 1u) << "a new interval restarts the one timer";
    EXPECT_EQ(host.TimerInterval(host.RunningTimers()[0]), 5);
    // The timer is still enabled at this point, but an interval of 0 is enough to stop it.
    form->Timer1.SetInterval(0);
    EXPECT_TRUE(host.RunningTimers().empty()) << "interval 0 stops it";
}

// A dialog that closes itself with OK (hide) or Cancel (unload), as the event editor does.
class Dialog : public Form {
public:
    Dialog(UiHost& host, std::string name) : Form(host, std::move(name)) {
        // Hiding leaves the form loaded, so the caller can still read what was entered; unloading
        // throws the entries away and returns to the design state.
        OKButton.OnClick = [this] { Hide(); };
        CancelButton.OnClick = [this] { Unload(); };
    }
    CommandButton& OKButton = Add<CommandButton>("OKButton");
    CommandButton& CancelButton = Add<CommandButton>("CancelButton");
};

TEST(ModalShow, ReturnsWhenTheFormIsHiddenOrUnloaded) {
    for (const std::string button : {"OKButton", "CancelButton"}) {
        SCOPED_TRACE(button);
        ScriptedUi host;
        auto dialog = Make<Dialog>(host, "frmEvent");
        // Proves that the script ran at all; without it, the expectations inside the script could
        // be skipped unnoticed.
        bool sawSession = false;
        // Has to be registered before ShowModal, which does not return until the session is over.
        host.OnModal("frmEvent", [&](Form& form) {
            sawSession = form.Visible() && form.InModalSession();
            EXPECT_TRUE(form.Get<CommandButton>(button).UserClick());
            EXPECT_FALSE(form.InModalSession()) << "the button ends the session at once";
        });
        dialog->ShowModal();
        EXPECT_TRUE(sawSession);
        EXPECT_FALSE(dialog->Visible());
        EXPECT_EQ(dialog->Loaded(), button == "OKButton") << "OK hides, Cancel unloads";
        EXPECT_TRUE(host.Problems().empty());
    }
}

TEST(ModalShow, AFormAlreadyShownCannotBeShownModally) {
    ScriptedUi host;
    auto dialog = Make<Dialog>(host, "frmEvent");
    dialog->Show();
    EXPECT_THROW(dialog->ShowModal(), UiError);
}

TEST(ModalShow, NestedModalFormsReturnInnermostFirst) {
    ScriptedUi host;
    auto outer = Make<Dialog>(host, "Form1");
    auto inner = Make<Dialog>(host, "frmInner");
    std::vector<std::string> steps;
    auto& openInner = outer->Add<CommandButton>("OpenInner");
    // This handler stays inside the inner ShowModal until the inner script presses OK, which is
    // why inner returned comes after inner OK and before outer OK.
    openInner.OnClick = [&] {
        steps.push_back("inner shown");
        inner->ShowModal();
        steps.push_back("inner returned");
    };
    host.OnModal("Form1", [&](Form& form) {
        form.Get<CommandButton>("OpenInner").UserClick();
        EXPECT_TRUE(form.InModalSession()) << "closing the inner form leaves the outer one open";
        steps.push_back("outer OK");
        form.Get<CommandButton>("OKButton").UserClick();
    });
    host.OnModal("frmInner", [&](Form& form) {
        EXPECT_TRUE(outer->InModalSession());
        steps.push_back("inner OK");
        form.Get<CommandButton>("OKButton").UserClick();
    });
    outer->ShowModal();
    EXPECT_EQ(steps, (std::vector<std::string>{"inner shown", "inner OK", "inner returned",
                                               "outer OK"}));
    // Shows are recorded in the order of opening, the reverse of the order in which the two forms
    // close.
    EXPECT_EQ(host.ModalShows(), (std::vector<std::string>{"Form1", "frmInner"}));
    EXPECT_TRUE(host.Problems().empty());
}

// The remote manager's way of editing a protocol: it steps aside, shows its dialog modeless,
// and the dialog brings the manager back when it closes.
class Manager : public Form {
public:
    explicit Manager(UiHost& host) : Form(host, "Form1"), editor(Make<Dialog>(host, "NewProtocol")) {
        // The editor is shown modeless, so this handler returns at once. The manager's own session
        // goes on while it is out of sight.
        NewMenu.OnClick = [this] {
            SetEnabled(false);
            StepAside();
            editor->Show();
        };
        // Replaces the handler that Dialog set in its constructor, so it has to unload the editor
        // itself. The manager must be enabled again as well, or it would come back visible but
        // refuse clicks.
        editor->CancelButton.OnClick = [this] {
            editor->Unload();
            SetEnabled(true);
            Show();
        };
        OKButton.OnClick = [this] { Unload(); };
    }
    Menu& FileMenu = AddMenu("FileMenu", "&File");
    Menu& NewMenu = FileMenu.Add("FileNewMenu", "&New Protocol");
    CommandButton& OKButton = Add<CommandButton>("OKButton");
    std::unique_ptr<Dialog> editor;
};

TEST(ModalShow, AFormSteppingAsideKeepsItsSessionAndComesBack) {
    ScriptedUi host;
    auto manager = Make<Manager>(host);
    // Set to true only after ShowModal, so a false value inside the script shows that the call is
    // still waiting.
    bool returned = false;
    host.OnModal("Form1", [&](Form& form) {
        ASSERT_TRUE(manager->NewMenu.UserClick());
        EXPECT_FALSE(form.Visible());
        EXPECT_TRUE(form.InModalSession()) << "stepping aside does not end the session";
        EXPECT_TRUE(form.SteppedAside());
        // The host still finds a form that has stepped aside, although it is not visible. A form
        // that is merely hidden is not found, as the last test shows.
        EXPECT_EQ(host.FindShownForm("Form1"), &form);
        Form* editor = host.FindShownForm("NewProtocol");
        ASSERT_NE(editor, nullptr);
        // Had this click got through, it would have unloaded the manager and ended the session too
        // early.
        EXPECT_FALSE(manager->OKButton.UserClick()) << "a hidden form takes no clicks";

        editor->Get<CommandButton>("CancelButton").UserClick();
        EXPECT_TRUE(form.Visible());
        EXPECT_TRUE(form.InModalSession());
        EXPECT_EQ(host.FindShownForm("NewProtocol"), nullptr);
        EXPECT_FALSE(returned);
        manager->OKButton.UserClick();
    });
    manager->ShowModal();
    returned = true;
    EXPECT_FALSE(manager->Loaded());
    EXPECT_TRUE(host.Problems().empty());
}

TEST(ModalShow, StepAsideOutsideAModalSessionIsHide) {
    ScriptedUi host;
    auto dialog = Make<Dialog>(host, "frmConfigure");
    dialog->Show();
    // There is no session to keep here, so the form is simply hidden and the host no longer finds
    // it.
    dialog->StepAside();
    EXPECT_FALSE(dialog->Visible());
    EXPECT_FALSE(dialog->InModalSession());
    EXPECT_EQ(host.FindShownForm("frmConfigure"), nullptr);
}

}  // namespace
}  // namespace zent::ui
