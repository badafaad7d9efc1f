// Fresh UUIDs from the kernel, or from random bytes when it gives none.
#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"
#include "uuid_source.h"
#include "uuid_text.h"

namespace {
// Version digit 4 and variant digit 8..B, as RFC 4122 random UUIDs read.
bool ReadsAsRandomUuid(const TGUID& uuid) {
  const std::string text = UuidText(uuid);
  return text[15] == '4' && std::string("89AB").find(text[20]) != std::string::npos;
}
}  // namespace

TEST(UuidSource, TakesTheFileTextAsIs) {
  TTempDir dir;
  WriteText(dir / "uuid", "3f2504e0-4f89-41d3-9a0c-0305e82c3301\n");
  EXPECT_EQ("{3F2504E0-4F89-41D3-9A0C-0305E82C3301}", UuidText(SystemUuid((dir / "uuid").c_str())));
}

TEST(UuidSource, FallsBackToRandomBytesWhenTheFileIsMissingOrNotAUuid) {
  TTempDir dir;
  WriteText(dir / "garbage", "not a uuid\n");
  for (const std::string& path : {dir / "missing", dir / "garbage", dir.Path().string()}) {
    const TGUID first = SystemUuid(path.c_str());
    const TGUID second = SystemUuid(path.c_str());
    EXPECT_TRUE(ReadsAsRandomUuid(first)) << path << " " << UuidText(first);
    EXPECT_NE(first, second) << path;
  }
}

TEST(UuidSource, KernelGivesAFreshRandomUuidEachTime) {
  const TGUID first = SystemUuid();
  EXPECT_TRUE(ReadsAsRandomUuid(first)) << UuidText(first);
  EXPECT_NE(first, SystemUuid());
}
