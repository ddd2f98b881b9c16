// The texts of the controls, written once for the window and the page: each
// control's caption, the name a screen reader announces, and its keys. A
// control is found by its form and its designer name, which is the Qt object
// name in the window and, through PageElementId, the element id in the page.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace pelmora {

// Which front end has the control.
enum class ShownIn { Both, Window, Page };

struct ControlTexts {
  std::string_view Form = {};  // "Form1", "Form2", ...; empty for the page's own screens
  std::string_view Name = {};  // empty for the form's own caption
  std::u16string_view Caption = {};
  // Set where a screen reader would find no name, or a wrong one, in the
  // caption; a menu item is named by its caption in its menu.
  std::u16string_view AccessibleName = {};
  // In the window, as Qt's portable key text ("Shift+F8").
  std::string_view WindowShortcut = {};
  // In the page, as aria-keyshortcuts lists them ("F2 Alt+Shift+G").
  std::string_view PageShortcuts = {};
  ShownIn Shown = ShownIn::Both;
};

std::span<const ControlTexts> AllControlTexts();

// The control's texts; throws std::out_of_range for a name the table lacks.
const ControlTexts& ControlTextsOf(std::string_view form, std::string_view name);

// "Form1_Caption" for a form's caption, the bare name for a control of the
// main window or of the page itself, "Form2_Label1" for a control of
// another form.
std::string PageElementId(const ControlTexts& texts);

// The page's keys as a menu item shows them: "F2, Alt+Shift+G",
// "Ctrl+F9, Alt+Shift+W".
std::string ShownPageShortcuts(std::string_view pageShortcuts);

}  // namespace pelmora
