#pragma once
// Null-safe setters for bound fields: a field whose node has gone (or was never bound) is skipped,
// so filling a panel from a late answer needs no check at every line.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace eng {

inline void SetText(const Ref<Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

// Shows or hides the node of a component field.
template <class T>
void Show(const Ref<T>& c, bool on) {
  if (c) c->Owner()->SetActive(on);
}
inline void Show(const Ref<SceneObject>& obj, bool on) {
  if (obj) obj->SetActive(on);
}

}  // namespace eng
