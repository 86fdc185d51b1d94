// Reading "pulse N" / "space N" lines, or a line of alternating numbers, into durations.
#include <cctype>
#include <charconv>
#include <sstream>

#include "zent/sim/PulseSpace.h"

namespace zent::sim {

namespace {

bool IsSkipped(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    return first == std::string::npos || line[first] == '#';
}

// Only a digit counts, so a line starting with "-5" is taken for a word line and refused there.
bool StartsWithNumber(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    return first != std::string::npos && std::isdigit(static_cast<unsigned char>(line[first]));
}

// A duration in microseconds: digits only, positive, at most 10 minutes.
bool ReadDuration(const std::string& word, std::int32_t& micros) {
    std::int64_t value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    // The whole word must be used up, so "100us" is refused even though 100 was read. An empty
    // word, as when a line lacks its number, fails here too.
    if (error != std::errc{} || stop != end || word.empty() || word[0] == '-') return false;
    if (value <= 0 || value > INT32_MAX || value > kLongestSignalMicros) return false;
    micros = static_cast<std::int32_t>(value);
    return true;
}

// Gathers durations line by line until the first failure. The error text doubles as the failure
// flag, and the number of durations gathered so far tells whether a mark or a space is due.
class Reader {
public:
    ParsedSignal Result() {
        if (m_result.Error.empty() && m_result.Durations.empty()) {
            m_result.Error = "no pulse in the text";
        }
        m_result.Ok = m_result.Error.empty();
        // A refused text yields no durations, not even those read before the bad line.
        if (!m_result.Ok) m_result.Durations.clear();
        return m_result;
    }
    bool Failed() const { return !m_result.Error.empty(); }

    void Fail(std::size_t lineNumber, const std::string& why) {
        m_result.Error = "line " + std::to_string(lineNumber) + ": " + why;
    }

    void ReadWordLine(std::size_t lineNumber, const std::string& line) {
        std::istringstream words(line);
        std::string kind, number, extra;
        words >> kind >> number;
        if (words >> extra) return Fail(lineNumber, "unexpected text \"" + extra + "\"");
        std::int32_t micros = 0;
        if (kind != "pulse" && kind != "space" && kind != "timeout") {
            return Fail(lineNumber, "expected \"pulse N\" or \"space N\"");
        }
        if (!ReadDuration(number, micros)) {
            return Fail(lineNumber, "\"" + number + "\" is not a duration in microseconds");
        }
        // The number has been checked by now, but the line adds nothing, so the pulses and spaces
        // around it must still alternate.
        if (kind == "timeout") return;
        const bool isPulse = kind == "pulse";
        if (m_result.Durations.empty() && !isPulse) return;  // idle gap before the first pulse
        if (isPulse != ExpectsPulse()) {
            return Fail(lineNumber, isPulse ? "two pulses in a row" : "two spaces in a row");
        }
        m_result.Durations.push_back(micros);
    }

    // Position alone decides mark or space, and the count carries over from line to line: "900
    // 450" followed by "560" makes 560 the third duration, a mark.
    void ReadNumberLine(std::size_t lineNumber, const std::string& line) {
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            std::int32_t micros = 0;
            if (!ReadDuration(word, micros)) {
                return Fail(lineNumber, "\"" + word + "\" is not a duration in microseconds");
            }
            m_result.Durations.push_back(micros);
        }
    }

private:
    // Marks sit at even indexes, so an even count, zero included, means a mark comes next.
    bool ExpectsPulse() const { return m_result.Durations.size() % 2 == 0; }

    ParsedSignal m_result;
};

}  // namespace

ParsedSignal ParsePulseSpaceText(const std::string& text) {
    Reader reader;
    std::istringstream lines(text);
    std::string line;
    std::size_t lineNumber = 0;
    enum class Format { Unknown, Words, Numbers } format = Format::Unknown;
    while (!reader.Failed() && std::getline(lines, line)) {
        // Counted before the skip, so that an error names the line as it stands in the text.
        ++lineNumber;
        if (IsSkipped(line)) continue;
        const Format thisLine = StartsWithNumber(line) ? Format::Numbers : Format::Words;
        // The first line that is not skipped fixes the format for the rest.
        if (format != Format::Unknown && thisLine != format) {
            reader.Fail(lineNumber, "numbers mixed with pulse/space lines");
            break;
        }
        format = thisLine;
        if (format == Format::Numbers) {
            reader.ReadNumberLine(lineNumber, line);
        } else {
            reader.ReadWordLine(lineNumber, line);
        }
    }
    return reader.Result();
}

}  // namespace zent::sim
