/*
 * Renders a variant as text by visiting whichever alternative it holds.
 */
#include "zent/host/HalvaneTypes.h"

namespace zent::host {

std::string VariantText(const Variant& value) {
    struct Visitor {
        // An unset value gives empty text, the same result as a stored empty string.
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(std::int32_t n) const { return std::to_string(n); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace zent::host
