#include "point_panel.h"

#include "system_text.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillon::workbench {
namespace {

// The name goes to assistive technology and is not drawn. With fixed set, the field uses the
// system's monospaced font, as the coordinates and the command line do.
QLineEdit* ReadOnlyField(QWidget* parent, const QString& name, bool fixed) {
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setAccessibleName(name);
    if (fixed) field->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return field;
}

// Three decimals, so 1.23456 is shown as 1.235 m.
QString Metres(double value) { return QString::number(value, 'f', 3) + QStringLiteral(" m"); }

// What is known of one figure of a point's accuracy: nothing moves (0), nobody published it
// (NaN), or the published figure, which holds inside the area of use of the shift and promises
// too much outside it.
QString Figure(double metres, bool outside, const QString& exact) {
    if (std::isnan(metres)) return QObject::tr("not published");
    if (metres == 0) return exact;
    if (outside) return QObject::tr("%1 inside the area; this point is outside it: less accurate").arg(Metres(metres));
    return Metres(metres);
}

// The lines of a text (trimmed: a line end after the last is no line of its own), whatever ends
// them: LF, CR LF or CR, as the batch converter ends lines.
QStringList Lines(const QString& text) {
    static const QRegularExpression kLineEnd(QStringLiteral("\\r\\n|\\r|\\n"));
    return text.split(kLineEnd);
}

}  // namespace

PointPanel::PointPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    layout->addLayout(form);

    input_ = new QLineEdit(this);
    input_->setObjectName(QStringLiteral("pointInput"));
    input_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    input_->setClearButtonEnabled(true);
    auto* input_label = new QLabel(tr("&Point"), this);
    input_label->setBuddy(input_);
    input_->setAccessibleName(tr("Point"));
    input_->setToolTip(
        tr("Decimal degrees or degrees, minutes and seconds with hemisphere letters "
           "(45°30'15\"N 10°20'5\"E), a UTM zone with easting and northing (32N 578815 4983436), "
           "an MGRS reference (32TNQ7881583436); a height may follow"));
    form->addRow(input_label, input_);

    result_ = ReadOnlyField(this, tr("Result"), true);
    result_->setObjectName(QStringLiteral("pointResult"));
    QFont bold = result_->font();
    bold.setBold(true);
    result_->setFont(bold);
    auto* result_label = new QLabel(tr("&Result"), this);
    result_label->setBuddy(result_);
    form->addRow(result_label, result_);

    // The status, and beside it, while the field holds several lines, the way to Many points.
    auto* status_line = new QWidget(this);
    auto* status_layout = new QHBoxLayout(status_line);
    status_layout->setContentsMargins(0, 0, 0, 0);
    status_ = new QLabel(status_line);
    status_->setObjectName(QStringLiteral("pointStatus"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    send_ = new QPushButton(tr("Send the &lines to Many points"), status_line);
    send_->setObjectName(QStringLiteral("sendToManyPoints"));
    send_->setAccessibleName(tr("Send the lines to Many points"));
    send_->setVisible(false);
    connect(send_, &QPushButton::clicked, this, [this] { emit LinesForManyPoints(lines_); });
    status_layout->addWidget(status_, 1);
    status_layout->addWidget(send_);
    status_line->setMinimumHeight(send_->sizeHint().height());  // the same with the button or without
    form->addRow(QString(), status_line);

    // Accuracy, side by side.
    auto* accuracy = new QWidget(this);
    auto* accuracy_line = new QHBoxLayout(accuracy);
    accuracy_line->setContentsMargins(0, 0, 0, 0);
    horizontal_ = ReadOnlyField(accuracy, tr("Horizontal accuracy, 90%"), false);
    horizontal_->setObjectName(QStringLiteral("pointHorizontal90"));
    vertical_ = ReadOnlyField(accuracy, tr("Vertical accuracy, 90%"), false);
    vertical_->setObjectName(QStringLiteral("pointVertical90"));
    auto* h_label = new QLabel(tr("&Horizontal, 90%:"), accuracy);
    h_label->setBuddy(horizontal_);
    auto* v_label = new QLabel(tr("&Vertical, 90%:"), accuracy);
    v_label->setBuddy(vertical_);
    accuracy_line->addWidget(h_label);
    accuracy_line->addWidget(horizontal_, 1);
    accuracy_line->addSpacing(12);
    accuracy_line->addWidget(v_label);
    accuracy_line->addWidget(vertical_, 1);
    auto* accuracy_label = new QLabel(tr("Accuracy"), this);
    form->addRow(accuracy_label, accuracy);

    // The forms to copy, each in a field of its own (selectable, and named for assistive technology).
    auto* forms = new QGroupBox(tr("Result in other forms"), this);
    auto* forms_layout = new QFormLayout(forms);
    forms_layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    const struct {
        QLineEdit** field;
        const char* label;
        const char* name;
        const char* object;
    } rows[] = {
        {&decimal_, "&Decimal degrees", "Decimal degrees", "formDecimal"},
        {&dms_, "Degrees, minutes, &seconds", "Degrees, minutes, seconds", "formDms"},
        {&mgrs_, "M&GRS", "MGRS", "formMgrs"},
        {&utm_, "&UTM", "UTM", "formUtm"},
        {&command_, "Comma&nd line", "Command line", "formCommand"},
    };
    for (const auto& row : rows) {
        *row.field = ReadOnlyField(forms, tr(row.name), true);
        (*row.field)->setObjectName(QString::fromLatin1(row.object));
        auto* label = new QLabel(tr(row.label), forms);
        label->setBuddy(*row.field);
        forms_layout->addRow(label, *row.field);
    }
    layout->addWidget(forms);

    // Copy: the result as the converter writes it, or any form from the menu.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    copy_ = new QPushButton(tr("&Copy result"), this);
    copy_->setObjectName(QStringLiteral("copyResult"));
    auto* copy_as = new QPushButton(tr("Cop&y as"), this);
    copy_as->setObjectName(QStringLiteral("copyAs"));
    auto* menu = new QMenu(copy_as);
    for (const auto& row : rows) {
        QLineEdit* field = *row.field;
        QAction* action = menu->addAction(tr(row.name));
        action->setObjectName(QStringLiteral("copy_") + QString::fromLatin1(row.object));
        connect(action, &QAction::triggered, this, [this, field] { Copy(field->text()); });
    }
    copy_as->setMenu(menu);
    connect(copy_, &QPushButton::clicked, this, [this] {
        Copy(result_->text());
        emit Kept(input_->text().trimmed(), result_->text());
    });
    buttons->addWidget(copy_);
    buttons->addWidget(copy_as);
    layout->addLayout(buttons);

    // The last conversions kept (Enter in the point field, or a copy), to be taken up again.
    history_list_ = new QListWidget(this);
    history_list_->setObjectName(QStringLiteral("history"));
    history_list_->setAccessibleName(tr("Recent conversions"));
    history_list_->setAlternatingRowColors(true);
    auto* history_label = new QLabel(tr("Recen&t conversions (Enter shows one again):"), this);
    history_label->setBuddy(history_list_);
    layout->addWidget(history_label);
    layout->addWidget(history_list_, 1);
    connect(history_list_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = history_list_->row(item);
        if (row >= 0 && row < static_cast<int>(history_.size())) emit RecentChosen(history_[static_cast<size_t>(row)]);
    });
    connect(input_, &QLineEdit::returnPressed, this, [this] {
        if (!result_->text().isEmpty()) emit Kept(input_->text().trimmed(), result_->text());
    });

    connect(input_, &QLineEdit::textChanged, this, [this] { Convert(); });
    Convert();
}

// The pair is stored even when it cannot be opened; Convert then returns before using it. A point
// already typed is converted again at once for the new pair.
void PointPanel::SetSystems(const std::string& from, const std::string& to) {
    from_ = from;
    to_ = to;
    open_error_.clear();
    // A failure without a message still gets words, or the status would be blank with nothing to
    // explain the missing result.
    if (!converter_.Open(from, to, &open_error_) && open_error_.empty()) open_error_ = "no transformation";
    Convert();
}

QString PointPanel::ResultText() const { return result_->text(); }

// Replaces the whole list, one item for each entry and in the same order. Sorting or filtering the
// items here would make the list's handler pick the wrong entry.
void PointPanel::SetHistory(const std::vector<Recent>& history) {
    history_ = history;
    history_list_->clear();
    for (const Recent& r : history_) {
        auto* item = new QListWidgetItem(tr("%1  →  %2").arg(r.point, r.result), history_list_);
        item->setToolTip(tr("From %1 to %2").arg(r.from, r.to));
    }
}

void PointPanel::Copy(const QString& text) {
    // A form the point has none of shows why after a dash: nothing to copy then.
    if (!text.isEmpty() && !text.startsWith(QStringLiteral("—"))) QApplication::clipboard()->setText(text);
}

void PointPanel::Convert() {
    const QString typed = input_->text().trimmed();
    const std::string text = typed.toStdString();
    QLineEdit* fields[] = {result_, horizontal_, vertical_, decimal_, dms_, mgrs_, utm_, command_};
    for (QLineEdit* field : fields) {
        field->clear();
        field->setToolTip(QString());
    }
    copy_->setEnabled(false);
    send_->setVisible(false);
    lines_.clear();
    if (!converter_.IsOpen()) {
        status_->setStyleSheet(QStringLiteral("color: #b00020;"));
        status_->setText(QString::fromStdString(open_error_));
        emit PlaceChanged(false, 0, 0);
        return;
    }
    if (text.empty()) {
        status_->setStyleSheet(QString());
        status_->setText(tr("Type or paste a point in the From system."));
        emit PlaceChanged(false, 0, 0);
        return;
    }
    // Several points pasted at once: one point's result would hide the others (the reader took the
    // first without its height, and the rest for text to copy after it).
    const QStringList lines = Lines(typed);
    if (lines.size() > 1) {
        // Counted as points: a blank line between two holds none (it goes along, as a copied line).
        const auto points =
            std::count_if(lines.begin(), lines.end(), [](const QString& line) { return !line.trimmed().isEmpty(); });
        status_->setStyleSheet(QStringLiteral("color: #b00020;"));
        status_->setText(tr("%1 lines: convert them in Many points.").arg(points));
        lines_ = lines.join(QLatin1Char('\n'));
        send_->setVisible(true);
        emit PlaceChanged(false, 0, 0);
        return;
    }
    last_ = converter_.Convert(text);
    emit PlaceChanged(last_.converted && last_.placed, last_.longitude, last_.latitude);
    if (!last_.converted) {
        status_->setStyleSheet(QStringLiteral("color: #b00020;"));
        status_->setText(tr("Not converted: %1").arg(QString::fromStdString(last_.reason)));
        return;
    }
    result_->setText(QString::fromStdString(last_.text));
    result_->setCursorPosition(0);
    copy_->setEnabled(true);
    const bool shifts = converter_.Shifts();
    // Nothing moves: 0 (on one datum, and across when only the height moves).
    horizontal_->setText(Figure(last_.horizontal90, last_.outside_area, tr("exact (no datum shift)")));
    vertical_->setText(Figure(last_.vertical90, last_.outside_area, tr("exact")));
    for (QLineEdit* field : {horizontal_, vertical_}) {
        field->setToolTip(field->text());
        field->setCursorPosition(0);
    }
    if (last_.maybe_band_s) {
        // Never a point of the other hemisphere without saying so.
        status_->setStyleSheet(QStringLiteral("color: #8a5a00;"));
        status_->setText(
            tr("Converted in the southern hemisphere (S). If S is the latitude band S of a GPS display, the point "
               "lies at 32 to 40 N: write its zone with N (as 13N)."));
    } else if (last_.outside_area) {
        status_->setStyleSheet(QStringLiteral("color: #8a5a00;"));
        status_->setText(
            tr("Converted, but the point lies outside the area of use of a datum shift: less accurate than its "
               "published figures say."));
    } else {
        status_->setStyleSheet(QStringLiteral("color: #1b6e20;"));
        status_->setText(tr("Converted."));
    }
    const auto show = [](QLineEdit* field, const std::string& value, const std::string& why) {
        field->setText(QString::fromStdString(value.empty() ? "— " + why : value));
        field->setCursorPosition(0);
    };
    show(decimal_, last_.decimal, last_.decimal_reason);
    show(dms_, last_.dms, last_.dms_reason);
    show(mgrs_, last_.mgrs, last_.mgrs_reason);
    show(utm_, last_.utm, last_.utm_reason);
    command_->setText(QString::fromStdString(CommandLine(text, from_, to_, shifts)));
    command_->setCursorPosition(0);
}

}  // namespace quillon::workbench
