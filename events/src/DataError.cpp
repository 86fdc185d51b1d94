#include "zent/events/DataError.h"

#include <new>

namespace zent::events {

std::int32_t ErrorNumberOf(const std::exception& failure) {
    if (const auto* data = dynamic_cast<const DataError*>(&failure)) return data->Number();
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) return error_number::kOutOfMemory;
    return error_number::kInvalidArgument;
}

}  // namespace zent::events
