#pragma once
// The contents commands: "Contents" shows or hides the pane (View menu), "Next chapter" and "Previous chapter"
// (Ctrl+PageDown, Ctrl+PageUp) move the reader, "Chapter pattern..." asks for the user's own heading pattern.

namespace folivra {

class CommandRouter;
class ContentsPane;
class ReaderViewBase;

enum ContentsCommandId : int {
  kCmdContents = 32902,
  kCmdNextChapter = 32903,
  kCmdPreviousChapter = 32904,
  kCmdChapterPattern = 32905,
};

// Describes the commands and adds their handlers; the pane and the view must outlive the router's use of them.
void RegisterContentsCommands(CommandRouter& router, ContentsPane& pane, ReaderViewBase& view);

}  // namespace folivra
