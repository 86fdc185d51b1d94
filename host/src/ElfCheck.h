// A look at a shared library's file before the loader maps it. The loader trusts the file's
// headers: a library cut short (an interrupted copy) maps segments past its end, and the
// first touch of one kills the process with SIGBUS. Checked here, such a file is refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zent::host {

// Why the file is not a whole ELF shared object for this machine; nullopt when it is.
std::optional<std::string> ElfLoadProblem(const std::filesystem::path& file);

}  // namespace zent::host
