/*
 * Writes prefix plus text into a label and raises OnTextChanged after the write; without a label
 * it logs a warning and raises nothing.
 */
#include "game/presentation/widgets/lettra_text_handler.h"

#include "engine/log/log.h"
#include "engine/reflect/type_builder.h"

namespace skate {

void LettraTextHandler::SetText(const std::string& text) {
  engine::Text* label = targetText.get();
  if (!label) {
    engine::Log::Warning("LettraTextHandler: targetText chưa được gán!", this);
    return;
  }
  std::string shown = prefix + text;
  // Compares the whole string, prefix included, so the same text is written again once the prefix
  // has changed.
  if (label->text() == shown) return;
  label->setText(shown);
  OnTextChanged.Raise(shown);
}

void LettraTextHandler::Bind(engine::TypeBuilder<LettraTextHandler>& t) {
  t.Field("targetText", &LettraTextHandler::targetText);
  t.Field("prefix", &LettraTextHandler::prefix);
  t.Event("OnTextChanged", &LettraTextHandler::OnTextChanged);
  t.Method("SetText", &LettraTextHandler::SetText, {"text"});
  t.Method("SetTarget", &LettraTextHandler::SetTarget, {"text"});
}

SKATE_REGISTER_TYPE(LettraTextHandler)

}  // namespace skate
