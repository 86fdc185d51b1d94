// A file that a reader never sees half-written, in the host's own terms: the engine's one file
// writer (a temporary file beside it, flushed, renamed over the old one, the folder flushed),
// with its failures told as the host tells them.
#pragma once

#include <filesystem>
#include <string>

namespace zent::hosting {

// Throws std::runtime_error (naming the file) when the text cannot be written; the old file
// is then left as it was and no temporary file stays behind.
void WriteFileAtomically(const std::filesystem::path& file, const std::string& text);

// Removes what an interrupted WriteFileAtomically of file left beside it: regular files of
// this user named as its temporary files are. Only while nothing writes file (the host holds
// its data folder alone). Failures are passed over; they are tried again at the next use.
void RemoveLeftoverTemporaries(const std::filesystem::path& file);

// The whole file; throws std::runtime_error when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& file);

}  // namespace zent::hosting
