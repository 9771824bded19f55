/*
 * Checks a typed key-value store that is kept in a folder on disk. Most tests write through one
 * store, let it go out of scope and open a second one on the same folder, so what they read comes
 * from the files and not from memory. Others damage the files, swap the key or end a process in
 * the middle of a save, to show which value survives each step.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "TlsFixture.h"
#include "engine/prefs/Prefs.h"

namespace {

// Reads the raw bytes, unlike the store's own loading. A missing file gives an empty string.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

eng::Prefs::Options At(const std::filesystem::path& folder) { return eng::Prefs::Options{folder}; }

TEST(Prefs, ValuesSurviveReopenAndKeepTheirType) {
  hstest::TempDir dir;
  {
    eng::Prefs p(At(dir.Path()));
    EXPECT_FALSE(p.HasKey("IsMute"));
    // A missing key reads as 0 when the caller names no fallback.
    EXPECT_EQ(p.GetInt("IsMute"), 0);
    ASSERT_TRUE(p.SetInt("IsMute", 1));
    ASSERT_TRUE(p.SetString("FirstLogin", "true"));
    ASSERT_TRUE(p.SetFloat("volume", 0.25f));
    ASSERT_TRUE(p.SetString("isStartGuide", "1|2|3 中文"));
  }
  eng::Prefs p(At(dir.Path()));
  EXPECT_EQ(p.GetInt("IsMute"), 1);
  EXPECT_EQ(p.GetString("FirstLogin"), "true");
  EXPECT_FLOAT_EQ(p.GetFloat("volume"), 0.25f);
  EXPECT_EQ(p.GetString("isStartGuide"), "1|2|3 中文");
  // A value read as another type gives the fallback, as a key-value store of typed entries does.
  EXPECT_EQ(p.GetInt("FirstLogin", 7), 7);
  // The stored entry is the integer 1, and it is not turned into the text "1".
  EXPECT_EQ(p.GetString("IsMute", "x"), "x");
}

TEST(Prefs, DeleteKeyAndDeleteAllPersist) {
  hstest::TempDir dir;
  {
    eng::Prefs p(At(dir.Path()));
    p.SetInt("a", 1);
    p.SetInt("b", 2);
    p.SetString("sdklocal", "{\"token\":\"t\"}");
    // Deleting must reach the disk without a separate Save, since the store closes right after.
    p.DeleteKey("a");
  }
  {
    eng::Prefs p(At(dir.Path()));
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_EQ(p.GetInt("b"), 2);
    EXPECT_TRUE(p.HasKey("sdklocal"));
    ASSERT_TRUE(p.DeleteAll());
    EXPECT_FALSE(p.HasKey("b"));
  }
  eng::Prefs p(At(dir.Path()));
  EXPECT_FALSE(p.HasKey("b"));
  EXPECT_FALSE(p.HasKey("sdklocal"));
}

TEST(Prefs, SecretValueIsSealedAndKeyFileIsPrivate) {
  hstest::TempDir dir;
  const std::string secret = "{\"access_token\":\"SECRET-TOKEN-4711\",\"uid\":\"u-1\"}";
  {
    eng::Prefs p(At(dir.Path()));
    ASSERT_TRUE(p.SetString("sdklocal", secret));
    ASSERT_TRUE(p.SetString("plain", "visible-value"));
  }
  std::string onDisk = ReadFile(dir.Path() / "prefs.json");
  // The value of sdklocal must not be readable in the file, neither the token nor the uid. Its key
  // name stays readable, and so does the ordinary value.
  EXPECT_EQ(onDisk.find("SECRET-TOKEN-4711"), std::string::npos);
  EXPECT_EQ(onDisk.find("u-1"), std::string::npos);
  EXPECT_NE(onDisk.find("visible-value"), std::string::npos);
  EXPECT_NE(onDisk.find("sdklocal"), std::string::npos);

  struct stat st {};
  ASSERT_EQ(::stat((dir.Path() / "prefs.key").c_str(), &st), 0);
  // Read and write for the owner and nothing for anyone else.
  EXPECT_EQ(st.st_mode & 0777, 0600);

  eng::Prefs p(At(dir.Path()));
  EXPECT_EQ(p.GetString("sdklocal"), secret);
}

TEST(Prefs, SecretIsUnreadableWithAnotherKey) {
  hstest::TempDir dir;
  {
    eng::Prefs p(At(dir.Path()));
    p.SetString("sdklocal", "abc");
    p.SetInt("IsMute", 1);
  }
  // Another installation's key cannot open the value; the rest still loads.
  std::filesystem::remove(dir.Path() / "prefs.key");
  {
    std::ofstream k(dir.Path() / "prefs.key", std::ios::binary);
    k << std::string(32, 'k');
  }
  eng::Prefs p(At(dir.Path()));
  // A value that cannot be opened counts as missing, so callers get their fallback and no damaged
  // text.
  EXPECT_FALSE(p.HasKey("sdklocal"));
  EXPECT_EQ(p.GetInt("IsMute"), 1);
}

// A child process saves and dies inside the save; the parent then opens the store.
void CrashDuring(const std::filesystem::path& folder, eng::Prefs::SaveStage stage) {
  // The child gets its own copy of the process, so the hook it sets does not touch the parent's
  // later saves.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    eng::Prefs p(At(folder));
    eng::Prefs::SetSaveHookForTest([stage](eng::Prefs::SaveStage s) {
      // _exit ends the process at once, without destructors or flushed streams, which is as close
      // to a crash as a test can get. Code 0 says the wanted stage was reached; a save that
      // returns ends with 1 instead.
      if (s == stage) ::_exit(0);
    });
    p.SetString("value", std::string(100000, 'n'));
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the save did not reach the crash point";
}

TEST(Prefs, CrashBetweenWriteAndRenameKeepsOldValue) {
  hstest::TempDir dir;
  {
    eng::Prefs p(At(dir.Path()));
    p.SetString("value", "old");
  }
  // The new value is complete in the temp file but has not replaced the real one, so the old value
  // is what counts.
  CrashDuring(dir.Path(), eng::Prefs::SaveStage::TempWritten);
  eng::Prefs p(At(dir.Path()));
  EXPECT_EQ(p.GetString("value"), "old");
  // The next save still works over the left-over temp file.
  ASSERT_TRUE(p.SetString("value", "newer"));
  eng::Prefs again(At(dir.Path()));
  EXPECT_EQ(again.GetString("value"), "newer");
}

TEST(Prefs, CrashAfterRenameKeepsNewValue) {
  hstest::TempDir dir;
  {
    eng::Prefs p(At(dir.Path()));
    p.SetString("value", "old");
  }
  // Once the rename is done the save has taken effect, even though SetString did not return in the
  // child.
  CrashDuring(dir.Path(), eng::Prefs::SaveStage::Renamed);
  eng::Prefs p(At(dir.Path()));
  EXPECT_EQ(p.GetString("value"), std::string(100000, 'n'));
}

TEST(Prefs, TornTempFileIsIgnoredAndDamagedFileIsKeptAside) {
  hstest::TempDir dir;
  {
    eng::Prefs p(At(dir.Path()));
    p.SetInt("kept", 5);
  }
  {
    std::ofstream torn(dir.Path() / "prefs.json.tmp", std::ios::binary);
    // Cut off in the middle of an entry, as a broken write would leave it. The store reads
    // prefs.json and must not take this file for newer data.
    torn << "{\"version\":1,\"entries\":{\"kept\":{\"in";
  }
  {
    eng::Prefs p(At(dir.Path()));
    EXPECT_EQ(p.GetInt("kept"), 5);
  }
  {
    std::ofstream bad(dir.Path() / "prefs.json", std::ios::binary | std::ios::trunc);
    bad << "not json";
  }
  eng::Prefs p(At(dir.Path()));
  // The store opens empty instead of failing, and the unreadable file is kept under another name
  // so that its content is not lost.
  EXPECT_FALSE(p.HasKey("kept"));
  EXPECT_EQ(ReadFile(dir.Path() / "prefs.json.bad"), "not json");
}

TEST(Prefs, FailedWriteReportsFailureAndKeepsValueInMemory) {
  hstest::TempDir dir;
  eng::Prefs p(At(dir.Path()));
  // A folder in the temp file's place makes the write fail, even for root.
  std::filesystem::create_directory(dir.Path() / "prefs.json.tmp");
  // The result tells of the failed save, but the new value is in force for this session.
  EXPECT_FALSE(p.SetInt("x", 3));
  EXPECT_EQ(p.GetInt("x"), 3);
  std::filesystem::remove(dir.Path() / "prefs.json.tmp");
  // With the folder gone, Save writes what memory still holds, so the value set earlier reaches
  // the disk without being set again.
  EXPECT_TRUE(p.Save());
  eng::Prefs again(At(dir.Path()));
  EXPECT_EQ(again.GetInt("x"), 3);
}

}  // namespace
