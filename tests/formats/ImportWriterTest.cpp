// An import writes into the file as it is now: what another writer saved since the importer's
// copy was read (a plug-in, a person's editor) stays beside the imported remote.
#include <gtest/gtest.h>

#include "ImportBench.h"

namespace zent::formats::testing {
namespace {

TEST(ImportWriter, AChangeSavedSinceTheCopyWasReadIsKept) {
    ImportBench bench;  // its copy is read now
    {
        sim::SimKavrin driver;
        engine::ZentMod other(bench.Folder.Path(), driver);
        other.LoadConfig();
        other.ReadGeneralSettings();
        ASSERT_TRUE(other.SetGeneralKey("BEEPON", "1"));
    }
    ASSERT_EQ(bench.Import(Fixture("nec32.conf"), ImportFormat::Lircd).Outcomes.size(), 1u);
    const std::string file = bench.Folder.ReadConfig();
    EXPECT_NE(file.find("BEEPON= 1\r\n"), std::string::npos) << "the other writer's setting was lost";
    EXPECT_NE(file.find("[LivingTV]"), std::string::npos) << "the import is missing";
}

}  // namespace
}  // namespace zent::formats::testing
