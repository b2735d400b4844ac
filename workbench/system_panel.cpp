#include "system_panel.h"

#include <quillon/se_transform.h>

#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
namespace quillon::workbench {
namespace {

// A key as the layer describes it (SE_DescribeSystemKey), or null for a key it does not know.
const SE_SYSTEM_KEY* KeyOf(const std::string& name) {
    // Fetched once and never changed afterwards, so the pointers returned into it stay valid for
    // the life of the program.
    static const std::vector<SE_SYSTEM_KEY> keys = SystemKeys();
    for (const SE_SYSTEM_KEY& key : keys) {
        if (name == key.name) return &key;
    }
    return nullptr;
}

QString Capitalised(const std::string& text) {
    QString s = QString::fromStdString(text);
    if (!s.isEmpty()) s[0] = s[0].toUpper();
    return s;
}

}  // namespace

SystemPanel::SystemPanel(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), title_(title), systems_(SystemKinds()), datums_(HorizontalDatums()) {
    setObjectName(title.toLower() + "Panel");
    form_ = new QFormLayout(this);
    form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form_->setVerticalSpacing(4);

    system_ = new QComboBox(this);
    for (const SystemKind& kind : systems_) {
        system_->addItem(Capitalised(kind.title) + QStringLiteral(" (") + QString::fromStdString(kind.name) +
                         QStringLiteral(")"));
    }
    auto* system_label = new QLabel(tr("System"), this);
    system_label->setBuddy(system_);
    system_->setAccessibleName(title_ + QStringLiteral(" system"));
    system_->setObjectName(title.toLower() + "System");
    form_->addRow(system_label, system_);

    // One row for every key, in the layer's order, and any key a system takes that the list of
    // keys lacks (shown as a plain field under its own name).
    std::vector<std::string> keys;
    // The order of this list becomes the order of the rows, and so the order of the values in the
    // description.
    for (const SE_SYSTEM_KEY& key : SystemKeys()) keys.emplace_back(key.name);
    for (const SystemKind& kind : systems_) {
        for (const std::string& key : kind.keys) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        }
    }
    for (const std::string& key : keys) AddRow(key);

    text_ = new QLineEdit(this);
    text_->setObjectName(title.toLower() + "Description");
    auto* text_label = new QLabel(tr("Converter text"), this);
    text_label->setBuddy(text_);
    text_->setAccessibleName(title_ + QStringLiteral(" converter text"));
    text_->setToolTip(tr("The same text quillon-convert takes after --from and --to; edit it and press Enter"));
    form_->addRow(text_label, text_);
    problem_ = new QLabel(this);
    problem_->setObjectName(title.toLower() + "Problem");
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #b00020;"));
    form_->addRow(problem_);

    // Connected only after the list was filled: adding the first entry selects it, and the handler
    // would then have run before the rows and the text field existed.
    connect(system_, &QComboBox::currentIndexChanged, this, [this](int index) {
        ShowRowsOf(index);
        UpdateText();
    });
    connect(text_, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes when the field merely loses the focus, so text that still
        // matches the controls is left alone.
        if (text_->text().toStdString() == DescriptionText()) return;
        // SetDescriptionText says only that it failed, so the text is read a second time below to
        // get the message.
        if (!SetDescriptionText(text_->text().trimmed().toStdString())) {
            // Keep what was typed so that it can be mended; say what is wrong with it.
            char message[SE_TRANSFORM_MESSAGE_SIZE] = "";
            SE_SYSTEM_DESCRIPTION d{};
            SE_ReadSystemDescription(text_->text().trimmed().toUtf8().constData(), &d, message);
            problem_->setText(QString::fromUtf8(message));
            problem_->setVisible(true);
        }
    });
    // The first system was selected before its signal was connected, so its rows and text are
    // brought up to date by hand.
    ShowRowsOf(0);
    UpdateText();
}

SystemPanel::Row& SystemPanel::AddRow(const std::string& key) {
    const SE_SYSTEM_KEY* look = KeyOf(key);
    const SE_SYSTEM_KEY_KIND kind = look != nullptr ? look->kind : SE_KEY_NUMBER;
    Row row;
    row.key = key;
    row.field = new QWidget(this);
    auto* line = new QHBoxLayout(row.field);
    line->setContentsMargins(0, 0, 0, 0);
    const QString label = Capitalised(look != nullptr ? look->title : key);
    // A list's entry that stands for the key's default is left out of the description.
    const std::string default_value = look != nullptr ? look->default_value : "";
    if (kind == SE_KEY_HORIZONTAL_DATUM) {
        row.list = new QComboBox(row.field);
        for (const DatumEntry& d : datums_) {
            row.list->addItem(QString::fromStdString(d.code) + QStringLiteral(" — ") + QString::fromStdString(d.name));
            row.values.push_back(d.key == default_value ? std::string() : d.key);
        }
        for (size_t i = 0; i < datums_.size(); ++i) {
            if (datums_[i].key == default_value) row.list->setCurrentIndex(static_cast<int>(i));
        }
        row.list->setMaxVisibleItems(20);
        // Found by any part of its code or name as it is typed ("conus", "1927"), chosen from the
        // matches; a text that names none goes back to the datum chosen before, so that the list
        // never shows one datum and converts with another.
        QComboBox* list = row.list;
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->completer()->setFilterMode(Qt::MatchContains);
        list->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        list->completer()->setCompletionMode(QCompleter::PopupCompletion);
        connect(list->lineEdit(), &QLineEdit::editingFinished, list, [list] {
            const int found = list->findText(list->currentText(), Qt::MatchFixedString);
            if (found >= 0 && found != list->currentIndex()) list->setCurrentIndex(found);
            if (found < 0) list->setEditText(list->itemText(list->currentIndex()));
        });
    } else if (kind == SE_KEY_VERTICAL_DATUM) {
        row.list = new QComboBox(row.field);
        for (const std::string& name : VerticalDatums()) {
            QString shown = QString::fromStdString(name);
            if (name == "MSL") shown += tr(" (height above mean sea level, EGM96)");
            if (name == "WGS84G") shown += tr(" (height above the EGM96 geoid)");
            if (name == "WGS84E") shown += tr(" (height above the ellipsoid)");
            row.list->addItem(shown);
            row.values.push_back(name == default_value ? std::string() : name);
        }
        row.list->setCurrentIndex(
            static_cast<int>(std::find(row.values.begin(), row.values.end(), std::string()) - row.values.begin()));
    } else if (kind == SE_KEY_ZONE) {
        row.list = new QComboBox(row.field);
        row.list->addItem(tr("each point's own"));
        row.values.emplace_back();
        for (int zone = 1; zone <= 60; ++zone) {
            row.list->addItem(QString::number(zone));
            row.values.push_back(std::to_string(zone));
        }
    } else if (kind == SE_KEY_HEMISPHERE) {
        row.list = new QComboBox(row.field);
        row.list->addItem(tr("each point's own"));
        row.values.emplace_back();
        row.list->addItem(tr("north (N)"));
        row.values.emplace_back("N");
        row.list->addItem(tr("south (S)"));
        row.values.emplace_back("S");
    } else if (kind == SE_KEY_WORD) {
        row.list = new QComboBox(row.field);
        for (int w = 0; look->words[w] != nullptr; ++w) {
            row.list->addItem(QString::fromUtf8(look->word_titles[w]));
            row.values.emplace_back(look->words[w] == default_value ? "" : look->words[w]);
        }
    } else {
        row.edit = new QLineEdit(row.field);
        row.edit->setPlaceholderText(QString::fromStdString(default_value));
        if (key == "sp2") row.edit->setPlaceholderText(tr("the first"));
    }
    QWidget* editor = row.list != nullptr ? static_cast<QWidget*>(row.list) : row.edit;
    editor->setObjectName(title_.toLower() + QString::fromStdString(key));
    line->addWidget(editor, 1);
    row.unit = new QLabel(kind == SE_KEY_DEGREES ? QStringLiteral("°") : QString(), row.field);
    row.unit->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("US ft ")));
    line->addWidget(row.unit);
    // A unit column only beside the numbers that have a unit; lists and plain numbers take the
    // whole width.
    row.unit->setVisible(kind == SE_KEY_DEGREES || kind == SE_KEY_DISTANCE);
    row.label = new QLabel(label, this);
    row.label->setBuddy(editor);
    form_->addRow(row.label, row.field);
    if (row.list != nullptr) {
        connect(row.list, &QComboBox::currentIndexChanged, this, [this] {
            UpdateUnits();
            UpdateText();
        });
    } else {
        connect(row.edit, &QLineEdit::textChanged, this, [this] { UpdateText(); });
    }
    rows_.push_back(std::move(row));
    UpdateUnits();
    return rows_.back();
}

// Hides rows without clearing them, so a value typed for one system is still there when the user
// switches away and back. An index outside the list hides every row.
void SystemPanel::ShowRowsOf(int system) {
    const std::vector<std::string>* keys = system >= 0 && system < static_cast<int>(systems_.size())
                                               ? &systems_[static_cast<size_t>(system)].keys
                                               : nullptr;
    for (Row& row : rows_) {
        const bool shown = keys != nullptr && std::find(keys->begin(), keys->end(), row.key) != keys->end();
        form_->setRowVisible(row.field, shown);
    }
}

void SystemPanel::UpdateUnits() {
    // The unit of the false origin follows the unit of eastings and northings.
    QString xy = tr("m");
    for (const Row& row : rows_) {
        if (row.key == "xy" && row.list != nullptr) {
            // A list with no selection has index -1, which is raised to 0 here so that it reads
            // the first value.
            const std::string& v = row.values[static_cast<size_t>(std::max(0, row.list->currentIndex()))];
            xy = v == "ft" ? tr("ft") : v == "us-ft" ? tr("US ft") : tr("m");
        }
    }
    for (Row& row : rows_) {
        const SE_SYSTEM_KEY* look = KeyOf(row.key);
        if (look != nullptr && look->kind == SE_KEY_DISTANCE) row.unit->setText(xy);
        // Name each control by its label, its side and its unit, for assistive technology.
        QWidget* editor = row.list != nullptr ? static_cast<QWidget*>(row.list) : row.edit;
        // For a title "From" and a label "Latitude" in degrees this gives "From latitude in
        // degrees"; a distance ends in its unit in brackets, as in "(US ft)". It is rebuilt each
        // time because the unit can change.
        QString name = title_ + QLatin1Char(' ') + row.label->text().toLower();
        const QString unit = row.unit->text();
        if (unit == QStringLiteral("°"))
            name += tr(" in degrees");
        else if (!unit.isEmpty())
            name += QStringLiteral(" (") + unit + QStringLiteral(")");
        editor->setAccessibleName(name);
    }
}

std::string SystemPanel::ValueOf(const Row& row) const {
    if (row.list != nullptr) {
        const int i = row.list->currentIndex();
        return i >= 0 ? row.values[static_cast<size_t>(i)] : std::string();
    }
    return row.edit->text().trimmed().toStdString();
}

// Selects the entry for a value however it is spelled. The stored values are tried first, then the
// layer's lookup for datums, then its lookup for words; a value that none of them finds selects
// the first entry.
void SystemPanel::SetValue(Row& row, const std::string& value) {
    if (row.list != nullptr) {
        auto at = std::find(row.values.begin(), row.values.end(), value);
        // A datum may come by another of its names (an index, an enumerator name).
        if (at == row.values.end() && row.key == "datum") {
            // This also catches the default datum spelled out by its key, which is not found in
            // values because it is stored there as empty. The position in datums_ is the position
            // in the list.
            const int index = SE_FindHorizontalDatum(value.c_str());
            for (size_t i = 0; i < datums_.size(); ++i) {
                if (datums_[i].index == index) at = row.values.begin() + static_cast<std::ptrdiff_t>(i);
            }
        }
        if (at == row.values.end() && row.key == "vdatum") {
            const int index = SE_FindVerticalDatum(value.c_str());
            const std::vector<std::string> names = VerticalDatums();
            // The index is used as a position in VerticalDatums, so the two must keep the same
            // order. WGS84E is turned into the empty value, the form in which the list holds its
            // default.
            if (index >= 0 && index < static_cast<int>(names.size())) {
                const std::string name =
                    names[static_cast<size_t>(index)] == "WGS84E" ? "" : names[static_cast<size_t>(index)];
                at = std::find(row.values.begin(), row.values.end(), name);
            }
        }
        // A word in another spelling ("metres"), or the default spelled out: the layer says which.
        const int word = SE_SystemKeyWord(row.key.c_str(), value.c_str());
        // Used only when nothing matched so far, and checked against the size because it becomes a
        // position in values.
        if (at == row.values.end() && word >= 0 && word < static_cast<int>(row.values.size())) {
            at = row.values.begin() + word;
        }
        row.list->setCurrentIndex(at == row.values.end() ? 0 : static_cast<int>(at - row.values.begin()));
    } else {
        row.edit->setText(QString::fromStdString(value));
    }
}

// Takes the keys of the chosen system only, so values left in hidden rows do not get into the
// text. With no system selected the text is empty.
std::string SystemPanel::DescriptionText() const {
    Description d;
    const int system = system_->currentIndex();
    if (system < 0 || system >= static_cast<int>(systems_.size())) return {};
    const SystemKind& kind = systems_[static_cast<size_t>(system)];
    d.system = kind.name;
    for (const Row& row : rows_) {
        if (std::find(kind.keys.begin(), kind.keys.end(), row.key) != kind.keys.end())
            d.values.emplace_back(row.key, ValueOf(row));
    }
    // Qualified because the member of the same name hides the free function that joins the values
    // into text.
    return workbench::DescriptionText(d);
}

bool SystemPanel::SetDescriptionText(const std::string& text) {
    SE_SYSTEM_DESCRIPTION read{};
    if (!SE_ReadSystemDescription(text.c_str(), &read, nullptr)) return false;
    // The rows hold the library's own spelling of each value: the description as it writes it back
    // ("zone=07" as zone=7, "units=metres" as the default), so that no value the library reads is
    // taken for another. A description it writes no text for (a false origin in feet that no
    // decimal number of feet gives back) is taken as given.
    std::string written(SE_WriteSystemDescription(&read, nullptr, 0), '\0');
    if (!written.empty()) SE_WriteSystemDescription(&read, written.data(), written.size() + 1);
    const Description d = SplitDescription(!written.empty() ? written : text);
    int system = -1;
    for (size_t i = 0; i < systems_.size(); ++i) {
        if (QString::fromStdString(systems_[i].name).compare(QString::fromStdString(d.system), Qt::CaseInsensitive) ==
            0)
            system = static_cast<int>(i);
    }
    if (system < 0) return false;
    updating_ = true;
    system_->setCurrentIndex(system);
    for (Row& row : rows_) SetValue(row, d.Value(row.key));
    updating_ = false;
    UpdateText();
    return true;
}

// Judges the controls, not what stands in the text field: while a refused text waits there to be
// mended, this still reports on the last description the controls held. why is written only on
// failure.
bool SystemPanel::IsValid(QString* why) const {
    char message[SE_TRANSFORM_MESSAGE_SIZE] = "";
    SE_SYSTEM_DESCRIPTION d{};
    const bool ok = SE_ReadSystemDescription(DescriptionText().c_str(), &d, message);
    if (!ok && why != nullptr) *why = QString::fromUtf8(message);
    return ok;
}

void SystemPanel::UpdateText() {
    if (updating_) return;
    // setText does not send editingFinished, so this does not come back through the text field's
    // handler.
    text_->setText(QString::fromStdString(DescriptionText()));
    QString why;
    const bool ok = IsValid(&why);
    problem_->setText(ok ? QString() : why);
    problem_->setVisible(!ok);
    // Emitted for an invalid description as well, so a receiver that needs a usable one has to ask
    // IsValid.
    emit Changed();
}

}  // namespace quillon::workbench
