// The main of every GoogleTest program: GoogleTest's own, and a check after each test that no
// program the test started wrote a sanitizer report (support/sanitizer_reports.h).
#include <gtest/gtest.h>

#include "support/sanitizer_reports.h"

namespace {

class ChildSanitizerReports final : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    for (const auto& report : quorvel::testing::take_child_sanitizer_reports()) {
      ADD_FAILURE() << "a program this test started reported a fault: " << report;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  quorvel::testing::send_child_sanitizer_reports_here();
  // Ahead of the printer, so that a test failed here is printed as failed.
  auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
  auto* printer = listeners.Release(listeners.default_result_printer());
  listeners.Append(new ChildSanitizerReports);
  if (printer) listeners.Append(printer);
  const int status = RUN_ALL_TESTS();
  quorvel::testing::remove_child_sanitizer_reports();
  return status;
}
