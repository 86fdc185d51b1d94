// Both real plug-ins installed into a folder, as --init does, and a host started on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "HostFixture.h"
#include "zent/hosting/plugins/Install.h"

namespace zent::hosting::testing {

// Both real plug-ins and the shipped data installed into folder, as --init does.
inline void InstallRealPlugins(const std::filesystem::path& folder) {
    InstallSources sources;
    sources.ProgramFiles = {ZENT_INPUT_LIBRARY, ZENT_OUTPUT_LIBRARY};
    sources.DataFolder = ZENT_DATA_FOLDER;
    const InstallReport report = InstallInto(folder, sources);
    ASSERT_TRUE(report.Ok()) << report.Problems.front();
}

inline void StartRealPluginsHost(const std::filesystem::path& folder, std::unique_ptr<HostThread>& host) {
    InstallRealPlugins(folder);
    if (::testing::Test::HasFatalFailure()) return;
    host = std::make_unique<HostThread>(LoopbackOptions(folder));
    ASSERT_TRUE(host->Started()) << host->StartError();
}

}  // namespace zent::hosting::testing
