#include "zent/bridges/lircd/LircdBridge.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "zent/bridges/lircd/LircdText.h"
#include "zent/hosting/bus/BusEntries.h"
#include "zent/hosting/runtime/Unthrowing.h"

namespace zent::bridges::lircd {

LircdBridge::LircdBridge(LircdSettings settings, hosting::EventBus& bus,
                         hosting::CommandService& service, std::function<void(const std::string&)> note)
    : m_settings(std::move(settings)),
      m_bus(bus),
      m_note(std::move(note)),
      m_commands(service, m_settings.AllowSimulate),
      m_connection(m_settings.Endpoints, *this, [this](const std::string& note) { Publish(note); }) {}

LircdBridge::~LircdBridge() { Stop(); }

bool LircdBridge::Start() {
    if (m_callThread.joinable()) return true;
    try {
        m_calls.Reopen();
        m_callThread = std::thread([this] { RunCalls(); });
    } catch (const std::system_error& error) {
        Publish(std::string("lircd: no thread for the calls: ") + error.what());
        return false;
    }
    // Set before the connection's thread exists and reset only after it has been joined, because
    // Woken reads m_subscription there without a lock.
    m_subscription = m_bus.Subscribe(kBusQueueEntries, m_connection.WakeFunction());
    if (m_connection.Start()) return true;
    Stop();
    return false;
}

void LircdBridge::Stop() {
    m_connection.Stop();
    m_subscription.reset();
    m_calls.Close();
    if (m_callThread.joinable()) m_callThread.join();
}

void LircdBridge::Publish(const std::string& note) {
    if (m_note) return m_note(note);
    m_bus.Publish(hosting::NoteEntry(hosting::BusKind::HostNote, note));
}

void LircdBridge::LineReceived(LircdClientId client, std::string text) {
    LircdLine line = ParseLircdLine(text);
    // Even a blank line needs an answer, here an empty one: the connection holds back the client's
    // next line until it gets one.
    if (line.Verb == LircdVerb::Blank) {
        m_connection.Answer(client, {});
        return;
    }
    // Copied first, since the line is moved into the queue and the busy reply still needs its
    // echo.
    const std::string echo = line.Echo;
    if (m_calls.Push({client, std::move(line)}, kMaxWaitingCalls)) return;
    m_connection.Answer(client, FrameError(echo, "busy: too many commands are waiting"));
}

void LircdBridge::ClientClosed(LircdClientId client) {
    // Nobody reads the answer to a command that has not started yet.
    m_calls.EraseIf([client](const Call& call) { return call.Client == client; });
}

void LircdBridge::Woken() {
    if (!m_subscription) return;
    if (const auto missed = m_subscription->TakeMissed())
        Publish("lircd: " + std::to_string(missed) + " bus entries came faster than the "
                "socket could pass them on and were not broadcast");
    for (const hosting::BusEntry& entry : m_subscription->Take()) {
        if (entry.Kind == hosting::BusKind::ConfigChanged) {
            m_connection.SendToAll(SighupNotice());
            continue;
        }
        if (entry.Kind != hosting::BusKind::Received || !entry.Received || !entry.Received->Known)
            continue;
        if (entry.Echo && !m_settings.BroadcastEchoes) continue;
        const host::ReceivedCommand& received = *entry.Received;
        m_connection.SendToAll(BroadcastLine(CodeValue(received.Code), received.Repeat,
                                             received.Command, received.Protocol));
    }
}

void LircdBridge::RunCalls() {
    const hosting::UnthrowingTell note = [this](const std::string& text) { Publish(text); };
    while (std::optional<Call> waiting = m_calls.Wait())
        hosting::RunUnthrowing("lircd: a command was not answered", note, [&] { Carry(*waiting); });
}

void LircdBridge::Carry(Call& call) {
    CommandAnswer answer;
    // A failed command still has to be answered, or its client would wait for good; the exception
    // becomes an error frame.
    try {
        answer = m_commands.Run(call.Line);
    } catch (const std::exception& error) {
        answer.Reply = FrameError(call.Line.Echo, std::string("internal error: ") + error.what());
    }
    // Queued ahead of the reply, so a client that simulates a key reads the broadcast line before
    // its own SUCCESS.
    if (answer.Broadcast) m_connection.SendToAll(*answer.Broadcast);
    m_connection.Answer(call.Client, std::move(answer.Reply));
}

}  // namespace zent::bridges::lircd
