// One point: typed or pasted in any form the batch converter reads, converted at every keystroke,
// shown with its accuracy or the reason it was refused, and copied in several forms. Several lines
// are never taken for one point: they are refused, and offered to Many points.
#ifndef QUILLON_WORKBENCH_POINT_PANEL_H
#define QUILLON_WORKBENCH_POINT_PANEL_H

#include "point_converter.h"

#include <QWidget>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quillon::workbench {

class PointPanel : public QWidget {
    Q_OBJECT
public:
    explicit PointPanel(QWidget* parent = nullptr);

    // The pair to convert between (the converter's texts). An error from the layer is shown in
    // place of a result until a pair that makes a transformation comes.
    void SetSystems(const std::string& from, const std::string& to);
    QLineEdit* Input() const { return input_; }
    // What the result field shows (the point in the destination's form), for tests.
    QString ResultText() const;

    // The recent conversions, most recent first, each with the systems it was made between.
    struct Recent {
        QString from, to, point, result;
    };
    void SetHistory(const std::vector<Recent>& history);
    const std::vector<Recent>& History() const { return history_; }
    QListWidget* HistoryList() const { return history_list_; }

signals:
    // A conversion worth keeping: the point was entered (Enter) or its result copied.
    void Kept(const QString& point, const QString& result);
    // A recent conversion was chosen from the list, to be shown again.
    void RecentChosen(const PointPanel::Recent& recent);
    // The point's place after each conversion, in degrees on the destination's datum; placed is
    // false when there is none (nothing typed, refused, no geodetic form).
    void PlaceChanged(bool placed, double longitude, double latitude);
    // The lines pasted into the point field, to be converted in Many points (each ended by a line
    // feed but the last).
    void LinesForManyPoints(const QString& lines);

private:
    void Convert();
    void Copy(const QString& text);

    PointConverter converter_;
    std::string from_, to_;
    std::string open_error_;
    PointResult last_;
    QLineEdit* input_ = nullptr;
    QLineEdit* result_ = nullptr;
    QLabel* status_ = nullptr;
    QLineEdit* horizontal_ = nullptr;
    QLineEdit* vertical_ = nullptr;
    QLineEdit* decimal_ = nullptr;
    QLineEdit* dms_ = nullptr;
    QLineEdit* mgrs_ = nullptr;
    QLineEdit* utm_ = nullptr;
    QLineEdit* command_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* send_ = nullptr;  // shown while the field holds several lines
    QString lines_;                // those lines
    std::vector<Recent> history_;
    QListWidget* history_list_ = nullptr;
};

}  // namespace quillon::workbench

#endif  // QUILLON_WORKBENCH_POINT_PANEL_H
