#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
  // Tests see the locale a user's session would give them.
  std::setlocale(LC_ALL, "");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
