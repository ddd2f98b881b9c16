#include "batch/feedback_report.h"

#include <fstream>
#include <system_error>

#include "core/classwork/program_files.h"
#include "core/text/file_name_text.h"

namespace pelmora::batch {

FeedbackFolder::FeedbackFolder(std::filesystem::path folder, std::vector<std::string> files)
    : folder_(std::move(folder)), kept_(std::move(files)) {
  names_ = FeedbackFileNames(kept_, [&](std::string_view name) { return IsKept(folder_ / name); });
}

bool FeedbackFolder::IsKept(const std::filesystem::path& path) const {
  std::error_code error;
  for (const std::string& file : kept_) {
    if (std::filesystem::equivalent(path, file, error)) return true;
  }
  return false;
}

std::filesystem::path FeedbackFolder::Write(std::size_t file, std::string_view text) {
  std::error_code error;
  if (!made_) {
    std::filesystem::create_directories(folder_, error);
    if (error) {
      throw FeedbackError("フィードバックのフォルダー「" + FileNameText(folder_.string()) +
                          "」を作れません");
    }
    made_ = true;
  }
  const std::filesystem::path path = folder_ / Name(file);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out)
    throw FeedbackError("フィードバック「" + FileNameText(path.string()) + "」を書き込めません");
  return path;
}

}  // namespace pelmora::batch
