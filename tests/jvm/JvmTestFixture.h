#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JvmEnvironment.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "support/EngineFixture.h"

/// A clean director with a headless backend (to record message boxes) and an
/// empty Java call log.
class JvmTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        backend.init(engine::BackendConfig{});
        director()->setBackend(&backend);
        takeJavaCalls();
    }
    void TearDown() override {
        EXPECT_FALSE(testJavaEnv()->ExceptionCheck()) << "a Java exception was left pending";
        EngineTest::TearDown();
    }

    using Calls = std::vector<std::string>;

    engine::HeadlessBackend backend;
};
