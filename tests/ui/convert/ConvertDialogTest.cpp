/*
 * Checks the dialog that writes the pages of a laid-out text as numbered image files: its opening
 * state, the order in which it rejects inputs, full runs, cancelling and write failures. Each test
 * builds a small document, gives the dialog a function that returns its snapshot, fills in prefix
 * and folder and clicks Convert. A message capture must be in place before that click, because it
 * answers the boxes that would otherwise wait for a user. A run ends through the event loop, so
 * tests wait for its signal before looking at files, messages and controls.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "ui/common/MessageBox.h"
#include "ui/convert/CDlgConvert.h"
#include "engine/PageSnapshot.h"
#include "fonts/FontCatalogue.h"
#include "ui/widgets/CEditBrowser.h"

namespace folivra {
namespace {

// A document of `pages` small pages of three lines each, laid out as the reader would.
struct Book {
  explicit Book(int pages, int width = 160) {
    // The catalogue comes first, since SetThemeFont looks the face up in it.
    BuildFontCatalogue();
    InitTheme(theme);
    SetThemeFont(TheFontCatalogue(), theme, u"DejaVu Sans", 12, 0);
    // ASSERT cannot be used in a constructor, so a missing font is reported here and construction
    // goes on.
    EXPECT_NE(theme.m_face, nullptr) << "DejaVu Sans is not installed; run scripts/setup.sh";
    theme.m_pageWidth = width;
    // Three lines of 12 plus margins of 4 above and below make 44, so every three lines of the
    // text fill exactly one page.
    theme.m_pageHeight = 3 * 12 + 8;
    theme.m_marginLeft = theme.m_marginTop = theme.m_marginRight = theme.m_marginBottom = 4;
    theme.m_paragraphBlanks = ParagraphIndent::None;
    std::u16string text;
    for (int p = 1; p <= pages; ++p) text += u"first\nsecond\nthird\n";
    document.text = text;
    document.textId = 5;
    snapshot = MakeSnapshot(document, theme);
    // The tests rely on this count: a line height other than 12 would shift the page breaks and
    // with them the expected files.
    EXPECT_EQ(snapshot.layout->Pages().size(), static_cast<size_t>(pages));
  }
  Theme theme;
  TextDocument document;
  PageSnapshot snapshot;
};

// Comparing whole lists also catches a box too many or boxes in the wrong order.
QStringList Texts(const std::vector<ShownMessage>& messages) {
  QStringList out;
  for (const ShownMessage& m : messages) out << m.text;
  return out;
}

// Sorted by name, so the order in which threads finish their pages does not matter.
QStringList Files(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

// Starts a run and waits for its end (the worker posts it); the message is answered by the capture.
bool RunToEnd(CDlgConvert& dlg) {
  // The spy is connected before the click so that the end of a quick run cannot be missed. False
  // means either that the click started no run, as with rejected inputs, or that the run did not
  // end within 60 seconds.
  QSignalSpy ended(&dlg, &CDlgConvert::runEnded);
  dlg.ConvertButton()->click();
  if (!dlg.Running()) return false;
  return ended.wait(60000);
}

// Despite its name it also describes a running dialog: four times false and "Cancel".
struct Idle {
  bool prefix, convert, folder, type;
  QString close;
  friend bool operator==(const Idle&, const Idle&) = default;
};

Idle StateOf(CDlgConvert& dlg) {
  return {dlg.PrefixBox()->isEnabled(), dlg.ConvertButton()->isEnabled(), dlg.FolderBox()->isEnabled(),
          dlg.TypeList()->isEnabled(), dlg.CloseButton()->text()};
}

TEST(ConvertDialog, OpensWithItsControls) {
  Book book(2);
  CDlgConvert dlg([&book] { return book.snapshot; });
  EXPECT_EQ(dlg.windowTitle(), "Convert to Images");
  EXPECT_EQ(dlg.PrefixBox()->objectName(), "1033");
  EXPECT_EQ(dlg.PrefixBox()->text(), "");
  EXPECT_EQ(dlg.FolderBox()->objectName(), "1032");
  EXPECT_EQ(dlg.FolderBox()->Mode(), CEditBrowser::BrowseMode::Folder);
  EXPECT_TRUE(dlg.FolderBox()->Edit()->isReadOnly());
  QStringList types;
  for (int i = 0; i < dlg.TypeList()->count(); ++i) types << dlg.TypeList()->itemText(i);
  EXPECT_EQ(types, (QStringList{"png", "bmp", "jpg"}));
  EXPECT_EQ(dlg.TypeList()->currentText(), "png");
  EXPECT_EQ(dlg.Progress()->objectName(), "1035");
  EXPECT_EQ(StateOf(dlg), (Idle{true, true, true, true, "Close"}));
}

// The order is empty prefix, bad character, empty folder, no book. Rows without a folder carry two
// faults at once or test the folder itself: "a/b" must be blamed on the prefix, while "a:b" gets
// past that check and fails on the folder.
TEST(ConvertDialog, InputsAreCheckedInOrder) {
  Book book(2);
  QTemporaryDir folder;
  const struct {
    const char* prefix;
    bool withFolder;
    const char* message;
  } cases[] = {
      {"", false, "The prefix name should not be empty!"},  // before a bad character or an empty folder
      {"", true, "The prefix name should not be empty!"},
      {"a/b", false, "Invalid prefix name!"},  // before the empty folder
      {"a\\b", true, "Invalid prefix name!"},
      {"a*", true, "Invalid prefix name!"},
      {"<a", true, "Invalid prefix name!"},
      {"a>", true, "Invalid prefix name!"},
      {"a:b", false, "Invalid output path!"},  // a colon passes
  };
  for (const auto& c : cases) {
    CDlgConvert dlg([&book] { return book.snapshot; });
    dlg.PrefixBox()->setText(c.prefix);
    if (c.withFolder) dlg.FolderBox()->setText(folder.path());
    ScopedMessageCapture capture;
    dlg.ConvertButton()->click();
    EXPECT_EQ(Texts(capture.Messages()), QStringList{c.message}) << c.prefix;
    EXPECT_FALSE(dlg.Running());
    EXPECT_EQ(StateOf(dlg), (Idle{true, true, true, true, "Close"}));
    EXPECT_TRUE(Files(folder.path()).isEmpty());
  }

  // Good inputs, but the reader has closed its book since the dialog was opened.
  CDlgConvert dlg([] { return PageSnapshot{}; });
  dlg.PrefixBox()->setText("p");
  dlg.FolderBox()->setText(folder.path());
  ScopedMessageCapture capture;
  dlg.ConvertButton()->click();
  EXPECT_EQ(Texts(capture.Messages()), QStringList{"There is no book to convert."});
  EXPECT_FALSE(dlg.Running());
}

TEST(ConvertDialog, WritesEveryPageAndCanRunAgain) {
  Book book(3);
  QTemporaryDir folder;
  CDlgConvert dlg([&book] { return book.snapshot; });
  dlg.PrefixBox()->setText("p:");
  dlg.FolderBox()->setText(folder.path() + "/");
  dlg.show();
  ScopedMessageCapture capture;
  // RunToEnd is not used here because the state in mid-run is checked too. The end is posted, so
  // it cannot arrive before the wait below, even if all three pages are already written.
  QSignalSpy ended(&dlg, &CDlgConvert::runEnded);
  dlg.ConvertButton()->click();
  ASSERT_TRUE(dlg.Running());
  EXPECT_EQ(StateOf(dlg), (Idle{false, false, false, false, "Cancel"}));
  ASSERT_TRUE(ended.wait(60000));
  EXPECT_EQ(Texts(capture.Messages()), QStringList{"Conversion finished."});
  EXPECT_EQ(capture.Messages()[0].caption, "Folivra");
  EXPECT_EQ(Files(folder.path()), (QStringList{"p:0001.png", "p:0002.png", "p:0003.png"}));
  const QImage first(folder.filePath("p:0001.png"));
  // The image has the size of the theme's page, 160 by 3 * 12 + 8, without scaling.
  EXPECT_EQ(first.size(), QSize(160, 44));
  EXPECT_NE(first.format(), QImage::Format_Indexed8) << "RGB files, however few colours a page holds";
  EXPECT_EQ(dlg.Progress()->maximum(), 3);
  EXPECT_EQ(dlg.Progress()->value(), 3);
  EXPECT_EQ(StateOf(dlg), (Idle{true, true, true, true, "Close"}));
  EXPECT_EQ(dlg.PrefixBox()->text(), "p:") << "the inputs stay for another run";

  dlg.PrefixBox()->setText("q");
  // Index 2 is jpg in the list png, bmp, jpg.
  dlg.TypeList()->setCurrentIndex(2);
  ASSERT_TRUE(RunToEnd(dlg));
  EXPECT_EQ(Files(folder.path()),
            (QStringList{"p:0001.png", "p:0002.png", "p:0003.png", "q0001.jpg", "q0002.jpg", "q0003.jpg"}));
  // One capture spans both runs, hence two messages.
  EXPECT_EQ(Texts(capture.Messages()), (QStringList{"Conversion finished.", "Conversion finished."}));
  EXPECT_TRUE(dlg.isVisible()) << "a run never closes the dialog";
}

TEST(ConvertDialog, CancelStopsAfterThePagesInHand) {
  // Pages enough that the run cannot end before the cancel lands, however busy the machine.
  Book book(20000, 600);
  QTemporaryDir folder;
  CDlgConvert dlg([&book] { return book.snapshot; });
  dlg.PrefixBox()->setText("c");
  dlg.FolderBox()->setText(folder.path());
  dlg.TypeList()->setCurrentIndex(1);
  ScopedMessageCapture capture;
  // Cancel as soon as the first page is written.
  QObject::connect(dlg.Progress(), &QProgressBar::valueChanged, &dlg, [&](int value) {
    // Idle, the same button closes the dialog, so it is clicked only while it reads "Cancel".
    if (value >= 1 && dlg.Running() && dlg.CloseButton()->text() == "Cancel") dlg.CloseButton()->click();
  });
  dlg.show();
  ASSERT_TRUE(RunToEnd(dlg));
  EXPECT_TRUE(dlg.isVisible()) << "Cancel during a run does not close the dialog";
  EXPECT_EQ(Texts(capture.Messages()), QStringList{"Conversion cancelled."});
  const QStringList written = Files(folder.path());
  EXPECT_GE(written.size(), 1);
  EXPECT_LT(written.size(), 20000);
  // Numbers are padded to four digits, so page 1 sorts first even beside a name like c10000.bmp.
  EXPECT_EQ(written.first(), "c0001.bmp");
  EXPECT_EQ(StateOf(dlg), (Idle{true, true, true, true, "Close"}));

  dlg.CloseButton()->click();
  EXPECT_FALSE(dlg.isVisible()) << "idle, Close closes";
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST(ConvertDialog, AWriteFailureNamesTheFileInsteadOfFinishing) {
  Book book(3);
  QTemporaryDir root;
  // Never created: the run must report the folder, not make it.
  const QString missing = root.filePath("no such folder");
  const QString notAFolder = root.filePath("plain file");
  QFile plain(notAFolder);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  // Place markers in a name stay as they are in the message.
  QStringList folders{missing, notAFolder, root.filePath("no %1 such %3 folder %4")};
  if (::geteuid() != 0) {  // permissions do not stop root
    const QString locked = root.filePath("locked");
    QDir().mkdir(locked);
    // Without write permission the folder can be entered but no file created in it.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    folders << locked;
  }
  for (const QString& folder : folders) {
    CDlgConvert dlg([&book] { return book.snapshot; });
    dlg.PrefixBox()->setText("f");
    dlg.FolderBox()->setText(folder);
    ScopedMessageCapture capture;
    ASSERT_TRUE(RunToEnd(dlg));
    // All three pages may fail, on different threads, yet only one box may come.
    ASSERT_EQ(capture.Messages().size(), 1u);
    const QString text = capture.Messages()[0].text;
    // Pages are written on several threads: whichever failed first is named.
    const QRegularExpression named("^Cannot write \"" + QRegularExpression::escape(folder) +
                                   "/f000[123]\\.png\"\\.\n.+\n");
    // The folder is escaped because its path is matched literally. After the file's line comes one
    // non-empty line with the reason, then the count of pages.
    EXPECT_TRUE(named.match(text).hasMatch()) << text.toStdString();
    EXPECT_FALSE(text.contains("finished")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("0 of 3 pages were written.")) << text.toStdString();
    EXPECT_EQ(StateOf(dlg), (Idle{true, true, true, true, "Close"}));
  }
}

}  // namespace
}  // namespace folivra
