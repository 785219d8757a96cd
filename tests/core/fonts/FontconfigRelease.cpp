// fontconfig keeps its configuration for the life of the process; releasing it after the last test lets the
// leak checker of sanitizer builds see only our own allocations.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

class FontconfigRelease : public ::testing::Environment {
 public:
  void TearDown() override { FcFini(); }
};

[[maybe_unused]] ::testing::Environment* const kRelease =
    ::testing::AddGlobalTestEnvironment(new FontconfigRelease);  // gtest owns environments

}  // namespace
