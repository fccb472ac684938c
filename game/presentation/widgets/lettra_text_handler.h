#pragma once
// Sets a text label to a prefix followed by a text, as node listeners and editor-wired events
// deliver it, and reports each real change.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/reflect/callback.h"
#include "engine/reflect/type_macros.h"
#include "engine/ui/text.h"

namespace skate {

class LettraTextHandler : public engine::Behaviour {
  SKATE_TYPE(LettraTextHandler, engine::Behaviour)

 public:
  engine::Ref<engine::Text> targetText;         // set in the scene
  std::string prefix;                           // put before every text
  engine::Callback<std::string> OnTextChanged;  // with the label's new text

  // A label that already shows prefix + text is left alone and nothing is raised.
  void SetText(const std::string& text);
  void SetTarget(engine::Text* label) { targetText = label; }

  static void Bind(engine::TypeBuilder<LettraTextHandler>& t);
};

}  // namespace skate
