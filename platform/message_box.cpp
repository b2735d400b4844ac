#include "quillon/platform/message_box.h"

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
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setWordWrap(false);
    box.exec();
}
}  // namespace

void MessageBox(const std::string& text, MessageIcon icon) {
    if (Handler())
        Handler()(text, icon);
    else
        ShowRealBox(text, icon);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

}  // namespace quillon::platform
