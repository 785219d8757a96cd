/*
 * Converts between a page and the share of the book read, without keeping any state. PlaceText
 * takes its figure from PercentRead, and GoToTarget goes the other way, rounding up.
 */
#include "ui/app/GoToPage.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace folivra {

int PercentRead(int topPage, int pageCount) {
  if (pageCount <= 0) return 0;
  // Multiplied in 64 bits, since topPage * 100 could overflow an int.
  return static_cast<int>(std::clamp<int64_t>((int64_t{topPage} + 1) * 100 / pageCount, 0, 100));
}

QString PlaceText(int topPage, int pageCount) {
  if (pageCount <= 0) return {};
  return QCoreApplication::translate("folivra::GoToPage", "page %1 / %2   %3%")
      .arg(topPage + 1)
      .arg(pageCount)
      .arg(PercentRead(topPage, pageCount));
}

std::optional<int> GoToTarget(const QString& text, int pageCount) {
  if (pageCount <= 0) return std::nullopt;
  QString t = text.trimmed();
  bool ok = false;
  if (t.endsWith(u'%')) {
    t.chop(1);
    const double percent = t.trimmed().toDouble(&ok);
    if (!ok || !(percent >= 0 && percent <= 100)) return std::nullopt;
    // The first page at which that much is read.
    const int page = static_cast<int>(std::ceil(percent * pageCount / 100.0)) - 1;
    // Of 5 pages, 50% gives ceil(2.5) - 1 = 2, where PercentRead says 60; 0% gives -1, raised to
    // 0.
    return std::clamp(page, 0, pageCount - 1);
  }
  const int page = t.toInt(&ok);
  if (!ok || page < 1 || page > pageCount) return std::nullopt;
  return page - 1;
}

}  // namespace folivra
