#include <glib.h>
#include <mdbtools.h>
#include "dbconv/legacyfile.h"
#include <QFile>
#include <cstring>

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
    const qint32 created = qint32(leDouble(b + 0x72));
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
        MdbTableDef* t = mdb_read_table_by_name(mdb, n.data(), MDB_TABLE);
        if (!t || !mdb_read_columns(t)) {
            if (t) mdb_free_tabledef(t);
            throw LegacyFileError(QStringLiteral("The table '%1' cannot be read.").arg(name));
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
    d->mdb = mdb_open(p.constData(), MDB_NOFLAGS);
    if (!d->mdb) throw LegacyFileError(kBadFile.arg(path));
    if (!mdb_read_catalog(d->mdb, MDB_TABLE)) {
        close();
        throw LegacyFileError(kBadFile.arg(path));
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
    mdb_rewind_table(t);
    while (mdb_fetch_row(t)) {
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
            const unsigned char* p = mdb->pg_buf + start;
            switch (c->col_type) {
            case MDB_BYTE: v.kind = LegacyValue::Number; v.number = p[0]; break;
            case MDB_INT: v.kind = LegacyValue::Number; v.number = qint16(le(p, 2)); break;
            case MDB_LONGINT: v.kind = LegacyValue::Number; v.number = qint32(le(p, 4)); break;
            case MDB_FLOAT: { float f; std::memcpy(&f, p, 4); v.kind = LegacyValue::Number; v.number = f; break; }
            case MDB_DOUBLE: v.kind = LegacyValue::Number; v.number = leDouble(p); break;
            case MDB_MONEY: v.kind = LegacyValue::Amount; v.amount = Money::fromRaw(le(p, 8)); break;
            case MDB_DATETIME: v.kind = LegacyValue::DateTime; fromOleDate(leDouble(p), &v.date, &v.seconds); break;
            case MDB_TEXT: v.kind = LegacyValue::Text; v.text = jetText(p, len); break;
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
        fn(row);
    }
}
