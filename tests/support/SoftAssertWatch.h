#pragma once

// A soft assertion only logs and goes on, so a test could pass while one
// failed unseen. Every test binary's main installs a listener that fails such
// a test; a test that provokes the report on purpose says so with an
// ExpectSoftAsserts in scope (and checks the log itself).

#include <cstdint>

#include <gtest/gtest.h>

namespace engine::test {

/// Soft assertions that fail while an instance lives are expected (nested ones
/// count once).
class ExpectSoftAsserts {
  public:
    ExpectSoftAsserts();
    ~ExpectSoftAsserts();
    ExpectSoftAsserts(const ExpectSoftAsserts&) = delete;
    ExpectSoftAsserts& operator=(const ExpectSoftAsserts&) = delete;

    /// Failures expected so far in this process.
    static std::uint64_t expectedSoFar();
};

/// Fails a test in which a soft assertion failed outside an ExpectSoftAsserts.
class SoftAssertListener : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;

  private:
    std::uint64_t failuresAtStart_ = 0;
    std::uint64_t expectedAtStart_ = 0;
};

}  // namespace engine::test
