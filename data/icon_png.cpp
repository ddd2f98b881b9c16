// Writes the program's icon as PNG files of the sizes asked for, for the
// desktop's icon theme and for the browser edition:
//   pelmora_icon_png SIZE OUTPUT.png [SIZE OUTPUT.png]...
// The icon is 32 by 32 pixel art. A multiple of 32 repeats each pixel, so
// the edges stay sharp; any other size is repeated up to the next multiple
// and then averaged down, so that no pixel row is drawn wider than another.
#include <QImage>
#include <QString>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "gui/pelmora_icon.xpm"

namespace {

constexpr int kLargestSize = 1024;

bool ParseSize(std::string_view text, int& size) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  return error == std::errc() && end == text.data() + text.size() && size >= 1 &&
         size <= kLargestSize;
}

QImage ScaledIcon(const QImage& icon, int size) {
  const int base = icon.width();
  const int multiple = (size + base - 1) / base * base;
  QImage image = icon.scaled(multiple, multiple, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (multiple != size) {
    image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: %s SIZE OUTPUT.png [SIZE OUTPUT.png]...\n", argv[0]);
    return 2;
  }
  const QImage icon = QImage(pelmora_icon_xpm).convertToFormat(QImage::Format_ARGB32);
  if (icon.isNull() || icon.width() != icon.height()) {
    std::fprintf(stderr, "%s: the icon cannot be read\n", argv[0]);
    return 1;
  }
  for (int i = 1; i < argc; i += 2) {
    int size = 0;
    if (!ParseSize(argv[i], size)) {
      std::fprintf(stderr, "%s: not a size from 1 to %d: %s\n", argv[0], kLargestSize, argv[i]);
      return 2;
    }
    if (!ScaledIcon(icon, size).save(QString::fromLocal8Bit(argv[i + 1]), "PNG")) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[i + 1]);
      return 1;
    }
  }
  return 0;
}
