// Reaching a running dialog's controls by identifier, as a user would: typing into an edit,
// choosing a list item, pressing a button, clicking a client pixel.
#pragma once

#include <QAbstractItemView>
#include <QAccessible>
#include <QCoreApplication>
#include <QExposeEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <string>

#include "quillon/platform/qt_bridge.h"

namespace quillon::test {

inline QLineEdit* EditOf(const platform::Dialog& d, int id) {
    return qobject_cast<QLineEdit*>(platform::ControlOf(d, id));
}
inline QComboBox* ListOf(const platform::Dialog& d, int id) {
    return qobject_cast<QComboBox*>(platform::ControlOf(d, id));
}

// Replaces the field's text with keystrokes.
inline void Type(const platform::Dialog& d, int id, const std::string& text) {
    QLineEdit* edit = EditOf(d, id);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromStdString(text));
}

inline std::string TextOf(const platform::Dialog& d, int id) {
    if (QLineEdit* edit = EditOf(d, id)) return edit->text().toStdString();
    if (QComboBox* list = ListOf(d, id)) return list->currentText().toStdString();
    return d.ControlText(id);
}

// Picks an item as a user does: drops the list down and clicks the item, which counts as a
// choice even when it is the item already shown.
inline void Choose(const platform::Dialog& d, int id, int index) {
    QComboBox* list = ListOf(d, id);
    list->showPopup();
    QAbstractItemView* view = list->view();
    const QModelIndex item = view->model()->index(index, 0);
    view->scrollTo(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
}

inline void Press(const platform::Dialog& d, int id) {
    QTest::mouseClick(qobject_cast<QPushButton*>(platform::ControlOf(d, id)), Qt::LeftButton);
}

// The window system's side of a running dialog, where mouse events and exposes arrive.
inline QWindow* WindowHandle(const platform::Dialog& d) { return platform::WindowOf(d)->windowHandle(); }

// What the window system sends when it shows the window again (uncovered, restored).
inline void ExposeWhole(const platform::Dialog& d) {
    QWindow* window = WindowHandle(d);
    QExposeEvent expose(QRegion(QRect(QPoint(0, 0), window->size())));
    QCoreApplication::sendEvent(window, &expose);
}

// The name assistive technology reads for a control.
inline std::string AccessibleName(const platform::Dialog& d, int id) {
    return QAccessible::queryAccessibleInterface(platform::ControlOf(d, id))->text(QAccessible::Name).toStdString();
}

// A left click on a pixel of the dialog's client area, through its window.
inline void ClickAt(const platform::Dialog& d, int x, int y, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(WindowHandle(d), Qt::LeftButton, keys, QPoint(x, y));
}

}  // namespace quillon::test
