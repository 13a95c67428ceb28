#include "schedule/schedule.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/sqltext.h"
#include "schedule/calculators.h"
#include "schedule/periodinterest.h"
#include <QPointer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>

namespace {

// Most rows a schedule may have (a hundred years of daily instalments).
constexpr int64_t kMaxScheduleRows = 36600;
// Rows per INSERT statement on a server (19 bound values each).
constexpr int kInsertChunk = 50;

// r2: a double to two decimals, halves to even, as an amount.
Money r2(double d)
{
    return Money::fromDouble(RoundHalfEven(d, 2));
}
// A double as an amount: four decimals, halves to even.
Money toAmount(double d)
{
    return Money::fromDouble(RoundHalfEven(d, 4));
}

// Bound values: an empty text stays a text, a missing date is null.
QVariant textValue(const QString& s) { return s.isEmpty() ? QVariant(QString::fromLatin1("", 0)) : QVariant(s); }
QVariant dateValue(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()); }

const QString kSchColumns = QStringLiteral(
    "SchID,LoanID,CustID,DueDate,PayableAmt,CapitalAmt,InterestAmt,IntChargeAmt,IntAmt,Payment,"
    "CapitalPayment,InterestPayment,DragInt,DragIntPaid,LateInt,LoanBal,PayExtra,IntDate,FIntAmt");
constexpr int kSchColumnCount = 19;

// An amount as bound: Money::toSql's text ("-12.3400"), written straight into one buffer.
QString moneyText(Money m)
{
    int64_t v = m.raw();
    const bool neg = v < 0;
    uint64_t u = neg ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    char buf[32];
    int p = sizeof buf;
    for (int i = 0; i < 4; ++i) {
        buf[--p] = char('0' + u % 10);
        u /= 10;
    }
    buf[--p] = '.';
    do {
        buf[--p] = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (neg) buf[--p] = '-';
    return QString::fromLatin1(buf + p, int(sizeof buf) - p);
}

void bindRow(QSqlQuery& q, int& at, const ScheduleRow& r)
{
    q.bindValue(at++, r.SchID);
    q.bindValue(at++, textValue(r.LoanID));
    q.bindValue(at++, textValue(r.CustID));
    q.bindValue(at++, dateValue(r.DueDate));
    for (const Money* m : {&r.PayableAmt, &r.CapitalAmt, &r.InterestAmt, &r.IntChargeAmt, &r.IntAmt, &r.Payment,
                           &r.CapitalPayment, &r.InterestPayment, &r.DragInt, &r.DragIntPaid, &r.LateInt,
                           &r.LoanBal, &r.PayExtra})
        q.bindValue(at++, moneyText(*m));
    q.bindValue(at++, dateValue(r.IntDate));
    q.bindValue(at++, moneyText(r.FIntAmt));
}

// The writer's statements. On SQLite each is prepared once on the connection and kept
// for the loans that follow (SQLite prepares it again by itself when a table changes);
// on a server each is prepared for the one write. A statement that fails is dropped.
class WriterStatements {
public:
    WriterStatements() : db_(Db::handle()), keep_(Db::kind() == DbKind::SQLite)
    {
        Kept& k = kept();
        if (keep_ && (k.driver.isNull() || k.driver != db_.driver())) {
            k.byText.clear();
            k.driver = db_.driver();
        }
    }
    QSqlQuery& get(const QString& sql)
    {
        auto& map = statements();
        auto it = map.find(sql);
        if (it == map.end()) {
            auto q = std::make_unique<QSqlQuery>(db_);
            if (!q->prepare(sql)) throw DbError(errorText(*q));
            it = map.emplace(sql, std::move(q)).first;
        }
        return *it->second;
    }
    // Runs a statement got from get() with its values bound, after the statements ExecLater
    // keeps waiting; the rows it changed.
    int run(const QString& sql, QSqlQuery& q)
    {
        RunWaitingStatements();
        if (!q.exec()) {
            const QString t = errorText(q);
            statements().erase(sql);
            throw DbError(t);
        }
        const int n = q.numRowsAffected();
        q.finish();
        return n;
    }
    int exec(const QString& sql, const QVariantList& binds)
    {
        QSqlQuery& q = get(sql);
        for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
        return run(sql, q);
    }

private:
    using Map = std::unordered_map<QString, std::unique_ptr<QSqlQuery>>;
    struct Kept {
        QPointer<QSqlDriver> driver;
        Map byText;
    };
    static Kept& kept()
    {
        static Kept k;
        return k;
    }
    Map& statements() { return keep_ ? kept().byText : own_; }
    static QString errorText(const QSqlQuery& q)
    {
        QString t = q.lastError().text().trimmed();
        if (t.isEmpty()) t = q.lastError().databaseText().trimmed();
        return t.isEmpty() ? QStringLiteral("unknown database error") : t;
    }
    QSqlDatabase db_;
    bool keep_;
    Map own_;
};

// The INSERT of count rows.
QString insertText(int count)
{
    QString placeholders = QStringLiteral("(?");
    for (int c = 1; c < kSchColumnCount; ++c) placeholders += QStringLiteral(",?");
    placeholders += QLatin1Char(')');
    QString sql = QStringLiteral("INSERT INTO SchMast (") + kSchColumns + QStringLiteral(") VALUES ");
    for (int i = 0; i < count; ++i) {
        if (i) sql += QLatin1Char(',');
        sql += placeholders;
    }
    return sql;
}

// The rows in INSERTs with the rows' values bound: on SQLite one row a statement, on a
// server multi-row statements (a full chunk, and the shorter last one).
void insertRows(WriterStatements& st, const QVector<ScheduleRow>& rows)
{
    const int chunk = Db::kind() == DbKind::SQLite ? 1 : kInsertChunk;
    static const QString one = insertText(1);
    static const QString full = insertText(kInsertChunk);
    for (int start = 0; start < rows.size(); start += chunk) {
        const int count = std::min<int>(rows.size() - start, chunk);
        const QString sql = count == 1 ? one : count == kInsertChunk ? full : insertText(count);
        QSqlQuery& q = st.get(sql);
        int at = 0;
        for (int i = start; i < start + count; ++i) bindRow(q, at, rows[i]);
        st.run(sql, q);
    }
}

const QString kDeleteSchedule = QStringLiteral("DELETE FROM SchMast WHERE LoanID=?");
const QString kDeleteCopy = QStringLiteral("DELETE FROM SchMast2 WHERE LoanID=?");
const QString kInsertCopy = QStringLiteral(
    "INSERT INTO SchMast2 (SchID,LoanID,CustID,DueDate,PayableAmt,CapitalAmt,InterestAmt,LoanBal,"
    "FIntAmt) SELECT SchID,LoanID,CustID,DueDate,PayableAmt,CapitalAmt,InterestAmt,LoanBal,"
    "FIntAmt FROM SchMast WHERE LoanID=?");
// Planned payments already posted keep their rows and marks; the others are replaced by one
// row per schedule row whose number no posted row holds.
const QString kDeletePaymentList = QStringLiteral("DELETE FROM PaymentList WHERE LoanID=? AND COALESCE(PayID,'')=''");
const QString& insertPaymentListText(DbKind k)
{
    static const auto text = [](DbKind kind) {
        return Dialect::insertSelectIgnore(
            kind, QStringLiteral("PaymentList"), QStringLiteral("LoanID,SeqNo,DueDate,PayDate,PayAmt,PayID,DateCreated,UserID"),
            QStringLiteral("SELECT s.LoanID,s.SchID,s.DueDate,s.DueDate,s.PayableAmt,'',null,'' FROM SchMast s WHERE s.LoanID=?"),
            QStringLiteral("t.LoanID=s.LoanID AND t.SeqNo=s.SchID"));
    };
    static const QString sqlite = text(DbKind::SQLite), postgres = text(DbKind::PostgreSQL),
                         sqlServer = text(DbKind::SqlServer);
    return k == DbKind::SQLite ? sqlite : k == DbKind::PostgreSQL ? postgres : sqlServer;
}

QString loanNotFound(const QString& loanId) { return QStringLiteral("Loan ID %1 not found").arg(loanId); }

} // namespace

QVector<QDate> ScheduleDueDates(const QString& intervalWord, const QDate& firstDue, int count)
{
    QVector<QDate> out;
    const auto iv = ParseIntervalWord(intervalWord);
    if (!iv || !firstDue.isValid() || count <= 0) return out;
    // Only MONTH keeps the first due day.
    const bool keepDay = iv->kind == LoanInterval::Month;
    const int day1 = firstDue.day();
    out.reserve(count);
    out << firstDue;
    QDate base = firstDue;
    for (int i = 2; i <= count; ++i) {
        base = AddInterval(*iv, base);
        QDate due = base;
        if (keepDay && base.day() != day1) {
            for (int b = 3; b >= 1; --b) {
                if (!QDate(base.year(), base.month(), base.day() + b).isValid()) continue;
                const QDate onDay1(base.year(), base.month(), day1);
                due = onDay1.isValid() ? onDay1 : QDate(base.year(), base.month(), base.day() + b);
                break;
            }
        }
        out << due;
    }
    return out;
}

Money FlexiPeriodInterest(Money balance, double rate, int days)
{
    return r2(days * ((rate * (balance.toDouble() / 100.0)) / 365.0));
}

Money FlexiMonthInterest(Money balance, double rate, const QDate& due)
{
    return FlexiPeriodInterest(balance, rate, DaysInMonth(due.month(), due.year()));
}

QString CheckScheduleTerms(const ScheduleTerms& t)
{
    if (t.LoanTerm == 0) return QStringLiteral("Loan Term cannot in 0");
    if (t.LoanTerm < 0) return QStringLiteral("Invalid Loan Term Value");
    if (t.LoanTerm2 < 0) return QStringLiteral("Invalid Interest Term Value");
    if (int64_t(t.LoanTerm) + t.LoanTerm2 > kMaxScheduleRows) return QStringLiteral("Invalid Loan Term Value");
    if (!std::isfinite(t.InsRate)) return QStringLiteral("Invalid Interest Amount");
    if (!ParseIntervalWord(t.LoanTypeID))
        return QStringLiteral("Invalid repayment interval \"%1\"").arg(t.LoanTypeID);
    if (!IsTypedDateInRange(t.NextDueDate)) return QStringLiteral("Invalid Next Due Date, Please check");
    return QString();
}

QString CheckScheduleDueDates(const QVector<QDate>& dueDates)
{
    for (int i = 0; i < dueDates.size(); ++i)
        if (!IsTypedDateInRange(dueDates[i]))
            return QStringLiteral("Due date of instalment %1 is outside %2 to %3, Please check")
                .arg(i + 1)
                .arg(FirstTypedDate().toString(QStringLiteral("dd-MM-yyyy")), LastTypedDate().toString(QStringLiteral("dd-MM-yyyy")));
    return QString();
}

bool GenerateSchedule(const ScheduleTerms& t, GeneratedSchedule& out, QString* error)
{
    out = GeneratedSchedule();
    const QString refusal = CheckScheduleTerms(t);
    if (!refusal.isEmpty()) {
        if (error) *error = refusal;
        return false;
    }
    const int T = t.LoanTerm;
    const int T2 = t.LoanTerm2;
    const int n = T + T2;
    const QVector<QDate> dates = ScheduleDueDates(t.LoanTypeID, t.NextDueDate, n);
    const QString outside = dates.size() == n ? CheckScheduleDueDates(dates) : QStringLiteral("Invalid Next Due Date, Please check");
    if (!outside.isEmpty()) {
        if (error) *error = outside;
        return false;
    }

    const double L = t.LoanAmt.toDouble();
    const double R = toAmount(t.InsRate).toDouble();
    const double cap = t.secured ? 12.0 : 18.0;
    const double Rc = R < cap ? double(RoundToWhole(t.InsRate)) : cap;
    const double lead = R / 12.0 * (L / 100.0) * T2;
    const double L0 = double(RoundToWhole(L));
    const double implied = t.LastPayment.toDouble() + t.InstallmentAmt.toDouble() * (T - 1) - L0;
    const double cappedLead = Rc / 12.0 * (L / 100.0) * T2;
    const double capped = Rc / 12.0 * (L / 100.0) * T;
    const Money equal = r2(implied / T);
    const double S = double(T) * (T + 1) / 2.0;

    Money P = t.LoanAmt;
    Money B = t.LoanBal;
    int G = T2;
    out.rows.reserve(n);
    for (int i = 1; i <= n; ++i) {
        ScheduleRow row;
        row.SchID = i;
        row.LoanID = t.LoanID;
        row.CustID = t.CustID;
        row.DueDate = dates[i - 1];
        row.IntDate = row.DueDate;
        row.LoanBal = t.LoanBal;
        const double factor = double(T + T2 - G - i + 1);
        Money fint = r2(capped / S * factor);
        Money interest, capital, payable;
        if (t.scheme == LoanScheme::Personal) {
            interest = t.spread == InterestSpread::Flat ? equal : r2(implied / S * factor);
            if (G >= 1) {
                interest = r2(lead / T2);
                fint = r2(cappedLead / T2);
                capital = Money();
            } else if (i == n) {
                capital = P;
                interest = t.LastPayment - P;
            } else {
                capital = t.InstallmentAmt - interest;
            }
            P -= capital;
            payable = capital + interest;
        } else {
            const QDate previousDue = i > 1 ? dates[i - 2] : QDate();
            interest = FlexiPeriodInterest(B, t.InsRate, PeriodInterestDays(t.LoanTypeID, row.DueDate, previousDue));
            if (G >= 1) {
                payable = interest;
                fint = r2(cappedLead / T2);
            } else if (i == n) {
                payable = interest + B;
                out.flexiLastPayment = payable;
            } else {
                payable = t.InstallmentAmt2;
            }
            capital = payable - interest;
            B = B - payable + interest;
        }
        if (G != 0) --G;
        row.PayableAmt = payable;
        row.CapitalAmt = capital;
        row.InterestAmt = interest;
        row.FIntAmt = fint;
        out.TotLoanInt += interest;
        out.rows << row;
    }
    out.OrgDueDate = t.NextDueDate;
    return true;
}

bool ScheduleTermsFromFields(const ScheduleFieldTexts& f, ScheduleTerms& t, QString* error)
{
    auto fail = [&](const QString& m) {
        if (error) *error = m;
        return false;
    };
    auto amountOrZero = [](const QString& s) -> std::optional<Money> {
        if (s.trimmed().isEmpty()) return Money();
        return ParseAmountText(s);
    };
    ScheduleTerms r;
    r.LoanID = f.LoanID.trimmed();
    r.CustID = f.CustID.trimmed();
    r.scheme = f.DragLoan == 1 ? LoanScheme::Flexi : LoanScheme::Personal;
    r.spread = f.LoanPurpose == 1 ? InterestSpread::Reducing : InterestSpread::Flat;
    r.secured = f.LoanType == 0;
    r.SpecialSch = f.SpecialSch;
    r.LoanTypeID = NormalizeIntervalWord(f.LoanTypeID);

    const auto amt = ParseAmountText(f.LoanAmt);
    if (!amt) return fail(QStringLiteral("Invalid Loan Amt"));
    r.LoanAmt = *amt;
    const auto rate = ParseRateText(f.InsRate);
    if (!rate) return fail(QStringLiteral("Invalid Interest Amount"));
    r.InsRate = *rate;
    const auto term = ParseWholeText(f.LoanTerm);
    if (!term) return fail(QStringLiteral("Invalid Loan Term Value"));
    r.LoanTerm = *term;
    if (f.LoanTerm2.trimmed().isEmpty()) return fail(QStringLiteral("Grace Period is require"));
    const auto grace = ParseWholeText(f.LoanTerm2);
    if (!grace) return fail(QStringLiteral("Invalid Interest Term Value"));
    r.LoanTerm2 = *grace;
    const auto due = ParseDate(f.NextDueDate);
    if (!due) return fail(QStringLiteral("Invalid Next Due Date, Please check"));
    r.NextDueDate = *due;
    const auto inst = amountOrZero(f.InstallmentAmt);
    if (!inst) return fail(QStringLiteral("Invalid First Payment Amount, Please check"));
    r.InstallmentAmt = *inst;
    const auto inst2 = amountOrZero(f.InstallmentAmt2);
    if (!inst2) return fail(QStringLiteral("Invalid First Payment Amount, Please check"));
    r.InstallmentAmt2 = *inst2;
    const auto last = amountOrZero(f.LastPayment);
    if (!last) return fail(QStringLiteral("Invalid Final Payment Amount"));
    r.LastPayment = *last;
    const auto bal = amountOrZero(f.LoanBal);
    if (!bal) return fail(QStringLiteral("Invalid Loan Balance"));
    r.LoanBal = *bal;
    t = r;
    return true;
}

bool LoadScheduleTerms(const QString& loanId, ScheduleTerms& t, QString* error)
{
    try {
        const Recordset rs = OpenQuery(
            QStringLiteral("SELECT LoanID,CustID,DragLoan,LoanPurpose,LoanType,LoanAmt,InsRate,LoanTerm,LoanTerm2,"
                           "LoanTypeID,NextDueDate,OrgDueDate,InstallmentAmt,InstallmentAmt2,LastPayment,LoanBal,"
                           "SpecialSch FROM LoanMast WHERE LoanID=?"),
            {loanId});
        if (rs.rowCount() < 1) {
            if (error) *error = QStringLiteral("Loan ID %1 not found").arg(loanId);
            return false;
        }
        ScheduleTerms r;
        r.LoanID = rs.text(0, "LoanID");
        r.CustID = rs.text(0, "CustID");
        r.scheme = rs.text(0, "DragLoan").trimmed() == QLatin1String("1") ? LoanScheme::Flexi : LoanScheme::Personal;
        r.spread = rs.text(0, "LoanPurpose").trimmed().compare(QLatin1String("REDUCING"), Qt::CaseInsensitive) == 0
                       ? InterestSpread::Reducing
                       : InterestSpread::Flat;
        r.secured = rs.text(0, "LoanType").trimmed().compare(QLatin1String("Secured"), Qt::CaseInsensitive) == 0;
        r.LoanAmt = rs.money(0, "LoanAmt");
        r.InsRate = ParseRateText(rs.text(0, "InsRate")).value_or(0.0);
        r.LoanTerm = ParseWholeText(rs.text(0, "LoanTerm")).value_or(0);
        r.LoanTerm2 = ParseWholeText(rs.text(0, "LoanTerm2")).value_or(0);
        r.LoanTypeID = NormalizeIntervalWord(rs.text(0, "LoanTypeID"));
        const auto org = rs.date(0, "OrgDueDate");
        const auto next = rs.date(0, "NextDueDate");
        r.NextDueDate = org && org->year() >= kEmptyDateYear ? *org : next.value_or(QDate());
        r.InstallmentAmt = rs.money(0, "InstallmentAmt");
        r.InstallmentAmt2 = rs.money(0, "InstallmentAmt2");
        r.LastPayment = rs.money(0, "LastPayment");
        r.LoanBal = rs.money(0, "LoanBal");
        const QString special = rs.text(0, "SpecialSch").trimmed();
        r.SpecialSch = special == QLatin1String("1") || special.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        t = r;
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
}

void SaveRestoreScheduleCopy(const QString& loanCode, bool restoreAmounts, bool save)
{
    const QVariantList key{loanCode};
    if (save) {
        Exec(kDeleteCopy, key);
        Exec(kInsertCopy, key);
    } else if (restoreAmounts) {
        const QString from = QStringLiteral(" FROM SchMast2 c WHERE c.LoanID=SchMast.LoanID AND c.SchID=SchMast.SchID)");
        QString sql = QStringLiteral("UPDATE SchMast SET ");
        const char* cols[] = {"PayableAmt", "CapitalAmt", "InterestAmt", "LoanBal", "FIntAmt"};
        for (int i = 0; i < 5; ++i) {
            if (i) sql += QLatin1Char(',');
            sql += QLatin1String(cols[i]) + QStringLiteral("=(SELECT c.") + QLatin1String(cols[i]) + from;
        }
        sql += QStringLiteral(" WHERE LoanID=? AND EXISTS (SELECT 1") + from;
        Exec(sql, key);
    } else {
        Exec(QStringLiteral("INSERT INTO SchMast (") + kSchColumns
                 + QStringLiteral(") SELECT SchID,LoanID,CustID,DueDate,PayableAmt,CapitalAmt,InterestAmt,0,0,0,0,0,0,0,0,"
                                  "LoanBal,0,DueDate,FIntAmt FROM SchMast2 WHERE LoanID=?"),
             key);
    }
}

ScheduleWriteResult WriteLoanSchedule(const ScheduleTerms& t, const GeneratedSchedule& g)
{
    ScheduleWriteResult res;
    if (t.LoanID.trimmed().isEmpty()) {
        res.error = QStringLiteral("Loan ID is required");
        return res;
    }
    QVector<QDate> dueDates;
    dueDates.reserve(g.rows.size());
    for (const ScheduleRow& r : g.rows) dueDates << r.DueDate;
    res.error = CheckScheduleDueDates(dueDates);
    if (!res.error.isEmpty()) return res;
    try {
        Transaction tx;
        WriterStatements st;
        const QVariantList key{t.LoanID};
        // On a server it goes with the caller's waiting statements, before the first rows.
        ExecLater(kDeleteSchedule, key);
        insertRows(st, g.rows);
        QString upd = QStringLiteral("UPDATE LoanMast SET TotLoanInt=?,OrgDueDate=?");
        QVariantList binds{g.TotLoanInt.toSql(), dateValue(g.OrgDueDate)};
        if (g.flexiLastPayment) {
            upd += QStringLiteral(",LastPayment=?");
            binds << g.flexiLastPayment->toSql();
        }
        binds << t.LoanID;
        if (st.exec(upd + QStringLiteral(" WHERE LoanID=?"), binds) == 0) throw DbError(loanNotFound(t.LoanID));
        // The copy of the rows (as SaveRestoreScheduleCopy saves it) and the payment list.
        st.exec(kDeleteCopy, key);
        st.exec(kInsertCopy, key);
        st.exec(kDeletePaymentList, key);
        st.exec(insertPaymentListText(Db::kind()), key);
        tx.commit();
    } catch (const DbError& e) {
        res.error = e.text();
        return res;
    } catch (const SqlValueError& e) {
        res.error = e.text();
        return res;
    }
    res.ok = true;
    res.rows = int(g.rows.size());
    res.flexiLastPayment = g.flexiLastPayment;
    return res;
}

ScheduleWriteResult BuildLoanSchedule(const ScheduleTerms& t)
{
    ScheduleWriteResult res;
    if (t.LoanID.trimmed().isEmpty()) {
        res.error = QStringLiteral("Loan ID is required");
        return res;
    }
    if (t.SpecialSch) {
        try {
            Transaction tx;
            // As the computed path: a loan without its LoanMast row gets no rows.
            if (QueryValue(QStringLiteral("SELECT COUNT(*) FROM LoanMast WHERE LoanID=?"), {t.LoanID}).toInt() < 1)
                throw DbError(loanNotFound(t.LoanID));
            Exec(QStringLiteral("DELETE FROM SchMast WHERE LoanID=?"), {t.LoanID});
            SaveRestoreScheduleCopy(t.LoanID, false, false);
            res.rows = QueryValue(QStringLiteral("SELECT COUNT(*) FROM SchMast WHERE LoanID=?"), {t.LoanID}).toInt();
            tx.commit();
        } catch (const DbError& e) {
            res.error = e.text();
            res.rows = 0;
            return res;
        }
        res.ok = true;
        res.restored = true;
        return res;
    }
    GeneratedSchedule g;
    if (!GenerateSchedule(t, g, &res.error)) return res;
    return WriteLoanSchedule(t, g);
}

bool DeleteLoanSchedule(const QString& loanId, bool loanSaveOk, QString* error)
{
    if (!loanSaveOk) return true;
    try {
        Exec(QStringLiteral("DELETE FROM SchMast WHERE LoanID=?"), {loanId});
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
    return true;
}

bool SaveSpecialSchedule(const QString& loanId, const QVector<SpecialScheduleCell>& grid, QString* error)
{
    struct Update { int schId; Money payable, capital; };
    QVector<Update> updates;
    for (int r = 0; r < grid.size(); ++r) {
        const SpecialScheduleCell& c = grid[r];
        const auto schId = ParseWholeText(c.SchID);
        auto amount = [](const QString& s) -> std::optional<Money> {
            return s.trimmed().isEmpty() ? std::optional<Money>(Money()) : ParseAmountText(s);
        };
        const auto payable = amount(c.PayableAmt);
        const auto capital = amount(c.CapitalAmt);
        if (!schId || !payable || !capital) {
            if (error) *error = QStringLiteral("Invalid Amount, Please check (schedule row %1)").arg(r + 1);
            return false;
        }
        updates.push_back({*schId, *payable, *capital});
    }
    try {
        Transaction tx;
        for (const Update& u : updates) {
            // A row the loan does not have refuses the whole write.
            if (Exec(QStringLiteral("UPDATE SchMast SET PayableAmt=?,CapitalAmt=? WHERE LoanID=? and SchID=?"),
                     {u.payable.toSql(), u.capital.toSql(), loanId, u.schId})
                == 0)
                throw DbError(QStringLiteral("Loan ID %1 Sch %2 not found").arg(loanId).arg(u.schId));
        }
        tx.commit();
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
    return true;
}
