/*
 * Turns the loans and payments of a period into rows that a report then prints. Each preparation
 * passes its work as a lambda to inOneTransaction, which commits it or rolls it back and shows
 * why. PrepareLampiranB has ComputeLampiranB work out one row of figures and, once that row is
 * committed, hands the figures without a column to the report engine as parameters. The other two
 * first clear their own staging rows and then write a row per loan. Rows are keyed by
 * WorkstationKey, so workstations share the tables without mixing their figures.
 */
#include "returns/lampiran.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/logs.h"
#include "core/prompts.h"
#include "core/sqltext.h"
#include <QMap>
#include <optional>

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// An input fault found by a preparation; reported as a database failure is.
struct PrepFault {
    QString text;
};

// Without a window state the global ReportFileName decides. The result is also the reportname key
// of the staging rows, so deleting and inserting must use the same value.
QString reportOf(const PreparationArgs& a) { return a.state ? a.state->reportFile : ReportFileName; }
QString captionOf(const PreparationArgs& a) { return a.state ? a.state->caption : ActionTitle; }

// The chosen values of list category k in their order, up to the first empty slot.
QStringList chosen(const PreparationArgs& a, int k)
{
    QStringList out;
    // A category beyond the model's lists counts as one without a choice, and so does a missing
    // window state.
    if (!a.state || k >= a.state->model.SelectedItems.size()) return out;
    for (const QString& v : a.state->model.SelectedItems[k]) {
        // An empty slot ends the list: "A", "", "B" gives just "A".
        if (v.isEmpty()) break;
        out << v;
    }
    return out;
}

// Text equality as a case-insensitive server collation compares: letter case and trailing
// blanks aside.
bool same(const QString& a, const char* b)
{
    // Blanks are cut from the database text alone, so the word compared with must not end in a
    // blank itself.
    QString t = a;
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    return t.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}
bool sameAny(const QString& a, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (same(a, w)) return true;
    return false;
}

// "#,###.00": no digit before the point for an amount below 1 (zero is ".00").
QString moneyA(Money m)
{
    QString t = m.roundHalfAway(2).toDisplay();
    // Drops the zero before the point: "0.50" becomes ".50", and "-0.50" becomes "-.50" with its
    // sign kept.
    if (t.startsWith(S("0."))) t.remove(0, 1);
    else if (t.startsWith(S("-0."))) t.remove(1, 1);
    return t;
}

// Two sums of the loans of a figure: the loan amounts, and the amounts with their interest.
struct Pair {
    Money amount, withInterest;
    bool any = false; // a loan amount was summed: the figure is not empty
    void add(const QVariant& amt, const QVariant& interest)
    {
        // A loan without an amount adds nothing, not even its interest, and leaves the figure
        // empty if no other loan counts.
        if (amt.isNull()) return;
        any = true;
        amount += Money::fromVariant(amt);
        withInterest += Money::fromVariant(amt) + Money::fromVariant(interest);
    }
    Money pick(bool includeInterest) const { return includeInterest ? withInterest : amount; }
};

// An empty figure and a sum of zero print differently: no loans gives "0.00", while a summed zero
// goes through moneyA and gives ".00".
QString moneyB(const Pair& p, bool inc) { return p.any ? moneyA(p.pick(inc)) : S("0.00"); }
// Unlike moneyB this neither rounds to cents nor drops the leading zero, and an empty figure is a
// plain "0".
QString moneyD(const Pair& p, bool inc) { return p.any ? p.pick(inc).toDisplay() : S("0"); }

// Deletes the old set and writes the new one in one transaction. A failure rolls both back,
// shows the message and gives false.
bool inOneTransaction(const QString& failure, const QString& title, const std::function<void()>& body)
{
    // Held in an optional so that the busy cursor can be ended before the message box waits for
    // the user.
    std::optional<BusyCursor> busy(std::in_place);
    QString why;
    try {
        // Lives inside the try block, so it is destroyed, and the uncommitted work undone, before
        // a catch block runs and before the message is shown.
        Transaction t;
        body();
        t.commit();
        return true;
    } catch (const DbError& e) {
        why = e.text();
    } catch (const PrepFault& e) {
        why = e.text;
    }
    busy.reset();
    MsgBox(failure + QLatin1Char('\n') + why, MsgCritical, title);
    return false;
}

void clearStaging(const QString& file)
{
    // Runs inside the caller's transaction, so the old rows come back if a later step fails. Rows
    // of other reports on this workstation stay.
    Exec(S("DELETE FROM MasterReport WHERE pcname = ? AND reportname = ?"), {WorkstationKey, file});
}

} // namespace

QString IncomeBand(const QVariant& income)
{
    const Money m = Money::fromVariant(income).roundHalfAway(2);
    // The limits belong to the lower band: 500.00 is band 1 and 500.01 band 2. Because of the
    // rounding, 500.004 is still band 1, and anything from 10,000.01 is band 5.
    if (m <= Money::fromWhole(500)) return S("1");
    if (m <= Money::fromWhole(1000)) return S("2");
    if (m <= Money::fromWhole(5000)) return S("3");
    if (m <= Money::fromWhole(10000)) return S("4");
    return S("5");
}

LampiranBFigures ComputeLampiranB(const QStringList& companies, const QDate& from, const QDate& to, bool inc)
{
    // The day after the last one serves as an exclusive limit, so a loan with a time of day on the
    // last day still counts.
    const QDate toEnd = to.addDays(1);
    QVariantList binds;
    // The company placeholders come first in both WHERE clauses, so these values must stand ahead
    // of the dates. PrepareLampiranB refuses an empty list before it calls this.
    for (const QString& c : companies) binds << c;
    const QString comp = S("l.CompCode IN (") + SqlPlaceholders(int(companies.size())) + S(")");
    // This setting governs the size bands alone. Whether the printed sums include interest is
    // decided separately by inc.
    const bool measureWithInterest = QueryValue(S("SELECT Value FROM Systemast WHERE Param = ?"), {S("2E")}) == QLatin1String("1");

    QVariantList lb = binds;
    lb << from << toEnd;
    // The inner join leaves out a loan whose customer row is missing, from the counts and the sums
    // alike.
    const Recordset loans = OpenQuery(S("SELECT l.LoanID, l.LoanType, l.LoanAmt, l.TotLoanInt, c.AreaCode, c.Employer, c.CustRace, "
                                        "c.CustCompIncome, c.OldCode FROM LoanMast l INNER JOIN CustMast c ON c.CustID = l.CustID WHERE ")
                                          + comp + S(" AND l.TrxDate >= ? AND l.TrxDate < ?"),
                                      lb);
    // Counts and sums share one numbering of slots, 1 to 42, which is not the numbering of the
    // output fields; the assignments at the end map one to the other. A new slot above 42 needs
    // larger arrays.
    int count[43] = {};
    Pair pair[43];
    for (int r = 0; r < loans.rowCount(); ++r) {
        const QVariant amt = loans.value(r, S("LoanAmt")), interest = loans.value(r, S("TotLoanInt"));
        // tally counts a loan even if its amount is null, whereas sum skips it, so a count can be
        // above zero beside an empty sum.
        auto tally = [&](int n) { ++count[n]; };
        auto sum = [&](int n) { pair[n].add(amt, interest); };
        // The grand totals take in every row read. A loan whose area is neither PERSONAL nor
        // COMPANY appears here and in the type counts, but in no later breakdown.
        tally(6);
        sum(1);
        const QString type = loans.text(r, S("LoanType")), area = loans.text(r, S("AreaCode"));
        if (same(type, "Secured")) tally(4);
        if (same(type, "Unsecured")) tally(5);
        if (same(area, "PERSONAL")) {
            sum(7);
            const QString emp = loans.text(r, S("Employer"));
            if (same(emp, "Government")) tally(9);
            if (same(emp, "Private")) tally(10);
            if (same(emp, "Own Business")) tally(11);
            if (sameAny(emp, {"Unemployment", "Student"})) tally(12);
            // A missing race counts as other, as an empty one does.
            const QString race = loans.text(r, S("CustRace"));
            // Starts with the slots for other races, so an unlisted text needs no branch. The
            // count and sum slots must be changed as a pair: the sum slot is always the count slot
            // plus 6.
            int raceCount = 16, raceSum = 22;
            if (sameAny(race, {"MELAYU", "MALAY"})) raceCount = 13, raceSum = 19;
            else if (sameAny(race, {"CINA", "CHINESE"})) raceCount = 14, raceSum = 20;
            else if (sameAny(race, {"INDIA", "INDIAN"})) raceCount = 15, raceSum = 21;
            else if (same(race, "BUMIPUTERA (SABAH/SARAWAK)")) raceCount = 17, raceSum = 23;
            else if (same(race, "BUKAN WARGANEGARA")) raceCount = 18, raceSum = 24;
            tally(raceCount);
            sum(raceSum);
            // Every loan falls in exactly one income band and one size band.
            const QString band = IncomeBand(loans.value(r, S("CustCompIncome")));
            // Bands "1" to "5" land in slots 25 to 29.
            tally(24 + band.toInt());
            // With the setting on, a loan of 5,000.00 with 200.00 interest is measured as 5,200.00
            // and moves from slot 31 to slot 32.
            const Money measure = (Money::fromVariant(amt) + (measureWithInterest ? Money::fromVariant(interest) : Money())).roundHalfAway(2);
            static const int64_t limits[] = {1000, 5000, 10000, 50000, 100000, 1000000};
            // Slot 36 stands for amounts above the last limit. Otherwise the first limit not
            // exceeded decides, so 1,000.00 is slot 30 and 1,000.01 slot 31; the limits must stay
            // in rising order.
            int size = 36;
            for (int k = 0; k < 6; ++k)
                if (measure <= Money::fromWhole(limits[k])) {
                    size = 30 + k;
                    break;
                }
            tally(size);
        } else if (same(area, "COMPANY")) {
            sum(8);
            const QString owner = loans.text(r, S("OldCode"));
            // An owner text that matches none of the three is still in the company sum of slot 8,
            // so slots 37 to 39 may add up to less than it.
            if (same(owner, "Bumi")) sum(37), tally(40);
            else if (same(owner, "Non Bumi")) sum(38), tally(41);
            else if (same(owner, "Foreigner")) sum(39), tally(42);
        }
    }

    // Repayments received in the period, on loans made in it and on loans made before it.
    QVariantList pb = binds;
    // The second toEnd limits the loan date: payments on loans dated after the period are left
    // out.
    pb << from << toEnd << toEnd;
    const Recordset pays = OpenQuery(S("SELECT p.PayAmt, p.ChargeAmt, p.DiscAmt, l.TrxDate FROM PaymentMast p INNER JOIN LoanMast l "
                                       "ON l.LoanID = p.LoanID INNER JOIN CustMast c ON c.CustID = l.CustID WHERE ")
                                         + comp + S(" AND p.PayDate >= ? AND p.PayDate < ? AND l.TrxDate < ?"),
                                     pb);
    Money inPeriod, before;
    for (int r = 0; r < pays.rowCount(); ++r) {
        // What counts as received is the payment plus charges less discount: 100.00 + 5.00 - 2.00
        // gives 103.00.
        const Money v = pays.money(r, S("PayAmt")) + pays.money(r, S("ChargeAmt")) - pays.money(r, S("DiscAmt"));
        const auto d = pays.date(r, S("TrxDate"));
        // The query has already shut out later loans, so a date that is not in the period lies
        // before it.
        if (d && *d >= from) inPeriod += v;
        else before += v;
    }

    LampiranBFigures f;
    auto n = [&](int k) { return QString::number(count[k]); };
    // The loan total never includes interest, whatever inc says; the interest goes out separately
    // in intAmt. With no loans this prints ".00".
    f.field[1] = pair[1].any ? moneyA(pair[1].amount) : moneyA(Money());
    f.field[2] = inPeriod.toDisplay();
    f.field[3] = before.toDisplay();
    f.field[4] = n(4);
    f.field[5] = n(5);
    f.field[6] = n(6);
    f.field[7] = moneyA(pair[7].pick(inc));
    f.field[8] = moneyA(pair[8].pick(inc));
    // Up to field 16 field and slot numbers agree. After that fields 17-20 take slots 19-22, 21-24
    // take 25-28, 25-28 take 30-33, 29-30 take 37-38, 31-32 take 40-41, and 33 takes 29; 34-36
    // agree again.
    for (int k = 9; k <= 16; ++k) f.field[k] = n(k);
    for (int k = 0; k < 4; ++k) f.field[17 + k] = moneyB(pair[19 + k], inc);
    for (int k = 0; k < 4; ++k) f.field[21 + k] = n(25 + k);
    f.field[33] = n(29);
    for (int k = 0; k < 4; ++k) f.field[25 + k] = n(30 + k);
    for (int k = 0; k < 3; ++k) f.field[34 + k] = n(34 + k);
    f.field[29] = moneyD(pair[37], inc);
    f.field[30] = moneyD(pair[38], inc);
    f.field[31] = n(40);
    f.field[32] = n(41);
    // Slots 17, 18, 23, 24, 39 and 42 have no numbered field, so they travel as report parameters.
    f.biv = n(17);
    f.bvi = n(18);
    f.civ = moneyB(pair[23], inc);
    f.cvi = moneyB(pair[24], inc);
    f.a3 = moneyD(pair[39], inc);
    f.b3 = n(42);
    // Both totals are rounded before the subtraction, so the interest agrees with totals shown in
    // cents.
    f.intAmt = pair[1].any ? (pair[1].withInterest.roundHalfAway(2) - pair[1].amount.roundHalfAway(2)).toDisplay() : S("0.00");
    return f;
}

bool PrepareLampiranB(const PreparationArgs& a)
{
    const QStringList companies = chosen(a, 0);
    const bool inc = a.state ? a.state->ticked[0] : true;
    // Declared outside the lambda because the report parameters need the figures after the commit.
    LampiranBFigures f;
    const bool ok = inOneTransaction(S("an error occur during process Lampiran B"), captionOf(a), [&] {
        if (companies.isEmpty()) throw PrepFault{S("Company Code is require, please check")};
        if (!a.dateFrom.isValid() || !a.dateTo.isValid()) throw PrepFault{S("From Date / To Date is require, please check")};
        f = ComputeLampiranB(companies, a.dateFrom, a.dateTo, inc);
        // A workstation holds one row here, so a new run replaces the previous one whatever
        // companies it covered.
        Exec(S("DELETE FROM YearlyLoanMast WHERE pcname = ?"), {WorkstationKey});
        QStringList cols{S("CompCode"), S("year"), S("FromDate"), S("ToDate")};
        // The row names just the first chosen company, though the figures cover all of them.
        QVariantList binds{companies.first(), QString::number(a.dateTo.year()), a.dateFrom.toString(S("yyyy-MM-dd")),
                           a.dateTo.toString(S("yyyy-MM-dd"))};
        for (int k = 1; k <= 36; ++k) {
            // Column numbers have two digits, so 7 gives field07. Names and values must be added
            // in step, since the placeholders are counted from the names.
            cols << S("field%1").arg(k, 2, 10, QLatin1Char('0'));
            binds << f.field[k];
        }
        cols << S("pcname");
        binds << WorkstationKey;
        Exec(S("INSERT INTO YearlyLoanMast (") + cols.join(S(", ")) + S(") VALUES (") + SqlPlaceholders(int(cols.size())) + S(")"), binds);
    });
    if (!ok) return false;
    if (a.engine) {
        const QString idFrom = a.state ? a.state->idFrom : QString(), idTo = a.state ? a.state->idTo : QString();
        // Each entry is name;value;True, and its position matters: entry k becomes parameter k +
        // 1. Adding one means raising the loop limit of 9 too.
        const QString values[] = {S("bii;") + idFrom, S("jenisCagaran;") + idTo, S("2Biv;") + f.biv, S("2Bvi;") + f.bvi,
                                  S("2Civ;") + f.civ, S("2Cvi;") + f.cvi, S("3A;") + f.a3, S("3B;") + f.b3, S("IntAmt;") + f.intAmt};
        for (int k = 0; k < 9; ++k) a.engine->setParameterField(k + 1, values[k] + S(";True"));
        // The report prints this workstation's row only.
        a.engine->setSelectionFormula(S("{YearlyLoanMast.pcname}=") + QuoteSql(WorkstationKey));
    }
    MsgBox(S("Process Complete"), MsgInformation, ActionTitle);
    return true;
}

bool PrepareNewLampiran(const PreparationArgs& a)
{
    // A company given directly wins over the choice in the list, of which the first value alone is
    // used.
    const QString file = reportOf(a), company = a.company.isEmpty() ? chosen(a, 0).value(0) : a.company;
    const bool ok = inOneTransaction(S("an error occur during process Lampiran B"), captionOf(a), [&] {
        if (!a.dateFrom.isValid() || !a.dateTo.isValid()) throw PrepFault{S("From Date / To Date is require, please check")};
        clearStaging(file);
        // c2 stands before c1 here: c2 receives the number of loans and c1 the amount, and the
        // bound values follow that order.
        const QString ins = S("INSERT INTO MasterReport (pcname, reportname, recordid, s1, s2, s3, c2, c1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        // Writes a zero row per month and band, so a month without loans still has its five bands.
        // 15 January to 3 March gives 3 x 5 = 15 rows, with record ids such as "202401" + "1".
        for (QDate m(a.dateFrom.year(), a.dateFrom.month(), 1); m <= QDate(a.dateTo.year(), a.dateTo.month(), 1); m = m.addMonths(1)) {
            const QString key = m.toString(S("yyyyMM"));
            for (int b = 1; b <= 5; ++b)
                Exec(ins, {WorkstationKey, file, key + QString::number(b), key, QString::number(b), company, Money().toSql(), Money().toSql()});
        }
        const Recordset loans = OpenQuery(S("SELECT l.LoanID, l.TrxDate, l.LoanAmt, c.CustCompIncome FROM LoanMast l INNER JOIN CustMast c "
                                            "ON c.CustID = l.CustID WHERE l.CompCode = ? AND l.TrxDate >= ? AND l.TrxDate < ?"),
                                          {company, a.dateFrom, a.dateTo.addDays(1)});
        for (int r = 0; r < loans.rowCount(); ++r) {
            const auto d = loans.date(r, S("TrxDate"));
            // Each loan goes in with a count of 1 under its month and band, so adding up c2 gives
            // the number of loans and adding up c1 their amount.
            Exec(ins, {WorkstationKey, file, loans.text(r, 0), d ? d->toString(S("yyyyMM")) : QString(),
                       IncomeBand(loans.value(r, S("CustCompIncome"))), company, Money::fromWhole(1).toSql(),
                       loans.money(r, S("LoanAmt")).roundHalfAway(2).toSql()});
        }
    });
    if (!ok) return false;
    MsgBox(S("Process Complete"), MsgInformation, ActionTitle);
    return true;
}

bool PrepareLampiranB1(const PreparationArgs& a)
{
    const QString file = reportOf(a);
    // Two later steps rely on this check: a.state is used without a null test, and the WHERE text
    // ends in AND, which needs at least one group after it.
    if (chosen(a, 0).isEmpty()) {
        MsgBox(S("Company Code is require, please check"), MsgCritical, ActionTitle);
        return false;
    }
    const bool ok = inOneTransaction(S("an error occur during processing Lampiran B1"), captionOf(a), [&] {
        if (!a.dateFrom.isValid() || !a.dateTo.isValid()) throw PrepFault{S("From Date / To Date is require, please check")};
        clearStaging(file);
        // Per category with a choice, one bracketed group of equalities joined by OR; the
        // groups joined by AND. The columns are the loan's and its customer's.
        QStringList groups;
        // The dates are bound first because their placeholders precede the groups. The chosen
        // values follow in the order in which their tests are written.
        QVariantList binds{a.dateFrom, a.dateTo.addDays(1)};
        const QStringList& refs = a.state->model.ListFieldRefs;
        for (int k = 0; k < refs.size(); ++k) {
            const QStringList values = chosen(a, k);
            if (values.isEmpty()) continue;
            const QString ref = refs[k];
            // Takes the text between the opening bracket and the point: "{LoanMast.CompCode}"
            // gives "LoanMast".
            const QString table = ref.mid(1, ref.indexOf(QLatin1Char('.')) - 1);
            // The query joins just these two tables. The column name becomes part of the SQL text,
            // unlike the chosen values, which are bound.
            if (table != QLatin1String("LoanMast") && table != QLatin1String("CustMast")) throw PrepFault{S("Unknown list field ") + ref};
            QString col;
            try {
                col = SqlColumnFromField(ref, table + QLatin1Char('.'));
            } catch (const SqlValueError& e) {
                throw PrepFault{e.text()};
            }
            QStringList tests;
            for (const QString& v : values) {
                tests << col + S(" = ?");
                binds << v;
            }
            groups << S("(") + tests.join(S(" OR ")) + S(")");
        }
        // The left join keeps a loan without a customer row, unless a group tests a customer
        // column, since a comparison with NULL does not hold.
        const Recordset loans = OpenQuery(S("SELECT LoanMast.LoanID FROM LoanMast LEFT JOIN CustMast ON CustMast.CustID = LoanMast.CustID "
                                            "WHERE LoanMast.TrxDate >= ? AND LoanMast.TrxDate < ? AND ")
                                              + groups.join(S(" AND ")),
                                          binds);
        for (int r = 0; r < loans.rowCount(); ++r) {
            const QString loan = loans.text(r, 0);
            // Takes in payments from before the period as well, up to its last day. COALESCE keeps
            // a null discount from wiping out its payment.
            const Money paid = Money::fromVariant(
                QueryValue(S("SELECT SUM(COALESCE(PayAmt, 0) - COALESCE(DiscAmt, 0)) FROM PaymentMast WHERE LoanID = ? AND PayDate < ?"),
                           {loan, a.dateTo.addDays(1)}));
            Exec(S("INSERT INTO MasterReport (pcname, reportname, recordid, s20, c1) VALUES (?, ?, ?, ?, ?)"),
                 {WorkstationKey, file, loan, loan, paid.toSql()});
        }
    });
    if (!ok) return false;
    MsgBox(S("Process Complete"), MsgInformation, captionOf(a));
    return true;
}

void RegisterReturnPreparations()
{
    // These texts are the keys for finding a preparation, so renaming a function must leave its
    // text alone unless the lookup changes too.
    RegisterReportPreparation(S("PrepareLampiranB"), PrepareLampiranB);
    RegisterReportPreparation(S("PrepareNewLampiran"), PrepareNewLampiran);
    RegisterReportPreparation(S("PrepareLampiranB1"), PrepareLampiranB1);
}
