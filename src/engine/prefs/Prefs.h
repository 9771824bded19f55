#pragma once
// Key-value preferences kept in one file per installation.
//
// Every change is written to disk at once with an atomic replace (temp file, fsync, rename,
// fsync of the folder), so a crash leaves either the old or the new file, never a torn one.
// Values under secret keys are sealed with a per-installation key (file mode 0600).
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class Prefs {
 public:
  struct Options {
    std::filesystem::path folder;                  // created when missing
    std::set<std::string> secretKeys{"sdklocal"};  // values sealed at rest
  };

  // Stages of a save, for crash tests.
  enum class SaveStage { TempWritten, Renamed };

  explicit Prefs(Options options);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // The process-wide store. ConfigureShared must run before the first Shared() to choose a
  // folder; otherwise DefaultFolder() is used.
  static Prefs& Shared();
  static void ConfigureShared(Options options);
  // $XDG_DATA_HOME/homestead, else ~/.local/share/homestead.
  static std::filesystem::path DefaultFolder();

  bool HasKey(const std::string& key) const;
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;

  // Each setter saves at once; false when the file could not be written (logged; the value
  // stays in memory and the next save retries).
  bool SetInt(const std::string& key, int value);
  bool SetFloat(const std::string& key, float value);
  bool SetString(const std::string& key, const std::string& value);
  bool DeleteKey(const std::string& key);
  bool DeleteAll();
  bool Save();

  const std::filesystem::path& FilePath() const { return file_; }
  const std::filesystem::path& KeyPath() const { return keyFile_; }
  bool IsSecret(const std::string& key) const { return options_.secretKeys.count(key) != 0; }

  // Test hook run at each save stage; a crash test exits the process inside it.
  static void SetSaveHookForTest(std::function<void(SaveStage)> hook);

 private:
  using Value = std::variant<int, float, std::string>;
  void Load();
  bool LoadKey(bool create);
  std::string Serialise();
  bool WriteFile(const std::string& text);
  std::optional<std::string> Seal(const std::string& plain);
  std::optional<std::string> Unseal(const std::string& sealed);
  bool Put(const std::string& key, Value value);

  Options options_;
  std::filesystem::path file_;
  std::filesystem::path keyFile_;
  std::map<std::string, Value> values_;
  std::vector<unsigned char> key_;
  mutable std::mutex mutex_;
};

}  // namespace eng
