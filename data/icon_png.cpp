// Writes the program's icon as PNG files of the sizes asked for, for the
// desktop's icon theme and for the browser edition:
//   pelmora_icon_png SIZE OUTPUT.png [SIZE OUTPUT.png]...
// A size written "maskable512" is the icon for a launcher that masks it to
// a circle or another shape: the art drawn within the central circle of 80 %
// of the size that every mask keeps, on the page's background colour.
// The icon is 32 by 32 pixel art. A multiple of 32 repeats each pixel, so
// the edges stay sharp; any other size is repeated up to the next multiple
// and then averaged down, so that no pixel row is drawn wider than another.
#include <QImage>
#include <QPainter>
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

constexpr std::string_view kMaskable = "maskable";

// The largest multiple of the art's size whose square fits in the circle of
// 80 % of `size`, centred on the page's background.
QImage MaskableIcon(const QImage& icon, int size) {
  const int base = icon.width();
  int art = base;
  while ((art + base) * 1.4143 <= size * 0.8) art += base;
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(QColor(0xd8, 0xd8, 0xd8));
  QPainter painter(&image);
  painter.drawImage((size - art) / 2, (size - art) / 2, ScaledIcon(icon, art));
  painter.end();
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
    std::string_view sizeText = argv[i];
    const bool maskable = sizeText.starts_with(kMaskable);
    if (maskable) sizeText.remove_prefix(kMaskable.size());
    int size = 0;
    if (!ParseSize(sizeText, size) || (maskable && size < 2 * icon.width())) {
      std::fprintf(stderr, "%s: not a size from 1 to %d: %s\n", argv[0], kLargestSize, argv[i]);
      return 2;
    }
    const QImage image = maskable ? MaskableIcon(icon, size) : ScaledIcon(icon, size);
    if (!image.save(QString::fromLocal8Bit(argv[i + 1]), "PNG")) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[i + 1]);
      return 1;
    }
  }
  return 0;
}
