#include "payments/paymentsave.h"
#include "core/catalog.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/logs.h"
#include "core/sqltext.h"
#include "payments/paymentnumbers.h"
#include "payments/paymentwaiver.h"
#include "payments/paymentrebuild.h"
#include "payments/entry/paymententry.h"
#include "schedule/customertotals.h"
#include "schedule/rebuild.h"
#include "schedule/rebuild_db.h"
#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace {
const QString kPaymentMast = QStringLiteral("PaymentMast");

// A receipt number that another payment of the company carries.
struct ReceiptRefused {
    QString receiptNo;
};

// Whether a driver's failure is the unique key on the company's receipt numbers.
bool isReceiptKeyViolation(const QString& error)
{
    return error.contains(QLatin1String("UX_PaymentMast_ReceiptNo"), Qt::CaseInsensitive) ||
           error.contains(QLatin1String("PaymentMast.ReceiptNo"), Qt::CaseInsensitive);
}

void execRow(const QString& sql, const QVariantList& values, const QString& receiptNo)
{
    try {
        Exec(sql, values);
    } catch (const DbError& e) {
        if (isReceiptKeyViolation(e.text())) throw ReceiptRefused{receiptNo};
        throw;
    }
}

// Runs work; a failure on the receipt numbers' key (of a row sent with a later statement)
// is the receipt refused.
template <class Work> void refusingTakenReceipt(const QString& receiptNo, Work&& work)
{
    try {
        work();
    } catch (const DbError& e) {
        if (isReceiptKeyViolation(e.text())) throw ReceiptRefused{receiptNo};
        throw;
    }
}

Money amountOf(const PaymentFields& f, const char* col)
{
    return Money::parse(f.value(QString::fromLatin1(col)).trimmed()).value_or(Money());
}

struct LoanOfPayment {
    QString compCode, custId, status;
    std::optional<QDate> trxDate;
};
// The loan's row, locked as it is read (empty when there is none); for a new payment with
// the counters its numbers are drawn from, as they stand (PaymentCountersRead), and where the
// engine reads them beside it, what the rebuild of the loan's tail needs (LoanRowWithTailSums).
Recordset lockAndReadLoan(const QString& loanId, const std::optional<QDate>& newPaymentDate)
{
    const auto counters = newPaymentDate ? PaymentCountersRead(*newPaymentDate) : QPair<QString, QVariantList>();
    const QString more = counters.first.isEmpty() ? QString() : QStringLiteral(", ") + counters.first;
    if (newPaymentDate) {
        const auto [sql, binds] = LoanRowWithTailSums(
            loanId,
            QStringLiteral("LoanMast.TrxDate AS TrxDate, LoanMast.LoanBal AS LoanBal, LoanMast.PayOutAmt AS PayOutAmt, "
                           "LoanMast.LoanStatus AS LoanStatus, LoanMast.TopUpAmt AS TopUpAmt")
                // The customer's other loans on SQLite, where the transaction holds the database's
                // write lock from its start: no other save changes them before the totals are written.
                + (Db::kind(Conn2()) == DbKind::SQLite ? QStringLiteral(", ") + CustomerOtherLoansSums() : QString()) + more,
            counters.second, Conn2());
        if (!sql.isEmpty()) return LockLoanRowAndRead(loanId, sql, binds);
    }
    return LockLoanRowAndRead(loanId,
                              QStringLiteral("SELECT CompCode, CustID, TrxDate, LoanAmt, LoanBal, PayOutAmt, LoanStatus") + more
                                  + QStringLiteral(" FROM LoanMast WHERE LoanID = ?"),
                              counters.second + QVariantList{loanId});
}

LoanOfPayment loanOf(const QString& loanId, const Recordset& rs)
{
    if (rs.isEmpty()) throw DbError(QStringLiteral("Loan ID %1 not found").arg(loanId));
    return {rs.text(0, "CompCode"), rs.text(0, "CustID"), rs.text(0, "LoanStatus"), rs.date(0, "TrxDate")};
}

// A value of the record that the save does not store: the message and the box it is about.
struct PaymentRefused {
    QString message;
    QString field;
    bool captionTitle = false;
};

// The checks on the record's own values, before anything is read or drawn.
std::optional<PaymentRefused> refusedValue(const PaymentFields& f)
{
    const auto payDate = ParseDate(f.value("PayDate").trimmed());
    if (!payDate) return PaymentRefused{QCoreApplication::translate("Payment", "Date is required"), QStringLiteral("PayDate")};
    for (const char* c : {"PayDate", "LastDueDate", "NextDueDate", "WithdrawDate"}) {
        const auto d = ParseDate(f.value(c).trimmed());
        if (d && !PaymentDateInRange(*d))
            return PaymentRefused{QCoreApplication::translate("Payment", "Invalid Date, Please check"), QString::fromLatin1(c)};
    }
    if (const auto n = NegativePaymentPart(f)) return PaymentRefused{n->message, n->field};
    // The rebuild applies InstalAmt and PayExtra: together they are the instalment paid.
    const Money gap = amountOf(f, "InstalAmt") + amountOf(f, "PayExtra") - amountOf(f, "PayAmt");
    if (gap.abs() >= Money::fromRaw(100))
        return PaymentRefused{QCoreApplication::translate("Payment", "Instalment & Extra not tally with Payment Amount"),
                              QStringLiteral("PayAmt"), true};
    return std::nullopt;
}

// The new payment's INSERT: with or without the AMLA columns, and with IntPay and CapPay (the
// balances its tail's replay gives) or without.
const QString& insertText(bool amla, bool balances)
{
    const auto text = [](bool a, bool b) {
        QStringList cols = PaymentMastInsertColumns(a);
        if (b) cols << QStringLiteral("IntPay") << QStringLiteral("CapPay");
        return QStringLiteral("INSERT INTO PaymentMast (%1) VALUES (%2)")
            .arg(cols.join(QStringLiteral(", ")), SqlPlaceholders(int(cols.size())));
    };
    static const QString texts[2][2] = {{text(false, false), text(false, true)}, {text(true, false), text(true, true)}};
    return texts[amla][balances];
}

// The new payment as the rebuild reads it, from the values its row is stored with.
RebuildPayment pendingPayment(const QStringList& columns, const QVariantList& values)
{
    Recordset row;
    row.setColumns(columns + QStringList{QStringLiteral("IntPay"), QStringLiteral("CapPay")});
    row.addRow(QVector<QVariant>(values.cbegin(), values.cend())
               + QVector<QVariant>{QVariant(QMetaType::fromType<QString>()), QVariant(QMetaType::fromType<QString>())});
    return RebuildPaymentOfRow(row);
}

// The next due date the rebuild leaves after each payment of the loan from fromPayId on
// (that payment only, unless laterToo), replaying the payments up to it, written into the
// payments' NextDueDate: what their receipts print.
void storeReceiptDueDates(const QString& loanId, const QString& fromPayId, bool laterToo)
{
    const auto rows = ReadLoanRebuildRows(loanId, Conn2());
    if (!rows) return;
    QVector<RebuildPayment> payments = rows->input.payments;
    std::stable_sort(payments.begin(), payments.end(),
                     [](const RebuildPayment& a, const RebuildPayment& b) { return PayIdLess(a.PayID, b.PayID); });
    for (int i = 0; i < payments.size(); ++i) {
        const QString& id = payments.at(i).PayID;
        if (id != fromPayId && !(laterToo && PayIdLess(fromPayId, id))) continue;
        LoanRebuildInput upTo = rows->input;
        upTo.payments = payments.mid(0, i + 1);
        const std::optional<QDate> next = ReplayLoan(upTo).totals.NextDueDate;
        if (!next || !next->isValid()) continue;
        Exec(QStringLiteral("UPDATE PaymentMast SET NextDueDate = ? WHERE PayID = ?"), {*next, id});
    }
}
}

const QStringList& PaymentMastInsertColumns(bool amla)
{
    static const QStringList base = {
        "PayID",        "LoanID",       "CustID",        "SchID",        "PayDate",       "CollectInfoID", "TopUpAmt",
        "PayAmt",       "IntAmt",       "ChargeAmt",     "DiscAmt",      "Bank",          "ChqNo",         "SalesmanID",
        "SalesmanComm", "LastDueDate",  "NextDueDate",   "PaymentStatus", "PayableAmt",   "IntChargeAmt",  "DragInt",
        "Memo1",        "Memo2",        "Memo3",         "Memo5",        "OldLoanBal",    "NewLoanBal",    "CollectorAmt",
        "DeletePayID",  "UserID",       "settlement",    "CompCode",     "WithdrawDate",  "BankOpenBal",   "WithdrawAmt",
        "RepaymentAmt", "BankinReturn", "BankCloseBal",  "TopTerm",      "TopAmt",        "DateCreated",   "InstalAmt",
        "PayExtra",     "ReceiptNo",    "LampiranStatus"};
    static const QStringList withAmla = base + QStringList{"AMLACode", "AMLADesc", "AMLAID"};
    return amla ? withAmla : base;
}

const QStringList& PaymentMastUpdateColumns(bool amla)
{
    auto make = [](bool a) {
        static const QSet<QString> kept = {"PayID", "SalesmanComm", "UserID", "RepaymentAmt", "DateCreated"};
        QStringList out;
        for (const QString& c : PaymentMastInsertColumns(a))
            if (!kept.contains(c)) out << c;
        return out;
    };
    static const QStringList base = make(false), withAmla = make(true);
    return amla ? withAmla : base;
}

QVariant PaymentBoundValue(const QString& column, const QString& text)
{
    const QString t = text.trimmed();
    auto refuse = [&](const char* what) {
        return SqlValueError(QStringLiteral("%1: \"%2\" is not %3").arg(column, text, QString::fromLatin1(what)));
    };
    if (column == QLatin1String("DateCreated")) {
        if (t.isEmpty()) return QVariant(QMetaType::fromType<QString>());
        const auto d = ParseDateTime(t);
        if (!d) throw refuse("a date");
        return StoredDateTimeText(*d);
    }
    // The columns' types, found in the catalogue once (each save binds every column twice).
    static const QHash<QString, ColType> types = [] {
        QHash<QString, ColType> t;
        if (const TableDef* table = Catalog::instance().table(kPaymentMast))
            for (const ColumnDef& c : table->columns) t.insert(c.name, c.type);
        return t;
    }();
    auto typeOf = [&]() {
        const auto it = types.constFind(column);
        if (it != types.constEnd()) return *it;
        const TableDef* table = Catalog::instance().table(kPaymentMast);
        const ColumnDef* c = table ? table->column(column) : nullptr;
        return c ? c->type : ColType::Text;
    };
    switch (typeOf()) {
    case ColType::Money:
    case ColType::Decimal:
    case ColType::Float: {
        if (t.isEmpty()) return Money().toSql();
        const auto m = Money::parse(t);
        if (!m) throw refuse("a number");
        return m->toSql();
    }
    case ColType::Int:
    case ColType::BigInt:
    case ColType::Bit: {
        if (t.isEmpty()) return 0;
        QString plain = t;
        plain.remove(QLatin1Char(','));
        bool ok = false;
        const qint64 n = plain.toLongLong(&ok);
        if (ok) return n;
        // "3.00" as a count of terms.
        const auto m = Money::parse(t);
        if (!m || m->raw() % 10000 != 0) throw refuse("a whole number");
        return qint64(m->raw() / 10000);
    }
    case ColType::DateTime: {
        if (t.isEmpty()) return QVariant(QMetaType::fromType<QDate>());
        const auto d = ParseDate(t);
        if (!d) throw refuse("a date");
        return *d;
    }
    default: break;
    }
    return text.isNull() ? QVariant(QString::fromLatin1("", 0)) : QVariant(text);
}

std::optional<PaymentPartRefusal> NegativePaymentPart(const PaymentFields& f)
{
    struct Part {
        const char* column;
        QString (*message)();
    };
    static const Part parts[] = {
        {"PayAmt", InvalidAmountText},      {"IntAmt", InvalidLateInterestText},  {"ChargeAmt", InvalidRefundDepositText},
        {"DiscAmt", InvalidAmountText},     {"CollectorAmt", InvalidAmountText},  {"InstalAmt", InvalidAmountText},
        {"PayExtra", InvalidAmountText},    {"TopUpAmt", InvalidAmountText},      {"TopAmt", InvalidAmountText},
        {"TopTerm", InvalidAmountText},     {"SalesmanComm", InvalidAmountText},
    };
    for (const Part& p : parts)
        if (amountOf(f, p.column) < Money()) return PaymentPartRefusal{p.message(), QString::fromLatin1(p.column)};
    return std::nullopt;
}

bool IsClosedLoanStatus(const QString& status)
{
    return status.trimmed().compare(QLatin1String("CLOSED"), Qt::CaseInsensitive) == 0;
}

QString ClosedLoanPaymentText(const QString& status)
{
    return QCoreApplication::translate("Payment", "No payment for %1 loan").arg(status);
}

QString SameReceiptNoMessage(const QString& receiptNo) { return QStringLiteral("Same Receipt No detected - ") + receiptNo; }

QString PaymentSaveErrorMessage(const QString& error)
{
    return QStringLiteral("An error occurs during saving payment") + QLatin1Char('\n') + QStringLiteral("0 - ") + error;
}

PaymentSaveOutcome SavePaymentRecord(const PaymentSaveInput& in)
{
    PaymentSaveOutcome out;
    PaymentFields f = in.fields;
    const bool isNew = in.newPayment;
    QString payId = isNew ? QString() : f.value("PayID").trimmed();
    const QString loanId = f.value("LoanID").trimmed();
    QString receiptNo = f.value("ReceiptNo").trimmed();
    QString comp, remarks;
    // The day log keeps the driver's text; the clerk sees the busy message for a busy database.
    auto fail = [&](const QString& error, const QString& shown) {
        out.error = shown;
        out.message = PaymentSaveErrorMessage(shown);
        WriteDayLogLine(in.mode + QStringLiteral(" - error Rollback 0 - ") + error);
        return out;
    };
    // An edit after Clear has no payment to rewrite.
    if (!isNew && payId.isEmpty()) return fail(QStringLiteral("Payment ID required"), QStringLiteral("Payment ID required"));
    if (loanId.isEmpty()) return fail(QStringLiteral("Loan ID required"), QStringLiteral("Loan ID required"));
    try {
        // Values are read before anything is drawn, so a bad one costs no number.
        static const QSet<QString> computed = {"PayID", "UserID", "DateCreated", "DeletePayID", "settlement", "ReceiptNo", "CompCode"};
        const QStringList& columns = isNew ? PaymentMastInsertColumns(in.amla) : PaymentMastUpdateColumns(in.amla);
        // The typed values as bound; the computed ones, and all of them when the record is
        // filled again under the lock, are bound when the row is written.
        QVector<QVariant> typed(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            if (!computed.contains(columns.at(i))) typed[i] = PaymentBoundValue(columns.at(i), f.value(columns.at(i)));
        const auto bound = [&](int i) {
            const QString& c = columns.at(i);
            return !in.fillUnderLock && !computed.contains(c) ? typed.at(i) : PaymentBoundValue(c, f.value(c));
        };
        if (auto r = refusedValue(f)) throw *r;
        const std::optional<QDate> payDate = ParseDate(f.value("PayDate").trimmed());
        std::optional<PaymentChargeWaiver> waiver;

        // Tried again whole when another workstation's save of the loan stood in the way.
        RetryTransaction([&] {
            f = in.fields;
            payId = isNew ? QString() : f.value("PayID").trimmed();
            receiptNo = f.value("ReceiptNo").trimmed();
            out.chargesWaived = 0;
            Transaction tx;
            QString storedLoanId, storedComp;
            if (!isNew) {
                const Recordset rs = OpenQuery(QStringLiteral("SELECT LoanID, CompCode FROM PaymentMast WHERE PayID = ?"), {payId});
                if (rs.isEmpty()) throw DbError(QStringLiteral("Payment ID %1 not found").arg(payId));
                storedLoanId = rs.text(0, "LoanID");
                storedComp = rs.text(0, "CompCode");
            }
            // The loans first (in one order when the payment moves between two), then their
            // customers, whose totals are written at the end, then the rest; the numbers last.
            const bool moved = !storedLoanId.isEmpty() && storedLoanId != loanId;
            QStringList loans{loanId};
            if (moved) loans << storedLoanId;
            loans.sort();
            for (const QString& l : loans) {
                if (l == loanId && l == loans.last()) break; // locked as it is read, below
                LockLoanRow(l);
            }
            const Recordset loanRow = lockAndReadLoan(loanId, isNew ? payDate : std::nullopt);
            bool leftFound = false;
            QString leftCustId, leftStatus;
            if (moved) {
                const Recordset left = OpenQuery(QStringLiteral("SELECT CustID, LoanStatus FROM LoanMast WHERE LoanID = ?"), {storedLoanId});
                leftFound = !left.isEmpty();
                if (leftFound) {
                    leftCustId = left.text(0, "CustID");
                    leftStatus = left.text(0, "LoanStatus");
                }
            }
            LockCustomerRows({loanRow.isEmpty() ? QString() : loanRow.text(0, "CustID"), leftCustId});
            waiver = in.waiver;
            if (in.fillUnderLock) {
                PaymentLockedFill fill{f, loanRow, waiver};
                if (const std::optional<QString> refusal = in.fillUnderLock(fill)) throw PaymentRefused{*refusal, QString()};
                // What was filled is checked as what was typed is.
                if (auto r = refusedValue(f)) throw *r;
            }
            const LoanOfPayment loan = loanOf(loanId, loanRow);
            if (!PaymentCompanyAllowed(loan.compCode))
                throw PaymentRefused{PaymentCompanyRefusedText(loan.compCode), QStringLiteral("LoanID")};
            if (!isNew && !PaymentCompanyAllowed(storedComp))
                throw PaymentRefused{PaymentCompanyRefusedText(storedComp), QStringLiteral("PayID")};
            // A closed loan takes no payment, and its payments are not rewritten: its balance is parked.
            if (IsClosedLoanStatus(loan.status)) throw PaymentRefused{ClosedLoanPaymentText(loan.status), QStringLiteral("LoanID")};
            if (moved && IsClosedLoanStatus(leftStatus)) throw PaymentRefused{ClosedLoanPaymentText(leftStatus), QStringLiteral("LoanID")};
            if (loan.trxDate && *payDate < *loan.trxDate)
                throw PaymentRefused{PayDateBeforeLoanText(), QStringLiteral("PayDate"), true};
            // A payment belongs to its loan's company.
            comp = loan.compCode;
            f["CompCode"] = comp;
            std::optional<NewPaymentNumbers> drawn;
            if (isNew) {
                drawn = DrawNewPaymentNumbers(loanId, comp, *payDate, receiptNo, loanRow);
                payId = drawn->payId;
            }
            out.payId = payId;
            // The audit row's words, only when there is an audit to write.
            if (Sys.TransLogs)
                remarks = AuditRemarks(QStringLiteral("Payment"), payId, {f.value("PayAmt"), f.value("CollectorAmt"), f.value("IntAmt"),
                                                                         f.value("DiscAmt"), f.value("PayDate")});
            if (drawn) {
                if (drawn->receiptInUse) throw ReceiptRefused{receiptNo};
                receiptNo = drawn->receiptNo;
            } else if (ReceiptNoInUse(comp, receiptNo, payId)) {
                throw ReceiptRefused{receiptNo};
            }
            out.receiptNo = receiptNo;
            f["PayID"] = payId;
            f["ReceiptNo"] = receiptNo;
            f["settlement"] = QStringLiteral("0");
            // The loan's row read above serves the rebuild while nothing but the payment and its
            // cheque has been written since. Then the payment's row is stored after the tail's
            // replay, with the balances it gives.
            const bool rowServes = isNew && !waiver && loanRow.indexOf(QStringLiteral("Ledger")) >= 0;
            QVariantList inserted;
            if (isNew) {
                f["DeletePayID"] = QString();
                f["UserID"] = CurrentUserID;
                f["DateCreated"] = StoredDateTimeText(drawn->now);
                inserted.reserve(columns.size() + 2);
                for (int i = 0; i < columns.size(); ++i) inserted << bound(i);
                // Sent with the next statement on a server: its failure on the receipt
                // numbers' key is met below.
                if (!rowServes) refusingTakenReceipt(receiptNo, [&] { ExecLater(insertText(in.amla, false), inserted); });
            } else {
                f["DeletePayID"] = QStringLiteral("0");
                QStringList sets;
                QVariantList values;
                for (int i = 0; i < columns.size(); ++i) {
                    sets << columns.at(i) + QStringLiteral(" = ?");
                    values << bound(i);
                }
                values << payId;
                execRow(QStringLiteral("UPDATE PaymentMast SET %1 WHERE PayID = ?").arg(sets.join(QStringLiteral(", "))), values,
                        receiptNo);
            }

            refusingTakenReceipt(receiptNo, [&] {
                // The cheque used: the ones this payment held are released first.
                if (!drawn || drawn->chequesHeld)
                    ExecLater(QStringLiteral("UPDATE ChqMast SET PayID = '', PayDate = NULL WHERE PayID = ?"), {payId});
                const QString chqNo = f.value("ChqNo");
                if (!chqNo.trimmed().isEmpty())
                    ExecLater(QStringLiteral("UPDATE ChqMast SET PayID = ?, PayDate = ? WHERE LoanID = ? AND ChqNo = ?"),
                         {payId, PaymentBoundValue(QStringLiteral("PayDate"), f.value("PayDate")), loanId, chqNo});

                // An edit keeps the waiver its payment made and waives nothing more.
                if (isNew && waiver) out.chargesWaived = WaiveBatchCharges(loanId, payId, *waiver);

                // With the balances the tail's replay gives: the NextDueDate written with them.
                bool dueStored = false;
                const auto store = [&](const ReplayedPayment* replayed) {
                    if (!replayed) {
                        ExecLater(insertText(in.amla, false), inserted);
                        return;
                    }
                    QVariantList v = inserted;
                    v[int(columns.indexOf(QStringLiteral("OldLoanBal")))] = replayed->oldLoanBal.toSql();
                    v[int(columns.indexOf(QStringLiteral("NewLoanBal")))] = replayed->newLoanBal.toSql();
                    if (replayed->nextDueDate) {
                        v[int(columns.indexOf(QStringLiteral("NextDueDate")))] = *replayed->nextDueDate;
                        dueStored = true;
                    }
                    // Null where the replay gives 0: so a row stored first, its balances written
                    // after, keeps them.
                    for (const Money& m : {replayed->intPay, replayed->capPay})
                        v << (m == Money() ? QVariant(QMetaType::fromType<QString>()) : m.toSql());
                    ExecLater(insertText(in.amla, true), v);
                };
                const PaymentLoanRebuilt rebuilt =
                    rowServes ? RebuildNewPaymentLoan(loanId, pendingPayment(columns, inserted), loanRow, store)
                              : RebuildPaymentLoan(loanId, isNew ? payId : QString(), std::nullopt, nullptr);
                QStringList customers{loan.custId};
                if (moved && leftFound) {
                    // The loan the payment left is rebuilt without it.
                    RebuildPaymentLoan(storedLoanId);
                    if (!customers.contains(leftCustId)) customers << leftCustId;
                }
                // The customer's sums read beside the loan's row, with the balance just written.
                const std::optional<CustomerTotals> summed =
                    rowServes && !moved ? CustomerTotalsWithLoan(loanRow, rebuilt.loanBal) : std::nullopt;
                for (const QString& c : customers) RebuildPaymentCustomer(c, summed ? &*summed : nullptr);
                // Receipts print the next due date the rebuild left: an edit moves the later ones too.
                if (isNew && rebuilt.lastPayId == payId) {
                    if (rebuilt.nextDueDate && rebuilt.nextDueDate->isValid() && !dueStored)
                        ExecLater(QStringLiteral("UPDATE PaymentMast SET NextDueDate = ? WHERE PayID = ?"), {*rebuilt.nextDueDate, payId});
                } else {
                    storeReceiptDueDates(loanId, payId, !isNew);
                }
                if (moved) storeReceiptDueDates(storedLoanId, payId, true);
                if (in.inTransaction) in.inTransaction(payId);
                WriteAuditRow(isNew ? QStringLiteral("Create") : QStringLiteral("Modify"), QStringLiteral("Payment"), comp, payId,
                              remarks);
                tx.commit();
            });
        });
    } catch (const PaymentRefused& r) {
        out.refused = true;
        out.error = out.message = r.message;
        out.field = r.field;
        out.captionTitle = r.captionTitle;
        out.payId = isNew ? QString() : payId;
        out.receiptNo.clear();
        return out;
    } catch (const ReceiptRefused& r) {
        out.receiptInUse = true;
        out.receiptNo = r.receiptNo;
        out.error = out.message = SameReceiptNoMessage(r.receiptNo);
        WriteDayLogLine(in.mode + QStringLiteral(" - error Rollback - Same Receipt No - ") + r.receiptNo);
        out.chargesWaived = 0;
        return out;
    } catch (const std::exception& e) {
        out.chargesWaived = 0;
        const QString error = ErrorText(e);
        return fail(error, ShownFailure(error, LoanBusyMessage(loanId)));
    }
    out.ok = true;
    out.created = isNew;
    PaymentPostingValues& p = out.posting;
    p.payId = payId;
    p.loanId = loanId;
    p.custId = f.value("CustID");
    p.compCode = comp;
    p.receiptNo = receiptNo;
    p.bank = f.value("Bank");
    p.collectInfoId = f.value("CollectInfoID");
    p.payDate = ParseDate(f.value("PayDate").trimmed()).value_or(QDate());
    p.payAmt = amountOf(f, "PayAmt");
    p.intAmt = amountOf(f, "IntAmt");
    p.collectorAmt = amountOf(f, "CollectorAmt");
    p.chargeAmt = amountOf(f, "ChargeAmt");
    p.discAmt = amountOf(f, "DiscAmt");
    return out;
}
