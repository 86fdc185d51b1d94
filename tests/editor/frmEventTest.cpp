// The event editor in both plug-ins: what it lists and selects on opening, the automatic
// texts of a picked command, what OK writes into the record and what Cancel leaves alone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ConfigFixture.h"
#include "zent/editor/frmEvent.h"
#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace zent::editor {
namespace {

using events::clsZentEvent;
using fixture::GeneralKeys;
using ui::testing::ScriptedUi;
using Action = std::function<void(frmEvent&)>;

constexpr auto kInput = EditorFlavour::Input;
constexpr auto kOutput = EditorFlavour::Output;
// The mode numbers ShowMe takes. Adding opens with Enabled ticked and zone 0; editing fills the
// form from the record.
constexpr std::int32_t kAdd = 0;
constexpr std::int32_t kEdit = 1;

// Supplies the ending of the test names for the suites that have the flavour itself as parameter.
std::string NameOf(EditorFlavour flavour) { return flavour == kOutput ? "Output" : "Input"; }

// Copies the entries in the order shown, so one comparison checks their number, order and text.
std::vector<std::string> Items(const ui::ListControl& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.ListCount(); ++i) items.push_back(list.List(i));
    return items;
}

// One plug-in as its control's start-up leaves it: tovrel.cfg beside it, the text loaded
// and the settings read.
class Plugin {
public:
    // The file has to be written before LoadConfig, and the text loaded before the settings are
    // read. With std::nullopt none of the three steps runs, which leaves an engine without a
    // configuration.
    explicit Plugin(const std::optional<std::string>& config = fixture::Config()) {
        if (config) {
            folder.WriteConfig(*config);
            engine.LoadConfig();
            engine.ReadGeneralSettings();
        }
    }

    // Opens a new editor as the plug-in's add and modify calls do; the action is what the
    // person does while it is shown.
    bool ShowMe(EditorFlavour flavour, std::int32_t mode, clsZentEvent& record, Action action) {
        // The form is kept in a member, not a local variable, so that a test can still ask it for
        // OKFlag after ShowMe has returned. A further call replaces it with a new form.
        editor = ui::Make<frmEvent>(ui, engine, flavour);
        // The action has to be registered before ShowMe, because ShowMe returns only after the
        // dialog has been left.
        ui.OnModal<frmEvent>("frmEvent", std::move(action));
        const bool ok = editor->ShowMe(mode, record);
        // The text after << is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(ui.Problems().empty()) << ui.Problems().front();
        return ok;
    }

    // The order of these members matters. The engine is built from the folder's path and the
    // driver, so both come before it; the editor comes last and is destroyed first, while the ui
    // and the engine it was made with still exist.
    fixture::TempFolder folder;
    sim::SimKavrin driver;
    engine::ZentMod engine{folder.Path(), driver};
    ScriptedUi ui;
    std::unique_ptr<frmEvent> editor;
};

// The name and description differ from the automatic texts, which would be "Vol-" and "Vol- from
// NEC", so a test can tell which of the two a form shows. The event is disabled, the opposite of
// what add mode ticks.
clsZentEvent StoredEvent(const std::string& command = "NEC&Vol-", std::int16_t zone = 2) {
    return {"EV7", "Kitchen volume", "Quieter please", command, false, zone};
}

// ASSERT_TRUE returns only from this function: after a failed press the calling action goes on,
// with the failure recorded.
void Press(ui::CommandButton& button) { ASSERT_TRUE(button.UserClick()); }

// Parameters show by their case name in test output.
template <class Case>
    requires requires(const Case& c) { c.what; }
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

// --- design -------------------------------------------------------------------------------

TEST(frmEventDesign, ControlsShowTheirCaptionsAndTips) {
    Plugin plugin;
    // The form is made but not shown, so the checks read the design and not what opening fills in.
    auto form = ui::Make<frmEvent>(plugin.ui, plugin.engine, kInput);
    const std::pair<const char*, const char*> captions[] = {
        {"Frame1", "Event Details"}, {"Label1", "Event name:"},   {"Label2", "Event Description:"},
        {"EvtEnable", "Enabled"},    {"Frame2", "Infrared Command"}, {"Label3", "Protocol"},
        {"Label4", "Command"},       {"ZonboLabel", "Zonbo Zone"}, {"OKButton", "OK"},
        {"CancelButton", "Cancel"}};
    // The controls are looked up by name, so this also fixes the names.
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(form->Get<ui::CaptionedControl>(name).Caption(), caption) << name;
    EXPECT_EQ(form->EventName.ToolTipText(), "Enter a friendly name for the event");
    EXPECT_EQ(form->EventDescription.ToolTipText(), "Enter a short description of the event");
    // Compares addresses: the boxes must sit inside this form's own frames.
    EXPECT_EQ(form->EventName.Parent(), &form->Frame1);
    EXPECT_EQ(form->SendCmd.Parent(), &form->Frame2);
}

TEST(frmEventDesign, ThePictureIsTheOpeningPluginsImageBesideIt) {
    for (const auto& [flavour, file] : {std::pair{kOutput, "outzent-panel.png"},
                                        std::pair{kInput, "inzent-panel.png"}}) {
        Plugin plugin;
        auto form = ui::Make<frmEvent>(plugin.ui, plugin.engine, flavour);
        EXPECT_EQ(form->Picture1.Picture(), (plugin.folder.Path() / file).string());
        form->Show();
        // The path is checked again after the unload because a form's controls can lose what was
        // set at run time, and the picture must not.
        form->Unload();
        EXPECT_EQ(form->Picture1.Picture(), (plugin.folder.Path() / file).string())
            << "the picture is part of the design, kept over an unload";
    }
}

struct ZoneListDesign {
    std::string what;
    EditorFlavour flavour;
    std::string name;
    // The name this list has in the other plug-in; looking it up must find nothing.
    std::string otherName;
    std::string toolTip;
};

class ZoneListByFlavour : public ::testing::TestWithParam<ZoneListDesign> {};

TEST_P(ZoneListByFlavour, HasThePluginsNameAndTip) {
    Plugin plugin;
    auto form = ui::Make<frmEvent>(plugin.ui, plugin.engine, GetParam().flavour);
    // The address shows that the member and the name lead to the same control: shared code uses
    // ZoneList, while the name depends on the flavour.
    EXPECT_EQ(&form->Get<ui::ComboBox>(GetParam().name), &form->ZoneList);
    EXPECT_EQ(form->FindControl(GetParam().otherName), nullptr);
    EXPECT_EQ(form->ZoneList.ToolTipText(), GetParam().toolTip);
}

INSTANTIATE_TEST_SUITE_P(
    BothPlugins, ZoneListByFlavour,
    ::testing::Values(
        ZoneListDesign{"Input", kInput, "ZoneListBox", "ZoneNrListBox",
                       "Select Zonbo zone (1-8) or 0 if you want to disable Zonbo for this Event"},
        ZoneListDesign{"Output", kOutput, "ZoneNrListBox", "ZoneListBox", ""}),
    [](const auto& info) { return info.param.what; });

// --- lists on opening ------------------------------------------------------------------------

class EitherPlugin : public ::testing::TestWithParam<EditorFlavour> {};

INSTANTIATE_TEST_SUITE_P(BothPlugins, EitherPlugin, ::testing::Values(kInput, kOutput),
                         [](const auto& info) { return NameOf(info.param); });

TEST_P(EitherPlugin, ListsEveryProtocolWithTemplateAndTheZones) {
    Plugin plugin;
    clsZentEvent record;
    plugin.ShowMe(GetParam(), kAdd, record, [](frmEvent& form) {
        EXPECT_EQ(Items(form.Protocol), (std::vector<std::string>{"NEC", "SONY", "Template"}));
        // The list begins at 0, so an entry's index is also its zone number; other tests select
        // and compare zones by index.
        EXPECT_EQ(Items(form.ZoneList),
                  (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
        Press(form.CancelButton);
    });
}

TEST_P(EitherPlugin, EditOpensOnTheEventsProtocolAndCommand) {
    // The zone list works only with the interface switched on in the configuration, hence zonbo =
    // "1".
    Plugin plugin(fixture::Config({.zonbo = "1"}));
    clsZentEvent record = StoredEvent("NEC&Vol-", 2);
    plugin.ShowMe(GetParam(), kEdit, record, [](frmEvent& form) {
        EXPECT_EQ(form.Caption(), "Edit Existing Event");
        EXPECT_EQ(form.Protocol.Text(), "NEC");
        EXPECT_EQ(Items(form.SendCmd), (std::vector<std::string>{"Vol+", "Vol-"}));
        EXPECT_EQ(form.SendCmd.Text(), "Vol-");
        // Selecting the stored command on opening also writes the automatic texts, so the stored
        // ones have to be put in after that selection.
        EXPECT_EQ(form.EventName.Text(), "Kitchen volume") << "the stored texts replace the automatic ones";
        EXPECT_EQ(form.EventDescription.Text(), "Quieter please");
        EXPECT_EQ(form.EvtEnable.Value(), ui::kUnchecked);
        EXPECT_EQ(form.ZoneList.ListIndex(), 2);
        Press(form.CancelButton);
    });
}

struct MissingCommand {
    std::string what;
    // Protocol and command joined by '&', in the form in which a record stores them.
    std::string reference;
    std::string protocolShown;
    std::vector<std::string> commandsListed;
    std::string storedReference;
    // The plug-in's current protocol: only a protocol the dialog selects replaces it.
    std::string currentProtocolShown;
};

class EditOfAnEventWhoseCommandIsGone : public ::testing::TestWithParam<MissingCommand> {};

// An edit must open even if the configuration no longer has the event's command. What cannot be
// matched stays unselected, and OK then writes what the lists show: "NEC&Gone" becomes "NEC&", and
// "Ghost&Power" becomes "&" because without a protocol there are no commands to list.
TEST_P(EditOfAnEventWhoseCommandIsGone, OpensWithoutASelectionInTheMissingList) {
    Plugin plugin;
    clsZentEvent record = StoredEvent(GetParam().reference);
    EXPECT_TRUE(plugin.ShowMe(kInput, kEdit, record, [&](frmEvent& form) {
        EXPECT_EQ(form.Protocol.Text(), GetParam().protocolShown);
        EXPECT_EQ(Items(form.SendCmd), GetParam().commandsListed);
        EXPECT_EQ(form.SendCmd.ListIndex(), -1);
        // The name taken from the record is already the current protocol here, even one that is in
        // no list, such as "Ghost".
        EXPECT_EQ(plugin.engine.CurrentProtocol, GetParam().currentProtocolShown);
        Press(form.OKButton);
    }));
    EXPECT_EQ(record.IRCommand, GetParam().storedReference) << "the dialog checks nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditOfAnEventWhoseCommandIsGone,
    ::testing::Values(
        MissingCommand{"CommandGone", "NEC&Gone", "NEC", {"Vol+", "Vol-"}, "NEC&", "NEC"},
        MissingCommand{"ProtocolGone", "Ghost&Power", "", {}, "&", "Ghost"},
        // Letter case counts when the lists are matched.
        MissingCommand{"ProtocolInOtherCase", "nec&Vol-", "", {}, "&", "nec"}),
    [](const auto& info) { return info.param.what; });

// --- add mode --------------------------------------------------------------------------------

struct AddStart {
    std::string what;
    EditorFlavour flavour;
    std::string currentProtocol;  // left by an earlier send or lookup
    std::string currentCommand;
    std::string protocolShown;
    std::string commandShown;
    std::string name;
    std::string description;
    std::string currentProtocolAfter;
};

class AddMode : public ::testing::TestWithParam<AddStart> {};

TEST_P(AddMode, OpensAsThePluginWants) {
    const AddStart& c = GetParam();
    Plugin plugin;
    // Set by hand in place of an earlier send or lookup; both must be in place before ShowMe,
    // which reads them on opening.
    plugin.engine.CurrentProtocol = c.currentProtocol;
    plugin.engine.CurrentCommand = c.currentCommand;
    clsZentEvent record;
    plugin.ShowMe(c.flavour, kAdd, record, [&](frmEvent& form) {
        EXPECT_EQ(form.Caption(), "Add New Event");
        EXPECT_EQ(form.Protocol.Text(), c.protocolShown);
        EXPECT_EQ(form.SendCmd.Text(), c.commandShown);
        EXPECT_EQ(form.EventName.Text(), c.name);
        EXPECT_EQ(form.EventDescription.Text(), c.description);
        EXPECT_EQ(form.EvtEnable.Value(), ui::kChecked);
        EXPECT_EQ(form.ZoneList.ListIndex(), 0);
        EXPECT_EQ(plugin.engine.CurrentProtocol, c.currentProtocolAfter);
        Press(form.CancelButton);
    });
}

// The input editor ignores what the engine remembers: after SONY and Mute it still opens on the
// first protocol and first command, and fills in the texts for them. The output editor opens on
// the remembered pair, or on the first entries when there is none, leaves both texts empty and
// clears the current protocol.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddMode,
    ::testing::Values(
        AddStart{"InputFresh", kInput, "", "", "NEC", "Vol+", "Vol+", "Vol+ from NEC", "NEC"},
        AddStart{"InputAfterAReceivedCommand", kInput, "SONY", "Mute", "NEC", "Vol+", "Vol+",
                 "Vol+ from NEC", "NEC"},
        AddStart{"OutputFresh", kOutput, "", "", "NEC", "Vol+", "", "", ""},
        AddStart{"OutputAfterASend", kOutput, "SONY", "Mute", "SONY", "Mute", "", "", ""}),
    [](const auto& info) { return info.param.what; });

TEST(AddModeOutput, AnotherProtocolLeavesTheCommandUnchosenUntilPicked) {
    Plugin plugin;
    plugin.engine.CurrentProtocol = "SONY";
    plugin.engine.CurrentCommand = "Mute";
    clsZentEvent record;
    plugin.ShowMe(kOutput, kAdd, record, [](frmEvent& form) {
        // Index 0 is NEC. Its commands replace those of SONY, but none is selected and no texts
        // are written until the person picks one.
        ASSERT_TRUE(form.Protocol.UserSelect(0));
        EXPECT_EQ(Items(form.SendCmd), (std::vector<std::string>{"Vol+", "Vol-"}));
        EXPECT_EQ(form.SendCmd.ListIndex(), -1);
        EXPECT_EQ(form.EventName.Text(), "");
        Press(form.CancelButton);
    });
}

// --- picking a command ------------------------------------------------------------------------

struct Pick {
    std::string what;
    EditorFlavour flavour;
    std::optional<std::string> protocol;  // picked first, when given
    std::string command;
    std::string description;
    std::string reference;
};

class PickingACommand : public ::testing::TestWithParam<Pick> {};

// Finds the first exact match, with letter case counted, and gives -1 if there is none.
int IndexOf(const ui::ListControl& list, const std::string& text) {
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == text) return i;
    return -1;
}

TEST_P(PickingACommand, NamesAndDescribesTheEventAfterIt) {
    const Pick& c = GetParam();
    Plugin plugin;
    // The record starts disabled and with an ID, so the checks after OK show that Enabled comes
    // from the ticked box and that the ID is left alone.
    clsZentEvent record{"EV1", "", "", "", false, 0};
    EXPECT_TRUE(plugin.ShowMe(c.flavour, kAdd, record, [&](frmEvent& form) {
        if (c.protocol) {
            // The protocol goes first because picking it fills the command list from which the
            // next step selects.
            ASSERT_TRUE(form.Protocol.UserSelect(IndexOf(form.Protocol, *c.protocol)));
        }
        ASSERT_TRUE(form.SendCmd.UserSelect(IndexOf(form.SendCmd, c.command)));
        EXPECT_EQ(form.EventName.Text(), c.command);
        EXPECT_EQ(form.EventDescription.Text(), c.description);
        Press(form.OKButton);
    }));
    // The record is read after ShowMe has returned, so these checks cover what OK copied and not
    // just what the form showed.
    EXPECT_EQ(record.EventName, c.command);
    EXPECT_EQ(record.EventDescription, c.description);
    EXPECT_EQ(record.IRCommand, c.reference);
    EXPECT_TRUE(record.Enabled);
    EXPECT_EQ(record.EventID, "EV1");
    EXPECT_EQ(plugin.engine.CurrentCommand, c.command) << "the choice is the plug-in's current command";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickingACommand,
    ::testing::Values(Pick{"InputSonyPower", kInput, "SONY", "Power", "Power from SONY", "SONY&Power"},
                      Pick{"OutputSonyPower", kOutput, "SONY", "Power", "Power from SONY", "SONY&Power"},
                      // Add mode in the output plug-in forgets the current protocol name;
                      // the description still names the protocol on show.
                      Pick{"OutputFirstProtocolKept", kOutput, std::nullopt, "Vol-", "Vol- from NEC", "NEC&Vol-"},
                      Pick{"InputFirstProtocolKept", kInput, std::nullopt, "Vol-", "Vol- from NEC", "NEC&Vol-"}),
    [](const auto& info) { return info.param.what; });

// The texts are typed after the command is picked, since the pick overwrites both boxes. Index 1
// is SONY and its index 0 is Power, which gives "SONY&Power".
TEST_P(EitherPlugin, TypedTextsReplaceTheAutomaticOnes) {
    Plugin plugin;
    clsZentEvent record;
    EXPECT_TRUE(plugin.ShowMe(GetParam(), kAdd, record, [](frmEvent& form) {
        ASSERT_TRUE(form.Protocol.UserSelect(1));
        ASSERT_TRUE(form.SendCmd.UserSelect(0));
        ASSERT_TRUE(form.EventName.UserType("TV on"));
        ASSERT_TRUE(form.EventDescription.UserType(""));
        // Add mode opens with the box ticked, so one click clears it.
        ASSERT_TRUE(form.EvtEnable.UserClick());
        Press(form.OKButton);
    }));
    EXPECT_EQ(record.EventName, "TV on");
    EXPECT_EQ(record.EventDescription, "") << "an empty description is stored as it is";
    EXPECT_EQ(record.IRCommand, "SONY&Power");
    EXPECT_FALSE(record.Enabled);
}

// --- leaving -----------------------------------------------------------------------------------

struct Leaving {
    std::string what;
    EditorFlavour flavour;
    std::int32_t mode;
    // How the person leaves the form, run after the fields have been changed.
    std::function<void(frmEvent&)> leave;
};

class LeavingWithoutOk : public ::testing::TestWithParam<Leaving> {};

// Protocol, command, zone and name are all changed first; if the form wrote to the record before
// OK, one of the comparisons would show it.
TEST_P(LeavingWithoutOk, LeavesTheRecordUntouched) {
    Plugin plugin(fixture::Config({.zonbo = "1"}));
    clsZentEvent record = StoredEvent("NEC&Vol-", 4);
    // A copy is needed because ShowMe takes the record by reference and could change it.
    const clsZentEvent before = record;
    // GetParam is a static member, so the action can call it without capturing anything.
    const bool ok = plugin.ShowMe(GetParam().flavour, GetParam().mode, record, [](frmEvent& form) {
        ASSERT_TRUE(form.Protocol.UserSelect(1));
        ASSERT_TRUE(form.SendCmd.UserSelect(1));
        ASSERT_TRUE(form.ZoneList.UserSelect(7));
        ASSERT_TRUE(form.EventName.UserType("changed"));
        GetParam().leave(form);
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(plugin.editor->OKFlag());
    EXPECT_EQ(record.EventName, before.EventName);
    EXPECT_EQ(record.EventDescription, before.EventDescription);
    EXPECT_EQ(record.IRCommand, before.IRCommand);
    EXPECT_EQ(record.Enabled, before.Enabled);
    EXPECT_EQ(record.Zone, before.Zone);
}

const auto kCancel = [](frmEvent& form) { Press(form.CancelButton); };
// Unloads the form directly, without a button; it has to count as Cancel and leave OKFlag false.
const auto kCloseBox = [](frmEvent& form) { form.Unload(); };

INSTANTIATE_TEST_SUITE_P(
    Cases, LeavingWithoutOk,
    ::testing::Values(Leaving{"InputEditCancel", kInput, kEdit, kCancel},
                      Leaving{"OutputEditCancel", kOutput, kEdit, kCancel},
                      Leaving{"InputAddCancel", kInput, kAdd, kCancel},
                      Leaving{"OutputAddCancel", kOutput, kAdd, kCancel},
                      Leaving{"InputCloseBox", kInput, kEdit, kCloseBox},
                      Leaving{"OutputCloseBox", kOutput, kEdit, kCloseBox}),
    [](const auto& info) { return info.param.what; });

// --- the zone ----------------------------------------------------------------------------------

struct ZoneCase {
    std::string what;
    EditorFlavour flavour;
    std::string zonbo;  // ZONBO= in tovrel.cfg
    // Whether the list shows and whether its zone is stored are separate outcomes: with -1 the
    // input editor shows the list and still ignores the pick.
    bool listShown;
    std::int16_t zoneStored;
};

class OkWithTheZone : public ::testing::TestWithParam<ZoneCase> {};

// The person picks zone 3 when the list shows; the stored event had zone 5.
TEST_P(OkWithTheZone, WritesTheZoneOnlyWhenTheInterfaceIsPresent) {
    const ZoneCase& c = GetParam();
    Plugin plugin(fixture::Config({.zonbo = c.zonbo}));
    // Zone 5 differs from the 3 that is picked and from 0, so the stored number tells whether the
    // zone was picked, kept or cleared.
    clsZentEvent record = StoredEvent("SONY&Mute", 5);
    EXPECT_TRUE(plugin.ShowMe(c.flavour, kEdit, record, [&](frmEvent& form) {
        EXPECT_EQ(form.ZoneList.Visible(), c.listShown);
        EXPECT_EQ(form.ZonboLabel.Visible(), c.listShown);
        // A hidden list is left alone. In the output case with -1 it still holds the 5 it opened
        // with, and OK writes that back.
        if (c.listShown) {
            ASSERT_TRUE(form.ZoneList.UserSelect(3));
        }
        Press(form.OKButton);
    }));
    EXPECT_EQ(record.Zone, c.zoneStored);
    // The other fields pass through the form unchanged, whatever happens to the zone.
    EXPECT_EQ(record.IRCommand, "SONY&Mute");
    EXPECT_EQ(record.EventName, "Kitchen volume");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OkWithTheZone,
    ::testing::Values(ZoneCase{"OutputWithZonbo", kOutput, "1", true, 3},
                      ZoneCase{"OutputWithoutZonboWritesZero", kOutput, "0", false, 0},
                      // Hidden below 1, but any value other than 0 counts as present.
                      ZoneCase{"OutputNegativeKeepsTheListedZone", kOutput, "-1", false, 5},
                      ZoneCase{"InputWithZonbo", kInput, "1", true, 3},
                      ZoneCase{"InputZoneKeptInZonbo", kInput, "6", true, 3},
                      ZoneCase{"InputWithoutZonboKeepsTheZone", kInput, "0", false, 5},
                      // Shown for any value but 0, present only above 0.
                      ZoneCase{"InputNegativeKeepsTheZone", kInput, "-1", true, 5}),
    [](const auto& info) { return info.param.what; });

TEST(AddModeOutput, ZoneStartsAtZeroWithTheInterface) {
    Plugin plugin(fixture::Config({.zonbo = "1"}));
    // The record brings zone 6, but add mode starts its list at 0, and OK writes that 0 over it.
    clsZentEvent record{"EV2", "", "", "", false, 6};
    EXPECT_TRUE(plugin.ShowMe(kOutput, kAdd, record, [](frmEvent& form) {
        EXPECT_TRUE(form.ZoneList.Visible());
        Press(form.OKButton);
    }));
    EXPECT_EQ(record.Zone, 0);
    // Nothing was picked: the reference comes from the first protocol and first command, which the
    // form selected on opening.
    EXPECT_EQ(record.IRCommand, "NEC&Vol+");
}

// --- the configuration text ----------------------------------------------------------------

struct NoCommands {
    std::string what;
    EditorFlavour flavour;
    // The text of the configuration file, or std::nullopt for no file at all.
    std::optional<std::string> file;
};

class WithoutUsableConfiguration : public ::testing::TestWithParam<NoCommands> {};

// Without a general section the lists stay empty, even when the text has a protocol with commands.
// OK does not check this: it joins two empty selections around the '&' and replaces the "NEC&Vol-"
// the record came with.
TEST_P(WithoutUsableConfiguration, ListsNothingAndStoresABareAmpersand) {
    Plugin plugin(GetParam().file);
    clsZentEvent record = StoredEvent();
    EXPECT_TRUE(plugin.ShowMe(GetParam().flavour, kAdd, record, [](frmEvent& form) {
        EXPECT_EQ(form.Protocol.ListCount(), 0);
        EXPECT_EQ(form.SendCmd.ListCount(), 0);
        Press(form.OKButton);
    }));
    EXPECT_EQ(record.IRCommand, "&");
}

// Holds a complete NEC section, so the empty lists come from the missing general section and not
// from a lack of commands.
const std::string kNoGeneral = fixture::ProtocolSection("NEC", "G0101,Vol+\r\n") + "[END]\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, WithoutUsableConfiguration,
    ::testing::Values(NoCommands{"InputNoFile", kInput, std::nullopt},
                      NoCommands{"OutputNoFile", kOutput, std::nullopt},
                      NoCommands{"InputNoGeneral", kInput, kNoGeneral},
                      NoCommands{"OutputNoGeneral", kOutput, kNoGeneral}),
    [](const auto& info) { return info.param.what; });

struct Freshness {
    std::string what;
    EditorFlavour flavour;
    // The protocols listed on opening, which tell the two texts apart: the older one has NEC
    // alone.
    std::vector<std::string> listed;
};

class ConfigurationOnOpening : public ::testing::TestWithParam<Freshness> {};

// The other plug-in rewrote tovrel.cfg (SONY added) after this one loaded it.
TEST_P(ConfigurationOnOpening, OutputReadsTheFileAfreshInputKeepsItsText) {
    const std::string older = fixture::GeneralSection({}) +
                              fixture::ProtocolSection("NEC", "G0101,Vol+\r\n") + "[END]\r\n";
    // The constructor loads the older text into the engine. The file is replaced only afterwards,
    // and the test does not load it again, so a longer list can come only from the editor reading
    // the file itself.
    Plugin plugin(older);
    plugin.folder.WriteConfig(fixture::Config());
    clsZentEvent record;
    plugin.ShowMe(GetParam().flavour, kAdd, record, [](frmEvent& form) {
        EXPECT_EQ(Items(form.Protocol), GetParam().listed);
        Press(form.CancelButton);
    });
}

INSTANTIATE_TEST_SUITE_P(
    BothPlugins, ConfigurationOnOpening,
    ::testing::Values(Freshness{"Input", kInput, {"NEC"}},
                      Freshness{"Output", kOutput, {"NEC", "SONY", "Template"}}),
    [](const auto& info) { return info.param.what; });

}  // namespace
}  // namespace zent::editor
