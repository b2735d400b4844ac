// Many points: pasted lines or a text or CSV file, a preview of its first lines in columns, the
// conversion on worker threads with its progress and Cancel, the lines that did not convert with
// their numbers, and the result saved in the batch converter's output form.
#ifndef QUILLON_WORKBENCH_BATCH_PANEL_H
#define QUILLON_WORKBENCH_BATCH_PANEL_H

#include "batch_job.h"

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;

namespace quillon::workbench {

class BatchPanel : public QWidget {
    Q_OBJECT
public:
    explicit BatchPanel(QWidget* parent = nullptr);
    ~BatchPanel() override;

    void SetSystems(const std::string& from, const std::string& to);

    // Reads a file as the input (in place of the typed lines), laid out afresh from its own first
    // lines: the separator and a title line found in them, the point's columns as written (never
    // the last file's). False, with the reason shown, when it cannot be read.
    bool OpenFile(const QString& path);
    // Takes lines as the input (in place of a file or the typed lines), read as One point reads a
    // point: fields apart by blanks and commas, latitude first, no header line, columns as written.
    void SetLines(const QString& lines);
    // Writes the last conversion's output; false when there is none or it cannot be written.
    bool SaveTo(const QString& path);
    void Start();
    void Cancel();
    bool Running() const { return job_ != nullptr; }
    // The last finished conversion's output (put together) and errors.
    std::string Output() const;
    const std::vector<LineError>& Errors() const { return errors_; }
    // The last conversion's points in degrees, for the map (empty before one).
    std::shared_ptr<const MapPoints> Places() const { return places_; }
    // Line `line` (from 1) of the last conversion's input and of its output; empty when there is
    // no such line.
    std::string InputLine(unsigned long long line) const;
    std::string OutputLine(unsigned long long line) const;

    QPlainTextEdit* Lines() const { return lines_; }
    QTableWidget* Preview() const { return preview_; }
    QTableWidget* ErrorList() const { return error_list_; }
    QProgressBar* Progress() const { return progress_; }
    QPushButton* ConvertButton() const { return convert_; }
    QPushButton* CancelButton() const { return cancel_; }
    QPushButton* SaveButton() const { return save_; }
    QSpinBox* HeaderLines() const { return header_; }
    QLineEdit* Columns() const { return columns_; }
    QComboBox* Separator() const { return separator_; }
    QCheckBox* LongitudeFirst() const { return lonlat_; }
    QCheckBox* AccuracyColumns() const { return accuracy_; }
    QCheckBox* AreaColumn() const { return area_; }
    QLabel* Summary() const { return summary_; }

signals:
    // A conversion ended (converted, cancelled or refused).
    void Finished();

protected:
    // The preview's context menu (the menu key or Shift+F10 on a cell, a right click) asks what
    // the column holds.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdatePreview();
    // Asks, in a menu at `where` (global), which of the point's fields the preview's column holds,
    // or whether it is copied, and writes the choice into the point-columns field.
    void ChooseColumn(int column, QPoint where);
    void Poll();
    void EndJob();
    char SeparatorChar() const;
    std::shared_ptr<const std::string> InputText() const;

    std::string from_, to_;
    std::shared_ptr<const std::string> file_;  // an opened file's text; null: the typed lines
    QString file_name_;
    std::unique_ptr<BatchJob> job_;
    QElapsedTimer clock_;
    std::vector<std::string> output_;  // in the batches' pieces, in order
    std::vector<LineError> errors_;
    std::shared_ptr<const MapPoints> places_ = std::make_shared<MapPoints>();
    std::shared_ptr<const std::string> converted_input_;  // the input of the last conversion
    unsigned long long converted_header_lines_ = 0;       // and its header lines
    int columns_in_lines_ = 0;  // the most columns a line of the preview has, header lines aside

    QPushButton* open_ = nullptr;
    QPushButton* clear_ = nullptr;
    QLabel* source_ = nullptr;
    QPlainTextEdit* lines_ = nullptr;
    QSpinBox* header_ = nullptr;
    QComboBox* separator_ = nullptr;
    QLineEdit* columns_ = nullptr;
    QCheckBox* lonlat_ = nullptr;
    QCheckBox* accuracy_ = nullptr;
    QCheckBox* area_ = nullptr;
    QTableWidget* preview_ = nullptr;
    QPushButton* convert_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* save_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* summary_ = nullptr;
    QPlainTextEdit* output_view_ = nullptr;
    QTableWidget* error_list_ = nullptr;
    QTimer* poll_ = nullptr;
};

}  // namespace quillon::workbench

#endif  // QUILLON_WORKBENCH_BATCH_PANEL_H
