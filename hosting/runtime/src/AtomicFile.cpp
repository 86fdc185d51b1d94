#include "zent/hosting/runtime/AtomicFile.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "zent/engine/FileReplace.h"

namespace zent::hosting {

void WriteFileAtomically(const std::filesystem::path& file, const std::string& text) {
    try {
        // Once renamed the file is replaced; a folder that could not be flushed is no failure.
        (void)engine::ReplaceFile(file, text);
    } catch (const engine::FileReplaceError& e) {
        const std::string reason = e.SystemError != 0 ? std::strerror(e.SystemError) : e.Description;
        throw std::runtime_error("cannot write " + file.string() + ": " + reason);
    } catch (const engine::ZentError& e) {
        throw std::runtime_error("cannot write " + file.string() + ": " + e.Description);
    }
}

void RemoveLeftoverTemporaries(const std::filesystem::path& file) {
    try {
        engine::RemoveLeftoverTemporaries(file);
    } catch (const engine::ZentError&) {
        // A link that leads nowhere: nothing of ours can lie beside it.
    }
}

std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("cannot read " + file.string());
    return text.str();
}

}  // namespace zent::hosting
