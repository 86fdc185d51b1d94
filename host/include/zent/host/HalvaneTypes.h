// The host's object types, as its interface type library defines them.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace zent::host {

// A COM-style variant: empty, a Boolean, a 32-bit number or a text.
using Variant = std::variant<std::monostate, bool, std::int32_t, std::string>;

// Text of a variant as the host would show it; empty for an empty variant.
std::string VariantText(const Variant& value);

struct HalvaneEvent {
    Variant EventValue;
    std::string EventDescription;
    std::string EventName;
    std::string EventID;
};

struct HalvaneError {
    std::string Detail;
    std::string ErrorTime;
    std::string Procedure;
    std::string ModuleName;
    std::int32_t Number = 0;
    std::string Description;
};

// The host's device record; the plug-ins never read it, they only hand out blank ones.
struct DeviceRecord {
    std::string Name;
    std::string Status;
};

// The host's web request; only the posted form text is used.
struct WebRequest {
    std::string Method = "GET";
    std::string Path;
    std::string FormText;  // application/x-www-form-urlencoded body of a post
};

// The host object handed to the initialise members; kept but never called.
class HalvaneHost {
public:
    virtual ~HalvaneHost();
};

using TextArray = std::vector<std::string>;

}  // namespace zent::host
