#pragma once

#include "harness/HarnessOptions.h"
#include "harness/HeadlessHarness.h"
#include "platform/runtime/Runtime.h"
#include "platform/time/DeferredDestruction.h"
#include "support/ProcessStateGuard.h"

#include <gtest/gtest.h>

#include <memory>

namespace kwibo::testing {

// A fresh headless runtime on virtual time for every test (through the
// headless harness: in-memory store, silent sound), torn down completely
// after it, so nothing a test does reaches the next one: the process-wide
// settings a test changes (DeviceInfo, directories, ...) are put back after
// the runtime went. Fixtures that need other options override
// harnessOptions() (read at each start, so it may follow the fixture's own
// state); restart() builds a new runtime with them in the middle of a test.
class RuntimeFixture : public ::testing::Test {
protected:
    void SetUp() override { restart(); }

    void TearDown() override
    {
        harness_.reset();
        EXPECT_FALSE(platform::Runtime::exists());
        EXPECT_EQ(platform::DeferredDestruction::numPending(), 0u);
    }

    virtual HarnessOptions harnessOptions() const { return {}; }

    void restart()
    {
        harness_.reset();
        harness_ = std::make_unique<platform::HeadlessHarness>(harnessOptions());
    }

    platform::HeadlessHarness& harness() { return *harness_; }
    platform::Runtime& runtime() { return harness_->runtime(); }

private:
    // Before the harness: restores once the runtime is gone.
    ProcessStateGuard processState_;
    std::unique_ptr<platform::HeadlessHarness> harness_;
};

} // namespace kwibo::testing
