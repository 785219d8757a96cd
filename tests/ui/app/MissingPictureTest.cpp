// A theme whose paper texture is gone, too large, damaged or no file, or a theme out of its bounds: the reader says
// so on its status bar instead of showing plain pages without a word.

#include <gtest/gtest.h>

#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QFile>
#include <QImage>

#include <sys/stat.h>

#include <functional>

#include "FakeReaderView.h"
#include "fonts/FontCatalogue.h"
#include "ui/app/CMainFrame.h"
#include "ui/settings/QtSettingsStore.h"
#include "ui/view/CChildView.h"
#include "themes/ThemeList.h"

namespace folivra {
namespace {

TEST(MissingPicture, TheStatusBarNamesATextureThatCannotBeRead) {
  BuildFontCatalogue();
  QTemporaryDir dir;
  const QString gone = dir.filePath("moved-away/paper-that-is-gone.png");
  {
    QtSettingsStore settings(dir.filePath("Folivra.ini"));
    ThemeList themes;
    MakeBuiltInThemes(themes, TheFontCatalogue(), "/nowhere/");
    themes.themes[0]->m_texturePath = gone.toStdU16String();
    themes.themes[1]->m_texturePath.clear();
    themes.selected = 0;
    ASSERT_TRUE(SaveThemes(themes, settings));
  }
  QtSettingsStore settings(dir.filePath("Folivra.ini"));
  CMainFrame frame(settings, new FakeReaderView);
  QTRY_VERIFY(frame.statusBar()->currentMessage().contains(gone));
  EXPECT_TRUE(frame.statusBar()->currentMessage().contains(QStringLiteral("paper texture")));

  // A theme without a texture has nothing to report.
  frame.statusBar()->clearMessage();
  ASSERT_TRUE(frame.SelectTheme(1));
  EXPECT_TRUE(frame.statusBar()->currentMessage().isEmpty());
}

// Stores `themes` (the built-ins with the changes made) and starts a frame on them with the real view.
struct StoredThemes {
  explicit StoredThemes(const std::function<void(ThemeList&)>& change) {
    BuildFontCatalogue();
    QtSettingsStore settings(dir.filePath("Folivra.ini"));
    ThemeList themes;
    MakeBuiltInThemes(themes, TheFontCatalogue(), "/nowhere/");
    for (auto& theme : themes.themes) theme->m_texturePath.clear();
    change(themes);
    EXPECT_TRUE(SaveThemes(themes, settings));
  }
  QTemporaryDir dir;
};

// Pictures the pages go without are named with the reason: from their header before a book is open, from their
// decoding once its pages are drawn.
TEST(MissingPicture, ThePictureIsNamedWithWhyItIsLeftOut) {
  QTemporaryDir pictures;
  const QString bomb = pictures.filePath("bomb.bmp");
  {
    // A BMP header claiming 20000 x 20000 pixels, and hardly any of them.
    QByteArray b("BM");
    const auto le = [&](uint32_t v, int bytes) {
      for (int i = 0; i < bytes; ++i) b += static_cast<char>(v >> (8 * i));
    };
    le(154, 4), le(0, 4), le(54, 4), le(40, 4), le(20000, 4), le(20000, 4), le(1, 2), le(24, 2), le(0, 4);
    le(100, 4), le(2835, 4), le(2835, 4), le(0, 4), le(0, 4);
    b += QByteArray(100, '\x7f');
    QFile f(bomb);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
  }
  const QString cut = pictures.filePath("cut.bmp");
  {
    // A sound header for 64 x 64 pixels, then the file ends.
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::gray);
    ASSERT_TRUE(image.save(cut, "BMP"));
    QFile f(cut);
    ASSERT_TRUE(f.resize(1000));
  }
  const QString pipe = pictures.filePath("pipe.png");
  ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);

  StoredThemes stored([&](ThemeList& themes) {
    themes.themes[0]->m_texturePath = bomb.toStdU16String();
    themes.themes[1]->m_markPath = pipe.toStdU16String();
    themes.themes[2]->m_texturePath = cut.toStdU16String();
    themes.selected = 0;
  });
  QtSettingsStore settings(stored.dir.filePath("Folivra.ini"));
  auto* view = new CChildView;
  CMainFrame frame(settings, view);
  const auto status = [&] { return frame.statusBar()->currentMessage(); };
  QTRY_VERIFY(status().contains(bomb));
  EXPECT_TRUE(status().contains(QStringLiteral("is 20000 x 20000 pixels, more than the 4194304 a picture may have")))
      << status().toStdString();

  frame.statusBar()->clearMessage();
  ASSERT_TRUE(frame.SelectTheme(1));
  EXPECT_TRUE(status().contains(QStringLiteral("The watermark \"%1\" cannot be read").arg(pipe)))
      << status().toStdString();
  EXPECT_TRUE(status().contains(QStringLiteral("It is not a plain file."))) << status().toStdString();

  // Its header is sound: only drawing the pages of a book finds the rest missing.
  frame.statusBar()->clearMessage();
  ASSERT_TRUE(frame.SelectTheme(2));
  EXPECT_TRUE(status().isEmpty()) << status().toStdString();
  const QString book = pictures.filePath("book.txt");
  {
    QFile f(book);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("A few words.\n");
  }
  ASSERT_TRUE(frame.OpenDocumentFile(book));
  EXPECT_TRUE(status().contains(QStringLiteral("The paper texture \"%1\" cannot be decoded").arg(cut)))
      << status().toStdString();
}

// A stored theme out of its bounds is shown as the nearest one within them, and the status bar says which field.
TEST(MissingPicture, AThemeOutOfBoundsIsShownWithinThemAndSaysSo) {
  StoredThemes stored([](ThemeList& themes) {
    themes.themes[0]->m_fontSize = 10000;
    themes.themes[0]->m_name = u"huge";
    themes.selected = 0;
  });
  QtSettingsStore settings(stored.dir.filePath("Folivra.ini"));
  auto* view = new CChildView;
  CMainFrame frame(settings, view);
  const QString book = stored.dir.filePath("book.txt");
  {
    QFile f(book);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("A few words.\n");
  }
  ASSERT_TRUE(frame.OpenDocumentFile(book));
  EXPECT_EQ(frame.statusBar()->currentMessage(),
            QStringLiteral("The theme \"huge\" is out of bounds: its font size is 10000 pixels, outside 1 to 4096. It "
                           "is shown within them."));
  ASSERT_TRUE(view->HasDocument());
  EXPECT_EQ(view->Snapshot().renderer->AppliedTheme().m_fontSize, 794) << "4096, then as wide as the page";
  EXPECT_EQ(frame.Themes().Selected()->m_fontSize, 10000) << "the stored theme is left as it is";
}

}  // namespace
}  // namespace folivra
