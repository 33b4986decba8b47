// Every unit test program runs with the program's own interfaces installed; a test that wants fakes installs them
// over these for a while.
#include "application/startup/ProgramHost.h"

#include <gtest/gtest.h>

namespace {

struct ProgramHost final : testing::Environment {
    void SetUp() override { ZBInstallProgramHost(); }
};

[[maybe_unused]] testing::Environment *const installed = testing::AddGlobalTestEnvironment(new ProgramHost);

} // namespace
