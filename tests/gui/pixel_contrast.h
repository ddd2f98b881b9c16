// The contrast of two drawn pixels, as WCAG 2 defines relative luminance
// and the contrast ratio.
#pragma once

#include <QColor>
#include <algorithm>
#include <cmath>

namespace pelmora::gui_test {

inline double Luminance(QRgb rgb) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

inline double Contrast(QRgb a, QRgb b) {
  const double first = Luminance(a);
  const double second = Luminance(b);
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

}  // namespace pelmora::gui_test
