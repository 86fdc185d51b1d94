/*
 * Joins the host's event bus and command service to one broker connection. Bus entries are turned
 * into payloads and published by the forwarding thread; commands from the broker are checked on
 * the connection's thread, put in `m_jobs`, and parsed and carried out by the command thread,
 * which also plans the discovery configs. That queue links the threads, and closing it is the stop
 * signal for both loops. Stopping joins the two loops before the connection goes, so the last
 * command's answer can still be published.
 */
#include "zent/mqtt/MqttBridge.h"

#include <variant>

#include "zent/hosting/runtime/Unthrowing.h"
#include "zent/mqtt/MqttMessages.h"

namespace zent::mqtt {
namespace {

// One client ID per node, the same every time, so the broker finds our session again.
std::string ClientId(const MqttSettings& settings) {
    // Prefix and node together must be unique on a broker: MQTT lets one client ID be connected
    // once, so a second bridge with the same pair would push the first one off.
    return "zent-" + settings.Prefix + "-" + settings.Node;
}

DiscoveryIdentity IdentityOf(const MqttSettings& settings) {
    DiscoveryIdentity identity;
    identity.DiscoveryPrefix = settings.DiscoveryPrefix;
    identity.Prefix = settings.Prefix;
    identity.Node = settings.Node;
    identity.Version = settings.Version.empty() ? std::string(ZENT_VERSION) : settings.Version;
    return identity;
}

}  // namespace

// The members are built in the order the class declares them, and the later ones read `m_settings`
// because `settings` has already been moved from. The handlers capture `this`, which stays valid
// since the bridge cannot be copied; they are first called once Start has run.
MqttBridge::MqttBridge(MqttSettings settings, hosting::EventBus& bus,
                       hosting::CommandService& commands, LogSink log)
    : m_settings(std::move(settings)),
      m_bus(bus),
      m_commands(commands),
      m_log(std::move(log)),
      m_topics(m_settings.Prefix, m_settings.Node),
      m_identity(IdentityOf(m_settings)),
      m_connection(m_settings, ClientId(m_settings), m_topics.Status(),
                   ConnectionHandlers{[this](bool session) { HandleConnected(session); },
                                      [this](const MqttMessage& message) { HandleMessage(message); }},
                   m_log) {}

MqttBridge::~MqttBridge() { Stop(); }

void MqttBridge::Log(const std::string& text) const {
    if (m_log) m_log("MQTT: " + text);
}

void MqttBridge::Start() {
    // The subscription doubles as the "started" mark. It is set before the forwarding thread
    // exists because that thread uses it without a lock. The connection comes last, so both loops
    // are running when the first message arrives.
    if (m_subscription) return;
    m_subscription = m_bus.Subscribe(kBusQueueCapacity);
    m_forwarder = std::thread([this] { ForwardLoop(); });
    m_worker = std::thread([this] { CommandLoop(); });
    m_connection.Start();
}

void MqttBridge::Stop() {
    // A second call finds the queue closed and returns. The forwarder notices the closing within
    // about kBusWaitMillis, and the subscription is let go only after that thread is joined.
    if (!m_jobs.Close()) return;
    if (m_forwarder.joinable()) m_forwarder.join();
    if (m_worker.joinable()) m_worker.join();
    m_connection.Stop();
    m_subscription.reset();
}

void MqttBridge::HandleConnected(bool sessionPresent) {
    if (!sessionPresent) m_redelivery.NewSession();
    // The subscriptions are asked for on every connection, whether or not the broker kept the
    // session.
    m_connection.Subscribe(m_topics.Send());
    m_connection.Subscribe(m_topics.Fire());
    if (!m_settings.Discovery) return;
    m_connection.Subscribe(DiscoveryStatusTopic(m_identity));
    // Our own retained configs come back: those with no command behind them are cleared.
    m_connection.Subscribe(DiscoveryConfigFilter(m_identity));
    Queue(Job{Job::Kind::Announce, {}, true});
}

void MqttBridge::HandleMessage(const MqttMessage& message) {
    if (message.Topic == m_topics.Send() || message.Topic == m_topics.Fire()) {
        const char* kind = message.Topic == m_topics.Send() ? "send" : "fire";
        // A retained command would be carried out again on every connection.
        if (message.Retained) return Answer(message, kind, 0, "a retained command is not carried out");
        // Refused before it is kept anywhere: a command is never this long.
        if (message.TooLarge) return Answer(message, kind, 0, "the message is too long");
        // A redelivery is dropped without an answer. This check comes after the two refusals
        // above, so an oversized message, whose payload was not kept, is not compared with others
        // by an empty payload. It comes before queueing, so a command answered "busy" has already
        // been through the filter.
        if (!m_redelivery.FirstDelivery(message.PacketId, message.Topic, message.Payload)) return;
        if (!Queue(Job{Job::Kind::Command, message, false}))
            Answer(message, kind, 0, m_jobs.Closed() ? "the host is stopping" : "busy: too many commands are waiting");
        return;
    }
    if (!m_settings.Discovery) return;
    if (message.Topic == DiscoveryStatusTopic(m_identity)) {
        if (message.Payload == "online") Queue(Job{Job::Kind::Announce, {}, true});
        return;
    }
    // The bridge is subscribed to the topics it publishes configs on, so its own live publishes
    // come back too; only those marked retained are looked at. An empty retained payload is how
    // MQTT deletes a retained message, which is what the publish below does.
    if (message.Retained && !message.Payload.empty() && IsOwnDiscoveryConfig(message.Topic) &&
        m_discovery.FoundRetained(message.Topic))
        m_connection.Publish(message.Topic, "", true);
}

// Matches DISCOVERYPREFIX/COMPONENT/NODEID/…/config. With the prefix "homeassistant" the component
// starts at 14; for "sensor" the next slash is at 20, and "/NODEID/" must begin there. The length
// check keeps the subtraction for the tail from wrapping and stops one slash serving both ends:
// "homeassistant/config" has 20 characters, fewer than 14 + 7.
bool MqttBridge::IsOwnDiscoveryConfig(const std::string& topic) const {
    const std::string head = m_identity.DiscoveryPrefix + "/";
    const std::string node = "/" + DiscoveryNodeId(m_identity) + "/";
    const std::string tail = "/config";
    if (topic.rfind(head, 0) != 0 || topic.size() < head.size() + tail.size()) return false;
    if (topic.compare(topic.size() - tail.size(), tail.size(), tail) != 0) return false;
    const auto component = topic.find('/', head.size());
    return component != std::string::npos && topic.compare(component, node.size(), node) == 0;
}

// Commands are limited to kCommandQueueCapacity, and false tells the caller to refuse.
// Announcements have no limit of their own because waiting ones are merged: a forced one waiting
// and an unforced one from a config change become one forced announcement.
bool MqttBridge::Queue(Job job) {
    if (job.What == Job::Kind::Command) return m_jobs.Push(std::move(job), kCommandQueueCapacity);
    // One announcement waiting does for all that come before it is made (a peer may repeat
    // "online" as often as it likes); it is forced when any of them was.
    m_jobs.EraseIf([&job](const Job& waiting) {
        if (waiting.What != Job::Kind::Announce) return false;
        job.Forced = job.Forced || waiting.Forced;
        return true;
    });
    return m_jobs.Push(std::move(job), static_cast<std::size_t>(-1));
}

void MqttBridge::ForwardLoop() {
    for (;;) {
        if (m_jobs.Closed()) return;
        // The wait is short so that a quiet bus does not keep Stop waiting. The missed count is
        // taken on each turn, even when no entry came.
        const auto entry = m_subscription->Next(std::chrono::milliseconds(kBusWaitMillis));
        if (const std::uint64_t missed = m_subscription->TakeMissed(); missed > 0)
            Log(std::to_string(missed) + " events were not forwarded: the bridge fell behind");
        if (entry) hosting::RunUnthrowing("MQTT: an event was not forwarded", m_log, [&] { Forward(*entry); });
        else if (m_subscription->Closed()) return;
    }
}

// A known command goes out twice, on the common topic and on its protocol's own; an unknown one
// goes out once. Nothing here is retained, and the results of Publish are ignored, so events that
// occur while the broker is away are lost.
void MqttBridge::Forward(const hosting::BusEntry& entry) {
    switch (entry.Kind) {
    case hosting::BusKind::Received: {
        if (!entry.Received || (entry.Echo && !m_settings.ReportEchoes)) return;
        const host::ReceivedCommand& command = *entry.Received;
        if (!command.Known) {
            m_connection.Publish(m_topics.ReceivedUnknown(), ReceivedJson(command, entry.Time), false);
            return;
        }
        m_connection.Publish(m_topics.Received(), ReceivedJson(command, entry.Time), false);
        m_connection.Publish(m_topics.Event(command.Protocol), EventJson(command, entry.Time), false);
        return;
    }
    case hosting::BusKind::InputEvent:
        m_connection.Publish(m_topics.Input(entry.EventID), entry.Value, false);
        return;
    case hosting::BusKind::ConfigChanged:
        // Handed to the command thread, since planning reads the stored commands and would hold up
        // the forwarding. It is unforced, unlike the announcements made on connecting or on
        // "online".
        if (m_settings.Discovery) Queue(Job{Job::Kind::Announce, {}, false});
        return;
    default:
        return;
    }
}

void MqttBridge::CommandLoop() {
    while (const std::optional<Job> job = m_jobs.Wait())
        hosting::RunUnthrowing("MQTT: a command was not carried out", m_log, [&] { Carry(*job); });
}

void MqttBridge::Carry(const Job& job) {
    if (job.What == Job::Kind::Announce) Announce(job.Forced);
    else Execute(job.Message);
}

// HandleMessage queues only messages on the two command topics, so whatever is not `send` is
// treated as `fire`. Each path through here gives one answer, unless a call throws; CommandLoop
// then logs it and goes on with the next job.
void MqttBridge::Execute(const MqttMessage& message) {
    if (message.Topic == m_topics.Send()) {
        const auto parsed = ParseSendMessage(message.Payload);
        if (const auto* problem = std::get_if<CommandProblem>(&parsed)) {
            Answer(message, "send", 0, problem->Text);
            return;
        }
        const hosting::CallResult result = m_commands.Send(std::get<hosting::SendRequest>(parsed));
        if (result.Made) Answer(message, "send", result.Outcome.Status, result.Outcome.Line);
        else Answer(message, "send", 0, result.Problem);
        return;
    }
    const auto parsed = ParseFireMessage(message.Payload);
    if (const auto* problem = std::get_if<CommandProblem>(&parsed)) {
        Answer(message, "fire", 0, problem->Text);
        return;
    }
    const std::string& id = std::get<std::string>(parsed);
    // No value means there was no plug-in to ask; 1 means fired, and another number is passed on
    // as the status.
    const auto result = m_commands.Fire(id, "mqtt");
    if (!result) Answer(message, "fire", 0, "the output plug-in is not running");
    else if (*result == 1) Answer(message, "fire", 1, "output event " + id + " fired");
    else Answer(message, "fire", *result, "output event " + id + " was not fired");
}

void MqttBridge::Answer(const MqttMessage& request, const std::string& kind, std::int32_t status,
                        const std::string& line) {
    // The engine's status line ends with a line break a message does not need.
    const std::string text = line.substr(0, line.find_last_not_of("\r\n") + 1);
    CommandAnswer answer{kind, status, text, request.Correlation};
    m_connection.Publish(m_topics.Result(), ResultJson(answer), false, request.Correlation);
}

// Runs on the command thread. Plan compares the configs wanted now with what `m_discovery` holds
// and returns what to publish and what to clear. The missing flag keeps the log to one line until
// the stored commands can be read again.
void MqttBridge::Announce(bool forced) {
    const auto protocols = m_commands.StoredCommands();
    if (!protocols) {
        // Without the stored commands nothing may be cleared: the configs stay as they are.
        if (!m_storedCommandsMissing) Log("the stored commands cannot be read; discovery waits");
        m_storedCommandsMissing = true;
        return;
    }
    m_storedCommandsMissing = false;
    const auto changes = m_discovery.Plan(DiscoveryConfigs(m_identity, m_topics, *protocols), forced);
    for (const DiscoveryConfig& config : changes.Publish)
        m_connection.Publish(config.Topic, config.Payload, true);
    for (const std::string& topic : changes.Clear) m_connection.Publish(topic, "", true);
}

}  // namespace zent::mqtt
