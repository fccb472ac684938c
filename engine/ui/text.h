#pragma once
// A text label. Rich-text mark-up ("<color=cyan>", "<b>") stays in the text as written: the label
// holds exactly what it was given, and a renderer that draws rich text reads the tags from it.

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
SKATE_DECLARE_ENUM(TextAnchor)

class Text final : public Graphic {
  SKATE_TYPE(Text, Graphic)

 public:
  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  int fontSize() const { return fontSize_; }
  void setFontSize(int size) { fontSize_ = size; }
  TextAnchor alignment() const { return alignment_; }
  void setAlignment(TextAnchor a) { alignment_ = a; }
  bool richText() const { return richText_; }
  void setRichText(bool on) { richText_ = on; }

  static void Bind(TypeBuilder<Text>& t);

 private:
  std::string text_;
  int fontSize_ = 14;  // points
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool richText_ = true;
};

}  // namespace engine
