// A program started with its standard output closed must not hand that number to
// the I2C device.
#include "standard_descriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {
// Runs check in a child with descriptors 1 and 2 closed; the exit status is its result.
int InChildWithOutputClosed(int (*check)()) {
  const pid_t child = fork();
  if (child == 0) {
    close(STDOUT_FILENO);
    close(STDERR_FILENO);
    _exit(check());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(StandardDescriptors, ClosedOnesAreHeldByDevNullReadOnlyAndTheNextOpenGetsAnotherNumber) {
  EXPECT_EQ(0, InChildWithOutputClosed([] {
              if (!HoldStandardDescriptors()) return 1;
              for (int fd : {STDOUT_FILENO, STDERR_FILENO})
                if ((fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY) return 2;
              if (write(STDOUT_FILENO, "x", 1) != -1 || errno != EBADF) return 3;  // fails, as on a closed stream
              const int device = open("/dev/null", O_RDWR);
              return device > STDERR_FILENO ? 0 : 4;
            }));
}
