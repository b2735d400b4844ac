#include "workbench_window.h"

#include "batch_panel.h"
#include "point_panel.h"
#include "system_panel.h"

#include <quillon/se_transform.h>

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quillon::workbench {

WorkbenchWindow::WorkbenchWindow(QWidget* parent) : QMainWindow(parent) {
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

    // Geodetic to UTM on WGS 84 to begin with: the commonest pair.
    to_->SetDescriptionText("utm");
    SystemsChanged();
    point_->Input()->setFocus();
    resize(1000, 900);
}

void WorkbenchWindow::Swap() {
    const std::string from = from_->DescriptionText();
    const std::string to = to_->DescriptionText();
    const QString result = point_->ResultText();
    from_->SetDescriptionText(to);
    to_->SetDescriptionText(from);
    if (!result.isEmpty()) point_->Input()->setText(result);
}

void WorkbenchWindow::SystemsChanged() {
    const std::string from = from_->DescriptionText();
    const std::string to = to_->DescriptionText();
    point_->SetSystems(from, to);
    batch_->SetSystems(from, to);
    SE_TRANSFORM_FAILURE failure{};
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
