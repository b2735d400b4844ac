// The lines that did not convert, as a table read from the file the conversion wrote them to
// (BatchJob's errors file): line number, text and reason. Only the rows shown are read, a block
// of kErrorIndexStep at a time from the offset the job kept for it, so ten million failed lines
// cost the job's index of ten thousand offsets and one block, and the table has every one of
// them.
#ifndef QUILLON_WORKBENCH_ERROR_TABLE_H
#define QUILLON_WORKBENCH_ERROR_TABLE_H

#include "batch_job.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <string>
#include <vector>

namespace quillon::workbench {

class ErrorTable : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ErrorTable(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Shows the failed lines of a finished job (kept alive by the caller while shown), or none.
    void Show(const BatchJob* job);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const LineError* Row(int row) const;

    std::string path_;
    std::vector<std::uint64_t> index_;
    int rows_ = 0;
    // The block read last: rows [block_first_, block_first_ + block_.size()).
    mutable std::vector<LineError> block_;
    mutable std::size_t block_first_ = 0;
};

}  // namespace quillon::workbench

#endif  // QUILLON_WORKBENCH_ERROR_TABLE_H
