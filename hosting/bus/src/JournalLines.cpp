/*
 * Tells whether a descriptor is the stream that JOURNAL_STREAM names, by comparing device and
 * inode numbers, and puts a priority mark on text bound for the journal. The two jobs share no
 * state: the formatting relies on the flag its caller passes.
 */
#include "zent/hosting/bus/JournalLines.h"

#include <sys/stat.h>

#include <charconv>

namespace zent::hosting {
namespace {

bool WholeNumber(const std::string& text, std::uint64_t& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first non-digit, so "12x" leaves end short of the text and is refused,
    // as is a number past 64 bits.
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool NamesJournalStream(const std::string& journalStream, std::uint64_t device, std::uint64_t inode) {
    const auto colon = journalStream.find(':');
    if (colon == std::string::npos) return false;
    std::uint64_t namedDevice = 0;
    std::uint64_t namedInode = 0;
    return WholeNumber(journalStream.substr(0, colon), namedDevice) &&
           WholeNumber(journalStream.substr(colon + 1), namedInode) && namedDevice == device &&
           namedInode == inode;
}

bool IsJournalStream(int fd, const std::map<std::string, std::string>& environment) {
    const auto named = environment.find("JOURNAL_STREAM");
    if (named == environment.end()) return false;
    struct stat status {};
    if (fstat(fd, &status) != 0) return false;
    // The variable alone proves nothing: a process can inherit it while fd is redirected to a
    // file.
    return NamesJournalStream(named->second, status.st_dev, status.st_ino);
}

std::string JournalLine(LogPriority priority, const std::string& text, bool journal) {
    if (!journal) return text;
    // The journal reads each line on its own: every one carries the priority.
    const std::string prefix = "<" + std::to_string(static_cast<int>(priority)) + ">";
    std::string line = prefix;
    for (const char c : text) {
        line += c;
        // With priority value 6, "a\nb" becomes "<6>a\n<6>b".
        if (c == '\n') line += prefix;
    }
    return line;
}

}  // namespace zent::hosting
