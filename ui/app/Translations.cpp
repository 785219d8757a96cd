/*
 * Finds one translation file for the reader's own texts and one for Qt's, and installs each that
 * loads into the running application. The two are independent: when either is missing the other
 * still applies, and a text without a translation stays as written in the code. The application
 * keeps only plain pointers to the translators, so the object owns them and takes them out again
 * before they are freed.
 */
#include "ui/app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include "platform/Files.h"

namespace folivra {

namespace {

// The file the reader's texts are in for `locale`: Chinese comes in Simplified (zh_CN) and Traditional (zh_TW)
// script, whatever the country; other languages by their own name.
QString OwnFileName(const QLocale& locale) {
  if (locale.language() == QLocale::Chinese) {
    const bool traditional = locale.script() == QLocale::TraditionalChineseScript ||
                             locale.territory() == QLocale::Taiwan || locale.territory() == QLocale::HongKong ||
                             locale.territory() == QLocale::Macao;
    return traditional ? QStringLiteral("folivra_zh_TW") : QStringLiteral("folivra_zh_CN");
  }
  // The name carries the country, as in folivra_de_DE; QTranslator::load drops the parts after
  // each underscore in turn when no such file exists, so folivra_de is found too.
  return QStringLiteral("folivra_") + locale.name();
}

std::unique_ptr<QTranslator> Install(std::unique_ptr<QTranslator> translator) {
  // A translator the application refuses is freed on return, and the null result keeps Loaded()
  // false.
  if (!QCoreApplication::installTranslator(translator.get())) return nullptr;
  return translator;
}

}  // namespace

AppTranslations::AppTranslations(const QLocale& locale) {
  if (locale.language() == QLocale::English || locale.language() == QLocale::C) return;
  const QString exe = QString::fromStdString(ExecutableFolder());
  auto own = std::make_unique<QTranslator>();
  for (const QString& folder :
       {exe + QStringLiteral("translations/"), exe + QStringLiteral("../share/folivra/translations/")}) {
    if (own->load(OwnFileName(locale), folder)) {
      m_own = Install(std::move(own));
      break;
    }
  }
  auto qt = std::make_unique<QTranslator>();
  const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), qtFolder) ||
      qt->load(locale, QStringLiteral("qt"), QStringLiteral("_"), qtFolder)) {
    m_qt = Install(std::move(qt));
  }
}

AppTranslations::~AppTranslations() {
  if (m_own) QCoreApplication::removeTranslator(m_own.get());
  if (m_qt) QCoreApplication::removeTranslator(m_qt.get());
}

}  // namespace folivra
