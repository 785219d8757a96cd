#include "ui/app/CMainFrame.h"

#include <QApplication>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "ui/app/BlankReaderView.h"
#include "ui/app/CAboutDlg.h"
#include "ui/app/DrawnIcons.h"
#include "ui/app/FrameChrome.h"
#include "ui/app/GoToPage.h"
#include "ui/app/Looks.h"
#include "ui/app/WindowCommands.h"
#include "ui/bookmarks/BookmarkCommands.h"
#include "ui/bookmarks/CFileView.h"
#include "ui/common/AppEvents.h"
#include "ui/common/CommandIds.h"
#include "ui/common/MessageBox.h"
#include "ui/common/ReaderCommands.h"
#include "ui/convert/CDlgConvert.h"
#include "ui/contents/ContentsCommands.h"
#include "ui/contents/ContentsPane.h"
#include "ui/find/FindBar.h"
#include "ui/find/FindCommands.h"
#include "ui/common/Utf16.h"
#include "fonts/FontCatalogue.h"
#include "fonts/FontFace.h"
#include "platform/Files.h"
#include "platform/OutOfMemory.h"
#include "platform/SettingsKeys.h"
#include "themes/ThemeBounds.h"
#include "themes/ThemePictures.h"
#include "ui/themes/ThemeFaultMessage.h"
#include "ui/themes/CDlgSetting.h"

namespace folivra {

QString ReadFailureMessage(const ReadFailure& failure) {
  switch (failure.kind) {
    case ReadFailure::Kind::System:
      switch (failure.error) {
        case ENOENT:
          return CMainFrame::tr("The file does not exist.");
        case EISDIR:
          return CMainFrame::tr("It is a folder, not a file.");
        case EACCES:
          return CMainFrame::tr("You have no permission to read it.");
        case ELOOP:
          return CMainFrame::tr("Its path runs in a loop of symbolic links.");
        case ENAMETOOLONG:
          return CMainFrame::tr("Its path is too long.");
        default:
          // The system's own words, in the locale's language where the C library has them.
          return QString::fromLocal8Bit(std::strerror(failure.error));
      }
    case ReadFailure::Kind::NotAFile:
      return CMainFrame::tr("It is not a plain file.");
    case ReadFailure::Kind::TooLarge:
      return CMainFrame::tr("The file is %1 or larger.").arg(QString::fromStdString(ByteSizeText(failure.limit)));
    case ReadFailure::Kind::None:
      break;
  }
  return CMainFrame::tr("The file could not be read.");
}

CMainFrame::CMainFrame(SettingsStore& settings, ReaderViewBase* view, QWidget* parent)
    : QMainWindow(parent),
      m_settings(settings),
      m_session(settings),
      m_themeTarget(m_session, [this](int index) { return SelectTheme(index); }),
      m_saves(settings, this,
              [this](const QString& text) {
                if (m_chrome) m_chrome->ShowSaveWarning(text);
              }),
      m_reading(settings) {
  setObjectName(QStringLiteral("128"));
  setWindowTitle(AppTitle());
  setWindowIcon(AppIcon());

  // The look and the last folder come from the settings; what is missing or unreadable falls back.
  m_appLook =
      static_cast<int>(m_settings.ReadInt(keys::kWorkspaceSection, keys::kApplicationLook).value_or(kDefaultLook));
  const auto folder = m_settings.ReadString(keys::kStoreSection, keys::kStorePath);
  m_lastFolder = folder ? FromU16(*folder) : QDir::homePath() + u'/';

  const LookInfo& look = ApplyLook(m_appLook);
  setDockOptions(look.smartDocking ? (AnimatedDocks | AllowTabbedDocks | AllowNestedDocks)
                                   : (AllowTabbedDocks | AllowNestedDocks));

  m_wndView = view ? view : new BlankReaderView;
  m_wndView->setObjectName(QStringLiteral("59648"));
  setCentralWidget(m_wndView);
  SurroundPagesFor(look);
  connect(m_wndView, &ReaderViewBase::commandStateChanged, this, &CMainFrame::updateCommands);
  connect(m_wndView, &ReaderViewBase::placeChanged, this, &CMainFrame::UpdatePlace);
  // The pane reads the bookmark tree from the settings as it is made.
  m_wndFileView = new CFileView(m_settings, this);
  connect(m_wndFileView, &CFileView::storeSaved, this,
          [this](bool ok) { m_saves.Saved(tr("book marks"), ok, [this] { return m_wndFileView->SaveStore(); }); });

  // Every feature describes and handles its commands before the chrome makes their actions.
  m_router.SetViewTarget(m_wndView);
  RegisterReaderCommands(m_router, *m_wndView);
  RegisterBookmarkCommands(m_router, *m_wndFileView, *m_wndView, [this] { return FromU16(m_session.Document().path); });
  RegisterThemeCommands(m_router, m_themeTarget, [this] { OnThemes(); });
  RegisterFrameCommands();
  m_findBar = new FindBar(*m_wndView, this);
  RegisterFindCommands(m_router, *m_findBar, *m_wndView);
  m_contents = new ContentsPane(
      *m_wndView, m_settings, [this] { return FromU16(m_session.Document().path); }, this);
  RegisterContentsCommands(m_router, *m_contents, *m_wndView);
  RegisterEncodingCommands();
  m_window = new WindowCommands(*this, m_router, m_settings);
  RegisterTypographyCommand();

  m_chrome = new FrameChrome(*this, m_router, m_settings, [this](int id) { Dispatch(id); });
  m_chrome->BuildContextMenu();
  m_wndView->SetContextMenu(m_chrome->ContextMenu());
  LoadThemeList();
  m_chrome->BuildMenuBar();
  m_chrome->OnRecentShown([this] { DropMissingRecent(); });
  RefreshRecentMenu();
  m_chrome->BuildToolBar();
  m_chrome->BuildStatusBar();
  addDockWidget(Qt::LeftDockWidgetArea, m_wndFileView);
  resizeDocks({m_wndFileView}, {200}, Qt::Horizontal);
  m_chrome->AddDockToggle(m_wndFileView);
  // The chapters share the book marks' place, a tab beside them.
  addDockWidget(Qt::LeftDockWidgetArea, m_contents);
  tabifyDockWidget(m_wndFileView, m_contents);
  m_wndFileView->raise();
  m_chrome->AddDockToggle(m_contents);
  m_contents->ShowChapterIn(statusBar());
  addToolBar(Qt::BottomToolBarArea, m_findBar);
  m_findBar->hide();
  m_chrome->BuildAccelerators();

  // A first start gets a comfortable window; later starts get the placement and bars the user left.
  const QRect screen =
      QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect(0, 0, 1280, 800);
  resize(qMin(1100, screen.width() * 9 / 10), qMin(800, screen.height() * 9 / 10));
  if (const auto geometry = m_settings.ReadBinary(keys::kWorkspaceSection, keys::kWindowGeometry)) {
    restoreGeometry(FromBytes(*geometry));
  }
  if (const auto state = m_settings.ReadBinary(keys::kWorkspaceSection, keys::kWindowState)) {
    restoreState(FromBytes(*state));
  }
  // The find bar comes when asked, not because it was open at the last quit.
  m_findBar->hide();

  setAcceptDrops(true);
  // A crash or a power cut loses at most a few seconds of reading.
  m_placeTimer = new QTimer(this);
  connect(m_placeTimer, &QTimer::timeout, this, &CMainFrame::KeepReadingPlace);
  m_placeTimer->start(5000);

  setFocusProxy(m_wndView);
  m_wndView->setFocus();
  updateCommands();
}

CMainFrame::~CMainFrame() = default;

// ---- the chrome's side -----------------------------------------------------------------------------------

QAction* CMainFrame::CommandAction(int id) const { return m_chrome->CommandAction(id); }
const std::vector<QAction*>& CMainFrame::AcceleratorActions() const { return m_chrome->AcceleratorActions(); }
QMenu* CMainFrame::ReaderContextMenu() const { return m_chrome->ContextMenu(); }
QMenu* CMainFrame::ThemesSubmenu() const { return m_chrome->ThemesSubmenu(); }
QToolBar* CMainFrame::ToolBar() const { return m_chrome->ToolBar(); }
QDockWidget* CMainFrame::BookmarkDock() const { return m_wndFileView; }
std::vector<int> CMainFrame::ToolbarLayout() const { return m_chrome->ToolbarLayout(); }
void CMainFrame::SetToolbarLayout(const std::vector<int>& ids, bool store) {
  m_chrome->SetToolbarLayout(ids, false);
  if (store) m_saves.Save(tr("toolbar"), [this] { return m_chrome->StoreToolbarLayout(); });
}
std::vector<int> CMainFrame::ToolbarCandidates() const { return m_chrome->ToolbarCandidates(); }
void CMainFrame::SetThemeMenuItems(const QStringList& names) { m_chrome->SetThemeMenuItems(names); }
QMenu* CMainFrame::createPopupMenu() { return m_chrome->CreatePopupMenu(this); }
void CMainFrame::updateCommands() {
  m_chrome->UpdateCommands();
  // Every change of document reaches here: after opening, closing or a failed layout.
  UpdateTitle();
}

// ---- routing ---------------------------------------------------------------------------------------------

void CMainFrame::SetThemeCommands(CommandTarget* target) {
  m_router.SetRangeTarget(kCmdThemeFirst, kCmdThemeLast, target);
}

CommandState CMainFrame::QueryCommand(int id) { return m_router.Query(id); }

bool CMainFrame::Dispatch(int id) {
  QPointer<CMainFrame> self(this);
  const bool done = m_router.Dispatch(id);
  // A command may close the window (Exit) or open a dialog that outlives it.
  if (self) updateCommands();
  return done;
}

bool CMainFrame::OnCommand(int id) { return m_router.OnCommand(id); }
bool CMainFrame::OnUpdateCommand(int id, CommandState& state) { return m_router.OnUpdateCommand(id, state); }

// ---- the session's side ----------------------------------------------------------------------------------

void CMainFrame::LoadThemeList() {
  // Faces for the themes come from the installed fonts; the catalogue is built once per process.
  BuildFontCatalogue();
  // On a first start the built-in themes are stored at once.
  if (!m_session.LoadThemes(TheFontCatalogue(), BuiltInTextureFolder(ExecutableFolder()))) {
    ThemesSaved(ReaderSession::Outcome::NotSaved);
  }
  RefreshThemeMenu();
  // Once the status bar is there.
  QTimer::singleShot(0, this, [this] { ReportThemeProblems(); });
}

QString PictureProblemMessage(const PictureProblem& p) {
  const QString path = FromU16(p.path);
  switch (p.failure) {
    case ImageFailure::TooLarge:
      return (p.watermark ? CMainFrame::tr("The watermark \"%1\" is %2 x %3 pixels, more than the %4 a picture may "
                                           "have for these pages; the pages are shown without it.")
                          : CMainFrame::tr("The paper texture \"%1\" is %2 x %3 pixels, more than the %4 a picture "
                                           "may have for these pages; the pages are shown without it."))
          .arg(path, QString::number(p.header.width), QString::number(p.header.height), QString::number(p.bound));
    case ImageFailure::Undecodable:
      return (p.watermark ? CMainFrame::tr("The watermark \"%1\" cannot be decoded (it is damaged, cut short or no "
                                           "picture of its kind); the pages are shown without it.")
                          : CMainFrame::tr("The paper texture \"%1\" cannot be decoded (it is damaged, cut short or no "
                                           "picture of its kind); the pages are shown without it."))
          .arg(path);
    case ImageFailure::UnknownType:
      return (p.watermark
                  ? CMainFrame::tr(
                        "The watermark \"%1\" is no .png, .jpg or .bmp file; the pages are shown without it.")
                  : CMainFrame::tr(
                        "The paper texture \"%1\" is no .png, .jpg or .bmp file; the pages are shown without it."))
          .arg(path);
    case ImageFailure::None:
    case ImageFailure::Unreadable:
      break;
  }
  const QString unreadable =
      (p.watermark ? CMainFrame::tr("The watermark \"%1\" cannot be read; the pages are shown without it.")
                   : CMainFrame::tr("The paper texture \"%1\" cannot be read; the pages are shown without it."))
          .arg(path);
  return p.readFailure.Failed() ? unreadable + u' ' + ReadFailureMessage(p.readFailure) : unreadable;
}

void CMainFrame::ReportThemeProblems() {
  const Theme* theme = m_session.SelectedTheme();
  if (!theme || !m_chrome) return;
  QStringList lines;
  if (const std::optional<ThemeFault> fault = CheckThemeBounds(*theme)) {
    lines << tr("The theme \"%1\" is out of bounds: %2. It is shown within them.")
                 .arg(FromU16(theme->m_name), ThemeFaultMessage::Clause(*fault));
  }
  // The pages drawn know what their pictures gave; without a book, what the pictures' headers say.
  const PageSnapshot& shown = m_session.Snapshot();
  const std::vector<PictureProblem> problems =
      shown && m_wndView->HasDocument() ? shown.renderer->PictureProblems() : CheckThemePictures(*theme);
  for (const PictureProblem& problem : problems) lines << PictureProblemMessage(problem);
  if (!lines.isEmpty()) m_chrome->ShowStatus(lines.join(u' '), 0);
}

void CMainFrame::ThemesSaved(ReaderSession::Outcome outcome) {
  if (outcome == ReaderSession::Outcome::Refused) return;
  m_saves.Saved(tr("themes"), outcome == ReaderSession::Outcome::Saved, [this] { return m_session.SaveThemes(); });
}

void CMainFrame::StoreThemes() {
  const bool saved = m_session.SaveThemes();
  ThemesSaved(saved ? ReaderSession::Outcome::Saved : ReaderSession::Outcome::NotSaved);
  // Another window's themes may have come in with the merge.
  RefreshThemeMenu();
}

void CMainFrame::RefreshThemeMenu() {
  QStringList names;
  for (const std::u16string& name : m_session.Themes().Names()) names << FromU16(name);
  SetThemeMenuItems(names);
}

bool CMainFrame::SelectTheme(int index) {
  if (index < 0 || index >= kThemeCommandCount || index >= m_session.Themes().Count()) return false;
  // The document is laid out in the new theme before the choice is kept: one that does not fit is refused.
  if (!ApplyThemeWithinMemory(*m_session.Themes().themes[static_cast<size_t>(index)], m_session.SelectedTheme())) {
    return false;
  }
  const ReaderSession::Outcome outcome = m_session.SelectTheme(index);
  if (outcome == ReaderSession::Outcome::Refused) return false;
  ThemesSaved(outcome);
  RefreshThemeMenu();
  ReportThemeProblems();
  return true;
}

bool CMainFrame::ApplyThemeWithinMemory(const Theme& theme, const Theme* previous) {
  if (!Document().HasText()) return true;
  if (RanWithinMemory([&] { m_wndView->ShowRelaid(m_session.LayOut(theme)); })) {
    NoteMissingCharacters();
    return true;
  }
  // The previous theme laid this book out before; the memory the failed layout took is free again.
  bool restored = false;
  if (previous) {
    restored = RanWithinMemory([&] { m_wndView->ShowRelaid(m_session.LayOut(*previous)); }) && m_wndView->HasDocument();
  }
  if (!restored) {
    m_wndView->CloseDocument();
    m_session.CloseDocument();
  }
  ShowMessage(
      this, tr("There is not enough memory to lay this book out in the theme \"%1\". %2")
                .arg(FromU16(theme.m_name), restored ? tr("It keeps the theme it had.") : tr("The book was closed.")));
  updateCommands();
  return false;
}

// ---- documents and themes --------------------------------------------------------------------------------

void CMainFrame::LetGoOfShownBook() {
  if (m_reading.HasOpenBook()) {
    m_reading.Closed(m_wndView->HasDocument() ? m_wndView->ReadingPosition() : 0);
    SaveReading();
  }
  m_wndView->CloseDocument();
}

bool CMainFrame::OpenDocumentFile(const QString& path, bool quiet) {
  // Loading and laying out a book of hundreds of megabytes takes seconds on this thread.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The new text is read while the book shown stays, so that one that cannot be read leaves everything as it was.
  const std::string encoding = m_reading.EncodingFor(path);
  bool loaded = false;
  bool fits = RanWithinMemory([&] { loaded = m_session.Open(ToU16(path), encoding); });
  if (!fits && m_session.Document().HasText()) {
    // Not both at once: the book shown makes room.
    LetGoOfShownBook();
    m_session.CloseDocument();
    fits = RanWithinMemory([&] { loaded = m_session.Open(ToU16(path), encoding); });
  }
  if (fits && loaded) {
    // The view lets go of the old layout before the new one is made.
    LetGoOfShownBook();
    const Theme* theme = m_session.SelectedTheme();
    fits = RanWithinMemory([&] {
      if (theme) m_wndView->OpenDocument(m_session.LayOut(*theme));
    });
  }
  if (!fits) {
    m_wndView->CloseDocument();
    m_session.CloseDocument();
    QApplication::restoreOverrideCursor();
    ShowMessage(this, tr("Cannot open \"%1\".\nThere is not enough memory for this book.").arg(path));
    updateCommands();
    return false;
  }
  if (!loaded) {
    QApplication::restoreOverrideCursor();
    if (quiet) {
      m_chrome->ShowStatus(tr("Cannot open \"%1\": %2").arg(path, ReadFailureMessage(m_session.LastReadFailure())),
                           10000);
    } else {
      ShowMessage(this, tr("Cannot open \"%1\".\n%2").arg(path, ReadFailureMessage(m_session.LastReadFailure())));
    }
    updateCommands();
    return false;
  }
  QApplication::restoreOverrideCursor();
  if (const std::optional<int32_t> place = m_reading.Opened(path); place && *place > 0) {
    m_wndView->ScrollToReadingPosition(*place);
  }
  RefreshRecentMenu();
  SaveReading();
  // The pages are drawn now: a picture that only fails past its header shows here.
  ReportThemeProblems();
  NoteMissingCharacters();
  m_wndView->setFocus();
  updateCommands();
  return true;
}

namespace {

// A path the recent list may take: a file, by its absolute path, that this user can read.
bool IsReadableFile(const QString& path) {
  const QFileInfo info(path);
  return QDir::isAbsolutePath(path) && info.isFile() && info.isReadable();
}

}  // namespace

void CMainFrame::OpenFiles(const QStringList& paths, bool quiet) {
  if (paths.isEmpty()) return;
  QStringList refused;
  for (qsizetype i = paths.size() - 1; i > 0; --i) {
    if (IsReadableFile(paths[i])) {
      m_reading.AddRecent(paths[i]);
    } else {
      refused.prepend(paths[i]);
    }
  }
  if (!OpenDocumentFile(paths.first(), quiet)) {
    RefreshRecentMenu();
    SaveReading();
  }
  if (!refused.isEmpty()) {
    m_chrome->ShowStatus(
        tr("Left off the recent list, since they cannot be read: %1").arg(refused.join(QStringLiteral(", "))), 10000);
  }
}

void CMainFrame::OpenHandedOver(const QStringList& paths) {
  ComeToFront();
  OpenFiles(paths);
}

void CMainFrame::ComeToFront() {
  if (isMinimized()) setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

void CMainFrame::OpenLastBook(const QString& firstBook) {
  const QString last = m_reading.LastBook();
  if (last.isEmpty()) {
    if (!firstBook.isEmpty()) OpenDocumentFile(firstBook, true);
    return;
  }
  if (!QFileInfo(last).isFile()) {
    m_chrome->ShowStatus(tr("The book read last, \"%1\", is not there any more.").arg(last), 10000);
    return;
  }
  OpenDocumentFile(last, true);
}

void CMainFrame::UpdateTitle() {
  const bool open = m_wndView->HasDocument();
  const QString path = open ? FromU16(m_session.Document().path) : QString();
  setWindowFilePath(path);
  setWindowTitle(open ? QStringLiteral("%1 - %2").arg(QFileInfo(path).fileName(), AppTitle()) : AppTitle());
  ShowEncoding();
}

void CMainFrame::UpdatePlace() {
  if (!m_chrome) return;
  m_chrome->ShowPlace(PlaceText(m_wndView->TopPage(), m_wndView->PageCount()));
}

void CMainFrame::KeepReadingPlace() {
  if (m_wndView->HasDocument() && m_reading.Moved(m_wndView->ReadingPosition())) SaveReading();
}

void CMainFrame::SaveReading() {
  // A place that cannot be written is not worth a box every few seconds: the status bar tells.
  m_saves.Save(
      tr("reading places"), [this] { return m_reading.Save(); }, SaveReporter::Notice::StatusOnly);
}

void CMainFrame::OpenBook(const QString& path, int32_t position) {
  // A book mark's own place wins over the one the reader kept.
  if (OpenDocumentFile(path) && position >= 0) m_wndView->ScrollToReadingPosition(position);
}

bool CMainFrame::ChangeTextSize(int delta) {
  const Theme* selected = m_session.SelectedTheme();
  if (!selected) return false;
  const int32_t size = std::clamp(selected->m_fontSize + delta, 4, 400);
  if (size == selected->m_fontSize) return false;
  ThemeList edited = m_session.Themes().Copy();
  Theme& theme = *edited.Selected();
  SetThemeFont(TheFontCatalogue(), theme, theme.m_faceName, size, theme.m_fontStyle);
  // The new layout keeps the line at the top; one that does not fit in memory leaves everything as it was.
  if (!ApplyThemeWithinMemory(theme, selected)) return false;
  ThemesSaved(m_session.ReplaceThemes(std::move(edited)));
  RefreshThemeMenu();
  m_chrome->ShowStatus(tr("Text size: %1 pixels").arg(size), 3000);
  return true;
}

void CMainFrame::OnThemes() {
  // The dialog works on copies; only "select" hands the edited list back.
  const ThemeList& themes = m_session.Themes();
  const int count = themes.Count();
  CDlgSetting dlg(themes.Copy().themes, count > 0 ? themes.selected : -1, count, TheFontCatalogue(), this);
  if (dlg.exec() != QDialog::Accepted) return;
  ThemeList edited = dlg.TakeThemes();
  // The edited list is taken only when the open document can be laid out in its selected theme.
  if (const Theme* selected = edited.Selected()) {
    if (!ApplyThemeWithinMemory(*selected, m_session.SelectedTheme())) return;
  }
  ThemesSaved(m_session.ReplaceThemes(std::move(edited)));
  RefreshThemeMenu();
  ReportThemeProblems();
}

PageSnapshot CMainFrame::ConvertSnapshot() const {
  return m_wndView->HasDocument() ? m_session.Snapshot() : PageSnapshot{};
}

void CMainFrame::OnConvert() {
  if (!ConvertSnapshot()) return;
  // One dialog, not modal: reading goes on while it converts; asked for again it comes to the front.
  if (!m_convertDialog) {
    m_convertDialog = new CDlgConvert([this] { return ConvertSnapshot(); }, this);
    connect(m_convertDialog, &CDlgConvert::progressed, this, [this](int written, int pages) {
      if (!m_convertDialog->isVisible()) {
        Chrome().ShowStatus(tr("Converting: %1 of %2 pages written").arg(written).arg(pages), 5000);
      }
    });
    connect(m_convertDialog, &CDlgConvert::runEnded, this, [this](ConvertOutcome, const QString& message) {
      if (!m_convertDialog->isVisible()) Chrome().ShowStatus(message.section(u'\n', 0, 0), 10000);
    });
  }
  m_convertDialog->show();
  m_convertDialog->raise();
  m_convertDialog->activateWindow();
}

// ---- events ----------------------------------------------------------------------------------------------

bool CMainFrame::event(QEvent* event) {
  if (event->type() == kOpenBookEvent) {
    const auto* book = static_cast<OpenBookEvent*>(event);
    OpenBook(book->Path(), book->Position());
    return true;
  }
  return QMainWindow::event(event);
}

namespace {

// The local text file a drag carries; empty when it carries none (a folder, a picture, a web address).
QString DroppedTextFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    const QFileInfo info(url.toLocalFile());
    if (!info.isFile()) continue;
    if (info.suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0 ||
        QMimeDatabase().mimeTypeForFile(info).inherits(QStringLiteral("text/plain"))) {
      return info.absoluteFilePath();
    }
  }
  return {};
}

}  // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedTextFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const QString path = DroppedTextFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // After the drop is answered, so that the program the file came from is not kept waiting on a message box.
  QTimer::singleShot(0, this, [this, path] {
    activateWindow();
    OpenDocumentFile(path);
  });
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // The bars and the placement are kept as they are outside full screen.
  m_window->SetFullScreen(false);
  if (m_reading.HasOpenBook()) {
    m_reading.Closed(m_wndView->HasDocument() ? m_wndView->ReadingPosition() : 0);
    SaveReading();
  }
  // Losing the window's place is not worth a question at every quit of a read-only setup: status only.
  m_saves.Save(
      tr("window layout"),
      [this] {
        const bool written =
            m_settings.WriteBinary(keys::kWorkspaceSection, keys::kWindowGeometry, ToBytes(saveGeometry())) &&
            m_settings.WriteBinary(keys::kWorkspaceSection, keys::kWindowState, ToBytes(saveState()));
        return m_settings.Flush() && written;
      },
      SaveReporter::Notice::StatusOnly);
  m_saves.SaveBeforeQuit();
  QMainWindow::closeEvent(event);
}

}  // namespace folivra
