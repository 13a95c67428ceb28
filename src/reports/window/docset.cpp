/*
 * Picks which listed documents apply to one record, then prints the ticked ones in list order
 * through a report engine. DocumentSetRows looks the key up as a loan first and filters the
 * records by security type and company settings. PrintDocumentSet gives each row a file, a
 * selection formula and parameters, lets certain file names replace these or do extra work, and
 * then runs it. A row that fails with a database error or a template problem is reported and
 * skipped, and the rest still print.
 */
#include "reports/window/docset.h"
#include "core/companyvalues.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/outside.h"
#include "core/prompts.h"
#include "core/sqltext.h"
#include "reports/window/filtermodel.h"
#include <QDir>

namespace {
QString S(const char* t) { return QString::fromUtf8(t); }
constexpr int kSlots = 4;

// A list's report file is a plain file name in the program folder.
bool plainFileName(const QString& f)
{
    return !f.isEmpty() && !f.contains(QLatin1Char('/')) && !f.contains(QLatin1Char('\\')) && !f.contains(S(".."));
}

// The column name is joined into the SQL because a placeholder can only stand for a value; it
// comes from literals at the two calls below. Answering anything but Yes, or a failed update, only
// leaves the date unchanged: the error is caught here, so the caller goes on to print the letter.
void reminder(const char* question, const char* column, const QString& key, const QString& caption)
{
    if (MsgBox(S(question), MsgYesNo | MsgExclamation, caption) != MsgResYes) return;
    try {
        const int n = Exec(S("UPDATE LoanMast SET ") + S(column) + S(" = ? WHERE LoanID = ?"), {ServerToday(), key});
        // An unknown key updates no row without raising an error, so it is turned into one to
        // reach the same message.
        if (n == 0) throw DbError(S("There is no loan ") + key);
    } catch (const DbError& e) {
        MsgBox(S("The reminder date could not be updated") + QLatin1Char('\n') + e.text(), MsgCritical, caption);
    }
}
}

QVector<DocumentSetRow> DocumentSetRows(const QVector<ReportListRecord>& records, const QString& key)
{
    const Recordset loan = OpenQuery(S("SELECT LoanType, CompCode FROM LoanMast WHERE LoanID = ?"), {key});
    const bool isLoan = !loan.isEmpty();
    const bool secured = isLoan && loan.text(0, 0) == QLatin1String("Secured");
    QString company = isLoan ? loan.text(0, 1) : QString();
    // The company is looked for in order: the loan, then GoldTransMast, then the current company
    // when both give nothing.
    if (!isLoan) company = QueryValue(S("SELECT CompCode FROM GoldTransMast WHERE LoanID = ?"), {key});
    if (company.isEmpty()) company = CurrentCompCode;
    // Must come before CompanyAMLAOn is read, as the switch belongs to the loaded company.
    LoadCompanyValues(company);
    const bool aml = CompanyAMLAOn;
    QVector<DocumentSetRow> rows;
    for (int i = 0; i < records.size(); ++i) {
        const ReportListRecord& r = records[i];
        if (r.title.isEmpty()) break;
        // The positions count in the full list, not in the rows kept so far. An unsecured loan
        // keeps record 1 and drops 2, a secured one the reverse.
        if (i == 1 && !(isLoan && !secured)) continue;
        if (i == 2 && !secured) continue;
        if ((r.reportFile == QLatin1String("CDD.rpt") || r.reportFile == QLatin1String("CDD2.rpt")) && !aml) continue;
        rows << DocumentSetRow{r.title, r.reportFile, r.selectionField};
    }
    return rows;
}

void PrintDocumentSet(const QVector<DocumentSetRow>& ticked, const QString& key, bool toPrinter, ReportTarget& eng,
                      const DocumentSetHooks& hooks, const QString& caption)
{
    eng.setDestination(toPrinter ? 1 : 0);
    eng.setConnect(ConnName::Kestrel);
    for (const DocumentSetRow& row : ticked) {
        const QString& f = row.reportFile;
        if (f.isEmpty()) continue;
        if (!plainFileName(f)) {
            MsgBox(S("There is no report template for %1.").arg(f), MsgExclamation, caption);
            continue;
        }
        for (int i = 0; i < kSlots; ++i) eng.setParameterField(i, QString());
        eng.setReportFileName(QDir(ReportPath).filePath(f));
        const QString field = row.selectionField.trimmed();
        // A row without a field runs with an empty formula, which also clears the one left by the
        // previous document.
        eng.setSelectionFormula(field.isEmpty() ? QString() : field + S(" = ") + QuoteSql(key));
        try {
            if (f == QLatin1String("RefererList2.rpt")) {
                // This list is selected by customer, so the loan key is replaced by the loan's
                // CustID.
                const QString cust = QueryValue(S("SELECT CustID FROM LoanMast WHERE LoanID = ?"), {key});
                eng.setSelectionFormula(field + S(" = ") + QuoteSql(cust));
            } else if (f == QLatin1String("filecovercagaran.rpt") || f == QLatin1String("FilecoverJadualBayaranAkaun.rpt")) {
                CopyDocumentPicture(CustomerPhotoFile(QueryValue(S("SELECT CustID FROM LoanMast WHERE LoanID = ?"), {key})));
            } else if (f == QLatin1String("AgreeJ.rpt") || f == QLatin1String("AgreeK.rpt")) {
                eng.setParameterField(0, S("RptID;") + (UserSpecial ? S("True") : S("False")) + S(";True"));
            } else if (f == QLatin1String("Reminder.rpt")) {
                reminder("Confirm to update 1st reminder date as today ?", "ReminderDate", key, caption);
            } else if (f == QLatin1String("Reminder2.rpt")) {
                reminder("Confirm to update 2nd reminder date as today ?", "ReminderDate2", key, caption);
            } else if (f == QLatin1String("LateInvoice.rpt")) {
                const QDate today = ServerToday();
                QDate d = hooks.pickInvoiceDate ? hooks.pickInvoiceDate(today) : today;
                if (!d.isValid()) d = today;
                // The invoice covers the month up to the chosen day: picking 17 March selects from
                // 1 March 00:00:00 to 17 March 23:59:59.
                const QDate first(d.year(), d.month(), 1);
                eng.setParameterField(0, S("TrxDate;date(") + d.toString(S("yyyy,MM,dd")) + S(");True"));
                eng.setParameterField(1, S("InvNo;-;True"));
                eng.setSelectionFormula(S("{ChargeMast.LoanID}=") + QuoteSql(key) + S(" AND {ChargeMast.TrxDate} >= ")
                                        + FormulaDateTime(first.toString(S("dd-MM-yyyy")), false) + S(" and {ChargeMast.TrxDate} <= ")
                                        + FormulaDateTime(d.toString(S("dd-MM-yyyy")), true));
            } else if (f == QLatin1String("StatementList.rpt")) {
                // The hook takes no arguments, so title and file travel in these globals and must
                // be set before it is called. The engine is not run for this row.
                ActionTitle = S("Statement of Account");
                ReportFileName = S("StatementList.rpt");
                if (hooks.openStatement) hooks.openStatement();
                continue;
            }
        } catch (const DbError& e) {
            MsgBox(S("an error occur during printing report") + QLatin1Char('\n') + e.text(), MsgCritical, caption);
            continue;
        }
        if (const QString problem = eng.templateProblem(f); !problem.isEmpty()) {
            MsgBox(problem, MsgExclamation, caption);
            continue;
        }
        eng.run();
    }
}
