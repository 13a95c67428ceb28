/*
 * Checks an application and writes it with its history and MRTA lines. SaveApplicationRecord
 * leads: on a copy of the fields it runs the Save button's checks, the company check, the length
 * check, the value checks and the conversion to bound values, and then opens the transaction that
 * writes the application row, followed by the two line lists. A failure comes back in the outcome
 * rather than as an exception, since the DbError and ValueRefused thrown on the way are caught
 * there. The readers return lines in the text forms that the line writers can parse again.
 */
#include "applications/appsave.h"
#include "core/access.h"
#include "applications/appcalc.h"
#include "applications/appchecks.h"
#include "applications/apprecord.h"
#include "core/checks.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/format.h"
#include "core/lists.h"
#include "core/money.h"
#include <QCoreApplication>

// The order of the checks decides which message the user sees first. The fields are changed in
// place as the checks proceed, so a default filled in early stays even when a later check fails.
AppSaveCheck CheckApplicationSave(ApplicationFields& f)
{
    // Tests for no text at all: a field holding just spaces counts as filled here and is left to
    // the later value checks.
    auto empty = [&](const char* field) { return f.value(QString::fromLatin1(field)).isEmpty(); };
    struct Required {
        const char* field;
        const char* message;
    };
    static const Required before[] = {
        {"CompCode", "Company Code is required"},
        {"TrxDate", "Application Date is required"},
        {"LoanAmt2", "Property Amount is required"},
    };
    for (const Required& r : before)
        if (empty(r.field)) return {QString::fromLatin1(r.message), QString::fromLatin1(r.field)};
    // Filled between the required fields, so an empty top-up never stops the save but a missing
    // loan amount still does.
    if (empty("TopUpAmt")) f[QStringLiteral("TopUpAmt")] = QStringLiteral("0.00");
    if (empty("LoanAmt")) return {QStringLiteral("Loan Amount is required"), QStringLiteral("LoanAmt")};
    if (empty("TermInt")) f[QStringLiteral("TermInt")] = QStringLiteral("0.00");
    static const Required terms[] = {
        {"InsRate", "Interest Rate % p.a. is required"},
        {"LoanTerm", "Loan Tenure is required"},
        {"InstallmentAmt", "Installment Amount is required"},
    };
    for (const Required& r : terms)
        if (empty(r.field)) return {QString::fromLatin1(r.message), QString::fromLatin1(r.field)};
    if (f.value(QStringLiteral("LoanType")) == QLatin1String("Secured")) {
        static const Required collateral[] = {
            {"CollateralID", "Collateral Type is required"},
            {"Memo2", "Collateral Description is required"},
            {"Memo4", "Collateral Market Value is required"},
        };
        for (const Required& r : collateral)
            if (empty(r.field)) return {QString::fromLatin1(r.message), QString::fromLatin1(r.field)};
    }
    if (!empty("AppID")) {
        const QString u1 = f.value(QStringLiteral("ApprovedUser"));
        // Two empty approvers do not count as the same user, so an application that nobody has
        // approved yet passes.
        if (!u1.isEmpty() && u1 == f.value(QStringLiteral("ApprovedUser2")))
            return {QStringLiteral("Recommended User cannot same as Approval User"), QStringLiteral("ApprovedUser2")};
    } else {
        f[QStringLiteral("AppStatus")] = QStringLiteral("Pending");
        f[QStringLiteral("AppStatus2")] = QString();
    }
    return {};
}

namespace {
// A text that is not an amount is returned unchanged, so the summary shows what was typed instead
// of dropping it.
QString amountPart(const QString& text)
{
    if (text.trimmed().isEmpty()) return QString();
    const auto m = Money::parse(text.trimmed());
    return m ? m->toDisplay() : text;
}

// An empty text is stored as one, not as null.
QVariant boundText(const QString& text) { return text.isNull() ? QVariant(QString::fromLatin1("", 0)) : QVariant(text); }

QString stamp(const QDateTime& dt) { return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

// A refusal of a value: the column it is about and why.
struct ValueRefused {
    QString column, text;
};

// A column's bound value from its field's text, in the column's form.
QVariant columnValue(const QString& column, const QString& text)
{
    // AppColumnValue names the column and the text in its error; throwing it with the column lets
    // the save point the screen at the right field.
    QString error;
    const auto v = AppColumnValue(column, text, &error);
    if (!v) throw ValueRefused{column, error};
    // Date-times are bound as text in the stamp form. An empty one must stay null, so it is
    // returned directly and does not pass through boundText, which would make it an empty text.
    if (v->metaType() == QMetaType::fromType<QDateTime>())
        return v->isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(stamp(v->toDateTime()));
    if (v->metaType() == QMetaType::fromType<QString>()) return boundText(v->toString());
    return *v;
}

QString placeholders(qsizetype n)
{
    QStringList q;
    for (qsizetype i = 0; i < n; ++i) q << QStringLiteral("?");
    return q.join(QStringLiteral(", "));
}

QVariant amountValue(const QString& what, const QString& text)
{
    // An empty amount is stored as zero. Other text that does not parse throws, which leaves the
    // caller's transaction uncommitted.
    if (text.trimmed().isEmpty()) return Money().toSql();
    const auto m = Money::parse(text.trimmed());
    if (!m) throw DbError(QStringLiteral("%1: \"%2\" is not an amount").arg(what, text));
    return m->toSql();
}

// A value the save does not store: the message the screen shows and the field it is about.
struct AppRefused {
    QString message, field;
};

QString translated(const char* en) { return QCoreApplication::translate("AppSave", en); }

bool mayReachCompany(const QString& compCode)
{
    return UserMayAccessCompany(compCode);
}

QString companyRefused(const QString& compCode)
{
    return QCoreApplication::translate("AppSave", "You Cannot Access Company %1").arg(compCode);
}

bool whole(const QString& text)
{
    // Money counts in ten-thousandths: "12" has the raw value 120000 and leaves no remainder,
    // while "12.5" has 125000 and leaves 5000. A negative whole number also passes, so the caller
    // tests the sign itself.
    const auto m = Money::parse(text.trimmed());
    return m && m->raw() % 10000 == 0;
}

// The checks of the record's values, whatever the screen did: the field checks of the screen
// (numbers not negative, dates from 1901 to 2100, a whole loan term of at
// least 1), a whole bullet term, and the instalment fields as the calculator computes them
// from the terms.
std::optional<AppRefused> refusedValue(const ApplicationSaveInput& in, const ApplicationFields& f)
{
    // The first field that fails ends the check, so this order decides which of several bad values
    // is reported.
    for (const char* c : {"TrxDate", "NextDueDate", "LoanAmt2", "TopUpAmt", "LoanAmt", "InsRate", "TermInt", "LoanTerm",
                          "ExpectRental", "ForceSalesAmt", "PurchasePrice", "PropertyLand", "BumiPrice", "Construction",
                          "SumInsured", "BuiltUpArea", "LandArea", "ValuationDate", "LeaseHoldExpDate"}) {
        const QString field = QString::fromLatin1(c);
        const AppFieldCheck check = CheckApplicationField(field, f.value(field));
        if (!check.accepted) return AppRefused{check.message, field};
    }
    // An empty bullet term is none; one given is a whole number from 0 to the loan term.
    const QString bullet = f.value(QStringLiteral("LoanTerm3")).trimmed();
    if (!bullet.isEmpty()) {
        const auto b = Money::parse(bullet);
        if (!b || *b < Money() || !whole(bullet))
            return AppRefused{translated(QT_TRANSLATE_NOOP("AppSave", "Invalid Loan Bullet Term Value")), QStringLiteral("LoanTerm3")};
    }
    if (const QString v = f.value(QStringLiteral("Memo4")).trimmed(); !v.isEmpty()) {
        const auto m = Money::parse(v);
        if (!m || *m < Money()) return AppRefused{translated(QT_TRANSLATE_NOOP("AppSave", "Invalid Value")), QStringLiteral("Memo4")};
    }
    for (const HistoryLine& h : in.history) {
        const auto d = ParseDate(h.date.trimmed());
        // An empty date is accepted because SaveApplicationHistory skips such a line. The field
        // returned names the grid, as a line has no AppMast column of its own.
        if (!h.date.isEmpty() && (!d || *d < QDate(kEmptyDateYear, 1, 1) || *d > QDate(2100, 12, 31)))
            return AppRefused{translated(QT_TRANSLATE_NOOP("AppSave", "Invalid date, Please check")), QStringLiteral("vsd")};
    }
    for (const MrtaLine& m : in.mrta) {
        // A line without a name is not stored, so its amounts are not judged either.
        if (m.name.isEmpty()) continue;
        for (const QString& a : {m.sumInsured, m.premium}) {
            const auto v = Money::parse(a.trimmed());
            if (!a.trimmed().isEmpty() && (!v || *v < Money()))
                return AppRefused{QStringLiteral("Invalid Amount"), QStringLiteral("vsdd")};
        }
    }

    // The instalment fields are what the calculator gives for the terms, to the cent.
    ApplicationTerms t;
    // The calculator gets its own set of terms and writes its results there. The fields to be
    // saved stay as they were, so a wrong instalment is refused and not silently corrected.
    t.LoanAmt = f.value(QStringLiteral("LoanAmt"));
    t.InsRate = f.value(QStringLiteral("InsRate"));
    t.LoanTerm = f.value(QStringLiteral("LoanTerm"));
    t.LoanTerm3 = bullet.isEmpty() ? QStringLiteral("0") : bullet;
    // Remembers whether the instalment date was really given, because the application date takes
    // its place below so that the calculation can still run.
    const bool dated = !f.value(QStringLiteral("NextDueDate")).trimmed().isEmpty();
    // Without an instalment date a Flexi walk has no dates: its last payment is not compared.
    t.NextDueDate = dated ? f.value(QStringLiteral("NextDueDate")) : f.value(QStringLiteral("TrxDate"));
    t.LoanTypeID = f.value(QStringLiteral("LoanTypeID"));
    const QString scheme = f.value(QStringLiteral("DragLoan")).trimmed();
    // An empty scheme becomes -1, since 0 is itself a list position.
    t.DragLoan = scheme.isEmpty() ? -1 : scheme.toInt();
    const AppCalcOutcome calc = CalculateInstallment(t);
    if (!calc.done) {
        // The calculator stops for two reasons: an empty message means there is nothing to compare
        // and the values pass, while any other message is a refusal.
        if (calc.message.isEmpty()) return std::nullopt; // no scheme chosen: nothing to compute
        return AppRefused{calc.message, calc.field};
    }
    struct Computed {
        const char* field;
        QString value;
    };
    const Computed computed[] = {{"InstallmentAmt", t.InstallmentAmt}, {"LastPayment", t.LastPayment}, {"LoanBal", t.LoanBal}};
    for (const Computed& c : computed) {
        if (t.DragLoan == 1 && !dated && QLatin1String(c.field) == QLatin1String("LastPayment")) continue;
        const auto stored = Money::parse(f.value(QString::fromLatin1(c.field)).trimmed());
        const auto expected = Money::parse(c.value.trimmed());
        // A raw difference of 100 is one cent and still passes: 1,234.57 against a computed
        // 1,234.56 is accepted, 1,234.58 differs by 200 and is refused. A value that does not
        // parse on either side is refused too.
        if (!stored || !expected || (*stored - *expected).abs() > Money::fromRaw(100))
            return AppRefused{translated(QT_TRANSLATE_NOOP("AppSave", "Installment Amount not tally with loan terms, please Cal. Payment")),
                              QString::fromLatin1(c.field)};
    }
    return std::nullopt;
}

// The first value too long for its column, among the application row and its lines.
std::optional<ColumnTooLong> tooLongValue(const ApplicationSaveInput& in)
{
    // The application row is tested before its lines, so a column of the row is reported first
    // when several values are too long.
    if (auto c = FindTooLongValue(QStringLiteral("AppMast"), AppMastColumns(),
                                  [&](const QString& col) { return in.fields.value(col); }))
        return c;
    for (const HistoryLine& h : in.history) {
        // Undated lines are never written, so their length does not matter.
        if (h.date.isEmpty()) continue;
        if (auto c = FindTooLongValue(QStringLiteral("AppHist"), {QStringLiteral("AppDesc"), QStringLiteral("UserID")},
                                      [&](const QString& col) { return col == QLatin1String("AppDesc") ? h.desc : h.user; }))
            return c;
    }
    for (const MrtaLine& m : in.mrta)
        if (auto c = FindTooLongValue(QStringLiteral("MRTAMast"), {QStringLiteral("MRTAName")},
                                      [&](const QString&) { return m.name; }))
            return c;
    return std::nullopt;
}
}

QVector<HistoryLine> ReadApplicationHistory(const QString& appId)
{
    QVector<HistoryLine> out;
    // AppSeq restores the order in which the lines were saved. The stamp is returned as text with
    // the line, and handing it back on the next save is what keeps the original time.
    const Recordset rs = OpenQuery(
        QStringLiteral("SELECT TrxDate, AppDesc, UserID, DateCreated FROM AppHist WHERE AppID = ? ORDER BY AppSeq"), {appId});
    for (int r = 0; r < rs.rowCount(); ++r)
        out.push_back({FormatDate(rs.value(r, 0)), rs.text(r, 1), rs.text(r, 2), FormatDateTime(rs.value(r, 3))});
    return out;
}

QVector<MrtaLine> ReadMrtaLines(const QString& appId)
{
    QVector<MrtaLine> out;
    const Recordset rs = OpenQuery(
        QStringLiteral("SELECT MRTAName, MRTASumInsured, MRTAPremium FROM MRTAMast WHERE AppID = ? ORDER BY AppSeq"), {appId});
    for (int r = 0; r < rs.rowCount(); ++r)
        out.push_back({rs.text(r, 0), FormatMoney(rs.value(r, 1)), FormatMoney(rs.value(r, 2))});
    return out;
}

QString BuildMrtaSummary(const QVector<MrtaLine>& lines)
{
    QString out;
    // Nameless lines are included here, unlike in SaveMrtaList. A line "A" with sum "1000" and no
    // premium gives "A / 1,000.00 / ", and the final cut may fall in the middle of a line.
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) out += QStringLiteral("\r\n");
        const MrtaLine& l = lines.at(i);
        out += l.name + QStringLiteral(" / ") + amountPart(l.sumInsured) + QStringLiteral(" / ") + amountPart(l.premium);
    }
    return out.left(300);
}

void SaveApplicationHistory(const QString& appId, const QVector<HistoryLine>& lines)
{
    // The old lines go first, so a failure further down would lose them without the caller's
    // transaction. An empty list leaves the application with no history.
    Exec(QStringLiteral("DELETE FROM AppHist WHERE AppID = ?"), {appId});
    int seq = 0;
    // The server time is asked for at most once and just when a line needs it, so the lines added
    // in one save share the same stamp.
    QString now;
    for (const HistoryLine& h : lines) {
        if (h.date.isEmpty()) continue;
        const auto date = ParseDate(h.date.trimmed());
        if (!date) throw DbError(QStringLiteral("History date \"%1\" is not a date").arg(h.date));
        // A line keeps the time it was added; one that carries none is stamped now.
        QString created;
        // A stamp that cannot be read counts as missing, so the line gets the server time.
        if (const auto dt = ParseDateTime(h.created.trimmed()); dt && !h.created.trimmed().isEmpty()) {
            created = stamp(*dt);
        } else {
            if (now.isEmpty()) now = stamp(ServerNow());
            created = now;
        }
        // The number rises just for lines that are written: a dated, an undated and a dated line
        // are stored as 1 and 2, without a gap.
        Exec(QStringLiteral("INSERT INTO AppHist (AppID, AppSeq, TrxDate, AppDesc, UserID, DateCreated) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {appId, ++seq, *date, boundText(h.desc), boundText(h.user), created});
    }
}

void SaveMrtaList(const QString& appId, const QVector<MrtaLine>& lines)
{
    // Same replacement as for the history: it needs the caller's transaction, and the numbers run
    // without gaps over the named lines.
    Exec(QStringLiteral("DELETE FROM MRTAMast WHERE AppID = ?"), {appId});
    int seq = 0;
    for (const MrtaLine& m : lines) {
        if (m.name.isEmpty()) continue;
        Exec(QStringLiteral("INSERT INTO MRTAMast (AppID, AppSeq, MRTAName, MRTASumInsured, MRTAPremium) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {appId, ++seq, m.name, amountValue(QStringLiteral("Sum Insured"), m.sumInsured),
              amountValue(QStringLiteral("Premium"), m.premium)});
    }
}

ApplicationSaveOutcome SaveApplicationRecord(const ApplicationSaveInput& in)
{
    ApplicationSaveOutcome out;
    // Defaults and forced values go into this copy; the caller's input stays unchanged.
    ApplicationFields f = in.fields;
    const bool isNew = f.value(QStringLiteral("AppID")).isEmpty();
    QString appId = f.value(QStringLiteral("AppID"));
    auto refuse = [&](const QString& message, const QString& field) {
        out.refused = true;
        out.error = message;
        out.field = field;
        out.appId = isNew ? QString() : appId;
        return out;
    };
    // The save button's checks, then the company: a new application's, or the stored one's.
    if (const AppSaveCheck check = CheckApplicationSave(f); !check.ok()) return refuse(check.message, check.field);
    // For a stored application the company comes from its code and not from the CompCode field, so
    // the check follows the record that will be updated.
    const QString company = isNew ? f.value(QStringLiteral("CompCode")) : ApplicationCompany(appId);
    if (!mayReachCompany(company)) return refuse(companyRefused(company), QStringLiteral("CompCode"));
    try {
        if (const auto tooLong = tooLongValue(in)) {
            // The field is set just for a column the screen supplied; a line's column such as
            // MRTAName leaves it empty and the message alone tells what is too long.
            if (AppMastColumns().contains(tooLong->column) && in.fields.contains(tooLong->column))
                out.field = tooLong->column;
            throw DbError(ColumnTooLongMessage(*tooLong));
        }
        if (isNew) {
            // Stored as recommended "Pending" with no final status: no approval stamps either.
            f[QStringLiteral("AppStatus")] = QStringLiteral("Pending");
            // The emptied approval dates become null and the other three empty text when the
            // values are built below.
            for (const char* c : {"AppStatus2", "ApprovedUser", "ApprovedUser2", "ApprovalDate", "ApprovalDate2"})
                f[QString::fromLatin1(c)] = QString();
            f[QStringLiteral("UserID")] = CurrentUserID;
        }
        // The values as the screen's checks take them, then each in its column's form, before
        // anything is written.
        if (const auto r = refusedValue(in, f)) return refuse(r->message, r->field);
        const QStringList& cols = isNew ? AppMastColumns() : AppMastUpdateColumns();
        QVariantList values;
        for (const QString& c : cols) {
            // These two are known only inside the transaction. The empty entries hold their places
            // so that each value still lines up with its column, and since the update list has
            // neither column, this concerns inserts alone.
            if (c == QLatin1String("AppID") || c == QLatin1String("DateCreated")) {
                values << QVariant();
                continue;
            }
            values << columnValue(c, f.value(c));
        }
        // A new application's customer is of a company the user may reach too.
        if (isNew) {
            const QString custComp =
                QueryValue(QStringLiteral("SELECT CompCode FROM CustMast WHERE CustID = ?"), {f.value(QStringLiteral("CustID"))});
            if (!custComp.isEmpty() && !mayReachCompany(custComp)) return refuse(companyRefused(custComp), QStringLiteral("CustID"));
        }

        // Nothing has been written up to here, so the refusals above can simply return. From here
        // on, leaving before the commit must undo every write, the drawn code included.
        Transaction tx;
        if (isNew) {
            appId = NextApplicationCode(f.value(QStringLiteral("CompCode")));
            values[cols.indexOf(QStringLiteral("AppID"))] = appId;
            values[cols.indexOf(QStringLiteral("DateCreated"))] = stamp(ServerNow());
            Exec(QStringLiteral("INSERT INTO AppMast (%1) VALUES (%2)").arg(cols.join(QStringLiteral(", ")), placeholders(cols.size())),
                 values);
            Exec(QStringLiteral("INSERT INTO AppMastLink (AppID, CustID, AppType, Relationship) VALUES (?, ?, ?, ?)"),
                 {appId, boundText(f.value(QStringLiteral("CustID"))), QStringLiteral("Applicant"),
                  QStringLiteral("Main Applicant")});
        } else {
            QStringList sets;
            for (const QString& c : cols) sets << c + QStringLiteral(" = ?");
            // The code comes last because its placeholder stands in the WHERE clause, after the 59
            // columns being set.
            values << appId;
            const int n = Exec(QStringLiteral("UPDATE AppMast SET %1 WHERE AppID = ?").arg(sets.join(QStringLiteral(", "))), values);
            // No row matched the code. Throwing here keeps history and MRTA lines from being
            // written for an application that does not exist.
            if (n == 0) throw DbError(QStringLiteral("Application %1 not found").arg(appId));
        }
        // Both lists use the code settled above, which for a new application exists only since the
        // draw in this transaction.
        SaveApplicationHistory(appId, in.history);
        SaveMrtaList(appId, in.mrta);
        tx.commit();
    } catch (const ValueRefused& v) {
        // Raised while the values are built, before the transaction. The refused flag stays false,
        // so the caller can tell this from a check's message that is shown as it is.
        out.error = v.text;
        out.field = v.column;
        out.appId = isNew ? QString() : appId;
        return out;
    } catch (const DbError& e) {
        out.error = e.text();
        // A new application's code may already have been drawn when the write failed. It was not
        // committed, so it must not be returned as saved. The field is left alone because the
        // length check may have set it.
        out.appId = isNew ? QString() : appId;
        return out;
    }
    out.ok = true;
    out.created = isNew;
    out.appId = appId;
    return out;
}

QString ApplicationSaveErrorMessage(const QString& description)
{
    // Character 10 is a line feed, which puts the description on its own line under the fixed
    // text.
    return QStringLiteral("an error occur during saving record") + QChar(10) + description;
}
