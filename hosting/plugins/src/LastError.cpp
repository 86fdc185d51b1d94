#include "zent/hosting/plugins/LastError.h"

namespace zent::hosting {

std::string DescribeLastError(const host::HalvaneError* error) {
    if (error == nullptr) return "No error details: the plug-in is not initialised.";
    if (error->Number == 0 && error->Description.empty())
        return "No error has been reported since the plug-in started.";
    return "Number: " + std::to_string(error->Number) + "\nDescription: " + error->Description +
           "\nProcedure: " + error->Procedure + "\nModule: " + error->ModuleName +
           "\nTime: " + error->ErrorTime + "\nDetail: " + error->Detail;
}

}  // namespace zent::hosting
