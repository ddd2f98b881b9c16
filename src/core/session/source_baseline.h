// The rule for unsaved work in the source pane: its text is changed when it
// differs from the text last opened, saved or started with. Discarding a
// changed text needs the user's consent.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

class SourceBaseline {
 public:
  explicit SourceBaseline(std::u16string_view text = {}) : text_(text) {}

  // After an open, a save or a new empty pane: this text is what is kept.
  void Reset(std::u16string_view text) { text_ = text; }

  // A text brought back from a recovery file matches no saved file: any
  // text counts as changed until the next Reset.
  void Forget() { text_.reset(); }

  // An edit that was undone, or typed back, changes nothing.
  bool IsChanged(std::u16string_view text) const { return !text_ || text != *text_; }

 private:
  std::optional<std::u16string> text_;
};

}  // namespace pelmora
