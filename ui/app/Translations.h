#pragma once
// The reader in the user's language: Qt's own translations (standard buttons, dialogs) and the reader's texts
// for the locale, the reader's looked up in translations/ beside the program, then in the installed
// ../share/folivra/translations/. English needs nothing: the texts in the code are the English ones.

#include <QLocale>
#include <QTranslator>

#include <memory>

namespace folivra {

class AppTranslations {
 public:
  // Installs what there is for `locale` into the running application; its texts apply until destruction.
  explicit AppTranslations(const QLocale& locale = QLocale());
  ~AppTranslations();
  AppTranslations(const AppTranslations&) = delete;
  AppTranslations& operator=(const AppTranslations&) = delete;

  // True when the reader's own texts were found for the locale.
  bool Loaded() const { return m_own != nullptr; }

 private:
  std::unique_ptr<QTranslator> m_qt;
  std::unique_ptr<QTranslator> m_own;
};

}  // namespace folivra
