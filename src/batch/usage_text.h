// The texts of --help and --version.
#pragma once

#include <string>
#include <string_view>

namespace pelmora::batch {

enum class HelpLanguage { English, Japanese };

// Japanese when the locale variable that decides the messages' language,
// LC_ALL, else LC_MESSAGES, else LANG (the first one set and not empty),
// begins with "ja"; English otherwise. The variables are read as texts, so
// this holds where the ja_JP locale is not generated. A null pointer is an
// unset variable.
HelpLanguage ChooseHelpLanguage(const char* lcAll, const char* lcMessages, const char* lang);

// Every option, and every assignment key from the core's table.
const std::string& UsageText(HelpLanguage language);
std::string_view VersionText();

}  // namespace pelmora::batch
