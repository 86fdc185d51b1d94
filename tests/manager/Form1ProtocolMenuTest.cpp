// The File menu's protocol entries in the remote manager window itself: the window steps
// aside for the protocol editor, comes back on every way out, and its lists follow what the
// editor wrote.
#include <gtest/gtest.h>

#include "LibraryBench.h"

namespace zent::manager {
namespace {

using testing::LibraryText;
using testing::SonyFrame;
using Strings = std::vector<std::string>;

// The tests drive the remote manager window modally on the scripted UI. Run queues one script for
// the protocol editor and one for the window, then shows the window, and both scripts run inside
// that ShowModal call. The window's visible, enabled and modal flags are captured in a WindowState
// once while the editor is open and once after the window's script has finished. The lists,
// selection and pulse length are copied out as well, because the assertions run after the window
// has closed. They then compare those copies, the prompts, the engine and the configuration file
// with what is expected.
struct WindowState {
    bool visible = false;
    bool enabled = false;
    bool inModalSession = false;
};

// The window shown modally on the library fixture; in it the person chooses a menu entry.
class ProtocolMenus : public ::testing::Test {
protected:
    ProtocolMenus() : bench(LibraryText("before")) {}

    // The window opens modally; inWindow runs in it, inDialog in the protocol editor when it
    // shows; then the person closes the window with OK.
    void Run(const std::function<void(Form1&)>& inWindow, std::function<void(NewProtocol&)> inDialog = {}) {
        // The editor's script is queued only when given, since Run ends by expecting that no
        // script is left unused.
        if (inDialog) {
            bench.ui.OnModal<NewProtocol>("NewProtocol", [this, inDialog](NewProtocol& dialog) {
                // Taken before inDialog runs, because that script ends by closing the editor.
                whileOpen = State();
                inDialog(dialog);
            });
        }
        bench.ui.OnModal<Form1>("Form1", [this, inWindow](Form1& window) {
            inWindow(window);
            // By now inWindow has returned, so an editor opened from it has been closed again and
            // the window should be back.
            after = State();
            entries = Items(window.Protocol);
            commands = Items(window.SendCmd);
            selected = window.Protocol.ListIndex();
            pulse = window.SendPulse.Text();
            // Closing with OK also saves the configuration, so file checks made after Run see the
            // selected index in it.
            window.OKButton.UserClick();
        });
        form->ShowModal();
        EXPECT_TRUE(bench.ui.Problems().empty());
        // A queued dialog that never appeared is left over here, so a menu entry that does nothing
        // cannot pass unnoticed.
        EXPECT_EQ(bench.ui.UnusedScript(), 0u);
    }
    // The braces fill WindowState by position, so their order must follow its members.
    WindowState State() const { return {form->Visible(), form->Enabled(), form->InModalSession()}; }
    static Strings Items(const ui::ListControl& list) {
        Strings items;
        for (int i = 0; i < list.ListCount(); ++i) items.push_back(list.List(i));
        return items;
    }

    testing::ManagerBench bench;
    // Made from bench's ui and engine, so it has to stay declared after bench: it is then built
    // later and destroyed first.
    std::unique_ptr<Form1> form = ui::Make<Form1>(bench.ui, bench.engine);
    // Stays all false when no editor opens.
    WindowState whileOpen;
    WindowState after;
    Strings entries;
    Strings commands;
    // No entry has index -1, so a window script that never ran cannot be taken for a selection of
    // entry 0.
    int selected = -1;
    std::string pulse;
};

TEST_F(ProtocolMenus, ANewProtocolLandsBeforeTemplateAndIsSelected) {
    Run([](Form1& w) { w.FileNewMenu.UserClick(); },
        [this](NewProtocol& d) {
            d.CProtIn.UserType("Zapper");
            d.GProtoIn.UserSelect(1);  // SONY's defaults
            d.ProtDesc.UserType("Living room");
            // The answer is queued before the click, because the question is asked while
            // CreateButton's click is still being handled.
            bench.ui.AnswerMsgBox(ui::MsgBoxResult::Yes);
            d.CreateButton.UserClick();
        });
    EXPECT_FALSE(whileOpen.visible) << "the window steps aside while the dialog is open";
    EXPECT_FALSE(whileOpen.enabled);
    // The other two flags are false by default too; this one shows that the snapshot was really
    // taken.
    EXPECT_TRUE(whileOpen.inModalSession);
    EXPECT_TRUE(after.visible);
    EXPECT_TRUE(after.enabled);
    EXPECT_TRUE(after.inModalSession);
    // Zapper takes index 3 and moves Template to 4 and Recorded to 5.
    EXPECT_EQ(entries, (Strings{"NEC", "LEARN", "RC5", "Zapper", "Template", "Recorded"}));
    EXPECT_EQ(selected, 3);
    EXPECT_EQ(commands, (Strings{"EMPTY"}));
    EXPECT_EQ(pulse, "550");
    const std::string file = bench.folder.ReadConfig();
    // The searched text runs without a gap from RC5's last command to the [Template] header, so it
    // proves the place of the new section as well as its whole content.
    EXPECT_NE(file.find("G1100010100110011,Long\r\n[Zapper]\r\n# Living room\r\nGPROTO=1\r\nSENDPLS=550\r\nREPEAT=40\r\n"
                        "BITG= 1111\r\nBIT0= 01\r\nBIT1= 011\r\nGREPEAT=40\r\n\r\nG10,EMPTY\r\n\r\n[Template]"),
              std::string::npos)
        << file;
    // The stored index counts from 0 like the list, so 3 names Zapper.
    EXPECT_NE(file.find("PROTOCOL= 3\r\n"), std::string::npos);
}

TEST_F(ProtocolMenus, EditingRewritesTheParametersAndReloadsThem) {
    Run(
        [](Form1& w) {
            w.Protocol.UserSelect(2);  // RC5
            w.EditMenu.UserClick();
        },
        [this](NewProtocol& d) {
            d.SendPlsIn.UserType("889");
            bench.ui.AnswerMsgBox(ui::MsgBoxResult::Yes);
            d.CreateButton.UserClick();
        });
    EXPECT_EQ(selected, 2);
    // The engine must hold the new value without a new selection by the person; the file alone
    // would not show that.
    EXPECT_EQ(bench.engine.Protocol.SendPls, 889) << "the protocol was read again";
    EXPECT_EQ(commands, (Strings{"Standby", "Long"}));
    // The header, description and kind stand unchanged before the new pulse length, so the section
    // was rewritten in place.
    EXPECT_NE(bench.folder.ReadConfig().find("[RC5]\r\n# RC5 TV\r\nGPROTO=2\r\nSENDPLS=889\r\n"), std::string::npos);
    EXPECT_TRUE(after.visible && after.enabled);
}

TEST_F(ProtocolMenus, CancelLeavesFileAndSelectionAsTheyWere) {
    Run(
        [](Form1& w) {
            w.Protocol.UserSelect(1);
            w.FileNewMenu.UserClick();
        },
        [](NewProtocol& d) {
            // A change is made in the editor first, so that Cancel has something to discard.
            d.GProtoIn.UserSelect(3);  // Custom
            d.CancelButton.UserClick();
        });
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(commands, (Strings{"EMPTY"}));
    EXPECT_TRUE(after.visible && after.enabled);
    // The whole text is compared: the fixture with only the number after PROTOCOL= replaced by 1.
    EXPECT_EQ(bench.folder.ReadConfig(), testing::WithProtocolIndex(LibraryText("before"), 1))
        << "only the closing save, with the selected index";
}

TEST_F(ProtocolMenus, TemplateAndRecordedAreNotEdited) {
    Run([](Form1& w) {
        w.Protocol.UserSelect(3);
        w.EditMenu.UserClick();
        w.ProtoDeleteMenu.UserClick();
        w.Protocol.UserSelect(4);
        w.EditMenu.UserClick();
    });
    // Three refusals in the order of the clicks: edit and delete on Template, then edit on
    // Recorded.
    EXPECT_EQ(testing::PromptsOf(bench.ui),
              (Strings{"The Template protocol cannot be edited", "The Template protocol cannot be deleted",
                       "Recorded is a virtual protocol used to test new commands before save."}));
    EXPECT_EQ(entries.size(), 5u);
}

TEST_F(ProtocolMenus, DeletingAProtocolSelectsTheFirstEntry) {
    Run([this](Form1& w) {
        w.Protocol.UserSelect(2);
        bench.ui.AnswerMsgBox(ui::MsgBoxResult::Yes);
        w.ProtoDeleteMenu.UserClick();
    });
    EXPECT_EQ(testing::PromptsOf(bench.ui),
              (Strings{"Do you want to delete the protocol RC5 from the current configuration file?"}));
    EXPECT_EQ(entries, (Strings{"NEC", "LEARN", "Template", "Recorded"}));
    // RC5 was entry 2; after the deletion the selection goes to entry 0, not to Template, which
    // has moved up to 2.
    EXPECT_EQ(selected, 0);
    // These are NEC's commands, so the command list followed the new selection.
    EXPECT_EQ(commands, (Strings{"Power", "VolUp"}));
    EXPECT_EQ(bench.folder.ReadConfig().find("[RC5]"), std::string::npos);
}

TEST_F(ProtocolMenus, ANewProtocolFromARecordingTakesItsKindAndPulseLength) {
    std::string kind;
    std::string sendPls;
    std::string repeat;
    Run(
        [this](Form1& w) {
            w.Protocol.UserSelect(4);  // Recorded
            // One recording is not enough: the same frame has to arrive a second time before the
            // code box turns green.
            for (int press = 0; press < 2; ++press) {
                // The signal is placed 30 ms ahead on the virtual clock, so it must be set up
                // before the Record click that waits for it.
                bench.PressSoon(SonyFrame("000000010000"));
                w.RecButton.UserClick();
                bench.sim.AdvanceMicros(500000);
            }
            // A failure here leaves only this lambda; Run still finishes and then reports the
            // editor's script as unused.
            ASSERT_EQ(w.CodeStr.BackColor(), ui::kGreen);
            w.FileNewMenu.UserClick();
        },
        [&](NewProtocol& d) {
            kind = d.GProtoIn.Text();
            sendPls = d.SendPlsIn.Text();
            repeat = d.RepeatIn.Text();
            d.CancelButton.UserClick();
        });
    EXPECT_EQ(kind, "SONY");
    // 550 is the unit SonyFrame builds its durations from, so the editor took it from the
    // recording.
    EXPECT_EQ(sendPls, "550");
    EXPECT_EQ(repeat, "40");
    EXPECT_EQ(selected, 4) << "Cancel keeps Recorded";
    EXPECT_TRUE(after.visible && after.enabled);
}

}  // namespace
}  // namespace zent::manager
