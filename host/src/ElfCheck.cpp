/*
 * Compares what an ELF file's headers promise with the bytes the file really has, reading only the
 * headers. ElfLoadProblem checks the file header first, because the offsets and counts used
 * afterwards come from it, then the segments, then the section table. The first problem found is
 * returned as text.
 */
#include "ElfCheck.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace zent::host {
namespace {

#if defined(__x86_64__)
constexpr Elf64_Half kThisMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr Elf64_Half kThisMachine = EM_AARCH64;
#else
constexpr Elf64_Half kThisMachine = EM_NONE;  // not checked
#endif

bool Read(std::ifstream& in, std::uint64_t offset, void* into, std::size_t size) {
    // A short read leaves the fail bit set, and seekg would then do nothing.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(static_cast<char*>(into), static_cast<std::streamsize>(size));
    return in.gcount() == static_cast<std::streamsize>(size);
}

// offset + size within the file, without overflow.
bool Within(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize) {
    // The first test keeps the subtraction from wrapping. In a file of 1000 bytes, offset 900 with
    // size 200 fails, since 200 > 100; offset 1000 with size 0 passes.
    return offset <= fileSize && size <= fileSize - offset;
}

std::optional<std::string> HeaderProblem(const Elf64_Ehdr& header) {
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "not an ELF file";
    if (header.e_ident[EI_CLASS] != ELFCLASS64) return "not a 64-bit library";
    if (header.e_type != ET_DYN) return "not a shared library";
    if (kThisMachine != EM_NONE && header.e_machine != kThisMachine)
        return "built for another kind of processor";
    // The table is read straight into an array of Elf64_Phdr, so the entry size must match
    // exactly.
    if (header.e_phentsize != sizeof(Elf64_Phdr)) return "damaged program headers";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ElfLoadProblem(const std::filesystem::path& file) {
    std::error_code error;
    const std::uint64_t fileSize = std::filesystem::file_size(file, error);
    if (error) return "cannot be read: " + error.message();
    std::ifstream in(file, std::ios::binary);
    Elf64_Ehdr header{};
    if (!in || !Read(in, 0, &header, sizeof header)) return "too short to be a library";
    if (auto problem = HeaderProblem(header)) return problem;

    const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
    if (!Within(header.e_phoff, tableSize, fileSize)) return "cut short (its program headers are missing)";
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    if (!Read(in, header.e_phoff, segments.data(), tableSize)) return "cut short";
    for (const Elf64_Phdr& segment : segments) {
        if (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC) continue;
        // The size in the file counts, not the size in memory, which may be larger for zero-filled
        // data.
        if (!Within(segment.p_offset, segment.p_filesz, fileSize))
            return "cut short: " + std::to_string(fileSize) + " bytes, its segments need " +
                   std::to_string(segment.p_offset + segment.p_filesz);
    }
    const std::uint64_t sectionTable = std::uint64_t{header.e_shnum} * header.e_shentsize;
    // A zero offset means there is no section table, which loading does not need.
    if (header.e_shoff != 0 && !Within(header.e_shoff, sectionTable, fileSize))
        return "cut short (its section headers are missing)";
    return std::nullopt;
}

}  // namespace zent::host
