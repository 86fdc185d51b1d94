// Console lines as the journal takes them. When systemd connects a program's standard output
// or error to the journal it names that stream in JOURNAL_STREAM ("DEVICE:INODE"); each line
// written there then starts with its priority ("<3>" an error, "<4>" a warning, "<6>"
// information) and carries no time of its own, since the journal stamps every line.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace zent::hosting {

enum class LogPriority { Error = 3, Warning = 4, Info = 6 };

// Whether the JOURNAL_STREAM value names the stream with this device and inode.
bool NamesJournalStream(const std::string& journalStream, std::uint64_t device, std::uint64_t inode);

// Whether the open descriptor fd is the stream the environment's JOURNAL_STREAM names.
bool IsJournalStream(int fd, const std::map<std::string, std::string>& environment);

// The text with its priority before each of its lines when written to the journal, else
// unchanged.
std::string JournalLine(LogPriority priority, const std::string& text, bool journal);

}  // namespace zent::hosting
