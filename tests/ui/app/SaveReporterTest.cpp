// The rules of telling the user about failed saves, over settings whose failure the test sets: the status bar
// names everything unsaved, a message box comes once per failure (file and reason) until saving works again,
// failed saves are retried after one that works, and at quit a box says what is lost.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>

#include "ui/app/SaveReporter.h"
#include "ui/common/MessageBox.h"
#include "platform/SettingsStore.h"

namespace folivra {
namespace {

class FailingSettings final : public SettingsStore {
 public:
  std::optional<uint32_t> ReadInt(std::string_view, std::string_view) const override { return std::nullopt; }
  std::optional<std::vector<uint8_t>> ReadBinary(std::string_view, std::string_view) const override { return {}; }
  std::optional<std::u16string> ReadString(std::string_view, std::string_view) const override { return {}; }
  bool Contains(std::string_view, std::string_view) const override { return false; }
  bool WriteInt(std::string_view, std::string_view, uint32_t) override { return true; }
  bool WriteBinary(std::string_view, std::string_view, const std::vector<uint8_t>&) override { return true; }
  bool WriteString(std::string_view, std::string_view, std::u16string_view) override { return true; }
  bool RemoveSection(std::string_view) override { return true; }
  bool Flush() override { return reason.empty(); }
  std::optional<Failure> LastFailure() const override {
    if (reason.empty()) return std::nullopt;
    return Failure{u"/cfg/Folivra.ini", reason};
  }
  std::u16string reason;  // empty: saving works
};

struct Fixture {
  Fixture() : reporter(settings, &window, [this](const QString& text) { status = text; }) {}
  // A save of `what` that works exactly when the settings do, counting its runs.
  bool Save(const QString& what, SaveReporter::Notice notice = SaveReporter::Notice::Box) {
    return reporter.Save(
        what,
        [this, what] {
          ++runs[what];
          return settings.Flush();
        },
        notice);
  }
  QStringList Told() {
    QCoreApplication::processEvents();
    QStringList texts;
    for (const ShownMessage& m : messages.Messages()) texts << m.text.section(u'\n', 0, 1);
    return texts;
  }
  FailingSettings settings;
  QWidget window;
  QString status;
  std::map<QString, int> runs;
  ScopedMessageCapture messages;
  SaveReporter reporter;
};

TEST(SaveReporter, EachFailureIsToldOnceUntilSavingWorksAgain) {
  Fixture f;
  EXPECT_TRUE(f.Save("look"));
  EXPECT_EQ(f.status, "");

  f.settings.reason = u"No space left on device";
  EXPECT_FALSE(f.Save("themes"));
  EXPECT_FALSE(f.Save("book marks"));
  EXPECT_FALSE(f.Save("themes"));
  EXPECT_FALSE(f.Save("window layout", SaveReporter::Notice::StatusOnly));
  EXPECT_EQ(f.status, "Not saved: themes, book marks, window layout (No space left on device)");
  EXPECT_EQ(f.Told(), QStringList{"The themes could not be saved to /cfg/Folivra.ini:\nNo space left on device"});

  // Another reason is another failure.
  f.settings.reason = u"Permission denied";
  EXPECT_FALSE(f.Save("look"));
  EXPECT_EQ(f.Told().size(), 2);
  EXPECT_EQ(f.Told().last(), "The look could not be saved to /cfg/Folivra.ini:\nPermission denied");
  EXPECT_EQ(f.reporter.Unsaved(), (QStringList{"themes", "book marks", "window layout", "look"}));

  // One save that works takes everything that waited with it.
  f.settings.reason.clear();
  f.runs.clear();
  EXPECT_TRUE(f.Save("toolbar"));
  EXPECT_EQ(f.status, "");
  EXPECT_TRUE(f.reporter.Unsaved().isEmpty());
  EXPECT_EQ(f.runs, (std::map<QString, int>{
                        {"toolbar", 1}, {"themes", 1}, {"book marks", 1}, {"window layout", 1}, {"look", 1}}));

  // Saving worked, so the first failure is news again.
  f.settings.reason = u"No space left on device";
  EXPECT_FALSE(f.Save("themes"));
  EXPECT_EQ(f.Told().size(), 3);
}

TEST(SaveReporter, AtQuitTheFailedSavesAreTriedOnceMoreAndWhatIsLostIsSaid) {
  Fixture f;
  f.settings.reason = u"Permission denied";
  f.Save("themes");
  f.Save("book marks");
  f.Save("window layout", SaveReporter::Notice::StatusOnly);
  ASSERT_EQ(f.Told().size(), 1);
  EXPECT_FALSE(f.reporter.SaveBeforeQuit());
  ASSERT_EQ(f.messages.Messages().size(), 2u) << "shown at once, not left for an event loop that is ending";
  EXPECT_EQ(f.messages.Messages()[1].text,
            "The themes and book marks could not be saved to /cfg/Folivra.ini:\nPermission denied\n\nChanges made "
            "to them since the last save are lost.");
  EXPECT_EQ(f.runs["themes"], 2);

  // A quit that saves everything says nothing.
  f.settings.reason.clear();
  EXPECT_TRUE(f.reporter.SaveBeforeQuit());
  EXPECT_EQ(f.messages.Messages().size(), 2u);
  EXPECT_EQ(f.status, "");
}

// A failed save is tried again on its own a while later, with no other save coming by: the settings may have
// been locked by another process for longer than a save waits.
TEST(SaveReporter, AFailedSaveIsTriedAgainLaterOnItsOwn) {
  Fixture f;
  f.settings.reason = u"Another Folivra process kept the settings locked; saving is tried again later.";
  EXPECT_FALSE(f.Save("book marks"));
  EXPECT_EQ(f.runs["book marks"], 1);
  const auto waitForRuns = [&f](int runs) {
    const QDeadlineTimer deadline(60000);
    while (f.runs["book marks"] < runs && !deadline.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return f.runs["book marks"] >= runs;
  };
  ASSERT_TRUE(waitForRuns(2));
  EXPECT_EQ(f.reporter.Unsaved(), QStringList{"book marks"}) << "still locked";
  EXPECT_TRUE(f.status.startsWith("Not saved: book marks")) << f.status.toStdString();

  f.settings.reason.clear();
  ASSERT_TRUE(waitForRuns(3));
  EXPECT_TRUE(f.reporter.Unsaved().isEmpty());
  EXPECT_EQ(f.status, "");
  EXPECT_EQ(f.Told().size(), 1) << "one box for the one failure";
}

}  // namespace
}  // namespace folivra
