// Reading and writing tovrel.cfg as one text.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "ConfigFileText.h"
#include "zent/engine/ZentError.h"
#include "zent/engine/ZentMod.h"

namespace zent::engine {
namespace {

// Anything larger cannot become a configuration text; refuse it before reading it all.
constexpr std::uintmax_t kLargestFileBytes = 2 * static_cast<std::uintmax_t>(kLastPosition);

// Lines ending in LF alone get their CR, so the text has the documented CR LF form.
std::string WithCrLf(const std::string& raw) {
    std::string text;
    text.reserve(raw.size() + raw.size() / 16);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r')) text.push_back('\r');
        text.push_back(raw[i]);
    }
    return text;
}

// The overflow error, saying why: a file within the limit can exceed it once its LF-only
// line ends become CR LF.
ZentError TooLong(const std::string& source, std::uintmax_t characters, bool grewToCrLf) {
    const std::string limit = "more than " + std::to_string(kLastPosition) + " characters";
    if (grewToCrLf) {
        return ZentError(kErrOverflow, "Overflow: " + source + " is too long once its line "
                                       "ends are CR LF (" + std::to_string(characters) +
                                       " characters, " + limit + ")");
    }
    return ZentError(kErrOverflow, "Overflow: " + source + " is too long (" +
                                       std::to_string(characters) + " characters, " + limit + ")");
}

// Reads at most one byte past the largest file a load could keep, so a device that never
// ends (/dev/zero) is refused as too long instead of read for ever. Each refusal names its
// reason: missing, a folder, not a readable kind of file, or the system's reason.
std::string ReadWholeFile(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        throw ZentError(kErrFileNotFound, "File not found: " + path.string());
    }
    if (std::filesystem::is_directory(status)) {
        throw ZentError(kErrFileAccess, path.string() + " is a folder, not a file");
    }
    if (!std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_character_file(status)) {
        throw ZentError(kErrFileAccess, path.string() + " is not a file that can be read");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ZentError(kErrFileAccess, "Cannot read " + path.string() + ": " +
                                                 std::strerror(errno));
    std::string raw(static_cast<std::size_t>(kLargestFileBytes) + 1, '\0');
    in.read(raw.data(), static_cast<std::streamsize>(raw.size()));
    if (in.bad()) throw ZentError(kErrFileAccess, "Cannot read " + path.string());
    raw.resize(static_cast<std::size_t>(in.gcount()));
    if (raw.size() > kLargestFileBytes) {
        throw ZentError(kErrOverflow, "Overflow: " + path.string() + " is too long (more than " +
                                          std::to_string(kLastPosition) + " characters)");
    }
    return raw;
}

// The text a load keeps: no NUL bytes, CR LF line ends, within the 16-bit limit.
std::string CheckedConfigText(const std::string& raw, const std::string& source) {
    if (raw.find('\0') != std::string::npos) {
        throw ZentError(kErrBadFileFormat, source + " is not a text file");
    }
    std::string text = WithCrLf(raw);
    if (text.size() > static_cast<std::size_t>(kLastPosition)) {
        const bool fitsWithLf = raw.size() <= static_cast<std::size_t>(kLastPosition);
        throw TooLong(source, text.size(), fitsWithLf);
    }
    return text;
}

}  // namespace

std::string ReadConfigFileText(const std::filesystem::path& path) {
    return CheckedConfigText(ReadWholeFile(path), path.string());
}

void ZentMod::LoadConfigText(const std::string& raw) {
    ConfigText.clear();
    ConfigText = CheckedConfigText(raw, "the configuration text");
}

}  // namespace zent::engine
