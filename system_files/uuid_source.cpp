#include "uuid_source.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "uuid_bytes.h"
#include "uuid_text.h"

namespace {
std::array<uint8_t, 16> RandomBytes() {
  std::array<uint8_t, 16> bytes{};
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n > 0) {
      got += static_cast<size_t>(n);
    } else if (errno != EINTR) {
      // Kernels before 3.17 lack the call; the library's source still works there.
      std::random_device device;
      for (; got < bytes.size(); ++got) bytes[got] = static_cast<uint8_t>(device());
    }
  }
  return bytes;
}
}  // namespace

TGUID SystemUuid(const char* uuidPath) {
  // A UUID line is 37 bytes; anything longer is not one.
  char text[64];
  ssize_t length = -1;
  const int fd = open(uuidPath, O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    length = read(fd, text, sizeof text);
    close(fd);
  }
  if (length > 0)
    if (const auto uuid = ParseUuidText(std::string_view(text, static_cast<size_t>(length)))) return *uuid;
  return RandomUuid(RandomBytes());
}
