#include "core/assembler/source_hints.h"

#include <algorithm>

#include "core/assembler/source_line.h"
#include "core/text/character_marks.h"
#include "core/text/number_text.h"
#include "core/text/shown_text.h"
#include "core/text/unicode_text.h"

namespace pelmora {
namespace {

std::string Shown(std::u16string_view text) { return Utf16ToUtf8(ShownText(text)); }

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
  return text;
}

// The text as the student meant it: half-width, without the blanks around it.
std::u16string Meant(std::u16string_view text) {
  return std::u16string(Trimmed(HalfWidthText(text)));
}

// Letter case is compared on the wide text: a double-byte character's
// second byte in code page 932 can look like an ASCII letter.
std::u16string LowerAscii(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return lower;
}

void AddOnce(std::vector<std::string>& hints, std::string hint) {
  if (std::find(hints.begin(), hints.end(), hint) == hints.end()) hints.push_back(std::move(hint));
}

// "「Ｓｕｍ」は全角文字です。半角の Sum と書いてください" for each run of
// full-width characters in the text.
void FullWidthHints(std::u16string_view text, std::vector<std::string>& hints) {
  const std::vector<CharacterMark> marks = CharacterMarksOf(text);
  // A full-width space between full-width characters belongs to their run.
  std::vector<CharacterMark> runs;
  for (const CharacterMark& mark : marks) {
    if (mark.Kind == CharacterMarkKind::Tab) continue;
    if (!runs.empty() && runs.back().Start + runs.back().Length == mark.Start) {
      runs.back().Length += mark.Length;
      runs.back().Kind = CharacterMarkKind::FullWidth;
    } else {
      runs.push_back(mark);
    }
  }
  for (const CharacterMark& run : runs) {
    const std::u16string_view written = text.substr(run.Start, run.Length);
    if (run.Kind == CharacterMarkKind::FullWidthSpace) {
      AddOnce(hints, "「" + Shown(written) + "」は全角の空白です。半角の空白にしてください");
    } else {
      AddOnce(hints, "「" + Shown(written) + "」は全角文字です。半角の " +
                         Shown(HalfWidthText(written)) + " と書いてください");
    }
  }
}

// A tab or a full-width space that stands before a data line's first
// space, so that the label and the value are read as one word.
struct LookAlikeBlank {
  std::u16string_view Label;  // the text before it; empty when there is none
  char16_t Blank = u'\t';
};

LookAlikeBlank BlankAfterLabel(std::u16string_view line) {
  const std::size_t at = line.find_first_of(u"\t\u3000");
  if (at == 0 || at == std::u16string_view::npos || line.find(u' ') < at) return {};
  if (!SplitSourceLine(ToNarrow(line)).Mnemonic.empty()) return {};
  return {line.substr(0, at), line[at]};
}

std::string BlankHint(std::size_t line, const LookAlikeBlank& blank) {
  const char* what = blank.Blank == u'\t' ? "タブ" : "全角の空白";
  return SourceLineName(line) + " の「" + Shown(blank.Label) + "」の後ろは" + what +
         "です。ラベルと値の間は半角の空白にしてください";
}

}  // namespace

std::vector<std::string> MissingLabelHints(std::u16string_view label, const LabelTable& labels,
                                           const std::vector<WideText>& lines) {
  std::vector<std::string> hints;
  const std::u16string meant = Meant(label);
  if (meant.empty()) return hints;
  const std::u16string lower = LowerAscii(meant);
  for (const auto& [narrow, address] : labels) {
    const std::u16string defined = ToWide(narrow);
    const std::u16string definedMeant = Meant(defined);
    if (LowerAscii(definedMeant) != lower) continue;
    FullWidthHints(label, hints);
    FullWidthHints(defined, hints);
    if (definedMeant != meant) {
      AddOnce(hints, "ラベル " + Shown(defined) + " は " + Shown(Trimmed(label)) +
                         " と大文字・小文字が違います");
    }
  }
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const LookAlikeBlank blank = BlankAfterLabel(lines[k]);
    if (!blank.Label.empty() && blank.Label == Trimmed(label)) AddOnce(hints, BlankHint(k, blank));
  }
  return hints;
}

std::vector<std::string> RefusedLineHints(std::size_t line, const LabelTable& labels,
                                          const std::vector<WideText>& lines) {
  if (line >= lines.size()) return {};
  const SourceLineParts parts = SplitSourceLine(ToNarrow(lines[line]));
  if (!parts.Mnemonic.empty()) return MissingLabelHints(ToWide(parts.Operand), labels, lines);
  std::vector<std::string> hints;
  const LookAlikeBlank blank = BlankAfterLabel(lines[line]);
  if (!blank.Label.empty()) hints.push_back(BlankHint(line, blank));
  FullWidthHints(lines[line], hints);
  return hints;
}

std::string HintText(const std::vector<std::string>& hints) {
  std::string text;
  for (const std::string& hint : hints) text += (text.empty() ? "" : "\n") + hint;
  return text;
}

}  // namespace pelmora
