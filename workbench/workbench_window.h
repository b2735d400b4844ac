// Quillon Workbench: the From and To systems side by side with a swap between them, and below them
// one point converted as it is typed, or many points from pasted lines or a file.
#ifndef QUILLON_WORKBENCH_WORKBENCH_WINDOW_H
#define QUILLON_WORKBENCH_WORKBENCH_WINDOW_H

#include <QMainWindow>

class QLabel;
class QPushButton;
class QSettings;
class QTabWidget;

namespace quillon::workbench {

class BatchPanel;
class MapView;
class PointPanel;
class SystemPanel;

class WorkbenchWindow : public QMainWindow {
    Q_OBJECT
public:
    // With settings, the window starts on the systems and recent conversions they hold and keeps
    // them there as they change; without, it starts afresh and keeps nothing.
    explicit WorkbenchWindow(QSettings* settings = nullptr, QWidget* parent = nullptr);

    SystemPanel* From() const { return from_; }
    SystemPanel* To() const { return to_; }
    PointPanel* Point() const { return point_; }
    BatchPanel* Batch() const { return batch_; }
    QTabWidget* Tabs() const { return tabs_; }
    MapView* Map() const { return map_; }
    // What the map says of the point last clicked.
    QLabel* MapLine() const { return map_line_; }
    QPushButton* SwapButton() const { return swap_; }

    // Exchanges the two systems (and a converted point's result becomes the point).
    void Swap();

    // How many conversions the history keeps.
    static constexpr int kHistorySize = 10;

private:
    void SystemsChanged();
    void Keep(const QString& point, const QString& result);
    void Restore();
    void Save();

    SystemPanel* from_ = nullptr;
    SystemPanel* to_ = nullptr;
    QPushButton* swap_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    PointPanel* point_ = nullptr;
    BatchPanel* batch_ = nullptr;
    MapView* map_ = nullptr;
    QLabel* map_line_ = nullptr;
    QLabel* pair_ = nullptr;
    QSettings* settings_ = nullptr;
    bool restoring_ = false;
};

}  // namespace quillon::workbench

#endif  // QUILLON_WORKBENCH_WORKBENCH_WINDOW_H
