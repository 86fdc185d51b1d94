// The protocol editor opening: the boxes seeded from [Template], from the protocol being
// edited or from the recording on show, the defaults each kind fills in, the refusals of the
// menu, a configuration the dialog cannot be filled from, and the manager window stepping
// aside while the dialog is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/NewProtocolSession.h"

namespace zent::manager::testing {
namespace {

using ui::MsgBoxResult;
// Found by argument lookup for the cases of this namespace.
using zent::manager::testing::PrintTo;

// A copy of what the editor shows, taken while the dialog is open and compared after it has
// closed. The expected values in the tests are positional, so a member added or moved here shifts
// every brace list below.
struct Boxes {
    std::string name, description;
    int kind;
    std::string sendPls, repeat, bitG, bit0, bit1, gRepeat;
    // Compares member by member, so one differing box is enough to fail a whole expectation.
    bool operator==(const Boxes&) const = default;
};

// Lets a failed EXPECT_EQ print both sets of boxes as readable text, with empty boxes showing as
// nothing between two bars.
std::ostream& operator<<(std::ostream& out, const Boxes& b) {
    return out << b.name << " | " << b.description << " | " << b.kind << " | " << b.sendPls << " | "
               << b.repeat << " | " << b.bitG << " | " << b.bit0 << " | " << b.bit1 << " | " << b.gRepeat;
}

// The order of the initialisers must follow the members of Boxes. The kind is kept as a list
// index, so -1 means that no kind is chosen.
Boxes BoxesOf(const NewProtocol& d) {
    return {d.CProtIn.Text(),  d.ProtDesc.Text(), d.GProtoIn.ListIndex(), d.SendPlsIn.Text(),
            d.RepeatIn.Text(), d.BitGIn.Text(),   d.Bit0In.Text(),        d.Bit1In.Text(),
            d.GRepeatIn.Text()};
}

std::vector<std::string> Items(const ui::ListControl& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.ListCount(); ++i) items.push_back(list.List(i));
    return items;
}

// Kind 3 on its own would fill in 550 and 50. Seeing 500 and 60 shows that selecting the kind
// while the dialog is seeded does not overwrite the template's values.
TEST(NewProtocolOpening, NewProtocolIsSeededFromTheTemplateWhoseValuesWinOverItsKind) {
    Session s;
    Boxes seen;
    // Starts with the value the test must not end with, so a callback that did not run would fail
    // the check below.
    bool nameLocked = true;
    std::vector<std::string> kinds;
    s.RunNew([&](NewProtocol& d) {
        seen = BoxesOf(d);
        nameLocked = d.CProtIn.Locked();
        kinds = Items(d.GProtoIn);
        Press(d.CancelButton);
    });
    EXPECT_EQ(s.dialog->Caption(), "Protocol Parameters");
    // The order matters as much as the names, because the kind is compared as an index into this
    // list: 3 is Custom.
    EXPECT_EQ(kinds, (std::vector<std::string>{"NEC", "SONY", "RC5", "Custom", "RC6"}));
    // Template: GPROTO=3, 500, 60, "11110000", "10", "1100", 1; description cleared.
    EXPECT_EQ(seen, (Boxes{"NewProtocol", "", 3, "500", "60", "11110000", "10", "1100", "1"}));
    EXPECT_FALSE(nameLocked);
    EXPECT_EQ(s.dialog->ProtocolEditMode(), kNewProtocolMode);
    // Entry 1 is the manager's selection when a session starts, the one that the edit test below
    // opens as SONY.
    EXPECT_EQ(s.dialog->SavedProtocolIndex(), 1);
    EXPECT_TRUE(s.Messages().empty());
}

TEST(NewProtocolOpening, EditShowsTheSelectedProtocolWithItsNameFixed) {
    Session s;
    // Set before the dialog opens, so that the last check can tell whether reading the SONY
    // section wrote to the engine.
    s.engine.GenericKind = engine::kFamilyBiphase;  // as a recording left it
    Boxes seen;
    bool typedOverName = true;
    s.RunEdit([&](NewProtocol& d) {
        seen = BoxesOf(d);
        // UserType reports whether the typing was accepted, and a locked box must refuse it.
        typedOverName = d.CProtIn.UserType("Other");
        Press(d.CancelButton);
    });
    EXPECT_EQ(seen, (Boxes{"SONY", "Sony TV", 1, "600", "45", "1111", "01", "011", "45"}));
    EXPECT_FALSE(typedOverName);
    EXPECT_EQ(s.dialog->ProtocolEditMode(), kEditProtocolMode);
    EXPECT_EQ(s.engine.CurrentProtocol, "SONY");
    // Reading the section for the boxes leaves the engine's generic kind alone.
    EXPECT_EQ(s.engine.GenericKind, engine::kFamilyBiphase);
}

TEST(NewProtocolOpening, EachKindFillsItsDefaultsAndCustomTakesNecs) {
    struct Case {
        int kind;
        Boxes expected;
    };
    // Custom's row equals NEC's except for the kind. SONY repeats its 40 in the last box, and RC5
    // expects an empty third pattern box, which has to be cleared rather than skipped.
    const Case cases[] = {
        {0, {"NewProtocol", "", 0, "550", "50", "111111111111111100000000", "10", "1000", "1"}},
        {1, {"NewProtocol", "", 1, "550", "40", "1111", "01", "011", "40"}},
        {2, {"NewProtocol", "", 2, "850", "150", "", "10", "01", "0"}},
        {3, {"NewProtocol", "", 3, "550", "50", "111111111111111100000000", "10", "1000", "1"}},
    };
    Session s;
    std::vector<Boxes> seen;
    s.RunNew([&](NewProtocol& d) {
        for (const Case& c : cases) {
            // Neither "1" here nor "0" below is a default of any kind, so a box that the choice
            // fails to fill stands out.
            Type(d.SendPlsIn, "1");  // the person's own values go
            Type(d.BitGIn, "0");
            // All four choices happen in one dialog, so each kind must also replace what the
            // previous one left. The template opens on 3, which makes 0 a real change.
            Choose(d.GProtoIn, c.kind);
            seen.push_back(BoxesOf(d));
        }
        Press(d.CancelButton);
    });
    // Stops here on a mismatch: an empty list would let the loop below pass without checking
    // anything, and a longer one would index past the cases.
    ASSERT_EQ(seen.size(), std::size(cases));
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cases[i].expected) << "kind " << i;
}

// One family as the engine holds it and what the dialog should show. The two repeat texts are
// expected in the boxes only, while the three patterns are expected in the boxes and bitG in the
// engine too.
struct RecordingCase {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char* what;
    std::int16_t family;
    int kind;
    std::string repeatBox, bitG, bit0, bit1, gRepeatBox;
};

class NewProtocolFromRecording : public ::testing::TestWithParam<RecordingCase> {};

TEST_P(NewProtocolFromRecording, TakesTheFamilyAndPulseLength) {
    const RecordingCase& c = GetParam();
    Session s;
    s.manager->Protocol.SetListIndex(3);  // Recorded
    // The third field is the repeat answer, the fourth the sync and the fifth the pulse length. "
    // y " still counts as yes despite its blanks and lower case, giving a repeat of 50.
    s.manager->recording = {"G101010010000", "12", " y ", "1", "605"};
    s.engine.GenericKind = c.family;
    // These patterns differ from the defaults of every family, so the Unknown and OtherValue rows
    // can show that they were left alone.
    s.engine.Protocol.BitG = "111";  // the patterns of the protocol used last
    s.engine.Protocol.Bit0 = "100";
    s.engine.Protocol.Bit1 = "110";
    // Read after the selection above, so that only selections made by opening and cancelling could
    // change it.
    const int selectionsBefore = s.manager->protocolSelections;
    Boxes seen;
    s.RunNew([&](NewProtocol& d) {
        seen = BoxesOf(d);
        Press(d.CancelButton);
    });
    // Name and description are expected empty, unlike the "NewProtocol" that the template gives.
    EXPECT_EQ(seen, (Boxes{"", "", c.kind, "605", c.repeatBox, c.bitG, c.bit0, c.bit1, c.gRepeatBox}));
    // The recording's repetition values stay in the engine.
    EXPECT_EQ(s.engine.Protocol.Repeat, 50);
    // For Sony the box shows 40 while the engine keeps 1, the value that sync "1" gave.
    EXPECT_EQ(s.engine.Protocol.GRepeat, 1);
    EXPECT_EQ(s.engine.Protocol.BitG, c.bitG);
    // Cancel on Recorded selects nothing again.
    EXPECT_EQ(s.manager->protocolSelections, selectionsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Families, NewProtocolFromRecording,
    ::testing::Values(
        RecordingCase{"Nec", 0, 0, "50", "111111111111111100000000", "10", "1000", "1"},
        RecordingCase{"Sony", 1, 1, "40", "1111", "01", "011", "40"},
        RecordingCase{"Rc5", 2, 2, "90", "", "10", "01", "0"},
        // Unknown: Custom's defaults in the boxes, the patterns as the engine had them.
        RecordingCase{"Unknown", 99, 3, "50", "111", "100", "110", "1"},
        RecordingCase{"OtherValue", 7, -1, "", "111", "100", "110", ""}),
    [](const auto& info) { return std::string(info.param.what); });

// Only a yes gives a repeat of 50; "N" and an empty answer give 0. Sync "0" gives 0, while "2" and
// an empty sync both give 50.
TEST(NewProtocolOpening, RecordingValuesOfTheSyncAndRepeatLabels) {
    struct Case {
        const char* repeat;
        const char* sync;
        std::int16_t repeatValue, gRepeatValue;
    };
    for (const Case& c : {Case{"N", "0", 0, 0}, Case{"Y", "2", 50, 50}, Case{"", "", 0, 50}}) {
        // A fresh session for each case keeps the previous case's engine values from passing as
        // this one's.
        Session s;
        s.manager->Protocol.SetListIndex(3);
        s.manager->recording = {"G1010", "4", c.repeat, c.sync, "550"};
        s.RunNew([](NewProtocol& d) { Press(d.CancelButton); });
        EXPECT_EQ(s.engine.Protocol.Repeat, c.repeatValue) << c.repeat;
        EXPECT_EQ(s.engine.Protocol.GRepeat, c.gRepeatValue) << c.sync;
    }
}

// A code or second field of blanks alone counts as missing, even though the other fields are
// filled.
TEST(NewProtocolOpening, RecordedWithoutACompleteRecordingIsSeededFromTheTemplate) {
    for (const RecordingFields& fields :
         {RecordingFields{"  ", "12", "Y", "0", "605"}, RecordingFields{"G1010", " ", "Y", "0", "605"}}) {
        Session s;
        s.manager->Protocol.SetListIndex(3);
        s.manager->recording = fields;
        Boxes seen;
        s.RunNew([&](NewProtocol& d) {
            seen = BoxesOf(d);
            Press(d.CancelButton);
        });
        EXPECT_EQ(seen, (Boxes{"NewProtocol", "", 3, "500", "60", "11110000", "10", "1100", "1"}));
    }
}

TEST(NewProtocolOpening, TemplateAndRecordedCannotBeEdited) {
    struct Case {
        int entry;
        const char* message;
    };
    for (const Case& c : {Case{2, "The Template protocol cannot be edited"},
                          Case{3, "Recorded is a virtual protocol used to test new commands before save."}}) {
        Session s;
        s.manager->Protocol.SetListIndex(c.entry);
        // No callback is needed, as the refusal comes before any dialog is shown.
        s.RunEdit({});
        EXPECT_FALSE(s.DialogShown());
        EXPECT_EQ(s.Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(s.folder.ReadConfig(), BeforeText());
    }
}

// A configuration the boxes cannot be filled from: the message, the manager back with its
// selection, the dialog never shown.
struct BrokenCase {
    // The first occurrence of from is replaced by to, and edit picks which menu is then used.
    const char* what;
    std::string from;
    std::string to;
    bool edit;
};

class NewProtocolCannotOpen : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(NewProtocolCannotOpen, SaysSoAndBringsTheManagerBack) {
    const BrokenCase& c = GetParam();
    std::string config = BeforeText();
    // If from is not in the text, find returns npos and replace throws std::out_of_range, so a
    // changed fixture cannot quietly turn this into a test of an intact configuration.
    config.replace(config.find(c.from), c.from.size(), c.to);
    Session s(config);
    s.Run([&](NewProtocol& d) { c.edit ? d.EditProtocolMenu() : d.NewProtocolMenu(); });
    EXPECT_FALSE(s.DialogShown());
    EXPECT_EQ(s.Messages(),
              std::vector<std::string>{"Error in the configuration file\r\nThe Protocol Form can not be opened"});
    EXPECT_TRUE(s.managerAfter.visible);
    EXPECT_TRUE(s.managerAfter.enabled);
    EXPECT_TRUE(s.managerAfter.inModalSession);
    // The selection is back on the entry the session started with.
    EXPECT_EQ(s.manager->Protocol.ListIndex(), 1);
    EXPECT_FALSE(s.dialog->Loaded());
    // Failing to open must leave the file exactly as it was, broken part included.
    EXPECT_EQ(s.folder.ReadConfig(), config);
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, NewProtocolCannotOpen,
    ::testing::Values(BrokenCase{"NoTemplate", "[Template]", "[Tmpl]", false},
                      BrokenCase{"NoDescription", "# Template for new protocols", "Template", false},
                      BrokenCase{"GrepeatNotANumber", "GREPEAT=45", "GREPEAT=often", true},
                      BrokenCase{"KindOutsideTheList", "GPROTO=1", "GPROTO=7", true},
                      // The search for the last key runs off the end of the file.
                      BrokenCase{"TemplateWithoutGrepeat", "GREPEAT=1\r\n\r\nG10,EMPTY", "\r\nG10,EMPTY",
                                 false}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace zent::manager::testing
