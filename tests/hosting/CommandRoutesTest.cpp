// The command routes on a host whose output plug-in offers no stored commands (the stand-in
// libraries), or that has none at all: a clear 503, never a crash or a silent success.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "HostFixture.h"

namespace zent::hosting {
namespace {

using nlohmann::json;

const char* kForm = "application/x-www-form-urlencoded";

TEST(CommandRoutes, WithoutStoredCommandsTheRoutesSayTheOutputPluginCannotServeThem) {
    for (const bool output : {true, false}) {
        fixture::TempFolder folder;
        testing::InstallFakes(folder.Path(), true, output);
        testing::HostThread host(testing::LoopbackOptions(folder.Path()));
        ASSERT_TRUE(host.Started()) << host.StartError();
        auto client = host.Client();
        auto list = client.Get("/host/commands");
        ASSERT_TRUE(list);
        EXPECT_EQ(list->status, 503) << list->body;
        for (const char* form : {"protocol=SONY&command=Power", "protocol=SONY&command=Power&hold=start"}) {
            auto send = client.Post("/host/send", form, kForm);
            ASSERT_TRUE(send);
            EXPECT_EQ(send->status, 503) << form << " " << send->body;
            EXPECT_NE(json::parse(send->body)["error"].get<std::string>().find("output plug-in"),
                      std::string::npos);
        }
        auto stop = client.Post("/host/send", "protocol=SONY&command=Power&hold=stop", kForm);
        ASSERT_TRUE(stop);
        EXPECT_EQ(json::parse(stop->body)["stopped"], false);
    }
}

}  // namespace
}  // namespace zent::hosting
