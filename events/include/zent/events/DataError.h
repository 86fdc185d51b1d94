// The one failure type of the event store. Every public operation of Data and
// colclsZentEvents catches it (and any other standard exception) at its boundary; nothing of
// it reaches the host.
#pragma once

#include "zent/host/Failure.h"

namespace zent::events {

namespace error_number = host::error_number;

class DataError : public host::Failure {
public:
    using Failure::Failure;
    ~DataError() override;
};

using host::Clock;
using host::DateTime;
using host::ErrorNumberOf;
using host::FormatErrorTime;
using host::LocalNow;

}  // namespace zent::events
