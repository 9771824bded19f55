// Starting the desktop VM with or without its class-data archive. Each start runs in a child
// process: a process can create one VM only, and this test's own process never creates one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "JvmPaths.h"
#include "engine/java/DesktopJvm.h"
#include "engine/java/JavaClass.h"
#include "engine/java/Jvm.h"
#include "engine/java/SanitizerNotes.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("hs-java-start-" + std::to_string(::getpid()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

void Write(const fs::path& p, const std::string& text, fs::file_time_type when) {
  std::ofstream(p, std::ios::binary) << text;
  fs::last_write_time(p, when);
}

// Exit status of a child that starts the VM with `archive` and calls into the stand-in: 0 when the
// VM mapped the archive, 1 when it started without it.
int StartInChild(const std::string& archive, const fs::path& dataDir, std::vector<std::string> options = {}) {
  pid_t pid = fork();
  if (pid == 0) {
    DesktopJvmSettings s;
    s.dataDir = dataDir.string();
    s.classDataArchive = archive;
    s.extraOptions = std::move(options);
    std::string err;
    if (!StartDesktopJvm(s, &err)) _exit(2);
    try {
      std::string r = JavaClass("com.homestead.standin.Probe").CallStatic<std::string>("concat", "a", "b");
      if (r != "ab") _exit(3);
    } catch (...) {
      _exit(4);
    }
    _exit(DesktopJvmMappedClassData() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

}  // namespace

TEST(ClassDataArchive, IsUsedOnlyWhenPresentAndNewerThanEveryJar) {
  TempDir dir;
  const auto now = fs::file_time_type::clock::now();
  const auto old = now - std::chrono::hours(1);
  const fs::path jarA = dir.path / "a.jar", jarB = dir.path / "b.jar";
  Write(jarA, "a", old);
  Write(jarB, "b", old);
  const fs::path fresh = dir.path / "fresh.jsa", stale = dir.path / "stale.jsa", empty = dir.path / "empty.jsa";
  Write(fresh, "x", now);
  Write(empty, "", now);
  Write(stale, "x", old - std::chrono::minutes(1));
  struct Case {
    std::string archive;
    std::vector<std::string> classPath;
    bool used;
    std::string why;
  } cases[] = {
      {fresh.string(), {jarA.string(), jarB.string()}, true, ""},
      {"", {jarA.string()}, false, "none set"},
      {(dir.path / "missing.jsa").string(), {jarA.string()}, false, "absent"},
      {empty.string(), {jarA.string()}, false, "empty"},  // what a build that could not record it leaves
      {stale.string(), {jarA.string(), jarB.string()}, false, "older than " + jarA.string()},
      {fresh.string(), {jarA.string(), (dir.path / "gone.jar").string()}, false, "gone.jar absent"},
      {dir.path.string(), {jarA.string()}, false, "absent"},  // a folder is no archive
  };
  for (const auto& c : cases) {
    std::string why;
    std::string got = UsableClassDataArchive(c.archive, c.classPath, &why);
    EXPECT_EQ(got, c.used ? c.archive : "") << c.archive;
    if (!c.used) {
      EXPECT_NE(why.find(c.why), std::string::npos) << c.archive << ": " << why;
    }
  }
  // A jar rebuilt after the archive makes it stale.
  Write(jarB, "b2", now + std::chrono::minutes(1));
  EXPECT_EQ(UsableClassDataArchive(fresh.string(), {jarA.string(), jarB.string()}, nullptr), "");
}

// The build only warns when it cannot record one (it leaves an empty file); nothing to map then.
bool BuildRecordedAnArchive() {
  std::error_code ec;
  return fs::file_size(HS_JVM_CDS_ARCHIVE, ec) > 0 && !ec;
}

TEST(ClassDataArchive, TheBuildRecordsOneNewerThanTheJars) {
  if (!BuildRecordedAnArchive()) GTEST_SKIP() << "the build could not record " << HS_JVM_CDS_ARCHIVE;
  std::string why;
  EXPECT_EQ(UsableClassDataArchive(HS_JVM_CDS_ARCHIVE, Jvm::DesktopClassPath(), &why), HS_JVM_CDS_ARCHIVE) << why;
}

// The VM skips an archive recorded under other flags or class path without failing, so whether it
// was mapped is checked on what the VM itself reports, with the game's own flags and class path.
TEST(ClassDataArchive, TheVmMapsTheBuiltArchiveAndStartsWithoutAnUnusableOne) {
  if (!BuildRecordedAnArchive()) GTEST_SKIP() << "the build could not record " << HS_JVM_CDS_ARCHIVE;
  TempDir dir;
  const fs::path garbage = dir.path / "garbage.jsa";
  // Newer than the jars, so it reaches the VM, which must skip it.
  Write(garbage, std::string(4096, '\x5a'), fs::file_time_type::clock::now() + std::chrono::hours(1));
  struct Case {
    std::string name, archive;
    std::vector<std::string> options;
    int status;
  } cases[] = {
      {"built", HS_JVM_CDS_ARCHIVE, {}, 0},
      // Sharing required: the VM refuses to start rather than skip an archive it cannot map.
      {"built, sharing required", HS_JVM_CDS_ARCHIVE, {"-Xshare:on"}, 0},
      // A flag the archive depends on drifted from the recorded ones.
      {"built, other flags", HS_JVM_CDS_ARCHIVE, {"-XX:-UseCompressedOops"}, 1},
      {"garbage", garbage.string(), {}, 1},
      {"absent", (dir.path / "missing.jsa").string(), {}, 1},
      {"none", "", {}, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(StartInChild(c.archive, dir.path, c.options), c.status) << c.name;
}
