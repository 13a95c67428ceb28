#include "dbconv/convert.h"
#include "core/catalog.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/logs.h"
#include "core/numbering.h"
#include "core/prompts.h"
#include "core/sqltext.h"
#include "customers/custrecord.h"
#include "dbconv/legacyfile.h"
#include "schedule/customertotals.h"
#include "schedule/rebuild.h"
#include "schedule/rebuild_db.h"
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace {
const QString S(const char* s) { return QString::fromLatin1(s); }
QVariant nullDate() { return QVariant(QMetaType::fromType<QDate>()); }

// The value forms of the import ----------------------------------------------------------

// An amount's exact SQL text, as Money::toSql writes it ("-1234.5678"), in one allocation.
QString sqlAmount(Money m)
{
    const int64_t raw = m.raw();
    uint64_t u = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    char16_t buf[32];
    int pos = 32;
    for (int i = 0; i < 4; ++i, u /= 10) buf[--pos] = char16_t(u'0' + u % 10);
    buf[--pos] = u'.';
    do {
        buf[--pos] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u);
    if (raw < 0) buf[--pos] = u'-';
    return QString(reinterpret_cast<const QChar*>(buf + pos), 32 - pos);
}

QString dayText(const QDate& d) { return d.toString(S("dd-MM-yyyy")); }

QString plainText(const LegacyValue& v)
{
    switch (v.kind) {
    case LegacyValue::Null: return QString();
    case LegacyValue::Text: return v.text;
    case LegacyValue::Amount: {
        QString s = sqlAmount(v.amount);
        while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) s.chop(1);
        return s;
    }
    case LegacyValue::Number: return QString::number(v.number, 'g', 15);
    case LegacyValue::DateTime:
        if (!v.date.isValid()) return QString();
        return v.seconds == 0 ? dayText(v.date)
                              : dayText(v.date) + QLatin1Char(' ') +
                                    QTime::fromMSecsSinceStartOfDay(v.seconds * 1000).toString(S("hh:mm:ss"));
    }
    return QString();
}

Money amountOf(const LegacyValue& v, const char* column)
{
    switch (v.kind) {
    case LegacyValue::Null: return Money();
    case LegacyValue::Amount: return v.amount;
    case LegacyValue::Number: return Money::fromDouble(v.number);
    case LegacyValue::Text: {
        if (v.text.trimmed().isEmpty()) return Money();
        if (const auto m = Money::parse(v.text.trimmed())) return *m;
        break;
    }
    case LegacyValue::DateTime: break;
    }
    throw SqlValueError(QStringLiteral("%1: \"%2\" is not a number").arg(S(column), plainText(v)));
}

QVariant dateOf(const LegacyValue& v, const char* column, bool withTime)
{
    if (v.kind == LegacyValue::Null) return nullDate();
    if (v.kind == LegacyValue::DateTime) {
        if (v.date.year() < 1901) return nullDate(); // as below
        if (!withTime) return v.date;
        return QDateTime(v.date, QTime::fromMSecsSinceStartOfDay(v.seconds * 1000), Qt::UTC);
    }
    QDateTime dt;
    if (v.kind == LegacyValue::Text) {
        if (v.text.trimmed().isEmpty()) return nullDate();
        const auto d = ParseDateTime(v.text);
        if (!d) throw SqlValueError(QStringLiteral("%1: \"%2\" is not a date").arg(S(column), v.text));
        dt = *d;
    } else {
        throw SqlValueError(QStringLiteral("%1: \"%2\" is not a date").arg(S(column), plainText(v)));
    }
    // The old system's empty dates (before 1901) stay empty; every real date is kept.
    if (dt.date().year() < 1901) return nullDate();
    if (withTime) return dt;
    return dt.date();
}

// One run's keys: legacy key -> key in the database, kept distinct. Maps made on one pool
// of taken keys also keep apart from each other.
class KeyMap {
public:
    KeyMap() : taken_(&own_) {}
    explicit KeyMap(QSet<QString>* pool) : taken_(pool) {}
    KeyMap(const KeyMap&) = delete;
    KeyMap& operator=(const KeyMap&) = delete;
    void setTaken(QSet<QString> taken) { *taken_ = std::move(taken); }
    // Room for that many more legacy keys.
    void reserve(qint64 n)
    {
        map_.reserve(map_.size() + n);
        taken_->reserve(taken_->size() + n);
    }
    // Clear Data keeps the legacy key, otherwise the company code takes its first character's
    // place; a key that is taken already (another company's, or an earlier legacy key's)
    // gets the company code in front of the whole legacy key instead.
    QString map(const QString& comp, bool clearData, const QString& legacy, const char* what,
                const QString& preferred = QString())
    {
        const auto it = map_.constFind(legacy);
        if (it != map_.constEnd()) return it.value();
        if (legacy.isEmpty()) {
            if (clearData) return legacy;
            throw SqlValueError(QStringLiteral("%1: an empty legacy key cannot be re-prefixed").arg(S(what)));
        }
        QString key = !preferred.isEmpty() ? preferred : clearData ? legacy : comp + legacy.mid(1);
        if (taken_->contains(key)) key = comp + legacy;
        for (int n = 2; taken_->contains(key); ++n) key = comp + legacy + QLatin1Char('-') + QString::number(n);
        taken_->insert(key);
        map_.insert(legacy, key);
        return key;
    }
    QString find(const QString& legacy) const { return map_.value(legacy); }
private:
    QHash<QString, QString> map_;
    QSet<QString> own_;
    QSet<QString>* taken_;
};

// Prompts answered with their default button and shown to nobody while it lives.
class QuietPrompts {
public:
    QuietPrompts()
        : previous_(SetPromptHandler([](const PromptRequest& r) { return PromptReply{DefaultResultOf(r.style), {}, true}; }))
    {
    }
    ~QuietPrompts() { SetPromptHandler(previous_); }
    QuietPrompts(const QuietPrompts&) = delete;
    QuietPrompts& operator=(const QuietPrompts&) = delete;
private:
    PromptHandler previous_;
};

// Column lists: the target column and how its value comes from the legacy row.
enum class F { Text, Amount, QAmount, Count, Date, DateTime, Empty, Zero, Null, Comp };
struct Map { const char* target; F form; const char* legacy; };

// The forms whose value is the same on every row.
bool constantForm(F f) { return f == F::Empty || f == F::Zero || f == F::Null || f == F::Comp; }

// The value of a form, of the legacy value (none for a constant form).
QVariant formValue(const LegacyValue* v, const Map& m, const QString& comp)
{
    switch (m.form) {
    case F::Text: return plainText(*v);
    case F::Amount: return QVariant::fromValue(amountOf(*v, m.legacy));
    case F::QAmount: return amountOf(*v, m.legacy).toDisplay();
    case F::Count: return qint64(amountOf(*v, m.legacy).roundHalfAway(0).raw() / 10000);
    case F::Date: return dateOf(*v, m.legacy, false);
    case F::DateTime: return dateOf(*v, m.legacy, true);
    case F::Empty: return QString();
    case F::Zero: return 0;
    case F::Null: return nullDate();
    case F::Comp: return comp;
    }
    return QVariant();
}

// The run --------------------------------------------------------------------------------

class Run {
public:
    Run(const LegacyImportOptions& o, const LegacyImportProgress& p) : opt(o), prog(p), comp(o.compCode) {}
    void caption(const QString& c) { cap = c; if (prog.caption) prog.caption(c); }
    void step(int n) { if (prog.step) prog.step(n); }
    void rowsMax(int n) { if (prog.rowsMax) prog.rowsMax(n); }
    void rows(int n) { if (prog.rows) prog.rows(n); }

    void import();
    void rebuild(LegacyImportOutcome& out);

    const LegacyImportOptions& opt;
    const LegacyImportProgress& prog;
    QString comp;
    QString cap;
    LegacyFile file;
    QString interestWord;
    // A customer's and a loan's code key their own counters in NumberMast: customer, loan
    // and other counter keys come from one pool, so no two of them are one NumberMast row.
    QSet<QString> counterKeys;
    KeyMap custKeys{&counterKeys}, loanKeys{&counterKeys}, otherKeys{&counterKeys};
    KeyMap payKeys, receiptKeys;

private:
    QSqlDatabase db() const { return Db::handle(Conn2()); }
    void clear();
    void codeTable(int p1, const QString& table, const QString& code, const QString& desc, const QString& cap);
    void company();
    void counters();
    void expenses();
    void customers();
    void loans();
    void payments();
    void referrers();
    void schedules();
    // A prepared INSERT of the columns, each value converted to its column's type. With
    // rows > 1 the rows are sent that many to a statement; flush() sends the rest. Values
    // are bound by name (":v<n>", n counting the values of the statement), each name made
    // once; a fixed column's value is bound once and stays for every row.
    struct Insert {
        QSqlQuery q;
        QList<const ColumnDef*> cols;
        QString table;
        int rows = 1;
        QSqlQuery multi;
        QStringList names;
        QVector<bool> fixed;
        QVariantList last; // the value each name holds: bound again only when it changes
        int pendingRows = 0;
    };
    Insert prepareInsert(const QString& table, const QStringList& columns, bool batched = false);
    // The value of a column of the row being filled, in its bound form; endRow() sends it.
    void put(Insert& ins, int col, const QVariant& value);
    void endRow(Insert& ins);
    void fix(Insert& ins, int col, const QVariant& value);
    void exec(Insert& ins, const QVariantList& values);
    void flush(Insert& ins);
    template <size_t N, class Own>
    void mappedRow(Insert& ins, const Map (&map)[N], const QVector<int>& own, QVector<int>& src, const LegacyRow& r,
                   Own&& ownValue);
    template <size_t N> void fixConstants(Insert& ins, const Map (&map)[N], const QVector<int>& own);
    // keys: the map that gets a key for each row of the table, given room for them.
    template <class Fn> void perRow(int p1, const QString& table, Fn&& fn, KeyMap* keys = nullptr);
    QString custKey(const LegacyValue& v) { return custKeys.map(comp, opt.clearData, plainText(v), "CustID"); }
    QString loanKey(const LegacyValue& v) { return loanKeys.map(comp, opt.clearData, plainText(v), "LoanID"); }
    QString payKey(const QString& legacy);
    QSet<QString> existing(const QString& sql, const QVariantList& binds = {});
};

QVariant bound(const ColumnDef* c, const QVariant& v, const QString& table)
{
    if (v.metaType() == QMetaType::fromType<Money>()) {
        const Money m = v.value<Money>();
        switch (c->type) {
        case ColType::Int: case ColType::BigInt: case ColType::Bit: return qint64(m.roundHalfAway(0).raw() / 10000);
        case ColType::Float: return m.toDouble();
        default: return sqlAmount(m);
        }
    }
    const auto where = [&] { return table + QLatin1Char('.') + c->name; };
    const bool isDate = v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime;
    switch (c->type) {
    case ColType::Text:
    case ColType::Memo:
        if (isDate) return v.isNull() ? QVariant(QString()) : QVariant(v.toDate().toString(S("dd-MM-yyyy")));
        return v.isNull() ? QVariant(QString()) : QVariant(v.toString());
    case ColType::DateTime:
        if (isDate) {
            if (v.isNull()) return v;
            if (v.metaType().id() == QMetaType::QDate) return v;
            return v.toDateTime().toString(S("yyyy-MM-dd hh:mm:ss"));
        }
        if (v.toString().isEmpty()) return nullDate();
        if (const auto d = ParseDate(v.toString())) return *d;
        throw SqlValueError(QStringLiteral("%1: \"%2\" is not a date").arg(where(), v.toString()));
    case ColType::Int:
    case ColType::BigInt:
    case ColType::Bit: {
        const QString t = v.toString().trimmed();
        if (t.isEmpty()) return 0;
        const auto m = Money::fromText(QString(t).remove(QLatin1Char(',')));
        if (!m) throw SqlValueError(QStringLiteral("%1: \"%2\" is not a number").arg(where(), t));
        return qint64(m->roundHalfAway(0).raw() / 10000);
    }
    case ColType::Money:
    case ColType::Decimal: {
        const QString t = v.toString().trimmed();
        if (t.isEmpty()) return sqlAmount(Money());
        const auto m = Money::fromText(QString(t).remove(QLatin1Char(',')));
        if (!m) throw SqlValueError(QStringLiteral("%1: \"%2\" is not a number").arg(where(), t));
        return sqlAmount(*m);
    }
    case ColType::Float: {
        const QString t = v.toString().trimmed();
        if (t.isEmpty()) return 0.0;
        bool ok = false;
        const double d = QString(t).remove(QLatin1Char(',')).toDouble(&ok);
        if (!ok) throw SqlValueError(QStringLiteral("%1: \"%2\" is not a number").arg(where(), t));
        return d;
    }
    case ColType::Blob: break;
    }
    return v;
}

// bound(c, formValue(&v, m, comp)) without the round trips of the common column types.
QVariant storedValue(const ColumnDef* c, const Map& m, const LegacyValue& v, const QString& comp, const QString& table)
{
    const bool text = c->type == ColType::Text || c->type == ColType::Memo;
    switch (m.form) {
    case F::Text:
        if (text) return plainText(v);
        break;
    case F::Amount: {
        const Money a = amountOf(v, m.legacy);
        switch (c->type) {
        case ColType::Int: case ColType::BigInt: case ColType::Bit: return qint64(a.roundHalfAway(0).raw() / 10000);
        case ColType::Float: return a.toDouble();
        default: return sqlAmount(a);
        }
    }
    case F::Date: {
        const QVariant d = dateOf(v, m.legacy, false);
        if (c->type == ColType::DateTime) return d;
        if (text) return d.isNull() ? QVariant(QString()) : QVariant(dayText(d.toDate()));
        return bound(c, d, table);
    }
    default: break;
    }
    return bound(c, formValue(&v, m, comp), table);
}

Run::Insert Run::prepareInsert(const QString& table, const QStringList& columns, bool batched)
{
    const TableDef* t = Catalog::instance().table(table);
    if (!t) throw DbError(QStringLiteral("Unknown table %1").arg(table));
    Insert ins;
    ins.q = QSqlQuery(db());
    ins.table = table;
    for (const QString& c : columns) {
        const ColumnDef* cd = t->column(c);
        if (!cd) throw DbError(QStringLiteral("Unknown column %1.%2").arg(table, c));
        ins.cols << cd;
    }
    const int n = int(columns.size());
    ins.fixed.fill(false, n);
    if (batched) {
        // Within the smallest limit of bound values a statement may carry.
        constexpr int kMaxBinds = 999, kMaxRows = 50;
        ins.rows = qBound(1, kMaxBinds / qMax(1, n), kMaxRows);
    }
    ins.names.reserve(ins.rows * n);
    ins.last.resize(ins.rows * n);
    for (int k = 0; k < ins.rows * n; ++k) ins.names << S(":v") + QString::number(k);
    const QString head = S("INSERT INTO ") + table + S(" (") + columns.join(QLatin1Char(',')) + S(") VALUES ");
    const auto rowMarks = [&](int row) {
        return S("(") + QStringList(ins.names.mid(row * n, n)).join(QLatin1Char(',')) + S(")");
    };
    if (!ins.q.prepare(head + rowMarks(0))) throw DbError(ins.q.lastError().text());
    if (ins.rows > 1) {
        QString multi = head;
        for (int r = 0; r < ins.rows; ++r) multi += (r ? S(",") : QString()) + rowMarks(r);
        ins.multi = QSqlQuery(db());
        if (!ins.multi.prepare(multi)) throw DbError(ins.multi.lastError().text());
    }
    return ins;
}

// Whether two values bind alike: of one type, and equal (a null text is not an empty one).
bool bindsAlike(const QVariant& a, const QVariant& b)
{
    if (a.metaType() != b.metaType()) return false;
    switch (a.typeId()) {
    case QMetaType::QString: {
        const QString& x = *static_cast<const QString*>(a.constData());
        const QString& y = *static_cast<const QString*>(b.constData());
        return x.isNull() == y.isNull() && x == y;
    }
    case QMetaType::QDate: return *static_cast<const QDate*>(a.constData()) == *static_cast<const QDate*>(b.constData());
    case QMetaType::LongLong: return *static_cast<const qlonglong*>(a.constData()) == *static_cast<const qlonglong*>(b.constData());
    case QMetaType::Int: return *static_cast<const int*>(a.constData()) == *static_cast<const int*>(b.constData());
    default: return false;
    }
}

void Run::put(Insert& ins, int col, const QVariant& value)
{
    const int k = ins.rows <= 1 ? col : ins.pendingRows * int(ins.cols.size()) + col;
    QVariant& last = ins.last[k];
    if (bindsAlike(last, value)) return;
    last = value;
    (ins.rows <= 1 ? ins.q : ins.multi).bindValue(ins.names.at(k), value);
}

void Run::endRow(Insert& ins)
{
    if (ins.rows <= 1) {
        if (!ins.q.exec()) throw DbError(ins.q.lastError().text());
        return;
    }
    if (++ins.pendingRows < ins.rows) return;
    ins.pendingRows = 0;
    if (!ins.multi.exec()) throw DbError(ins.multi.lastError().text());
}

void Run::fix(Insert& ins, int col, const QVariant& value)
{
    ins.fixed[col] = true;
    const int n = int(ins.cols.size());
    ins.q.bindValue(ins.names.at(col), value);
    if (ins.rows > 1)
        for (int r = 0; r < ins.rows; ++r) ins.multi.bindValue(ins.names.at(r * n + col), value);
}

void Run::exec(Insert& ins, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i) put(ins, i, bound(ins.cols.at(i), values.at(i), ins.table));
    endRow(ins);
}

void Run::flush(Insert& ins)
{
    // The rows bound to the many-row statement so far go one by one.
    const int n = int(ins.cols.size());
    for (int r = 0; r < ins.pendingRows; ++r) {
        for (int i = 0; i < n; ++i)
            if (!ins.fixed.at(i)) ins.q.bindValue(ins.names.at(i), ins.multi.boundValue(ins.names.at(r * n + i)));
        if (!ins.q.exec()) throw DbError(ins.q.lastError().text());
    }
    ins.pendingRows = 0;
}

template <size_t N, class Own>
void Run::mappedRow(Insert& ins, const Map (&map)[N], const QVector<int>& own, QVector<int>& src, const LegacyRow& r,
                    Own&& ownValue)
{
    // The legacy columns are found on the first row, in the order the values are made.
    for (int i = 0; i < int(N); ++i) {
        if (ins.fixed.at(i)) continue;
        const ColumnDef* c = ins.cols.at(i);
        if (own.at(i) >= 0) {
            put(ins, i, bound(c, ownValue(own.at(i)), ins.table));
            continue;
        }
        if (src[i] < 0) src[i] = r.indexOf(map[i].legacy);
        put(ins, i, storedValue(c, map[i], r.at(src[i]), comp, ins.table));
    }
    endRow(ins);
}

template <size_t N> void Run::fixConstants(Insert& ins, const Map (&map)[N], const QVector<int>& own)
{
    for (int i = 0; i < int(N); ++i)
        if (own.at(i) < 0 && constantForm(map[i].form))
            fix(ins, i, bound(ins.cols.at(i), formValue(nullptr, map[i], comp), ins.table));
}

template <class Fn> void Run::perRow(int p1, const QString& table, Fn&& fn, KeyMap* keys)
{
    rows(0);
    caption(S("DB Connection - Process ") + table);
    step(p1);
    const qint64 n = file.rowCount(table);
    rowsMax(n == 0 ? 1 : int(n));
    if (keys) keys->reserve(n);
    int counter = 0;
    file.forEachRow(table, [&](const LegacyRow& r) {
        rows(counter);
        ++counter;
        fn(r);
    });
}

QSet<QString> Run::existing(const QString& sql, const QVariantList& binds)
{
    QSet<QString> out;
    const Recordset rs = OpenQuery(sql, binds);
    for (int i = 0; i < rs.rowCount(); ++i) out.insert(rs.text(i, 0));
    return out;
}

QString Run::payKey(const QString& legacy)
{
    // A payment code made of its loan's code, "-" and a number follows its loan's key.
    const int dash = legacy.lastIndexOf(QLatin1Char('-'));
    if (dash > 0) {
        const QString loan = loanKeys.find(legacy.left(dash));
        if (!loan.isEmpty()) return payKeys.map(comp, opt.clearData, legacy, "PayID", loan + legacy.mid(dash));
    }
    return payKeys.map(comp, opt.clearData, legacy, "PayID");
}

// Clear Data: the chosen company's rows of the business tables; code tables are shared and
// stay. Rows kept by loan or customer code go first, while their loans and customers are
// still there to name them.
const char* const kClearTables[] = {
    "CashBookCat", "CollectInfoMast", "CompMast", "CustMast", "CustRaceMast", "LoanGroupMast", "LoanMast",
    "LoanTypeMast", "NumberMast", "PaymentMast", "PersonalExp", "RefererMast", "SchMast", "AdvertiseMast",
    "AppHist", "AppMast", "AppMastLink", "ChargeMast", "CheckListTrans", "ChqMast", "DocumentMast",
    "DrawDownMast", "FollowUpMast", "LoanCollateral", "MasterReport", "MonthlyMast", "MRTAMast", "OwnerMast",
    "PaymentList", "SchMast2", "SupplierMast", "SupplierTrans", "YearlyLoanMast"};

void Run::clear()
{
    const QString loansOf = S("SELECT LoanID FROM LoanMast WHERE CompCode=?");
    const QString custsOf = S("SELECT CustID FROM CustMast WHERE CompCode=?");
    QStringList byCompany;
    for (const char* n : kClearTables) {
        const QString table = S(n);
        const TableDef* t = Catalog::instance().table(table);
        if (!t || !TableExists(table)) continue;
        if (table == QLatin1String("NumberMast")) {
            Exec(S("DELETE FROM NumberMast WHERE CustID IN (") + loansOf + S(") OR CustID IN (") + custsOf +
                     S(") OR CustID=? OR CustID LIKE ? ESCAPE '!'"),
                 {comp, comp, comp, LikeEscape(comp + QLatin1Char('#')) + QLatin1Char('%')});
        } else if (t->column(S("CompCode"))) {
            byCompany << table;
        } else if (t->column(S("LoanID"))) {
            Exec(S("DELETE FROM ") + table + S(" WHERE LoanID IN (") + loansOf + S(")"), {comp});
        } else if (t->column(S("CustID"))) {
            Exec(S("DELETE FROM ") + table + S(" WHERE CustID IN (") + custsOf + S(")"), {comp});
        }
    }
    for (const QString& table : byCompany) Exec(S("DELETE FROM ") + table + S(" WHERE CompCode=?"), {comp});
}

void Run::codeTable(int p1, const QString& table, const QString& code, const QString& desc, const QString& c)
{
    rows(0);
    caption(c);
    step(p1);
    QSet<QString> have = existing(S("SELECT ") + code + S(" FROM ") + table);
    Insert ins = prepareInsert(table, {code, desc});
    file.forEachRow(table, [&](const LegacyRow& r) {
        const QString k = plainText(r.value(code));
        const QString d = plainText(r.value(desc));
        if (have.contains(k)) return;
        have.insert(k);
        exec(ins, {k, d});
    });
}

void Run::company()
{
    rows(0);
    caption(S("DB Connection - Process CompMast"));
    step(3);
    Insert ins = prepareInsert(S("CompMast"), {S("CompCode"), S("CompDesc"), S("AreaCode"), S("Address"), S("PersonInCharge"),
        S("Tel1"), S("Tel2"), S("Fax"), S("HP1"), S("HP2"), S("CashInHand"), S("CashInBank"), S("CompNo"),
        S("LicenseNo"), S("email"), S("CompanyType"), S("ICNo"), S("YarelReceiptNo"), S("AMLA"), S("AMLACheckIC"),
        S("AMLALoan"), S("AMLAPayment"), S("AMLAWarning"), S("AMLAOfficer"), S("DisableSTR")});
    file.forEachRow(S("CompMast"), [&](const LegacyRow& r) {
        for (const char* c : {"CompCode", "CompDesc", "Address", "PersonIncharge", "Tel1", "Fax", "HP1", "Tel2",
                              "CompNo", "LicenseNo", "HP2", "AreaCode"})
            (void)r[c];
        // The typed company gets the file's company row when it has none of its own.
        if (CompanyCodeExists(comp)) return;
        exec(ins, {comp, plainText(r["CompDesc"]), comp, plainText(r["Address"]), plainText(r["PersonIncharge"]),
                   plainText(r["Tel1"]), QString(), plainText(r["Fax"]), plainText(r["HP1"]), plainText(r["Tel2"]),
                   0, 0, plainText(r["CompNo"]), plainText(r["LicenseNo"]), plainText(r["HP2"]),
                   plainText(r["AreaCode"]), QString(), S("0"), S("1"), S("1"), 3000, 3000, S("0"), QString(), S("0")});
    });
}

void Run::counters()
{
    QSet<QString> have = existing(S("SELECT CustID FROM NumberMast"));
    Insert ins = prepareInsert(S("NumberMast"), {S("LoanNo"), S("PaymentNo"), S("CustID")});
    QSqlQuery upd(db());
    if (!upd.prepare(S("UPDATE NumberMast SET LoanNo=?, PaymentNo=? WHERE CustID=?"))) throw DbError(upd.lastError().text());
    perRow(9, S("NumberMast"), [&](const LegacyRow& r) {
        const QString legacy = plainText(r["CustID"]);
        QString key;
        if (legacy == QLatin1String("R")) key = comp + S("#R");
        else if (legacy == QLatin1String("C")) key = opt.clearData ? S("C") : comp;
        else {
            // A customer's or a loan's counter follows that customer's or loan's key.
            key = custKeys.find(legacy);
            if (key.isEmpty()) key = loanKeys.find(legacy);
            if (key.isEmpty()) key = otherKeys.map(comp, opt.clearData, legacy, "NumberMast.CustID");
        }
        const QVariantList v = {plainText(r["LoanNo"]), plainText(r["PaymentNo"]), key};
        if (have.contains(key)) {
            for (int i = 0; i < 3; ++i) upd.bindValue(i, v.at(i));
            if (!upd.exec()) throw DbError(upd.lastError().text());
        } else {
            exec(ins, v);
            have.insert(key);
        }
    });
}

void Run::expenses()
{
    Insert ins = prepareInsert(S("PersonalExp"), {S("CompCode"), S("UserID"), S("TrxDate"), S("TrxDesc"), S("DebitAmt"),
        S("CreditAmt"), S("CreatedDate"), S("ModifiedDate"), S("ModifiedBy"), S("CBCat"), S("Bank"), S("ChqNo")}, true);
    perRow(11, S("PersonalExp"), [&](const LegacyRow& r) {
        exec(ins, {comp, plainText(r["UserID"]), dateOf(r["TrxDate"], "TrxDate", false), plainText(r["TrxDesc"]),
                   sqlAmount(amountOf(r["DebitAmt"], "DebitAmt")), sqlAmount(amountOf(r["CreditAmt"], "CreditAmt")),
                   dateOf(r["CreatedDate"], "CreatedDate", true), dateOf(r["ModifiedDate"], "ModifiedDate", true),
                   plainText(r["ModifiedBy"]), plainText(r["CBCat"]), plainText(r["Bank"]), plainText(r["ChqNo"])});
    });
    flush(ins);
}

QString mergeAddress(const LegacyRow& r, const char* const parts[6])
{
    QString m = plainText(r[parts[0]]);
    for (int i = 1; i < 6; ++i) {
        const QString p = plainText(r[parts[i]]);
        if (p.isEmpty()) continue;
        if (!m.isEmpty()) m += i == 4 ? S(" ") : S("\r\n");
        m += p;
    }
    return m;
}


QString protectedPin(const LegacyValue& v)
{
    QString err;
    const auto pin = ProtectPin(plainText(v), QString(), &err);
    if (!pin) throw DbError(err);
    return *pin;
}

const Map kCustMap[] = {
    {"CustID", F::Text, "CustID"}, {"CompCode", F::Comp, nullptr}, {"TrxDate", F::Date, "TrxDate"},
    {"CustName", F::Text, "CustName"}, {"CustNickName", F::Text, "CustNickName"}, {"CustNIC", F::Text, "CustNIC"},
    {"CustOIC", F::Text, "CustOIC"}, {"CustOthIC", F::Text, "CustOthIC"}, {"CustGender", F::Text, "CustGender"},
    {"CustRace", F::Text, "CustRace"}, {"AreaCode", F::Text, "CompCatCode"}, {"TotLoan", F::Amount, "TotLoan"},
    {"TotLoanBal", F::Amount, "TotLoanBal"}, {"CustAdd1", F::Text, nullptr}, {"CustAdd2", F::Empty, nullptr},
    {"CustAdd3", F::Empty, nullptr}, {"CustPostCode", F::Empty, nullptr}, {"CustState", F::Empty, nullptr},
    {"CustCity", F::Empty, nullptr}, {"CustTel1", F::Text, "CustTel1"}, {"CustTel2", F::Text, "CustTel2"},
    {"CustFax", F::Text, "CustFax"}, {"CustHP1", F::Text, "CustHP1"}, {"CustHP2", F::Text, "CustHP2"},
    {"CustStatus", F::Text, "CustStatus"}, {"CustComp", F::Text, "CustComp"}, {"CustCompBiz", F::Text, "CustCompBiz"},
    {"CustCompPos", F::Text, "CustCompPos"}, {"CustCompIncome", F::Amount, "CustCompIncome"},
    {"CustCompAdd1", F::Text, nullptr}, {"CustCompAdd2", F::Empty, nullptr}, {"CustCompAdd3", F::Empty, nullptr},
    {"CustCompPostCode", F::Empty, nullptr}, {"CustCompTel1", F::Text, "CustCompTel1"},
    {"CustCompTel2", F::Text, "CustCompTel2"}, {"CustCompFax", F::Text, "CustCompFax"},
    {"CustCompName2", F::Empty, nullptr}, {"CustCompPos2", F::Empty, nullptr}, {"CustCompWork2", F::Empty, nullptr},
    {"CustSpouseName", F::Text, "CustSpouseName"}, {"CustSpouseNIC", F::Text, "CustSpouseNIC"},
    {"CustSpouseOIC", F::Text, "CustSpouseOIC"}, {"CustSpouseComp", F::Text, "CustSpouseComp"},
    {"CustSpouseCompBiz", F::Text, "CustSpouseCompBiz"}, {"CustSpouseCompPos", F::Text, "CustSpouseCompPos"},
    {"CustSpouseCompIncome", F::Amount, "CustSpouseCompIncome"}, {"CustSpouseCompAdd1", F::Text, nullptr},
    {"CustSpouseCompAdd2", F::Empty, nullptr}, {"CustSpouseCompAdd3", F::Empty, nullptr},
    {"CustSpouseCompPostCode", F::Empty, nullptr}, {"CustSpouseCompState", F::Empty, nullptr},
    {"CustSpouseCompCity", F::Empty, nullptr}, {"CustSpouseCompTel1", F::Text, "CustSpouseCompTel1"},
    {"CustSpouseCompFax1", F::Text, "CustSpouseCompFax1"}, {"CustSpouseHP1", F::Text, "CustSpouseHP1"},
    {"CustSpouseRace", F::Empty, nullptr}, {"CustSpouseDOB", F::Null, nullptr}, {"CustSpouseGender", F::Empty, nullptr},
    {"CustSpouseemail", F::Empty, nullptr}, {"Pic1", F::Text, "Pic1"}, {"Pic2", F::Text, "Pic2"},
    {"Pic3", F::Text, "Pic3"}, {"Pic4", F::Text, "Pic4"}, {"Pic5", F::Text, "Pic5"}, {"Pic6", F::Empty, nullptr},
    {"CustVehicleNo", F::Text, "CustVehicleNo"}, {"CustVehicleModel", F::Text, "CustVehicleModel"},
    {"CustChild", F::Count, "CustChild"}, {"UserID", F::Text, "UserID"}, {"Employer", F::Text, "Employer"},
    {"CompCatCode", F::Text, "AreaCode"}, {"OldCode", F::Text, "OldCode"}, {"DOB", F::Date, "DOB"},
    {"HouseStatus", F::Text, "HouseStatus"}, {"ATMCardNo", F::Text, "ATMCardNo"}, {"ATMPinNo", F::Text, "ATMPinNo"},
    {"BankAccNo", F::Text, "BankAccNo"}, {"BankTransferName", F::Text, "BankTransferName"},
    {"BankCagaran", F::Text, "BankCagaran"}, {"Remark", F::Text, "REMARK"}, {"TotLoanAmt2", F::Amount, "TotLoanAmt2"},
    {"JobType", F::Text, "JobType"}, {"StartWorkDate", F::Date, "StartWorkDate"},
    {"EndWorkDate", F::Date, "EndWorkDate"}, {"SalaryDate", F::Text, "SalaryDate"},
    {"TotTopUpAmt", F::Amount, "TotTopUpAmt"}, {"DateCreated", F::Date, "TrxDate"}, {"MaritalStatus", F::Empty, nullptr},
    {"WargaNegara", F::Empty, nullptr}, {"MotherName", F::Empty, nullptr}, {"CompNo", F::Text, "CompNo"},
    {"email", F::Empty, nullptr}, {"PreLanguage", F::Empty, nullptr}, {"AppID", F::Empty, nullptr},
    {"Academic", F::Empty, nullptr}, {"HouseLiving", F::Empty, nullptr}, {"CreditLimit", F::Zero, nullptr},
    {"CreditLimitType", F::Empty, nullptr}};

const char* const kCustAddr[6] = {"CustAdd1", "CustAdd2", "CustAdd3", "CustPostCode", "CustCity", "CustState"};
const char* const kEmpAddr[6] = {"CustCompAdd1", "CustCompAdd2", "CustCompAdd3", "CustCompPostCode", "CustCompCity",
                                 "CustCompState"};
const char* const kSpouseAddr[6] = {"CustSpouseCompAdd1", "CustSpouseCompAdd2", "CustSpouseCompAdd3",
                                    "CustSpouseCompPostCode", "CustSpouseCompCity", "CustSpouseCompState"};

template <size_t N> QStringList targets(const Map (&m)[N])
{
    QStringList out;
    for (const Map& x : m) out << S(x.target);
    return out;
}

// For each column of a list, its place among the columns a step fills itself (-1: none).
QVector<int> specials(const QStringList& cols, const QStringList& own)
{
    QVector<int> out;
    for (const QString& c : cols) out << int(own.indexOf(c));
    return out;
}

void Run::customers()
{
    QStringList cols = targets(kCustMap);
    Insert ins = prepareInsert(S("CustMast"), cols, true);
    const QVector<int> sp = specials(cols, {S("CustID"), S("CustAdd1"), S("CustCompAdd1"), S("CustSpouseCompAdd1"), S("ATMPinNo")});
    fixConstants(ins, kCustMap, sp);
    QVector<int> src(cols.size(), -1);
    perRow(4, S("CustMast"), [&](const LegacyRow& r) {
        mappedRow(ins, kCustMap, sp, src, r, [&](int own) -> QVariant {
            switch (own) {
            case 0: return custKey(r["CustID"]);
            case 1: return mergeAddress(r, kCustAddr);
            case 2: return mergeAddress(r, kEmpAddr);
            case 3: return mergeAddress(r, kSpouseAddr);
            default: return protectedPin(r["ATMPinNo"]);
            }
        });
    }, &custKeys);
    flush(ins);
}

const Map kLoanMap[] = {
    {"LoanID", F::Text, "LoanID"}, {"CustID", F::Text, "CustID"}, {"CompCode", F::Comp, nullptr},
    {"TrxDate", F::Date, "TrxDate"}, {"LoanAmt", F::Amount, "LoanAmt"}, {"InsRate", F::Text, "InsRate"},
    {"ProcessFee", F::Amount, "ProcessFee"}, {"PayOutAmt", F::Amount, "PayOutAmt"}, {"DepositAmt", F::Amount, "DepositAmt"},
    {"LoanTerm", F::Text, "LoanTerm"}, {"LoanTypeID", F::Text, "LoanTypeID"}, {"FirstPayment", F::Amount, "FirstPayment"},
    {"InstallmentAmt", F::Amount, "InstallmentAmt"}, {"LastPayment", F::Amount, "LastPayment"},
    {"IntType", F::Text, "IntType"}, {"LateChargePerDay", F::Text, "LateChargePerDay"},
    {"NextDueDate", F::Date, "NextDueDate"}, {"OfferDays", F::Amount, "OfferDays"},
    {"GuarantorName", F::Text, "GuarantorName"}, {"GuarantorNIC", F::Text, "GuarantorNIC"},
    {"GuarantorOIC", F::Text, "GuarantorOIC"}, {"GuarantorOthIC", F::Empty, nullptr},
    {"GuarantorRelationship", F::Text, "GuarantorRelationship"}, {"GuarantorComp", F::Text, "GuarantorComp"},
    {"GuarantorCompBiz", F::Text, "GuarantorCompBiz"}, {"GuarantorCompPos", F::Text, "GuarantorCompPos"},
    {"GuarantorCompIncome", F::Amount, "GuarantorCompIncome"}, {"GuarantorCompAdd1", F::Text, "GuarantorCompAdd1"},
    {"GuarantorCompAdd2", F::Text, "GuarantorCompAdd2"}, {"GuarantorCompAdd3", F::Text, "GuarantorCompAdd3"},
    {"GuarantorCompPostCode", F::Empty, nullptr}, {"GuarantorCompCity", F::Empty, nullptr},
    {"GuarantorCompState", F::Empty, nullptr}, {"GuarantorRace", F::Empty, nullptr}, {"GuarantorGender", F::Empty, nullptr},
    {"GuarantorCompTel1", F::Text, "GuarantorCompTel1"}, {"GuarantorCompFax1", F::Text, "GuarantorCompFax1"},
    {"GuarantorHP1", F::Text, "GuarantorHP1"}, {"GuarantorMN", F::Empty, nullptr}, {"GuarantorName2", F::Empty, nullptr},
    {"GuarantorNIC2", F::Empty, nullptr}, {"GuarantorOIC2", F::Empty, nullptr}, {"GuarantorOthIC2", F::Empty, nullptr},
    {"GuarantorRelationship2", F::Empty, nullptr}, {"GuarantorComp2", F::Empty, nullptr},
    {"GuarantorCompBiz2", F::Empty, nullptr}, {"GuarantorCompPos2", F::Empty, nullptr},
    {"GuarantorCompIncome2", F::Zero, nullptr}, {"GuarantorCompAdd12", F::Empty, nullptr},
    {"GuarantorCompAdd22", F::Empty, nullptr}, {"GuarantorCompAdd32", F::Empty, nullptr},
    {"GuarantorCompPostCode2", F::Empty, nullptr}, {"GuarantorCompCity2", F::Empty, nullptr},
    {"GuarantorCompState2", F::Empty, nullptr}, {"GuarantorRace2", F::Empty, nullptr},
    {"GuarantorGender2", F::Empty, nullptr}, {"GuarantorCompTel12", F::Empty, nullptr},
    {"GuarantorCompFax12", F::Empty, nullptr}, {"GuarantorHP12", F::Empty, nullptr}, {"GuarantorMN2", F::Empty, nullptr},
    {"SalesmanID", F::Text, "SalesmanID"}, {"SalesmanComm", F::Amount, "SalesmanComm"},
    {"AdvertiseID", F::Text, "AdvertiseID"}, {"LoanStatus", F::Text, "LoanStatus"}, {"LoanGroupID", F::Text, "LoanGroupID"},
    {"TotPay", F::Amount, "TotPay"}, {"TotInt", F::Amount, "TotInt"}, {"TotCharge", F::Amount, "TotCharge"},
    {"TotCollectorAmt", F::Amount, "TotCollectorAmt"}, {"TotDiscAmt", F::Amount, "TotDiscAmt"},
    {"LoanBal", F::Amount, "LoanBal"}, {"Bank", F::Text, nullptr}, {"BankBranch", F::Text, "BankBranch"},
    {"Memo1", F::Text, "Memo1"}, {"Memo2", F::Text, "Memo2"}, {"Memo4", F::QAmount, "Memo4"}, {"Memo5", F::Empty, nullptr},
    {"LoanPurpose", F::Text, nullptr}, {"LastPaymentNo", F::Text, "LastPaymentNo"},
    {"LastPaymentDate", F::Date, "LastPaymentDate"}, {"UserID", F::Text, "UserID"}, {"Introducer", F::Text, "Introducer"},
    {"IntroducerAmt", F::Amount, "IntroducerAmt"}, {"CloseBal", F::Amount, "CloseBal"}, {"DragLoan", F::Text, "DragLoan"},
    {"LoanDuration", F::Date, "LoanDuration"}, {"OldLoanCode", F::Text, "OldLoanCode"},
    {"AgreementNo", F::Text, "AgreementNo"}, {"AgreementPrint", F::Text, "AgreementPrint"},
    {"NumberToText", F::Text, "NumberToText"}, {"BankBook", F::Text, "BankBook"}, {"ATMCardNo", F::Text, "ATMCardNo"},
    {"ATMPinNo", F::Text, "ATMPinNo"}, {"NextCall", F::Date, "NextCall"}, {"LoanAmt2", F::Amount, "LoanAmt2"},
    {"SchChanged", F::Text, "SchChanged"}, {"TopUpAmt", F::Amount, "TopUpAmt"}, {"LoanType", F::Text, nullptr},
    {"DragIntType", F::Empty, nullptr}, {"StampingDate", F::Date, nullptr}, {"Pic1", F::Empty, nullptr},
    {"Pic2", F::Empty, nullptr}, {"DateCreated", F::Date, "TrxDate"}, {"CollateralID", F::Empty, nullptr},
    {"LoanTerm2", F::Zero, nullptr}, {"InstallmentAmt2", F::Zero, nullptr}, {"LastPayment2", F::Zero, nullptr},
    {"PayOutAmt2", F::Zero, nullptr}, {"InsRate2", F::Zero, nullptr}, {"TermInt", F::Zero, nullptr},
    {"OathsAmt", F::Zero, nullptr}, {"LegalFee", F::Zero, nullptr}, {"MiscAmt", F::Zero, nullptr},
    {"DepositAmt2", F::Zero, nullptr}, {"PayExtra", F::Zero, nullptr}, {"SchAmt", F::Zero, nullptr},
    {"SIBank", F::Empty, nullptr}, {"SIBankBranch", F::Empty, nullptr}, {"SIBankContactPerson", F::Empty, nullptr},
    {"SIBankContactNo", F::Empty, nullptr}, {"SIBankNo", F::Empty, nullptr}, {"SIBankAmt", F::Zero, nullptr},
    {"SIBankDate", F::Null, nullptr}, {"ForceSalesAmt", F::Zero, nullptr}, {"ValuerName", F::Empty, nullptr},
    {"IntDate", F::Null, nullptr}, {"ValuerFrom", F::Empty, nullptr}, {"ValuationDate", F::Null, nullptr},
    {"PropertyStatus", F::Empty, nullptr}, {"PropertyAdd1", F::Empty, nullptr}, {"PropertyType", F::Empty, nullptr},
    {"BuiltUpArea", F::Empty, nullptr}, {"LandArea", F::Empty, nullptr}, {"LandStatus", F::Empty, nullptr},
    {"LeaseHoldExpDate", F::Null, nullptr}, {"ExpectRental", F::Zero, nullptr}, {"TitleType", F::Empty, nullptr},
    {"TitleNo", F::Empty, nullptr}, {"Mukim", F::Empty, nullptr}, {"LotNoPTNo", F::Empty, nullptr},
    {"District", F::Empty, nullptr}, {"SectionNo", F::Empty, nullptr}, {"State", F::Empty, nullptr},
    {"PurchasePrice", F::Zero, nullptr}, {"PropertyLand", F::Zero, nullptr}, {"BumiPrice", F::Zero, nullptr},
    {"Construction", F::Zero, nullptr}, {"InsuranceComp", F::Empty, nullptr}, {"SumInsured", F::Zero, nullptr},
    {"ReminderDate", F::Null, nullptr}, {"ReminderDate2", F::Null, nullptr}, {"MRTA", F::Empty, nullptr},
    {"CustID2", F::Empty, nullptr}, {"CustName2", F::Empty, nullptr}, {"CustNIC2", F::Empty, nullptr},
    {"CustAdd12", F::Empty, nullptr}, {"TotLoanInt", F::Amount, "IntLoan"}, {"LoanTerm3", F::Empty, nullptr},
    {"SpecialSch", F::Text, nullptr}, {"LastDueDate", F::Null, nullptr}, {"EndTermIntDate", F::Null, nullptr},
    {"StopInt", F::Null, nullptr}, {"CreditLimit", F::Zero, nullptr}, {"OwnerName", F::Empty, nullptr},
    {"Memo3", F::Empty, nullptr}, {"AMLACode", F::Text, nullptr}, {"AMLADesc", F::Text, nullptr},
    {"AMLAID", F::Empty, nullptr}};

void Run::loans()
{
    const QStringList cols = targets(kLoanMap);
    Insert ins = prepareInsert(S("LoanMast"), cols, true);
    Insert dd = prepareInsert(S("DrawDownMast"), {S("SID"), S("LoanID"), S("CustID"), S("TrxDate"), S("CompCode"),
        S("DrawDownAmt"), S("Payee"), S("Bank"), S("ChqNo"), S("Remarks"), S("UserID"), S("DateCreated")}, true);
    const QVector<int> sp = specials(cols, {S("LoanID"), S("CustID"), S("InsRate"), S("Bank"), S("LoanPurpose"), S("LoanType"),
                                            S("StampingDate"), S("SpecialSch"), S("AMLACode"), S("AMLADesc"), S("ATMPinNo")});
    fixConstants(ins, kLoanMap, sp);
    for (const auto& [col, value] : {std::pair{S("Bank"), S("CASH")}, {S("LoanPurpose"), interestWord}, {S("SpecialSch"), S("0")}}) {
        const int i = int(cols.indexOf(col));
        fix(ins, i, bound(ins.cols.at(i), value, ins.table));
    }
    QVector<int> src(cols.size(), -1);
    perRow(7, S("LoanMast"), [&](const LegacyRow& r) {
        (void)r["LoanType"];
        const QString loanId = loanKey(r["LoanID"]);
        const QString custId = custKey(r["CustID"]);
        mappedRow(ins, kLoanMap, sp, src, r, [&](int own) -> QVariant {
            switch (own) {
            case 0: return loanId;
            case 1: return custId;
            case 2: {
                const LegacyValue& rate = r["InsRate"];
                if (rate.isNull())
                    WriteDayLogLine(QStringLiteral("DB Conversion - loan %1 has no interest rate: imported as 0").arg(loanId));
                return sqlAmount(amountOf(rate, "InsRate") * 12);
            }
            case 5: return plainText(r["LoanType"]) == QLatin1String("Collateral") ? S("Secured") : S("Unsecured");
            case 6: {
                const QVariant st = dateOf(r["StampingDate"], "StampingDate", false);
                return st.isNull() ? dateOf(r["TrxDate"], "TrxDate", false) : st;
            }
            case 8: return r.has(S("AMLACode")) ? plainText(r.value(S("AMLACode"))) : QString();
            case 9: return r.has(S("AMLADesc")) ? plainText(r.value(S("AMLADesc"))) : QString();
            default: return protectedPin(r["ATMPinNo"]);
            }
        });
        const QString sid = NextDocumentNo(S("DL"), comp, true);
        const QVariant trx = dateOf(r["TrxDate"], "TrxDate", false);
        exec(dd, {sid, loanId, custId, trx, comp, sqlAmount(amountOf(r["LoanAmt"], "LoanAmt")), QString(), QString(),
                  QString(), QString(), S("OSTREL"), trx});
    }, &loanKeys);
    flush(ins);
    flush(dd);
    rows(0);
}

const Map kPayMap[] = {
    {"PayID", F::Text, "PayID"}, {"LoanID", F::Text, "LoanID"}, {"CustID", F::Text, "CustID"}, {"SchID", F::Text, "SchID"},
    {"CompCode", F::Comp, nullptr}, {"PayDate", F::Date, "PayDate"}, {"CollectInfoID", F::Text, "CollectInfoID"},
    {"PayAmt", F::Amount, "PayAmt"}, {"IntAmt", F::Amount, "IntAmt"}, {"ChargeAmt", F::Amount, "ChargeAmt"},
    {"CollectorAmt", F::Amount, "CollectorAmt"}, {"DiscAmt", F::Amount, "DiscAmt"}, {"Bank", F::Text, nullptr},
    {"ChqNo", F::Text, "ChqNo"}, {"SalesmanID", F::Text, "SalesmanID"}, {"SalesmanComm", F::Amount, "SalesmanComm"},
    {"LastDueDate", F::Date, "LastDueDate"}, {"NextDueDate", F::Date, "NextDueDate"},
    {"PaymentStatus", F::Text, "PaymentStatus"}, {"DeletePayID", F::Text, "DeletePayID"},
    {"OldLoanBal", F::Amount, "OldLoanBal"}, {"NewLoanBal", F::Amount, "NewLoanBal"}, {"PayableAmt", F::Amount, "PayableAmt"},
    {"IntChargeAmt", F::Amount, "IntChargeAmt"}, {"DragInt", F::Amount, "DragInt"}, {"Memo1", F::Text, "Memo1"},
    {"Memo2", F::Text, "Memo2"}, {"Memo3", F::Empty, nullptr}, {"Memo5", F::Amount, "LateChargePerDay"},
    {"UserID", F::Text, "UserID"}, {"DragLoan", F::Text, "DragLoan"}, {"Settlement", F::Text, "Settlement"},
    {"WithdrawDate", F::Date, "WithdrawDate"}, {"BankOpenBal", F::Amount, "BankOpenBal"},
    {"WithdrawAmt", F::Amount, "WithdrawAmt"}, {"RepaymentAmt", F::Amount, "RepaymentAmt"},
    {"BankinReturn", F::Amount, "BankinReturn"}, {"BankCloseBal", F::Amount, "BankCloseBal"},
    {"TopUpAmt", F::Amount, "TopUpAmt"}, {"TopTerm", F::Zero, nullptr}, {"TopAmt", F::Zero, nullptr},
    {"DateCreated", F::Date, "PayDate"}, {"InstalAmt", F::Amount, "PayAmt"}, {"PayExtra", F::Zero, nullptr},
    {"ReceiptNo", F::Text, "ReceiptNo"}, {"IntPay", F::Amount, "IntPay"}, {"CapPay", F::Amount, "CapPay"},
    {"LampiranStatus", F::Text, "LampiranStatus"}, {"AMLACode", F::Empty, nullptr}, {"AMLADesc", F::Text, "Memo3"},
    {"AMLAID", F::Empty, nullptr}};

void Run::payments()
{
    const QStringList cols = targets(kPayMap);
    Insert ins = prepareInsert(S("PaymentMast"), cols, true);
    const QVector<int> sp = specials(cols, {S("PayID"), S("LoanID"), S("CustID"), S("Bank"), S("DeletePayID"), S("ReceiptNo")});
    fixConstants(ins, kPayMap, sp);
    const int bank = int(cols.indexOf(S("Bank")));
    fix(ins, bank, bound(ins.cols.at(bank), S("CASH"), ins.table));
    QVector<int> src(cols.size(), -1);
    perRow(10, S("PaymentMast"), [&](const LegacyRow& r) {
        (void)r["Memo3"];
        mappedRow(ins, kPayMap, sp, src, r, [&](int own) -> QVariant {
            switch (own) {
            case 0: return payKey(plainText(r["PayID"]));
            case 1: return loanKey(r["LoanID"]);
            case 2: return custKey(r["CustID"]);
            case 4: {
                const QString d = plainText(r["DeletePayID"]);
                return d.isEmpty() ? d : payKey(d);
            }
            default: {
                const QString d = plainText(r["ReceiptNo"]);
                return d.isEmpty() ? d : receiptKeys.map(comp, opt.clearData, d, "ReceiptNo");
            }
            }
        });
    }, &payKeys);
    flush(ins);
}

void Run::referrers()
{
    Insert ins = prepareInsert(S("RefererMast"), {S("CustID"), S("RefererName"), S("RefererNIC"), S("RefererOIC"),
        S("RefererRelationship"), S("RefererComp"), S("RefererCompBiz"), S("RefererCompPos"), S("RefererCompIncome"),
        S("RefererCompAdd1"), S("RefererCompAdd2"), S("RefererCompAdd3"), S("RefererCompTel1"), S("RefererCompFax1"),
        S("RefererHP1"), S("Refereremail")}, true);
    perRow(12, S("RefererMast"), [&](const LegacyRow& r) {
        QString addr = plainText(r["RefererCompAdd1"]);
        for (const char* c : {"RefererCompAdd2", "RefererCompAdd3"}) {
            const QString line = plainText(r[c]);
            if (line.isEmpty()) continue;
            if (!addr.isEmpty()) addr += S("\r\n");
            addr += line;
        }
        exec(ins, {custKey(r["CustID"]), plainText(r["RefererName"]), plainText(r["RefererNIC"]), plainText(r["RefererOIC"]),
                   plainText(r["RefererRelationship"]), plainText(r["RefererComp"]), plainText(r["RefererCompBiz"]),
                   plainText(r["RefererCompPos"]), sqlAmount(amountOf(r["RefererCompIncome"], "RefererCompIncome")), addr,
                   QString(), QString(), plainText(r["RefererCompTel1"]), plainText(r["RefererCompFax1"]),
                   plainText(r["RefererHP1"]), QString()});
    });
    flush(ins);
}

void Run::schedules()
{
    Insert ins = prepareInsert(S("SchMast"), {S("SchID"), S("LoanID"), S("CustID"), S("DueDate"), S("PayableAmt"),
        S("CapitalAmt"), S("InterestAmt"), S("IntChargeAmt"), S("IntAmt"), S("Payment"), S("CapitalPayment"),
        S("InterestPayment"), S("DragInt"), S("DragIntPaid"), S("LateInt"), S("LoanBal"), S("PayExtra"), S("IntDate"),
        S("FIntAmt")}, true);
    perRow(13, S("SchMast"), [&](const LegacyRow& r) {
        auto a = [&](const char* c) { return QVariant::fromValue(amountOf(r[c], c)); };
        const QVariant due = dateOf(r["DueDate"], "DueDate", false);
        exec(ins, {plainText(r["SchID"]), loanKey(r["LoanID"]), custKey(r["CustID"]), due, a("PayableAmt"),
                   a("CapitalAmt"), a("InterestAmt"), a("IntChargeAmt"), a("IntAmt"), a("Payment"), a("CapitalPayment"),
                   a("InterestPayment"), a("DragInt"), a("DragIntPaid"), 0, a("LoanBal"), 0, due, 0});
    });
    flush(ins);
}

void Run::import()
{
    if (opt.password.isEmpty() && !JetFilePassword(opt.fileName).isEmpty())
        throw LegacyFileError(QStringLiteral("Not a valid password. The file's password belongs in %1 of kestrel.ini.")
                                  .arg(kLegacyPasswordKey));
    file.open(opt.fileName, opt.password);
    if (file.hasTable(S("Systemast"))) {
        bool found = false;
        file.forEachRow(S("Systemast"), [&](const LegacyRow& r) {
            if (found || plainText(r["Param"]) != QLatin1String("SOD")) return;
            found = true;
            interestWord = plainText(r["Value"]) == QLatin1String("1") ? S("REDUCING") : S("FLAT");
        });
    }
    caption(S("DB Connection - Clearing Database"));
    if (opt.expensesOnly) {
        Exec(S("DELETE FROM PersonalExp WHERE CompCode=?"), {comp});
    } else {
        if (opt.clearData) clear();
        // Keys already in the database (other companies' ones) stay distinct from the imported ones.
        counterKeys = existing(S("SELECT CustID FROM CustMast")) + existing(S("SELECT LoanID FROM LoanMast")) +
                      existing(S("SELECT CustID FROM NumberMast")) +
                      QSet<QString>{comp, comp + S("#R"), comp + S("#DL")};
        payKeys.setTaken(existing(S("SELECT PayID FROM PaymentMast")));
        receiptKeys.setTaken(existing(S("SELECT ReceiptNo FROM PaymentMast WHERE CompCode=?"), {comp}));
    }
    if (!opt.expensesOnly) {
        codeTable(1, S("CashBookCat"), S("CatCode"), S("CatDesc"), S("DB Connection - Process CashBookCat"));
        codeTable(2, S("CollectInfoMast"), S("CollectInfoID"), S("CollectInfoDesc"), S("DB Connection - Process CollectInfoMast"));
        company();
        customers();
        codeTable(5, S("CustRaceMast"), S("CustRaceID"), S("CustRaceDesc"), S("DB Connection - Process CustRaceMast"));
        codeTable(6, S("LoanGroupMast"), S("LoanGroupID"), S("LoanGroupDesc"), S("DB Connection - Process LoanGroupMast"));
        loans();
        codeTable(8, S("LoanTypeMast"), S("LoanTypeID"), S("LoanTypeDesc"), S("DB Connection - Process LoanTypeMast"));
        counters();
        payments();
    }
    expenses();
    if (!opt.expensesOnly) {
        referrers();
        schedules();
        codeTable(14, S("AdvertiseMast"), S("AdvertiseID"), S("AdvertiseDesc"), S("DB Connection - Process AdvertiseMast"));
    }
    file.close();
}

void Run::rebuild(LegacyImportOutcome& out)
{
    rows(0);
    caption(S("DB Connection - Process Rebuild Loan Record(s)"));
    step(15);
    const Recordset rs = OpenQuery(S("SELECT LoanID,CustID FROM LoanMast WHERE CompCode=? ORDER BY LoanID"), {comp});
    QStringList loans, custs;
    QSet<QString> seen;
    for (int i = 0; i < rs.rowCount(); ++i) {
        loans << rs.text(i, 0);
        const QString cust = rs.text(i, 1);
        if (!seen.contains(cust)) { seen.insert(cust); custs << cust; }
    }
    rowsMax(qMax(1, int(loans.size())));
    int done = 0;
    // The rebuild's statements are prepared once for the whole run, not once a loan.
    const RebuildStatementCache kept(Conn2());
    // Loans are rebuilt a few hundred to a transaction; a batch in which one fails is
    // rolled back and rebuilt loan by loan, so only the failing ones are left as they were.
    auto inBatches = [&](const QStringList& codes, const std::function<bool(const QString&)>& rebuildOne, bool counts) {
        constexpr int kBatch = 250;
        for (int start = 0; start < codes.size(); start += kBatch) {
            const int end = qMin(int(codes.size()), start + kBatch);
            bool batchOk = true;
            {
                // A failing loan's message shows once, when it is rebuilt on its own below.
                const QuietPrompts quiet;
                Transaction tx(Conn2());
                for (int i = start; i < end && batchOk; ++i) batchOk = rebuildOne(codes.at(i));
                if (batchOk) {
                    try { tx.commit(); } catch (const DbError&) { batchOk = false; }
                } else {
                    tx.rollback();
                }
            }
            for (int i = start; i < end; ++i) {
                if (!batchOk && !rebuildOne(codes.at(i))) out.rebuildFailures << codes.at(i);
                else if (counts) ++out.loansRebuilt;
                if (counts) rows(++done);
            }
        }
    };
    inBatches(loans, [](const QString& l) { return RebuildLoan(l); }, true);
    inBatches(custs, [](const QString& c) { return RebuildCustomer(c); }, false);
    rows(0);
    step(16);
}
}

bool CompanyCodeExists(const QString& compCode)
{
    return !QueryValue(S("SELECT CompCode FROM CompMast WHERE CompCode=?"), {compCode}).isEmpty();
}

LegacyImportOutcome ImportLegacyData(const LegacyImportOptions& opt, const LegacyImportProgress& progress)
{
    LegacyImportOutcome out;
    Run run(opt, progress);
    try {
        Transaction tx(Conn2());
        run.step(0);
        run.import();
        if (!opt.expensesOnly) {
            // Users left without a company of their own get the imported one.
            Exec(S("UPDATE UserMast SET CompCode=?, gcc2=? WHERE CompCode IS NULL OR CompCode='' OR CompCode NOT IN "
                   "(SELECT CompCode FROM CompMast)"),
                 {opt.compCode, opt.compCode});
        }
        tx.commit();
    } catch (const DbError& e) {
        out.error = e.text();
    } catch (const SqlValueError& e) {
        out.error = e.text();
    } catch (const LegacyFileError& e) {
        out.error = e.text();
    }
    run.file.close();
    if (!out.error.isEmpty()) {
        out.caption = run.cap;
        WriteDayLogLine(run.cap + S(" - an error occur during process: ") + out.error);
        return out;
    }
    out.ok = true;
    if (!opt.expensesOnly) {
        try {
            run.rebuild(out);
        } catch (const DbError& e) {
            out.rebuildFailures << e.text();
        }
    }
    out.caption = run.cap;
    return out;
}
