// HTTP over a plain socket, for requests no well-behaved client sends: a chosen loopback
// source address, bytes sent as they are (a head that never ends, a body that never stops,
// several requests in one write), and answers read one by one as they come.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace zent::hosting::testing {

struct RawAnswer {
    int Status = 0;
    std::string Head;  // the status line and headers
    std::string Body;
};

class RawConnection {
public:
    // Connects from source (an address of 127.0.0.0/8) to 127.0.0.1:port; Open() tells.
    RawConnection(const std::string& source, int port);
    ~RawConnection();
    RawConnection(RawConnection&& other) noexcept;
    RawConnection& operator=(RawConnection&&) = delete;
    RawConnection(const RawConnection&) = delete;

    bool Open() const { return m_socket >= 0; }
    // false once the server has closed or reset the connection.
    bool Send(const std::string& bytes);
    // The next whole answer (by its Content-Length or chunks), waiting up to timeout.
    std::optional<RawAnswer> Read(std::chrono::milliseconds timeout);
    // Whatever comes until the server closes (true) or timeout passes (false).
    bool ReadUntilClosed(std::chrono::milliseconds timeout, std::string* rest = nullptr);
    // Whatever comes next, waiting up to timeout; false when nothing came.
    bool ReadSome(std::chrono::milliseconds timeout);
    // At least `text` more, waiting up to timeout; the bytes read so far are kept.
    bool WaitFor(const std::string& text, std::chrono::milliseconds timeout);
    const std::string& Received() const { return m_buffer; }
    // A streamed (chunked) answer's body as far as whole chunks have come, after its head.
    std::string StreamedSoFar() const;
    // Neither closed nor reset by the server, looked at without waiting.
    bool StillOpen();

private:
    bool Fill(std::chrono::steady_clock::time_point deadline);
    std::optional<RawAnswer> Take();

    int m_socket = -1;
    bool m_closed = false;
    std::string m_buffer;
};

// A live stream's events in text: the lines of each event ("id: 3", "event: host", ...).
std::vector<std::vector<std::string>> StreamEvents(const std::string& text);

// "127.0.0.N": loopback sources, so per-address limits do not reach the test's own client.
std::string LoopbackSource(int n);

// "GET PATH HTTP/1.1" with Host and any extra header lines ("Name: value\r\n" each).
std::string GetRequest(const std::string& path, int port, const std::string& extra = "");

}  // namespace zent::hosting::testing
