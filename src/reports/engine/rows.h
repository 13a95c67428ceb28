#pragma once
// The records a report is laid out from, read forward from the first as often as a pass over
// them needs: a recordset in memory, or the spool a query's rows are written to as they are read.
#include "core/db.h"
#include <QBuffer>
#include <QDataStream>
#include <QStringList>
#include <QTemporaryFile>
#include <QVariant>
#include <QVector>
#include <memory>

class ReportRows {
public:
    virtual ~ReportRows() = default;
    virtual const QStringList& columns() const = 0;
    virtual int count() const = 0;
    // Back before the first row.
    virtual void rewind() = 0;
    // The next row; false after the last. Throws DbError when the rows cannot be read back.
    virtual bool next(QVector<QVariant>& row) = 0;
    // Column index by name, compared without regard to case; -1 when absent.
    int indexOf(const QString& column) const;
};

class RecordsetRows : public ReportRows {
public:
    explicit RecordsetRows(const Recordset& rs) : rs_(rs) {}
    const QStringList& columns() const override { return rs_.columns(); }
    int count() const override { return rs_.rowCount(); }
    void rewind() override { at_ = 0; }
    bool next(QVector<QVariant>& row) override;

private:
    const Recordset& rs_;
    int at_ = 0;
};

// Rows written once and read back in order: in memory up to a budget, past it in a temporary
// file only this user can read, removed with the spool.
class ReportRowSpool : public ReportRows {
public:
    explicit ReportRowSpool(qint64 memoryBytes = kDefaultMemoryBytes);
    ~ReportRowSpool() override;
    static constexpr qint64 kDefaultMemoryBytes = 4 << 20;

    void setColumns(const QStringList& columns) { columns_ = columns; }
    void append(const QVector<QVariant>& row);   // throws DbError when the file cannot be written
    bool onDisk() const { return file_ != nullptr; }

    const QStringList& columns() const override { return columns_; }
    int count() const override { return count_; }
    void rewind() override;
    bool next(QVector<QVariant>& row) override;

private:
    void spill();
    QIODevice* device();

    QStringList columns_;
    int count_ = 0;
    qint64 memoryBytes_;
    QByteArray bytes_;
    QBuffer buffer_;
    std::unique_ptr<QTemporaryFile> file_;
    QDataStream stream_;
    QByteArray block_;   // the row being written or read
    bool reading_ = false;
    int read_ = 0;
};

// Reads a query's rows into a spool, a chunk at a time on a server. Throws DbError.
void SpoolQueryRows(const QString& sql, const QVariantList& binds, const QString& conn, ReportRowSpool& spool);

// For tests: the rows a server hands over at a time and the spool's memory budget (0 or less:
// the defaults again).
void SetReportReadLimitsForTesting(int chunkRows, qint64 spoolMemoryBytes);
int ReportReadChunkRows();
qint64 ReportSpoolMemoryBytes();
