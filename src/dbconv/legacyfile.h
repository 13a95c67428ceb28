#pragma once
// The legacy system's Jet 4.0 data file, read through libmdb: tables by name, rows in
// the file's own order, columns by name without regard to case.
#include "core/money.h"
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <stdexcept>

// A failure while reading the file (not a Jet 4.0 file, a wrong password, a missing table
// or column, a damaged page).
class LegacyFileError : public std::runtime_error {
public:
    explicit LegacyFileError(const QString& msg) : std::runtime_error(msg.toStdString()), text_(msg) {}
    const QString& text() const { return text_; }
private:
    QString text_;
};

// One value as the file holds it.
struct LegacyValue {
    enum Kind { Null, Text, Amount, Number, DateTime };
    Kind kind = Null;
    QString text;       // Text
    Money amount;       // Amount (currency columns, exact to four decimals)
    double number = 0;  // Number (integers and floating columns)
    QDate date;         // DateTime: the day
    int seconds = 0;    // DateTime: the time of day, in seconds since midnight
    bool isNull() const { return kind == Null; }
};

class LegacyRow {
public:
    LegacyRow(const QString* table, const QHash<QString, int>* index, const QHash<QString, int>* exact,
              const QVector<LegacyValue>* values)
        : table_(table), index_(index), exact_(exact), values_(values) {}
    // The value of a column; a column the table lacks throws LegacyFileError.
    const LegacyValue& operator[](const char* column) const;
    const LegacyValue& value(const QString& column) const;
    // The place of a column, for at(); a column the table lacks throws LegacyFileError.
    int indexOf(const char* column) const;
    const LegacyValue& at(int place) const { return values_->at(place); }
    int size() const { return int(values_->size()); }
    bool has(const QString& column) const { return index_->contains(column.toLower()); }
private:
    const QString* table_;
    const QHash<QString, int>* index_;
    const QHash<QString, int>* exact_;
    const QVector<LegacyValue>* values_;
    // Column places found by operator[], by the name's address: the names are literals
    // looked up again on every row.
    mutable QHash<const char*, int> byAddress_;
};

class LegacyFile {
public:
    LegacyFile();
    ~LegacyFile();
    // Opens the file for reading; the password must be the file's own (a file without a
    // password opens with any). Throws LegacyFileError.
    void open(const QString& path, const QString& password);
    void close();
    bool isOpen() const;
    bool hasTable(const QString& table) const;
    // The number of rows of a table. Throws LegacyFileError.
    qint64 rowCount(const QString& table);
    // Calls the function for every row of the table. Throws LegacyFileError (and lets what
    // the function throws pass), naming the table, also when the file is damaged: a value
    // that does not lie inside its row, a warning of the reader, or fewer or more rows than
    // the table counts (the rows before it have been handed on by then).
    void forEachRow(const QString& table, const std::function<void(const LegacyRow&)>& fn);
private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The password stored in a Jet 4.0 file's header (empty when it has none). Throws
// LegacyFileError when the file is not a Jet 4.0 file.
QString JetFilePassword(const QString& path);
