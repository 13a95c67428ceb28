/*
 * Carries one print from the user's entries to the finished run: RunPrintStep hands the same
 * window state and engine from stage to stage, and a stage that gives false ends the print. The
 * selection formula lives in the engine and serves as shared state: it is built early, then read
 * back and extended or replaced by later stages, so their order matters. The template name travels
 * apart from it in a local variable, with a list of runs beside it for agreements that need more
 * than one template. Preparations are found by name in a process-wide registry, which has to be
 * filled before a report that needs one is printed.
 */
#include "reports/window/printstep.h"
#include "core/access.h"
#include "core/companyvalues.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/logs.h"
#include "core/outside.h"
#include "core/photos.h"
#include "core/prompts.h"
#include "core/reportlist.h"
#include "core/settings.h"
#include "core/sqltext.h"
#include "reports/engine/template.h"
#include "reports/window/catalogue.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

QHash<QString, ReportPreparation>& preparations()
{
    // Built on the first call, so a preparation can be registered during static initialisation
    // without depending on the order of the source files.
    static QHash<QString, ReportPreparation> p;
    return p;
}

QString S(const char* t) { return QString::fromUtf8(t); }
bool in(const QString& f, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (f == QLatin1String(n)) return true;
    return false;
}
QString path(const QString& file) { return QDir(ReportPath).filePath(file); }
// Gives a date literal such as date(2024,03,05), or an empty string when the text does not parse;
// the parameter then reads "ToDay;;True".
QString paramDate(const QString& text)
{
    const auto d = ParseDate(text);
    return d ? QStringLiteral("date(") + d->toString(QStringLiteral("yyyy,MM,dd")) + QLatin1Char(')') : QString();
}
QString appTitle() { return CompanyName.isEmpty() ? S("Kestrel") : S("Kestrel - ") + CompanyName; }
QString firstCompany(const ReportWindowState& st)
{
    // Category 0 of the selection is read as the company codes, whichever category the window is
    // showing.
    const auto& sel = st.model.SelectedItems;
    return sel.isEmpty() || sel[0].isEmpty() ? QString() : sel[0][0];
}
bool list2Empty(const ReportWindowState& st)
{
    const auto& sel = st.model.SelectedItems;
    const int c = st.shownCategory;
    // The range test comes first because the index may be -1 or lie past the selection. A first
    // value that is an empty string counts as nothing chosen.
    return c < 0 || c >= sel.size() || sel[c].isEmpty() || sel[c][0].isEmpty();
}
bool companyCheck(const ReportWindowState& st)
{
    if (!list2Empty(st)) return true;
    MsgBox(S("Company Code is require, please check"), MsgCritical, ActionTitle);
    return false;
}
// Boxes are numbered 1 to 4 while the arrays start at 0. A tick on a box the window does not show
// is ignored.
bool shownTicked(const ReportWindowState& st, int box) { return st.shown[box - 1] && st.ticked[box - 1]; }

// Runs the named preparation; one that is not there yet says so and stops the print.
bool prepare(const char* name, ReportWindowState& st, ReportTarget& eng)
{
    const ReportPreparation p = FindReportPreparation(S(name));
    // An unknown name comes back as an empty function, and calling that would throw, so it is
    // tested first.
    if (!p) {
        MsgBox(S("The data preparation of %1 is not available in this version.").arg(st.reportFile), MsgExclamation, ActionTitle);
        return false;
    }
    PreparationArgs a;
    // A date that is empty or does not parse reaches the preparation as a null QDate. The state
    // and engine are passed as pointers to the caller's objects, so a preparation sees the formula
    // set so far.
    a.dateFrom = ParseDate(st.dateFrom).value_or(QDate());
    a.dateTo = ParseDate(st.dateTo).value_or(QDate());
    a.company = firstCompany(st);
    a.state = &st;
    a.engine = &eng;
    return p(a);
}

// Replaces the engine's formula and title outright, so it has to run before anything is appended
// to the formula. On failure both keep their earlier values.
bool buildFormula(ReportWindowState& st, ReportTarget& eng)
{
    SelectionInput in;
    in.reportFile = st.reportFile;
    in.dateFrom = st.dateFrom;
    in.dateTo = st.dateTo;
    in.idFrom = st.idFrom;
    in.idTo = st.idTo;
    in.model = &st.model;
    in.userLevel = CurrentUserLevel;
    const SelectionOutcome out = BuildSelectionFormula(in);
    // Written back even when the build fails; the agreement stage later uses this end of the range
    // for its loan query.
    st.idTo = out.idTo;
    if (!out.ok) {
        MsgBox(out.error.isEmpty() ? S("Company code is require") : out.error, MsgCritical, ActionTitle);
        return false;
    }
    eng.setSelectionFormula(out.formula);
    eng.setWindowTitle(out.caption);
    return true;
}

// The customer's first photo as a file, or empty (the default picture).
QString customerPhoto(const QString& custId)
{
    const Recordset r = OpenQuery(S("SELECT Pic1, CompCode FROM CustMast WHERE CustID = ?"), {custId});
    if (r.isEmpty()) return QString();
    const QString pic = r.text(0, S("Pic1")).trimmed();
    if (pic.isEmpty()) return QString();
    // The file name is looked for in the photo folder of the customer's company first; the stored
    // text is tried as a path of its own only when that finds no file.
    const QString name = PhotoFileName(pic);
    const QString folder = PhotoFolder(r.text(0, S("CompCode")));
    if (!name.isEmpty() && !folder.isEmpty() && QFileInfo(QDir(folder).filePath(name)).isFile()) return QDir(folder).filePath(name);
    return QFileInfo(QDir::fromNativeSeparators(pic)).isFile() ? pic : QString();
}

// Accepts "True" in any case and any number other than zero: "1" and "-1" are true, while "0", an
// empty text and "abc" are false.
bool oldReceiptTrue(const QString& v)
{
    if (v.trimmed().compare(S("True"), Qt::CaseInsensitive) == 0) return true;
    bool ok = false;
    const double d = v.trimmed().toDouble(&ok);
    return ok && d != 0;
}

// One run of the engine: a template and the formula it prints with.
struct Run {
    // The bare template name; the report folder is put in front just before the run.
    QString file;
    // Kept with each run because the engine holds a single formula, which is set again before
    // every run.
    QString formula;
};

} // namespace

QString CustomerPhotoFile(const QString& custId) { return customerPhoto(custId); }

// Registering a name a second time replaces the earlier preparation.
void RegisterReportPreparation(const QString& name, ReportPreparation p) { preparations().insert(name, std::move(p)); }
// Gives an empty function for an unknown name, so test the result before calling it.
ReportPreparation FindReportPreparation(const QString& name) { return preparations().value(name); }
void ClearReportPreparations() { preparations().clear(); }

// Selects by the same workstation and report name that DeleteStagingSet deletes by; the two must
// stay in step, or a print would read rows that the deletion does not clear.
QString StagingKeyFormula(const QString& reportFile)
{
    return S("{MasterReport.pcname}=") + QuoteSql(WorkstationKey) + S(" And {MasterReport.ReportName} = ") + QuoteSql(reportFile);
}

// A database error is caught here and does not reach the caller as an exception, so the result
// must be checked. The error pointer may be null. No transaction is opened here.
bool DeleteStagingSet(const QString& reportFile, QString* error)
{
    try {
        Exec(S("DELETE FROM MasterReport WHERE pcname = ? AND reportname = ?"), {WorkstationKey, reportFile});
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
}

QString TemplateVariant(const QString& reportFile, const QString& suffix)
{
    // Takes the last four characters as the extension, so the name must end in one such as ".rpt".
    // The suffix goes after a language letter: "LoanMastListC.rpt" with "3" gives
    // "LoanMastListC3.rpt".
    return reportFile.left(reportFile.size() - 4) + suffix + reportFile.right(4);
}

namespace {
// 1. Date range, where the report has one: a report whose window shows no date boxes
// prints without.
bool checkDateRange(ReportWindowState& st)
{
    const QString& f = st.reportFile;
    const bool due = IsDueDateReport(f);
    const ReportSetup* setup = FindReportSetup(f);
    // The report must both show date boxes and have a date field to filter on; with either missing
    // it counts as undated.
    const bool dated = setup && setup->dates && !st.model.DateFieldRef.isEmpty();
    if (!dated) {
        // Clears leftover text so that it is neither checked below nor passed on to the formula.
        st.dateFrom.clear();
        st.dateTo.clear();
    }
    // Due date reports may leave the start open, but they still need Date To.
    if (dated && !due && st.dateFrom.isEmpty()) {
        MsgBox(S("Date From is required"), MsgCritical, st.caption);
        return false;
    }
    if (dated && st.dateTo.isEmpty()) {
        MsgBox(S("Date To is required"), MsgCritical, st.caption);
        return false;
    }
    const auto from = ParseTypedDate(st.dateFrom), to = ParseTypedDate(st.dateTo);
    // An empty field is not an invalid date; only text that is present and does not parse is
    // refused.
    if ((!st.dateFrom.isEmpty() && !from) || (!st.dateTo.isEmpty() && !to)) {
        MsgBox(QCoreApplication::translate("ReportPrint", "Invalid Date"), MsgCritical, ActionTitle);
        return false;
    }
    // Equal dates pass, which gives a range of one day.
    if (from && to && *from > *to) {
        MsgBox(S("Date From cannot greater than Date To"), MsgCritical, st.caption);
        return false;
    }
    return true;
}

bool isPhotoList(const QString& f) { return in(f, {"CustMastList.rpt", "CustMastListC.rpt"}); }

// 2. Checks and preparations ahead of the formula, and the formula.
bool prepareAhead(ReportWindowState& st, ReportTarget& eng)
{
    const QString& f = st.reportFile;
    if (isPhotoList(f) && shownTicked(st, 1)) {
        // One customer, so the photo copied is that customer's.
        if (st.idFrom.isEmpty()) {
            MsgBox(QCoreApplication::translate("ReportPrint", "From ID is required"), MsgCritical, ActionTitle);
            return false;
        }
        st.idTo = st.idFrom;
    }
    if (f == QLatin1String("YearlyLoan.rpt")) {
        if (!companyCheck(st) || !prepare("PrepareLampiranB", st, eng)) return false;
    } else if (f == QLatin1String("NewLampiran.rpt")) {
        // The formula is built first so that it is in the engine while the preparation runs;
        // afterwards the staging key replaces it, since the report then prints from the prepared
        // rows.
        if (!companyCheck(st) || !buildFormula(st, eng) || !prepare("PrepareNewLampiran", st, eng)) return false;
        eng.setSelectionFormula(StagingKeyFormula(f));
    } else if (in(f, {"SummaryPnL.rpt", "StatementList.rpt", "SummaryBS.rpt"})) {
        // Only the company is checked here. These reports get their data and their formula in
        // prepareDatedReports. A user who sees all companies may leave the choice empty.
        if (!UserSeesAllCompanies() && !companyCheck(st)) return false;
    } else if (in(f, {"AccountReport.rpt", "AccountReportC.rpt"})) {
        if (!UserSeesAllCompanies() && !companyCheck(st)) return false;
        if (!prepare("PrepareAccountReport", st, eng)) return false;
        MsgBox(S("Process Complete"), MsgInformation, ActionTitle);
        // The window title set by this call lasts, but chooseVariant replaces the formula with the
        // staging key.
        if (!buildFormula(st, eng)) return false;
    } else if (!buildFormula(st, eng)) {
        return false;
    }
    return true;
}

// 3. Customer list with photo; 4. daily collection.
bool prepareListings(ReportWindowState& st, ReportTarget& eng)
{
    const QString& f = st.reportFile;
    if (isPhotoList(f)) {
        if (shownTicked(st, 1)) CopyDocumentPicture(customerPhoto(st.idFrom));
        else CopyDefaultDocumentPicture();
    }
    if (in(f, {"DailyCollection.rpt", "DailyCollectionC.rpt"})) {
        if (!prepare("PrepareDailyCollection", st, eng)) return false;
        // Starts with the bare workstation value so that both branches below can share it; they
        // differ only in the " and ", which must not stand at the front of an otherwise empty
        // formula.
        const QString key = QuoteSql(WorkstationKey) + S(" And {MasterReport.ReportName} = ") + QuoteSql(f);
        const QString formula = eng.selectionFormula();
        eng.setSelectionFormula(formula.isEmpty() ? S(" {masterreport.pcname} = ") + key
                                                  : formula + S(" and {masterreport.pcname} = ") + key);
    }
    return true;
}

// 5. Agreement: each loan of the range gets the agreement of its own kind.
bool agreementRuns(const ReportWindowState& st, ReportTarget& eng, QString& file, QVector<Run>& runs)
{
    // Other reports leave the list of runs empty, and runTemplates then makes a single run from
    // the chosen file.
    if (st.reportFile != QLatin1String("Agree1.rpt")) return true;
    if (st.idFrom.isEmpty()) {
        MsgBox(S("Code From is require"), MsgOkOnly, appTitle());
        return false;
    }
    const Recordset loans = OpenQuery(S("SELECT LoanID, LoanType FROM LoanMast WHERE LoanID >= ? AND LoanID <= ? ORDER BY LoanID"),
                                      {st.idFrom, st.idTo});
    QStringList unsecured, secured;
    // Only the exact text "Secured" counts as secured; an empty or differently spelled type goes
    // with the unsecured loans.
    for (int r = 0; r < loans.rowCount(); ++r)
        (loans.text(r, 1) == QLatin1String("Secured") ? secured : unsecured) << loans.text(r, 0);
    const QString base = eng.selectionFormula();
    // For L1 and L2 this adds an "and" followed by both LoanID tests joined with "or" in brackets.
    // Without the brackets the "or" would let L2 past the base conditions. The base and the list
    // must not be empty.
    auto only = [&base](const QStringList& ids) {
        QStringList parts;
        for (const QString& id : ids) parts << S("{LoanMast.LoanID} = ") + QuoteSql(id);
        return base + S(" and (") + parts.join(S(" or ")) + S(") ");
    };
    // With L1 and L3 unsecured and L2 secured, the first run prints L1 and L3 and the second
    // prints L2, so the output follows the kind of loan before the loan number.
    if (!unsecured.isEmpty()) runs << Run{S("AgreeJ.rpt"), only(unsecured)};
    if (!secured.isEmpty()) runs << Run{S("AgreeK.rpt"), only(secured)};
    // When the range holds no loans, the kind of the first ID chooses the template for one run
    // with the plain formula.
    if (runs.isEmpty()) file = IsUnsecuredLoan(st.idFrom) ? S("AgreeJ.rpt") : S("AgreeK.rpt");
    return true;
}

// 6. Account ledger; 7. account report; 8. options that choose a variant or narrow the
// loans. "Hide Settled Loan" applies wherever it is shown.
void chooseVariant(const ReportWindowState& st, ReportTarget& eng, QString& file)
{
    const QString& f = st.reportFile;
    if (f == QLatin1String("LejarAkuan.rpt")) {
        file = shownTicked(st, 1) ? S("LejarAkuan60.rpt") : S("LejarAkuan.rpt");
        if (shownTicked(st, 2)) {
            QString formula = eng.selectionFormula();
            // Moves the date range from the loan's date to its last payment, so settled loans are
            // picked by when they were last paid. It works on the text of the formula already
            // built and depends on this exact field spelling.
            formula.replace(S("{LoanMast.TrxDate}"), S("{LoanMast.LastPaymentDate}"));
            eng.setSelectionFormula(formula + S(" and {LoanMast.LoanBal} <=0 "));
        }
    }
    if (in(f, {"AccountReport.rpt", "AccountReportC.rpt"})) {
        eng.setSelectionFormula(StagingKeyFormula(f));
        // The language alone decides the template, whichever of the two names was asked for, while
        // the staging key above keeps the requested name.
        file = ChineseLanguage ? S("AccountReportC.rpt") : S("AccountReport.rpt");
    }
    if (in(f, {"LoanMastList.rpt", "LoanMastListC.rpt", "LoanMastList2.rpt", "LoanMastList2C.rpt", "LoanCollateral.rpt",
               "LoanCollateralC.rpt", "CustLoanList.rpt", "BadDebtListing.rpt", "LoanGuarantorList.rpt",
               "LoanGuarantorListC.rpt", "ExpectedCollection.rpt", "AgingMonth.rpt", "CDD.rpt", "LoanCreatedDate.rpt",
               "LoanCreatedDateC.rpt"})) {
        if (shownTicked(st, 1)) {
            const QString formula = eng.selectionFormula();
            eng.setSelectionFormula(formula.isEmpty() ? S(" {LoanMast.LoanBal} > 0") : formula + S(" and {LoanMast.LoanBal} > 0"));
        }
        // Narrower than the list above: for these reports the second box chooses the "3" template,
        // as in "LoanCollateral3.rpt".
        if (in(f, {"LoanMastList.rpt", "LoanMastListC.rpt", "LoanCollateral.rpt", "LoanCollateralC.rpt", "CustLoanList.rpt"}))
            file = shownTicked(st, 2) ? TemplateVariant(f, S("3")) : f;
    }
    if (in(f, {"LoanSchList.rpt", "LoanSchListC.rpt"})) file = shownTicked(st, 1) ? TemplateVariant(f, S("2")) : f;
    // LoanMastList2 is also in the long list above, so its first box narrows the loans while its
    // second turns the template into "LoanMastList2S.rpt".
    if (in(f, {"LoanMastList2.rpt", "LoanMastList2C.rpt", "PaymentList3.rpt", "PaymentList3C.rpt", "Outstanding2.rpt",
               "Outstanding2C.rpt"}))
        file = shownTicked(st, 2) ? TemplateVariant(f, S("S")) : f;
}

// 9, 10. Connection and slot 0; 11. due dates; 12. record of transactions; 13. statements
// and summaries.
bool prepareDatedReports(ReportWindowState& st, ReportTarget& eng, QString& file)
{
    const QString& f = st.reportFile;
    eng.setConnect(ConnName::Kestrel);
    // A default for slot 0, which some reports overwrite further on, so it has to be set before
    // them. The parameter text has the form name;value;True.
    eng.setParameterField(0, S("RptID;") + (UserSpecial ? S("True") : S("False")) + S(";True"));
    if (in(f, {"DueDate.rpt", "DueDateC.rpt", "DueDate2.rpt", "DueDate2C.rpt", "DueDate3.rpt", "DueDate3C.rpt"})) {
        file = f;
        // The date field is changed before the formula is built again, because the range is
        // written against it. The change stays in the caller's window state after the print.
        st.model.DateFieldRef = S("{LoanMast.NextDueDate}");
        if (!buildFormula(st, eng)) return false;
        eng.setParameterField(1, S("ToDay;") + paramDate(st.dateTo) + S(";True"));
    }
    if (f == QLatin1String("RekodTrans.rpt")) {
        if (!prepare("PrepareLampiranB1", st, eng)) return false;
        // Replaces the default of slot 0 with the fourth box. Slots 1 to 3 are this report's own,
        // and the second box chooses the template.
        eng.setParameterField(0, S("RptID;") + (shownTicked(st, 4) ? S("1") : S("0")) + S(";True"));
        eng.setParameterField(1, S("ToDay;") + paramDate(st.dateTo) + S(";True"));
        eng.setParameterField(2, shownTicked(st, 3) ? S("LastBal;1;True") : S("LastBal;0;True"));
        file = shownTicked(st, 2) ? S("RekodTrans2.rpt") : S("RekodTrans.rpt");
        eng.setParameterField(3, S("SchInt;") + Sys.SchInt + S(";True"));
        eng.setSelectionFormula(eng.selectionFormula() + S(" AND {MasterReport.pcname}=") + QuoteSql(WorkstationKey)
                                + S(" And {MasterReport.ReportName} = ") + QuoteSql(f));
    }
    if (in(f, {"SummaryPnL.rpt", "StatementList.rpt", "SummaryBS.rpt"})) {
        // The two summaries share one preparation, which can tell them apart by the report file in
        // the window state.
        const char* name = f == QLatin1String("StatementList.rpt") ? "PrepareStatementOfAccount" : "PrepareSummaryFigures";
        if (!prepare(name, st, eng)) return false;
        MsgBox(S("Process complete, Press OK to continue"), MsgInformation, st.caption);
        eng.setSelectionFormula(StagingKeyFormula(f));
    }
    return true;
}

// 14. Further parameters and options; 16. the official receipt. Throws DbError.
void setFurtherParameters(const ReportWindowState& st, ReportTarget& eng, QString& file)
{
    const QString& f = st.reportFile;
    if (f == QLatin1String("ARInvoice.rpt")) eng.setParameterField(0, S("RptID;Invoice;True"));
    if (f == QLatin1String("AgingMonth.rpt")) eng.setParameterField(1, S("ToDay;") + paramDate(st.dateTo) + S(";True"));
    // The unsettled interest is worked out as at Date To.
    if (in(f, {"OustandingInt.rpt", "OustandingIntC.rpt"})) eng.setParameterField(1, S("ToDay;") + paramDate(st.dateTo) + S(";True"));
    // Slot 1 is emptied when the box is not ticked; the engine keeps its values, so an earlier
    // ToDate would otherwise stay in force.
    if (f == QLatin1String("LoanMastList.rpt"))
        eng.setParameterField(1, shownTicked(st, 2) ? S("ToDate;") + paramDate(st.dateTo) + S(";True") : QString());
    if (f == QLatin1String("Payment Receipt.rpt")) {
        // Any value at all, even "0" or "False", chooses the old receipt; whether it is true only
        // sets RptID. "False" therefore prints "Payment Receipt Old.rpt" with RptID 0.
        if (Sys.OldReceipt.isEmpty()) {
            file = f;
            eng.setParameterField(0, S("RptID;0;True"));
        } else {
            file = S("Payment Receipt Old.rpt");
            eng.setParameterField(0, S("RptID;") + (oldReceiptTrue(Sys.OldReceipt) ? S("1") : S("0")) + S(";True"));
        }
    }
    if (in(f, {"LoanExceedThreshold.rpt", "PaymentExceedThreshold.rpt"})) {
        // The thresholds of the company the report is for.
        LoadCompanyValues(firstCompany(st).isEmpty() ? CurrentCompCode : firstCompany(st));
        const bool loan = f == QLatin1String("LoanExceedThreshold.rpt");
        const QString cond = loan ? S("{LoanMast.AMLACode} <> '' ") : S("{PaymentMast.AMLACode} <> '' ");
        if (shownTicked(st, 1)) {
            const QString formula = eng.selectionFormula();
            eng.setSelectionFormula(formula.isEmpty() ? cond : formula + S(" and ") + cond);
        }
        // Reads the limits loaded by LoadCompanyValues above, so that call has to come first.
        eng.setParameterField(1, S("Threshold;") + (loan ? CompanyAMLALoanLimit : CompanyAMLAPaymentLimit).toPlain() + S(";True"));
    }
    // Tests the requested name, so the LejarAkuan60 variant gets this value as well.
    if (f == QLatin1String("LejarAkuan.rpt"))
        eng.setParameterField(0, S("RptID;") + QueryValue(S("SELECT Value FROM Systemast WHERE Param = ?"), {S("LampiranA")}) + S(";True"));
    if (f == QLatin1String("PaymentList.rpt") && shownTicked(st, 1)) {
        eng.setSelectionFormula(eng.selectionFormula() + S(" and {PaymentMast.NewLoanBal} <= 0 "));
        eng.setWindowTitle(eng.windowTitle() + S(" (Settlement)"));
    }
    // The official receipt.
    if (file == QLatin1String("Payment Receipt.rpt")) {
        // Tests the chosen file and not the requested one, so a print already switched to the old
        // receipt is left alone. An empty setting keeps the standard receipt.
        const QString other = QueryValue(S("SELECT Value FROM Systemast WHERE Param = ?"), {S("OR")}).trimmed();
        if (!other.isEmpty()) file = ReportKeyOf(other);
    }
}

// 17. The templates run; 15. the day log, with the outcome of the run.
bool runTemplates(ReportTarget& eng, QVector<Run>& runs, const QString& file)
{
    // The formula is read only now, after the earlier stages have finished extending it; agreement
    // runs carry the formulas they were given when they were listed.
    if (runs.isEmpty()) runs << Run{file, eng.selectionFormula()};
    // Every template is checked before the first run, so a missing second template does not leave
    // a print half done.
    for (const Run& r : runs)
        if (const QString problem = eng.templateProblem(r.file); !problem.isEmpty()) {
            MsgBox(problem, MsgExclamation, ActionTitle);
            return false;
        }
    bool ok = true;
    QStringList errors;
    for (const Run& r : runs) {
        eng.setReportFileName(path(r.file));
        eng.setSelectionFormula(r.formula);
        // A failed run does not stop those after it, but one failure makes the whole result false.
        if (eng.run()) continue;
        ok = false;
        // Line breaks and repeated spaces are collapsed so that the reason fits on one log line.
        const QString why = eng.lastError().simplified();
        errors << (why.isEmpty() ? r.file : r.file + S(": ") + why);
    }
    // One line covers all the runs, with failures joined as in "AgreeJ.rpt: reason; AgreeK.rpt". A
    // print stopped before this point writes no line here.
    WriteDayLogLine(ActionTitle + (ok ? S(" - Report Printed") : S(" - Report Failed - ") + errors.join(S("; "))));
    return ok;
}
} // namespace

bool RunPrintStep(ReportWindowState& st, ReportTarget& eng)
{
    if (!checkDateRange(st)) return false;
    // The stages let database errors through, so one raised in any of them ends up in the message
    // below and gives false.
    try {
        if (!prepareAhead(st, eng) || !prepareListings(st, eng)) return false;
        QString file = st.reportFile;
        QVector<Run> runs;
        if (!agreementRuns(st, eng, file, runs)) return false;
        // Has to follow the building of the formula, which it edits, and come before
        // setFurtherParameters, which looks at the template chosen here.
        chooseVariant(st, eng, file);
        if (!prepareDatedReports(st, eng, file)) return false;
        setFurtherParameters(st, eng, file);
        return runTemplates(eng, runs, file);
    } catch (const DbError& e) {
        MsgBox(S("an error occur during printing report") + QLatin1Char('\n') + e.text(), MsgCritical, ActionTitle);
        return false;
    }
}
