/*
 * Gives the reader view its defaults: it declines every routed command, leaving it to the router's
 * later targets, and pops up the context menu it was given.
 */
#include "ui/common/ReaderViewBase.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace folivra {

ReaderViewBase::ReaderViewBase(QWidget* parent) : QWidget(parent) {}

bool ReaderViewBase::OnCommand(int) { return false; }

bool ReaderViewBase::OnUpdateCommand(int, CommandState&) { return false; }

void ReaderViewBase::SetContextMenu(QMenu* menu) { m_contextMenu = menu; }

void ReaderViewBase::contextMenuEvent(QContextMenuEvent* event) {
  // The guarded pointer turns null if the menu is deleted, and the request then gets QWidget's
  // default handling.
  if (!m_contextMenu) {
    QWidget::contextMenuEvent(event);
    return;
  }
  m_contextMenu->popup(event->globalPos());
  event->accept();
}

}  // namespace folivra
