/*
 * Forwards each bus operation to one system call and turns a failure into a negative errno, so
 * callers need not look at errno themselves.
 */
#include "linux_i2c_device.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/i2c-dev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
template <typename T>
T OrErrno(T result) {
  // A call failing with ENOENT (2) gives -2, not -1.
  return result < 0 ? static_cast<T>(-errno) : result;
}
}  // namespace

int TLinuxI2cDevice::Open(const std::string& path) { return OrErrno(::open(path.c_str(), O_RDWR | O_CLOEXEC)); }

int TLinuxI2cDevice::BindAddress(int fd, int address) { return OrErrno(::ioctl(fd, I2C_SLAVE, address)); }

ssize_t TLinuxI2cDevice::Write(int fd, const uint8_t* data, size_t count) { return OrErrno(::write(fd, data, count)); }

ssize_t TLinuxI2cDevice::Read(int fd, uint8_t* data, size_t count) { return OrErrno(::read(fd, data, count)); }

int TLinuxI2cDevice::Close(int fd) { return OrErrno(::close(fd)); }
