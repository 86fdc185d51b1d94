// A form posted to the web remote page, on the default configuration: any text is either
// answered with a whole page or refused with PostError, never changes the configuration,
// and never puts posted markup into the page unescaped.
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzCheck.h"
#include "zent/output/WebRemotePage.h"
#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"

namespace {

using zent::fuzz::Require;

const std::string& DefaultConfiguration() {
    static const std::string text = [] {
        std::ifstream in(ZENT_DEFAULT_CONFIG, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    return text;
}

// A marker a page never holds itself: if it comes back raw, posted text entered the markup.
constexpr const char* kMarkup = "<zfz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zent::sim::SimKavrin driver;
    zent::engine::ZentMod mod("/nonexistent", driver);
    mod.LoadConfigText(DefaultConfiguration());
    mod.ReadGeneralSettings();
    const std::string before = mod.ConfigText;
    const std::string form = zent::fuzz::AsText(data, size);
    std::string page;
    try {
        page = zent::output::PostRemotePage(mod, form);
    } catch (const zent::output::PostError&) {
        Require(mod.ConfigText == before, "a refused post changed the configuration");
        return 0;
    }
    Require(mod.ConfigText == before, "a post changed the configuration");
    Require(page.rfind("<HTML>", 0) == 0 || page.rfind("<html>", 0) == 0, "the answer is no page");
    Require(page.find("</HTML>") != std::string::npos || page.find("</html>") != std::string::npos,
            "the page is cut short");
    Require(page.find(kMarkup) == std::string::npos, "posted markup reached the page");
    return 0;
}
