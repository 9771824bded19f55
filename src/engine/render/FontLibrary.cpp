/*
 * Opens fonts by name and caches each face, with the default file standing in for names without a
 * file and for files that do not open. The cache owns the faces: pointers returned by Open stay
 * valid until Clear.
 */
#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

FontLibrary& FontLibrary::Get() {
  static FontLibrary lib;
  return lib;
}

FontLibrary::~FontLibrary() { Clear(); }

std::string FontLibrary::FileFor(std::string_view name) const {
  if (auto it = files_.find(name); it != files_.end() && !it->second.empty()) return it->second;
  return defaultFile_;
}

TTF_Font* FontLibrary::Open(std::string_view name, int pixelSize, int outline, bool bold) {
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 512);
  std::string file = FileFor(name);
  // Outline and style are set on the face itself, so each combination needs a face of its own.
  auto key = std::make_tuple(file, pixelSize, outline, bold);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
  if (!f && file != defaultFile_) f = TTF_OpenFont(defaultFile_.c_str(), pixelSize);
  if (!f) {
    // failed_ only silences repeated messages; the next call tries the file again.
    if (!failed_[file]) Log::Error("font " + file + ": " + TTF_GetError());
    failed_[file] = true;
    return nullptr;
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  if (outline > 0) TTF_SetFontOutline(f, outline);
  if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  open_[key] = f;
  return f;
}

void FontLibrary::Clear() {
  // Once SDL_ttf has shut down its faces must not be closed any more, so they are only forgotten.
  if (TTF_WasInit()) {
    for (auto& [k, f] : open_) TTF_CloseFont(f);
  }
  open_.clear();
}

}  // namespace eng
