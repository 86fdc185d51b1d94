// Both real plug-ins installed into a folder, as --init does, and a host started on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "HostFixture.h"
#include "zent/hosting/Install.h"

namespace zent::hosting::testing {

inline void StartRealPluginsHost(const std::filesystem::path& folder, std::unique_ptr<HostThread>& host) {
    InstallSources sources;
    sources.ProgramFiles = {ZENT_INPUT_LIBRARY, ZENT_OUTPUT_LIBRARY};
    sources.DataFolder = ZENT_DATA_FOLDER;
    const InstallReport report = InstallInto(folder, sources);
    ASSERT_TRUE(report.Ok()) << report.Problems.front();
    host = std::make_unique<HostThread>(LoopbackOptions(folder));
    ASSERT_TRUE(host->Started()) << host->StartError();
}

}  // namespace zent::hosting::testing
