// The output control's command calls on a small configuration: the stored protocols without
// [Template], each command with its code, and the send with its status and line.
#include <gtest/gtest.h>

#include "ConfigFixture.h"
#include "zent/engine/SendStatus.h"
#include "zent/engine/ZentMod.h"
#include "zent/output/CommandCalls.h"
#include "zent/sim/SimKavrin.h"

namespace zent::output {
namespace {

class CommandCallsTest : public ::testing::Test {
protected:
    fixture::TempFolder folder;
    sim::SimKavrin driver;
    std::unique_ptr<engine::ZentMod> engine;
    std::unique_ptr<CommandCalls> calls;

    void Load(const fixture::GeneralKeys& keys = {}) {
        folder.WriteConfig(fixture::Config(keys));
        engine = std::make_unique<engine::ZentMod>(folder.Path(), driver);
        engine->LoadConfig();
        engine->ReadGeneralSettings();
        calls = std::make_unique<CommandCalls>(*engine);
    }
};

TEST_F(CommandCallsTest, ListsTheStoredProtocolsWithoutTheTemplate) {
    Load();
    const auto protocols = calls->StoredCommands();
    ASSERT_EQ(protocols.size(), 2u);
    EXPECT_EQ(protocols[0].Name, "NEC");
    EXPECT_EQ(protocols[0].Kind, 0);
    ASSERT_EQ(protocols[0].Commands.size(), 2u);
    EXPECT_EQ(protocols[0].Commands[0].Name, "Vol+");
    EXPECT_EQ(protocols[0].Commands[0].Code, "G00000000111111110001");
    EXPECT_EQ(protocols[1].Name, "SONY");
    EXPECT_EQ(protocols[1].Commands[1].Name, "Mute");
    EXPECT_EQ(protocols[1].Commands[1].Code, "G010010010000");
}

TEST_F(CommandCallsTest, SendsTheCountAndStopsAtTheFirstFailure) {
    Load();
    const host::SendOutcome sent = calls->SendStored("SONY", "Mute", 0, 3);
    EXPECT_EQ(sent.Status, 1);
    EXPECT_NE(sent.Line.find("Command sent successfully!"), std::string::npos);
    EXPECT_EQ(driver.Transmissions().size(), 3u);

    const host::SendOutcome missing = calls->SendStored("SONY", "Nothing", 0, 3);
    EXPECT_EQ(missing.Status, engine::kParameterError);
    EXPECT_EQ(driver.Transmissions().size(), 3u);  // nothing more went out

    // Counts below one send once; far above the bound, the bound.
    calls->SendStored("NEC", "Vol+", 0, 0);
    EXPECT_EQ(driver.Transmissions().size(), 4u);
    calls->SendStored("NEC", "Vol+", 0, kMostSendsPerCall + 50);
    EXPECT_EQ(driver.Transmissions().size(), 4u + kMostSendsPerCall);
}

TEST_F(CommandCallsTest, AZoneOutsideTheInterfacesIsAParameterErrorAndSendsNothing) {
    fixture::GeneralKeys keys;
    keys.zonbo = "1";
    Load(keys);
    for (const int zone : {-1, 9, 1000}) {
        const host::SendOutcome outcome = calls->SendStored("SONY", "Power", zone, 1);
        EXPECT_EQ(outcome.Status, engine::kParameterError) << zone;
        EXPECT_NE(outcome.Line.find("Last operation status: "), std::string::npos) << zone;
    }
    EXPECT_TRUE(driver.Transmissions().empty());
}

// The host's calls never throw back to it: a text past the 16-bit positions (here a section
// beyond them) overflows while it is searched, and the call says so instead.
TEST_F(CommandCallsTest, AFailureInsideTheEngineIsAnAnswerNotAnException) {
    Load();
    const std::size_t sony = engine->ConfigText.find("[SONY]");
    ASSERT_NE(sony, std::string::npos);
    engine->ConfigText.insert(sony, "[Filler]\r\n" + std::string(33'000, 'x') + "\r\n");
    host::SendOutcome outcome;
    EXPECT_NO_THROW(outcome = calls->SendStored("SONY", "Mute", 0, 1));
    EXPECT_NE(outcome.Status, 1) << outcome.Line;
    EXPECT_FALSE(outcome.Line.empty());
    std::vector<host::StoredProtocol> listed;
    EXPECT_NO_THROW(listed = calls->StoredCommands());
    EXPECT_TRUE(driver.Transmissions().empty());
}

TEST(SendStatusOfLine, EachStatusLineGivesItsCode) {
    sim::SimKavrin driver;
    fixture::TempFolder folder;
    engine::ZentMod engine(folder.Path(), driver);
    EXPECT_EQ(SendStatusOfLine(engine.StatusLine(engine::kSentOk)), 1);
    for (const std::int16_t code : {engine::kParameterError, engine::kSelectFirst,
                                    engine::kLoadFirst, engine::kZonboFailed})
        EXPECT_EQ(SendStatusOfLine(engine.StatusLine(code)), code) << code;
    // A zone line alone, a list line and anything else are no send's outcome.
    EXPECT_EQ(SendStatusOfLine(engine.StatusLine(engine::kZoneSent)), 0);
    EXPECT_EQ(SendStatusOfLine(engine.StatusLine(engine::kListLoaded)), 0);
    EXPECT_EQ(SendStatusOfLine(""), 0);
}

}  // namespace
}  // namespace zent::output
