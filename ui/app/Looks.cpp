#include "ui/app/Looks.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>

#include <iterator>

#include "ui/common/CommandIds.h"

namespace folivra {

namespace {

constexpr LookInfo kLooks[] = {
    {kCmdLookWindows2000, "Windows &2000", "Windows", false},
    {kCmdLookOfficeXP, "Office &XP", "Fusion", false},
    {kCmdLookWindowsXP, "&Windows XP", "Fusion", false},
    {kCmdLookOffice2003, "Office 200&3", "Fusion", true},
    {kCmdLookVS2005, "Visual Studio.NET 200&5", "Fusion", true},
    {kCmdLookBlue, "&Blue Style", "Fusion", true},
    {kCmdLookBlack, "B&lack Style", "Fusion", true},
    {kCmdLookSilver, "&Silver Style", "Fusion", true},
    {kCmdLookAqua, "&Aqua Style", "Fusion", true},
    {kCmdLookSystem, "S&ystem", "", true},
};

// The style and palette the desktop gave the program, taken before the first look replaces them.
struct DesktopLook {
  QString style;
  QPalette palette;
};

const DesktopLook& Desktop() {
  static const DesktopLook desktop{[] {
                                     const auto* proxy = qobject_cast<const QProxyStyle*>(QApplication::style());
                                     return (proxy ? proxy->baseStyle() : QApplication::style())->name();
                                   }(),
                                   QApplication::palette()};
  return desktop;
}

// The colour last chosen in the 215..218 family; ids outside the table fall back to it.
int g_familyColour = kCmdLookBlue;

struct Colours {
  QRgb window, windowText, base, alternateBase, button, buttonText, highlight, highlightedText, light, mid, dark;
};

Colours ColoursOf(int id) {
  switch (id) {
    case kCmdLookWindows2000:  // the classic grey of the old desktop, navy selection
      return {0xd4d0c8, 0x000000, 0xffffff, 0xf4f2ee, 0xd4d0c8, 0x000000,
              0x0a246a, 0xffffff, 0xffffff, 0x808080, 0x404040};
    case kCmdLookOfficeXP:  // warm off-white bars, pale steel-blue hover
      return {0xf6f5f1, 0x1b1b1b, 0xffffff, 0xf7f6f3, 0xefede6, 0x1b1b1b,
              0xb6bdd2, 0x000000, 0xffffff, 0xb8b5aa, 0x8a877e};
    case kCmdLookWindowsXP:  // beige face, royal-blue selection
      return {0xece9d8, 0x000000, 0xffffff, 0xf5f4ea, 0xece9d8, 0x000000,
              0x316ac5, 0xffffff, 0xffffff, 0xaca899, 0x716f64};
    case kCmdLookOffice2003:  // light blue bars, orange selection
      return {0xc3daf9, 0x00156e, 0xffffff, 0xeef4fd, 0xd6e5fb, 0x00156e,
              0xffc07a, 0x000000, 0xf3f8ff, 0x7fa2d6, 0x3b619c};
    case kCmdLookVS2005:  // the pale sand of that IDE, light blue selection
      return {0xeeede5, 0x000000, 0xffffff, 0xf7f7f3, 0xf5f4ee, 0x000000,
              0xc1d2ee, 0x000000, 0xffffff, 0xc5c2b8, 0x8d8a80};
    case kCmdLookBlack:  // charcoal frame, light pages, gold selection
      return {0x4a4a4a, 0xf0f0f0, 0xffffff, 0xeeeeee, 0x5c5c5c, 0xf5f5f5,
              0xffd56b, 0x000000, 0x7a7a7a, 0x3a3a3a, 0x202020};
    case kCmdLookSilver:  // cool silver, gold selection
      return {0xdde1e8, 0x2b2b2b, 0xffffff, 0xf2f3f6, 0xe8ebf0, 0x2b2b2b,
              0xffdb7a, 0x000000, 0xffffff, 0xa9afba, 0x6f7580};
    case kCmdLookAqua:  // grey-cyan, gold selection
      return {0xc9dde2, 0x163842, 0xffffff, 0xecf4f6, 0xd7e7eb, 0x163842,
              0xffd98a, 0x000000, 0xf4fafb, 0x88aab3, 0x4b6f78};
    case kCmdLookBlue:
    default:  // soft blue frame, gold selection
      return {0xcfe0f5, 0x15428b, 0xffffff, 0xeef4fc, 0xdbe8f8, 0x15428b,
              0xffd86b, 0x000000, 0xf5f9ff, 0x8db2e3, 0x4f77b0};
  }
}

// What every look shares whatever its base style: dialog buttons carry words, not icons.
class LookStyle final : public QProxyStyle {
 public:
  explicit LookStyle(QStyle* base) : QProxyStyle(base) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

QString LookStyleName() {
  const auto* proxy = qobject_cast<const QProxyStyle*>(QApplication::style());
  return (proxy ? proxy->baseStyle() : QApplication::style())->name();
}

const LookInfo* FindLook(int id) {
  for (const LookInfo& look : kLooks) {
    if (look.id == id) return &look;
  }
  return nullptr;
}

const LookInfo* Looks(int* count) {
  *count = static_cast<int>(std::size(kLooks));
  return kLooks;
}

QPalette LookPalette(int id) {
  if (id == kCmdLookSystem) return Desktop().palette;
  const Colours c = ColoursOf(FindLook(id) ? id : g_familyColour);
  QPalette p;
  p.setColor(QPalette::Window, QColor(c.window));
  p.setColor(QPalette::WindowText, QColor(c.windowText));
  p.setColor(QPalette::Base, QColor(c.base));
  p.setColor(QPalette::AlternateBase, QColor(c.alternateBase));
  p.setColor(QPalette::ToolTipBase, QColor(QRgb(0xffffe1)));
  p.setColor(QPalette::ToolTipText, QColor(QRgb(0x000000)));
  p.setColor(QPalette::PlaceholderText, QColor(QRgb(0x808080)));
  p.setColor(QPalette::Text, QColor(QRgb(0x000000)));
  p.setColor(QPalette::Button, QColor(c.button));
  p.setColor(QPalette::ButtonText, QColor(c.buttonText));
  p.setColor(QPalette::BrightText, QColor(QRgb(0xff0000)));
  p.setColor(QPalette::Highlight, QColor(c.highlight));
  p.setColor(QPalette::HighlightedText, QColor(c.highlightedText));
  p.setColor(QPalette::Light, QColor(c.light));
  p.setColor(QPalette::Midlight, QColor(c.button).lighter(110));
  p.setColor(QPalette::Mid, QColor(c.mid));
  p.setColor(QPalette::Dark, QColor(c.dark));
  p.setColor(QPalette::Shadow, QColor(QRgb(0x000000)));
  p.setColor(QPalette::Link, QColor(QRgb(0x0645ad)));
  p.setColor(QPalette::LinkVisited, QColor(QRgb(0x6b2b9a)));
  // Greyed-out items keep to the look's own tones.
  const QColor disabledText = QColor(c.windowText).lightness() > 128 ? QColor(QRgb(0x9a9a9a)) : QColor(QRgb(0x8c8c8c));
  p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(QRgb(0x8c8c8c)));
  p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(c.mid));
  // Some styles etch greyed-out text with the light colour; on a dark frame that reads as a smudge.
  if (QColor(c.window).lightness() < 128) p.setColor(QPalette::Disabled, QPalette::Light, QColor(c.window));
  return p;
}

const LookInfo& ApplyLook(int id) {
  Desktop();
  const LookInfo* look = FindLook(id);
  if (look && look->id >= kCmdLookBlue && look->id <= kCmdLookAqua) g_familyColour = look->id;
  if (!look) look = FindLook(g_familyColour);
  if (look->id == kCmdLookSystem) {
    if (QStyle* style = QStyleFactory::create(Desktop().style)) QApplication::setStyle(new LookStyle(style));
    QApplication::setPalette(Desktop().palette);
    return *look;
  }

  // Creating the style anew every time also drops whatever the previous look cached.
  if (QStyle* style = QStyleFactory::create(QString::fromLatin1(look->styleName))) {
    QApplication::setStyle(new LookStyle(style));
  }
  QApplication::setPalette(LookPalette(look->id));
  return *look;
}

}  // namespace folivra
