/*
 * Joins folder and file name as text, without looking whether the file exists.
 */
#include "zent/plugin/PluginFiles.h"

namespace zent::plugin {

std::string FileInFolder(const std::filesystem::path& folder, const std::string& fileName) {
    return folder.string() + static_cast<char>(std::filesystem::path::preferred_separator) +
           fileName;
}

}  // namespace zent::plugin
