#include "batch/output_targets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "batch/file_identity.h"
#include "core/text/file_name_text.h"

namespace pelmora::batch {
namespace {

// The name made absolute and plain ("x/./a.pel" is "x/a.pel"), for names
// that lead to no file yet.
std::filesystem::path PlainName(const std::string& name) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(name, error);
  return (error ? std::filesystem::path(name) : absolute).lexically_normal();
}

bool SameFile(const std::string& a, const std::string& b,
              const std::optional<FileIdentity>& identityOfA) {
  if (identityOfA && identityOfA == IdentityOf(b)) return true;
  return PlainName(a) == PlainName(b);
}

std::string Clash(const std::string& xlsx, std::string_view what) {
  return "--xlsx のファイル「" + ShownFileName(xlsx) + "」は" + std::string(what) +
         "。表計算ファイルの名前を指定してください";
}

// What stands at the name, when it is something a workbook may not replace:
// anything but a regular file, or a file that is neither empty nor a zip
// file, as every workbook is. `--xlsx x1/*.pel` names a student's file.
std::optional<std::string_view> NoWorkbook(const std::string& name) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(name, error);
  if (error || !std::filesystem::exists(status)) return std::nullopt;
  if (!std::filesystem::is_regular_file(status)) return "通常のファイルではありません";
  std::ifstream file(name, std::ios::binary);
  char head[4] = {};
  file.read(head, sizeof head);
  if (file.gcount() == 0 && file.eof()) return std::nullopt;  // empty
  if (file.gcount() == 4 && std::string_view(head, 4) == std::string_view("PK\3\4", 4)) {
    return std::nullopt;
  }
  return "表計算ファイルではありません";
}

// Whether the name is one of the files, by any of their names.
bool AmongFiles(const std::string& name, const std::optional<FileIdentity>& identity,
                const std::vector<std::string>& files) {
  if (identity && IdentitiesOf(files).contains(*identity)) return true;
  const std::filesystem::path plain = PlainName(name);
  return std::any_of(files.begin(), files.end(),
                     [&](const std::string& file) { return PlainName(file) == plain; });
}

}  // namespace

std::optional<std::string> XlsxTargetClash(const BatchOptions& options,
                                           const std::vector<std::string>& models) {
  if (!options.XlsxFile) return std::nullopt;
  const std::string& xlsx = *options.XlsxFile;
  const std::optional<FileIdentity> identity = IdentityOf(xlsx);
  if (options.AssignmentFile && SameFile(xlsx, *options.AssignmentFile, identity)) {
    return Clash(xlsx, "課題ファイルです");
  }
  if (AmongFiles(xlsx, identity, options.Files)) return Clash(xlsx, "採点するファイルです");
  if (AmongFiles(xlsx, identity, models)) return Clash(xlsx, "模範解答です");
  if (const std::optional<std::string_view> what = NoWorkbook(xlsx)) return Clash(xlsx, *what);
  return std::nullopt;
}

}  // namespace pelmora::batch
