/*
 * Turns the flat menu, key and button tables into Qt menus, shortcuts, a toolbar and status fields
 * for one window, and sends what the user triggers to a single callback. Menu and toolbar actions
 * meet in m_actions, a map from command id to action: MakeAction fills it, CommandAction looks it
 * up, and UpdateCommands syncs it with the router as popups are about to show. The menus must be
 * built before the toolbar, whose buttons are chosen among actions the menus made. Theme and
 * recent-book items are replaced at run time. Status texts set before the status bar exists are
 * kept and shown once it is built.
 */
#include "ui/app/FrameChrome.h"

#include <QCoreApplication>
#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

#include "ui/app/DrawnIcons.h"
#include "ui/app/LockKeys.h"
#include "ui/common/CommandIds.h"
#include "ui/common/CommandRouter.h"
#include "ui/common/Utf16.h"
#include "ui/common/Translate.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "platform/TextEncodings.h"

namespace folivra {

// Builds nothing yet. The window becomes the parent and so deletes this object; the router is held
// by reference and must outlive it.
FrameChrome::FrameChrome(QMainWindow& window, CommandRouter& router, SettingsStore& settings,
                         std::function<void(int)> dispatch)
    : QObject(&window), m_window(window), m_router(router), m_settings(settings), m_dispatch(std::move(dispatch)) {}

// The first call for an id decides the text: later calls get the same action back and their `text`
// is ignored. With the context menu built first, its wording wins for a command that the menu bar
// lists too. The window owns the action, so clearing a menu or the toolbar does not delete it.
QAction* FrameChrome::MakeAction(int id, const QString& text) {
  if (QAction* existing = CommandAction(id)) return existing;
  auto* action = new QAction(text, &m_window);
  action->setData(id);
  action->setIcon(CommandIcon(id));
  if (const CommandInfo* info = m_router.Info(id); info && info->statusText) {
    action->setStatusTip(CommandText(info->statusText));
    action->setToolTip(CommandText(info->toolTip));
  }
  action->setCheckable(m_router.IsCheckable(id));
  if (IsLookCommand(id)) {
    // The looks are shown as a radio group; which one is checked still comes from UpdateCommands().
    if (!m_lookGroup) m_lookGroup = new QActionGroup(&m_window);
    m_lookGroup->addAction(action);
  }
  // No shortcut here: the menu texts show theirs after a tab, and the keys belong to the accelerators.
  connect(action, &QAction::triggered, this, [this, id] { m_dispatch(id); });
  m_actions[id] = action;
  return action;
}

// Reads entries from `i` on while they have exactly this depth, and leaves `i` at the first one
// that does not, for the caller to go on with. With depths 0 (a popup), 1, 1, 0, the call for
// depth 0 moves past the popup, the nested call takes the two entries of depth 1 and stops at the
// last 0, which the outer loop then adds. Deeper entries must therefore directly follow an entry
// that opens a popup.
void FrameChrome::BuildMenuEntries(QMenu* menu, std::span<const MenuEntry> entries, size_t& i, int depth) {
  while (i < entries.size() && entries[i].depth == depth) {
    const MenuEntry& e = entries[i++];
    if (!e.text) {
      menu->addSeparator();
    } else if (e.id == kToolbarsMenuId) {
      m_toolbarsMenu = menu->addMenu(CommandText(e.text));
      m_toolbarsMenu->menuAction()->setData(e.id);
      if (const CommandInfo* info = m_router.Info(e.id); info && info->statusText) {
        m_toolbarsMenu->menuAction()->setStatusTip(CommandText(info->statusText));
      }
      connect(m_toolbarsMenu, &QMenu::aboutToShow, this, [this] { FillToolbarsMenu(m_toolbarsMenu); });
    } else if (e.id == kRecentMenuId) {
      m_recentMenu = menu->addMenu(CommandText(e.text));
      m_recentMenu->menuAction()->setData(e.id);
      m_recentMenu->menuAction()->setStatusTip(tr("Open a book opened lately"));
      connect(m_recentMenu, &QMenu::aboutToShow, this, [this] {
        // The callback goes first because it may replace the items; UpdateCommands then sets the
        // state of the ones that will be seen.
        if (m_recentShown) m_recentShown();
        UpdateCommands();
      });
    } else if (e.id == kEncodingMenuId) {
      QMenu* sub = menu->addMenu(CommandText(e.text));
      sub->menuAction()->setData(e.id);
      sub->menuAction()->setStatusTip(QCoreApplication::translate("Command", "Read the book in another encoding"));
      connect(sub, &QMenu::aboutToShow, this, &FrameChrome::UpdateCommands);
      sub->addAction(MakeAction(kCmdEncodingAuto, QCoreApplication::translate("Command", "&Automatic")));
      sub->addSeparator();
      const auto encodings = TextEncodings();
      for (size_t k = 0; k < encodings.size(); ++k) {
        // The id is the encoding's index in TextEncodings(), the same numbering
        // RegisterEncodingCommands uses for its handlers, so both must walk the list in the same
        // order.
        sub->addAction(MakeAction(kCmdEncodingFirst + static_cast<int>(k), QString::fromUtf8(encodings[k].label)));
      }
    } else if (e.id == 0) {
      QMenu* sub = menu->addMenu(CommandText(e.text));
      connect(sub, &QMenu::aboutToShow, this, &FrameChrome::UpdateCommands);
      BuildMenuEntries(sub, entries, i, depth + 1);
    } else {
      menu->addAction(MakeAction(e.id, CommandText(e.text)));
    }
  }
}

void FrameChrome::BuildMenuBar() {
  const auto entries = FrameMenuEntries();
  size_t i = 0;
  while (i < entries.size()) {
    // Each entry met here is taken as a popup of the bar without a look at its depth; its
    // children, from depth 1 down, are consumed by BuildMenuEntries before the loop comes round
    // again.
    const MenuEntry& e = entries[i++];
    QMenu* popup = m_window.menuBar()->addMenu(CommandText(e.text));
    connect(popup, &QMenu::aboutToShow, this, &FrameChrome::UpdateCommands);
    BuildMenuEntries(popup, entries, i, 1);
  }
}

void FrameChrome::BuildContextMenu() {
  m_contextMenu = new QMenu(CommandText(kContextMenuTitle), &m_window);
  m_contextMenu->setObjectName(QStringLiteral("119"));
  connect(m_contextMenu, &QMenu::aboutToShow, this, &FrameChrome::UpdateCommands);
  const auto entries = ContextMenuEntries();
  size_t i = 0;
  BuildMenuEntries(m_contextMenu, entries, i, 0);
  for (QAction* a : m_contextMenu->actions()) {
    // The submenu is recognised by its translated title, so the menu table must use the same text
    // as kThemesSubmenuTitle. SetThemeMenuItems relies on m_themesMenu being found here.
    if (a->menu() && a->text() == CommandText(kThemesSubmenuTitle)) m_themesMenu = a->menu();
  }
}

void FrameChrome::BuildToolBar() {
  m_toolBar = m_window.addToolBar(tr("Standard"));
  m_toolBar->setObjectName(QStringLiteral("129"));
  m_toolBar->setIconSize(QSize(16, 16));
  m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // Made now so that CommandAction finds it even before the toolbars menu has been opened for the
  // first time.
  MakeAction(kCmdCustomize, tr("Customize..."));

  std::vector<int> layout(ToolbarCommands().begin(), ToolbarCommands().end());
  if (const auto stored = m_settings.ReadString(keys::kWorkspaceSection, keys::kToolbarButtons)) {
    // A list of ids with commas; anything that is not one falls back to the standard buttons.
    std::vector<int> ids;
    bool ok = true;
    // Blanks around a number are accepted and empty parts skipped: "5, 0,,7" gives 5, a separator
    // and 7, while "5,x" rejects the whole list. A list without parts counts as valid and leaves
    // the toolbar without buttons.
    for (const QString& part : FromU16(*stored).split(u',', Qt::SkipEmptyParts)) {
      bool isNumber = false;
      ids.push_back(part.trimmed().toInt(&isNumber));
      ok = ok && isNumber;
    }
    if (ok) layout = ids;
  }
  // Not stored: the layout was only just read, or is the standard one.
  SetToolbarLayout(layout, false);
}

// Works from the actions that exist, so both menus must be built before it is called. Popups such
// as "Open Recent" have no action in the map and drop out; a command in both menus keeps its first
// place.
std::vector<int> FrameChrome::ToolbarCandidates() const {
  std::vector<int> ids;
  for (const auto entries : {FrameMenuEntries(), ContextMenuEntries()}) {
    for (const MenuEntry& e : entries) {
      if (e.id == 0 || !CommandAction(e.id) || CommandAction(e.id)->icon().isNull()) continue;
      if (std::find(ids.begin(), ids.end(), e.id) == ids.end()) ids.push_back(e.id);
    }
  }
  return ids;
}

std::vector<int> FrameChrome::ToolbarLayout() const {
  std::vector<int> ids;
  for (QAction* a : m_toolBar->actions()) ids.push_back(a->isSeparator() ? 0 : a->data().toInt());
  return ids;
}

// Replaces all buttons. An id given twice ends up once, at its last position, since adding an
// action the toolbar already holds moves it: 5, 0, 5 shows the separator and then 5.
bool FrameChrome::SetToolbarLayout(const std::vector<int>& ids, bool store) {
  const std::vector<int> candidates = ToolbarCandidates();
  // The separators belong to the toolbar; the command actions are shared and stay.
  const QList<QAction*> old = m_toolBar->actions();
  // clear() only takes the actions off the toolbar, so the list is copied beforehand; without the
  // loop below, the old separators would pile up with each new layout.
  m_toolBar->clear();
  for (QAction* a : old) {
    if (a->isSeparator() && a->parent() == m_toolBar) delete a;
  }
  for (const int id : ids) {
    if (id == 0) {
      m_toolBar->addSeparator();
    } else if (std::find(candidates.begin(), candidates.end(), id) != candidates.end()) {
      m_toolBar->addAction(CommandAction(id));
    }
  }
  return !store || StoreToolbarLayout();
}

bool FrameChrome::StoreToolbarLayout() {
  QStringList parts;
  for (const int id : ToolbarLayout()) parts << QString::number(id);
  const bool written = m_settings.WriteString(keys::kWorkspaceSection, keys::kToolbarButtons, ToU16(parts.join(u',')));
  // Flush() stands first so that it runs even when the write failed.
  return m_settings.Flush() && written;
}

void FrameChrome::BuildStatusBar() {
  QStatusBar* bar = m_window.statusBar();
  // A normal widget: hovering a command shows its prompt over it, and "Ready" comes back afterwards.
  m_readyLabel = new QLabel(tr("Ready"), bar);
  bar->addWidget(m_readyLabel, 1);
  // The bar hides it under a message only until its layout is redone (a field added later shows it again, over
  // the message), so it is hidden and shown here, for good.
  QObject::connect(bar, &QStatusBar::messageChanged, m_readyLabel,
                   [label = m_readyLabel](const QString& message) { label->setVisible(message.isEmpty()); });
  // UpdateLockIndicators matches these labels by position, so the order here must stay that of its
  // `on` array. A non-empty m_lockIndicators also tells the Show functions that the bar has been
  // built.
  for (const char* name : {"CAP", "NUM", "SCRL"}) {
    auto* label = new QLabel(QString::fromLatin1(name), bar);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
    label->setEnabled(false);
    bar->addPermanentWidget(label);
    m_lockIndicators.push_back(label);
  }
  UpdateLockIndicators();
  ShowSaveWarning(m_saveWarningText);
  if (!m_encodingText.isEmpty()) {
    // A copy is passed on, because ShowInField takes m_encodingText itself as the remembered text
    // and assigns to it.
    const QString encoding = m_encodingText;
    m_encodingText.clear();
    ShowEncoding(encoding);
  }
  if (!m_placeText.isEmpty()) {
    const QString place = m_placeText;
    m_placeText.clear();
    ShowPlace(place);
  }
  // The keys are polled, every 300 ms, only when their state can be read at all; otherwise the
  // indicators just stay greyed.
  if (QueryLockKeys()) {
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &FrameChrome::UpdateLockIndicators);
    timer->start(300);
  }
}

void FrameChrome::ShowStatus(const QString& text, int milliseconds) {
  m_window.statusBar()->showMessage(text, milliseconds);
}

void FrameChrome::ShowSaveWarning(const QString& text) {
  m_saveWarningText = text;
  if (m_lockIndicators.empty()) return;  // shown when the status bar is made
  if (!m_saveWarning) {
    if (text.isEmpty()) return;
    // Permanent, so that a command's prompt shown over the first field does not hide it.
    m_saveWarning = new QLabel(m_window.statusBar());
    m_saveWarning->setObjectName(QStringLiteral("saveWarning"));
    m_window.statusBar()->addPermanentWidget(m_saveWarning);
  }
  m_saveWarning->setText(text);
  m_saveWarning->setToolTip(text);
  m_saveWarning->setVisible(!text.isEmpty());
}

// `field` and `shown` are the caller's members, updated in place. An unchanged text returns early
// only if its label exists or there is nothing to show; a text remembered before the bar was built
// must still get its label.
void FrameChrome::ShowInField(QLabel*& field, const QString& name, QString& shown, const QString& text) {
  if (text == shown && (field || text.isEmpty())) return;
  shown = text;
  if (m_lockIndicators.empty()) return;  // shown when the status bar is made
  if (!field) {
    field = new QLabel(m_window.statusBar());
    field->setObjectName(name);
    m_window.statusBar()->addPermanentWidget(field);
  }
  field->setText(text);
  field->setVisible(!text.isEmpty());
}

void FrameChrome::ShowPlace(const QString& text) { ShowInField(m_place, QStringLiteral("place"), m_placeText, text); }

void FrameChrome::ShowEncoding(const QString& text) {
  ShowInField(m_encoding, QStringLiteral("encoding"), m_encodingText, text);
}

void FrameChrome::UpdateLockIndicators() {
  const std::optional<LockKeys> keys = QueryLockKeys();
  // An unreadable state counts as all three off.
  const bool on[3] = {keys && keys->capsLock, keys && keys->numLock, keys && keys->scrollLock};
  for (size_t i = 0; i < m_lockIndicators.size(); ++i) m_lockIndicators[i]->setEnabled(on[i]);
}

// These actions stay out of m_actions, so UpdateCommands does not disable them with their menu
// items: a key can reach m_dispatch while its menu command is greyed.
void FrameChrome::BuildAccelerators() {
  for (const Accelerator& acc : AcceleratorEntries()) {
    auto* action = new QAction(&m_window);
    action->setData(acc.id);
    action->setShortcut(QKeySequence(acc.modifiers | acc.key));
    action->setShortcutContext(Qt::WindowShortcut);
    const int id = acc.id;
    connect(action, &QAction::triggered, this, [this, id] { m_dispatch(id); });
    // A window shortcut works only once its action has been added to a widget of that window.
    m_window.addAction(action);
    m_accelerators.push_back(action);
  }
}

void FrameChrome::FillToolbarsMenu(QMenu* menu) {
  // Deletes only what the menu itself owns, such as the separator; the toggle actions belong to
  // the toolbar and docks and are added again.
  menu->clear();
  menu->addAction(m_toolBar->toggleViewAction());
  for (QDockWidget* dock : m_docks) menu->addAction(dock->toggleViewAction());
  menu->addSeparator();
  menu->addAction(MakeAction(kCmdCustomize, tr("Customize...")));
  UpdateCommands();
}

// Filled once, at creation, with no refill on showing, so a new menu is needed for each use. It
// belongs to `parent`.
QMenu* FrameChrome::CreatePopupMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  FillToolbarsMenu(menu);
  return menu;
}

void FrameChrome::SetThemeMenuItems(const QStringList& names) {
  for (QAction* action : m_themeActions) {
    // Out of the map before deletion; otherwise MakeAction would hand the dying action back for
    // the same id and UpdateCommands would later use a dangling pointer.
    m_actions.erase(action->data().toInt());
    m_themesMenu->removeAction(action);
    action->deleteLater();
  }
  m_themeActions.clear();
  for (qsizetype i = 0; i < names.size(); ++i) {
    // Past the hundredth theme the ids leave the theme range; nobody handles them and they stay disabled.
    const int id = kCmdThemeFirst + static_cast<int>(i);
    // Whatever action still holds this id is forgotten, so that MakeAction creates one with this
    // name instead of returning the other.
    m_actions.erase(id);
    QAction* action = MakeAction(id, names[i]);
    m_themesMenu->addAction(action);
    m_themeActions.push_back(action);
  }
  UpdateCommands();
}

void FrameChrome::SetRecentItems(const QStringList& paths) {
  if (!m_recentMenu) return;
  for (QAction* action : m_recentActions) {
    m_actions.erase(action->data().toInt());
    action->deleteLater();
  }
  m_recentActions.clear();
  // Takes off the separator and "Clear" as well; the action of "Clear" belongs to the window,
  // survives, and is added again below.
  m_recentMenu->clear();
  for (qsizetype i = 0; i < paths.size() && i < kRecentCommandCount; ++i) {
    const int id = kCmdRecentFirst + static_cast<int>(i);
    m_actions.erase(id);
    QString label = paths[i];
    // A single '&' would become a mnemonic: "Q&A.txt" has to be passed as "Q&&A.txt" to be shown
    // as written.
    label.replace(u'&', QStringLiteral("&&"));
    // The digit is the mnemonic: index 0 gets 1, and index 9 would get 0. The path is put in last,
    // so a "%1" inside it is not taken for a placeholder.
    QAction* action = MakeAction(id, QStringLiteral("&%1 %2").arg((i + 1) % 10).arg(label));
    action->setStatusTip(paths[i]);
    m_recentMenu->addAction(action);
    m_recentActions.push_back(action);
  }
  if (!m_recentActions.empty()) m_recentMenu->addSeparator();
  m_recentMenu->addAction(MakeAction(kCmdRecentClear, tr("Clear")));
  UpdateCommands();
}

QAction* FrameChrome::CommandAction(int id) const {
  const auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

// Hands over the whole map, so each pointer in it must be a live action.
void FrameChrome::UpdateCommands() { SyncActions(m_router, m_actions); }

}  // namespace folivra
