#include "quillon/platform/message_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QFontInfo>
#include <QPainter>
#include <QTextOption>

#include "dialog_window.h"

namespace quillon::platform {

namespace {

// The box's text, line by line as it is broken, with a tab stop every five ems: the width at which
// a table laid out with tabs keeps its columns, as the colour converter's ranges do ("Lightness"
// and three tabs meets "Saturation" and two, and "Cyan, Magenta, Yellow" and one).
class TabbedText : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override {
        const QMargins m = contentsMargins();
        return fontMetrics().size(Qt::TextExpandTabs, text(), TabStop()) +
               QSize(m.left() + m.right(), m.top() + m.bottom());
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        QTextOption option(alignment());
        option.setWrapMode(QTextOption::NoWrap);
        option.setTabStopDistance(TabStop());
        painter.drawText(QRectF(contentsRect()), text(), option);
    }

private:
    int TabStop() const { return 5 * QFontInfo(font()).pixelSize(); }
};

MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

void ShowRealBox(const std::string& text, MessageIcon icon) {
    const QMessageBox::Icon qt_icon = icon == MessageIcon::Warning       ? QMessageBox::Warning
                                      : icon == MessageIcon::Information ? QMessageBox::Information
                                                                         : QMessageBox::NoIcon;
    QMessageBox box(qt_icon, QString::fromLatin1(kApplicationName), QString::fromStdString(text), QMessageBox::Ok,
                    InnermostWindow());
    box.setTextFormat(Qt::PlainText);
    // The texts break their own lines; the box grows to the longest instead of wrapping again.
    // The box's own label is switched back to wrapping whenever a line is wider than half the
    // screen, and knows only narrow tab stops, so the text goes into a label of ours in its
    // place, and the box sizes itself around that one.
    auto* own = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const int index = own && grid ? grid->indexOf(own) : -1;
    if (index >= 0) {
        int row = 0, column = 0, rows = 1, columns = 1;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        auto* whole = new TabbedText(own->text(), &box);
        whole->setObjectName(QStringLiteral("quillon_msgbox_text"));
        whole->setTextFormat(Qt::PlainText);
        whole->setWordWrap(false);
        whole->setAlignment(own->alignment());
        whole->setContentsMargins(own->contentsMargins());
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
