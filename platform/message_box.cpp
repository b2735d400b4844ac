#include "quillon/platform/message_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>

#include "dialog_window.h"

namespace quillon::platform {

namespace {
MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

void ShowRealBox(const std::string& text, MessageIcon icon) {
    const QMessageBox::Icon qt_icon = icon == MessageIcon::Warning       ? QMessageBox::Warning
                                      : icon == MessageIcon::Information ? QMessageBox::Information
                                                                         : QMessageBox::NoIcon;
    QMessageBox box(qt_icon, QString::fromLatin1(kApplicationName), QString::fromStdString(text),
                    QMessageBox::Ok, InnermostWindow());
    box.setTextFormat(Qt::PlainText);
    // The texts break their own lines; the box grows to the longest instead of wrapping again.
    // The box's own label is switched back to wrapping whenever a line is wider than half the
    // screen, so the text goes into a label of ours in its place, and the box sizes itself
    // around that one.
    auto* own = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const int index = own && grid ? grid->indexOf(own) : -1;
    if (index >= 0) {
        int row = 0, column = 0, rows = 1, columns = 1;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        auto* whole = new QLabel(own->text(), &box);
        whole->setObjectName(QStringLiteral("quillon_msgbox_text"));
        whole->setTextFormat(Qt::PlainText);
        whole->setWordWrap(false);
        whole->setAlignment(own->alignment());
        whole->setContentsMargins(own->contentsMargins());
        whole->setTextInteractionFlags(own->textInteractionFlags());
        own->hide();
        grid->addWidget(whole, row, column, rows, columns);
    }
    box.exec();
}

int& BoxesShown() {
    static int shown = 0;
    return shown;
}

}  // namespace

int MessageBoxesShown() { return BoxesShown(); }

void MessageBox(const std::string& text, MessageIcon icon) {
    ++BoxesShown();
    if (Handler())
        Handler()(text, icon);
    else
        ShowRealBox(text, icon);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

}  // namespace quillon::platform
