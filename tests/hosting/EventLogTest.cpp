// The event log: every kind of entry, the cursor a client polls with, and the JSON it reads.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "zent/hosting/bus/EventLog.h"

namespace zent::hosting {
namespace {

// Uses the log on its own, with no bus to follow, so entries go straight in and take their time
// from the log's clock. The Add methods append numbered entries, After returns those whose number
// is greater than the cursor, and LogJson and DescribeEntry turn the entries into text. Capacity
// limits what is kept but never renumbers, so a client's cursor stays valid after old entries have
// gone.
host::DateTime FixedTime() { return {2026, 12, 23, 9, 5, 7}; }

TEST(EventLog, NumbersEntriesInOrderAndGivesWhatCameAfterACursor) {
    EventLog log(FixedTime);
    host::HalvaneEvent event;
    event.EventID = "TV-on";
    event.EventValue = std::string("SONY&Power");
    log.AddEvent(LogKind::InputEvent, event);
    log.AddFired("Amp-on", "host action for input event TV-on", 1);
    log.AddNote("monitoring started");
    EXPECT_EQ(log.LastSequence(), 3u);
    const auto later = log.After(1);
    // The cursor is exclusive: After(1) starts at entry 2, and After(3), the last number, gives
    // nothing.
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0].Sequence, 2u);
    EXPECT_EQ(later[0].EventID, "Amp-on");
    EXPECT_EQ(later[1].Value, "monitoring started");
    EXPECT_TRUE(log.After(3).empty());
    EXPECT_EQ(log.After(0).front().Time, "23-Dec-2026 09:05:07");
}

TEST(EventLog, KeepsOnlyTheNewestEntriesButGoesOnCounting) {
    EventLog log(FixedTime, 3);
    for (int i = 0; i < 5; ++i) log.AddNote("note " + std::to_string(i));
    const auto all = log.After(0);
    ASSERT_EQ(all.size(), 3u);
    // The texts count from 0 and the numbers from 1, so "note 4" is entry 5 and the oldest one
    // kept is entry 3, "note 2".
    EXPECT_EQ(all.front().Sequence, 3u);
    EXPECT_EQ(all.back().Value, "note 4");
    EXPECT_EQ(log.After(4).size(), 1u);
}

// A reload may change the size: a smaller one lets the oldest go at once, a larger one keeps more.
TEST(EventLog, ANewCapacityTakesEffectAtOnce) {
    EventLog log(FixedTime, 5);
    for (int i = 0; i < 5; ++i) log.AddNote("note " + std::to_string(i));
    log.SetCapacity(2);
    // Read before anything more is added, so the trimming must come from SetCapacity itself and
    // not from the next entry.
    auto kept = log.After(0);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept.front().Value, "note 3");
    log.SetCapacity(3);
    for (int i = 5; i < 9; ++i) log.AddNote("note " + std::to_string(i));
    kept = log.After(0);
    ASSERT_EQ(kept.size(), 3u);
    // Notes 5 to 8 take numbers 6 to 9, and the three places hold 7 to 9.
    EXPECT_EQ(kept.front().Sequence, 7u);
    EXPECT_EQ(kept.back().Value, "note 8");
}

TEST(EventLog, JsonCarriesEventsAndAllSixErrorFields) {
    EventLog log(FixedTime);
    host::HalvaneEvent event;
    event.EventID = "E1";
    event.EventValue = std::string("NEC&Mute");
    log.AddEvent(LogKind::InputEvent, event);
    // The values are filled in by position: detail, time, procedure, module, number, description.
    // Each is different, so a swapped field would show in the JSON below.
    host::HalvaneError error{"the detail", "23-Dec-2026 09:05:07", "OutputModifyEvent",
                             "OutputZent.Zent", 5, "Invalid key"};
    log.AddError(LogKind::OutputError, error);
    const auto json = nlohmann::json::parse(LogJson(log.After(0), log.LastSequence()));
    // The last number is passed to LogJson separately from the entries and gives the client its
    // next cursor.
    EXPECT_EQ(json["last"], 2);
    ASSERT_EQ(json["entries"].size(), 2u);
    EXPECT_EQ(json["entries"][0]["kind"], "input-event");
    EXPECT_EQ(json["entries"][0]["id"], "E1");
    EXPECT_EQ(json["entries"][0]["value"], "NEC&Mute");
    const auto& e = json["entries"][1]["error"];
    EXPECT_EQ(json["entries"][1]["kind"], "output-error");
    EXPECT_EQ(e["Detail"], "the detail");
    EXPECT_EQ(e["ErrorTime"], "23-Dec-2026 09:05:07");
    EXPECT_EQ(e["Procedure"], "OutputModifyEvent");
    EXPECT_EQ(e["ModuleName"], "OutputZent.Zent");
    EXPECT_EQ(e["Number"], 5);
    EXPECT_EQ(e["Description"], "Invalid key");
}

TEST(EventLog, TextThatIsNotUtf8StillGivesValidJson) {
    EventLog log(FixedTime);
    // In UTF-8 the byte E9 opens a three-byte sequence, so alone at the end of the text it is
    // invalid, and by default the JSON library throws when it writes such a string.
    log.AddNote(std::string("caf\xE9"));  // a Latin-1 text from a configuration file
    const std::string json = LogJson(log.After(0), log.LastSequence());
    EXPECT_TRUE(nlohmann::json::accept(json));
}

TEST(EventLog, DescribesAnErrorWithItsNumberTextAndSource) {
    EventLog log(FixedTime);
    log.AddError(LogKind::InputError, {"", "23-Dec-2026 09:05:07", "InputAddEvent",
                                       "InputZent.Zent", 457, "Key already in list"});
    // Two times appear, the entry's own stamp after the number and the error's inside the
    // brackets; they match here only because both inputs are the same. The empty detail adds
    // nothing to the line.
    EXPECT_EQ(DescribeEntry(log.After(0).front()),
              "#1 23-Dec-2026 09:05:07 input-error 457 Key already in list "
              "[InputZent.Zent InputAddEvent, 23-Dec-2026 09:05:07]");
}

}  // namespace
}  // namespace zent::hosting
