// Learning a key through the host's calls: the monitor paused while the learn listens, the
// press judged as the recording view judges it, the code stored with the manager's checks,
// and the monitor back as it was however the learn ended.
#include <gtest/gtest.h>

#include <chrono>

#include "../manager/ManagerBench.h"
#include "InputBench.h"
#include "zent/engine/ConfigText.h"

namespace zent::input {
namespace {

using host::LearnPhase;
using std::chrono::milliseconds;
using testing::InputBench;
using testing::Mapping;
using testing::QuietKeys;
using testing::TestConfig;

// Sony codes: the timing analysis reads them alike at every sampling phase.
constexpr const char* kSonyNew = "110010010000";
constexpr const char* kSonyPower = "101010010000";
constexpr milliseconds kLong{60'000};

class KeyLearningTest : public ::testing::Test {
protected:
    void SetUp() override {
        bench.WriteConfig(TestConfig(QuietKeys()));
        bench.StoreEvent(Mapping("1", "SONY&Power"));
        bench.Start();
        learn = bench.Control->Learning();
        ASSERT_NE(learn, nullptr);
    }

    ui::Timer& LearnTimer() { return bench.Control->StatusPanel().LearnTimer; }

    // Ticks the host's timers until the learn stops listening or the signal is long over.
    host::LearnState TickUntilLearnt() {
        for (int i = 0; i < 2000 && learn->LearnStatus().Phase == LearnPhase::Listening; ++i)
            bench.TickOnce();
        return learn->LearnStatus();
    }

    // The remote sends its frame with repetitions: one press validates a new code. The press
    // starts between two looks at the receiver, so its first frame is caught late.
    host::LearnState LearnPress(const char* bits) {
        learn->StartLearn(kLong);
        bench.Press("SONY", bits);
        return TickUntilLearnt();
    }
    // A remote that sends one frame per press, starting as the receiver is looked at.
    host::LearnState LearnOneFrame(const char* bits) {
        learn->StartLearn(kLong);
        EXPECT_TRUE(bench.Sim.PutSignal(manager::testing::SonyFrame(bits), bench.Sim.NowMicros()).Ok);
        return TickUntilLearnt();
    }

    InputBench bench;
    host::ILearnCalls* learn = nullptr;
};

TEST_F(KeyLearningTest, TheMonitorPausesWhileListeningAndAMappedPressRaisesNothing) {
    const host::LearnState started = learn->StartLearn(kLong);
    EXPECT_EQ(started.Phase, LearnPhase::Listening);
    EXPECT_EQ(started.Protocols, (std::vector<std::string>{"NEC", "SONY", "RC5", "QUICKREP"}));
    EXPECT_FALSE(bench.Timer1().Enabled());
    EXPECT_TRUE(LearnTimer().Enabled());
    bench.Press("SONY", kSonyPower);
    const host::LearnState learnt = TickUntilLearnt();
    ASSERT_EQ(learnt.Phase, LearnPhase::Captured);
    EXPECT_TRUE(bench.Host.Events.empty()) << "the learn had the receiver";
    EXPECT_TRUE(learnt.Key.Known);
    EXPECT_EQ(learnt.Key.Protocol, "SONY");
    EXPECT_EQ(learnt.Key.Command, "Power");
    EXPECT_EQ(learnt.Key.Verdict, "Already stored as SONY&Power.");
    EXPECT_TRUE(bench.Timer1().Enabled());
    EXPECT_FALSE(LearnTimer().Enabled());
    // The monitor hears the next press again.
    bench.Press("SONY", kSonyPower);
    EXPECT_TRUE(bench.TickUntilRaised());
}

TEST_F(KeyLearningTest, ANewCodeSentOnceNeedsASecondPressAlikeAndIsThenStoredAndRecognised) {
    const host::LearnState first = LearnOneFrame(kSonyNew);
    ASSERT_EQ(first.Phase, LearnPhase::Captured);
    EXPECT_EQ(first.Key.Code, std::string("G") + kSonyNew);
    EXPECT_EQ(first.Key.FamilyName, "SONY");
    EXPECT_EQ(first.Key.BitCount, 12);
    EXPECT_FALSE(first.Key.Validated);
    EXPECT_EQ(first.Key.Verdict, "Not yet validated: press the key again.");
    EXPECT_NE(first.Key.Samples.find('1'), std::string::npos);
    EXPECT_EQ(learn->StoreLearned("SONY", "Mute").Message,
              "Press the key once more so its code can be checked, then store it.");

    const host::LearnState second = LearnOneFrame(kSonyNew);
    ASSERT_EQ(second.Phase, LearnPhase::Captured);
    EXPECT_TRUE(second.Key.Validated);
    EXPECT_EQ(second.Attempt, first.Attempt + 1);
    const host::LearnStoreResult stored = learn->StoreLearned("SONY", " Mute ");
    EXPECT_TRUE(stored.Stored) << stored.Message;
    EXPECT_NE(bench.Folder.ReadConfig().find(std::string("G") + kSonyNew + ",Mute\r\n"), std::string::npos);
    // Stored once: a second store of the same key asks for the next key.
    const host::LearnStoreResult twice = learn->StoreLearned("SONY", "Other");
    EXPECT_FALSE(twice.Stored);
    EXPECT_EQ(twice.Message, "This key is stored now. Learn the next key to store another.");

    const host::LearnState again = LearnPress(kSonyNew);
    EXPECT_TRUE(again.Key.Known);
    EXPECT_EQ(again.Key.Command, "Mute");
}

struct StoreCase {
    const char* protocol;
    const char* name;
    const char* message;
};

class LearnStoreRefusal : public KeyLearningTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(LearnStoreRefusal, GivesItsReasonAndLeavesTheFile) {
    ASSERT_TRUE(LearnPress(kSonyNew).Key.Validated);
    const std::string before = bench.Folder.ReadConfig();
    const host::LearnStoreResult result = learn->StoreLearned(GetParam().protocol, GetParam().name);
    EXPECT_FALSE(result.Stored);
    EXPECT_EQ(result.Message, GetParam().message);
    EXPECT_EQ(bench.Folder.ReadConfig(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LearnStoreRefusal,
    ::testing::Values(StoreCase{"SONY", "Power", "This command name is in use for the current protocol."},
                      StoreCase{"SONY", "power", "This command name is in use for the current protocol."},
                      StoreCase{"SONY", "Two words", "A name holds letters, digits, '-' and '_' only, no spaces."},
                      StoreCase{"SONY", "dot.ted", "A name holds letters, digits, '-' and '_' only, no spaces."},
                      StoreCase{"SONY", "  ", "Enter the name for the new command."},
                      StoreCase{"Template", "Mute", "This protocol is read-only."},
                      StoreCase{"Recorded", "Mute", "This is a virtual read-only protocol!"},
                      StoreCase{"Nowhere", "Mute", "There is no protocol named Nowhere."}));

TEST_F(KeyLearningTest, AKnownCodeIsRefusedWithTheNameItIsStoredUnder) {
    // Two equal sequences of a stored code leave the validation as it was.
    ASSERT_TRUE(LearnPress(kSonyPower).Key.Known);
    EXPECT_EQ(learn->StoreLearned("NEC", "Again").Message,
              "Press the key once more so its code can be checked, then store it.");
    ASSERT_TRUE(LearnOneFrame(kSonyPower).Key.Known);
    EXPECT_EQ(learn->StoreLearned("NEC", "Again").Message, "This code is stored already, as Power.");
}

TEST_F(KeyLearningTest, AStoreBeforeAnyLearnAsksForAKey) {
    const std::string before = bench.Folder.ReadConfig();
    const host::LearnStoreResult result = learn->StoreLearned("SONY", "Mute");
    EXPECT_FALSE(result.Stored);
    EXPECT_EQ(result.Message, "Learn a key first: start learning, then press the key on the remote.");
    EXPECT_EQ(bench.Folder.ReadConfig(), before);
}

TEST_F(KeyLearningTest, ATimeOutAndACancelBothLeaveTheMonitorAsItWas) {
    learn->StartLearn(milliseconds{0});
    bench.TickOnce();
    EXPECT_EQ(learn->LearnStatus().Phase, LearnPhase::TimedOut);
    EXPECT_EQ(learn->LearnStatus().Message, "No key press arrived in time.");
    EXPECT_TRUE(bench.Timer1().Enabled());
    EXPECT_FALSE(LearnTimer().Enabled());

    learn->StartLearn(kLong);
    bench.TickOnce();
    EXPECT_EQ(learn->CancelLearn().Phase, LearnPhase::Cancelled);
    EXPECT_TRUE(bench.Timer1().Enabled());
    bench.Press("SONY", kSonyPower);
    EXPECT_TRUE(bench.TickUntilRaised()) << "monitoring is back on";

    bench.Control->InputStopMonitoring();
    learn->StartLearn(kLong);
    bench.Control->InputStartMonitoring();
    EXPECT_FALSE(bench.Timer1().Enabled()) << "the learn keeps the receiver until it ends";
    learn->CancelLearn();
    EXPECT_TRUE(bench.Timer1().Enabled());
    bench.Control->InputStopMonitoring();
    learn->StartLearn(kLong);
    learn->CancelLearn();
    EXPECT_FALSE(bench.Timer1().Enabled()) << "monitoring was off and stays off";
}

TEST_F(KeyLearningTest, AStoreWhileListeningWaits) {
    learn->StartLearn(kLong);
    EXPECT_EQ(learn->StoreLearned("SONY", "Mute").Message,
              "Wait for the key press, or cancel the learn first.");
    learn->CancelLearn();
}

TEST_F(KeyLearningTest, ALearnAskedForWhileTheRemoteManagerIsOpenIsRefusedAndTouchesNothing) {
    host::LearnState during;
    bool monitorDuring = true;
    bench.OnManagerShown([&](engine::ZentMod&) {
        during = learn->StartLearn(kLong);
        monitorDuring = bench.Timer1().Enabled() || LearnTimer().Enabled();
    });
    bench.Control->InputCallMenuItem(0);
    EXPECT_EQ(during.Phase, LearnPhase::Refused);
    EXPECT_NE(during.Message.find("remote manager is open"), std::string::npos) << during.Message;
    EXPECT_FALSE(monitorDuring);  // neither the monitor nor a learn looked at the receiver
    EXPECT_TRUE(bench.Timer1().Enabled());  // the window closed: monitoring as before
    EXPECT_EQ(learn->StartLearn(kLong).Phase, LearnPhase::Listening);
}

// A text past the 16-bit positions overflows while its protocols are listed: the learn's
// calls say so instead of throwing back to the host.
TEST_F(KeyLearningTest, AFileTheEngineCannotListIsAnAnswerNotAnException) {
    engine::ZentMod& engine = bench.Control->Engine();
    const std::size_t sony = engine.ConfigText.find("[SONY]");
    ASSERT_NE(sony, std::string::npos);
    engine.ConfigText.insert(sony, "[Filler]\r\n" + std::string(33'000, 'x') + "\r\n");
    host::LearnState state;
    EXPECT_NO_THROW(state = learn->LearnStatus());
    EXPECT_TRUE(state.Protocols.empty());
    EXPECT_FALSE(state.Message.empty());
    EXPECT_NO_THROW(learn->CancelLearn());
    host::LearnStoreResult stored;
    EXPECT_NO_THROW(stored = learn->StoreLearned("SONY", "New"));
    EXPECT_FALSE(stored.Stored);
}

}  // namespace
}  // namespace zent::input
