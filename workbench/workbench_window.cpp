#include "workbench_window.h"

#include "batch_panel.h"
#include "map_view.h"
#include "point_panel.h"
#include "system_panel.h"

#include <quillon/se_transform.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>
namespace quillon::workbench {

WorkbenchWindow::WorkbenchWindow(QSettings* settings, QWidget* parent) : QMainWindow(parent), settings_(settings) {
    setWindowTitle(tr("Quillon Workbench"));
    setObjectName(QStringLiteral("workbench"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* systems = new QHBoxLayout;
    // Made in the order the keyboard visits them: From, the swap, To.
    from_ = new SystemPanel(tr("From"), central);
    swap_ = new QPushButton(QStringLiteral("⇄"), central);
    swap_->setObjectName(QStringLiteral("swap"));
    swap_->setAccessibleName(tr("Swap From and To"));
    swap_->setToolTip(tr("Swap From and To (Ctrl+Shift+S)"));
    swap_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    swap_->setFixedWidth(swap_->fontMetrics().horizontalAdvance(QStringLiteral("⇄")) * 3);
    to_ = new SystemPanel(tr("To"), central);
    QFont big = swap_->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    swap_->setFont(big);
    systems->addWidget(from_, 1);
    systems->addWidget(swap_, 0, Qt::AlignVCenter);
    systems->addWidget(to_, 1);
    layout->addLayout(systems);

    tabs_ = new QTabWidget(central);
    tabs_->setObjectName(QStringLiteral("tabs"));
    point_ = new PointPanel(tabs_);
    batch_ = new BatchPanel(tabs_);
    tabs_->addTab(point_, tr("&One point"));
    tabs_->addTab(batch_, tr("&Many points"));
    // The map of the last conversion of many points; a click names a point's line.
    auto* map_page = new QWidget(tabs_);
    auto* map_layout = new QVBoxLayout(map_page);
    map_ = new MapView(map_page);
    map_line_ = new QLabel(tr("Convert many points to see them here; the point on One point is the red ring. The "
                              "wheel or + and - zoom, a drag or the arrow keys pan, Home shows the whole world, a "
                              "click names a point's line."),
                           map_page);
    // Once points are drawn, the line says how many, and still how to move about them.
    // A file of more points than the map keeps is drawn from a sample, each point as likely as
    // any other to be in it: said, with the count of them all.
    const auto say_count = [this](const MapPoints* places) {
        const std::size_t count = places != nullptr ? places->size() : 0;
        const QString moving =
            tr("The wheel or + and - zoom, a drag or the arrow keys pan, Home shows the whole "
               "world, a click names a point's line.");
        if (count == 0) {
            map_line_->setText(tr("No point of the last conversion has a place to draw."));
        } else if (places->Total() > count) {
            map_line_->setText(tr("%L1 converted points, a random sample of %L2 of them drawn. ")
                                   .arg(static_cast<qulonglong>(places->Total()))
                                   .arg(static_cast<qulonglong>(count)) +
                               moving);
        } else {
            map_line_->setText(tr("%L1 converted points. ").arg(static_cast<qulonglong>(count)) + moving);
        }
    };
    map_line_->setObjectName(QStringLiteral("mapLine"));
    map_line_->setWordWrap(true);
    map_line_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    map_layout->addWidget(map_, 1);
    map_layout->addWidget(map_line_);
    tabs_->addTab(map_page, tr("M&ap"));
    connect(batch_, &BatchPanel::Finished, this, [this, say_count] {
        const auto places = batch_->Places();
        map_->SetPoints(places);
        say_count(places.get());
    });
    connect(point_, &PointPanel::PlaceChanged, map_, &MapView::SetMarker);
    connect(map_, &MapView::PointClicked, this, [this](unsigned long long line) {
        if (line == 0) {
            map_line_->setText(tr("No point there."));
            return;
        }
        map_line_->setText(tr("Line %1: %2  →  %3")
                               .arg(line)
                               .arg(QString::fromStdString(batch_->InputLine(line)),
                                    QString::fromStdString(batch_->OutputLine(line))));
    });
    layout->addWidget(tabs_, 1);
    setCentralWidget(central);

    pair_ = new QLabel(this);
    pair_->setObjectName(QStringLiteral("pair"));
    statusBar()->addWidget(pair_, 1);

    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* open = file->addAction(tr("&Open points…"));
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, [this] {
        tabs_->setCurrentWidget(batch_);
        batch_->findChild<QPushButton*>(QStringLiteral("openFile"))->click();
    });
    file->addSeparator();
    QAction* quit = file->addAction(tr("&Quit"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);

    connect(from_, &SystemPanel::Changed, this, &WorkbenchWindow::SystemsChanged);
    connect(to_, &SystemPanel::Changed, this, &WorkbenchWindow::SystemsChanged);
    connect(swap_, &QPushButton::clicked, this, &WorkbenchWindow::Swap);

    connect(point_, &PointPanel::Kept, this, &WorkbenchWindow::Keep);
    // Several lines pasted into One point convert in Many points, every one of them.
    connect(point_, &PointPanel::LinesForManyPoints, this, [this](const QString& lines) {
        batch_->SetLines(lines);
        tabs_->setCurrentWidget(batch_);
        batch_->Lines()->setFocus();
    });
    connect(point_, &PointPanel::RecentChosen, this, [this](const PointPanel::Recent& recent) {
        from_->SetDescriptionText(recent.from.toStdString());
        to_->SetDescriptionText(recent.to.toStdString());
        point_->Input()->setText(recent.point);
        point_->Input()->setFocus();
    });
    connect(tabs_, &QTabWidget::currentChanged, this, &WorkbenchWindow::Save);
    connect(batch_->Separator(), &QComboBox::currentIndexChanged, this, &WorkbenchWindow::Save);
    connect(batch_->HeaderLines(), &QSpinBox::valueChanged, this, &WorkbenchWindow::Save);
    connect(batch_->LongitudeFirst(), &QCheckBox::toggled, this, &WorkbenchWindow::Save);
    connect(batch_->AccuracyColumns(), &QCheckBox::toggled, this, &WorkbenchWindow::Save);
    connect(batch_->AreaColumn(), &QCheckBox::toggled, this, &WorkbenchWindow::Save);

    // Geodetic to UTM on WGS 84 to begin with, the commonest pair, unless the last run left others.
    restoring_ = true;
    to_->SetDescriptionText("utm");
    Restore();
    restoring_ = false;
    SystemsChanged();
    point_->Input()->setFocus();
    resize(1000, 900);
}

void WorkbenchWindow::Swap() {
    // All three texts are read before either side is set, since setting one side overwrites a text
    // still needed and may change the result shown.
    const std::string from = from_->DescriptionText();
    const std::string to = to_->DescriptionText();
    const QString result = point_->ResultText();
    from_->SetDescriptionText(to);
    to_->SetDescriptionText(from);
    // This comes last, so that the old result lands on the side now called From, whose system it
    // is in. Without a result the point's text stays as it was.
    if (!result.isEmpty()) point_->Input()->setText(result);
}

void WorkbenchWindow::Keep(const QString& point, const QString& result) {
    PointPanel::Recent recent{QString::fromStdString(from_->DescriptionText()),
                              QString::fromStdString(to_->DescriptionText()), point, result};
    std::vector<PointPanel::Recent> history{recent};
    for (const PointPanel::Recent& r : point_->History()) {
        // The result is not compared: a repeated conversion moves to the front with its new
        // result.
        const bool same = r.from == recent.from && r.to == recent.to && r.point == recent.point;
        // The new entry counts too, so a full history of 10 keeps at most 9 of its old entries,
        // and the oldest, at the end, falls off.
        if (!same && static_cast<int>(history.size()) < kHistorySize) history.push_back(r);
    }
    // This must precede Save, which reads the history back from the panel.
    point_->SetHistory(history);
    Save();
}

// Settings: "from" and "to", the converter's texts; "tab"; "history", one entry a conversion with
// its four texts apart by tabs (none of them holds one: the point field keeps one line, and tabs
// are no part of a description or a result).
void WorkbenchWindow::Restore() {
    if (settings_ == nullptr) return;
    const QString from = settings_->value(QStringLiteral("from")).toString();
    const QString to = settings_->value(QStringLiteral("to")).toString();
    // A text the layer no longer reads (an older version's) leaves the side as it was.
    if (!from.isEmpty()) from_->SetDescriptionText(from.toStdString());
    if (!to.isEmpty()) to_->SetDescriptionText(to.toStdString());
    tabs_->setCurrentIndex(settings_->value(QStringLiteral("tab"), 0).toInt());
    // How the last files were laid out: their separator, header lines and columns' order.
    batch_->Separator()->setCurrentIndex(std::clamp(settings_->value(QStringLiteral("batch/separator"), 0).toInt(), 0,
                                                    batch_->Separator()->count() - 1));
    batch_->HeaderLines()->setValue(settings_->value(QStringLiteral("batch/header_lines"), 0).toInt());
    batch_->LongitudeFirst()->setChecked(settings_->value(QStringLiteral("batch/longitude_first"), false).toBool());
    batch_->AccuracyColumns()->setChecked(settings_->value(QStringLiteral("batch/accuracy"), false).toBool());
    batch_->AreaColumn()->setChecked(settings_->value(QStringLiteral("batch/area"), false).toBool());
    std::vector<PointPanel::Recent> history;
    for (const QString& entry : settings_->value(QStringLiteral("history")).toStringList()) {
        const QStringList parts = entry.split(QLatin1Char('\t'));
        if (parts.size() == 4 && static_cast<int>(history.size()) < kHistorySize)
            history.push_back({parts[0], parts[1], parts[2], parts[3]});
    }
    point_->SetHistory(history);
}

void WorkbenchWindow::Save() {
    if (settings_ == nullptr || restoring_) return;
    settings_->setValue(QStringLiteral("from"), QString::fromStdString(from_->DescriptionText()));
    settings_->setValue(QStringLiteral("to"), QString::fromStdString(to_->DescriptionText()));
    settings_->setValue(QStringLiteral("tab"), tabs_->currentIndex());
    settings_->setValue(QStringLiteral("batch/separator"), batch_->Separator()->currentIndex());
    settings_->setValue(QStringLiteral("batch/header_lines"), batch_->HeaderLines()->value());
    settings_->setValue(QStringLiteral("batch/longitude_first"), batch_->LongitudeFirst()->isChecked());
    settings_->setValue(QStringLiteral("batch/accuracy"), batch_->AccuracyColumns()->isChecked());
    settings_->setValue(QStringLiteral("batch/area"), batch_->AreaColumn()->isChecked());
    QStringList history;
    for (const PointPanel::Recent& r : point_->History())
        history << QStringList{r.from, r.to, r.point, r.result}.join(QLatin1Char('\t'));
    settings_->setValue(QStringLiteral("history"), history);
    settings_->sync();
}

void WorkbenchWindow::SystemsChanged() {
    if (restoring_) return;
    // Saved before the pair is tried, so a pair the layer turns down is kept as well.
    Save();
    const std::string from = from_->DescriptionText();
    const std::string to = to_->DescriptionText();
    point_->SetSystems(from, to);
    batch_->SetSystems(from, to);
    SE_TRANSFORM_FAILURE failure{};
    // This transformation converts no point: it is made to learn whether the pair works and
    // whether it shifts, then freed. On failure there is nothing to free, and the layer's message
    // is shown instead; both panels have the new texts by then either way.
    SE_TRANSFORMATION* t = SE_CreateTransformationFromText(from.c_str(), to.c_str(), &failure);
    if (t == nullptr) {
        pair_->setText(QString::fromUtf8(failure.message));
        return;
    }
    pair_->setText(
        SE_TransformationShifts(t)
            ? tr("%1 → %2: through WGS 84 by the published datum shifts, or moving heights")
                  .arg(QString::fromStdString(from), QString::fromStdString(to))
            : tr("%1 → %2: one datum, no shift").arg(QString::fromStdString(from), QString::fromStdString(to)));
    SE_FreeTransformation(t);
}

}  // namespace quillon::workbench
