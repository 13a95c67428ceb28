#include <glib.h>
#include <mdbtools.h>
#include "dbconv/legacyfile.h"
#include <QFile>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <unistd.h>

namespace {
void rc4(const unsigned char* key, int keyLen, unsigned char* buf, int len)
{
    unsigned char s[256];
    for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + key[i % keyLen] + s[i]) & 0xff;
        std::swap(s[i], s[j]);
    }
    for (int n = 0, x = 0, y = 0; n < len; ++n) {
        x = (x + 1) & 0xff;
        y = (y + s[x]) & 0xff;
        std::swap(s[x], s[y]);
        buf[n] ^= s[(s[x] + s[y]) & 0xff];
    }
}

qint64 le(const unsigned char* p, int n)
{
    quint64 v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
    return qint64(v);
}

double leDouble(const unsigned char* p)
{
    const quint64 v = quint64(le(p, 8));
    double d;
    std::memcpy(&d, &v, 8);
    return d;
}

// Days since 30-12-1899; before it the fraction counts forward from the whole day. The
// time is the file's wall-clock time, taken as it is.
void fromOleDate(double d, QDate* date, int* seconds)
{
    const double whole = d < 0 ? std::ceil(d) : std::floor(d);
    const double frac = std::fabs(d - whole);
    const qint64 secs = qint64(std::llround(frac * 86400.0));
    *date = QDate(1899, 12, 30).addDays(qint64(whole) + secs / 86400);
    *seconds = int(secs % 86400);
}

// A Jet 4.0 text value: UCS-2, or with the FF FE mark, single bytes with zero bytes
// switching between the two forms.
QString jetText(const unsigned char* p, int len)
{
    QString out;
    if (len >= 2 && p[0] == 0xff && p[1] == 0xfe) {
        out.reserve(len);
        bool compressed = true;
        for (int i = 2; i < len;) {
            if (p[i] == 0) { compressed = !compressed; ++i; continue; }
            if (compressed) { out += QChar(ushort(p[i])); ++i; }
            else if (i + 1 < len) { out += QChar(ushort(p[i] | (p[i + 1] << 8))); i += 2; }
            else break;
        }
        return out;
    }
    out.resize(len / 2);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    std::memcpy(out.data(), p, size_t(len / 2) * 2);
#else
    for (int i = 0; i + 1 < len; i += 2) out[i / 2] = QChar(ushort(p[i] | (p[i + 1] << 8)));
#endif
    return out;
}

const QString kBadFile = QStringLiteral("Unrecognized database format '%1'.");

QString damaged(const QString& table, const QString& why)
{
    return QStringLiteral("The table '%1' of the data file is damaged: %2").arg(table, why);
}

// libmdb reports what it finds wrong in a file only by writing to stderr (and, for some
// damage, a dump of the bytes to stdout). While it runs, file descriptors 1 and 2 point into
// a private temporary file, and whatever lands there is the reader's complaint. One reader
// redirects at a time; the lock is held only while libmdb runs, never while rows are stored.
class MdbWarnings {
public:
    MdbWarnings() : lock_(mutex())
    {
        if (!sink()) throw LegacyFileError(QStringLiteral("The warnings of the data file reader cannot be watched."));
        std::fflush(stdout);
        std::fflush(stderr);
        for (Saved& s : saved_) {
            // A program started without stdout or stderr has none to put back.
            s.copy = ::dup(s.fd);
            if ((s.copy < 0 && errno != EBADF) || ::dup2(::fileno(sink()), s.fd) < 0) {
                if (s.copy >= 0) ::close(s.copy);
                restore();
                throw LegacyFileError(QStringLiteral("The warnings of the data file reader cannot be watched."));
            }
            s.redirected = true;
        }
    }
    ~MdbWarnings() { restore(); }
    MdbWarnings(const MdbWarnings&) = delete;
    MdbWarnings& operator=(const MdbWarnings&) = delete;

    // Ends the watch: what libmdb wrote meanwhile, its lines joined (empty: nothing).
    QString finish()
    {
        restore();
        const int fd = ::fileno(sink());
        const off_t end = ::lseek(fd, 0, SEEK_CUR);
        if (end <= 0) return QString();
        QByteArray text(int(qMin<off_t>(end, 4096)), '\0');
        const ssize_t got = ::pread(fd, text.data(), size_t(text.size()), 0);
        text.resize(got > 0 ? int(got) : 0);
        // Only the bytes before the offset are ever read: a failed truncation leaves nothing stale.
        ::lseek(fd, 0, SEEK_SET);
        const int truncated = ::ftruncate(fd, 0);
        (void)truncated;
        QStringList lines;
        for (const QString& l : QString::fromLocal8Bit(text).split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty()) lines << l.trimmed();
        return lines.isEmpty() ? QStringLiteral("(unreadable warning)") : lines.join(QStringLiteral("; "));
    }

private:
    struct Saved {
        int fd;
        int copy = -1;
        bool redirected = false;
    };
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    // Made once, under the lock, and kept for the life of the process.
    static FILE* sink()
    {
        static FILE* f = std::tmpfile();
        return f;
    }
    void restore()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        for (Saved& s : saved_) {
            if (!s.redirected) continue;
            s.redirected = false;
            if (s.copy < 0) {
                ::close(s.fd);
                continue;
            }
            ::dup2(s.copy, s.fd);
            ::close(s.copy);
            s.copy = -1;
        }
    }
    std::lock_guard<std::mutex> lock_;
    Saved saved_[2] = {{STDOUT_FILENO}, {STDERR_FILENO}};
};

// The bytes a value of the type takes at least (0: any length).
int leastBytes(int type)
{
    switch (type) {
    case MDB_BYTE: return 1;
    case MDB_INT: return 2;
    case MDB_LONGINT: case MDB_COMPLEX: case MDB_FLOAT: return 4;
    case MDB_DOUBLE: case MDB_MONEY: case MDB_DATETIME: return 8;
    case MDB_REPID: return 16;
    case MDB_NUMERIC: return 17;
    case MDB_MEMO: case MDB_OLE: return MDB_MEMO_OVERHEAD;
    default: return 0;
    }
}

// A memo: its text in the row itself, or in one long-value row or a chain of them on other
// pages. Every row and length is checked against its page; false for a memo that cannot be
// read whole.
bool readMemo(MdbHandle* mdb, const unsigned char* p, int len, QString* out)
{
    if (len < MDB_MEMO_OVERHEAD) return false;
    const quint32 head = quint32(le(p, 4));
    if (head & 0x80000000u) {
        *out = jetText(p + MDB_MEMO_OVERHEAD, len - MDB_MEMO_OVERHEAD);
        return true;
    }
    const qint64 pageSize = mdb->fmt->pg_size;
    // One long-value row: its bytes, or false.
    const auto lvalRow = [&](quint32 pgRow, const unsigned char** at, int* size) {
        void* buf = nullptr;
        int off = 0;
        size_t rowLen = 0;
        if (mdb_find_pg_row(mdb, int(pgRow), &buf, &off, &rowLen) != 0 || !buf) return false;
        if (off < 0 || qint64(off) + qint64(rowLen) > pageSize) return false;
        *at = static_cast<const unsigned char*>(buf) + off;
        *size = int(rowLen);
        return true;
    };
    quint32 pgRow = quint32(le(p + 4, 4));
    const unsigned char* at = nullptr;
    int size = 0;
    if (head & 0x40000000u) {
        if (!lvalRow(pgRow, &at, &size)) return false;
        *out = jetText(at, size);
        return true;
    }
    if (head & 0xff000000u) return false;
    // A chain: each row starts with the next one's place; together they hold the length.
    const qint64 total = head;
    QByteArray bytes;
    QSet<quint32> seen;
    while (pgRow) {
        if (seen.contains(pgRow)) return false;
        seen.insert(pgRow);
        if (!lvalRow(pgRow, &at, &size) || size < 4 || bytes.size() + qint64(size - 4) > total) return false;
        pgRow = quint32(le(at, 4));
        bytes.append(reinterpret_cast<const char*>(at + 4), size - 4);
    }
    if (bytes.size() != total) return false;
    *out = jetText(reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()));
    return true;
}
}

QString JetFilePassword(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw LegacyFileError(QStringLiteral("Could not find file '%1'.").arg(path));
    QByteArray h = f.read(4096);
    if (h.size() < 0x98 + 8 || h.at(0) != 0 || h.mid(4, 15) != QByteArrayLiteral("Standard Jet DB") || h.at(0x14) != 1)
        throw LegacyFileError(kBadFile.arg(path));
    auto* b = reinterpret_cast<unsigned char*>(h.data());
    const unsigned char key[4] = {0xc7, 0xda, 0x39, 0x6b};
    rc4(key, 4, b + 0x18, 128);
    // The creation date's whole part, as the engine takes it (out of range: the lowest).
    const double createdDate = leDouble(b + 0x72);
    const qint32 created = createdDate > -2147483649.0 && createdDate < 2147483648.0 ? qint32(createdDate)
                                                                                   : std::numeric_limits<qint32>::min();
    unsigned char mask[4];
    for (int i = 0; i < 4; ++i) mask[i] = (quint32(created) >> (8 * i)) & 0xff;
    QString pwd;
    for (int i = 0; i < 20; ++i) {
        const ushort ch = ushort((b[0x42 + 2 * i] ^ mask[(2 * i) % 4]) | ((b[0x42 + 2 * i + 1] ^ mask[(2 * i + 1) % 4]) << 8));
        if (ch == 0) break;
        pwd += QChar(ch);
    }
    return pwd;
}

int LegacyRow::indexOf(const char* column) const
{
    const auto seen = byAddress_.constFind(column);
    if (seen != byAddress_.constEnd()) return seen.value();
    // Most look-ups name the column as the file spells it.
    const QString c = QString::fromLatin1(column);
    int place = -1;
    const auto it = exact_->constFind(c);
    if (it != exact_->constEnd()) {
        place = it.value();
    } else {
        const auto low = index_->constFind(c.toLower());
        if (low == index_->constEnd()) {
            (void)value(c); // throws
            return -1;
        }
        place = low.value();
    }
    byAddress_.insert(column, place);
    return place;
}

const LegacyValue& LegacyRow::operator[](const char* column) const { return values_->at(indexOf(column)); }

const LegacyValue& LegacyRow::value(const QString& column) const
{
    const auto it = index_->constFind(column.toLower());
    if (it == index_->constEnd())
        throw LegacyFileError(QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                             "name or ordinal. (%1.%2)").arg(*table_, column));
    return values_->at(it.value());
}

namespace {
// The map of a table's data pages, which libmdb reads without a check: a kind byte, then
// (kind 0) the first page's number and a bitmap.
bool pageMapReadable(const MdbTableDef* t)
{
    return t->usage_map && t->map_sz >= 1 && (t->usage_map[0] != 0 || t->map_sz >= 5);
}

// Whether libmdb may read the file's catalogue: the catalogue table, on page 2, has a page
// map it can read.
bool catalogReadable(MdbHandle* mdb)
{
    MdbCatalogEntry entry;
    std::memset(&entry, 0, sizeof entry);
    entry.mdb = mdb;
    entry.object_type = MDB_TABLE;
    entry.table_pg = 2;
    std::snprintf(entry.object_name, sizeof entry.object_name, "%s", "MSysObjects");
    MdbTableDef* t = mdb_read_table(&entry);
    if (!t) return false;
    const bool ok = pageMapReadable(t);
    mdb_free_tabledef(t);
    return ok;
}
}

struct LegacyFile::Impl {
    MdbHandle* mdb = nullptr;
    QHash<QString, QString> tables; // lower-case name -> name as stored

    MdbTableDef* table(const QString& name)
    {
        const QString stored = tables.value(name.toLower());
        if (stored.isEmpty())
            throw LegacyFileError(QStringLiteral("The Microsoft Jet database engine cannot find the input table or query "
                                                 "'%1'.").arg(name));
        QByteArray n = stored.toUtf8();
        MdbTableDef* t = nullptr;
        QString warning;
        bool columns = false;
        {
            MdbWarnings w;
            t = mdb_read_table_by_name(mdb, n.data(), MDB_TABLE);
            columns = t && mdb_read_columns(t);
            warning = w.finish();
        }
        if (!t || !columns || !warning.isEmpty()) {
            if (t) mdb_free_tabledef(t);
            throw LegacyFileError(warning.isEmpty() ? QStringLiteral("The table '%1' cannot be read.").arg(name)
                                                    : damaged(name, warning));
        }
        if (!pageMapReadable(t)) {
            mdb_free_tabledef(t);
            throw LegacyFileError(damaged(name, QStringLiteral("the map of its pages cannot be read")));
        }
        return t;
    }
};

LegacyFile::LegacyFile() : d(std::make_unique<Impl>()) {}
LegacyFile::~LegacyFile() { close(); }

void LegacyFile::open(const QString& path, const QString& password)
{
    close();
    const QString stored = JetFilePassword(path);
    if (!stored.isEmpty() && stored != password) throw LegacyFileError(QStringLiteral("Not a valid password."));
    const QByteArray p = QFile::encodeName(path);
    QString warning;
    bool catalog = false;
    {
        MdbWarnings w;
        d->mdb = mdb_open(p.constData(), MDB_NOFLAGS);
        catalog = d->mdb && catalogReadable(d->mdb) && mdb_read_catalog(d->mdb, MDB_TABLE);
        warning = w.finish();
    }
    if (!catalog || !warning.isEmpty()) {
        close();
        throw LegacyFileError(warning.isEmpty() ? kBadFile.arg(path)
                                                : QStringLiteral("The data file '%1' is damaged: %2").arg(path, warning));
    }
    for (unsigned i = 0; i < d->mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(d->mdb->catalog, i));
        if (e->object_type == MDB_TABLE) {
            const QString n = QString::fromUtf8(e->object_name);
            d->tables.insert(n.toLower(), n);
        }
    }
}

void LegacyFile::close()
{
    if (d->mdb) mdb_close(d->mdb);
    d->mdb = nullptr;
    d->tables.clear();
}

bool LegacyFile::isOpen() const { return d->mdb != nullptr; }
bool LegacyFile::hasTable(const QString& table) const { return d->tables.contains(table.toLower()); }

qint64 LegacyFile::rowCount(const QString& table)
{
    MdbTableDef* t = d->table(table);
    const qint64 n = t->num_rows;
    mdb_free_tabledef(t);
    return n;
}

namespace {
// The values of the row libmdb has just fetched, each checked to lie inside that row before
// it is read. False (with the reason) for a row whose values are not where it says.
bool readRow(MdbHandle* mdb, MdbTableDef* t, const QVector<MdbColumn*>& cols, QVector<LegacyValue>& values, QString* why)
{
    // The row just fetched is the one before the table's current row, on the page in pg_buf.
    int rowStart = 0;
    size_t rowLen = 0;
    const qint64 pageSize = mdb->fmt->pg_size;
    if (t->cur_row == 0 || mdb_find_row(mdb, int(t->cur_row) - 1, &rowStart, &rowLen) != 0) {
        *why = QStringLiteral("a row lies outside its page");
        return false;
    }
    rowStart &= 0x1fff;
    const qint64 rowEnd = qint64(rowStart) + qint64(rowLen);
    if (rowEnd > pageSize || pageSize > MDB_PGSIZE) {
        *why = QStringLiteral("a row lies outside its page");
        return false;
    }
    for (int i = 0; i < cols.size(); ++i) {
        MdbColumn* c = cols[i];
        LegacyValue& v = values[i];
        v = LegacyValue();
        if (c->col_type == MDB_BOOL) {
            v.kind = LegacyValue::Text;
            v.text = c->cur_value_len ? QStringLiteral("False") : QStringLiteral("True");
            continue;
        }
        const int len = c->cur_value_len;
        const int start = c->cur_value_start;
        const bool isText = c->col_type == MDB_TEXT || c->col_type == MDB_MEMO;
        if (len == 0) {
            // An empty text and a null read alike here; texts read through NullToEmpty anyway.
            if (isText && c->cur_value_start) { v.kind = LegacyValue::Text; }
            continue;
        }
        if (len < 0 || start < rowStart || qint64(start) + len > rowEnd || len < leastBytes(c->col_type)) {
            *why = QStringLiteral("the value of column %1 lies outside its row").arg(QString::fromUtf8(c->name));
            return false;
        }
        const unsigned char* p = mdb->pg_buf + start;
        const auto notA = [&](const char* what) {
            *why = QStringLiteral("the value of column %1 is not %2").arg(QString::fromUtf8(c->name), QLatin1String(what));
            return false;
        };
        switch (c->col_type) {
        case MDB_BYTE: v.kind = LegacyValue::Number; v.number = p[0]; break;
        case MDB_INT: v.kind = LegacyValue::Number; v.number = qint16(le(p, 2)); break;
        case MDB_LONGINT: v.kind = LegacyValue::Number; v.number = qint32(le(p, 4)); break;
        case MDB_FLOAT: {
            float f;
            std::memcpy(&f, p, 4);
            if (!std::isfinite(f)) return notA("a number");
            v.kind = LegacyValue::Number;
            v.number = f;
            break;
        }
        case MDB_DOUBLE:
            v.kind = LegacyValue::Number;
            v.number = leDouble(p);
            if (!std::isfinite(v.number)) return notA("a number");
            break;
        case MDB_MONEY: v.kind = LegacyValue::Amount; v.amount = Money::fromRaw(le(p, 8)); break;
        case MDB_DATETIME: {
            // The file's dates lie between 1-1-100 and 31-12-9999.
            const double d = leDouble(p);
            if (!(d >= -657434.0 && d < 2958466.0)) return notA("a date");
            v.kind = LegacyValue::DateTime;
            fromOleDate(d, &v.date, &v.seconds);
            break;
        }
        case MDB_TEXT: v.kind = LegacyValue::Text; v.text = jetText(p, len); break;
        case MDB_MEMO:
            v.kind = LegacyValue::Text;
            if (!readMemo(mdb, p, len, &v.text)) {
                *why = QStringLiteral("the memo of column %1 cannot be read whole").arg(QString::fromUtf8(c->name));
                return false;
            }
            break;
        default: {
            char* s = mdb_col_to_string(mdb, mdb->pg_buf, start, c->col_type, len);
            v.kind = LegacyValue::Text;
            v.text = QString::fromUtf8(s);
            g_free(s);
            if (c->col_type == MDB_NUMERIC) {
                bool ok = false;
                const double n = v.text.toDouble(&ok);
                if (ok) {
                    if (const auto m = Money::fromText(v.text)) { v.kind = LegacyValue::Amount; v.amount = *m; }
                    else { v.kind = LegacyValue::Number; v.number = n; }
                }
            }
            break;
        }
        }
    }
    return true;
}
}

void LegacyFile::forEachRow(const QString& table, const std::function<void(const LegacyRow&)>& fn)
{
    MdbTableDef* t = d->table(table);
    struct Free { MdbTableDef* t; ~Free() { mdb_free_tabledef(t); } } guard{t};
    QHash<QString, int> index, exact;
    QVector<MdbColumn*> cols;
    for (unsigned i = 0; i < t->num_cols; ++i) {
        auto* c = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
        index.insert(QString::fromUtf8(c->name).toLower(), int(i));
        exact.insert(QString::fromUtf8(c->name), int(i));
        cols << c;
    }
    QVector<LegacyValue> values(cols.size());
    const QString name = table;
    LegacyRow row(&name, &index, &exact, &values);
    MdbHandle* mdb = d->mdb;
    const qint64 counted = t->num_rows;
    qint64 read = 0;
    mdb_rewind_table(t);
    // Rows are fetched a batch at a time under the watch for libmdb's warnings, and handed
    // on after it; a table is read whole, and only as many rows as it counts.
    constexpr int kBatch = 256;
    QVector<QVector<LegacyValue>> batch(kBatch, QVector<LegacyValue>(cols.size()));
    for (bool more = true; more;) {
        int fetched = 0;
        QString why, warning;
        {
            MdbWarnings w;
            while (fetched < kBatch) {
                if (!mdb_fetch_row(t)) { more = false; break; }
                if (read + fetched >= counted) {
                    why = QStringLiteral("%1 rows are counted, more could be read").arg(counted);
                    break;
                }
                if (!readRow(mdb, t, cols, batch[fetched], &why)) break;
                ++fetched;
            }
            warning = w.finish();
        }
        if (!warning.isEmpty()) throw LegacyFileError(damaged(table, warning));
        if (!why.isEmpty()) throw LegacyFileError(damaged(table, why));
        for (int i = 0; i < fetched; ++i) {
            values.swap(batch[i]);
            ++read;
            fn(row);
        }
    }
    if (read != counted)
        throw LegacyFileError(damaged(table, QStringLiteral("%1 rows are counted, %2 could be read").arg(counted).arg(read)));
}
