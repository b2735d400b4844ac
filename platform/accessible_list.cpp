// Drop-down lists named like every other field. Qt on Linux reports a closed combo box by its
// current item and leaves its label to the labelled-by relation. Screen readers follow the
// relation, but tools that find a control by name (UI automation over AT-SPI) do not, so a list
// of ours reports the name its label gave it, and its current item as its value.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>

#include "controls.h"

namespace quillon::platform {

namespace {

class AccessibleList : public QAccessibleWidget {
public:
    explicit AccessibleList(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
            if (const QString label = LabelText(); !label.isEmpty()) return label;
            return List()->currentText();
        case QAccessible::Value: return List()->currentText();
        default: return QAccessibleWidget::text(t);
        }
    }

    // The items, as the list that drops down.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(List()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == List()->view() ? 0 : -1;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction())
            List()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* List() const { return static_cast<QComboBox*>(widget()); }

    // The text of the label whose buddy the list is, as it reads now, without its mnemonic.
    QString LabelText() const {
        if (QWidget* parent = widget()->parentWidget())
            for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                if (label->buddy() == widget())
                    return QString::fromStdString(WithoutMnemonic(label->text().toStdString()));
        return {};
    }
};

QAccessibleInterface* ListFactory(const QString& class_name, QObject* object) {
    // Every list of the program: one without a name reads as Qt's own would.
    if (class_name != QLatin1String("QComboBox")) return nullptr;
    return new AccessibleList(static_cast<QComboBox*>(object));
}

}  // namespace

void InstallAccessibleControls() {
    // Factories installed last are asked first, so this one comes before Qt's own.
    static const bool installed = [] {
        QAccessible::installFactory(ListFactory);
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace quillon::platform
