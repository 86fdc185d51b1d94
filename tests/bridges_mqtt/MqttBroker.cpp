/*
 * Runs mosquitto as a child process for one test. The constructor picks a port and writes the
 * files the broker reads, throwing when a password file or certificate cannot be made; Start then
 * forks the broker and polls the port until it accepts. Port and config stay the same between Stop
 * and the next Start, so a client can reconnect to the same URL. m_pid is positive only while
 * there is a child to signal and reap.
 */
#include "MqttBroker.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace zent::mqtt::testing {
namespace {

constexpr auto kStartWait = std::chrono::seconds(5);

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A real connection is tried because a running process does not yet mean an open listener.
bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    const sockaddr_in address = Loopback(port);
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

bool OnPath(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

// Binding to port 0 makes the kernel choose, and getsockname reads the choice back. The socket is
// closed again so that the broker can bind the port; it is held for no one in between. Gives 0
// when a call fails.
int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

bool HaveMosquitto() {
    return std::filesystem::exists("/usr/sbin/mosquitto") && OnPath("mosquitto_sub") &&
           OnPath("mosquitto_pub") && OnPath("mosquitto_passwd");
}

// The body must use m_options, as options has been moved from. The folder is a member already
// built by then, so files can be written into it.
MqttBroker::MqttBroker(BrokerOptions options) : m_options(std::move(options)), m_port(FreeLoopbackPort()) {
    if (!m_options.User.empty()) {
        const std::string command = "mosquitto_passwd -b -c '" + (Folder() / "passwords").string() +
                                    "' '" + m_options.User + "' '" + m_options.Password + "'";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("mosquitto_passwd failed");
    }
    if (m_options.Tls) MakeCertificates();
    WriteConfig();
}

void MqttBroker::MakeCertificates() const {
    const std::string dir = "'" + Folder().string() + "'";
    // Clients that verify the server compare the address they dialled with this entry; the last
    // openssl command copies it into the certificate.
    std::ofstream(Folder() / "san.txt") << "subjectAltName=IP:127.0.0.1\n";
    // Makes a self-signed authority, then a server key with its request, then signs the request.
    // The && chain stops at the first failure and passes its status on. The cd affects only the
    // shell, not the test's own working directory.
    const std::string command =
        "cd " + dir + " && "
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout ca.key -out ca.crt -days 2 "
        "-subj /CN=zent-test-authority && "
        "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout server.key -out server.csr -subj /CN=127.0.0.1 && "
        "openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -out server.crt "
        "-days 2 -extfile san.txt";
    // The parentheses make the redirection cover the whole chain instead of its last command.
    if (std::system(("(" + command + ") >/dev/null 2>&1").c_str()) != 0)
        throw std::runtime_error("openssl could not make the test certificates");
}

MqttBroker::~MqttBroker() { Stop(); }

void MqttBroker::WriteConfig() const {
    std::ofstream out(Folder() / "mosquitto.conf");
    out << "listener " << m_port << " 127.0.0.1\n";
    // Run as root, mosquitto would become its own user and lose the folder.
    if (geteuid() == 0) out << "user root\n";
    out << "log_dest file " << (Folder() / "mosquitto.log").string() << "\n";
    out << "log_type all\n";
    if (m_options.Tls) {
        out << "cafile " << CaFile().string() << "\n";
        out << "certfile " << (Folder() / "server.crt").string() << "\n";
        out << "keyfile " << (Folder() / "server.key").string() << "\n";
    }
    if (m_options.Persistence) {
        out << "persistence true\n";
        out << "persistence_location " << Folder().string() << "/\n";
    } else {
        out << "persistence false\n";
    }
    if (m_options.User.empty()) {
        out << "allow_anonymous true\n";
    } else {
        out << "allow_anonymous false\n";
        out << "password_file " << (Folder() / "passwords").string() << "\n";
    }
}

bool MqttBroker::Start() {
    if (m_pid > 0) return true;
    // Built before the fork, so the child has nothing to do but exec.
    const std::string config = (Folder() / "mosquitto.conf").string();
    m_pid = fork();
    if (m_pid == 0) {
        execl("/usr/sbin/mosquitto", "mosquitto", "-c", config.c_str(), static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and buffered output the
        // child inherited from the test process.
        _exit(127);
    }
    if (m_pid < 0) return false;
    const auto until = std::chrono::steady_clock::now() + kStartWait;
    while (std::chrono::steady_clock::now() < until) {
        if (Accepts(m_port)) return true;
        int status = 0;
        // A broker that exits early is noticed here instead of after the full wait. It has been
        // reaped by this call, so m_pid is reset and Stop will not signal that number.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The child still runs but never accepted, so it is ended here before failure is reported.
    Stop();
    return false;
}

void MqttBroker::Stop() {
    // Makes a second Stop harmless, such as the destructor's after a test has stopped the broker
    // itself.
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}

std::string MqttBroker::LogText() const {
    std::ifstream in(Folder() / "mosquitto.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace zent::mqtt::testing
