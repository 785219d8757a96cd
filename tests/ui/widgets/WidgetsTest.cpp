/*
 * Drives a colour button, a browse box and a font picker through their child widgets, then reads
 * back colours, text, signals and drawn pixels. File and colour choosers are replaced by hooks
 * that return prepared answers, so no dialog waits for a user. The hooks belong to no single
 * widget and stay in force until replaced, so a test that sets one has to clear it before it ends.
 * The font picker is judged by its preview, where pixels unlike the background are counted, and by
 * how it treats names that are listed, unlisted or unknown.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>

#include "themes/ThemeTestHelpers.h"
#include "ui/common/FileDialogs.h"
#include "fonts/FontFace.h"
#include "ui/widgets/CDlgFont.h"
#include "ui/widgets/CEditBrowser.h"
#include "ui/widgets/ColorButton.h"

namespace folivra {
namespace {

using namespace testing_ui;

// Answers every chooser with the next answer, keeping the requests.
class ChooserAnswers {
 public:
  explicit ChooserAnswers(QStringList answers) : m_answers(std::move(answers)) {
    // The hook holds a pointer to this object, so the object has to stay alive and in place while
    // a chooser may be opened. A request is recorded before it is answered, so calls beyond the
    // prepared answers still show in the count; they get an empty string, which the browse box
    // takes as a cancel.
    SetFileDialogHook([this](const FileDialogRequest& r) {
      requests.push_back(r);
      return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    });
  }
  ~ChooserAnswers() { SetFileDialogHook({}); }
  std::vector<FileDialogRequest> requests;

 private:
  QStringList m_answers;
};

TEST(ColorButton, DefaultPaletteAndOthers) {
  ColorButton button;
  button.SetAutomaticColor(QColor(64, 0, 0));
  button.SetColor(QColor(1, 2, 3));
  QSignalSpy changed(&button, &ColorButton::colorChanged);
  EXPECT_EQ(button.Color(), QColor(1, 2, 3));
  EXPECT_EQ(changed.count(), 0) << "setting by program is silent";

  ASSERT_NE(button.PaletteMenu()->findChild<QToolButton*>("Default"), nullptr);
  button.PaletteMenu()->findChild<QToolButton*>("Default")->click();
  EXPECT_EQ(button.Color(), QColor(64, 0, 0));

  button.ChoosePaletteColor(0);
  EXPECT_EQ(button.Color(), ColorButton::PaletteColors()[0]);
  EXPECT_EQ(ColorButton::PaletteColors().size(), 40u);

  QColor offered;
  ColorButton::SetColorDialogHook([&](const QColor& initial) {
    offered = initial;
    return QColor(200, 100, 50);
  });
  button.PaletteMenu()->findChild<QToolButton*>("Others")->click();
  EXPECT_EQ(offered, ColorButton::PaletteColors()[0]) << "the dialog opens on the current colour";
  EXPECT_EQ(button.Color(), QColor(200, 100, 50));
  ColorButton::SetColorDialogHook([](const QColor&) { return QColor(); });  // cancelled
  button.ChooseOther();
  ColorButton::SetColorDialogHook({});
  EXPECT_EQ(button.Color(), QColor(200, 100, 50));
  // Three changes: the default, the first palette colour and the dialog's colour. The cancelled
  // dialog returned an invalid QColor and adds none.
  EXPECT_EQ(changed.count(), 3);
}

// A name counts only if something besides blanks stands between the last slash and the extension;
// then the whole text comes back unchanged. "/pics/   .png" and ".png" have nothing there and give
// an empty string, while "/pics.d/ a .png" has its "a" and keeps its blanks.
TEST(EditBrowser, InitialFileName) {
  const struct {
    const char* text;
    const char* initial;
  } cases[] = {
      {"", ""},         {"/pics/mark.png", "/pics/mark.png"},   {"/pics/   .png", ""}, {"/pics/", ""}, {".png", ""},
      {"mark", "mark"}, {"/pics.d/ a .png", "/pics.d/ a .png"},
  };
  for (const auto& c : cases) EXPECT_EQ(CEditBrowser::InitialFileName(c.text), c.initial) << c.text;
}

TEST(EditBrowser, FileModeChangesTheTextOnlyForANewChoice) {
  CEditBrowser box;
  box.EnableFileBrowseButton(QString(), "image file(*.png;*.jpg;*.bmp)|*.png;*.jpg;*.bmp||");
  EXPECT_TRUE(box.Edit()->isReadOnly());
  EXPECT_FALSE(box.BrowseButton()->isHidden());
  QSignalSpy updated(&box, &CEditBrowser::afterUpdate);
  const QString cwd = QDir::currentPath();

  ChooserAnswers answers({"/pics/a.png", "/pics/a.png", ""});
  box.BrowseButton()->click();
  EXPECT_EQ(box.text(), "/pics/a.png");
  EXPECT_TRUE(box.IsModified());
  EXPECT_EQ(updated.count(), 1);

  // Cleared by hand, so that the checks below show whether choosing the same file sets it again.
  box.SetModified(false);
  box.OnBrowse();  // the same file again
  EXPECT_EQ(box.text(), "/pics/a.png");
  EXPECT_FALSE(box.IsModified());
  EXPECT_EQ(updated.count(), 1);

  box.OnBrowse();  // cancelled
  EXPECT_EQ(box.text(), "/pics/a.png");
  EXPECT_EQ(updated.count(), 1);

  ASSERT_EQ(answers.requests.size(), 3u);
  EXPECT_EQ(answers.requests[0].kind, FileDialogRequest::Kind::OpenFile);
  EXPECT_EQ(answers.requests[0].startFolder, "") << "an empty box gives no file name";
  // In file mode startFolder carries the whole path in the box, file name included.
  EXPECT_EQ(answers.requests[1].startFolder, "/pics/a.png");
  EXPECT_EQ(answers.requests[0].filter, QtFilterFromWindowsFilter("image file(*.png;*.jpg;*.bmp)|*.png;*.jpg;*.bmp||"));
  EXPECT_EQ(QDir::currentPath(), cwd);
}

TEST(EditBrowser, FolderModeStartsAtTheDefaultAndKeepsTheTextOnCancel) {
  CEditBrowser box;
  box.EnableFolderBrowseButton();
  box.setText("/old");
  QSignalSpy updated(&box, &CEditBrowser::afterUpdate);
  ChooserAnswers answers({"", "/old"});
  box.OnBrowse();
  EXPECT_EQ(box.text(), "/old");
  EXPECT_FALSE(box.IsModified());
  box.OnBrowse();  // a folder chosen is always taken, even the same one
  EXPECT_TRUE(box.IsModified());
  EXPECT_EQ(updated.count(), 1);
  ASSERT_EQ(answers.requests.size(), 2u);
  EXPECT_EQ(answers.requests[0].kind, FileDialogRequest::Kind::Folder);
  EXPECT_EQ(answers.requests[0].caption, "Select image path");
  // The box held "/old", yet the folder request names no starting place, unlike a file request,
  // which passes on the box's text.
  EXPECT_EQ(answers.requests[0].startFolder, "");
}

// Pixels of the preview that are not the background.
int InkPixels(const QImage& image, QRgb background) {
  int ink = 0;
  for (int y = 0; y < image.height(); ++y) {
    // The top byte, alpha, is masked off on both sides, so 0xFFFFFFFF and 0x00FFFFFF are the same
    // white. Each comparison adds 0 or 1, and a pixel only partly covered at a stroke's edge
    // counts as a whole one.
    for (int x = 0; x < image.width(); ++x) ink += (image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF);
  }
  return ink;
}

TEST(FontPicker, OffersOnlyNamesThatResolveAndDrawsTheSample) {
  Theme look = SampleTheme();
  look.m_backColor = {255, 255, 255, 0};
  CDlgFont picker(Fonts(), FontChoice{"dejavu sans", 20, 700, false}, look);
  ASSERT_GT(picker.NameList()->count(), 0);
  for (int i = 0; i < picker.NameList()->count(); ++i) {
    const QString name = picker.NameList()->item(i)->text();
    EXPECT_NE(Fonts().FindFace(name.toStdString()), nullptr) << name.toStdString();
    EXPECT_FALSE(name.startsWith('@'));
  }
  ASSERT_NE(picker.NameList()->currentItem(), nullptr);
  EXPECT_EQ(picker.NameList()->currentItem()->text(), "DejaVu Sans") << "found whatever the case";
  EXPECT_EQ(picker.Choice().faceName, "DejaVu Sans");
  EXPECT_EQ(picker.SizeBox()->value(), 20);
  EXPECT_TRUE(picker.BoldBox()->isChecked());
  EXPECT_TRUE(picker.findChild<QPushButton*>("1")->isEnabled());

  const QImage bold = picker.PreviewImage();
  ASSERT_FALSE(bold.isNull());
  const int boldInk = InkPixels(bold, qRgb(255, 255, 255));
  EXPECT_GT(boldInk, 500) << "the sample is drawn";
  picker.BoldBox()->setChecked(false);
  const int regularInk = InkPixels(picker.PreviewImage(), qRgb(255, 255, 255));
  EXPECT_GT(regularInk, 200);
  EXPECT_LT(regularInk, boldInk) << "bold strokes cover more";
  // Both are switched on here so that the choice read at the end shows they survive an unknown
  // name and a change of row.
  picker.ItalicBox()->setChecked(true);
  picker.BoldBox()->setChecked(true);

  picker.NameBox()->setText("No Such Face Anywhere");
  EXPECT_FALSE(picker.NameResolves());
  EXPECT_FALSE(picker.findChild<QPushButton*>("1")->isEnabled());
  EXPECT_EQ(InkPixels(picker.PreviewImage(), qRgb(255, 255, 255)), 0);

  picker.SizeBox()->setValue(16);
  // Another row than the one current, which may be the first.
  ASSERT_GT(picker.NameList()->count(), 1);
  // Setting the row that is already current would emit no change. With row 0 current this picks 1,
  // hence the need for two rows; with another row or none (-1) current it picks 0.
  const int row = picker.NameList()->currentRow() == 0 ? 1 : 0;
  picker.NameList()->setCurrentRow(row);
  EXPECT_TRUE(picker.NameResolves());
  const FontChoice choice = picker.Choice();
  EXPECT_EQ(choice.faceName, picker.NameList()->item(row)->text());
  EXPECT_EQ(choice.height, 16);
  EXPECT_EQ(choice.weight, 700);
  EXPECT_TRUE(choice.italic);
}

TEST(FontPicker, ListsFullNamesOnlyAndStillTakesEveryName) {
  // One installed face under every kind of name a font carries.
  const std::string file = Fonts().Names().front().path;
  FontCatalogue catalogue;
  const struct {
    const char* name;
    uint16_t nameId;
  } names[] = {{"Sample Sans", 4},        {"Sample Sans Book", 18}, {"2.001;GOOG;SampleSans", 3},
               {"SampleSans-Regular", 6}, {"SampleSans-Cid", 20},   {"Version 2.37", 3}};
  for (const auto& n : names) ASSERT_TRUE(catalogue.AddName(n.name, file, 0, n.nameId));
  Theme look = SampleTheme();
  CDlgFont picker(catalogue, FontChoice{"2.001;GOOG;SampleSans", 20, 400, false}, look);
  QStringList listed;
  for (int i = 0; i < picker.NameList()->count(); ++i) listed << picker.NameList()->item(i)->text();
  // Of the six names only those added with IDs 4 and 18 are listed. The others tried in this test
  // still resolve, so the list is no limit on what can be typed.
  EXPECT_EQ(listed, (QStringList{"Sample Sans", "Sample Sans Book"}));
  EXPECT_TRUE(picker.NameResolves()) << "a theme's name that is not listed is still taken";
  for (const char* typed : {"SampleSans-Regular", "version 2.37"}) {
    picker.NameBox()->setText(QString::fromUtf8(typed));
    EXPECT_TRUE(picker.NameResolves()) << typed;
  }
}

}  // namespace
}  // namespace folivra
