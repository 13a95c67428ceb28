/*
 * Saves, closes, reopens and deletes loans, and holds the checks and warnings that go with a save.
 * Each change runs in one transaction that takes the loan's row before its customer's, and carries
 * the audit row, the customer's totals and, where it moves, the salesman's commission along with
 * the loan. SaveLoan first checks the fields, then inside the transaction checks the record,
 * writes the row and builds the schedule. Failures come back in the outcome and not as exceptions.
 * Posting to the accounts runs on a connection and in a transaction of its own.
 */
#include "loans/record/loansave.h"
#include "core/access.h"
#include "acclink/linkaccounts.h"
#include "acclink/postings.h"
#include "acclink/callers.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/logs.h"
#include "core/numbering.h"
#include "core/sqltext.h"
#include "core/textwidths.h"
#include "core/prompts.h"
#include "core/settings.h"
#include "customers/custrecord.h"
#include "loans/parties/appimport.h"
#include "loans/parties/loanparties.h"
#include "loans/record/loanfields.h"
#include "loans/record/loanload.h"
#include "schedule/calculators.h"
#include "schedule/customertotals.h"
#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>

// The counter holds the next number to give, so a new row at "000" must still start at 1.
qint64 LoanNumberOfCounter(qint64 stored) { return stored <= 0 ? 1 : stored; }

// Pads to at least three digits: 7 gives "007", while 1234 stays "1234", as longer numbers are not
// cut.
QString PadLoanNumber(qint64 n) { return QString::number(n).rightJustified(3, QLatin1Char('0')); }

QString LoanRollbackLogText(const QString& mode, const QString& error)
{
    return mode + QStringLiteral(" - error Rollback 0 - ") + error;
}

namespace {
QString loanNotFound(const QString& loanId) { return QStringLiteral("Loan ID %1 not found").arg(loanId); }

// A save refused by its record check (the refusal is in the outcome).
struct LoanRefused {};

// Shared so that SaveLoan can read the customer in a batch with the counter, while checkLoanRecord
// runs the same query by itself when no row is handed in.
const QString kCustomerCompany = QStringLiteral("SELECT CompCode FROM CustMast WHERE CustID = ?");
// CheckLoanRecord, with the customer's row (kCustomerCompany) read by the caller.
LoanCheckResult checkLoanRecord(const LoanFields& f, bool scheduleBuilt, const Recordset* customer);

// Whether a loan or a loan's counter holds the code, in one query.
const QString kLoanCodeTaken = QStringLiteral("SELECT (SELECT COUNT(*) FROM LoanMast WHERE LoanID = ?) + "
                                              "(SELECT COUNT(*) FROM NumberMast WHERE CustID = ?)");
// NumberMast is searched as well because each saved loan gets a counter row there, with the loan
// code in the CustID column. A code held by either table counts as taken.
bool loanCodeTaken(const QString& code) { return QueryValue(kLoanCodeTaken, {code, code}).toInt() != 0; }

// The loan code a counter as stored gives; nullopt for a counter that holds no number.
std::optional<QString> loanCodeOfCounter(const QString& custId, const QString& stored)
{
    const QString t = stored.trimmed();
    // A blank counter counts as 0 and so gives number 1. For customer "C1", "" gives "C1-001",
    // "012" gives "C1-012", and "x" or "-1" gives nothing.
    bool ok = t.isEmpty();
    const qint64 n = ok ? 0 : t.toLongLong(&ok);
    if (!ok || n < 0) return std::nullopt;
    return custId + QLatin1Char('-') + PadLoanNumber(LoanNumberOfCounter(n));
}

// Takes the write lock of the customer's counter row (making the row, at "000", when the
// customer has none) and draws the next loan code; the counter is advanced past it. The
// server's time goes to *now, read with the first code's check. expected is the counter as
// read before its lock: the code it gives is checked in the lock's round trip, and used when
// the locked counter gives the same.
QString drawLoanCode(const QString& custId, QDateTime* now, const std::optional<QString>& expected)
{
    const QString conn = Conn2();
    const DbKind k = Db::kind(conn);
    bool haveNow = false;
    // A pass that finds no counter row inserts one and goes round again to lock it, so a
    // customer's first loan normally needs two passes.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The guess serves the first pass only; on later passes the row has just been made, and
        // the value read earlier says nothing about it.
        const std::optional<QString> guess = attempt == 0 && expected ? loanCodeOfCounter(custId, *expected) : std::nullopt;
        std::optional<QString> locked;
        bool guessTaken = false;
        if (guess) {
            // The lock is taken here through its SQL in a batch and not through LockCounterRow, so
            // it has to be noted separately.
            NoteCounterLocked(conn);
            const QVector<Recordset> rs =
                OpenQueriesAndServerNow({{LockCounterRowSql(conn), {custId}}, {kLoanCodeTaken, {*guess, *guess}}}, now, conn);
            haveNow = true;
            // No row in the result means the customer has no counter. locked then stays empty and
            // the insert below makes one.
            if (!rs.at(0).isEmpty()) locked = rs.at(0).text(0, 0);
            guessTaken = rs.at(1).text(0, 0).toInt() != 0;
        } else {
            locked = LockCounterRow(custId, conn);
        }
        if (locked) {
            const QString stored = *locked;
            const std::optional<QString> first = loanCodeOfCounter(custId, stored);
            // Text that is not a number stops the save instead of restarting at 1, which could run
            // into codes already given out.
            if (!first) throw DbError(CounterNotANumberMessage(custId, stored));
            // The conversion needs no check of its own, because loanCodeOfCounter has just
            // accepted the same text. A blank gives 0, which becomes 1.
            qint64 n = LoanNumberOfCounter(stored.trimmed().toLongLong());
            // A counter behind its codes (a restored backup, a hand edit) moves past them.
            for (int skipped = 0;; ++n, ++skipped) {
                // With the counter at 005 and C1-005 and C1-006 both taken, the loop tries 5, 6
                // and 7, returns C1-007 and stores 008.
                const QString code = custId + QLatin1Char('-') + PadLoanNumber(n);
                bool taken;
                // The batch's answer is used only if the locked counter still gives the guessed
                // code. Another workstation may have moved the counter between the first read and
                // the lock.
                if (skipped == 0 && guess && code == *guess) {
                    taken = guessTaken;
                } else if (!haveNow) {
                    // When there was no guess, the server's time is read together with the first
                    // code check. Either way *now is set before a code is returned, and SaveLoan
                    // relies on that for DateCreated.
                    taken = OpenQueriesAndServerNow({{kLoanCodeTaken, {code, code}}}, now, conn).at(0).text(0, 0).toInt() != 0;
                    haveNow = true;
                } else {
                    taken = loanCodeTaken(code);
                }
                if (!taken) break;
                // Ends a search that would otherwise go on while the counter's row stays locked.
                if (skipped > 100000) throw DbError(QStringLiteral("The counter %1 finds no free number").arg(custId));
            }
            // Stores the number after the one drawn: drawing 7 leaves "008". The counter's lock
            // keeps another save from drawing the same number before this one commits.
            ExecLater(QStringLiteral("UPDATE NumberMast SET LoanNo = ? WHERE CustID = ?"), {PadLoanNumber(n + 1), custId});
            return custId + QLatin1Char('-') + PadLoanNumber(n);
        }
        // Another workstation may make the same row first. The insert then does nothing, and the
        // next pass locks the row that is there.
        const QString insert = Dialect::insertIgnore(k, QStringLiteral("NumberMast"), QStringLiteral("CustID, LoanNo, PaymentNo"),
                                                     QStringLiteral("?, '000', '000'"), QStringLiteral("CustID = ?"));
        // The SQL Server form takes the customer twice, once as the value to insert and once for
        // the condition that looks for an existing row.
        Exec(insert, k == DbKind::SqlServer ? QVariantList{custId, custId} : QVariantList{custId});
    }
    throw DbError(QStringLiteral("The counter %1 could not be drawn").arg(custId));
}

// Accepts "1" or "true" in any case, with spaces around it ignored. Any other text, such as "-1"
// or a blank, counts as not ticked.
bool isTicked(const QString& t)
{
    const QString s = t.trimmed();
    return s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
}

namespace {
// A customer without loans still gives one row, with NULL in each sum, since SUM over no rows is
// NULL.
const QString kCustomerLoanSums = QStringLiteral("SELECT SUM(LoanAmt) AS A, SUM(LoanBal) AS B, SUM(TopUpAmt) AS T, "
                                                 "SUM(LoanAmt2) AS A2 FROM LoanMast WHERE CustID = ?");

// The customer's totals set to the sums read by kCustomerLoanSums (a customer without a row
// has nothing updated).
void writeCustomerLoanTotals(const QString& custId, const Recordset& rs)
{
    CustomerTotals sums;
    // The sum of LoanAmt2 is kept apart and rounded on its own at the end, to two decimals with
    // halves away from zero. The other three go through RoundCustomerTotals.
    Money amt2;
    if (!rs.isEmpty()) {
        sums.TotLoan = rs.money(0, "A");
        sums.TotLoanBal = rs.money(0, "B");
        sums.TotTopUpAmt = rs.money(0, "T");
        amt2 = rs.money(0, "A2");
    }
    const CustomerTotals t = RoundCustomerTotals(sums);
    ExecLater(QStringLiteral("UPDATE CustMast SET TotLoan = ?, TotLoanBal = ?, TotTopUpAmt = ?, TotLoanAmt2 = ? WHERE CustID = ?"),
              {t.TotLoan.toSql(), t.TotLoanBal.toSql(), t.TotTopUpAmt.toSql(), amt2.roundHalfAway(2).toSql(), custId});
}
}

// Sums the customer's loans afresh instead of adding a difference, so it must run after the loan's
// row has been changed or deleted, within the same transaction.
void RecomputeCustomerLoanTotals(const QString& custId)
{
    // The row is locked before the sums are read (nothing is sent when the transaction holds
    // it), so that two workstations saving loans of one customer at once each sum what the
    // other has committed.
    LockCustomerRow(custId);
    writeCustomerLoanTotals(custId, OpenQuery(kCustomerLoanSums, {custId}));
}

// Read before and after a rewrite to give MoveLoanCommission its two sides. Nothing comes back
// when the loan has no row.
std::optional<LoanCommission> StoredLoanCommission(const QString& loanId)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT SalesmanID, SalesmanComm FROM LoanMast WHERE LoanID = ?"), {loanId});
    if (rs.isEmpty()) return std::nullopt;
    return LoanCommission{rs.text(0, "SalesmanID"), rs.money(0, "SalesmanComm")};
}

// Takes the old commission off its salesman and adds the new one. A change from A with 100 to B
// with 150 gives A -100 and B +150; if A stays and goes from 100 to 120, the two entries merge
// into a single +20. An absent side or an empty salesman adds nothing.
void MoveLoanCommission(const std::optional<LoanCommission>& before, const std::optional<LoanCommission>& after)
{
    // Each salesman's change, applied in code order so that two saves moving commission
    // between the same salesmen take their rows in one order.
    std::map<QString, Money> moves;
    if (before && !before->salesmanId.isEmpty()) moves[before->salesmanId] -= before->comm;
    if (after && !after->salesmanId.isEmpty()) moves[after->salesmanId] += after->comm;
    for (const auto& [salesman, delta] : moves)
        if (!delta.isZero())
            ExecLater(QStringLiteral("UPDATE SalesmanMast SET TotAccComm = COALESCE(TotAccComm, 0) + ? WHERE SalesmanID = ?"),
                      {delta.toSql(), salesman});
}

// Maps the loan's fields to the texts the schedule code reads. SaveLoan uses it to build the
// stored schedule and checkLoanRecord for a trial one, so both work from the same reading of the
// fields.
bool LoanScheduleTerms(const LoanFields& f, ScheduleTerms& terms, QString* error)
{
    ScheduleFieldTexts t;
    t.LoanID = f.value("LoanID");
    t.CustID = f.value("CustID");
    // Only "1" gives 1. A blank or any other text is taken as 0.
    t.DragLoan = f.value("DragLoan").trimmed() == QLatin1String("1") ? 1 : 0;
    t.LoanPurpose = f.value("LoanPurpose").trimmed().compare(QLatin1String("REDUCING"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    // The sense is the reverse of the line before: "Secured" gives 0, and any other text, a blank
    // included, gives 1.
    t.LoanType = f.value("LoanType").trimmed().compare(QLatin1String("Secured"), Qt::CaseInsensitive) == 0 ? 0 : 1;
    t.LoanAmt = f.value("LoanAmt");
    t.InsRate = f.value("InsRate");
    t.LoanTerm = f.value("LoanTerm");
    t.LoanTerm2 = f.value("LoanTerm2");
    t.LoanTypeID = f.value("LoanTypeID");
    t.NextDueDate = f.value("NextDueDate");
    t.InstallmentAmt = f.value("InstallmentAmt");
    t.InstallmentAmt2 = f.value("InstallmentAmt2");
    t.LastPayment = f.value("LastPayment");
    t.LoanBal = f.value("LoanBal");
    t.SpecialSch = isTicked(f.value("SpecialSch"));
    return ScheduleTermsFromFields(t, terms, error);
}

// Creates a loan when LoanID is blank, otherwise rewrites the stored one. The required fields are
// checked before the transaction. Inside it come the locks, the record check, the code for a new
// loan, the row, the audit, the schedule and the totals, then the commit. A refusal leaves through
// LoanRefused and any other failure through an exception, and both roll the transaction back.
LoanSaveOutcome SaveLoan(const LoanSaveInput& in)
{
    LoanSaveOutcome out;
    LoanFields f = in.fields;
    // Decided once from the fields as given, because LoanID is filled in later and would no longer
    // tell a new loan from a stored one.
    const bool isNew = f.value("LoanID").trimmed().isEmpty();
    const QString custId = f.value("CustID");
    const QString comp = f.value("CompCode");
    // Taken before any default is filled in, so the audit compares the values as the screen gave
    // them.
    const QStringList snapshot = {f.value("LoanAmt"), f.value("PayOutAmt"), f.value("TrxDate")};
    QString loanId = f.value("LoanID");
    QString remarks;
    bool photoStored[2] = {false, false};
    try {
        for (const char* c : {"TotPay", "TotInt", "TotCharge", "TotCollectorAmt", "TotDiscAmt"})
            if (f.value(c).trimmed().isEmpty()) f[c] = QStringLiteral("0");
        // The account-book columns are written only when the screen carries them; a PIN is
        // stored encrypted as the customer screen stores it.
        const bool carriesBook = f.contains("BankBook") || f.contains("ATMCardNo") || f.contains("ATMPinNo");
        if (f.contains("ATMPinNo")) {
            QString pinError;
            const auto pin = ProtectPin(f.value("ATMPinNo"), in.unreadablePin, &pinError);
            // A PIN that cannot be protected ends the save here, before the transaction starts and
            // before anything is locked.
            if (!pin) throw DbError(pinError);
            f["ATMPinNo"] = *pin;
        }
        // This check works on a copy, so the defaults it fills in do not reach the row written
        // below. Fields that need them must come in already filled.
        out.refusal = CheckLoanRequiredFields(f);
        if (!out.refusal.ok()) throw LoanRefused();
        // The starting point of each try: the PIN is already protected here, so a second try does
        // not protect it twice.
        const LoanFields checked = f;

        // Tried again whole when another workstation's save of the loan stood in the way.
        RetryTransaction([&] {
            // A try that was rolled back may have left its drawn code, photo paths and creation
            // values behind. Starting again from the checked fields and the blank LoanID makes the
            // next try draw its own code.
            f = checked;
            loanId = f.value("LoanID");
            photoStored[0] = photoStored[1] = false;
            out.scheduleRows = 0;
            out.flexiLastPayment.reset();
            Transaction tx;
            // A stored loan's row is locked first (before it is read for the check), then its
            // customer's; a new loan has only its customer's to take.
            if (!isNew && !LockLoanRowIfFound(loanId)) throw DbError(loanNotFound(loanId));
            LockCustomerRow(custId);
            // Must be read before the update replaces it, as it is the amount to be taken off the
            // old salesman.
            const std::optional<LoanCommission> commissionBefore = isNew ? std::nullopt : StoredLoanCommission(loanId);
            QDateTime createdAt;
            if (isNew) {
                // The check's customer row and the counter as it stands (read again under its
                // lock), in one round trip with the customer's lock.
                const QVector<Recordset> read = OpenQueries({{kCustomerCompany, {f.value("CustID").trimmed()}},
                                                             {QStringLiteral("SELECT LoanNo FROM NumberMast WHERE CustID = ?"), {custId}}});
                // A new loan always gets a schedule, so the due dates and instalments are checked
                // as well, whatever termsEditable says.
                out.refusal = checkLoanRecord(f, true, &read.at(0));
                if (!out.refusal.ok()) throw LoanRefused();
                const Recordset& counter = read.at(1);
                loanId = drawLoanCode(custId, &createdAt, counter.isEmpty() ? std::nullopt : std::optional<QString>(counter.text(0, 0)));
                // The new loan gets a counter row of its own, with the loan code in the CustID
                // column. DeleteLoanRecord removes it by the same key.
                ExecLater(QStringLiteral("INSERT INTO NumberMast (CustID, LoanNo, PaymentNo) VALUES (?, '001', '001')"), {loanId});
            } else {
                // With the terms locked no schedule is built, and the check leaves out the due
                // dates and the instalment figures.
                out.refusal = CheckLoanRecord(f, in.termsEditable);
                if (!out.refusal.ok()) throw LoanRefused();
            }
            // Set only after the check, which takes a blank LoanID to mean that there is no stored
            // row to compare with.
            f["LoanID"] = loanId;
            for (int s = 0; s < 2; ++s) {
                // Comes after the code is drawn, because the photo is saved under the loan's final
                // code.
                const GuarantorPhotoOutcome ph = SaveGuarantorPhoto(in.pendingGuarantorPhoto[s], comp, loanId, s);
                if (ph.stored && !ph.path.isEmpty()) {
                    // The picture column changes only when a new photo was stored. Otherwise the
                    // path that came with the fields is written back.
                    f[s == 0 ? QStringLiteral("Pic1") : QStringLiteral("Pic2")] = ph.path;
                    photoStored[s] = true;
                }
            }
            // The audit row's old values are read only for an audit row to be written.
            remarks = Sys.TransLogs ? AuditRemarks(QStringLiteral("Loan"), loanId, snapshot) : QString();
            std::optional<LoanCommission> commissionAfter;
            Recordset customerSums;
            if (isNew) {
                // Only the status keeps what the screen gave. The payment and creation columns
                // below are set to their starting values, whatever the fields held.
                if (f.value("LoanStatus").trimmed().isEmpty()) f["LoanStatus"] = QStringLiteral("ACTIVE");
                f["LastPaymentDate"] = QString();
                f["TotCollectorAmt"] = QStringLiteral("0");
                if (!carriesBook) f["BankBook"] = f["ATMCardNo"] = f["ATMPinNo"] = QString();
                f["LastPaymentNo"] = QString();
                f["UserID"] = CurrentUserID;
                f["CloseBal"] = QStringLiteral("0");
                f["SchChanged"] = QStringLiteral("0");
                // The server's time, brought back by drawLoanCode, so the creation time does not
                // depend on the workstation's clock.
                f["DateCreated"] = StoredDateTimeText(createdAt);
                f["PayExtra"] = QStringLiteral("0");
                f["IntDate"] = f.value("TrxDate");
                const QStringList cols = LoanMastInsertColumns(in.amla);
                QVariantList values;
                // The values must follow the column list one for one, as the placeholders are
                // filled by position. An unreadable number or date throws here and rolls the save
                // back.
                for (const QString& c : cols) values << LoanBoundValue(c, f.value(c));
                // The row gives back its commission as stored, for the salesman's total, and the
                // customer's sums are read with it (the customer's lock keeps them till the end).
                const QString insert =
                    Dialect::insertReturning(Db::kind(), QStringLiteral("LoanMast"), cols.join(QStringLiteral(", ")),
                                             SqlPlaceholders(int(cols.size())), QStringLiteral("SalesmanID, SalesmanComm"));
                // A joined run does not measure the texts: a text too long for its column is
                // refused here, naming it.
                RefuseTooLongBoundText(insert, values);
                const QVector<Recordset> added = OpenQueries({{insert, values}, {kCustomerLoanSums, {custId}}});
                const Recordset& row = added.at(0);
                // When no row comes back, commissionAfter stays empty and the commission is read
                // from the table further down.
                if (!row.isEmpty()) commissionAfter = LoanCommission{row.text(0, "SalesmanID"), row.money(0, "SalesmanComm")};
                customerSums = added.at(1);
            } else {
                static const QSet<QString> book = {"BankBook", "ATMCardNo", "ATMPinNo"};
                // The balance and next due date are the payments' (each rebuild of the loan writes
                // them): with the terms locked the screen's are only what it loaded, so another
                // workstation's payment since then is kept.
                static const QSet<QString> payments = {"LoanBal", "NextDueDate"};
                const bool rebuilt = in.termsEditable;
                QStringList sets;
                QVariantList values;
                for (const QString& c : LoanMastUpdateColumns(in.amla)) {
                    // Without this, a screen that does not carry the account-book fields would
                    // blank the stored ones.
                    if (book.contains(c) && !carriesBook) continue;
                    if (payments.contains(c) && !rebuilt) continue;
                    sets << c + QStringLiteral(" = ?");
                    values << LoanBoundValue(c, f.value(c));
                }
                // The key goes last, since its placeholder stands in the WHERE part after all the
                // SET columns.
                values << loanId;
                if (Exec(QStringLiteral("UPDATE LoanMast SET %1 WHERE LoanID = ?").arg(sets.join(QStringLiteral(", "))), values) == 0)
                    throw DbError(loanNotFound(loanId));
            }
            // Queued with the change, so that it commits (or rolls back) with it.
            WriteAuditRow(isNew ? QStringLiteral("Create") : QStringLiteral("Modify"), QStringLiteral("Loan"), comp, loanId, remarks);
            if (isNew) {
                // Nothing later in the save moves the sums or the commission: both totals are
                // written now, to go with the schedule's first statement.
                writeCustomerLoanTotals(custId, customerSums);
                // With no earlier commission the whole amount is added to the salesman's total.
                MoveLoanCommission(std::nullopt, commissionAfter ? commissionAfter : StoredLoanCommission(loanId));
            }

            // With the terms locked, a stored loan keeps its schedule rows as they are.
            if (isNew || in.termsEditable) {
                ScheduleTerms terms;
                QString err;
                // Works from f and not from the input, so the terms carry the code just drawn.
                if (!LoanScheduleTerms(f, terms, &err)) throw DbError(err);
                const ScheduleWriteResult w = BuildLoanSchedule(terms);
                if (!w.ok) throw DbError(w.error);
                out.scheduleRows = w.rows;
                out.flexiLastPayment = w.flexiLastPayment;
                // Comes after the build, so that the hand-edited rows replace the generated ones.
                // The other way round, the build would write over them.
                if (in.schChanged) {
                    if (!SaveSpecialSchedule(loanId, in.specialSchedule, &err)) throw DbError(err);
                    // The kept copy follows the hand edits, so that a rebuild keeps them.
                    SaveRestoreScheduleCopy(loanId, false, true);
                }
            }
            // Marked inside the transaction, so a save that fails later leaves the application
            // unmarked and it can be imported again.
            if (isNew && !in.importedAppId.trimmed().isEmpty()) {
                const ApplicationMarkOutcome m = MarkApplicationForLoan(in.importedAppId, loanId);
                if (!m.ok) throw DbError(m.message);
            }
            // For a stored loan both totals wait until the row and the schedule are written. The
            // commission moves by the difference between the row as read before the update and as
            // it stands now.
            if (!isNew) {
                RecomputeCustomerLoanTotals(custId);
                MoveLoanCommission(commissionBefore, StoredLoanCommission(loanId));
            }
            tx.commit();
        });
    } catch (const LoanRefused&) {
        out.error = out.refusal.message;
        // A new loan's code was rolled back with the save, so a blank is returned and not a code
        // that does not exist.
        out.loanId = isNew ? QString() : loanId;
        return out;
    } catch (const std::exception& e) {
        // Cleared so that the caller sees a failure and not the refusal of a particular field.
        out.refusal = {};
        WriteDayLogLine(LoanRollbackLogText(in.mode, ErrorText(e)));
        // Until a code is drawn there is no loan to name, so the busy message names the customer
        // instead.
        out.error = ShownFailure(ErrorText(e), loanId.isEmpty() ? BusyMessage(QStringLiteral("Customer ID ") + custId)
                                                                 : LoanBusyMessage(loanId));
        out.loanId = isNew ? QString() : loanId;
        return out;
    }
    out.ok = true;
    out.created = isNew;
    out.loanId = loanId;
    // Reached only after the commit. A save that fails keeps its staged photos, so they are still
    // there when the clerk tries again.
    for (int s = 0; s < 2; ++s) {
        if (!photoStored[s]) continue;
        out.pic[s] = f.value(s == 0 ? QStringLiteral("Pic1") : QStringLiteral("Pic2"));
        ReleaseStagedGuarantorPhoto(s);
    }
    WriteDayLogLine(in.mode + QStringLiteral(" - Loan ID ") + loanId + QStringLiteral(" saved"));
    return out;
}

namespace {
struct LoanKeys {
    QString custId, status;
    LoanCommission commission;
};
// Read before the row is changed or deleted, since the customer and commission are still needed
// once it is gone. Throws when the loan has no row.
LoanKeys readLoanKeys(const QString& loanId)
{
    const Recordset rs =
        OpenQuery(QStringLiteral("SELECT CustID, SalesmanID, SalesmanComm, LoanStatus FROM LoanMast WHERE LoanID = ?"), {loanId});
    if (rs.isEmpty()) throw DbError(loanNotFound(loanId));
    return {rs.text(0, "CustID"), rs.text(0, "LoanStatus"), {rs.text(0, "SalesmanID"), rs.money(0, "SalesmanComm")}};
}

// Closing moves LoanBal to CloseBal and leaves 0 behind, and reopening moves it back: a loan with
// 1,500 left is closed with LoanBal 0 and CloseBal 1,500, and reopened with 1,500 and 0. Because
// LoanBal changes, the customer's totals are summed again.
LoanRecordOutcome closeOrReopen(const QString& loanId, const QString& mode, bool close)
{
    LoanRecordOutcome out;
    try {
        RetryTransaction([&] {
            Transaction tx;
            // The loan's row first, then its customer's; the status is read under the lock.
            LockLoanRow(loanId);
            const LoanKeys k = readLoanKeys(loanId);
            LockCustomerRow(k.custId);
            // Checked under the lock so that two workstations cannot both close the loan. A second
            // close would copy the zeroed LoanBal over CloseBal and lose the balance.
            if (LoanStatusRefused(close ? LoanMode::Close : LoanMode::Open, k.status))
                throw DbError(QStringLiteral("Cannot edit for ") + k.status + QStringLiteral(" Loan")); // English in every language
            // Read before the update, which sets this very column to zero.
            out.balance = Money::fromVariant(OpenQuery(QStringLiteral("SELECT LoanBal, CloseBal FROM LoanMast WHERE LoanID = ?"), {loanId})
                                                 .value(0, close ? "LoanBal" : "CloseBal"));
            // The order of the assignments matters: MySQL works them out from left to right, so
            // the balance has to be copied before its column is zeroed.
            if (close)
                Exec(QStringLiteral("UPDATE LoanMast SET LoanStatus = 'CLOSED', CloseBal = LoanBal, LoanBal = 0 WHERE LoanID = ?"), {loanId});
            else
                Exec(QStringLiteral("UPDATE LoanMast SET LoanStatus = 'ACTIVE', LoanBal = CloseBal, CloseBal = 0 WHERE LoanID = ?"), {loanId});
            // The commission stays with the loan: only the customer's totals move.
            RecomputeCustomerLoanTotals(k.custId);
            tx.commit();
        });
    } catch (const std::exception& e) {
        WriteDayLogLine(LoanRollbackLogText(mode, ErrorText(e)));
        out.error = ShownFailure(ErrorText(e), LoanBusyMessage(loanId));
        return out;
    }
    out.ok = true;
    WriteDayLogLine(mode + QStringLiteral(" - Loan ID ") + loanId + (close ? QStringLiteral(" closed") : QStringLiteral(" opened")));
    return out;
}
}

LoanRecordOutcome CloseLoanRecord(const QString& loanId, const QString& mode) { return closeOrReopen(loanId, mode, true); }
LoanRecordOutcome ReopenLoanRecord(const QString& loanId, const QString& mode) { return closeOrReopen(loanId, mode, false); }

// DeleteLoanRecord counts again through this under the lock and compares the result with the
// number agreed to before.
int CountLoanPayments(const QString& loanId)
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM PaymentMast WHERE LoanID = ?"), {loanId}).toInt();
}

// Deletes the loan and its rows in the other tables in one transaction, so that either all go or
// none. The customer and commission are read first, as the totals still need them after the loan's
// row is gone.
LoanRecordOutcome DeleteLoanRecord(const QString& loanId, int agreedPayments, const QString& mode, const LoanDeleteAudit& audit)
{
    LoanRecordOutcome out;
    try {
        RetryTransaction([&] {
            Transaction tx;
            // The loan's row first, then its customer's; the payments are counted under the lock.
            LockLoanRow(loanId);
            const LoanKeys k = readLoanKeys(loanId);
            LockCustomerRow(k.custId);
            const int n = CountLoanPayments(loanId);
            // Any difference refuses the delete, fewer payments as well as more: the user agreed
            // to a certain number, and the loan has changed since.
            if (n != agreedPayments)
                throw DbError(QStringLiteral("Loan ID %1 now has %2 payment record(s); please load it again").arg(loanId).arg(n));
            // The audit row keeps the loan as it was: queued before the rows go.
            WriteAuditLog(QStringLiteral("Delete"), QStringLiteral("Loan"), audit.compCode, loanId,
                          {audit.loanAmt, audit.payOutAmt, audit.trxDate});
            // A table name cannot be bound as a parameter, so these fixed names are put into the
            // text while the loan code is bound.
            for (const char* t : {"PaymentMast", "LoanMast", "ChargeMast", "PaymentList", "DrawDownMast", "ChqMast", "FollowUpMast",
                                  "SchMast", "SchMast2"})
                Exec(QStringLiteral("DELETE FROM %1 WHERE LoanID = ?").arg(QString::fromLatin1(t)), {loanId});
            // Removes the loan's own counter row. The customer's counter stays where it is, so
            // deleting the latest loan does not by itself give its number out again.
            Exec(QStringLiteral("DELETE FROM NumberMast WHERE CustID = ?"), {loanId});
            ReleaseApplicationsOfLoan(loanId);
            // Runs after the deletes, so that the sums no longer include this loan.
            RecomputeCustomerLoanTotals(k.custId);
            // With nothing on the new side, the loan's whole commission is taken off its salesman.
            MoveLoanCommission(k.commission, std::nullopt);
            tx.commit();
        });
    } catch (const std::exception& e) {
        WriteDayLogLine(LoanRollbackLogText(mode, ErrorText(e)));
        out.error = ShownFailure(ErrorText(e), LoanBusyMessage(loanId));
        return out;
    }
    out.ok = true;
    WriteDayLogLine(mode + QStringLiteral(" - Loan ID ") + loanId + QStringLiteral(" deleted"));
    return out;
}

// Tells whether the charges must be posted, by comparing what was loaded with what is there now. A
// created loan, or one with no loaded values to compare, needs it.
bool LoanPostingNeeded(bool created, const std::optional<LoanPosting>& loaded, const LoanPosting& now)
{
    if (created || !loaded) return true;
    auto same = [](const QString& a, const QString& b) {
        const auto x = PostingAmount(a), y = PostingAmount(b);
        // Amounts are compared as numbers, so "100" and "100.00" are the same. If either cannot be
        // read, the trimmed texts decide.
        return x && y ? *x == *y : a.trimmed() == b.trimmed();
    };
    const LoanPosting& o = *loaded;
    return o.loanID != now.loanID || o.trxDate.trimmed() != now.trxDate.trimmed() || o.custID != now.custID ||
           o.custName != now.custName || o.bank != now.bank || o.personalLoan != now.personalLoan ||
           !same(o.termInt, now.termInt) || !same(o.depositAmt, now.depositAmt) || !same(o.oathsAmt, now.oathsAmt) ||
           !same(o.legalFee, now.legalFee) || !same(o.processFee, now.processFee) || !same(o.miscAmt, now.miscAmt);
}

// Posts the loan's charges as an invoice, its lines and a payment, all in one accounting
// transaction. With the link switched off it returns true, so the caller does not take that for a
// failure.
bool PostLoanCharges(const LoanPosting& p, const QString& caption)
{
    if (Sys.LinkAcc != QLatin1String("1")) return true;
    const LoanLink l{p.loanID, p.trxDate, p.custID, p.custName, p.bank, p.personalLoan,
                     p.termInt, p.depositAmt, p.oathsAmt, p.legalFee, p.processFee, p.miscAmt};
    // The invoice and the payment carry this same total, so the payment covers the invoice in
    // full.
    const QString total = LoanChargeTotal(l);
    bool ok = false;
    {
        // The inner block ends the busy cursor before the closing alert is shown.
        BusyCursor busy;
        QString err;
        if (BeginTrans(ConnName::Accounting, &err)) {
            // Each step runs only if the one before it succeeded, and the first failed line stops
            // the loop. Anything already posted is then rolled back.
            ok = PostARInvoice({l.loanID, l.trxDate, l.custID, total});
            if (ok)
                for (const QStringList& line : LoanInvoiceLines(l))
                    if (!(ok = PostARInvoiceLine(line))) break;
            if (ok)
                ok = PostARPayment({l.loanID, l.trxDate, l.custID, CutText(QStringLiteral("Loan Charges for ") + l.custName, 50),
                                    l.bank, QString(), total});
            // ok takes the result of the commit, so a commit that fails also leads to the alert
            // below.
            if (ok) ok = CommitTrans(ConnName::Accounting, &err);
            else RollbackTrans(ConnName::Accounting);
        } else {
            MsgBox(QStringLiteral("an error occur on linkage to accounting system") + QLatin1Char('\n') + err, MsgCritical,
                   QStringLiteral("Debtor Invoice"));
        }
    }
    if (!ok)
        MsgBox(QStringLiteral("Alert !!") + QLatin1Char('\n') + QStringLiteral("Loan ID ") + l.loanID + QStringLiteral(" from ") +
                   l.custName + QStringLiteral(" not linked"),
               MsgOkOnly | MsgExclamation, caption);
    return ok;
}

// Returns the first missing field and fills blanks with defaults as it goes, so it changes f even
// when it ends in a refusal. The order matters, because some defaults are copied from fields
// checked or filled earlier.
LoanCheckResult CheckLoanSaveFields(LoanFields& f)
{
    auto empty = [&](const char* c) { return f.value(QString::fromLatin1(c)).trimmed().isEmpty(); };
    // en: a text of the translation table, unless translated is false (English only).
    auto fail = [&](const char* field, const char* en, bool focus = true, bool caption = false, bool translated = true) {
        // With focus off, the field name is left empty in the result, so the caller gets a message
        // without a box to go to.
        return LoanCheckResult{translated ? QCoreApplication::translate("LoanSave", en) : QString::fromUtf8(en),
                               focus ? QString::fromLatin1(field) : QString(), caption};
    };
    auto deflt = [&](const char* c, const QString& v) {
        if (empty(c)) f[QString::fromLatin1(c)] = v;
    };
    if (empty("CompCode")) return fail("CompCode", QT_TRANSLATE_NOOP("LoanSave", "Company Code is required"), false);
    if (empty("LoanTypeID")) return fail("LoanTypeID", QT_TRANSLATE_NOOP("LoanSave", "Loan Type required"));
    if (empty("LoanType")) return fail("LoanType", QT_TRANSLATE_NOOP("LoanSave", "Collateral Type required"));
    if (empty("NextDueDate")) return fail("NextDueDate", QT_TRANSLATE_NOOP("LoanSave", "Next due date required"), false);
    if (empty("CustID")) return fail("CustID", QT_TRANSLATE_NOOP("LoanSave", "Customer ID required"));
    if (empty("TrxDate")) return fail("TrxDate", QT_TRANSLATE_NOOP("LoanSave", "Loan Date required"));
    if (empty("LoanAmt")) return fail("LoanAmt", QT_TRANSLATE_NOOP("LoanSave", "Loan Amount required"));
    if (empty("InsRate")) return fail("InsRate", QT_TRANSLATE_NOOP("LoanSave", "Interest Rate required"));
    deflt("PayOutAmt", QStringLiteral("0"));
    // A term of "0" is refused like a blank one.
    if (empty("LoanTerm") || f.value("LoanTerm").trimmed() == QLatin1String("0"))
        return fail("LoanTerm", QT_TRANSLATE_NOOP("LoanSave", "Loan Term required"));
    if (empty("FirstPayment")) return fail("FirstPayment", QT_TRANSLATE_NOOP("LoanSave", "First Payment required"), false);
    // A secured loan also needs its collateral's type, description and value, the last two being
    // kept in Memo2 and Memo4.
    if (f.value("LoanType") == QLatin1String("Secured")) {
        if (empty("CollateralID")) return fail("CollateralID", QT_TRANSLATE_NOOP("LoanSave", "Collateral Type required"), false);
        if (empty("Memo2")) return fail("Memo2", QT_TRANSLATE_NOOP("LoanSave", "Collateral Desc required"), false);
        if (empty("Memo4")) return fail("Memo4", QT_TRANSLATE_NOOP("LoanSave", "Collateral Value required"), false);
    }
    // The three payments fill in a chain: with FirstPayment at 110 and the other two blank,
    // InstallmentAmt becomes 110 and then LastPayment 110.
    deflt("InstallmentAmt", f.value("FirstPayment"));
    deflt("LastPayment", f.value("InstallmentAmt"));
    deflt("IntType", QStringLiteral("$"));
    if (empty("LateChargePerDay")) return fail("LateChargePerDay", QT_TRANSLATE_NOOP("LoanSave", "Late Interest Rate PA required"));
    deflt("OfferDays", QStringLiteral("0"));
    for (const char* g : {"GuarantorCompIncome", "GuarantorCompIncome2"}) {
        deflt(g, QStringLiteral("0"));
        // A blank has just become "0", so this refuses only text that cannot be read as an amount.
        if (!Money::parse(f.value(g))) {
            // "GuarantorCompIncome" has 19 letters, so position 19 is its closing zero, while in
            // the second name it is the "2". Renaming either column would break this test.
            return g[19] ? fail(g, QT_TRANSLATE_NOOP("LoanSave", "Guarantor 2 Income required"), false)
                         : fail(g, QT_TRANSLATE_NOOP("LoanSave", "Guarantor Income required"), false);
        }
    }
    // A list position of -1 means that nothing is chosen, so it is refused like a blank.
    if (f.value("DragLoan").trimmed().isEmpty() || f.value("DragLoan").trimmed() == QLatin1String("-1"))
        return fail("DragLoan", "Scheme / Flexi Loan is require", false, true, false);
    deflt("Bank", QStringLiteral("CASH"));
    deflt("ProcessFee", QStringLiteral("0"));
    deflt("AdvertiseID", QStringLiteral("NIL"));
    deflt("LoanGroupID", QStringLiteral("PINJAMAN SEMASA"));
    deflt("SalesmanID", QStringLiteral("NIL"));
    for (const char* c : {"SalesmanComm", "IntroducerAmt", "DepositAmt", "DepositAmt2", "TermInt", "OathsAmt", "LegalFee", "MiscAmt"})
        deflt(c, QStringLiteral("0"));
    // NextDueDate has passed its own check above, so this default cannot be blank.
    deflt("NextCall", f.value("NextDueDate"));
    deflt("TopUpAmt", QStringLiteral("0.00"));
    deflt("LoanAmt2", f.value("LoanAmt"));
    if (empty("LoanTerm2")) return fail("LoanTerm2", "Grace Period is require", false, true, false);
    // These four are set outright and not only when blank, so what f held in them before is lost.
    f["InstallmentAmt2"] = f.value("InstallmentAmt");
    f["LastPayment2"] = f.value("LastPayment");
    f["PayOutAmt2"] = QStringLiteral("0");
    f["InsRate2"] = f.value("InsRate");
    return {};
}

// Gives the same verdict as CheckLoanSaveFields but throws the filled-in defaults away, leaving
// the caller's fields unchanged.
LoanCheckResult CheckLoanRequiredFields(const LoanFields& f)
{
    LoanFields copy = f;
    return CheckLoanSaveFields(copy);
}

namespace {
// Looks the text up in the "LoanSave" context. The QT_TRANSLATE_NOOP marks at the calls only let
// the translation tool find the texts, and must name the same context.
QString translated(const char* en) { return QCoreApplication::translate("LoanSave", en); }

LoanCheckResult refusal(const QString& message, const QString& field, bool captionTitle = false)
{
    return LoanCheckResult{message, field, captionTitle};
}

// The record's text of a column against the stored row, compared as the column's kind.
bool sameAsStored(const Recordset& stored, const QString& column, const QString& text)
{
    // Without a stored row or column nothing counts as unchanged, so the value goes through all
    // its checks.
    if (stored.isEmpty() || stored.indexOf(column) < 0) return false;
    const QString given = text.trimmed();
    const QString was = stored.text(0, column).trimmed();
    switch (LoanColumnKindOf(column)) {
    case LoanColumnKind::Amount:
    case LoanColumnKind::Rate:
    case LoanColumnKind::Count:
    case LoanColumnKind::CountText:
    case LoanColumnKind::Flag: {
        // A blank equals zero here, and "100" equals "100.00". The small tolerance absorbs the
        // rounding of doubles, and unreadable text on either side counts as a change.
        const auto a = given.isEmpty() ? std::optional<double>(0.0) : ParseRateText(given);
        const auto b = was.isEmpty() ? std::optional<double>(0.0) : ParseRateText(was);
        return a && b && std::fabs(*a - *b) < 1e-6;
    }
    case LoanColumnKind::Date: {
        // A date before kEmptyDateYear stands for no date, so such a stored date matches an empty
        // box.
        auto shown = [](std::optional<QDate> d) { return d && d->year() >= kEmptyDateYear ? d : std::nullopt; };
        const auto a = given.isEmpty() ? std::nullopt : ParseDate(given);
        // A typed date that cannot be read is a change. Without this line it would pass as empty
        // and match an empty stored date.
        if (!given.isEmpty() && !a) return false;
        return shown(a) == shown(stored.date(0, column));
    }
    default: return given == was;
    }
}

// The message of a number outside its range for a column without a box check of its own.
QString amountMessage(const QString& column)
{
    if (column == QLatin1String("LoanAmt2")) return translated(QT_TRANSLATE_NOOP("LoanSave", "Invalid Loan Amt"));
    if (column == QLatin1String("InstallmentAmt") || column == QLatin1String("InstallmentAmt2"))
        return translated(QT_TRANSLATE_NOOP("LoanSave", "Invalid Installment Amount"));
    return translated(QT_TRANSLATE_NOOP("LoanSave", "Invalid amount, Please check"));
}
}

namespace {
// Checks in turn the companies, each changed value, the scheme, the due dates and last the
// instalments and balance, and returns the first refusal. Given no customer row, it reads one
// itself.
LoanCheckResult checkLoanRecord(const LoanFields& f, bool scheduleBuilt, const Recordset* customer)
{
    const QString loanId = f.value("LoanID").trimmed();
    const Recordset stored = loanId.isEmpty() ? Recordset() : ReadLoanRow(loanId);
    // Values left as stored are not checked again, so a loan holding an old value outside today's
    // limits can still be edited elsewhere.
    auto unchanged = [&](const QString& c) { return sameAsStored(stored, c, f.value(c)); };

    // The company of the loan, of its customer and of the loan as stored.
    auto companyRefused = [&](const QString& code) {
        return refusal(QCoreApplication::translate("LoanSave", "You Cannot Access Company %1").arg(code), QStringLiteral("CompCode"));
    };
    const QString comp = f.value("CompCode").trimmed();
    if (!LoanCompanyOpen(comp)) return companyRefused(comp);
    const QString custId = f.value("CustID").trimmed();
    const Recordset cust = customer ? *customer : OpenQuery(kCustomerCompany, {custId});
    if (cust.isEmpty()) return refusal(LoanCustomerNotFoundMessage(custId), QStringLiteral("CustID"));
    const QString custComp = cust.text(0, "CompCode").trimmed();
    // A customer without a company code is let through, since there is no company to test.
    if (!custComp.isEmpty() && !LoanCompanyOpen(custComp)) return companyRefused(custComp);
    // The stored company counts too: choosing another CompCode on the screen does not open a loan
    // whose present company is closed to the user.
    if (!stored.isEmpty() && !LoanCompanyOpen(stored.text(0, "CompCode").trimmed()))
        return companyRefused(stored.text(0, "CompCode").trimmed());

    // Each value the clerk gives: the box's own check, then the column's range.
    for (const QString& c : LoanMastUpdateColumns(true)) {
        // Columns the screen does not carry are passed over. Blanks are passed over below as well,
        // because the required ones are the business of CheckLoanSaveFields.
        if (!f.contains(c) || unchanged(c)) continue;
        const QString text = f.value(c);
        if (text.trimmed().isEmpty()) continue;
        const LoanFieldCheck box = CheckLoanField(c, text);
        if (!box.accepted) return refusal(box.message, c, box.captionTitle);
        switch (LoanColumnKindOf(c)) {
        case LoanColumnKind::Amount: {
            // Zero is accepted and only a negative or unreadable amount is refused.
            const auto m = ParseAmountText(text);
            if (!m || *m < Money()) return refusal(amountMessage(c), c);
            break;
        }
        case LoanColumnKind::Rate: {
            const auto r = ParseRateText(text);
            if (!r || *r < 0) {
                if (c == QLatin1String("LateChargePerDay"))
                    return refusal(translated(QT_TRANSLATE_NOOP("LoanSave", "Invalid Late Interest Rate PA")), c);
                return refusal(translated(QT_TRANSLATE_NOOP("LoanSave", "Invalid Interest Amount")), c);
            }
            break;
        }
        case LoanColumnKind::Count: {
            const auto n = ParseRateText(text);
            // Must be a whole number from 0 to kMaxLoanTerm. The comparison with floor refuses a
            // value such as 12.5.
            if (!n || *n < 0 || *n > kMaxLoanTerm || *n != std::floor(*n))
                return refusal(translated(QT_TRANSLATE_NOOP("LoanSave", "Invalid data")), c);
            break;
        }
        case LoanColumnKind::Date:
            if (!ParseTypedDate(text)) return refusal(translated(QT_TRANSLATE_NOOP("LoanSave", "Invalid date, Please check")), c);
            break;
        default: break;
        }
    }
    const QString scheme = f.value("DragLoan").trimmed();
    // Stricter than CheckLoanSaveFields, which refuses only a blank or -1. The scheme is turned
    // into a number below, so it has to be 0 or 1 by then.
    if (scheme != QLatin1String("0") && scheme != QLatin1String("1"))
        return refusal(QStringLiteral("Scheme / Flexi Loan is require"), QString(), true);

    // What the schedule is built from: a Special Schedule is the kept copy.
    const QString special = f.value("SpecialSch").trimmed();
    if (!scheduleBuilt || special == QLatin1String("1") || special.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return {};
    const auto term = ParseWholeText(f.value("LoanTerm"));
    const auto grace = ParseWholeText(f.value("LoanTerm2"));
    const auto firstDue = ParseDate(f.value("NextDueDate").trimmed());
    if (!term || !grace || *term < 1 || *grace < 0 || !firstDue) return {};
    // Grace periods count as due dates too: a term of 12 with a grace of 2 gives 14 dates to test.
    const QVector<QDate> dues = ScheduleDueDates(f.value("LoanTypeID"), *firstDue, *term + *grace);
    for (int i = 0; i < dues.size(); ++i) {
        if (IsTypedDateInRange(dues[i])) continue;
        const QString from = FirstTypedDate().toString(QStringLiteral("dd-MM-yyyy"));
        const QString to = LastTypedDate().toString(QStringLiteral("dd-MM-yyyy"));
        return refusal(QCoreApplication::translate("LoanSave", "Due date of instalment %1 is outside %2 to %3, Please check")
                           .arg(QString::number(i + 1), from, to),
                       QStringLiteral("LoanTerm"));
    }

    // The instalments and the balance against the terms, unless an edit leaves them all as stored.
    static const char* const termColumns[] = {"LoanAmt",     "InsRate",        "LoanTerm",    "LoanTerm2", "LoanTypeID",
                                              "DragLoan",    "FirstPayment",   "InstallmentAmt", "LastPayment", "LoanBal"};
    // A new loan is always compared with the calculation. An edit is compared only if one of the
    // term columns changed, so a loan whose old figures do not tally can still have its other
    // fields edited.
    bool changed = stored.isEmpty();
    for (const char* c : termColumns) changed = changed || !unchanged(QString::fromLatin1(c));
    if (!changed) return {};
    InstalmentFields calc;
    calc.LoanAmt = f.value("LoanAmt");
    calc.InsRate = f.value("InsRate");
    calc.LoanTerm = f.value("LoanTerm");
    calc.LoanTerm2 = f.value("LoanTerm2");
    // A blank LoanTerm3 falls back to the loan's own term.
    calc.LoanTerm3 = f.value("LoanTerm3").trimmed().isEmpty() ? f.value("LoanTerm") : f.value("LoanTerm3");
    calc.LoanTypeID = f.value("LoanTypeID");
    calc.DragLoan = scheme.toInt();
    // Works the instalments out afresh from the terms. The results are read from calc below and
    // set against the figures on the screen.
    const CalcOutcome o = CalcInstalments(calc, Sys.RoundedInstallment);
    if (!o.done) return refusal(o.message, QStringLiteral("LoanAmt"));
    auto amount = [](const QString& t) { return ParseAmountText(t).value_or(Money()); };
    // One cent of difference is allowed for rounding: 100.00 against 100.01 tallies, against
    // 100.02 it does not.
    auto off = [](Money a, Money b) { return (a - b).abs() > Money::fromCents(1); };
    const Money first = amount(f.value("FirstPayment")), inst = amount(f.value("InstallmentAmt")),
                last = amount(f.value("LastPayment")), bal = amount(f.value("LoanBal"));
    const Money instC = amount(calc.InstallmentAmt), lastC = amount(calc.LastPayment), balC = amount(calc.LoanBal);
    const bool flexi = calc.DragLoan == 1;
    const int T = *term;
    // The figures shown in the message. A flexi loan shows the instalment alone, as its last
    // payment is not compared with the calculated one.
    const QString expected = flexi ? instC.toDisplay() : instC.toDisplay() + QStringLiteral(" / ") + lastC.toDisplay();
    const LoanCheckResult instalmentsOff = refusal(
        QCoreApplication::translate("LoanSave", "Installment not tally with Loan Amount, Interest Rate and Loan Term (%1), please press Cal. Payment")
            .arg(expected),
        QStringLiteral("FirstPayment"));
    // An instalment may be set by hand. A Personal Loan's last payment then takes up the
    // difference; a Flexi Loan's schedule runs from the balance, its last row taking what is
    // left, so no row may pay less than its interest nor leave less than nothing.
    if (off(first, inst)) return instalmentsOff;
    // Compares the totals and not each payment. If 12 payments of 100 are worked out and the clerk
    // sets 105, the first 11 come to 1,155, so the last must be 45 to reach 1,200.
    if (!flexi && off(inst * (T - 1) + last, instC * (T - 1) + lastC)) return instalmentsOff;
    // Builds a trial schedule from the entered figures to find a row with negative capital or a
    // negative payable. If the balance is already off, the trial is skipped and the balance
    // message below is given.
    if (flexi && !off(bal, balC)) {
        ScheduleTerms terms;
        GeneratedSchedule g;
        QString err;
        if (!LoanScheduleTerms(f, terms, &err) || !GenerateSchedule(terms, g, &err)) return refusal(err, QStringLiteral("LoanTerm"));
        for (const ScheduleRow& r : g.rows)
            if (r.CapitalAmt < Money() || r.PayableAmt < Money()) return instalmentsOff;
    }
    if (off(bal, balC))
        return refusal(QCoreApplication::translate("LoanSave", "Loan Balance %1 not tally with Loan Amount, Interest Rate and Loan Term (%2), please press Cal. Payment")
                           .arg(bal.toDisplay(), balC.toDisplay()),
                       QStringLiteral("LoanAmt"));
    return {};
}

}

// Passing no customer row makes the check read the customer itself.
LoanCheckResult CheckLoanRecord(const LoanFields& f, bool scheduleBuilt)
{
    return checkLoanRecord(f, scheduleBuilt, nullptr);
}

// Returns an empty text when there is nothing to warn about.
QString LoanTotalInterestWarning(const LoanFields& f)
{
    const double rate = f.value("InsRate").trimmed().toDouble();
    const double term = f.value("LoanTerm").trimmed().toDouble();
    // The yearly rate is shared over the months of the term: 24 over 60 months is 2 a month, 120
    // in all, and warns. Over 50 months it is exactly 100 and does not.
    const Money total = Money::fromDouble(rate / 12.0 * term);
    if (!(total > *Money::parse(QStringLiteral("100")))) return QString();
    return QStringLiteral("Warning!\nTotal Interest ") + total.toDisplay() + QStringLiteral("% are more than 100%, proceed ?");
}

// Applies only to a new loan with DragLoan at 1. An empty message means that the rate is accepted.
LoanRateFloorCheck CheckLoanRateFloor(const LoanFields& f, bool newLoan)
{
    LoanRateFloorCheck c;
    if (!newLoan || f.value("DragLoan").trimmed() != QLatin1String("1")) return c;
    // An unreadable or blank floor counts as 0, so no rate of zero or more falls under it.
    const Money low = Money::parse(Sys.LowInt).value_or(Money());
    if (Money::parse(f.value("InsRate")).value_or(Money()) >= low) return c;
    c.message = QStringLiteral("Interest rate cannot lower than ") + low.toDisplay();
    // A user with the right to go below the floor gets the same message, but not as a refusal.
    c.refused = !UserMayLendBelowRateFloor();
    return c;
}

// Compares the sum of the instalments with the loan plus simple interest. For 1,000 at 12 over 10
// months the interest is 100, so ten payments of 110 come to 1,100 and give no warning, while ten
// of 120 do.
QString LoanInstalmentTotalWarning(const LoanFields& f)
{
    auto amount = [&](const char* c) { return Money::parse(f.value(QString::fromLatin1(c))).value_or(Money()); };
    const Money loan = amount("LoanAmt");
    const double rate = amount("InsRate").toDouble();
    const QString termText = f.value("LoanTerm").trimmed();
    // Any fraction of the term is cut off, so "12.5" counts as 12 months.
    const qint64 term = qint64(Money::parse(termText).value_or(Money()).toDouble());
    const Money interest = Money::fromDouble(rate / 12.0 * (loan.toDouble() / 100.0) * double(term));
    const Money loanPlusInterest = loan + interest;
    Money total = amount("FirstPayment");
    // A term of 1 counts the first payment alone and a term of 2 the first and the last. Longer
    // terms add term - 2 instalments in between.
    if (term != 1) {
        total += amount("LastPayment");
        if (term != 2) total += amount("InstallmentAmt") * (term - 2);
    }
    if (!(total > loanPlusInterest)) return QString();
    return QStringLiteral("Total installment (") + total.toDisplay() + QStringLiteral(") more than Loan amount + Interest (") +
           loanPlusInterest.toDisplay() + QStringLiteral(")\r\n\r\nStill Proceed ?");
}

// An amount equal to the limit passes. Above it the result is a warning, a stop that asks for a
// purpose, or a purpose for the caller to use. An empty result means nothing has to be done.
LoanAmlaCheck CheckLoanAmlaThreshold(const QString& loanAmt, const QString& amlaCode, Money limit, bool warningOnly,
                                     const QString& autoPurpose)
{
    LoanAmlaCheck c;
    const Money amt = Money::parse(loanAmt).value_or(Money());
    if (!(amt > limit)) return c;
    const QString head = QStringLiteral("AML/CFT Alert!\nLoan Amount RM") + amt.toDisplay() +
                         QStringLiteral(" more than BNM Cash Threshold Amount RM") + limit.toDisplay() + QLatin1Char('\n');
    // Tested before the AMLA code, so in this mode the warning comes up even when a code has been
    // given, and it does not stop the save.
    if (warningOnly) {
        c.message = head + QStringLiteral("Please fill CDD Manually");
        return c;
    }
    // A code already given settles the matter, and no purpose is put forward.
    if (!amlaCode.trimmed().isEmpty()) return c;
    if (autoPurpose.trimmed().isEmpty()) {
        c.message = head + QStringLiteral("Please fill in the the Loan Purpose");
        c.stop = true;
        return c;
    }
    c.purpose = autoPurpose;
    return c;
}

// Groups equal payments that follow each other into lines of amount and count: 100, 100, 90 gives
// "RM 100 X 2" and "RM 90 X 1", with the amounts in their display form. No payments give an empty
// text.
QString RepaymentMemoText(const QVector<Money>& payables)
{
    if (payables.isEmpty()) return QString();
    Money current = payables.first();
    QString t = QStringLiteral("RM ") + current.toDisplay();
    int count = 0;
    for (const Money& m : payables) {
        // A new amount closes the line of the one before it. Only neighbours are grouped, so 100,
        // 90, 100 gives three lines.
        if (m != current) {
            t += QStringLiteral(" X ") + QString::number(count) + QStringLiteral("\r\n");
            current = m;
            t += QStringLiteral("RM ") + m.toDisplay();
            count = 0;
        }
        ++count;
    }
    // The last group has no different amount after it to close it, so its count is added here.
    return t + QStringLiteral(" X ") + QString::number(count) + QStringLiteral("\r\n");
}

// Runs as a statement of its own, apart from SaveLoan's transaction. A failure is logged and
// returned as false, not thrown, so the caller can carry on without the text.
bool StoreRepaymentMemo(const QString& loanId, const QString& text)
{
    try {
        Exec(QStringLiteral("UPDATE LoanMast SET Memo3 = ? WHERE LoanID = ?"), {text, loanId});
        return true;
    } catch (const std::exception& e) {
        WriteDayLogLine(QStringLiteral("Repayment text of Loan ID ") + loanId + QStringLiteral(" - ") + ErrorText(e));
        return false;
    }
}
