#include "schedule/rebuild_db.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/loanledger.h"
#include "core/sqltext.h"
#include "core/prompts.h"
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>

struct RebuildStatementCache::Impl {
    QString conn;
    struct Kept {
        QSqlQuery q;
        bool prepared = false;
        QStringList columns; // of a query, once it has run
        bool columnsKnown = false;
    };
    std::map<QString, std::unique_ptr<Kept>> kept;
    Impl* previous = nullptr;
};

namespace {

thread_local RebuildStatementCache::Impl* g_kept = nullptr;

QString sqlErrorText(const QSqlError& e)
{
    QString t = e.text().trimmed();
    if (t.isEmpty()) t = e.databaseText().trimmed();
    return t.isEmpty() ? QStringLiteral("unknown database error") : t;
}

// The kept statement of the text on the connection, when statements are kept there.
RebuildStatementCache::Impl::Kept* keptStatement(const QString& conn, const QString& sql)
{
    if (!g_kept || g_kept->conn != conn) return nullptr;
    auto& k = g_kept->kept[sql];
    if (!k) {
        k = std::make_unique<RebuildStatementCache::Impl::Kept>();
        k->q = QSqlQuery(Db::handle(conn));
    }
    return k.get();
}

// As the core's error text of a failed query or statement.
QString dbErrorText(const QSqlError& e)
{
    QString t = e.text().trimmed();
    if (t.isEmpty()) t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.driverText().trimmed();
    return t.isEmpty() ? QStringLiteral("unknown database error") : t;
}

// OpenQuery, on a kept statement when there is one.
Recordset readRows(const QString& sql, const QVariantList& binds, const QString& conn)
{
    auto* k = keptStatement(conn, sql);
    if (!k) return OpenQuery(sql, binds, conn);
    RunWaitingStatements(conn);
    QSqlQuery& q = k->q;
    if (!k->prepared) {
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.prepare(sql)) throw DbError(dbErrorText(q.lastError()));
        k->prepared = true;
    }
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
    CountRoundTrip(conn);
    if (!q.exec()) throw DbError(dbErrorText(q.lastError()));
    if (!k->columnsKnown) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) k->columns << rec.fieldName(i);
        k->columnsKnown = true;
    }
    Recordset rs;
    rs.setColumns(k->columns);
    const int n = int(k->columns.size());
    while (q.next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i) row[i] = q.value(i);
        rs.addRow(std::move(row));
    }
    const QSqlError err = q.lastError();
    q.finish();
    if (err.isValid()) throw DbError(dbErrorText(err));
    return rs;
}

// A write whose outcome is not read (ExecLater), on a kept statement when there is one.
void execRows(const QString& sql, const QVariantList& binds, const QString& conn)
{
    auto* k = keptStatement(conn, sql);
    if (!k) {
        ExecLater(sql, binds, conn);
        return;
    }
    RunWaitingStatements(conn);
    if (!k->prepared) {
        if (!k->q.prepare(sql)) throw DbError(dbErrorText(k->q.lastError()));
        k->prepared = true;
    }
    for (int i = 0; i < binds.size(); ++i) k->q.bindValue(i, binds.at(i));
    CountRoundTrip(conn);
    if (!k->q.exec()) throw DbError(dbErrorText(k->q.lastError()));
}

// A write prepared once and run for many rows (kept from loan to loan when statements are
// kept); its outcome is not read. On SQLite, where nothing waits to be sent, it runs on a
// statement of its own, prepared at its first run.
class Statement {
public:
    Statement(const QString& conn, const QString& sql)
        : kept_(keptStatement(conn, sql)), conn_(conn), sql_(sql), sqlite_(!kept_ && Db::kind(conn) == DbKind::SQLite)
    {
    }
    void run(const QVariantList& binds)
    {
        // On SQLite a statement run once goes through the connection's kept statements (kept
        // prepared from one payment to the next); one run for many rows is prepared here once.
        if (sqlite_) {
            if (runs_++ == 0) {
                Exec(sql_, binds, conn_);
                return;
            }
            if (!own_) {
                own_.emplace(Db::handle(conn_));
                if (!own_->prepare(sql_)) throw DbError(sqlErrorText(own_->lastError()));
            }
            for (int i = 0; i < binds.size(); ++i) own_->bindValue(i, binds.at(i));
            CountRoundTrip(conn_);
            if (!own_->exec()) throw DbError(sqlErrorText(own_->lastError()));
            return;
        }
        if (!kept_) {
            ExecLater(sql_, binds, conn_); // its outcome is not read
            return;
        }
        RunWaitingStatements(conn_);
        QSqlQuery& q = kept_->q;
        if (!kept_->prepared) {
            if (!q.prepare(sql_)) throw DbError(sqlErrorText(q.lastError()));
            kept_->prepared = true;
        }
        for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
        CountRoundTrip(conn_);
        if (!q.exec()) throw DbError(sqlErrorText(q.lastError()));
    }
private:
    RebuildStatementCache::Impl::Kept* kept_;
    QString conn_;
    QString sql_;
    bool sqlite_;
    int runs_ = 0;
    std::optional<QSqlQuery> own_;
};

QVariant bindMoney(Money m) { return m.toSql(); }
// An empty text is stored as one, not as null.
QVariant bindText(const QString& s) { return s.isEmpty() ? QVariant(QString::fromLatin1("", 0)) : QVariant(s); }
QVariant bindDate(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()); }
QVariant bindDateTime(const QDateTime& d)
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDateTime>());
}

// A stored date. The common forms are read directly: going through a local date-time
// looks the time zone up again for every value.
QDate dateOf(const QVariant& v)
{
    if (v.isNull()) return QDate();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString();
        // "yyyy-MM-dd", optionally followed by a time.
        if (t.size() >= 10 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-')
            && (t.size() == 10 || t[10] == QLatin1Char(' ') || t[10] == QLatin1Char('T'))) {
            bool oy = false, om = false, od = false;
            const QDate d(QStringView(t).left(4).toInt(&oy), QStringView(t).mid(5, 2).toInt(&om),
                          QStringView(t).mid(8, 2).toInt(&od));
            if (oy && om && od && d.isValid()) return d;
        }
    }
    return DateFromVariant(v).value_or(QDate());
}
QDate dateOf(const Recordset& rs, int row, const QString& col) { return dateOf(rs.value(row, col)); }

// A recordset's column place, found once for all its rows (as Recordset::value throws).
int columnOf(const Recordset& rs, const QString& col)
{
    const int c = rs.indexOf(col);
    if (c < 0) throw DbError(QStringLiteral("Item cannot be found in the collection: %1").arg(col));
    return c;
}
Money moneyOf(const Recordset& rs, int row, int col) { return Money::fromVariant(rs.value(row, col)); }
QDateTime dateTimeOf(const Recordset& rs, int row, const QString& col)
{
    return rs.dateTime(row, col).value_or(QDateTime());
}

// A check column: 1, "1" or true.
bool flagOf(const Recordset& rs, int row, const QString& col)
{
    const QVariant v = rs.value(row, col);
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok && d == 1.0;
}

bool chargeLess(const RebuildCharge& a, const RebuildCharge& b) { return a.ChargeID < b.ChargeID; }

bool sameCharges(QVector<RebuildCharge> a, QVector<RebuildCharge> b)
{
    if (a.size() != b.size()) return false;
    std::sort(a.begin(), a.end(), chargeLess);
    std::sort(b.begin(), b.end(), chargeLess);
    for (int i = 0; i < a.size(); ++i) {
        const RebuildCharge &x = a[i], &y = b[i];
        // Times are compared to the second: drivers keep fractions differently.
        if (!(x.ChargeID == y.ChargeID && x.TrxDate == y.TrxDate && x.CustID == y.CustID && x.CompCode == y.CompCode
              && x.DueDate == y.DueDate && x.LateAmt == y.LateAmt && x.LateInt == y.LateInt && x.ChargeAmt == y.ChargeAmt
              && x.ChargeDesc == y.ChargeDesc && x.UserID == y.UserID && x.PType == y.PType
              && x.DateCreated.isValid() == y.DateCreated.isValid()
              && (!x.DateCreated.isValid()
                  || (x.DateCreated.date() == y.DateCreated.date()
                      && x.DateCreated.time().msecsSinceStartOfDay() / 1000
                             == y.DateCreated.time().msecsSinceStartOfDay() / 1000))))
            return false;
    }
    return true;
}

const QString kLoanTermsColumns = QStringLiteral(
    "LoanID, CustID, CompCode, DragLoan, LoanTypeID, InsRate, InstallmentAmt2, SpecialSch, LoanGroupID, LoanAmt");
const QStringList kScheduleAmounts = {QStringLiteral("PayableAmt"),      QStringLiteral("CapitalAmt"),
                                      QStringLiteral("InterestAmt"),     QStringLiteral("Payment"),
                                      QStringLiteral("CapitalPayment"),  QStringLiteral("InterestPayment"),
                                      QStringLiteral("LoanBal"),         QStringLiteral("PayExtra"),
                                      QStringLiteral("FIntAmt")};
const QStringList kPaymentAmounts = {QStringLiteral("InstalAmt"),  QStringLiteral("PayExtra"),   QStringLiteral("IntAmt"),
                                     QStringLiteral("ChargeAmt"),  QStringLiteral("DiscAmt"),    QStringLiteral("TopAmt"),
                                     QStringLiteral("TopTerm"),    QStringLiteral("OldLoanBal"), QStringLiteral("NewLoanBal"),
                                     QStringLiteral("IntPay"),     QStringLiteral("CapPay")};
const QStringList kChargeAmounts = {QStringLiteral("LateAmt"), QStringLiteral("LateInt"), QStringLiteral("ChargeAmt")};

// On PostgreSQL (through ODBC) every cell read is a driver call and a text conversion, and
// a timestamp becomes a local date-time (the time zone looked up again for each): a row's
// amounts are read as one text ("Amounts", separated by spaces, null as 0) and its dates
// as dates. Elsewhere each is a column of its own.
bool compactRows(const QString& conn) { return Db::kind(conn) == DbKind::PostgreSQL; }
QString dateColumn(const QString& col, bool compact)
{
    return compact ? QStringLiteral("CAST(%1 AS DATE) AS %1").arg(col) : col;
}
QString amountColumns(const QStringList& cols, bool compact)
{
    if (!compact) return cols.join(QStringLiteral(", "));
    QStringList parts;
    for (const QString& c : cols) parts << QStringLiteral("COALESCE(%1, 0)").arg(c);
    return QStringLiteral("CONCAT_WS(' ', ") + parts.join(QStringLiteral(", ")) + QStringLiteral(") AS Amounts");
}
QString scheduleColumns(const QString& conn)
{
    const bool c = compactRows(conn);
    return QStringLiteral("SchID, ") + dateColumn(QStringLiteral("DueDate"), c) + QStringLiteral(", ")
           + amountColumns(kScheduleAmounts, c);
}
// DateCreated only where a "Payment" row takes it: a payment with late interest. Of the table
// named alias (none: the one read), each column named prefix and its name.
QString paymentColumns(const QString& conn, const QString& alias = QString(), const QString& prefix = QString())
{
    const bool c = compactRows(conn);
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    const auto named = [&](const QString& col) {
        return a.isEmpty() && prefix.isEmpty() ? col : a + col + QStringLiteral(" AS ") + prefix + col;
    };
    QStringList cols{named(QStringLiteral("PayID")),
                     c ? QStringLiteral("CAST(%1PayDate AS DATE) AS %2PayDate").arg(a, prefix) : named(QStringLiteral("PayDate")),
                     named(QStringLiteral("UserID")),
                     QStringLiteral("CASE WHEN %1IntAmt > 0 THEN %1DateCreated END AS %2DateCreated").arg(a, prefix)};
    if (c) {
        QStringList parts;
        for (const QString& m : kPaymentAmounts) parts << QStringLiteral("COALESCE(%1%2, 0)").arg(a, m);
        cols << QStringLiteral("CONCAT_WS(' ', ") + parts.join(QStringLiteral(", ")) + QStringLiteral(") AS ") + prefix
                    + QStringLiteral("Amounts");
    } else {
        for (const QString& m : kPaymentAmounts) cols << named(m);
    }
    return cols.join(QStringLiteral(", "));
}

// The columns of a recordset named prefix and a name (the letter case aside), under the name alone.
Recordset prefixedColumns(const Recordset& rs, const QString& prefix)
{
    Recordset out;
    QStringList names;
    QVector<int> at;
    for (int c = 0; c < rs.columnCount(); ++c)
        if (rs.columns().at(c).startsWith(prefix, Qt::CaseInsensitive)) {
            names << rs.columns().at(c).mid(prefix.size());
            at << c;
        }
    out.setColumns(names);
    for (int r = 0; r < rs.rowCount(); ++r) {
        QVector<QVariant> row;
        row.reserve(at.size());
        for (const int c : at) row << rs.value(r, c);
        out.addRow(std::move(row));
    }
    return out;
}
// The loan's last stored payment, read beside its row (LoanRowWithTailSums).
const QString kLastRow = QStringLiteral("LastRow");
QString chargeColumns(const QString& conn)
{
    const bool c = compactRows(conn);
    return QStringLiteral("ChargeID, ") + dateColumn(QStringLiteral("TrxDate"), c) + QStringLiteral(", ")
           + dateColumn(QStringLiteral("DueDate"), c)
           + QStringLiteral(", CustID, CompCode, ChargeDesc, UserID, DateCreated, PType, ") + amountColumns(kChargeAmounts, c);
}

// A row's amounts in the order of cols, read either way.
class Amounts {
public:
    Amounts(const Recordset& rs, const QStringList& cols) : rs_(rs)
    {
        compact_ = rs.indexOf(QStringLiteral("Amounts"));
        if (compact_ < 0)
            for (const QString& c : cols) at_ << columnOf(rs, c);
        n_ = int(cols.size());
    }
    // The row's amounts into out (n of them).
    void read(int row, Money* const* out) const
    {
        if (compact_ < 0) {
            for (int k = 0; k < n_; ++k) *out[k] = moneyOf(rs_, row, at_[k]);
            return;
        }
        const QString text = rs_.value(row, compact_).toString();
        QStringView rest(text);
        for (int k = 0; k < n_; ++k) {
            const qsizetype space = rest.indexOf(QLatin1Char(' '));
            const QStringView part = space < 0 ? rest : rest.left(space);
            const auto m = Money::fromText(part.toString());
            if (!m) throw DbError(QStringLiteral("Not an amount: \"%1\"").arg(part.toString()));
            *out[k] = *m;
            rest = space < 0 ? QStringView() : rest.mid(space + 1);
        }
    }
    // Bit k set where the row's amount k is null (never in the one text, which reads null as 0).
    quint16 nulls(int row) const
    {
        quint16 mask = 0;
        if (compact_ < 0)
            for (int k = 0; k < n_; ++k)
                if (rs_.value(row, at_[k]).isNull()) mask |= quint16(1u << k);
        return mask;
    }
private:
    const Recordset& rs_;
    int compact_ = -1;
    QVector<int> at_;
    int n_ = 0;
};

RebuildLoanTerms loanTermsOf(const Recordset& lm)
{
    RebuildLoanTerms t;
    t.LoanID = lm.text(0, QStringLiteral("LoanID"));
    t.CustID = lm.text(0, QStringLiteral("CustID"));
    t.CompCode = lm.text(0, QStringLiteral("CompCode"));
    t.DragLoan = lm.text(0, QStringLiteral("DragLoan"));
    t.LoanTypeID = lm.text(0, QStringLiteral("LoanTypeID"));
    t.InsRate = lm.money(0, QStringLiteral("InsRate"));
    t.InstallmentAmt2 = lm.money(0, QStringLiteral("InstallmentAmt2"));
    t.SpecialSch = flagOf(lm, 0, QStringLiteral("SpecialSch"));
    t.LoanGroupID = lm.text(0, QStringLiteral("LoanGroupID"));
    t.LoanAmt = lm.money(0, QStringLiteral("LoanAmt"));
    return t;
}

QVector<RebuildSchRow> scheduleRowsOf(const Recordset& sch)
{
    QVector<RebuildSchRow> out;
    out.reserve(sch.rowCount());
    if (sch.rowCount() == 0) return out;
    const int cSchID = columnOf(sch, QStringLiteral("SchID")), cDueDate = columnOf(sch, QStringLiteral("DueDate"));
    const Amounts amounts(sch, kScheduleAmounts);
    for (int i = 0; i < sch.rowCount(); ++i) {
        RebuildSchRow r;
        r.SchID = int(sch.value(i, cSchID).toLongLong());
        r.DueDate = dateOf(sch.value(i, cDueDate));
        Money* const cols[] = {&r.PayableAmt,     &r.CapitalAmt,      &r.InterestAmt, &r.Payment, &r.CapitalPayment,
                               &r.InterestPayment, &r.LoanBal,        &r.PayExtra,    &r.FIntAmt};
        amounts.read(i, cols);
        r.NullAmounts = amounts.nulls(i);
        out.push_back(r);
    }
    return out;
}

QVector<RebuildPayment> paymentsOf(const Recordset& pm)
{
    QVector<RebuildPayment> out;
    out.reserve(pm.rowCount());
    if (pm.rowCount() == 0) return out;
    const int cPayID = columnOf(pm, QStringLiteral("PayID")), cPayDate = columnOf(pm, QStringLiteral("PayDate")),
              cUserID = columnOf(pm, QStringLiteral("UserID")), cDateCreated = columnOf(pm, QStringLiteral("DateCreated"));
    const Amounts amounts(pm, kPaymentAmounts);
    for (int i = 0; i < pm.rowCount(); ++i) {
        RebuildPayment p;
        p.PayID = pm.text(i, cPayID);
        p.PayDate = dateOf(pm.value(i, cPayDate));
        Money* const cols[] = {&p.InstalAmt, &p.PayExtra,   &p.IntAmt,     &p.ChargeAmt, &p.DiscAmt, &p.TopAmt,
                               &p.TopTerm,   &p.OldLoanBal, &p.NewLoanBal, &p.IntPay,    &p.CapPay};
        amounts.read(i, cols);
        p.UserID = pm.text(i, cUserID);
        // Only a payment with late interest passes its time on (to its "Payment" row).
        if (p.IntAmt.roundHalfAway(2) > Money() && !pm.value(i, cDateCreated).isNull())
            p.DateCreated = dateTimeOf(pm, i, QStringLiteral("DateCreated"));
        out.push_back(p);
    }
    return out;
}

QVector<RebuildCharge> chargesOf(const Recordset& cm, const QString& loanId, QVector<RebuildCharge>* paymentRows)
{
    QVector<RebuildCharge> out;
    const Amounts amounts(cm, kChargeAmounts);
    const int cPaymentRow = cm.indexOf(QStringLiteral("IsPaymentRow"));
    for (int i = 0; i < cm.rowCount(); ++i) {
        RebuildCharge c;
        c.ChargeID = cm.text(i, QStringLiteral("ChargeID"));
        c.TrxDate = dateOf(cm, i, QStringLiteral("TrxDate"));
        c.LoanID = loanId;
        c.CustID = cm.text(i, QStringLiteral("CustID"));
        c.CompCode = cm.text(i, QStringLiteral("CompCode"));
        c.DueDate = dateOf(cm, i, QStringLiteral("DueDate"));
        Money* const cols[] = {&c.LateAmt, &c.LateInt, &c.ChargeAmt};
        amounts.read(i, cols);
        c.ChargeDesc = cm.text(i, QStringLiteral("ChargeDesc"));
        c.UserID = cm.text(i, QStringLiteral("UserID"));
        c.DateCreated = dateTimeOf(cm, i, QStringLiteral("DateCreated"));
        c.PType = cm.text(i, QStringLiteral("PType"));
        if (paymentRows && cPaymentRow >= 0 && cm.value(i, cPaymentRow).toLongLong() == 1)
            paymentRows->push_back(c);
        else
            out.push_back(c);
    }
    return out;
}

} // namespace

std::optional<LoanRebuildRows> ReadLoanRebuildRows(const QString& LoanID, const QString& conn)
{
    const QString loanSql = QStringLiteral("SELECT ") + kLoanTermsColumns + QStringLiteral(" FROM LoanMast WHERE LoanID = ?");
    const QString scheduleSql = QStringLiteral("SELECT ") + scheduleColumns(conn) + QStringLiteral(" FROM SchMast WHERE LoanID = ?");
    const QString paymentSql = QStringLiteral("SELECT ") + paymentColumns(conn) + QStringLiteral(" FROM PaymentMast WHERE LoanID = ?");
    const QString chargeSql = QStringLiteral("SELECT ") + chargeColumns(conn)
                              + QStringLiteral(", CASE WHEN PType = 'Payment' THEN 1 ELSE 0 END AS IsPaymentRow "
                                               "FROM ChargeMast WHERE LoanID = ?");
    // On a server, without kept statements, the loan's rows come in one round trip.
    QVector<Recordset> joined;
    if (Db::kind(conn) == DbKind::PostgreSQL && !keptStatement(conn, loanSql))
        joined = OpenQueries({{loanSql, {LoanID}}, {scheduleSql, {LoanID}}, {paymentSql, {LoanID}}, {chargeSql, {LoanID}}}, conn);
    const Recordset lm = joined.isEmpty() ? readRows(loanSql, {LoanID}, conn) : joined.at(0);
    if (lm.rowCount() < 1) return std::nullopt;

    LoanRebuildRows rows;
    LoanRebuildInput& in = rows.input;
    RebuildLoanTerms& t = in.loan;
    t = loanTermsOf(lm);

    in.schedule = scheduleRowsOf(joined.isEmpty() ? readRows(scheduleSql, {LoanID}, conn) : joined.at(1));

    // A Flexi Loan's kept copy: a Special Schedule's amounts, or what tells its rows without
    // capital apart (grace rows, and instalments that extra principal took the capital of).
    const bool noCapitalRow = std::any_of(in.schedule.cbegin(), in.schedule.cend(),
                                          [](const RebuildSchRow& r) { return r.CapitalAmt.roundHalfAway(2).isZero(); });
    if (t.DragLoan.trimmed() == QLatin1String("1") && (t.SpecialSch || noCapitalRow)) {
        const Recordset copy = readRows(
            QStringLiteral("SELECT SchID, PayableAmt, CapitalAmt, InterestAmt, LoanBal, FIntAmt FROM SchMast2 "
                           "WHERE LoanID = ?"),
            {LoanID}, conn);
        for (int i = 0; i < copy.rowCount(); ++i) {
            RebuildSchCopy c;
            c.SchID = int(copy.integer(i, QStringLiteral("SchID")));
            c.PayableAmt = copy.money(i, QStringLiteral("PayableAmt"));
            c.CapitalAmt = copy.money(i, QStringLiteral("CapitalAmt"));
            c.InterestAmt = copy.money(i, QStringLiteral("InterestAmt"));
            c.LoanBal = copy.money(i, QStringLiteral("LoanBal"));
            c.FIntAmt = copy.money(i, QStringLiteral("FIntAmt"));
            in.scheduleCopy.push_back(c);
        }
    }

    in.payments = paymentsOf(joined.isEmpty() ? readRows(paymentSql, {LoanID}, conn) : joined.at(2));

    const Recordset cm = joined.isEmpty() ? readRows(chargeSql, {LoanID}, conn) : joined.at(3);
    in.otherCharges = chargesOf(cm, LoanID, &rows.paymentCharges);
    return rows;
}

std::optional<RebuildPayment> ReadRebuildPayment(const QString& PayID, const QString& conn)
{
    const QVector<RebuildPayment> p = paymentsOf(readRows(
        QStringLiteral("SELECT ") + paymentColumns(conn) + QStringLiteral(" FROM PaymentMast WHERE PayID = ?"), {PayID}, conn));
    if (p.size() != 1) return std::nullopt;
    return p.first();
}

namespace {

// The sums the tail's check compares with the loan's totals, over the loan's payments but
// other, its schedule rows and its "Payment" rows, each summed from the rows.
QPair<QString, QVariantList> rowSums(const QString& LoanID, const QString& other)
{
    return {QStringLiteral(
                "SELECT p.Payments, p.InstalAmt, p.PayExtra AS SumPayExtra, p.ChargeAmt, p.DiscAmt, p.LatePayments, p.IntAmt, p.ExtraPayments, "
                "s.RowCount, s.DatedRows, s.Paid, s.FirstOpen, c.ChargeRows, c.Above, c.Below, 0 AS Ledger FROM "
                "(SELECT COUNT(*) AS Payments, COALESCE(SUM(InstalAmt), 0) AS InstalAmt, "
                "COALESCE(SUM(PayExtra), 0) AS PayExtra, COALESCE(SUM(ChargeAmt), 0) AS ChargeAmt, "
                "COALESCE(SUM(DiscAmt), 0) AS DiscAmt, "
                "COALESCE(SUM(CASE WHEN IntAmt > 0 THEN 1 ELSE 0 END), 0) AS LatePayments, "
                "COALESCE(SUM(CASE WHEN IntAmt > 0 THEN IntAmt ELSE 0 END), 0) AS IntAmt, "
                "COALESCE(SUM(CASE WHEN PayExtra > 0 THEN 1 ELSE 0 END), 0) AS ExtraPayments "
                "FROM PaymentMast WHERE LoanID = ? AND PayID <> ?) p, "
                "(SELECT COUNT(*) AS RowCount, COUNT(DueDate) AS DatedRows, COALESCE(SUM(Payment), 0) AS Paid, "
                "MIN(CASE WHEN %1 THEN SchID END) AS FirstOpen "
                "FROM SchMast WHERE LoanID = ?) s, "
                "(SELECT COUNT(*) AS ChargeRows, "
                "COALESCE(SUM(CASE WHEN ChargeAmt > 0 THEN ChargeAmt ELSE 0 END), 0) AS Above, "
                "COALESCE(SUM(CASE WHEN ChargeAmt < 0 THEN ChargeAmt ELSE 0 END), 0) AS Below "
                "FROM ChargeMast WHERE LoanID = ? AND PType = 'Payment') c")
                .arg(UnpaidScheduleRowCondition()),
            {LoanID, other, LoanID, LoanID}};
}

// A charge row of the loan other than a "Payment" row, of ChargeMast named as alias.
QString otherCharge(const QString& alias)
{
    return QStringLiteral("(%1.PType IS NULL OR %1.PType <> 'Payment')").arg(alias);
}

// The columns of the loan's row that the tail's check reads.
const QString kTailLoanColumns = kLoanTermsColumns
                                 + QStringLiteral(", TotPay, TotCharge, TotDiscAmt, LoanBal AS StoredLoanBal, "
                                                  "PayExtra, LastPaymentDate, LastPaymentNo, TotLoanInt");

// The same from the loan's ledger row, over every payment of the loan (Ledger 1 while the
// ledger's triggers are in place and the loan has its row), and the first row not paid in
// full from its index; withLoan: beside the loan's row (kTailLoanColumns) and the columns
// more (LoanMast.<column>, their binds more).
QPair<QString, QVariantList> ledgerSums(const QString& LoanID, const QString& conn, bool withLoan,
                                        const QString& more = QString(), const QVariantList& moreBinds = {},
                                        bool withLast = false)
{
    const bool withMore = withLoan && !more.isEmpty();
    withLast = withLast && withLoan;
    // On SQLite the triggers are looked for in the schema only when its version is not the
    // one at which they were last all found (SchemaSeen gives it).
    const bool seen = Db::kind(conn) == DbKind::SQLite;
    const QVariantList binds = QVariantList{LoanID} + (seen ? QVariantList{LoanLedgerSeenAt(conn)} : QVariantList())
                               + (withMore ? moreBinds : QVariantList()) + QVariantList{LoanID};
    // The text is made once for each engine and shape.
    thread_local QHash<QString, QString> made;
    const QString key = QString::number(int(Db::kind(conn))) + (withLoan ? QLatin1Char('+') : QLatin1Char('-'))
                        + (withLast ? QLatin1Char('L') : QLatin1Char('-')) + more;
    if (const auto it = made.constFind(key); it != made.constEnd()) return {*it, binds};
    using L = LedgerColumn;
    const auto col = [](L c, const char* as) { return QStringLiteral("l.") + LedgerColumnName(c) + QStringLiteral(" AS ") + QLatin1String(as); };
    QStringList cols;
    if (withLoan)
        for (const QString& c : kTailLoanColumns.split(QStringLiteral(", "))) {
            const QStringList named = c.split(QStringLiteral(" AS "));
            cols << QStringLiteral("LoanMast.") + named.first() + QStringLiteral(" AS ") + named.last();
        }
    cols << QStringList{col(L::PayRows, "Payments"),    col(L::PayInstal, "InstalAmt"),   col(L::PayExtra, "SumPayExtra"),
                           col(L::PayCharge, "ChargeAmt"), col(L::PayDisc, "DiscAmt"),       col(L::PayLate, "LatePayments"),
                           col(L::PayLateInt, "IntAmt"),   col(L::PayExtraRows, "ExtraPayments"), col(L::SchRows, "RowCount"),
                           col(L::SchDated, "DatedRows"),  col(L::SchPaid, "Paid"),          col(L::ChgRows, "ChargeRows"),
                           col(L::ChgAbove, "Above"),      col(L::ChgBelow, "Below")};
    if (withLast) cols << paymentColumns(conn, QStringLiteral("lp"), kLastRow);
    const QString version = seen ? QStringLiteral("CROSS JOIN pragma_schema_version sv ") : QString();
    const QString sql =
        QStringLiteral("SELECT %1, (SELECT MIN(SchID) FROM SchMast WHERE LoanID = ? AND %2) AS FirstOpen, "
                       "CASE WHEN l.LoanID IS NULL THEN 0 %3ELSE %4 END AS Ledger%5%6 %7")
            .arg(cols.join(QStringLiteral(", ")), UnpaidScheduleRowCondition(),
                 seen ? QStringLiteral("WHEN sv.schema_version = ? THEN 1 ") : QString(),
                 LoanLedgerTriggersInPlace(Db::kind(conn)), seen ? QStringLiteral(", sv.schema_version AS SchemaSeen") : QString(),
                 withMore ? QStringLiteral(", ") + more : QString(),
                 withLoan ? QStringLiteral("FROM LoanMast LEFT JOIN LoanLedger l ON l.LoanID = LoanMast.LoanID ")
                                + (withLast ? QStringLiteral("LEFT JOIN PaymentMast lp ON lp.PayID = LoanMast.LastPaymentNo "
                                                             "AND lp.LoanID = LoanMast.LoanID ")
                                            : QString())
                                + version + QStringLiteral("WHERE LoanMast.LoanID = ?")
                          : QStringLiteral("FROM LoanLedger l ") + version + QStringLiteral("WHERE l.LoanID = ?"));
    made.insert(key, sql);
    return {sql, binds};
}

// The tail of the loan for the new payment newPayId, or without the payment removed (taken
// away from PaymentMast already).
std::optional<LoanRebuildTail> readTail(const QString& LoanID, const QString& newPayId,
                                        const std::optional<RebuildPayment>& removed, const QString& conn,
                                        const Recordset* rowBefore = nullptr, const RebuildPayment* pending = nullptr)
{
    using Query = QPair<QString, QVariantList>;
    RebuildTailRead read;
    read.removed = removed;
    const QString other = removed ? removed->PayID : newPayId;
    // What needs nothing read before it, in one go: the loan's row, the sums over the other
    // payments, the schedule and the "Payment" rows, the other charges, and for a payment
    // taken away the loan's payments left and the row its instalment reaches back to.
    // The sums come from the loan's ledger where the database keeps it; its triggers are
    // asked beside them, and without them (or without the loan's row) the rows are summed.
    const bool ledger = LoanLedgerPresent(conn);
    const bool server = Db::kind(conn) == DbKind::PostgreSQL;
    QVector<Query> first{
        {QStringLiteral("SELECT ") + kTailLoanColumns + QStringLiteral(" FROM LoanMast WHERE LoanID = ?"), {LoanID}},
        ledger ? ledgerSums(LoanID, conn, false) : rowSums(LoanID, other),
        {QStringLiteral("SELECT ") + chargeColumns(conn)
             + QStringLiteral(" FROM ChargeMast WHERE LoanID = ? AND ") + otherCharge(QStringLiteral("ChargeMast")),
         {LoanID}}};
    if (removed) {
        first.push_back({QStringLiteral("SELECT PayID FROM PaymentMast WHERE LoanID = ?"), {LoanID}});
        first.push_back({QStringLiteral("SELECT MAX(SchID) AS Reached FROM (SELECT SchID, SUM(COALESCE(Payment, 0)) OVER "
                                        "(ORDER BY SchID DESC) AS Later FROM SchMast WHERE LoanID = ?) r "
                                        "WHERE Later >= CAST(? AS DECIMAL(19,4))"),
                         {LoanID, removed->InstalAmt.roundHalfAway(2).toSql()}});
    }
    // What the loan's row alone tells: a Special Schedule, no payment replayed yet, or a
    // payment that does not follow (or is not) the last one replayed.
    const auto shut = [&](const Recordset& l) {
        if (l.rowCount() < 1 || flagOf(l, 0, QStringLiteral("SpecialSch"))) return true;
        const QString last = l.text(0, QStringLiteral("LastPaymentNo"));
        return last.isEmpty() || (removed ? removed->PayID != last : !PayIdLess(last, newPayId));
    };
    // The loan's row as read before the new payment was stored, with its ledger's row beside
    // it: the other charges are read only where it shows some, on a server with the rows.
    const bool readBefore = rowBefore && ledger && !removed;
    bool chargesWithRows = false;
    // Where a statement costs no round trip the loan's row comes first (with the ledger's
    // row beside it), and a loan that it shuts out costs nothing more.
    QVector<Recordset> got;
    if (readBefore) {
        got << *rowBefore;
        if (shut(got.first())) return std::nullopt;
        got << got.first();
        if (rowBefore->indexOf(QStringLiteral("OtherCharges")) >= 0 && rowBefore->integer(0, QStringLiteral("OtherCharges")) == 0)
            got << Recordset();
        else if (server)
            chargesWithRows = true;
        else
            got += OpenQueries(first.mid(2), conn);
    } else if (server) {
        got = OpenQueries(first, conn);
    } else if (ledger) {
        const auto [sql, binds] = ledgerSums(LoanID, conn, true);
        got << OpenQuery(sql, binds, conn);
        if (shut(got.first())) return std::nullopt;
        got << got.first();
        got += OpenQueries(first.mid(2), conn);
    } else {
        got << OpenQuery(first.first().first, first.first().second, conn);
        if (shut(got.first())) return std::nullopt;
        got += OpenQueries(first.mid(1), conn);
    }
    const Recordset& lm = got.at(0);
    Recordset sums = got.at(1);
    Recordset cm = chargesWithRows ? Recordset() : got.at(2);
    if (lm.rowCount() < 1) return std::nullopt;
    read.loan = loanTermsOf(lm);
    RebuildLoanTotals& stored = read.stored;
    stored.TotPay = lm.money(0, QStringLiteral("TotPay"));
    stored.TotCharge = lm.money(0, QStringLiteral("TotCharge"));
    stored.TotDiscAmt = lm.money(0, QStringLiteral("TotDiscAmt"));
    stored.LoanBal = lm.money(0, QStringLiteral("StoredLoanBal"));
    stored.PayExtra = lm.money(0, QStringLiteral("PayExtra"));
    stored.LastPaymentDate = dateOf(lm, 0, QStringLiteral("LastPaymentDate"));
    stored.LastPaymentNo = lm.text(0, QStringLiteral("LastPaymentNo"));
    if (!lm.isNull(0, QStringLiteral("TotLoanInt"))) stored.TotLoanInt = lm.money(0, QStringLiteral("TotLoanInt"));
    if (shut(lm)) return std::nullopt;

    const bool fromLedger = ledger && sums.rowCount() == 1 && sums.integer(0, QStringLiteral("Ledger")) == 1;
    if (fromLedger && sums.indexOf(QStringLiteral("SchemaSeen")) >= 0)
        NoteLoanLedgerSeenAt(conn, sums.integer(0, QStringLiteral("SchemaSeen")));
    // A ledger read before the new payment was stored does not count it.
    const bool countsNew = fromLedger && !readBefore && !pending;
    if (!fromLedger && ledger) {
        const auto [sql, binds] = rowSums(LoanID, other);
        sums = OpenQuery(sql, binds, conn);
    }
    if (sums.rowCount() != 1 || sums.isNull(0, QStringLiteral("FirstOpen"))) return std::nullopt;
    read.storedPayments = int(sums.integer(0, QStringLiteral("Payments")));
    read.storedInstalAmt = sums.money(0, QStringLiteral("InstalAmt"));
    read.storedPayExtra = sums.money(0, QStringLiteral("SumPayExtra"));
    read.storedChargeAmt = sums.money(0, QStringLiteral("ChargeAmt"));
    read.storedDiscAmt = sums.money(0, QStringLiteral("DiscAmt"));
    read.storedLatePayments = int(sums.integer(0, QStringLiteral("LatePayments")));
    read.storedIntAmt = sums.money(0, QStringLiteral("IntAmt"));
    read.storedExtraPayments = int(sums.integer(0, QStringLiteral("ExtraPayments")));
    read.rowCount = int(sums.integer(0, QStringLiteral("RowCount")));
    read.datedRows = int(sums.integer(0, QStringLiteral("DatedRows")));
    read.paidOnRows = sums.money(0, QStringLiteral("Paid"));
    read.paymentChargeRows = int(sums.integer(0, QStringLiteral("ChargeRows")));
    read.paymentChargesAbove = sums.money(0, QStringLiteral("Above"));
    read.paymentChargesBelow = sums.money(0, QStringLiteral("Below"));
    const qint64 firstOpen = sums.integer(0, QStringLiteral("FirstOpen"));
    // The first row the change may reach: the first that may be unpaid; for a payment taken
    // away, the last row whose Payment and those of the rows after it come to its instalment.
    qint64 from = firstOpen;
    QString before; // the payment replayed before the removed one: the last of those left
    if (removed) {
        const Recordset& ids = got.at(3);
        for (int i = 0; i < ids.rowCount(); ++i) {
            const QString id = ids.text(i, 0);
            if (before.isEmpty() || PayIdLess(before, id)) before = id;
        }
        if (before.isEmpty()) return std::nullopt;
        const Recordset& reach = got.at(4);
        if (reach.rowCount() != 1 || reach.isNull(0, QStringLiteral("Reached"))) return std::nullopt;
        from = reach.integer(0, QStringLiteral("Reached"));
        if (from > firstOpen) return std::nullopt;
    }

    // Then, in one go: the payments the tail starts from, and the rows from the one before the
    // row reached, each with whether an earlier row falls due after that one.
    const QString firstRow = QStringLiteral("(SELECT MAX(SchID) FROM SchMast WHERE LoanID = ? AND SchID < ?)");
    // For a payment not stored yet, the last stored one may have come with the loan's row.
    const bool lastBeside = pending && readBefore && rowBefore->indexOf(kLastRow + QStringLiteral("PayID")) >= 0;
    QVector<Query> second;
    if (!lastBeside)
        second << (removed ? Query{QStringLiteral("SELECT ") + paymentColumns(conn) + QStringLiteral(" FROM PaymentMast WHERE PayID = ?"),
                                   {before}}
                           : Query{QStringLiteral("SELECT ") + paymentColumns(conn)
                                       + QStringLiteral(" FROM PaymentMast WHERE LoanID = ? AND PayID IN (?, ?)"),
                                   {LoanID, stored.LastPaymentNo, newPayId}});
    second << Query{QStringLiteral("SELECT ") + scheduleColumns(conn)
             + QStringLiteral(", (SELECT COUNT(*) FROM SchMast e WHERE e.LoanID = ? AND e.SchID < ") + firstRow
             + QStringLiteral(" AND e.DueDate > (SELECT f.DueDate FROM SchMast f WHERE f.LoanID = ? AND f.SchID = ") + firstRow
             + QStringLiteral(")) AS Later FROM SchMast WHERE LoanID = ? AND SchID >= ") + firstRow + QStringLiteral(" ORDER BY SchID"),
         {LoanID, LoanID, from, LoanID, LoanID, from, LoanID, LoanID, from}};
    if (chargesWithRows) second << first.at(2);
    const QVector<Recordset> then = OpenQueries(second, conn);
    const int rowsAt = lastBeside ? 0 : 1;
    if (chargesWithRows) cm = then.at(rowsAt + 1);
    const QVector<RebuildPayment> payments = paymentsOf(lastBeside ? prefixedColumns(*rowBefore, kLastRow) : then.at(0));
    if (removed) {
        if (payments.size() != 1) return std::nullopt;
        read.last = payments.first();
    } else {
        for (const RebuildPayment& p : payments) {
            if (p.PayID == newPayId) read.payments << p;
            else if (p.PayID == stored.LastPaymentNo) read.last = p;
        }
        if (pending) read.payments << *pending;
        if (!read.last || read.payments.isEmpty()) return std::nullopt;
        // The ledger counts the new payment with the others.
        if (countsNew)
            for (const RebuildPayment& p : read.payments) {
                --read.storedPayments;
                read.storedInstalAmt -= p.InstalAmt;
                read.storedPayExtra -= p.PayExtra;
                read.storedChargeAmt -= p.ChargeAmt;
                read.storedDiscAmt -= p.DiscAmt;
                if (p.IntAmt > Money()) {
                    --read.storedLatePayments;
                    read.storedIntAmt -= p.IntAmt;
                }
                if (p.PayExtra > Money()) --read.storedExtraPayments;
            }
    }
    read.rows = scheduleRowsOf(then.at(rowsAt));
    if (read.rows.size() < 2) return std::nullopt;
    read.earlierRowsDueFirst = then.at(rowsAt).integer(0, QStringLiteral("Later")) == 0;
    // No columns: the loan's row showed none to read.
    if (cm.columnCount() > 0) read.otherCharges = chargesOf(cm, LoanID, nullptr);
    return PlanLoanTail(read);
}

} // namespace

std::optional<LoanRebuildTail> ReadLoanRebuildTail(const QString& LoanID, const QString& newPayId, const QString& conn,
                                                   const Recordset* rowBefore)
{
    return readTail(LoanID, newPayId, std::nullopt, conn, rowBefore);
}

std::optional<LoanRebuildTail> ReadLoanRebuildTailBefore(const QString& LoanID, const RebuildPayment& pending,
                                                         const Recordset& rowBefore, const QString& conn)
{
    return readTail(LoanID, pending.PayID, std::nullopt, conn, &rowBefore, &pending);
}

RebuildPayment RebuildPaymentOfRow(const Recordset& row)
{
    const QVector<RebuildPayment> p = paymentsOf(row);
    if (p.isEmpty()) throw DbError(QStringLiteral("No payment row to read"));
    return p.first();
}

QPair<QString, QVariantList> LoanRowWithTailSums(const QString& LoanID, const QString& columns, const QVariantList& binds,
                                                 const QString& conn)
{
    if (!LoanLedgerPresent(conn)) return {};
    // Whether the loan has charges other than "Payment" rows: without, they are not read.
    const QString others = QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM ChargeMast c WHERE c.LoanID = LoanMast.LoanID AND ")
                           + otherCharge(QStringLiteral("c")) + QStringLiteral(") THEN 1 ELSE 0 END AS OtherCharges");
    auto [sql, all] = ledgerSums(LoanID, conn, true, columns.isEmpty() ? others : others + QStringLiteral(", ") + columns, binds, true);
    // A row of many columns: on a server it is read packed.
    return {ReadPacked(sql, conn), all};
}

std::optional<LoanRebuildTail> ReadLoanRebuildTailWithout(const QString& LoanID, const RebuildPayment& removed,
                                                          const QString& conn)
{
    return readTail(LoanID, QString(), removed, conn);
}

namespace {

// Rows per multi-row statement on a server: each stays under 2,100 bound values. SQLite
// has no round trips to save: one-row statements prepared once are the quickest there.
constexpr int kUpdateChunk = 100;   // SchMast: 19 values a row
constexpr int kPaymentChunk = 200;  // PaymentMast: 9 values a row
constexpr int kChargeChunk = 150;   // ChargeMast: 13 values a row

// Statements prepared once for each number of rows they write (a full chunk, and the
// one shorter last chunk).
class StatementsBySize {
public:
    StatementsBySize(const QString& conn, std::function<QString(int)> sqlFor) : conn_(conn), sqlFor_(std::move(sqlFor)) {}
    Statement& operator[](int rows)
    {
        auto it = statements_.find(rows);
        if (it == statements_.end())
            it = statements_.emplace(rows, std::make_unique<Statement>(conn_, sqlFor_(rows))).first;
        return *it->second;
    }
private:
    QString conn_;
    std::function<QString(int)> sqlFor_;
    std::map<int, std::unique_ptr<Statement>> statements_;
};

// UPDATE <table> SET col = CAST(CASE key WHEN ? THEN ? ... END AS DECIMAL(19,4)), ...
// WHERE LoanID = ? AND key IN (?, ...): the rows' values bound key, value, key, value
// for each column in turn, after the loan code, then the keys again. Each CASE has the
// type of its column on every engine.
QString setWiseUpdate(const QString& table, const QStringList& columns, const QString& key, int rows)
{
    QString when;
    for (int i = 0; i < rows; ++i) when += QStringLiteral(" WHEN ? THEN ?");
    QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ");
    for (int c = 0; c < columns.size(); ++c) {
        if (c) sql += QStringLiteral(", ");
        sql += columns[c] + QStringLiteral(" = CAST(CASE ") + key + when + QStringLiteral(" END AS DECIMAL(19,4))");
    }
    sql += QStringLiteral(" WHERE ") + key + QStringLiteral(" IN (") + SqlPlaceholders(rows)
           + QStringLiteral(") AND LoanID = ?");
    return sql;
}

// PostgreSQL takes a whole column as one bound array literal: each table's changed rows
// go in one statement, whatever their number ("{...}" elements, text quoted).
QString arrayElement(const QString& text)
{
    QString e = text;
    e.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + e + QLatin1Char('"');
}
QString arrayLiteral(const QStringList& elements) { return QLatin1Char('{') + elements.join(QLatin1Char(',')) + QLatin1Char('}'); }
QString timestampElement(const QDateTime& d)
{
    return d.isValid() ? arrayElement(d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))) : QStringLiteral("NULL");
}
QString dateElement(const QDate& d)
{
    return d.isValid() ? arrayElement(d.toString(QStringLiteral("yyyy-MM-dd"))) : QStringLiteral("NULL");
}

// UPDATE <table> SET col = v.col, ... FROM unnest(key array, column arrays) WHERE the key
// matches and LoanID = ?.
QString arrayUpdate(const QString& table, const QString& key, const QString& keyType, const QStringList& columns)
{
    QString sets, args = QStringLiteral("CAST(? AS ") + keyType + QStringLiteral("[])"), names = QStringLiteral("k");
    for (int c = 0; c < columns.size(); ++c) {
        sets += (c ? QStringLiteral(", ") : QString()) + columns[c] + QStringLiteral(" = v.c") + QString::number(c);
        args += QStringLiteral(", CAST(? AS DECIMAL(19,4)[])");
        names += QStringLiteral(", c") + QString::number(c);
    }
    return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets + QStringLiteral(" FROM unnest(") + args
           + QStringLiteral(") AS v(") + names + QStringLiteral(") WHERE ") + table + QLatin1Char('.') + key
           + QStringLiteral(" = v.k AND ") + table + QStringLiteral(".LoanID = ?");
}

// UPDATE <table> SET col = ?, ... WHERE LoanID = ? AND key = ?: one row a run.
QString rowUpdate(const QString& table, const QStringList& columns, const QString& key)
{
    QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ");
    for (int c = 0; c < columns.size(); ++c)
        sql += (c ? QStringLiteral(", ") : QString()) + columns[c] + QStringLiteral(" = ?");
    return sql + QStringLiteral(" WHERE LoanID = ? AND ") + key + QStringLiteral(" = ?");
}

// Writes the rows of table whose columns differ from the ones read (every one with allRows):
// only the columns that differ in one of them (every one with allRows), keyed by key (of
// type keyType) and the loan code.
template <class Row, class Key>
void writeChangedRows(const QVector<Row>& before, const QVector<Row>& after, Key Row::*key, const QString& table,
                      const QString& keyName, const QString& keyType, const QStringList& names,
                      const QVector<Money Row::*>& members, int chunk, const QString& loanId, const QString& conn, bool allRows,
                      int sparse = -1)
{
    QHash<Key, const Row*> old;
    for (const auto& r : before) old.insert(r.*key, &r);
    QVector<const Row*> rows;
    QVector<bool> changed(members.size(), allRows);
    for (const auto& r : after) {
        const Row* o = old.value(r.*key);
        bool differs = allRows || !o;
        for (int c = 0; c < members.size(); ++c) {
            if (o && r.*members[c] == o->*members[c]) continue;
            changed[c] = differs = true;
        }
        if (differs) rows << &r;
    }
    if (rows.isEmpty()) return;
    QStringList cols;
    QVector<Money Row::*> values;
    for (int c = 0; c < members.size(); ++c) {
        if (!changed[c]) continue;
        cols << names[c];
        values << members[c];
    }
    auto keyOf = [key](const Row* r) { return QVariant(r->*key); };
    const DbKind kind = Db::kind(conn);
    if (kind == DbKind::PostgreSQL) {
        QStringList keys;
        for (const Row* r : rows) keys << (keyType == QLatin1String("TEXT") ? arrayElement(keyOf(r).toString()) : keyOf(r).toString());
        QVariantList b{arrayLiteral(keys)};
        for (const auto col : values) {
            QStringList v;
            v.reserve(rows.size());
            for (const Row* r : rows) v << (r->*col).toSql();
            b << arrayLiteral(v);
        }
        b << loanId;
        Statement(conn, arrayUpdate(table, keyName, keyType, cols)).run(b);
    } else if (kind == DbKind::SQLite) {
        // Every changed row sets the columns the rows change, but for the column `sparse` where
        // the row keeps its value: setting it would cost the row that column's index and
        // trigger work for nothing. Rows that know which of their amounts were null skip every
        // column whose stored value they keep; a null is still written over, as the others do.
        std::map<quint32, std::unique_ptr<Statement>> byColumns;
        QVariantList b;
        for (const Row* r : rows) {
            const Row* o = old.value(r->*key);
            quint32 keeps = 0; // the columns whose stored value the row keeps
            if (o && !allRows) {
                for (int c = 0; c < members.size(); ++c) {
                    if (!(r->*members[c] == o->*members[c])) continue;
                    if constexpr (requires { o->NullAmounts; }) {
                        if (c == sparse || !(o->NullAmounts & (1u << c))) keeps |= 1u << c;
                    } else if (c == sparse) {
                        keeps |= 1u << c;
                    }
                }
            }
            quint32 mask = 0;
            for (int c = 0; c < members.size(); ++c)
                if (changed[c] && !(keeps & (1u << c))) mask |= 1u << c;
            std::unique_ptr<Statement>& upd = byColumns[mask];
            if (!upd) {
                QStringList own;
                for (int c = 0; c < members.size(); ++c)
                    if (mask & (1u << c)) own << names[c];
                upd = std::make_unique<Statement>(conn, rowUpdate(table, own, keyName));
            }
            b.clear();
            for (int c = 0; c < members.size(); ++c)
                if (mask & (1u << c)) b << bindMoney(r->*members[c]);
            b << loanId << keyOf(r);
            upd->run(b);
        }
    } else {
        StatementsBySize upd(conn, [&](int n) { return setWiseUpdate(table, cols, keyName, n); });
        for (int start = 0; start < rows.size(); start += chunk) {
            const int end = std::min<int>(rows.size(), start + chunk);
            QVariantList b;
            b.reserve((end - start) * (2 * values.size() + 1) + 1);
            for (const auto col : values)
                for (int i = start; i < end; ++i) b << keyOf(rows[i]) << bindMoney(rows[i]->*col);
            for (int i = start; i < end; ++i) b << keyOf(rows[i]);
            b << loanId;
            upd[end - start].run(b);
        }
    }
}

// The schedule rows whose written columns differ from the rows as read.
void writeSchedule(const QVector<RebuildSchRow>& before, const QVector<RebuildSchRow>& after, const QString& loanId,
                   const QString& conn, bool allRows)
{
    static const QVector<Money RebuildSchRow::*> members{
        &RebuildSchRow::PayableAmt,     &RebuildSchRow::CapitalAmt,      &RebuildSchRow::InterestAmt,
        &RebuildSchRow::Payment,        &RebuildSchRow::CapitalPayment,  &RebuildSchRow::InterestPayment,
        &RebuildSchRow::LoanBal,        &RebuildSchRow::PayExtra,        &RebuildSchRow::FIntAmt};
    // Payment: the column the loan ledger's trigger and the index of unpaid rows follow.
    writeChangedRows(before, after, &RebuildSchRow::SchID, QStringLiteral("SchMast"), QStringLiteral("SchID"),
                     QStringLiteral("INTEGER"), kScheduleAmounts, members, kUpdateChunk, loanId, conn, allRows, 3);
}

// The payments whose balances differ from the ones read.
void writePayments(const QVector<RebuildPayment>& before, const QVector<RebuildPayment>& after, const QString& loanId,
                   const QString& conn, bool allRows)
{
    static const QStringList names{QStringLiteral("OldLoanBal"), QStringLiteral("NewLoanBal"), QStringLiteral("IntPay"),
                                   QStringLiteral("CapPay")};
    static const QVector<Money RebuildPayment::*> members{&RebuildPayment::OldLoanBal, &RebuildPayment::NewLoanBal,
                                                          &RebuildPayment::IntPay, &RebuildPayment::CapPay};
    writeChangedRows(before, after, &RebuildPayment::PayID, QStringLiteral("PaymentMast"), QStringLiteral("PayID"),
                     QStringLiteral("TEXT"), names, members, kPaymentChunk, loanId, conn, allRows);
}

// Inserts "Payment" charge rows.
void insertPaymentCharges(const QVector<RebuildCharge>& charges, const QString& loanId, const QString& conn)
{
    const DbKind kind = Db::kind(conn);
    const bool arrays = kind == DbKind::PostgreSQL, rowByRow = kind == DbKind::SQLite;
    if (arrays && !charges.isEmpty()) {
        QStringList id, trx, cust, comp, due, lateAmt, lateInt, amt, desc, user, created, ptype;
        for (const RebuildCharge& c : charges) {
            id << arrayElement(c.ChargeID);
            trx << dateElement(c.TrxDate);
            cust << arrayElement(c.CustID);
            comp << arrayElement(c.CompCode);
            due << dateElement(c.DueDate);
            lateAmt << c.LateAmt.toSql();
            lateInt << c.LateInt.toSql();
            amt << c.ChargeAmt.toSql();
            desc << arrayElement(c.ChargeDesc);
            user << arrayElement(c.UserID);
            created << timestampElement(c.DateCreated);
            ptype << arrayElement(c.PType);
        }
        Statement(conn, QStringLiteral(
                            "INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, CustID, CompCode, DueDate, LateAmt, "
                            "LateInt, ChargeAmt, ChargeDesc, UserID, DateCreated, PType) "
                            "SELECT v.a, v.b, ?, v.c, v.d, v.e, v.f, v.g, v.h, v.i, v.j, v.k, v.l FROM unnest("
                            "CAST(? AS TEXT[]), CAST(? AS TIMESTAMP[]), CAST(? AS TEXT[]), CAST(? AS TEXT[]), "
                            "CAST(? AS TIMESTAMP[]), CAST(? AS DECIMAL(19,4)[]), CAST(? AS DECIMAL(19,4)[]), "
                            "CAST(? AS DECIMAL(19,4)[]), CAST(? AS TEXT[]), CAST(? AS TEXT[]), CAST(? AS TIMESTAMP[]), "
                            "CAST(? AS TEXT[])) AS v(a, b, c, d, e, f, g, h, i, j, k, l)"))
            .run({loanId, arrayLiteral(id), arrayLiteral(trx), arrayLiteral(cust), arrayLiteral(comp),
                  arrayLiteral(due), arrayLiteral(lateAmt), arrayLiteral(lateInt), arrayLiteral(amt),
                  arrayLiteral(desc), arrayLiteral(user), arrayLiteral(created), arrayLiteral(ptype)});
    }
    StatementsBySize ins(conn, [](int n) {
        QString sql = QStringLiteral(
            "INSERT INTO ChargeMast (ChargeID, TrxDate, LoanID, CustID, CompCode, DueDate, LateAmt, LateInt, "
            "ChargeAmt, ChargeDesc, UserID, DateCreated, PType) VALUES ");
        const QString row = QStringLiteral("(") + SqlPlaceholders(13) + QStringLiteral(")");
        for (int i = 0; i < n; ++i) sql += (i ? QStringLiteral(",") : QString()) + row;
        return sql;
    });
    const int chunk = rowByRow ? 1 : kChargeChunk;
    for (int start = 0; !arrays && start < charges.size(); start += chunk) {
        const int end = std::min<int>(charges.size(), start + chunk);
        QVariantList b;
        b.reserve((end - start) * 13);
        for (int i = start; i < end; ++i) {
            const RebuildCharge& c = charges[i];
            b << c.ChargeID << bindDate(c.TrxDate) << loanId << c.CustID << c.CompCode << bindDate(c.DueDate)
              << bindMoney(c.LateAmt) << bindMoney(c.LateInt) << bindMoney(c.ChargeAmt) << c.ChargeDesc
              << c.UserID << bindDateTime(c.DateCreated) << c.PType;
        }
        ins[end - start].run(b);
    }
}

// The LoanMast totals.
void writeTotals(const RebuildLoanTerms& loan, const RebuildLoanTotals& t, const QString& conn)
{
    // A closed loan keeps its balance parked in CloseBal, where its reopening takes it from.
    const QString closed = QStringLiteral("UPPER(LTRIM(RTRIM(LoanStatus))) = 'CLOSED'");
    QString sql = QStringLiteral("UPDATE LoanMast SET TotPay = ?, TotCharge = ?, TotDiscAmt = ?, "
                                 "LoanBal = CASE WHEN %1 THEN 0 ELSE CAST(? AS DECIMAL(19,4)) END, "
                                 "CloseBal = CASE WHEN %1 THEN CAST(? AS DECIMAL(19,4)) ELSE CloseBal END, PayExtra = ?, "
                                 "LastPaymentDate = ?, LastPaymentNo = ?, TotCollectorAmt = ?, TotInt = ?, TotLoanInt = ?")
                      .arg(closed);
    QVariantList binds{bindMoney(t.TotPay), bindMoney(t.TotCharge), bindMoney(t.TotDiscAmt), bindMoney(t.LoanBal),
                       bindMoney(t.LoanBal), bindMoney(t.PayExtra), bindDate(t.LastPaymentDate), bindText(t.LastPaymentNo),
                       bindMoney(t.TotCollectorAmt), bindMoney(t.TotInt),
                       t.TotLoanInt ? bindMoney(*t.TotLoanInt) : QVariant(QMetaType::fromType<QString>())};
    // A group outside the two the rebuild keeps is left as stored.
    if (t.LoanGroupID != loan.LoanGroupID) {
        sql += QStringLiteral(", LoanGroupID = ?");
        binds << bindText(t.LoanGroupID);
    }
    if (t.NextDueDate) {
        sql += QStringLiteral(", NextDueDate = ?");
        binds << bindDate(*t.NextDueDate);
    }
    sql += QStringLiteral(" WHERE LoanID = ?");
    binds << loan.LoanID;
    execRows(sql, binds, conn);
}

} // namespace

void WriteLoanRebuild(const LoanRebuildRows& before, const LoanRebuildResult& after, const QString& conn, bool allRows)
{
    const QString& loanId = before.input.loan.LoanID;
    writeSchedule(before.input.schedule, after.schedule, loanId, conn, allRows);
    writePayments(before.input.payments, after.payments, loanId, conn, allRows);
    if (allRows || !sameCharges(before.paymentCharges, after.paymentCharges)) {
        execRows(QStringLiteral("DELETE FROM ChargeMast WHERE LoanID = ? AND PType = 'Payment'"), {loanId}, conn);
        insertPaymentCharges(after.paymentCharges, loanId, conn);
    }
    writeTotals(before.input.loan, after.totals, conn);
}

void WriteLoanRebuildTail(const LoanRebuildTail& before, const LoanRebuildResult& after, const QString& conn)
{
    const QString& loanId = before.input.loan.LoanID;
    writeSchedule(before.storedRows, after.schedule, loanId, conn, false);
    writePayments(before.input.payments, after.payments, loanId, conn, false);
    // The stored "Payment" rows are the stored payments' (as the tail was planned): the
    // removed payment's goes, the new payments' are added.
    if (!before.removedPayId.isEmpty())
        execRows(QStringLiteral("DELETE FROM ChargeMast WHERE LoanID = ? AND PType = 'Payment' AND ChargeID = ?"),
                 {loanId, before.removedPayId}, conn);
    insertPaymentCharges(after.paymentCharges, loanId, conn);
    writeTotals(before.input.loan, after.totals, conn);
}

bool RebuildLoan(const QString& LoanID)
{
    const QString conn = Conn2();
    try {
        Transaction tx(conn);
        const auto rows = ReadLoanRebuildRows(LoanID, conn);
        if (!rows) {
            // Nothing was written: a caller's transaction that this joined goes on.
            tx.commit();
            return false;
        }
        const LoanRebuildResult result = ReplayLoan(rows->input);
        WriteLoanRebuild(*rows, result, conn);
        tx.commit();
        return true;
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("an error occur during rebuild loan, Please contact software vendor\n") + e.text(),
               MsgCritical, QStringLiteral("Rebuild Loan"));
        return false;
    }
}

RebuildStatementCache::RebuildStatementCache(const QString& conn) : d(std::make_unique<Impl>())
{
    d->conn = conn;
    d->previous = g_kept;
    g_kept = d.get();
}

RebuildStatementCache::~RebuildStatementCache() { g_kept = d->previous; }
