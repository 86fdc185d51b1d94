// The input control on the simulated interface, as a host would have it: a configuration
// file and an event database in a temporary folder, the control made on them, the host's
// handlers recording what it raises, ScriptedUi ticking Timer1 by hand, and a remote whose
// commands are encoded the way the transmitter sends them.
#pragma once

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "../engine_decode/AirBench.h"
#include "ConfigFixture.h"
#include "zent/dbinit/EventDatabaseSetup.h"
#include "zent/events/Data.h"
#include "zent/events/EventTable.h"
#include "zent/input/Zent.h"
#include "zent/manager/RemoteManager.h"
#include "zent/sim/SimKavrin.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace zent::input::testing {

using engine::testing::kTestProtocols;
using events::clsZentEvent;

// What the host's handlers saw.
class RecordingHost : public host::IInputEventSink {
public:
    struct Raised {
        std::string EventID;
        std::string EventValue;
        bool operator==(const Raised&) const = default;
        friend void PrintTo(const Raised& r, std::ostream* os) {
            *os << "{" << r.EventID << ", " << r.EventValue << "}";
        }
    };

    void TriggerInputEvent(host::HalvaneEvent& objInputEvent) override {
        Events.push_back({objInputEvent.EventID, host::VariantText(objInputEvent.EventValue)});
        EventObjects.push_back(&objInputEvent);
        if (OnEvent) OnEvent(objInputEvent);
    }
    void TriggerInputErrorCondition(host::HalvaneError& objErr, bool& blnStopping) override {
        Errors.push_back(objErr);
        StoppingFlags.push_back(blnStopping);
    }

    std::vector<Raised> Events;
    std::vector<const host::HalvaneEvent*> EventObjects;
    std::vector<host::HalvaneError> Errors;
    std::vector<bool> StoppingFlags;
    std::function<void(host::HalvaneEvent&)> OnEvent;
};

// The remote manager as the tests see it: records the engine's state while it is shown and
// runs the test's change of it.
class FakeManager : public manager::RemoteManager {
public:
    struct Seen {
        bool TimerEnabled = false;
        std::int16_t PluginMode = 0;
    };
    FakeManager(engine::ZentMod& engine, std::function<void(engine::ZentMod&)> change,
                std::function<bool()> timerEnabled, std::vector<Seen>& shows)
        : m_engine(engine), m_change(std::move(change)), m_timerEnabled(std::move(timerEnabled)),
          m_shows(shows) {}
    void ShowModal() override {
        m_shows.push_back({m_timerEnabled(), m_engine.PluginMode});
        if (m_change) m_change(m_engine);
    }

private:
    engine::ZentMod& m_engine;
    std::function<void(engine::ZentMod&)> m_change;
    std::function<bool()> m_timerEnabled;
    std::vector<Seen>& m_shows;
};

// The configuration of the tests' remotes under the given [General] keys.
inline std::string TestConfig(const fixture::GeneralKeys& keys) {
    return fixture::GeneralSection(keys) + engine::testing::TestProtocolSections();
}

inline fixture::GeneralKeys QuietKeys() {
    fixture::GeneralKeys keys;
    keys.comPort = "3";
    keys.beepOn = "0";
    return keys;
}

inline clsZentEvent Mapping(std::string id, std::string command, bool enabled = true,
                            std::int16_t zone = 0) {
    return {id, "Event " + id, "Mapped to " + command, std::move(command), enabled, zone};
}

class InputBench {
public:
    static constexpr std::int64_t kTickMicros = 2000;

    InputBench() {
        dbinit::SetUpEventDatabase(Folder.Path() / events::kInputDatabaseFile);
        m_remote.Engine.ConfigText = RemoteProtocols();
    }

    // The remote's protocols: the tests' remotes, with NEC sending its frame once (a capture
    // that starts in its leader then holds the whole command).
    static std::string RemoteProtocols() {
        std::string text = kTestProtocols;
        const std::size_t nec = text.find("[NEC]");
        text.replace(text.find("REPEAT=50", nec), 9, "REPEAT=0");
        return text;
    }

    // --- before the control is made ---
    void WriteConfig(const std::string& text) { Folder.WriteConfig(text); }
    void StoreEvent(const clsZentEvent& record) {
        events::Data data(Folder.Path(), events::kInputDatabaseFile);
        data.Initialise();
        events::InsertEventRow(data.Connection(), record);
    }
    // What the remote manager window does to the engine while it is shown.
    void OnManagerShown(std::function<void(engine::ZentMod&)> change) {
        m_managerChange = std::move(change);
    }
    void WithoutManagerWindow() { m_noWindow = true; }

    // The host creates the control (its start-up runs), initialises it and, when asked,
    // starts monitoring.
    Zent& Create() {
        manager::RemoteManagerFactory factory;
        if (!m_noWindow) {
            factory = [this](engine::ZentMod& engine, ui::UiHost&) {
                return std::make_unique<FakeManager>(
                    engine, m_managerChange, [this] { return Timer1().Enabled(); }, ManagerShows);
            };
        }
        Control = std::make_unique<Zent>(ZentSetup{Sim, Ui, Folder.Path(), "http://127.0.0.1:8080",
                                                   Host, factory, [] {
                                                       return host::DateTime{2026, 12, 22, 15, 4, 5};
                                                   },
                                                   Received});
        return *Control;
    }
    Zent& Start() {
        Create();
        Control->InputInitialise(nullptr);
        Control->InputStartMonitoring();
        return *Control;
    }

    ui::Timer& Timer1() { return Control->StatusPanel().Timer1; }
    ui::ListView& Table() { return Control->StatusPanel().ListView1; }

    // --- the remote ---
    // The stored command pressed once, starting a little after now.
    void Press(const std::string& protocol, std::string bits, std::int64_t afterMicros = 700) {
        const std::vector<std::int32_t> signal = m_remote.Encode(protocol, bits);
        ASSERT_FALSE(signal.empty()) << protocol;
        ASSERT_TRUE(Sim.PutSignal(signal, Sim.NowMicros() + afterMicros).Ok);
        m_signalEnd = Sim.NowMicros() + afterMicros + engine::testing::TotalMicros(signal);
    }
    // The key held: its frame again every intervalMicros, frames times.
    void Hold(const std::string& protocol, std::string bits, std::int64_t intervalMicros,
              std::int64_t frames) {
        const std::vector<std::int32_t> frame = m_remote.Encode(protocol, bits);
        ASSERT_TRUE(Sim.PutHeldKey(frame, intervalMicros, frames, Sim.NowMicros() + 700).Ok);
        m_signalEnd = Sim.NowMicros() + 700 + intervalMicros * frames;
    }

    // --- time ---
    // One round of the host's timers, then 2 ms of time.
    void TickOnce() {
        Ui.TickAll();
        Sim.AdvanceMicros(kTickMicros);
    }
    // Ticks until a tick captured (it set the receiver's lines); false when none did before
    // the signal was over.
    bool TickUntilCapture() {
        while (Sim.NowMicros() <= m_signalEnd + kTickMicros) {
            const std::size_t before = Sim.LineLog().size();
            Ui.TickAll();
            const std::vector<sim::LineCall> log = Sim.LineLog();
            for (std::size_t i = before; i < log.size(); ++i)
                if (log[i].Name == "RTS") return true;
            Sim.AdvanceMicros(kTickMicros);
        }
        return false;
    }
    // Ticks until a tick raised an event; false when none did before the signal was over.
    bool TickUntilRaised() {
        const std::size_t before = Host.Events.size();
        while (Sim.NowMicros() <= m_signalEnd + kTickMicros) {
            TickOnce();
            if (Host.Events.size() > before) return true;
        }
        return false;
    }
    // Ticks until the signal is over and the line idle again.
    void TickThroughSignal() {
        while (Sim.NowMicros() <= m_signalEnd + kTickMicros) TickOnce();
    }

    std::vector<std::int32_t> BeepFrequencies() const {
        std::vector<std::int32_t> frequencies;
        for (const sim::Beep& beep : Sim.Beeps()) frequencies.push_back(beep.FrequencyHz);
        return frequencies;
    }

    fixture::TempFolder Folder;
    sim::SimKavrin Sim;
    ui::testing::ScriptedUi Ui;
    RecordingHost Host;
    host::IReceivedCommandSink* Received = nullptr;  // set before the control is made
    std::vector<FakeManager::Seen> ManagerShows;
    std::unique_ptr<Zent> Control;

private:
    engine::testing::AirBench m_remote;  // encodes with its own engine, as a remote would
    std::function<void(engine::ZentMod&)> m_managerChange;
    bool m_noWindow = false;
    std::int64_t m_signalEnd = 0;
};

}  // namespace zent::input::testing
