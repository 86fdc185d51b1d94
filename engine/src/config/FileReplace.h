// Replacing a file whole, so that a kill or a power loss leaves either the old or the new file.
#pragma once

#include <filesystem>
#include <string_view>

namespace zent::engine {

// Writes bytes to a temporary file of a fresh, unique name beside target (created exclusively,
// never through an existing file or link), flushes it to disk, renames it over target and
// flushes the folder. The new file keeps target's permission bits. On failure raises ZentError
// (file access); the temporary file is gone and target is as it was.
void ReplaceFile(const std::filesystem::path& target, std::string_view bytes);

}  // namespace zent::engine
