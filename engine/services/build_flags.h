#pragma once
// What kind of build is running. The analytics senders send nothing from a development build or the
// editor (some send from development builds), and the second-analytics manager switches the
// service's own logging on exactly in a development build. This system has no editor: IsEditor is
// false unless a scripted run says otherwise.

namespace engine {

class BuildFlags {
 public:
  virtual ~BuildFlags() = default;

  virtual bool IsDevelopmentBuild() = 0;
  virtual bool IsEditor() = 0;
};

}  // namespace engine
