/*
 * Gives the engine's error class its out-of-line virtual destructor, anchoring the vtable.
 */
#include "zent/engine/ZentError.h"

namespace zent::engine {

ZentError::~ZentError() = default;

}  // namespace zent::engine
