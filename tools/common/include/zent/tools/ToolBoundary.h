// A tool's main runs its work through AtToolBoundary: whatever escapes the work is told on
// standard error and ends the tool with its failure status, never with an abort.
#pragma once

#include <exception>
#include <iostream>
#include <string_view>
#include <utility>

namespace zent::tools {

inline void TellFailure(std::string_view tool, std::string_view what) noexcept {
    try {
        std::cerr << tool << ": " << what << '\n';
    } catch (...) {
        // Nothing is left to tell it with.
    }
}

template <class Work>
int AtToolBoundary(std::string_view tool, int failureExit, Work&& work) noexcept {
    try {
        return std::forward<Work>(work)();
    } catch (const std::exception& failure) {
        TellFailure(tool, failure.what());
    } catch (...) {
        TellFailure(tool, "unexpected failure");
    }
    return failureExit;
}

}  // namespace zent::tools

namespace zent::tools {

// A wrong command line: the reason, and one line saying where the whole usage is (the usage
// itself would bury the reason).
inline void TellUsageProblem(std::string_view tool, std::string_view reason) noexcept {
    TellFailure(tool, reason);
    try {
        std::cerr << "Try '" << tool << " --help' for the whole command line.\n";
    } catch (...) {
        // As above.
    }
}

}  // namespace zent::tools
