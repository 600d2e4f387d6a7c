#include "engine/folders/open_now.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "support/open_file_holder.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using Keep = testing::OpenFileHolder::Keep;

// The kernel's answer for a file another program holds in each way it can, asked while it holds it
// and again once it has let go.
TEST(OpenNow, TellsHowAnotherProgramHoldsAFileAndWhenItLetsGo) {
  struct Shape {
    const char* name;
    int flags;  // -1: nobody opens it
    Keep keep;
    OpenNow held;
  };
  const std::vector<Shape> shapes = {
      {"nobody", -1, Keep::descriptor, OpenNow::closed},
      {"open for reading", O_RDONLY, Keep::descriptor, OpenNow::reading},
      {"open for writing", O_WRONLY | O_APPEND, Keep::descriptor, OpenNow::writing},
      {"open for reading and writing", O_RDWR, Keep::descriptor, OpenNow::writing},
      {"mapped for reading, descriptor closed", O_RDONLY, Keep::mapping, OpenNow::reading},
      {"mapped for writing, descriptor closed", O_RDWR, Keep::mapping, OpenNow::writing},
  };
  testing::TempHome home;
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    const fs::path file = home.write(std::string("Downloads/") + shape.name + ".bin", "contents");
    std::optional<testing::OpenFileHolder> program;
    if (shape.flags >= 0) {
      program.emplace(file, shape.flags, shape.keep);
      ASSERT_TRUE(program->opened());
    }
    EXPECT_EQ(open_now(file), shape.held);
    program.reset();
    EXPECT_EQ(open_now(file), OpenNow::closed);
  }
}

// Where the kernel cannot tell another program's use from none, the answer is unknown and the
// caller judges otherwise.
TEST(OpenNow, AnswersUnknownWhereALeaseCannotTell) {
  testing::TempHome home;
  const fs::path file = home.write("Downloads/report.pdf", "%PDF");
  const fs::path link = home.path("Downloads/link.pdf");
  fs::create_symlink(file, link);
  EXPECT_EQ(open_now(home.path("Downloads")), OpenNow::unknown);
  EXPECT_EQ(open_now(link), OpenNow::unknown);
  EXPECT_EQ(open_now(home.path("Downloads/missing.pdf")), OpenNow::unknown);
  const int own = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(own, 0);
  EXPECT_EQ(open_now(file), OpenNow::unknown);  // this process's own use is not another program's
  ::close(own);
  EXPECT_EQ(open_now(file), OpenNow::closed);
}

}  // namespace
}  // namespace quorvel
