#include "reports/engine/rows.h"
#include <QDir>
#include <QSysInfo>
#include <limits>

namespace {
constexpr int kDefaultChunkRows = 1000;
// How a spooled value is written: the common kinds bare, any other as a QVariant.
enum SpoolTag : quint8 { kNull = 0, kVariant = 1, kText = 2, kReal = 3, kInteger = 4 };
int g_chunkRows = kDefaultChunkRows;
qint64 g_spoolMemoryBytes = ReportRowSpool::kDefaultMemoryBytes;
}

void SetReportReadLimitsForTesting(int chunkRows, qint64 spoolMemoryBytes)
{
    g_chunkRows = chunkRows > 0 ? chunkRows : kDefaultChunkRows;
    g_spoolMemoryBytes = spoolMemoryBytes > 0 ? spoolMemoryBytes : ReportRowSpool::kDefaultMemoryBytes;
}
int ReportReadChunkRows() { return g_chunkRows; }
qint64 ReportSpoolMemoryBytes() { return g_spoolMemoryBytes; }

int ReportRows::indexOf(const QString& column) const
{
    const QStringList& cols = columns();
    for (int i = 0; i < cols.size(); ++i)
        if (cols.at(i).compare(column, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool RecordsetRows::next(QVector<QVariant>& row)
{
    if (at_ >= rs_.rowCount()) return false;
    const int n = rs_.columnCount();
    row.resize(n);
    for (int c = 0; c < n; ++c) row[c] = rs_.value(at_, c);
    ++at_;
    return true;
}

ReportRowSpool::ReportRowSpool(qint64 memoryBytes) : memoryBytes_(memoryBytes), buffer_(&bytes_)
{
    buffer_.open(QIODevice::ReadWrite);
    stream_.setDevice(&buffer_);
    stream_.setVersion(QDataStream::Qt_6_0);
    // Written and read back on this machine: its own byte order.
    stream_.setByteOrder(QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QDataStream::LittleEndian : QDataStream::BigEndian);
}

ReportRowSpool::~ReportRowSpool() { stream_.setDevice(nullptr); }

QIODevice* ReportRowSpool::device() { return file_ ? static_cast<QIODevice*>(file_.get()) : &buffer_; }

void ReportRowSpool::append(const QVector<QVariant>& row)
{
    for (const QVariant& v : row) {
        // A null keeps its type: a null date and a null text read back as they were.
        if (v.isNull()) {
            stream_ << quint8(kNull) << qint32(v.metaType().id());
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::QString: stream_ << quint8(kText) << *static_cast<const QString*>(v.constData()); break;
        case QMetaType::Double: stream_ << quint8(kReal) << *static_cast<const double*>(v.constData()); break;
        case QMetaType::LongLong: stream_ << quint8(kInteger) << *static_cast<const qlonglong*>(v.constData()); break;
        default: stream_ << quint8(kVariant) << v; break;
        }
    }
    ++count_;
    if (stream_.status() != QDataStream::Ok)
        throw DbError(QStringLiteral("The report's records could not be kept in a temporary file: %1").arg(device()->errorString()));
    if (!file_ && bytes_.size() > memoryBytes_) spill();
}

void ReportRowSpool::spill()
{
    auto file = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("kestrel-report-XXXXXX")));
    if (!file->open() || file->write(bytes_) != bytes_.size()) {
        // No room on disk: the rows stay in memory.
        memoryBytes_ = std::numeric_limits<qint64>::max();
        return;
    }
    file_ = std::move(file);
    stream_.setDevice(file_.get());
    buffer_.close();
    bytes_ = QByteArray();
}

void ReportRowSpool::rewind()
{
    if (file_) file_->flush();
    device()->seek(0);
    stream_.resetStatus();
    reading_ = true;
    read_ = 0;
}

bool ReportRowSpool::next(QVector<QVariant>& row)
{
    if (!reading_) rewind();
    if (read_ >= count_) return false;
    const int n = int(columns_.size());
    row.resize(n);
    for (int c = 0; c < n; ++c) {
        quint8 tag = kNull;
        stream_ >> tag;
        switch (tag) {
        case kText: {
            QString s;
            stream_ >> s;
            row[c] = QVariant(std::move(s));
            break;
        }
        case kReal: {
            double d = 0;
            stream_ >> d;
            row[c] = QVariant(d);
            break;
        }
        case kInteger: {
            qlonglong i = 0;
            stream_ >> i;
            row[c] = QVariant(i);
            break;
        }
        case kVariant:
            stream_ >> row[c];
            break;
        default: {
            qint32 type = 0;
            stream_ >> type;
            row[c] = QVariant(QMetaType(type));
            break;
        }
        }
    }
    if (stream_.status() != QDataStream::Ok)
        throw DbError(QStringLiteral("The report's records could not be read back from their temporary file."));
    ++read_;
    return true;
}

void SpoolQueryRows(const QString& sql, const QVariantList& binds, const QString& conn, ReportRowSpool& spool)
{
    ForEachRow(
        sql, binds, conn, [&spool](const QStringList& columns) { spool.setColumns(columns); },
        [&spool](QVector<QVariant>& row) { spool.append(row); }, ReportReadChunkRows());
}
