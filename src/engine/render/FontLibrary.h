#pragma once
#include <map>
#include <string>
#include <string_view>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace eng {

// Font names (as templates write them) to font files, and open faces per (file, pixel size, outline).
class FontLibrary {
 public:
  static constexpr const char* kDefaultFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

  static FontLibrary& Get();

  void SetFile(const std::string& name, const std::string& path) { files_[name] = path; }
  void SetDefaultFile(const std::string& path) { defaultFile_ = path; }
  // The file for `name`; unknown or empty names fall back to the default font.
  std::string FileFor(std::string_view name) const;

  // Null (logged once per file) when the file cannot be opened.
  TTF_Font* Open(std::string_view name, int pixelSize, int outline = 0, bool bold = false);
  void Clear();
  ~FontLibrary();

 private:
  FontLibrary() = default;
  std::map<std::string, std::string, std::less<>> files_;
  std::string defaultFile_ = kDefaultFile;
  std::map<std::tuple<std::string, int, int, bool>, TTF_Font*> open_;
  std::map<std::string, bool> failed_;
};

}  // namespace eng
