/*
 * Looks keys up in kAssignmentKeys by English name or by one of their "|"-separated Japanese
 * words, and builds the hint naming the English key. Each lookup scans the table in order, so the
 * first matching key wins.
 */
#include "core/grading/assignment_keys.h"

namespace pelmora {
namespace {

// Compares whole entries between bars, so "題名|タイトル" names "タイトル" but not "題".
bool NamesWord(std::string_view words, std::string_view word) {
  while (!words.empty()) {
    const std::size_t bar = words.find('|');
    if (words.substr(0, bar) == word) return true;
    if (bar == std::string_view::npos) break;
    words.remove_prefix(bar + 1);
  }
  return false;
}

const AssignmentKey* FindWord(KeyLevel level, std::string_view word) {
  for (const AssignmentKey& key : kAssignmentKeys) {
    if (key.Level == level && NamesWord(key.JapaneseWords, word)) return &key;
  }
  return nullptr;
}

}  // namespace

const AssignmentKey* FindAssignmentKey(KeyLevel level, std::string_view name) {
  for (const AssignmentKey& key : kAssignmentKeys) {
    if (key.Level == level && key.Name == name) return &key;
  }
  return nullptr;
}

// The given level wins: "上限" at Case gives instructions-at-most, at Top max-instructions.
const AssignmentKey* KeyForJapaneseWord(KeyLevel level, std::string_view word) {
  if (word.empty()) return nullptr;
  if (const AssignmentKey* key = FindWord(level, word)) return key;
  return FindWord(level == KeyLevel::Top ? KeyLevel::Case : KeyLevel::Top, word);
}

// Empty when no key matches, which tells UnknownKey to add no hint.
std::string KeyMeantText(KeyLevel level, std::string_view word) {
  const AssignmentKey* key = KeyForJapaneseWord(level, word);
  if (key == nullptr) return {};
  return "キーは英語で書きます。" + std::string(word) + " は " + std::string(key->Name) +
         " と書きます";
}

}  // namespace pelmora
