// Reading a book again in another encoding from the "Encoding" submenu, through the frame and the real view;
// the note for a script drawn without shaping.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>

#include "ui/app/CMainFrame.h"
#include "ui/app/FrameChrome.h"
#include "ui/common/CommandIds.h"
#include "ui/view/CChildView.h"
#include "platform/CodePage.h"
#include "platform/TextEncodings.h"

namespace folivra {
namespace {

// Menu commands are numbered by position: the id is kCmdEncodingFirst plus the index of the name
// in TextEncodings(), so the first entry has kCmdEncodingFirst itself. The name must match
// exactly. An unknown one records a failure without stopping the test, and the 0 returned then
// goes to the caller as a command id.
int CommandOf(std::string_view name) {
  const auto encodings = TextEncodings();
  for (size_t i = 0; i < encodings.size(); ++i) {
    if (encodings[i].name == name) return kCmdEncodingFirst + static_cast<int>(i);
  }
  ADD_FAILURE() << name;
  return 0;
}

// Comparing the count from write() with the full size makes a short write return false, as a
// failed open does. The size comes from the string, not from a terminator, so a file may hold zero
// bytes.
bool WriteFile(const QString& path, const std::string& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) &&
         f.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

TEST(EncodingMenu, AChosenEncodingRereadsTheBookKeepsThePlaceAndIsRemembered) {
  QTemporaryDir dir;
  // Latin-1 text long enough to scroll: read as Windows-1252 every byte stays one character (there are none of
  // the bytes where the two differ), so the place is the same character count; as GB18030 the accented pairs
  // become ideographs.
  std::u16string text;
  // Each line is 36 characters plus the digits of its number, 15490 in all, so position 9000 used
  // below lies well inside the book.
  for (int i = 0; i < 400; ++i) {
    text +=
        u"Ligne " + Utf8ToUtf16(std::to_string(i)) + u": caf\u00e9, cr\u00e8me et th\u00e9 \u00e0 l'\u00e9t\u00e9.\n";
  }
  const QString path = dir.filePath("livre.txt");
  ASSERT_TRUE(WriteFile(path, EncodeCodePage(text, 1252)));
  // Declared outside the blocks because it must outlive every frame: each new frame on the same
  // store plays the part of a restart.
  MemorySettingsStore settings;
  {
    auto* view = new CChildView;
    CMainFrame frame(settings, view);
    frame.resize(800, 600);
    ASSERT_TRUE(frame.OpenDocumentFile(path));
    EXPECT_EQ(frame.Document().encoding, "ISO-8859-1");
    EXPECT_EQ(frame.Chrome().Encoding(), "ISO-8859-1");
    // The name in brackets is the detected encoding and shows only while detection is in force;
    // once an encoding is chosen the text is plain "&Automatic".
    EXPECT_EQ(frame.CommandAction(kCmdEncodingAuto)->text(), "&Automatic (ISO-8859-1)");
    EXPECT_TRUE(frame.QueryCommand(kCmdEncodingAuto).checked);

    view->ScrollToReadingPosition(9000);
    // The place is read back rather than taken as 9000, as the view may settle elsewhere. It has
    // to be above 0, or the comparison after the reread would also hold for a view that had jumped
    // to the start.
    const int32_t place = view->ReadingPosition();
    ASSERT_GT(place, 0);
    ASSERT_TRUE(frame.Dispatch(CommandOf("Windows-1252")));
    EXPECT_EQ(frame.Document().encoding, "Windows-1252");
    EXPECT_TRUE(frame.Document().encodingChosen);
    EXPECT_EQ(*frame.Document().text, text);
    EXPECT_EQ(view->ReadingPosition(), place);
    EXPECT_EQ(frame.Chrome().Encoding(), "Windows-1252");
    EXPECT_EQ(frame.CommandAction(kCmdEncodingAuto)->text(), "&Automatic");
    EXPECT_FALSE(frame.QueryCommand(kCmdEncodingAuto).checked);
    EXPECT_TRUE(frame.QueryCommand(CommandOf("Windows-1252")).checked);

    // Two bytes to a character: the place moves to fewer characters, near the same byte.
    ASSERT_TRUE(frame.Dispatch(CommandOf("GB18030")));
    // In each line the bytes of "èm" and "ét" make valid two-byte codes, so some 39 characters
    // lose about two. That is near 5 percent, which leaves the place below the old one but far
    // above three quarters of it.
    EXPECT_EQ(frame.Document().encoding, "GB18030");
    EXPECT_LT(view->ReadingPosition(), place);
    EXPECT_GT(view->ReadingPosition(), place * 3 / 4);
    // The last choice is the one stored, so the block below expects Windows-1252 and not GB18030.
    ASSERT_TRUE(frame.Dispatch(CommandOf("Windows-1252")));
  }
  {
    // The next start reads the book as chosen, at its place.
    auto* view = new CChildView;
    CMainFrame frame(settings, view);
    frame.resize(800, 600);
    ASSERT_TRUE(frame.OpenDocumentFile(path));
    EXPECT_EQ(frame.Document().encoding, "Windows-1252");
    EXPECT_TRUE(frame.Document().encodingChosen);
    EXPECT_TRUE(frame.QueryCommand(CommandOf("Windows-1252")).checked);
    // Only a place past the start is asked for: the trip through GB18030 and back may have moved
    // it a little from the first one.
    EXPECT_GT(view->ReadingPosition(), 0);

    // "Automatic" forgets the choice.
    ASSERT_TRUE(frame.Dispatch(kCmdEncodingAuto));
    EXPECT_FALSE(frame.Document().encodingChosen);
    EXPECT_TRUE(frame.QueryCommand(kCmdEncodingAuto).checked);
  }
  // A third frame shows that the choice was dropped from the settings too, not just from the
  // document open in the second.
  CMainFrame again(settings, new CChildView);
  ASSERT_TRUE(again.OpenDocumentFile(path));
  EXPECT_FALSE(again.Document().encodingChosen);

  // Nothing open: nothing to read again.
  CMainFrame empty(settings, new CChildView);
  EXPECT_FALSE(empty.QueryCommand(kCmdEncodingAuto).enabled);
  EXPECT_FALSE(empty.QueryCommand(CommandOf("UTF-8")).enabled);
  EXPECT_EQ(empty.Chrome().Encoding(), "");
}

// The Hebrew book goes first, while the status bar is still empty; after the odd one its note
// would be there.
TEST(MissingCharactersNotice, ABookWithCharactersNoFontHasNamesThemOnce) {
  QTemporaryDir dir;
  const QString hebrew = dir.filePath("hebrew.txt");
  const QString odd = dir.filePath("odd.txt");
  ASSERT_TRUE(WriteFile(hebrew, Utf16ToUtf8(u"Shalom: \u05e9\u05dc\u05d5\u05dd\n")));
  // U+0378 is unassigned: no font has it.
  ASSERT_TRUE(WriteFile(odd, Utf16ToUtf8(u"A gap: \u0378.\n")));
  MemorySettingsStore settings;
  CMainFrame frame(settings, new CChildView);
  ASSERT_TRUE(frame.OpenDocumentFile(hebrew));
  EXPECT_EQ(frame.statusBar()->currentMessage(), "") << "Hebrew is shaped and drawn: nothing to say";
  ASSERT_TRUE(frame.OpenDocumentFile(odd));
  const QString note = frame.statusBar()->currentMessage();
  EXPECT_TRUE(note.contains("No installed font has") && note.contains("U+0378") && note.contains("fonts-noto-core"))
      << note.toStdString();
}

TEST(MissingCharactersNotice, AStrayNulShowsTheRestOfTheBookAndIsNamed) {
  QTemporaryDir dir;
  const QString path = dir.filePath("nul.txt");
  // The length is given because a string built from the literal alone would end at the zero with
  // six bytes. 6 + 1 + 15 + 1 makes 23, the newline included.
  ASSERT_TRUE(WriteFile(path, std::string("Before\0after the zero.\n", 23)));
  MemorySettingsStore settings;
  CMainFrame frame(settings, new CChildView);
  ASSERT_TRUE(frame.OpenDocumentFile(path));
  // The zero becomes one U+FFFD, so the characters after it keep their positions.
  EXPECT_EQ(*frame.Document().text, u"Before\ufffdafter the zero.\n");
  EXPECT_TRUE(frame.statusBar()->currentMessage().contains("1 control characters"))
      << frame.statusBar()->currentMessage().toStdString();
}

TEST(TypographyCommand, TheOptionLaysTheBookOutAgainAndIsKeptInItsOwnKey) {
  QTemporaryDir dir;
  const QString path = dir.filePath("book.txt");
  std::string text;
  // 200 sentences of 59 characters without a newline make one paragraph of 11800, which has many
  // lines to break.
  for (int i = 0; i < 200; ++i) text += "It was a dark and stormy night; the rain fell in torrents. ";
  ASSERT_TRUE(WriteFile(path, text));
  MemorySettingsStore settings;
  {
    auto* view = new CChildView;
    CMainFrame frame(settings, view);
    frame.resize(800, 600);
    ASSERT_TRUE(frame.OpenDocumentFile(path));
    EXPECT_FALSE(frame.QueryCommand(kCmdTypographic).checked);
    EXPECT_FALSE(view->Snapshot().layout->Metrics().Typographic());
    // A missing value counts as 0 both here and after the command, so the comparison holds whether
    // or not a number is stored.
    const size_t themesBefore = settings.ReadInt("Themes", "").value_or(0);
    ASSERT_TRUE(frame.Dispatch(kCmdTypographic));
    EXPECT_TRUE(frame.QueryCommand(kCmdTypographic).checked);
    // The snapshot is fetched anew after the command, since one taken earlier could still hold the
    // former layout.
    EXPECT_TRUE(view->Snapshot().layout->Metrics().Typographic());
    EXPECT_EQ(settings.ReadInt("Reader", "TypographicBreaking"), 1u);
    EXPECT_EQ(settings.ReadInt("Themes", "").value_or(0), themesBefore) << "the themes are not touched";
  }
  auto* view = new CChildView;
  CMainFrame frame(settings, view);
  ASSERT_TRUE(frame.OpenDocumentFile(path));
  EXPECT_TRUE(view->Snapshot().layout->Metrics().Typographic()) << "the next start keeps the option";
  // The same command switches the option off again, and the key then holds an explicit 0 rather
  // than going missing.
  ASSERT_TRUE(frame.Dispatch(kCmdTypographic));
  EXPECT_FALSE(view->Snapshot().layout->Metrics().Typographic());
  EXPECT_EQ(settings.ReadInt("Reader", "TypographicBreaking"), 0u);
}

}  // namespace
}  // namespace folivra
