// A serial back end on a pseudo-terminal whose modem lines are the test side of the seam.
#pragma once

#include <chrono>
#include <future>
#include <memory>

#include "FakeModemControl.h"
#include "Pty.h"
#include "zent/linux/tty/TtyKavrin.h"

namespace zent::linux_driver::testing {

inline constexpr std::int32_t kPort = 1;

struct TtyBench {
    explicit TtyBench(TtyOptions options = {})
        : Kavrin(PortMap{{{kPort, Terminal.SlaveName()}}}, options, LinesFactory(Lines)) {}

    Pty Terminal;
    std::shared_ptr<FakeLines> Lines = std::make_shared<FakeLines>();
    TtyKavrin Kavrin;
};

// A call that must come back: a hang shows as a failed test instead of a stuck run.
template <typename Result>
bool CameBack(std::future<Result>& call) {
    return call.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
}

}  // namespace zent::linux_driver::testing
