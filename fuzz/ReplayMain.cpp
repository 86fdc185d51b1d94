// Without libFuzzer, a fuzz target is this program: it replays every file given (folders are
// walked) through the same LLVMFuzzerTestOneInput, so the seed corpus runs in the test suite
// with any compiler. A crash or an abort is the failure; exit 0 after the last input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> Inputs(int argc, char** argv) {
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path given(argv[i]);
        if (std::filesystem::is_directory(given)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(given))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else {
            files.push_back(given);
        }
    }
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::filesystem::path> files = Inputs(argc, argv);
        if (files.empty()) {
            std::cerr << "usage: " << argv[0] << " FILE-OR-FOLDER...: no input found\n";
            return 2;
        }
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            if (!in.good() && !in.eof()) {
                std::cerr << "cannot read " << file << '\n';
                return 2;
            }
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size());
        }
        std::cout << "replayed " << files.size() << " inputs\n";
        return EXIT_SUCCESS;
    } catch (const std::exception& e) {
        std::cerr << argv[0] << ": " << e.what() << '\n';
        return 2;
    }
}
