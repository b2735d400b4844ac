// A side of the conversion: the system, its datums and its parameters with their units, as a
// form whose rows follow the keys the chosen system takes. Its description is the converter's text
// ("tm:datum=OGB-M,lat0=49,lon0=-2,k0=0.9996012717,fe=400000,fn=-100000").
#ifndef QUILLON_WORKBENCH_SYSTEM_PANEL_H
#define QUILLON_WORKBENCH_SYSTEM_PANEL_H

#include "system_text.h"

#include <QGroupBox>
#include <QString>
#include <map>
#include <string>
#include <vector>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace quillon::workbench {

class SystemPanel : public QGroupBox {
    Q_OBJECT
public:
    // title: "From" or "To", which also begins every control's accessible name ("From system").
    explicit SystemPanel(const QString& title, QWidget* parent = nullptr);

    // The converter's text of what the panel shows.
    std::string DescriptionText() const;
    // Shows a description; false (and the panel unchanged) when the layer does not read it.
    bool SetDescriptionText(const std::string& text);
    // Whether the layer reads the panel's description, and if not why.
    bool IsValid(QString* why = nullptr) const;

    QComboBox* SystemList() const { return system_; }

signals:
    void Changed();

private:
    struct Row {
        std::string key;
        QLabel* label = nullptr;
        QWidget* field = nullptr;   // what the row shows: the editor with its unit
        QComboBox* list = nullptr;  // one of these two is the editor
        QLineEdit* edit = nullptr;
        QLabel* unit = nullptr;
        std::vector<std::string> values;  // for a list: the text each entry stands for
    };
    Row& AddRow(const std::string& key);
    void ShowRowsOf(int system);
    void UpdateUnits();
    void UpdateText();
    std::string ValueOf(const Row& row) const;
    void SetValue(Row& row, const std::string& value);

    QString title_;
    std::vector<SystemKind> systems_;
    std::vector<DatumEntry> datums_;
    QComboBox* system_ = nullptr;
    QFormLayout* form_ = nullptr;
    std::vector<Row> rows_;
    QLineEdit* text_ = nullptr;  // the description, editable
    QLabel* problem_ = nullptr;  // why the layer does not read it
    bool updating_ = false;
};

}  // namespace quillon::workbench

#endif  // QUILLON_WORKBENCH_SYSTEM_PANEL_H
