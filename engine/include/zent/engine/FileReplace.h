// Replacing a file whole, so that a kill or a power loss leaves either the old or the new file:
// the one way every file of ours is saved (tovrel.cfg, the host's actions, the install step).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "zent/engine/ZentError.h"

namespace zent::engine {

// A save that failed: the file access error, with the system's error number when the system
// refused a step (0 when it was not a system call that failed).
class FileReplaceError : public ZentError {
public:
    FileReplaceError(const std::string& description, int systemError)
        : ZentError(kErrFileAccess, description), SystemError(systemError) {}
    ~FileReplaceError() override;
    int SystemError;
};

// The file a save replaces: target itself, or the file a link at target leads to (the link
// is the person's choice and stays). Raises ZentError (file access) for a link that leads
// nowhere.
std::filesystem::path ReplacedPath(const std::filesystem::path& target);

// Writes bytes to a temporary file of a fresh, unique name beside the replaced file (created
// exclusively, never through an existing file or link), flushes it to disk, renames it over
// that file and flushes the folder. The new file keeps the old one's permission bits. A
// failure before the rename raises FileReplaceError; the temporary file is gone and
// the file is as it was. Once renamed the file is replaced: a folder that cannot then be
// flushed only weakens durability, which the returned text says (empty when all went well).
std::string ReplaceFile(const std::filesystem::path& target, std::string_view bytes);

// Removes what an interrupted ReplaceFile of target left: regular files of ours named as its
// temporary files are, beside the replaced file. Only while no save of target runs (the
// writers' lock). Failures are ignored: the leftovers are tried again at the next use.
void RemoveLeftoverTemporaries(const std::filesystem::path& target);

}  // namespace zent::engine
