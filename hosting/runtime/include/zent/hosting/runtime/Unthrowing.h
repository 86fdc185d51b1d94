// The body of an outlet's thread, or a callback a C library makes: an exception escaping it
// would end the whole host, so it is caught here and told instead.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace zent::hosting {

using UnthrowingTell = std::function<void(const std::string&)>;

inline void TellUncaught(const char* what, const char* reason, const UnthrowingTell& tell) noexcept {
    try {
        if (tell) tell(std::string(what) + ": " + reason);
    } catch (...) {
        // Nothing is left to tell it with.
    }
}

// Runs work; whatever it throws is handed to tell as "what: reason" and goes no further.
template <class Work>
void RunUnthrowing(const char* what, const UnthrowingTell& tell, Work&& work) noexcept {
    try {
        work();
    } catch (const std::exception& failure) {
        TellUncaught(what, failure.what(), tell);
    } catch (...) {
        TellUncaught(what, "unexpected failure", tell);
    }
}

}  // namespace zent::hosting
