// The table of control texts: what makes it usable by both front ends (one
// entry per control and per page element, names a screen reader can tell
// apart, no key claimed twice) and the page's id and key texts.
#include "core/texts/control_texts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace pelmora {
namespace {

// Joins form and control name with a dot, so that the same control name on two forms gives two
// distinct keys; the result also labels failure messages.
std::string Utf8Name(const ControlTexts& texts) {
  return std::string(texts.Form) + "." + std::string(texts.Name);
}

// Splits a space-separated list, dropping the empty pieces that doubled or trailing spaces leave;
// "F2  F3 " gives {"F2", "F3"}.
std::vector<std::string> Keys(std::string_view list) {
  std::vector<std::string> keys;
  while (!list.empty()) {
    const std::size_t end = list.find(' ');
    if (end != 0) keys.emplace_back(list.substr(0, end));
    // At the last piece find returns npos, so substr took the rest and the whole remainder is
    // removed, which ends the loop.
    list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
  }
  return keys;
}

TEST(ControlTexts, EachControlAndEachPageElementHasOneEntry) {
  std::set<std::string> names;
  std::set<std::string> ids;
  for (const ControlTexts& texts : AllControlTexts()) {
    EXPECT_TRUE(names.insert(Utf8Name(texts)).second) << Utf8Name(texts);
    // Only entries that reach the page need a page id to be unique; window-only entries are left
    // out.
    if (texts.Shown != ShownIn::Window) {
      EXPECT_TRUE(ids.insert(PageElementId(texts)).second) << PageElementId(texts);
    }
  }
}

TEST(ControlTexts, AccessibleNamesAreUniqueWithinAForm) {
  std::map<std::string_view, std::set<std::u16string_view>> spoken;
  for (const ControlTexts& texts : AllControlTexts()) {
    // Names are compared per form only, and entries without an accessible name are skipped rather
    // than counted as duplicates of each other.
    if (texts.AccessibleName.empty()) continue;
    EXPECT_TRUE(spoken[texts.Form].insert(texts.AccessibleName).second) << Utf8Name(texts);
  }
  // Checked apart from the loop because two empty names would pass it unnoticed.
  EXPECT_NE(ControlTextsOf("Form1", "Edit3").AccessibleName,
            ControlTextsOf("Form1", "Button6").AccessibleName);
}

TEST(ControlTexts, NoKeyIsClaimedByTwoControls) {
  std::map<std::string, std::string> window;
  std::map<std::string, std::string> page;
  // Window and page keys go into separate maps, so one key may be claimed once in each.
  for (const ControlTexts& texts : AllControlTexts()) {
    for (const std::string& key : Keys(texts.WindowShortcut)) {
      EXPECT_TRUE(window.emplace(key, Utf8Name(texts)).second) << key << " " << Utf8Name(texts);
    }
    for (const std::string& key : Keys(texts.PageShortcuts)) {
      EXPECT_TRUE(page.emplace(key, Utf8Name(texts)).second) << key << " " << Utf8Name(texts);
    }
  }
}

TEST(ControlTexts, EveryEntryShowsOrNamesSomething) {
  for (const ControlTexts& texts : AllControlTexts()) {
    EXPECT_FALSE(texts.Caption.empty() && texts.AccessibleName.empty()) << Utf8Name(texts);
  }
}

TEST(ControlTexts, LookupFindsByFormAndNameAndRefusesOthers) {
  EXPECT_EQ(ControlTextsOf("Form1", "Label1").Caption, u"アキュムレータ");
  EXPECT_EQ(ControlTextsOf("Form2", "Label1").Caption, u"Pelmora.exe Ver.1.1");
  // An unknown control, an unknown form and an empty pair all throw std::out_of_range rather than
  // returning a default.
  EXPECT_THROW(ControlTextsOf("Form1", "Button5"), std::out_of_range);
  EXPECT_THROW(ControlTextsOf("Form3", "Label1"), std::out_of_range);
  EXPECT_THROW(ControlTextsOf("", ""), std::out_of_range);
}

// Form1 controls keep their bare names, other forms prefix theirs, an empty name gives the form's
// caption id, and an empty form gives the bare name.
TEST(ControlTexts, PageElementIdsFollowTheFormsNames) {
  const struct {
    std::string_view form, name, id;
  } cases[] = {
      {"Form1", "", "Form1_Caption"},
      {"Form1", "Edit1", "Edit1"},
      {"Form2", "", "Form2_Caption"},
      {"Form2", "Label1", "Form2_Label1"},
      {"FormInstructions", "OkButton", "FormInstructions_OkButton"},
      {"SaveQuestion", "DontSave", "SaveQuestion_DontSave"},
      {"", "Restart", "Restart"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PageElementId({c.form, c.name}), c.id) << c.form << "." << c.name;
  }
}

// The listed form is space-separated; the shown form is comma-separated, with Control written as
// Ctrl and extra spaces dropped.
TEST(ControlTexts, PageShortcutsAreShownAsTheMenuShowsThem) {
  const struct {
    std::string_view listed, shown;
  } cases[] = {
      {"", ""},
      {"F4", "F4"},
      {"F2 Alt+Shift+G", "F2, Alt+Shift+G"},
      {"Control+F9 Alt+Shift+W", "Ctrl+F9, Alt+Shift+W"},
      {"Shift+Control+F9", "Shift+Ctrl+F9"},
      {"F2  F3 ", "F2, F3"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownPageShortcuts(c.listed), c.shown) << c.listed;
}

}  // namespace
}  // namespace pelmora
