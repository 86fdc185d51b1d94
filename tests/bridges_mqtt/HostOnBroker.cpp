/*
 * Runs the host as a child process and lets a test drive it over HTTP. The constructor lets the
 * install step finish, starts the host with its output going to a file, and polls that file for
 * the port the host reports. Output and WaitForOutput read the same file from its beginning each
 * time. The text SignalOf returns is what Press posts, so the two together make one simulated key
 * press.
 */
#include "HostOnBroker.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace zent::mqtt::testing {
namespace {

// A file that does not exist yet reads as empty text, so polling may begin before the child has
// written anything.
std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines after the first two (the status and the transmitter's description).
std::string SignalLines(const std::string& output) {
    std::istringstream in(output);
    std::string line;
    std::string signal;
    for (int n = 0; std::getline(in, line); ++n)
        if (n >= 2) signal += line + "\n";
    return signal;
}

}  // namespace

HostOnBroker::HostOnBroker(const std::filesystem::path& root, const std::string& node,
                           const std::string& brokerUrl, const std::vector<std::string>& extra)
    : m_folder(root / node), m_output(root / (node + ".txt")) {
    {
        ChildProcess install({ZENT_HOST_PROGRAM, "--init", m_folder.string()}, {}, root / (node + "-init.txt"));
        if (install.Wait(std::chrono::seconds(30)) != 0)
            throw std::runtime_error("the install step failed: " + Text(root / (node + "-init.txt")));
    }
    // Port 0 lets the system choose a free port, so two hosts can run side by side; the number is
    // then known only from the output.
    std::vector<std::string> command{ZENT_HOST_PROGRAM, "--plugins", m_folder.string(), "--headless",
                                     "--listen", "127.0.0.1:0", "--mqtt", brokerUrl, "--mqtt-node", node};
    command.insert(command.end(), extra.begin(), extra.end());
    m_process = std::make_unique<ChildProcess>(command, std::map<std::string, std::string>{}, m_output);
    // Up to 500 rounds with 20 ms sleeps, about ten seconds. Running out does not throw: m_port
    // stays 0 and the caller must check it.
    for (int i = 0; i < 500 && m_port == 0; ++i) {
        const std::string text = Output();
        const auto at = text.find("serving on http://127.0.0.1:");
        // The searched text is 28 characters long, so the number starts right after it, and stoi
        // stops at the first character that is no digit.
        if (at != std::string::npos) m_port = std::stoi(text.substr(at + 28));
        else std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string HostOnBroker::Output() const { return Text(m_output); }

bool HostOnBroker::WaitForOutput(const std::string& text, std::chrono::milliseconds timeout) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    // Searches the whole output, so a line printed before the call counts as well.
    while (Output().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

httplib::Client HostOnBroker::Client() const {
    httplib::Client client("127.0.0.1", m_port);
    client.set_connection_timeout(5);
    client.set_read_timeout(15);
    return client;
}

std::string HostOnBroker::SignalOf(const std::string& reference) const {
    // popen hands this to a shell; without the quotes the & in a reference such as NEC&Power would
    // end the command there.
    const std::string command = std::string(ZENT_SEND_PROGRAM) + " --config '" +
                                (m_folder / "tovrel.cfg").string() + "' '" + reference + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    pclose(pipe);
    return SignalLines(output);
}

bool HostOnBroker::Press(const std::string& signal) {
    auto client = Client();
    const auto answer = client.Post("/sim/remote", signal, "text/plain");
    return answer && answer->status == 200;
}

int HostOnBroker::SentCount() {
    auto client = Client();
    const auto answer = client.Get("/sim/sent");
    if (!answer || answer->status != 200) return -1;
    return nlohmann::json::parse(answer->body)["count"].get<int>();
}

}  // namespace zent::mqtt::testing
