/*
 * A small HTTP client over a blocking socket that keeps every received byte in one buffer. Fill is
 * the one place that reads into the buffer, and it notes when the connection ends. Take cuts one
 * whole answer off the front and leaves the rest, so several answers arriving together are handed
 * out one by one. Read alternates the two until an answer is whole or the deadline passes.
 * WaitFor, StreamedSoFar and ReadUntilClosed look at the buffer without removing anything, which
 * suits streams that never form a whole answer.
 */
#include "RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace zent::hosting::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Returns a connected socket the caller must close, or -1 with nothing left open.
int ConnectFrom(const std::string& source, int port) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    const int one = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // The bind has to come before the connect, or the system picks the source address itself. The
    // source port is left 0, so the system chooses a free one.
    if (bind(s, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(s);
        return -1;
    }
    return s;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The value of a header in a head, lower-cased; empty when absent.
std::string HeaderOf(const std::string& head, const std::string& name) {
    const std::string lower = Lower(head);
    // The name must be given in lower case, since the head was lowered. The leading line break
    // keeps it from matching inside another header's name or value.
    const auto at = lower.find("\r\n" + name + ":");
    if (at == std::string::npos) return {};
    // Skips the line break, the name and the colon: 2 + 14 + 1 = 17 characters for content-length.
    const auto start = at + name.size() + 3;
    const auto end = lower.find("\r\n", start);
    std::string value = lower.substr(start, end - start);
    while (!value.empty() && value.front() == ' ') value.erase(value.begin());
    return value;
}

// A chunked body decoded, and where it ends in text; nullopt while it is not whole.
std::optional<std::pair<std::string, std::size_t>> Unchunked(const std::string& text, std::size_t at) {
    // For "5\r\nhello\r\n0\r\n\r\n" from 0, the first size line ends at 1, the data is 3 to 7 and
    // the next chunk starts at 10; the zero chunk's line ends at 11, so the body ends at 15.
    std::string body;
    for (;;) {
        const auto lineEnd = text.find("\r\n", at);
        if (lineEnd == std::string::npos) return std::nullopt;
        const std::size_t size = std::stoul(text.substr(at, lineEnd - at), nullptr, 16);
        if (size == 0) {
            if (text.size() < lineEnd + 4) return std::nullopt;
            return std::make_pair(body, lineEnd + 4);
        }
        if (text.size() < lineEnd + 2 + size + 2) return std::nullopt;
        body += text.substr(lineEnd + 2, size);
        at = lineEnd + 2 + size + 2;
    }
}

}  // namespace

std::string LoopbackSource(int n) { return "127.0.0." + std::to_string(n); }

std::string GetRequest(const std::string& path, int port, const std::string& extra) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" + extra +
           "\r\n";
}

RawConnection::RawConnection(const std::string& source, int port) : m_socket(ConnectFrom(source, port)) {}

RawConnection::~RawConnection() {
    if (m_socket >= 0) close(m_socket);
}

RawConnection::RawConnection(RawConnection&& other) noexcept
    : m_socket(other.m_socket), m_closed(other.m_closed), m_buffer(std::move(other.m_buffer)) {
    // Keeps the moved-from object's destructor from closing the socket this one now owns.
    other.m_socket = -1;
}

bool RawConnection::Send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // One call may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
        // connection closed by the server into an error return instead of a SIGPIPE that would end
        // the test program.
        const ssize_t n = send(m_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes one read at most. False means closed, failed or out of time; m_closed tells the first two
// from the last. Taking a deadline lets callers loop without extending their timeout.
bool RawConnection::Fill(Clock::time_point deadline) {
    if (m_closed) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd p{m_socket, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[65536];
    const ssize_t n = recv(m_socket, chunk, sizeof chunk, 0);
    if (n <= 0) {
        m_closed = true;
        return false;
    }
    m_buffer.append(chunk, static_cast<std::size_t>(n));
    return true;
}

// Removes nothing from the buffer until the answer is whole, so it can be tried again after each
// read.
std::optional<RawAnswer> RawConnection::Take() {
    const auto headEnd = m_buffer.find("\r\n\r\n");
    if (headEnd == std::string::npos) return std::nullopt;
    RawAnswer answer;
    // Keeps the last header's line break, which HeaderOf needs to find where its value ends.
    answer.Head = m_buffer.substr(0, headEnd + 2);
    if (answer.Head.size() < 12) return std::nullopt;
    // In "HTTP/1.1 200 OK" the status is the three characters from index 9, hence the minimum of
    // 12 above.
    answer.Status = std::stoi(answer.Head.substr(9, 3));
    const std::size_t bodyAt = headEnd + 4;
    if (HeaderOf(answer.Head, "transfer-encoding") == "chunked") {
        const auto chunked = Unchunked(m_buffer, bodyAt);
        if (!chunked) return std::nullopt;
        answer.Body = chunked->first;
        m_buffer.erase(0, chunked->second);
        return answer;
    }
    const std::string length = HeaderOf(answer.Head, "content-length");
    // With neither chunks nor a length the body counts as empty, and what follows the head stays
    // for the next answer.
    const std::size_t size = length.empty() ? 0 : std::stoul(length);
    if (m_buffer.size() < bodyAt + size) return std::nullopt;
    answer.Body = m_buffer.substr(bodyAt, size);
    m_buffer.erase(0, bodyAt + size);
    return answer;
}

std::optional<RawAnswer> RawConnection::Read(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Tried before reading, as an earlier read may already have brought this answer.
        if (auto answer = Take()) return answer;
        if (!Fill(deadline)) return Take();
    }
}

bool RawConnection::ReadSome(std::chrono::milliseconds timeout) { return Fill(Clock::now() + timeout); }

bool RawConnection::ReadUntilClosed(std::chrono::milliseconds timeout, std::string* rest) {
    const auto deadline = Clock::now() + timeout;
    while (Fill(deadline)) {
    }
    // Holds everything not yet taken, including bytes received before this call.
    if (rest) *rest = m_buffer;
    return m_closed;
}

std::string RawConnection::StreamedSoFar() const {
    const auto headEnd = m_buffer.find("\r\n\r\n");
    if (headEnd == std::string::npos) return {};
    std::string body;
    std::size_t at = headEnd + 4;
    for (;;) {
        const auto lineEnd = m_buffer.find("\r\n", at);
        if (lineEnd == std::string::npos) return body;
        const std::size_t size = std::stoul(m_buffer.substr(at, lineEnd - at), nullptr, 16);
        // Stops at the final chunk or at one that is only partly there, so the result holds whole
        // chunks only.
        if (size == 0 || m_buffer.size() < lineEnd + 2 + size + 2) return body;
        body += m_buffer.substr(lineEnd + 2, size);
        at = lineEnd + 2 + size + 2;
    }
}

std::vector<std::vector<std::string>> StreamEvents(const std::string& text) {
    std::vector<std::vector<std::string>> events;
    std::size_t at = 0;
    // An event counts once its blank line has come; an unfinished one at the end is left out. "id:
    // 3\nevent: host\n\n" gives one event of two lines.
    for (auto end = text.find("\n\n"); end != std::string::npos; end = text.find("\n\n", at)) {
        std::vector<std::string> lines;
        for (std::size_t line = at; line < end;) {
            const auto next = std::min(text.find('\n', line), end);
            lines.push_back(text.substr(line, next - line));
            line = next + 1;
        }
        events.push_back(lines);
        at = end + 2;
    }
    return events;
}

bool RawConnection::StillOpen() {
    if (m_socket < 0 || m_closed) return false;
    pollfd p{m_socket, POLLIN, 0};
    if (poll(&p, 1, 0) == 0) return true;
    char byte = 0;
    // Readable can mean data or the end of the connection. Peeking tells them apart and leaves the
    // byte for the next Fill.
    return recv(m_socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

bool RawConnection::WaitFor(const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    // Searches the whole buffer each time, so text split over two reads is found, and text already
    // there returns at once.
    while (m_buffer.find(text) == std::string::npos)
        if (!Fill(deadline)) return m_buffer.find(text) != std::string::npos;
    return true;
}

}  // namespace zent::hosting::testing
