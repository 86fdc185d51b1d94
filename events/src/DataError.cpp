/*
 * Defines the destructor of DataError out of line, with default behaviour.
 */
#include "zent/events/DataError.h"

namespace zent::events {

DataError::~DataError() = default;

}  // namespace zent::events
