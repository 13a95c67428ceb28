/*
 * Hands out report rows from first to last, either from a recordset or from a spool that a query
 * fills. The spool writes each row as a length-prefixed block through one stream, first into
 * memory and, past its budget, into a temporary file; next() decodes one block per call. Set the
 * columns and append every row before the first read, because writing and reading share the device
 * position and the block buffer.
 */
#include "reports/engine/rows.h"
#include <QDir>
#include <cstring>
#include <limits>

namespace {
constexpr int kDefaultChunkRows = 1000;
// How a spooled value is written: the common kinds bare, any other as a QVariant.
enum SpoolTag : quint8 { kNull = 0, kVariant = 1, kText = 2, kReal = 3, kInteger = 4 };
int g_chunkRows = kDefaultChunkRows;
// The spool's constructor does not read this; its own default is kDefaultMemoryBytes, so a caller
// passes ReportSpoolMemoryBytes() for the override to count.
qint64 g_spoolMemoryBytes = ReportRowSpool::kDefaultMemoryBytes;
}

void SetReportReadLimitsForTesting(int chunkRows, qint64 spoolMemoryBytes)
{
    g_chunkRows = chunkRows > 0 ? chunkRows : kDefaultChunkRows;
    g_spoolMemoryBytes = spoolMemoryBytes > 0 ? spoolMemoryBytes : ReportRowSpool::kDefaultMemoryBytes;
}
int ReportReadChunkRows() { return g_chunkRows; }
qint64 ReportSpoolMemoryBytes() { return g_spoolMemoryBytes; }

// When two columns share a name, the first one wins.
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

// buffer_ writes straight into bytes_, so bytes_.size() is the amount spooled until the move to
// disk.
ReportRowSpool::ReportRowSpool(qint64 memoryBytes) : memoryBytes_(memoryBytes), buffer_(&bytes_)
{
    buffer_.open(QIODevice::ReadWrite);
    stream_.setDevice(&buffer_);
    stream_.setVersion(QDataStream::Qt_6_0);
}

ReportRowSpool::~ReportRowSpool() { stream_.setDevice(nullptr); }

QIODevice* ReportRowSpool::device() { return file_ ? static_cast<QIODevice*>(file_.get()) : &buffer_; }

namespace {
// Copies the object's own bytes, so T must be trivially copyable and the block is only readable
// with the same byte order and sizes.
template <typename T> void putRaw(QByteArray& b, const T& v) { b.append(reinterpret_cast<const char*>(&v), sizeof(T)); }

// Reads a row's block from its start; false when it ends early.
class BlockReader {
public:
    BlockReader(const char* p, qsizetype n) : p_(p), end_(p + n) {}
    template <typename T> bool get(T& v)
    {
        if (end_ - p_ < qsizetype(sizeof(T))) return false;
        // memcpy is needed because values follow one-byte tags and may be unaligned for T.
        std::memcpy(&v, p_, sizeof(T));
        p_ += sizeof(T);
        return true;
    }
    const char* take(qsizetype n)
    {
        // Comparing with the bytes left, before moving p_, keeps a negative or oversized length
        // from running past the block. The returned pointer lasts only until the block changes.
        if (n < 0 || end_ - p_ < n) return nullptr;
        const char* at = p_;
        p_ += n;
        return at;
    }

private:
    const char* p_;
    const char* end_;
};
}

void ReportRowSpool::append(const QVector<QVariant>& row)
{
    // A row is one block, its values each a tag and their bytes as this machine holds them.
    QByteArray& b = block_;
    // resize(0) keeps the allocation, so later rows reuse it.
    b.resize(0);
    for (const QVariant& v : row) {
        // A null keeps its type: a null date and a null text read back as they were.
        if (v.isNull()) {
            b.append(char(kNull));
            putRaw(b, qint32(v.metaType().id()));
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::QString: {
            const QString& text = *static_cast<const QString*>(v.constData());
            b.append(char(kText));
            // The length counts UTF-16 units, not bytes: "Abc" takes 1 tag byte, 4 for the length
            // and 6 of text, 11 in all.
            putRaw(b, qint32(text.size()));
            b.append(reinterpret_cast<const char*>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
            break;
        }
        case QMetaType::Double:
            b.append(char(kReal));
            putRaw(b, *static_cast<const double*>(v.constData()));
            break;
        case QMetaType::LongLong:
            b.append(char(kInteger));
            putRaw(b, *static_cast<const qlonglong*>(v.constData()));
            break;
        // Dates, 32-bit integers, byte arrays and other kinds go through QVariant's own streaming;
        // next() must set the same stream version.
        default: {
            QByteArray any;
            QDataStream out(&any, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_6_0);
            out << v;
            b.append(char(kVariant));
            putRaw(b, qint32(any.size()));
            b.append(any);
            break;
        }
        }
    }
    stream_ << qint32(b.size());
    stream_.writeRawData(b.constData(), int(b.size()));
    ++count_;
    if (stream_.status() != QDataStream::Ok)
        throw DbError(QStringLiteral("The report's records could not be kept in a temporary file: %1").arg(device()->errorString()));
    // Checked after the write, so memory may exceed the budget by the last row; a size equal to
    // the budget stays in memory.
    if (!file_ && bytes_.size() > memoryBytes_) spill();
}

void ReportRowSpool::spill()
{
    auto file = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("kestrel-report-XXXXXX")));
    if (!file->open() || file->write(bytes_) != bytes_.size()) {
        // No room on disk: the rows stay in memory.
        memoryBytes_ = std::numeric_limits<qint64>::max();
        // The raised budget also stops append from trying the disk again for each later row. The
        // partial file goes with its unique_ptr.
        return;
    }
    file_ = std::move(file);
    // The file stands just after the copied bytes, so the next append continues there. The stream
    // must leave buffer_ before it closes and bytes_ is released.
    stream_.setDevice(file_.get());
    buffer_.close();
    bytes_ = QByteArray();
}

void ReportRowSpool::rewind()
{
    if (file_) file_->flush();
    device()->seek(0);
    // A stream's error status sticks until reset and would otherwise fail the first check of the
    // new pass.
    stream_.resetStatus();
    reading_ = true;
    read_ = 0;
}

bool ReportRowSpool::next(QVector<QVariant>& row)
{
    // Only the first pass rewinds by itself; after the last row, next() keeps returning false
    // until rewind() is called.
    if (!reading_) rewind();
    if (read_ >= count_) return false;
    const auto unreadable = [] { return DbError(QStringLiteral("The report's records could not be read back from their temporary file.")); };
    qint32 size = 0;
    stream_ >> size;
    if (stream_.status() != QDataStream::Ok || size < 0) throw unreadable();
    block_.resize(size);
    if (stream_.readRawData(block_.data(), size) != size) throw unreadable();
    BlockReader in(block_.constData(), size);
    // The number of values comes from columns_, not from the block, so it must match the width of
    // the appended rows.
    const int n = int(columns_.size());
    row.resize(n);
    for (int c = 0; c < n; ++c) {
        quint8 tag = kNull;
        if (!in.get(tag)) throw unreadable();
        switch (tag) {
        case kText: {
            qint32 length = 0;
            // The length is widened before it is multiplied, and take() refuses a negative result.
            const char* at = in.get(length) ? in.take(qsizetype(length) * qsizetype(sizeof(QChar))) : nullptr;
            if (!at) throw unreadable();
            // This QString constructor copies the characters, which matters because the next row
            // overwrites block_.
            row[c] = QVariant(QString(reinterpret_cast<const QChar*>(at), length));
            break;
        }
        case kReal: {
            double d = 0;
            if (!in.get(d)) throw unreadable();
            row[c] = QVariant(d);
            break;
        }
        case kInteger: {
            qlonglong i = 0;
            if (!in.get(i)) throw unreadable();
            row[c] = QVariant(i);
            break;
        }
        case kVariant: {
            qint32 length = 0;
            const char* at = in.get(length) ? in.take(length) : nullptr;
            if (!at) throw unreadable();
            // fromRawData does not copy; the value is decoded before block_ changes.
            QDataStream any(QByteArray::fromRawData(at, length));
            any.setVersion(QDataStream::Qt_6_0);
            any >> row[c];
            if (any.status() != QDataStream::Ok) throw unreadable();
            break;
        }
        case kNull: {
            qint32 type = 0;
            if (!in.get(type)) throw unreadable();
            // Rebuilds a null of the stored type; type id 0, from an invalid QVariant, gives an
            // invalid one again.
            row[c] = QVariant(QMetaType(type));
            break;
        }
        default:
            throw unreadable();
        }
    }
    ++read_;
    return true;
}

// Rows are spooled as they arrive, so a large result moves to disk during the query. The chunk
// size is read at the call, so a changed limit applies from the next query.
void SpoolQueryRows(const QString& sql, const QVariantList& binds, const QString& conn, ReportRowSpool& spool)
{
    ForEachRow(
        sql, binds, conn, [&spool](const QStringList& columns) { spool.setColumns(columns); },
        [&spool](QVector<QVariant>& row) { spool.append(row); }, ReportReadChunkRows());
}
