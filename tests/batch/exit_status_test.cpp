/*
 * Tests CombineExitStatus, which keeps the more serious of two exit codes whatever their order.
 * Also tests how RunCommandLine reports a failing standard output: a refused write gives 74 with a
 * message on the error stream. An exception raised while writing gives the internal error code and
 * the exception's own text.
 */
#include "batch/exit_status.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <stdexcept>
#include <streambuf>

#include "batch/batch_run.h"

namespace pelmora::batch {
namespace {

TEST(CombineExitStatus, TheMoreSeriousStatusWinsInEitherOrder) {
  // 74, then 66, then 1, then 2, then 0.
  struct Row {
    int a;
    int b;
    int combined;
  };
  const Row rows[] = {
      {kExitOk, kExitOk, kExitOk},
      {kExitOk, kExitAbnormalEnd, kExitAbnormalEnd},
      {kExitAbnormalEnd, kExitAssemblyError, kExitAssemblyError},
      {kExitAssemblyError, kExitUnreadable, kExitUnreadable},
      {kExitUnreadable, kExitOutputError, kExitOutputError},
      {kExitOk, kExitOutputError, kExitOutputError},
      {kExitAbnormalEnd, kExitUnreadable, kExitUnreadable},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.a << " and " << row.b);
    EXPECT_EQ(CombineExitStatus(row.a, row.b), row.combined);
    // Swapping the arguments checks that the result does not depend on order.
    EXPECT_EQ(CombineExitStatus(row.b, row.a), row.combined);
  }
}

// A standard output that takes nothing, as a full disk does.
class RefusingBuffer : public std::streambuf {
 protected:
  // Returning eof makes every write fail, so the stream sets badbit without throwing.
  int_type overflow(int_type) override { return traits_type::eof(); }
};

// A standard output whose writing fails inside the program.
class ThrowingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override { throw std::runtime_error("broken buffer"); }
};

TEST(RunCommandLine, AnUnwritableOutputIs74) {
  RefusingBuffer buffer;
  std::ostream out(&buffer);
  std::ostringstream err;
  EXPECT_EQ(RunCommandLine({"--version"}, out, err), kExitOutputError);
  EXPECT_EQ(err.str(), "pelmora-run: 標準出力に書き込めません\n");
}

TEST(RunCommandLine, AFailureInsideIsAnInternalError70) {
  ThrowingBuffer buffer;
  std::ostream out(&buffer);
  // Without badbit in the exception mask, the stream would catch the exception from overflow and
  // only set badbit. With it, the exception leaves the write and reaches RunCommandLine.
  out.exceptions(std::ios::badbit);
  std::ostringstream err;
  EXPECT_EQ(RunCommandLine({"--version"}, out, err), kExitInternalError);
  EXPECT_EQ(err.str(), "pelmora-run: broken buffer\n");
}

}  // namespace
}  // namespace pelmora::batch
