/*
 * Connects the reader's command ids to operations on the view. Registration puts the texts into
 * the router's description table and a run and a state function into its handler table. The state
 * functions read the view each time they are asked, so nothing here caches whether a document or
 * selection exists.
 */
#include "ui/common/ReaderCommands.h"

#include <QClipboard>
#include <QGuiApplication>

#include "ui/common/CommandIds.h"
#include "ui/common/CommandRouter.h"
#include "ui/common/ReaderViewBase.h"
#include "ui/common/Utf16.h"

namespace folivra {

namespace {

// The router copies these entries but not their texts, which are string literals and so last as
// long as the program. The entries marked checkable are the ones whose state function below also
// reports a checked value.
constexpr CommandInfo kReaderCommands[] = {
    {kCmdNextImage, QT_TRANSLATE_NOOP("Command", "goto next page image"), QT_TRANSLATE_NOOP("Command", "next image"),
     false},
    {kCmdPreviousImage, QT_TRANSLATE_NOOP("Command", "goto previous page image"),
     QT_TRANSLATE_NOOP("Command", "previous image"), false},
    {kCmdHandle, QT_TRANSLATE_NOOP("Command", "Handle tools"), QT_TRANSLATE_NOOP("Command", "Handle"), true},
    {kCmdSelection, QT_TRANSLATE_NOOP("Command", "Selection tools"), QT_TRANSLATE_NOOP("Command", "Selection"), true},
    {kCmdPageUp, QT_TRANSLATE_NOOP("Command", "Scroll up one screen"), QT_TRANSLATE_NOOP("Command", "page up"), false},
    {kCmdPageDown, QT_TRANSLATE_NOOP("Command", "Scroll down one one screen"),
     QT_TRANSLATE_NOOP("Command", "page down"), false},
    {kCmdAutoScroll, QT_TRANSLATE_NOOP("Command", "Auto scroll down slowly"),
     QT_TRANSLATE_NOOP("Command", "Auto scroll"), true},
    {kCmdCopy, QT_TRANSLATE_NOOP("Command", "Copy the selection and put it on the Clipboard"),
     QT_TRANSLATE_NOOP("Command", "Copy"), false},
};

CommandState Enabled(bool enabled, bool checked = false) { return CommandState{enabled, checked}; }

}  // namespace

void RegisterReaderCommands(CommandRouter& router, ReaderViewBase& view) {
  router.Describe(kReaderCommands);
  // The handlers are kept by the router after this function returns, so they capture this pointer
  // by value.
  ReaderViewBase* v = &view;
  const auto withDocument = [v] { return Enabled(v->HasDocument()); };

  router.On(
      kCmdCopy,
      [v] {
        const std::u16string text = v->SelectedText();
        // Leaves the clipboard's present content alone when there is nothing to copy.
        if (text.empty()) return;
        // The selection joins its lines with CR LF; programs here expect a line feed alone.
        QString copied = FromU16(text);
        copied.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Qt offers the text as UTF-8 and in the legacy forms other programs ask for.
        QGuiApplication::clipboard()->setText(copied);
      },
      [v] { return Enabled(v->HasSelection()); });
  // This command and the selection tool compare the same Tool() value with different constants, so
  // at most one of them is checked.
  router.On(
      kCmdHandle, [v] { v->SetTool(kToolHand); }, [v] { return Enabled(v->HasDocument(), v->Tool() == kToolHand); });
  router.On(
      kCmdSelection, [v] { v->SetTool(kToolSelection); },
      [v] { return Enabled(v->HasDocument(), v->Tool() == kToolSelection); });
  router.On(
      kCmdPageUp, [v] { v->PageUp(); }, withDocument);
  router.On(
      kCmdPageDown, [v] { v->PageDown(); }, withDocument);
  // Reads the current setting when run, so each run flips it, even if it was changed elsewhere in
  // between.
  router.On(
      kCmdAutoScroll, [v] { v->SetAutoScroll(!v->AutoScroll()); },
      [v] { return Enabled(v->HasDocument(), v->AutoScroll()); });
  // Pages count from 0, so from page 4 this asks for page 5. The range is not checked here;
  // GoToPage does the clamping.
  router.On(
      kCmdNextImage, [v] { v->GoToPage(v->TopPage() + 1); }, withDocument);
  // On the first page this asks for -1, which GoToPage takes as the start.
  router.On(
      kCmdPreviousImage, [v] { v->GoToPage(v->TopPage() - 1); }, withDocument);
}

}  // namespace folivra
