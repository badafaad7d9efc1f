// A PostgreSQL password kept where libpq looks for it, and nowhere else.
#include <gtest/gtest.h>

#include <glib.h>
#include <sys/stat.h>

#include <fstream>

#include "password_file.h"
#include "temp_dir.h"
#include "text_files.h"

namespace {
TEST(PasswordFile, AUrlLosesItsPasswordAndKeepsTheRest) {
  const struct {
    const char* url;
    const char* without;  // nullptr: does not parse
  } cases[] = {
      {"postgresql://line:Secr%33t@db.example:5432/boards", "postgresql://line@db.example:5432/boards"},
      {"postgres://line@db/boards?password=Secr3t&sslmode=require", "postgresql://line@db/boards?sslmode=require"},
      {"postgresql://line@db/boards?%70assword=Secr3t", "postgresql://line@db/boards"},
      {"postgresql:///postgres?host=/run/pg&user=line&password=Secr3t", "postgresql://line@/postgres?host=%2Frun%2Fpg"},
      {"postgresql://li%3Ane:Secr3t@db/bo%2Fards", "postgresql://li%3Ane@db/bo%2Fards"},
      {"postgresql://line:Secr/3t@db/boards", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> without = UrlWithoutPassword(c.url);
    EXPECT_EQ(c.without ? std::optional<std::string>(c.without) : std::nullopt, without) << c.url;
    if (without) {
      EXPECT_TRUE(ParseServerUrl(*without)->password.empty()) << c.url;
    }
  }
}

TEST(PasswordFile, TheServersLineIsReplacedAndTheFileIsTheOwnersAlone) {
  const TTempDir dir;
  const std::string path = dir / "pgpass";
  {
    std::ofstream file(path);
    file << "db:5432:boards:line:old\nother:*:*:*:keep\n";
  }
  chmod(path.c_str(), 0644);
  TServerUrl url;
  url.host = "db";
  url.port = "5432";
  url.dbname = "boards";
  url.user = "line";
  url.password = "Se:cr\\3t";
  SavePassword(path, url);
  EXPECT_EQ("other:*:*:*:keep\ndb:5432:boards:line:Se\\:cr\\\\3t\n", ReadFileText(path));
  struct stat info {};
  ASSERT_EQ(0, stat(path.c_str(), &info));
  EXPECT_EQ(0600u, info.st_mode & 07777);

  // Made anew 0600 too; an empty host is the local socket, an empty user one's own.
  const std::string fresh = dir / "fresh";
  SavePassword(fresh, {"", "", "", "", "Secr3t"});
  EXPECT_EQ(std::string("localhost:*:*:") + g_get_user_name() + ":Secr3t\n", ReadFileText(fresh));
  ASSERT_EQ(0, stat(fresh.c_str(), &info));
  EXPECT_EQ(0600u, info.st_mode & 07777);

  url.password = "Secr\n3t";
  EXPECT_THROW(SavePassword(path, url), TFailed);
}
}  // namespace
