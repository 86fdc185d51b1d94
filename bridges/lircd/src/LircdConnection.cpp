#include "zent/bridges/lircd/LircdConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "zent/hosting/runtime/Unthrowing.h"

namespace zent::bridges::lircd {
namespace {

constexpr int kListenBacklog = 128;
constexpr std::size_t kReadChunkBytes = 4096;
// A client's unread input: one full line waiting for its answer, and the start of the next.
constexpr std::size_t kMaxClientInputBytes = 2 * kMaxLineBytes;

std::string Reason(int error) { return std::strerror(error); }

// Leaves -1 behind, so a second call does nothing; Stop depends on this, as the destructor calls
// it again.
void CloseDescriptor(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool FillUnixAddress(const std::filesystem::path& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    // The text needs room for its closing zero byte: on Linux sun_path has 108 bytes, so a path of
    // 107 fits and one of 108 is refused.
    if (text.empty() || text.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// Another process answers on the socket file at path.
bool SomeoneAnswers(const sockaddr_un& address) {
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    // A socket file whose process is gone refuses the connection, which is what tells a leftover
    // from a live daemon.
    const bool answers =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return answers;
}

}  // namespace

// An eventfd the poll loop watches; shared so that a wake in flight on another thread never
// touches a connection that is gone.
class LircdConnection::WakeSignal {
public:
    // Non-blocking, so that Clear returns at once when nothing has been raised.
    WakeSignal() : m_fd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~WakeSignal() { CloseDescriptor(m_fd); }
    int Descriptor() const { return m_fd; }
    void Raise() const {
        // An eventfd takes writes of exactly eight bytes and adds them to a counter. Several
        // raises before the loop looks therefore merge into one wake, and the loop has to take all
        // waiting work each time.
        const std::uint64_t one = 1;
        if (m_fd >= 0) [[maybe_unused]] auto written = ::write(m_fd, &one, sizeof one);
    }
    void Clear() const {
        std::uint64_t count = 0;
        if (m_fd >= 0) [[maybe_unused]] auto read = ::read(m_fd, &count, sizeof count);
    }

private:
    int m_fd;
};

// Used by the poll thread, and by Stop once that thread has been joined, so it needs no lock. The
// table holds clients by pointer, which keeps their addresses stable while others are added.
struct LircdConnection::Client {
    LircdClientId Id = 0;
    int Fd = -1;
    std::string Input;
    std::string Output;
    // Set when a line is handed on and cleared when its answer is delivered; no further line is
    // handed on in between.
    bool AwaitingAnswer = false;
    bool PeerDone = false;  // the client will send nothing more
    // Marked for removal at the end of the round; until then it is neither written to nor given
    // new text.
    bool Closing = false;
};

LircdConnection::LircdConnection(LircdEndpoints endpoints, ILircdClients& clients, Note note)
    : m_endpoints(std::move(endpoints)),
      m_clients(clients),
      m_note(std::move(note)),
      m_wake(std::make_shared<WakeSignal>()) {}

LircdConnection::~LircdConnection() { Stop(); }

bool LircdConnection::Start() {
    if (m_running) return true;
    if (m_wake->Descriptor() < 0) {
        m_note("lircd: no wake-up descriptor: " + Reason(errno) + "; the socket is not served");
        return false;
    }
    // Each endpoint may fail alone, with its own note. The descriptors below decide the outcome:
    // one open listener is enough.
    if (m_endpoints.SocketPath) OpenUnixSocket(*m_endpoints.SocketPath);
    if (m_endpoints.Listen) OpenTcpListener(*m_endpoints.Listen);
    if (m_unixListener < 0 && m_tcpListener < 0) return false;
    // Must be true before the thread starts, or Run could find it false and return at once.
    m_running = true;
    try {
        m_thread = std::thread([this] {
            hosting::RunUnthrowing("lircd: the socket is no longer served", m_note, [this] { Run(); });
        });
    } catch (const std::system_error& error) {
        m_running = false;
        m_note(std::string("lircd: no thread for the socket: ") + error.what());
        CloseDescriptor(m_unixListener);
        CloseDescriptor(m_tcpListener);
        RemoveSocketFile();
        return false;
    }
    return true;
}

void LircdConnection::Stop() {
    // Cleared before the wake, so the loop sees it when poll() returns. It stays true when the
    // loop ends by itself after a failed poll(), so the thread is joined here in that case too.
    if (m_running.exchange(false)) {
        m_wake->Raise();
        if (m_thread.joinable()) m_thread.join();
    }
    // The thread has ended, so the table can be changed here; ClientClosed is not called for these
    // clients.
    for (auto& [id, client] : m_clientTable) CloseDescriptor(client->Fd);
    m_clientTable.clear();
    m_clientCount = 0;
    CloseDescriptor(m_unixListener);
    CloseDescriptor(m_tcpListener);
    RemoveSocketFile();
}

bool LircdConnection::OpenUnixSocket(const std::filesystem::path& path) {
    sockaddr_un address{};
    if (!FillUnixAddress(path, address)) {
        m_note("lircd: the socket path " + path.string() + " is empty or longer than " +
               std::to_string(sizeof address.sun_path - 1) + " bytes");
        return false;
    }
    std::error_code error;
    // A bare file name has no parent folder, and an existing folder is not an error.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        m_note("lircd: cannot create the folder " + path.parent_path().string() + ": " +
               error.message());
        return false;
    }
    struct stat existing {};
    // lstat does not follow links, so a symbolic link at the path counts as something other than a
    // socket and is left in place.
    if (::lstat(path.c_str(), &existing) == 0) {
        if (!S_ISSOCK(existing.st_mode)) {
            m_note("lircd: " + path.string() + " exists and is not a socket; it is left alone "
                   "and the lircd socket is not served");
            return false;
        }
        if (SomeoneAnswers(address)) {
            m_note("lircd: another daemon answers on " + path.string() +
                   "; Zent goes on without its lircd socket");
            return false;
        }
        // A socket file nobody answers on is left over from a run that ended abruptly.
        ::unlink(path.c_str());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        m_note("lircd: no socket: " + Reason(errno));
        return false;
    }
    // The mode is set before listen(), so nobody connects while it is wider than asked.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), m_endpoints.SocketMode) != 0 || ::listen(fd, kListenBacklog) != 0) {
        // Saved at once, because close() may overwrite errno before the note is written.
        const int cause = errno;
        ::close(fd);
        m_note("lircd: cannot serve " + path.string() + ": " + Reason(cause));
        return false;
    }
    // Device and inode identify the file made here, so that RemoveSocketFile can tell it from a
    // later one at the same path.
    struct stat made {};
    if (::stat(path.c_str(), &made) == 0)
        m_socketFileId = std::make_pair(static_cast<std::uint64_t>(made.st_dev),
                                        static_cast<std::uint64_t>(made.st_ino));
    m_unixListener = fd;
    return true;
}

bool LircdConnection::OpenTcpListener(const hosting::ListenAddress& listen) {
    const std::string where = listen.Host + ":" + std::to_string(listen.Port);
    if (!hosting::IsLoopback(listen.Host)) {
        m_note("lircd: " + where + " is not a loopback address; LIRC clients carry no token, "
               "so the TCP port is not served");
        return false;
    }
    // inet_pton reads numeric addresses only, so the one name accepted is replaced by its IPv4
    // address.
    const std::string host = listen.Host == "localhost" ? "127.0.0.1" : listen.Host;
    sockaddr_storage storage{};
    socklen_t length = 0;
    // Two views of the same storage. The form that parses sets the family, port and length, and
    // bind() needs the length that belongs to that family.
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    if (::inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<std::uint16_t>(listen.Port));
        length = sizeof *v4;
    } else if (::inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<std::uint16_t>(listen.Port));
        length = sizeof *v6;
    } else {
        m_note("lircd: " + where + " is not an address");
        return false;
    }
    const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        m_note("lircd: no TCP socket: " + Reason(errno));
        return false;
    }
    // Lets the port be bound again soon after a restart, while connections of the earlier run are
    // still in TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&storage), length) != 0 ||
        ::listen(fd, kListenBacklog) != 0) {
        const int cause = errno;
        ::close(fd);
        m_note("lircd: cannot listen on " + where + ": " + Reason(cause));
        return false;
    }
    // Reads the port back because a configured port 0 lets the system choose one; m_tcpPort then
    // holds the real number.
    sockaddr_storage bound{};
    socklen_t boundLength = sizeof bound;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLength) == 0)
        m_tcpPort = ntohs(bound.ss_family == AF_INET
                              ? reinterpret_cast<sockaddr_in*>(&bound)->sin_port
                              : reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
    m_tcpListener = fd;
    return true;
}

void LircdConnection::RemoveSocketFile() {
    // Nothing is removed unless a file was made and identified; the reset at the end makes a
    // second call harmless.
    if (!m_socketFileId || !m_endpoints.SocketPath) return;
    // Only the file this connection made: another daemon may have taken the path since.
    struct stat now {};
    const auto& path = *m_endpoints.SocketPath;
    if (::lstat(path.c_str(), &now) == 0 && static_cast<std::uint64_t>(now.st_dev) == m_socketFileId->first &&
        static_cast<std::uint64_t>(now.st_ino) == m_socketFileId->second)
        ::unlink(path.c_str());
    m_socketFileId.reset();
}

// Every line handed on needs one call of this, with empty text if there is nothing to say, because
// the answer flag is what releases the client's next line.
void LircdConnection::Answer(LircdClientId client, std::string text) {
    {
        std::lock_guard lock(m_outgoingMutex);
        m_outgoing.push_back({client, std::move(text), true});
    }
    m_wake->Raise();
}

// Reaches the clients connected when the loop delivers it, and leaves their AwaitingAnswer alone,
// so it may arrive between a command and its reply.
void LircdConnection::SendToAll(std::string text) {
    {
        std::lock_guard lock(m_outgoingMutex);
        m_outgoing.push_back({std::nullopt, std::move(text), false});
    }
    m_wake->Raise();
}

void LircdConnection::Wake() { m_wake->Raise(); }

std::function<void()> LircdConnection::WakeFunction() const {
    // Holds the signal and not this connection, so the function may still be called after the
    // connection is destroyed.
    return [signal = m_wake] { signal->Raise(); };
}

void LircdConnection::Run() {
    std::vector<pollfd> watched;
    std::vector<Client*> watchedClients;
    while (m_running) {
        watched.clear();
        watchedClients.clear();
        // The wake descriptor is always entry 0, listeners follow, and clients begin at
        // firstClient; the code after poll() relies on this order.
        watched.push_back({m_wake->Descriptor(), POLLIN, 0});
        const auto now = std::chrono::steady_clock::now();
        // While accepting is paused the listeners are left out, since a waiting connection would
        // keep them readable and poll() would return without rest.
        const bool accepting = now >= m_acceptPausedUntil;
        for (int listener : {m_unixListener, m_tcpListener})
            if (listener >= 0 && accepting) watched.push_back({listener, POLLIN, 0});
        const std::size_t firstClient = watched.size();
        for (auto& [id, client] : m_clientTable) {
            short events = 0;
            // A client with full input is not read, so its further bytes wait in the kernel until
            // answers make room.
            if (!client->PeerDone && client->Input.size() < kMaxClientInputBytes) events |= POLLIN;
            if (!client->Output.empty()) events |= POLLOUT;
            // A peer that is done and owed nothing is not watched: its hang-up would wake
            // poll() again and again.
            watched.push_back({events ? client->Fd : -1, events, 0});
            // Added even when the entry above has descriptor -1, which poll() ignores, so that
            // both lists keep the same index for a client.
            watchedClients.push_back(client.get());
        }
        // Without a pause there is no time limit, as new work arrives through the wake descriptor.
        // During one, poll() must return by itself to bring the listeners back.
        const int timeout = accepting ? -1 : static_cast<int>(kAcceptPauseMillis.count());
        if (::poll(watched.data(), watched.size(), timeout) < 0) {
            if (errno == EINTR) continue;
            m_note("lircd: poll failed: " + Reason(errno) + "; the socket is no longer served");
            break;
        }
        if (watched[0].revents & POLLIN) {
            // Cleared before the work is taken: a raise that comes in between then causes one more
            // round, whereas clearing afterwards could lose it.
            m_wake->Clear();
            m_clients.Woken();
        }
        // New clients join the table but not this round's lists; they are first watched in the
        // next round.
        for (std::size_t i = 1; i < firstClient; ++i)
            if (watched[i].revents & POLLIN) Accept(watched[i].fd);
        for (std::size_t i = firstClient; i < watched.size(); ++i) {
            Client& client = *watchedClients[i - firstClient];
            const short seen = watched[i].revents;
            // A hang-up or error is reported without being asked for, and reading first collects
            // what the client sent before it left.
            if (seen & (POLLIN | POLLHUP | POLLERR)) ReadFrom(client);
            if (seen & POLLHUP) client.PeerDone = true;
            if (seen & POLLERR) client.Closing = true;
            if (!client.Closing && (seen & POLLOUT)) WriteTo(client);
        }
        // Comes before lines are handed on, so an answer delivered now releases the client's next
        // line in the same round. An answer given during HandOnLine raises the signal again and is
        // delivered in the next.
        DeliverOutgoing();
        for (auto it = m_clientTable.begin(); it != m_clientTable.end();) {
            Client& client = *it->second;
            if (!client.Closing) HandOnLine(client);
            // A client that sent its last line is closed once it has everything it asked for.
            if (client.PeerDone && !client.AwaitingAnswer && client.Output.empty() &&
                client.Input.find('\n') == std::string::npos)
                client.Closing = true;
            if (!client.Closing) {
                ++it;
                continue;
            }
            CloseDescriptor(client.Fd);
            // Copied because erase() destroys the client, and the listener is told only once the
            // table no longer holds it.
            const LircdClientId id = client.Id;
            it = m_clientTable.erase(it);
            m_clientCount = m_clientTable.size();
            m_clients.ClientClosed(id);
        }
    }
}

void LircdConnection::Accept(int listener) {
    // Takes all waiting connections; the loop ends when the non-blocking listener has no more or
    // accepting fails.
    while (true) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                m_note("lircd: cannot accept a client: " + Reason(errno) + "; accepting pauses");
                m_acceptPausedUntil = std::chrono::steady_clock::now() + kAcceptPauseMillis;
            }
            return;
        }
        // Accepted and then closed, because a connection left in the backlog would keep the
        // listener readable.
        if (m_clientTable.size() >= kMaxClients) {
            ::close(fd);
            NoteRefusal();
            continue;
        }
        auto client = std::make_unique<Client>();
        // Ids count upward and are not reused, so a late answer for a client that has gone can't
        // reach a newer one.
        client->Id = m_nextClient++;
        client->Fd = fd;
        m_clientTable.emplace(client->Id, std::move(client));
        m_clientCount = m_clientTable.size();
    }
}

// Limits the notes to one per interval without losing the count: after a note, five refusals
// inside the interval stay silent, and a sixth after it reports 6. No timer is involved, so a
// count waits for the next refusal.
void LircdConnection::NoteRefusal() {
    ++m_refusedSinceNote;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastRefusalNote < kRefusalNoteMillis) return;
    m_note("lircd: " + std::to_string(m_refusedSinceNote) + " client(s) refused: " +
           std::to_string(kMaxClients) + " are connected, the most served at once");
    m_refusedSinceNote = 0;
    m_lastRefusalNote = now;
}

void LircdConnection::DeliverOutgoing() {
    std::deque<Outgoing> outgoing;
    {
        std::lock_guard lock(m_outgoingMutex);
        // Taken out in one step, so other threads can queue text while this one is sending.
        outgoing.swap(m_outgoing);
    }
    for (Outgoing& item : outgoing) {
        if (!item.Client) {
            for (auto& [id, client] : m_clientTable)
                if (!client->Closing) Queue(*client, item.Text);
            continue;
        }
        // The client may have gone while its command ran; its answer is then discarded.
        const auto found = m_clientTable.find(*item.Client);
        if (found == m_clientTable.end() || found->second->Closing) continue;
        if (item.Answers) found->second->AwaitingAnswer = false;
        Queue(*found->second, item.Text);
    }
    // Tries to send right away; what the socket does not take stays in Output, and the next round
    // watches for POLLOUT.
    for (auto& [id, client] : m_clientTable)
        if (!client->Closing && !client->Output.empty()) WriteTo(*client);
}

void LircdConnection::Queue(Client& client, const std::string& text) {
    // Tested before appending, so a text is queued whole or the client is dropped.
    if (client.Output.size() + text.size() > kMaxClientOutputBytes) {
        Drop(client, "does not read: more than " + std::to_string(kMaxClientOutputBytes) +
                         " bytes wait for it");
        return;
    }
    client.Output += text;
}

void LircdConnection::ReadFrom(Client& client) {
    char chunk[kReadChunkBytes];
    // The limit is tested before each read, so the last chunk may pass it by up to 4095 bytes.
    while (client.Input.size() < kMaxClientInputBytes) {
        const ssize_t got = ::recv(client.Fd, chunk, sizeof chunk, 0);
        if (got > 0) {
            client.Input.append(chunk, static_cast<std::size_t>(got));
            continue;
        }
        // The end of input is not an error: lines already received are still answered before the
        // client is closed.
        if (got == 0) client.PeerDone = true;
        else if (errno == EINTR) continue;
        else if (errno != EAGAIN && errno != EWOULDBLOCK) client.Closing = true;
        break;
    }
    // Measures only the unfinished line at the end: in "LIST\nVER" the break is at 4, the part
    // starts at 5, and 8 - 5 = 3 bytes count. Finished lines are measured in HandOnLine.
    const std::size_t lastBreak = client.Input.rfind('\n');
    const std::size_t partStart = lastBreak == std::string::npos ? 0 : lastBreak + 1;
    if (client.Input.size() - partStart > kMaxLineBytes)
        Drop(client, "sent a line longer than " + std::to_string(kMaxLineBytes) + " bytes");
}

void LircdConnection::HandOnLine(Client& client) {
    // One command at a time for each client keeps its replies in the order of its lines.
    if (client.AwaitingAnswer) return;
    const std::size_t end = client.Input.find('\n');
    if (end == std::string::npos) return;
    // Input begins at a line start, so the position of the break is the line's length; exactly
    // kMaxLineBytes is still accepted.
    if (end > kMaxLineBytes) {
        Drop(client, "sent a line longer than " + std::to_string(kMaxLineBytes) + " bytes");
        return;
    }
    std::string line = client.Input.substr(0, end);
    client.Input.erase(0, end + 1);
    client.AwaitingAnswer = true;
    m_clients.LineReceived(client.Id, std::move(line));
}

void LircdConnection::WriteTo(Client& client) {
    while (!client.Output.empty()) {
        // send() may take only part of the text, hence the loop. MSG_NOSIGNAL turns a vanished
        // reader into an error, where SIGPIPE would by default end the process.
        const ssize_t sent = ::send(client.Fd, client.Output.data(), client.Output.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            client.Output.erase(0, static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        client.Closing = true;  // the client has gone
        return;
    }
}

// Only marks the client, because callers may be walking the table or hold a reference to it.
// Clearing both buffers means no further line is handed on and no waiting text is sent.
void LircdConnection::Drop(Client& client, const std::string& why) {
    m_note("lircd: client " + std::to_string(client.Id) + " " + why + "; it is disconnected");
    client.Closing = true;
    client.Input.clear();
    client.Output.clear();
}

}  // namespace zent::bridges::lircd
