/*
 * Keeps typed values in a map that mirrors one JSON file. Construction prepares the folder, looks
 * for the key and loads the file; after that, reads are answered from memory, and a change is made
 * in the map and then written out through Serialise and WriteFile under the same mutex. Values
 * under secret keys pass through Seal on the way to disk, and sealed entries through Unseal on the
 * way back; both get their key from LoadKey. The process-wide instance sits in a slot with a mutex
 * of its own.
 */
#include "engine/prefs/Prefs.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace eng {
namespace {

using Json = nlohmann::json;
constexpr int kFormatVersion = 1;

// One hook serves all instances. It starts empty, so WriteFile tests it before each call.
std::function<void(Prefs::SaveStage)>& SaveHook() {
  static std::function<void(Prefs::SaveStage)> hook;
  return hook;
}

std::unique_ptr<Prefs>& SharedSlot() {
  static std::unique_ptr<Prefs> slot;
  return slot;
}

std::mutex& SharedMutex() {
  static std::mutex m;
  return m;
}

// write may take fewer bytes than asked, so the loop moves on by what was taken: 10 bytes with 4
// accepted leaves 6 for the next round. A call interrupted by a signal is repeated.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Syncing a file does not cover its name in the folder; a created or renamed entry needs the
// folder synced as well.
bool FsyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

std::string Errno() { return std::strerror(errno); }

}  // namespace

Prefs::Prefs(Options options) : options_(std::move(options)) {
  // sodium_init returns 1 when the library is already initialised, so only a negative result is a
  // failure.
  if (sodium_init() < 0) Log::Error("Prefs: libsodium failed to initialise");
  std::error_code ec;
  std::filesystem::create_directories(options_.folder, ec);
  if (ec) Log::Error("Prefs: cannot create " + options_.folder.string() + ": " + ec.message());
  file_ = options_.folder / "prefs.json";
  keyFile_ = options_.folder / "prefs.key";
  // The key is loaded before the values because Load may have to unseal some. Passing false means
  // that merely opening a store creates no key file.
  LoadKey(false);
  Load();
}

Prefs::~Prefs() = default;

std::filesystem::path Prefs::DefaultFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "homestead";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "homestead";
  return std::filesystem::current_path() / "var";
}

Prefs& Prefs::Shared() {
  std::lock_guard lock(SharedMutex());
  auto& slot = SharedSlot();
  if (!slot) slot = std::make_unique<Prefs>(Options{DefaultFolder()});
  return *slot;
}

void Prefs::ConfigureShared(Options options) {
  std::lock_guard lock(SharedMutex());
  SharedSlot() = std::make_unique<Prefs>(std::move(options));
}

void Prefs::SetSaveHookForTest(std::function<void(SaveStage)> hook) { SaveHook() = std::move(hook); }

// Once loaded, the key stays in key_ and the disk is not read again. With create false a missing
// key file is an ordinary false, without a log line.
bool Prefs::LoadKey(bool create) {
  if (!key_.empty()) return true;
  std::vector<unsigned char> key(crypto_secretbox_KEYBYTES);
  int fd = ::open(keyFile_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ssize_t n = ::read(fd, key.data(), key.size());
    ::close(fd);
    // A key file of the wrong length ends the call even when create is true, so it is not replaced
    // by a new key.
    if (n != static_cast<ssize_t>(key.size())) {
      Log::Error("Prefs: key file " + keyFile_.string() + " is damaged; secret values cannot be read");
      return false;
    }
    key_ = std::move(key);
    return true;
  }
  if (!create) return false;
  // The key is made only when a secret is first stored, readable by this user alone.
  fd = ::open(keyFile_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // O_EXCL makes the open fail when the file already exists, so a key that is present but could
  // not be opened for reading is never overwritten.
  if (fd < 0) {
    Log::Error("Prefs: cannot create key file " + keyFile_.string() + ": " + Errno());
    return false;
  }
  crypto_secretbox_keygen(key.data());
  bool ok = WriteAll(fd, reinterpret_cast<const char*>(key.data()), key.size()) && ::fsync(fd) == 0;
  ::close(fd);
  FsyncFolder(options_.folder);
  if (!ok) {
    Log::Error("Prefs: cannot write key file " + keyFile_.string());
    ::unlink(keyFile_.c_str());
    return false;
  }
  // The key is adopted only after it was written and synced, so nothing gets sealed with a key
  // that failed to reach the disk.
  key_ = std::move(key);
  return true;
}

// Produces base64 of nonce, authentication tag and ciphertext in that order. The 9 characters
// {"int":5} give 24 + 16 + 9 = 49 bytes, which become 68 characters of base64.
std::optional<std::string> Prefs::Seal(const std::string& plain) {
  if (!LoadKey(true)) return std::nullopt;
  std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
  unsigned char* nonce = box.data();
  // A nonce must not repeat under the same key, so each call draws a new one; the same value
  // therefore looks different after every save.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                        plain.size(), nonce, key_.data());
  std::string out(sodium_base64_encoded_len(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
  // The encoded length counts the terminating zero, which must not end up in the JSON string: 69
  // becomes 68 in the example above.
  out.resize(std::strlen(out.c_str()));
  return out;
}

std::optional<std::string> Prefs::Unseal(const std::string& sealed) {
  if (!LoadKey(false)) return std::nullopt;
  // Decoded base64 is never longer than its text, so the text's size is room enough.
  std::vector<unsigned char> box(sealed.size());
  size_t len = 0;
  if (sodium_base642bin(box.data(), box.size(), sealed.data(), sealed.size(), nullptr, &len, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0)
    return std::nullopt;
  // Checked before the subtraction below, since an unsigned length under 40 would wrap round to a
  // huge size.
  if (len < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return std::nullopt;
  std::string plain(len - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  // Opening also verifies the tag, so altered data or a different key yields nullopt instead of
  // garbage.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                 box.data() + crypto_secretbox_NONCEBYTES, len - crypto_secretbox_NONCEBYTES,
                                 box.data(), key_.data()) != 0)
    return std::nullopt;
  return plain;
}

namespace {
// The type's name wraps the value so that the type survives the file: int 3 becomes {"int":3} and
// float 3 becomes {"float":3.0}.
Json ValueToJson(const std::variant<int, float, std::string>& v) {
  if (auto* i = std::get_if<int>(&v)) return Json{{"int", *i}};
  if (auto* f = std::get_if<float>(&v)) return Json{{"float", *f}};
  return Json{{"string", std::get<std::string>(v)}};
}

std::optional<std::variant<int, float, std::string>> JsonToValue(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  if (auto it = j.find("int"); it != j.end() && it->is_number_integer()) return it->get<int>();
  // Whole numbers are accepted here too, so {"float":2} loads as 2.0f.
  if (auto it = j.find("float"); it != j.end() && it->is_number()) return it->get<float>();
  if (auto it = j.find("string"); it != j.end() && it->is_string()) return it->get<std::string>();
  return std::nullopt;
}
}  // namespace

void Prefs::Load() {
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;  // first run
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // test catches.
  Json doc = Json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("entries") || !doc["entries"].is_object()) {
    // Keep the unreadable file for inspection instead of overwriting it on the next save.
    auto aside = file_;
    aside += ".bad";
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    Log::Error("Prefs: " + file_.string() + " is unreadable; moved to " + aside.string());
    return;
  }
  for (auto& [key, entry] : doc["entries"].items()) {
    // The entry's own shape decides, not IsSecret. A value stored before its key was added to or
    // removed from the secret set still loads, and the next save writes it in the form now
    // required.
    if (entry.is_object() && entry.contains("sealed") && entry["sealed"].is_string()) {
      auto plain = Unseal(entry["sealed"].get<std::string>());
      // A failed Unseal leaves a null Json, which JsonToValue rejects as a non-object, so the one
      // check below covers a missing key, a failed tag and bad JSON.
      Json inner = plain ? Json::parse(*plain, nullptr, false) : Json();
      auto v = JsonToValue(inner);
      if (!v) {
        Log::Warning("Prefs: secret value '" + key + "' cannot be opened and is ignored");
        continue;
      }
      values_[key] = std::move(*v);
    } else if (auto v = JsonToValue(entry)) {
      values_[key] = std::move(*v);
    }
  }
}

// Callers hold mutex_, which is not recursive, so nothing called from here may lock it again.
std::string Prefs::Serialise() {
  Json entries = Json::object();
  for (auto& [key, value] : values_) {
    Json plain = ValueToJson(value);
    if (IsSecret(key)) {
      auto sealed = Seal(plain.dump());
      if (!sealed) {
        // Never fall back to storing the secret in the clear.
        Log::Error("Prefs: secret value '" + key + "' not saved (no key)");
        continue;
      }
      entries[key] = Json{{"sealed", *sealed}};
    } else {
      entries[key] = std::move(plain);
    }
  }
  Json doc{{"version", kFormatVersion}, {"entries", std::move(entries)}};
  return doc.dump(1);
}

bool Prefs::WriteFile(const std::string& text) {
  // The temp file lies beside the target, because rename replaces atomically only within one
  // filesystem.
  auto temp = file_;
  temp += ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Error("Prefs: cannot write " + temp.string() + ": " + Errno());
    return false;
  }
  bool ok = WriteAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
  // close stands first so that it runs even after a failed write; its own failure also counts as a
  // failed save.
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    Log::Error("Prefs: cannot write " + temp.string() + ": " + Errno());
    ::unlink(temp.c_str());
    return false;
  }
  if (SaveHook()) SaveHook()(SaveStage::TempWritten);
  if (::rename(temp.c_str(), file_.c_str()) != 0) {
    Log::Error("Prefs: cannot replace " + file_.string() + ": " + Errno());
    ::unlink(temp.c_str());
    return false;
  }
  FsyncFolder(options_.folder);
  if (SaveHook()) SaveHook()(SaveStage::Renamed);
  return true;
}

bool Prefs::Save() {
  std::lock_guard lock(mutex_);
  return WriteFile(Serialise());
}

// The map changes before the write, so after a false result the getters already return the new
// value.
bool Prefs::Put(const std::string& key, Value value) {
  std::lock_guard lock(mutex_);
  values_[key] = std::move(value);
  return WriteFile(Serialise());
}

bool Prefs::HasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.count(key) != 0;
}

int Prefs::GetInt(const std::string& key, int fallback) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // The stored type must match exactly: a value set with SetFloat gives the fallback here, not a
  // rounded number.
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return fallback;
}

float Prefs::GetFloat(const std::string& key, float fallback) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return fallback;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return fallback;
}

// The argument's type picks the variant's alternative, and with it the type name in the file and
// the getter that can read it.
bool Prefs::SetInt(const std::string& key, int value) { return Put(key, value); }
bool Prefs::SetFloat(const std::string& key, float value) { return Put(key, value); }
bool Prefs::SetString(const std::string& key, const std::string& value) { return Put(key, value); }

bool Prefs::DeleteKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  // An absent key already meets the request, so this reports success without touching the disk.
  if (values_.erase(key) == 0) return true;
  return WriteFile(Serialise());
}

bool Prefs::DeleteAll() {
  std::lock_guard lock(mutex_);
  // Only the values go; the key file stays and seals later secrets.
  values_.clear();
  return WriteFile(Serialise());
}

}  // namespace eng
