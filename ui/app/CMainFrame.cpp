#include "app/CMainFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

#include "app/BlankReaderView.h"
#include "app/CAboutDlg.h"
#include "app/CDlgCustomize.h"
#include "app/DrawnIcons.h"
#include "app/LockKeys.h"
#include "app/Looks.h"
#include "bookmarks/CFileView.h"
#include "common/AppEvents.h"
#include "common/CommandIds.h"
#include "common/FileDialogs.h"
#include "common/MessageBox.h"
#include "convert/CDlgConvert.h"
#include "fonts/FontCatalogue.h"
#include "fonts/FontFace.h"
#include "platform/Files.h"
#include "themes/CDlgSetting.h"
#include "view/CChildView.h"

namespace folivra {

namespace {

constexpr std::string_view kWorkspace = "Workspace";
constexpr std::string_view kLookValue = "ApplicationLook";
constexpr std::string_view kStore = "store";
constexpr std::string_view kPathValue = "path";
constexpr std::string_view kGeometryValue = "WindowGeometry";
constexpr std::string_view kStateValue = "WindowState";
constexpr std::string_view kToolbarValue = "ToolbarButtons";

const char* const kOpenFilter = "Text files(*.txt)|*.txt|All files(*.*)|*.*||";

QString FromU16(const std::u16string& s) {
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

std::u16string ToU16(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

std::vector<uint8_t> ToBytes(const QByteArray& a) { return std::vector<uint8_t>(a.begin(), a.end()); }

QByteArray FromBytes(const std::vector<uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

CommandState Enabled(bool enabled, bool checked = false) { return CommandState{enabled, checked}; }

// Why a text file could not be loaded, in words for the message box.
QString WhyNotReadable(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return QStringLiteral("The file does not exist.");
  if (info.isDir()) return QStringLiteral("It is a folder, not a file.");
  // Opening a pipe or a device to find out would wait for a writer or read for ever.
  if (!info.isFile()) return QStringLiteral("It is not a plain file.");
  if (static_cast<uint64_t>(info.size()) >= kMaxTextFileBytes) return QStringLiteral("The file is 2 GB or larger.");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  return QStringLiteral("The file could not be read.");
}

}  // namespace

CMainFrame::CMainFrame(SettingsStore& settings, ReaderViewBase* view, QWidget* parent)
    : QMainWindow(parent), m_settings(settings) {
  setObjectName(QStringLiteral("128"));
  setWindowTitle(AppTitle());
  setWindowIcon(AppIcon());

  // The look and the last folder come from the settings; what is missing or unreadable falls back.
  m_appLook = static_cast<int>(m_settings.ReadInt(kWorkspace, kLookValue).value_or(kDefaultLook));
  const auto folder = m_settings.ReadString(kStore, kPathValue);
  m_lastFolder = folder ? FromU16(*folder) : QDir::homePath() + u'/';

  BuildContextMenu();
  LoadThemeList();

  const LookInfo& look = ApplyLook(m_appLook);
  setDockOptions(look.smartDocking ? (AnimatedDocks | AllowTabbedDocks | AllowNestedDocks)
                                   : (AllowTabbedDocks | AllowNestedDocks));

  BuildMenuBar();

  m_wndView = view ? view : new BlankReaderView;
  m_wndView->setObjectName(QStringLiteral("59648"));
  m_wndView->SetContextMenu(m_contextMenu);
  setCentralWidget(m_wndView);
  connect(m_wndView, &ReaderViewBase::commandStateChanged, this, &CMainFrame::updateCommands);

  BuildToolBar();
  BuildStatusBar();
  BuildBookmarkPane();
  BuildAccelerators();
  RegisterHandlers();

  // A first start gets a comfortable window; later starts get the placement and bars the user left.
  const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                        : QRect(0, 0, 1280, 800);
  resize(qMin(1100, screen.width() * 9 / 10), qMin(800, screen.height() * 9 / 10));
  if (const auto geometry = m_settings.ReadBinary(kWorkspace, kGeometryValue)) restoreGeometry(FromBytes(*geometry));
  if (const auto state = m_settings.ReadBinary(kWorkspace, kStateValue)) restoreState(FromBytes(*state));

  setFocusProxy(m_wndView);
  m_wndView->setFocus();
  updateCommands();
}

CMainFrame::~CMainFrame() = default;

// ---- building --------------------------------------------------------------------------------------------

QAction* CMainFrame::MakeAction(int id, const char* text) {
  if (QAction* existing = CommandAction(id)) return existing;
  auto* action = new QAction(QString::fromUtf8(text), this);
  action->setData(id);
  action->setIcon(CommandIcon(id));
  if (const CommandPrompt* prompt = FindCommandPrompt(id)) {
    action->setStatusTip(QString::fromUtf8(prompt->statusText));
    action->setToolTip(QString::fromUtf8(prompt->toolTip));
  }
  const bool checkable = id == kCmdHandle || id == kCmdSelection || id == kCmdAutoScroll || id == kCmdStatusBar ||
                         IsLookCommand(id) || IsThemeCommand(id);
  action->setCheckable(checkable);
  if (IsLookCommand(id)) {
    // The looks are shown as a radio group; which one is checked still comes from updateCommands().
    if (!m_lookGroup) m_lookGroup = new QActionGroup(this);
    m_lookGroup->addAction(action);
  }
  // No shortcut here: the menu texts show theirs after a tab, and the keys belong to the accelerators.
  connect(action, &QAction::triggered, this, [this, id] { Dispatch(id); });
  m_actions[id] = action;
  return action;
}

void CMainFrame::BuildMenuEntries(QMenu* menu, std::span<const MenuEntry> entries, size_t& i, int depth) {
  while (i < entries.size() && entries[i].depth == depth) {
    const MenuEntry& e = entries[i++];
    if (!e.text) {
      menu->addSeparator();
    } else if (e.id == kToolbarsMenuId) {
      m_toolbarsMenu = menu->addMenu(QString::fromUtf8(e.text));
      m_toolbarsMenu->menuAction()->setData(e.id);
      if (const CommandPrompt* prompt = FindCommandPrompt(e.id)) {
        m_toolbarsMenu->menuAction()->setStatusTip(QString::fromUtf8(prompt->statusText));
      }
      connect(m_toolbarsMenu, &QMenu::aboutToShow, this, [this] { FillToolbarsMenu(m_toolbarsMenu); });
    } else if (e.id == 0) {
      QMenu* sub = menu->addMenu(QString::fromUtf8(e.text));
      connect(sub, &QMenu::aboutToShow, this, &CMainFrame::updateCommands);
      BuildMenuEntries(sub, entries, i, depth + 1);
    } else {
      menu->addAction(MakeAction(e.id, e.text));
    }
  }
}

void CMainFrame::BuildMenuBar() {
  const auto entries = FrameMenuEntries();
  size_t i = 0;
  while (i < entries.size()) {
    const MenuEntry& e = entries[i++];
    QMenu* popup = menuBar()->addMenu(QString::fromUtf8(e.text));
    connect(popup, &QMenu::aboutToShow, this, &CMainFrame::updateCommands);
    BuildMenuEntries(popup, entries, i, 1);
  }
}

void CMainFrame::BuildContextMenu() {
  m_contextMenu = new QMenu(QString::fromUtf8(kContextMenuTitle), this);
  m_contextMenu->setObjectName(QStringLiteral("119"));
  connect(m_contextMenu, &QMenu::aboutToShow, this, &CMainFrame::updateCommands);
  const auto entries = ContextMenuEntries();
  size_t i = 0;
  BuildMenuEntries(m_contextMenu, entries, i, 0);
  for (QAction* a : m_contextMenu->actions()) {
    if (a->menu() && a->text() == QString::fromUtf8(kThemesSubmenuTitle)) m_themesMenu = a->menu();
  }
}

void CMainFrame::BuildToolBar() {
  m_wndToolBar = addToolBar(QStringLiteral("Standard"));
  m_wndToolBar->setObjectName(QStringLiteral("129"));
  m_wndToolBar->setIconSize(QSize(16, 16));
  m_wndToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  MakeAction(kCmdCustomize, "Customize...");

  std::vector<int> layout(ToolbarCommands().begin(), ToolbarCommands().end());
  if (const auto stored = m_settings.ReadString(kWorkspace, kToolbarValue)) {
    // A list of ids with commas; anything that is not one falls back to the standard buttons.
    std::vector<int> ids;
    bool ok = true;
    for (const QString& part : FromU16(*stored).split(u',', Qt::SkipEmptyParts)) {
      bool isNumber = false;
      ids.push_back(part.trimmed().toInt(&isNumber));
      ok = ok && isNumber;
    }
    if (ok) layout = ids;
  }
  SetToolbarLayout(layout, false);
}

std::vector<int> CMainFrame::ToolbarCandidates() const {
  std::vector<int> ids;
  for (const auto entries : {FrameMenuEntries(), ContextMenuEntries()}) {
    for (const MenuEntry& e : entries) {
      if (e.id == 0 || !CommandAction(e.id) || CommandAction(e.id)->icon().isNull()) continue;
      if (std::find(ids.begin(), ids.end(), e.id) == ids.end()) ids.push_back(e.id);
    }
  }
  return ids;
}

std::vector<int> CMainFrame::ToolbarLayout() const {
  std::vector<int> ids;
  for (QAction* a : m_wndToolBar->actions()) ids.push_back(a->isSeparator() ? 0 : a->data().toInt());
  return ids;
}

void CMainFrame::SetToolbarLayout(const std::vector<int>& ids, bool store) {
  const std::vector<int> candidates = ToolbarCandidates();
  // The separators belong to the toolbar; the command actions are shared and stay.
  const QList<QAction*> old = m_wndToolBar->actions();
  m_wndToolBar->clear();
  for (QAction* a : old) {
    if (a->isSeparator() && a->parent() == m_wndToolBar) delete a;
  }
  for (const int id : ids) {
    if (id == 0) {
      m_wndToolBar->addSeparator();
    } else if (std::find(candidates.begin(), candidates.end(), id) != candidates.end()) {
      m_wndToolBar->addAction(CommandAction(id));
    }
  }
  if (!store) return;
  QStringList parts;
  for (const int id : ToolbarLayout()) parts << QString::number(id);
  m_settings.WriteString(kWorkspace, kToolbarValue, ToU16(parts.join(u',')));
  m_settings.Flush();
}

void CMainFrame::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  // A normal widget: hovering a command shows its prompt over it, and "Ready" comes back afterwards.
  m_readyLabel = new QLabel(QStringLiteral("Ready"), bar);
  bar->addWidget(m_readyLabel, 1);
  for (const char* name : {"CAP", "NUM", "SCRL"}) {
    auto* label = new QLabel(QString::fromLatin1(name), bar);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
    label->setEnabled(false);
    bar->addPermanentWidget(label);
    m_lockIndicators.push_back(label);
  }
  UpdateLockIndicators();
  if (QueryLockKeys()) {
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &CMainFrame::UpdateLockIndicators);
    timer->start(300);
  }
}

void CMainFrame::UpdateLockIndicators() {
  const std::optional<LockKeys> keys = QueryLockKeys();
  const bool on[3] = {keys && keys->capsLock, keys && keys->numLock, keys && keys->scrollLock};
  for (size_t i = 0; i < m_lockIndicators.size(); ++i) m_lockIndicators[i]->setEnabled(on[i]);
}

void CMainFrame::BuildBookmarkPane() {
  // The pane reads the bookmark tree from the settings as it is made.
  m_wndFileView = new CFileView(m_settings, this);
  addDockWidget(Qt::LeftDockWidgetArea, m_wndFileView);
  resizeDocks({m_wndFileView}, {200}, Qt::Horizontal);
}

QDockWidget* CMainFrame::BookmarkDock() const { return m_wndFileView; }

void CMainFrame::BuildAccelerators() {
  for (const Accelerator& acc : AcceleratorEntries()) {
    auto* action = new QAction(this);
    action->setData(acc.id);
    action->setShortcut(QKeySequence(acc.modifiers | acc.key));
    action->setShortcutContext(Qt::WindowShortcut);
    const int id = acc.id;
    connect(action, &QAction::triggered, this, [this, id] { Dispatch(id); });
    addAction(action);
    m_accelerators.push_back(action);
  }
}

void CMainFrame::FillToolbarsMenu(QMenu* menu) {
  menu->clear();
  menu->addAction(m_wndToolBar->toggleViewAction());
  menu->addAction(m_wndFileView->toggleViewAction());
  menu->addSeparator();
  menu->addAction(MakeAction(kCmdCustomize, "Customize..."));
  updateCommands();
}

QMenu* CMainFrame::createPopupMenu() {
  auto* menu = new QMenu(this);
  FillToolbarsMenu(menu);
  return menu;
}

void CMainFrame::LoadThemeList() {
  // Faces for the themes come from the installed fonts; the catalogue is built once per process.
  BuildFontCatalogue();
  LoadOrMakeThemes(m_themes, m_settings, TheFontCatalogue(), BuiltInTextureFolder(ExecutableFolder()), true);
  m_settings.Flush();
  RefreshThemeMenu();
}

void CMainFrame::RefreshThemeMenu() {
  QStringList names;
  for (const std::u16string& name : m_themes.Names()) names << FromU16(name);
  SetThemeMenuItems(names);
}

bool CMainFrame::SelectTheme(int index) {
  if (index < 0 || index >= kThemeCommandCount || !m_themes.Select(index)) return false;
  UseThemeStyle(*m_themes.Selected());
  if (m_document.HasText()) m_wndView->ApplyDocumentTheme(m_document, *m_themes.Selected());
  SaveThemes(m_themes, m_settings);
  m_settings.Flush();
  RefreshThemeMenu();
  return true;
}

bool CMainFrame::ThemeCommands::OnCommand(int id) {
  return m_frame.SelectTheme(id - kCmdThemeFirst);
}

bool CMainFrame::ThemeCommands::OnUpdateCommand(int id, CommandState& state) {
  const int index = id - kCmdThemeFirst;
  if (index < 0 || index >= m_frame.m_themes.Count() || index >= kThemeCommandCount) return false;
  state = CommandState{true, index == m_frame.m_themes.selected};
  return true;
}

void CMainFrame::SetThemeMenuItems(const QStringList& names) {
  for (QAction* action : m_themeActions) {
    m_actions.erase(action->data().toInt());
    m_themesMenu->removeAction(action);
    action->deleteLater();
  }
  m_themeActions.clear();
  for (qsizetype i = 0; i < names.size(); ++i) {
    // Past the hundredth theme the ids leave the theme range; nobody handles them and they stay disabled.
    const int id = kCmdThemeFirst + static_cast<int>(i);
    m_actions.erase(id);
    QAction* action = MakeAction(id, "");
    action->setText(names[i]);
    m_themesMenu->addAction(action);
    m_themeActions.push_back(action);
  }
  updateCommands();
}

// ---- routing ---------------------------------------------------------------------------------------------

QAction* CMainFrame::CommandAction(int id) const {
  const auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

CommandState CMainFrame::QueryCommand(int id) {
  CommandState state;
  if (m_wndView && m_wndView->OnUpdateCommand(id, state)) return state;
  if (IsThemeCommand(id)) {
    if (m_themeCommands && m_themeCommands->OnUpdateCommand(id, state)) return state;
    return CommandState{};
  }
  if (OnUpdateCommand(id, state)) return state;
  return CommandState{};
}

bool CMainFrame::Dispatch(int id) {
  if (!QueryCommand(id).enabled) return false;
  QPointer<CMainFrame> self(this);
  bool done = false;
  if (m_wndView && m_wndView->OnCommand(id)) {
    done = true;
  } else if (IsThemeCommand(id)) {
    done = m_themeCommands && m_themeCommands->OnCommand(id);
  } else {
    done = OnCommand(id);
  }
  if (self) updateCommands();
  return done;
}

void CMainFrame::updateCommands() {
  for (const auto& [id, action] : m_actions) {
    const CommandState state = QueryCommand(id);
    action->setEnabled(state.enabled);
    if (action->isCheckable()) action->setChecked(state.checked);
  }
}

bool CMainFrame::OnCommand(int id) {
  const auto it = m_handlers.find(id);
  if (it == m_handlers.end() || !it->second.run) return false;
  it->second.run();
  return true;
}

bool CMainFrame::OnUpdateCommand(int id, CommandState& state) {
  const auto it = m_handlers.find(id);
  if (it == m_handlers.end()) return false;
  state = it->second.update ? it->second.update() : CommandState{true, false};
  return true;
}

void CMainFrame::On(int id, std::function<void()> run, std::function<CommandState()> update) {
  m_handlers[id] = Handler{std::move(run), std::move(update)};
}

void CMainFrame::RegisterHandlers() {
  ReaderViewBase* v = m_wndView;
  const auto always = [] { return Enabled(true); };
  const auto withDocument = [v] { return Enabled(v->HasDocument()); };

  On(kCmdOpen, [this] { OnFileOpen(); }, always);
  On(kCmdCopy, [this] { OnEditCopy(); }, [v] { return Enabled(v->HasSelection()); });
  On(kCmdHandle, [v] { v->SetTool(kToolHand); },
     [v] { return Enabled(v->HasDocument(), v->Tool() == kToolHand); });
  On(kCmdSelection, [v] { v->SetTool(kToolSelection); },
     [v] { return Enabled(v->HasDocument(), v->Tool() == kToolSelection); });
  On(kCmdPageUp, [v] { v->PageUp(); }, withDocument);
  On(kCmdPageDown, [v] { v->PageDown(); }, withDocument);
  On(kCmdAutoScroll, [v] { v->SetAutoScroll(!v->AutoScroll()); },
     [v] { return Enabled(v->HasDocument(), v->AutoScroll()); });
  On(kCmdNextImage, [v] { v->GoToPage(v->TopPage() + 1); }, withDocument);
  On(kCmdPreviousImage, [v] { v->GoToPage(v->TopPage() - 1); }, withDocument);
  On(kCmdAddBookmark, [this, v] { m_wndFileView->AddBookmark(FromU16(m_document.path), v->ReadingPosition()); },
     withDocument);
  On(kCmdAbout, [this] { OnAppAbout(); }, always);
  On(kCmdThemes, [this] { OnThemes(); }, always);
  On(kCmdConvert, [this] { OnConvert(); }, [this] { return Enabled(ConvertEngine() != nullptr); });
  On(kCmdExit, [this] { close(); }, always);
  On(kCmdStatusBar, [this] { statusBar()->setVisible(statusBar()->isHidden()); },
     [this] { return Enabled(true, !statusBar()->isHidden()); });
  On(kCmdCustomize, [this] { OnCustomize(); }, always);
  On(kCmdNextPane, [this] { OnSwitchPane(true); }, always);
  On(kCmdPreviousPane, [this] { OnSwitchPane(false); }, always);
  for (int id = kLookFirst; id <= kLookLast; ++id) {
    On(id, [this, id] { OnApplicationLook(id); }, [this, id] { return Enabled(true, m_appLook == id); });
  }
}

// ---- the frame's own commands ----------------------------------------------------------------------------

void CMainFrame::OnApplicationLook(int id) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_appLook = id;
  const LookInfo& look = ApplyLook(id);
  setDockOptions(look.smartDocking ? (AnimatedDocks | AllowTabbedDocks | AllowNestedDocks)
                                   : (AllowTabbedDocks | AllowNestedDocks));
  update();
  m_settings.WriteInt(kWorkspace, kLookValue, static_cast<uint32_t>(id));
  m_settings.Flush();
  QApplication::restoreOverrideCursor();
}

void CMainFrame::OnFileOpen() {
  const QString path = GetOpenFilePath(this, QStringLiteral("Open"), m_lastFolder, QString::fromUtf8(kOpenFilter));
  if (path.isEmpty()) return;
  m_lastFolder = path.left(path.lastIndexOf(u'/') + 1);
  m_settings.WriteString(kStore, kPathValue, ToU16(m_lastFolder));
  m_settings.Flush();
  OpenDocumentFile(path);
}

bool CMainFrame::OpenDocumentFile(const QString& path) {
  // The view lets go of the old text before the document takes the new one.
  m_wndView->CloseDocument();
  // Loading and laying out a book of hundreds of megabytes takes seconds on this thread.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool loaded = Load(m_document, ToU16(path));
  if (!loaded) {
    QApplication::restoreOverrideCursor();
    ShowMessage(this, QStringLiteral("Cannot open \"%1\".\n%2").arg(path, WhyNotReadable(path)));
    updateCommands();
    return false;
  }
  if (const Theme* theme = m_themes.Selected()) {
    UseThemeStyle(*theme);
    m_wndView->OpenDocument(m_document, *theme);
  }
  QApplication::restoreOverrideCursor();
  m_wndView->setFocus();
  updateCommands();
  return true;
}

void CMainFrame::OpenBook(const QString& path, int32_t position) {
  if (OpenDocumentFile(path) && position > 0) m_wndView->ScrollToReadingPosition(position);
}

void CMainFrame::UseThemeStyle(const Theme& theme) {
  // Themes share faces, and a face draws in the style set last: another theme or the font picker may have
  // changed it.
  if (theme.m_face) {
    theme.m_face->SetStyle((theme.m_fontStyle & kStyleBold) != 0, (theme.m_fontStyle & kStyleItalic) != 0,
                           (theme.m_fontStyle & kStyleVertical) != 0);
  }
}

void CMainFrame::OnEditCopy() {
  const std::u16string text = m_wndView->SelectedText();
  if (text.empty()) return;
  // Qt offers the text as UTF-8 and in the legacy forms other programs ask for.
  QGuiApplication::clipboard()->setText(FromU16(text));
}

void CMainFrame::OnAppAbout() {
  CAboutDlg dlg(this);
  dlg.exec();
}

void CMainFrame::OnThemes() {
  // The dialog works on copies; only "select" hands the edited list back.
  const int count = m_themes.Count();
  CDlgSetting dlg(m_themes.Copy().themes, count > 0 ? m_themes.selected : -1, count, TheFontCatalogue(), this);
  const bool accepted = dlg.exec() == QDialog::Accepted;
  if (accepted) m_themes = dlg.TakeThemes();
  // A font tried in the editor sets the style of a face that themes share: the theme in use gets its own back.
  if (const Theme* theme = m_themes.Selected()) UseThemeStyle(*theme);
  if (!accepted) return;
  if (m_document.HasText() && m_themes.Selected()) m_wndView->ApplyDocumentTheme(m_document, *m_themes.Selected());
  SaveThemes(m_themes, m_settings);
  m_settings.Flush();
  RefreshThemeMenu();
}

const ReaderEngine* CMainFrame::ConvertEngine() const {
  const auto* view = qobject_cast<const CChildView*>(m_wndView);
  return view && view->HasDocument() ? &view->Engine() : nullptr;
}

void CMainFrame::OnConvert() {
  const ReaderEngine* engine = ConvertEngine();
  if (!engine) return;
  // Modal: the document and the theme stay as they are while pages are written from the engine.
  CDlgConvert dlg(*engine, this);
  dlg.exec();
}

void CMainFrame::OnCustomize() {
  CDlgCustomize dlg(*this, ToolbarCandidates(), ToolbarLayout(), this);
  if (dlg.exec() == QDialog::Accepted) SetToolbarLayout(dlg.Layout());
}

void CMainFrame::OnSwitchPane(bool forward) {
  std::vector<QWidget*> panes{m_wndView};
  if (m_wndFileView->isVisible() && m_wndFileView->widget()) panes.push_back(m_wndFileView->widget());
  size_t current = 0;
  for (size_t i = 0; i < panes.size(); ++i) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == panes[i] || panes[i]->isAncestorOf(focus))) current = i;
  }
  const size_t n = panes.size();
  panes[(current + (forward ? 1 : n - 1)) % n]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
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

void CMainFrame::closeEvent(QCloseEvent* event) {
  m_settings.WriteBinary(kWorkspace, kGeometryValue, ToBytes(saveGeometry()));
  m_settings.WriteBinary(kWorkspace, kStateValue, ToBytes(saveState()));
  m_settings.Flush();
  QMainWindow::closeEvent(event);
}

}  // namespace folivra
