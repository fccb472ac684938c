/*
 * Publishes the label's text, font size, alignment and rich-text switch to reflection; the fields
 * are bound straight to the members, and nothing here interprets the mark-up.
 */
#include "engine/ui/text.h"

#include "engine/reflect/type_builder.h"

namespace engine {

SKATE_DEFINE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                  LowerCenter, LowerRight)

void Text::Bind(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text_);
  t.Field("fontSize", &Text::fontSize_);
  t.Field("alignment", &Text::alignment_);
  t.Field("richText", &Text::richText_);
  t.Method("setText", &Text::setText, {"text"});
}

SKATE_REGISTER_TYPE(Text)

}  // namespace engine
