// Log lines for the journal: which stream JOURNAL_STREAM names, each line's priority, and no
// time stamp of the host's own; the console keeps its lines as a person reads them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "ConfigFixture.h"
#include "zent/hosting/bus/EventLog.h"
#include "zent/hosting/bus/JournalLines.h"

namespace zent::hosting {
namespace {

TEST(JournalStream, IsNamedByDeviceAndInode) {
    struct Case {
        std::string Value;
        bool Names;
    };
    const Case cases[] = {
        {"2049:131", true},   {"2049:132", false}, {"2050:131", false}, {"2049:", false},
        {":131", false},      {"2049", false},     {"", false},         {"2049:131x", false},
        {"-2049:131", false}, {"2049:131:7", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NamesJournalStream(c.Value, 2049, 131), c.Names) << "'" << c.Value << "'";
}

TEST(JournalStream, IsTheOpenStreamWithThatDeviceAndInode) {
    fixture::TempFolder folder;
    const std::string file = (folder.Path() / "out").string();
    FILE* stream = std::fopen(file.c_str(), "w");
    ASSERT_NE(stream, nullptr);
    struct stat status {};
    ASSERT_EQ(fstat(fileno(stream), &status), 0);
    const std::string named = std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
    EXPECT_TRUE(IsJournalStream(fileno(stream), {{"JOURNAL_STREAM", named}}));
    // A program started by systemd may hand its streams on: another file is not the journal.
    EXPECT_FALSE(IsJournalStream(fileno(stream), {{"JOURNAL_STREAM", named + "0"}}));
    EXPECT_FALSE(IsJournalStream(fileno(stream), {}));
    std::fclose(stream);
}

TEST(JournalLine, CarriesThePriorityOnEveryLineOnlyForTheJournal) {
    EXPECT_EQ(JournalLine(LogPriority::Error, "zent-host: no port", true), "<3>zent-host: no port");
    EXPECT_EQ(JournalLine(LogPriority::Warning, "first\nsecond", true), "<4>first\n<4>second");
    EXPECT_EQ(JournalLine(LogPriority::Info, "first\nsecond", false), "first\nsecond");
}

TEST(JournalLine, GivesEachLogEntryItsPriorityAndNoTimeOfItsOwn) {
    EventLog log([] { return host::DateTime{2026, 12, 25, 8, 30, 0}; });
    host::HalvaneEvent event;
    event.EventID = "tv";
    event.EventValue = std::string("SONY&Power");
    log.AddEvent(LogKind::InputEvent, event);
    log.AddError(LogKind::OutputError, {"", "24-Dec-2026 23:59:00", "OutputFireOutputActions",
                                        "OutputZent.Zent", 7, "Database locked"});
    log.AddFired("amp", "", 0);
    log.AddFired("amp", "", 1);
    log.AddNote("InputZent.Zent is not running", LogPriority::Warning);
    log.AddNote("monitoring started");
    const std::vector<std::string> expected = {
        "<6>#1 input-event tv = SONY&Power",
        // The error's own time is one of its fields, not a time stamp of the log.
        "<3>#2 output-error 7 Database locked "
        "[OutputZent.Zent OutputFireOutputActions, 24-Dec-2026 23:59:00]",
        "<4>#3 fired output event amp (result 0)",
        "<6>#4 fired output event amp (result 1)",
        "<4>#5 InputZent.Zent is not running",
        "<6>#6 monitoring started",
    };
    const auto entries = log.After(0);
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(ConsoleLine(entries[i], true), expected[i]);
        EXPECT_EQ(ConsoleLine(entries[i], false), DescribeEntry(entries[i]));
    }
    EXPECT_EQ(ConsoleLine(entries.back(), false), "#6 25-Dec-2026 08:30:00 monitoring started");
}

}  // namespace
}  // namespace zent::hosting
