/*
 * Checks the back-office rules without a screen: cash-book balances, expenses with their audit
 * rows, gold buys and sales, and suppliers with their accounting postings. Most tests save through
 * the module's functions and then read the tables directly, so a wrong result cannot hide behind a
 * good return value. Failures are forced by dropping a table or by sending a date from the shared
 * edge list, and the rows, balances and counters must then be as before. Small builders make valid
 * records, so that a test changes only the field it is about.
 */
#include "backoffice/cashbook.h"
#include "core/language.h"
#include "backoffice/expenses.h"
#include "backoffice/gold.h"
#include "backoffice/suppliers.h"
#include "acclink/postings.h"
#include "fixture.h"
#include "support/responder.h"
#include <QRandomGenerator>

using CashBookTest = BackOfficeTest;

namespace {
// The edges of the typed-date range every save keeps to; an impossible day is no date.
struct EdgeDate {
    const char* name;
    QDate date;
    bool ok;
};
// The range includes both ends: 1 January 1901 and 31 December 2100 pass, and the days next to
// them fail. 30 February makes an invalid QDate, the same as no date at all.
const EdgeDate kEdgeDates[] = {
    {"first day", QDate(1901, 1, 1), true},     {"last day", QDate(2100, 12, 31), true},
    {"day before", QDate(1900, 12, 31), false}, {"day after", QDate(2101, 1, 1), false},
    {"not a date", QDate(2024, 2, 30), false},
};
// The refusal a case expects: none, the missing date's or the out-of-range date's.
QString edgeRefusal(const EdgeDate& c, const char* missing, const char* invalid)
{
    // An invalid QDate counts as missing, a real day outside the range as wrong: 30 February gives
    // the first text, 1 January 2101 the second. Modules with one text for both pass it twice.
    return c.ok ? QString() : QString::fromUtf8(c.date.isValid() ? invalid : missing);
}

// Builds a valid entry. Amounts are in cents, so 10000 is 100.00. An empty id makes the save add
// an entry; a given id makes it replace that one.
CashBookEntry entry(const char* comp, const char* type, qint64 cents, const QString& id = QString())
{
    CashBookEntry e;
    e.DocID = id;
    e.CompCode = QString::fromLatin1(comp);
    e.TranDate = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    e.TranType = QString::fromLatin1(type);
    e.TranDesc = QStringLiteral("desc");
    e.TranAmt = Money::fromCents(cents);
    e.CatCode = QStringLiteral("GEN");
    return e;
}
}

TEST(CashBalanceRule, EveryKind)
{
    const Money a = Money::fromWhole(10);
    struct Case { const char* type; int cash; int bank; };
    // The two transfers move the same amount both ways and leave the sum of cash and bank
    // unchanged. Kinds are matched exactly, so "cash in" in small letters moves nothing.
    const Case cases[] = {{"Cash In", 10, 0}, {"Cash Out", -10, 0}, {"Bank In", 0, 10}, {"Bank Out", 0, -10},
                          {"Cash to Bank", -10, 10}, {"Bank to Cash", 10, -10}, {"cash in", 0, 0}, {"", 0, 0}};
    for (const Case& c : cases) {
        const CashDelta d = CashBalanceDelta(QString::fromLatin1(c.type), a);
        EXPECT_EQ(d.cash, Money::fromWhole(c.cash)) << c.type;
        EXPECT_EQ(d.bank, Money::fromWhole(c.bank)) << c.type;
    }
}

// Each row keeps both balances as they stood after it. Cash goes from 500 to 600 with the first
// entry; the second leaves cash alone and takes the bank from 1,000 to 750.
TEST_F(CashBookTest, WorkedExampleKeepsBalancesOnEachRow)
{
    const CashBookSave a = SaveCashBookEntry(entry("HQ", "Cash In", 10000));
    ASSERT_TRUE(a.ok) << a.error.toStdString();
    const CashBookSave b = SaveCashBookEntry(entry("HQ", "Bank Out", 25000));
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    EXPECT_NE(a.DocID, b.DocID);
    // Ordering by number gives the order of saving, as the later entry has the higher DocID.
    const Recordset rs = OpenQuery(QStringLiteral("SELECT DocID, CashBal, BankBal FROM CashBook ORDER BY DocID"));
    ASSERT_EQ(rs.rowCount(), 2);
    EXPECT_EQ(rs.text(0, QStringLiteral("DocID")), a.DocID);
    EXPECT_EQ(rs.money(0, QStringLiteral("CashBal")), Money::fromWhole(600));
    EXPECT_EQ(rs.money(0, QStringLiteral("BankBal")), Money::fromWhole(1000));
    EXPECT_EQ(rs.money(1, QStringLiteral("CashBal")), Money::fromWhole(600));
    EXPECT_EQ(rs.money(1, QStringLiteral("BankBal")), Money::fromWhole(750));
}

TEST_F(CashBookTest, ResaveAppliesTheDifferenceAndDeleteReverses)
{
    const CashBookSave a = SaveCashBookEntry(entry("HQ", "Cash In", 10000));
    ASSERT_TRUE(a.ok);
    // Same entry saved again: no change.
    ASSERT_TRUE(SaveCashBookEntry(entry("HQ", "Cash In", 10000, a.DocID)).ok);
    EXPECT_EQ(balance("HQ", "CashInHand"), Money::fromWhole(600));
    // Changed to a bank entry of another company: HQ gets its cash back, BR its bank.
    ASSERT_TRUE(SaveCashBookEntry(entry("BR", "Bank In", 4000, a.DocID)).ok);
    EXPECT_EQ(balance("HQ", "CashInHand"), Money::fromWhole(500));
    EXPECT_EQ(balance("BR", "CashInBank"), Money::fromWhole(40));
    const CashBookDelete d = DeleteCashBookEntry(a.DocID);
    ASSERT_TRUE(d.ok && d.found);
    // The delete takes back the effect of the entry as last saved, 40 − 40 = 0 at BR, not that of
    // its first form at HQ.
    EXPECT_EQ(balance("BR", "CashInBank"), Money());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CashBook")), 0);
}

TEST_F(CashBookTest, FailedRowWriteLeavesBalancesAlone)
{
    CashBookEntry e = entry("HQ", "Cash In", 10000);
    e.TranDesc = QString(5000, QLatin1Char('x'));   // too long for the column on a server; SQLite takes it
    // Without its table the row cannot be written. Cash staying at 500 shows that the balance and
    // the row change together or not at all.
    Exec(QStringLiteral("DROP TABLE CashBook"));
    EXPECT_FALSE(SaveCashBookEntry(e).ok);
    EXPECT_EQ(balance("HQ", "CashInHand"), Money::fromWhole(500));
}

TEST_F(CashBookTest, BalancesEqualTheSumOfTheRemainingEntries)
{
    // A fixed seed gives the same 60 steps in each run, so a failure can be repeated.
    QRandomGenerator rng(20240305);
    const QStringList types = CashBookTypes();
    const char* comps[] = {"HQ", "BR"};
    QStringList ids;
    for (int step = 0; step < 60; ++step) {
        // With no entry left there is nothing to change or delete, so the step is an insert;
        // otherwise insert, save again and delete are equally likely.
        const int op = ids.isEmpty() ? 0 : int(rng.bounded(3));
        const char* comp = comps[rng.bounded(2)];
        // Draws from the first four kinds, so CashBookTypes must have at least four. The byte
        // array stays alive for the whole step, which the constData pointers below need.
        const QByteArray type = types.at(int(rng.bounded(4))).toLatin1();
        const qint64 cents = 1 + rng.bounded(100000);
        if (op == 0) {
            const CashBookSave s = SaveCashBookEntry(entry(comp, type.constData(), cents));
            ASSERT_TRUE(s.ok) << s.error.toStdString();
            ids << s.DocID;
        } else if (op == 1) {
            // Company, kind and amount are all drawn anew, so one save may have to undo an effect
            // at one company and apply another elsewhere.
            ASSERT_TRUE(SaveCashBookEntry(entry(comp, type.constData(), cents, ids.at(int(rng.bounded(ids.size()))))).ok);
        } else {
            // takeAt also removes the number from the list, so a deleted entry is not picked
            // again.
            ASSERT_TRUE(DeleteCashBookEntry(ids.takeAt(int(rng.bounded(ids.size())))).ok);
        }
    }
    const Recordset rs = OpenQuery(QStringLiteral("SELECT CompCode, TranType, TranAmt FROM CashBook"));
    // Starts from the fixture's opening balances, HQ at index 0 and BR at 1, and adds the effect
    // of the entries still stored. Any earlier step undone wrongly leaves a difference.
    Money cash[2] = {Money::fromWhole(500), Money()}, bank[2] = {Money::fromWhole(1000), Money()};
    for (int i = 0; i < rs.rowCount(); ++i) {
        const int c = rs.text(i, QStringLiteral("CompCode")) == QLatin1String("HQ") ? 0 : 1;
        // Uses the same rule as the saves, so a mistake in the rule itself would not show here;
        // CashBalanceRule checks that against fixed numbers.
        const CashDelta d = CashBalanceDelta(rs.text(i, QStringLiteral("TranType")), rs.money(i, QStringLiteral("TranAmt")));
        cash[c] += d.cash;
        bank[c] += d.bank;
    }
    EXPECT_EQ(balance("HQ", "CashInHand"), cash[0]);
    EXPECT_EQ(balance("HQ", "CashInBank"), bank[0]);
    EXPECT_EQ(balance("BR", "CashInHand"), cash[1]);
    EXPECT_EQ(balance("BR", "CashInBank"), bank[1]);
}

TEST_F(CashBookTest, ADateOutsideTheTypedRangeIsRefusedBeforeAnythingIsWritten)
{
    const CashBookSave stored = SaveCashBookEntry(entry("HQ", "Cash In", 10000));
    ASSERT_TRUE(stored.ok);
    // Reads the raw stored date, so that a refused save which still touched the row is noticed.
    const auto storedDate = [&] { return QueryValue(QStringLiteral("SELECT TranDate FROM CashBook WHERE DocID = ?"), {stored.DocID.toLongLong()}); };
    // Adding and replacing are tried separately, because a check made on one path alone would let
    // the other write a bad date.
    for (const bool resave : {false, true})
        for (const EdgeDate& c : kEdgeDates) {
            SCOPED_TRACE(std::string(c.name) + (resave ? ", resaved" : ""));
            // Taken anew for each case, since the accepted dates before it added rows and changed
            // balances.
            const int rows = count(QStringLiteral("SELECT COUNT(*) FROM CashBook"));
            const Money cash = balance("HQ", "CashInHand"), bank = balance("HQ", "CashInBank");
            const QString before = storedDate();
            CashBookEntry e = entry("HQ", "Cash In", 2000, resave ? stored.DocID : QString());
            // The time of day is not midnight, so the comparison below also shows that it is
            // stored. With an impossible day the whole QDateTime is invalid.
            e.TranDate = QDateTime(c.date, QTime(9, 15));
            const CashBookSave s = SaveCashBookEntry(e);
            EXPECT_EQ(s.ok, c.ok);
            // The cash book has one text for both a missing and an out-of-range date.
            EXPECT_EQ(s.error, edgeRefusal(c, "Invalid Date, Please check", "Invalid Date, Please check"));
            if (c.ok) {
                EXPECT_EQ(OpenQuery(QStringLiteral("SELECT TranDate FROM CashBook WHERE DocID = ?"), {s.DocID.toLongLong()})
                              .dateTime(0, QStringLiteral("TranDate")),
                          e.TranDate);
            } else {
                // Nothing may have changed: neither the number of rows, nor the balances, nor the
                // date of the entry that was to be replaced.
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CashBook")), rows);
                EXPECT_EQ(balance("HQ", "CashInHand"), cash);
                EXPECT_EQ(balance("HQ", "CashInBank"), bank);
                EXPECT_EQ(storedDate(), before);
            }
        }
    SetLanguage(true);
    CashBookEntry e = entry("HQ", "Cash In", 2000);
    e.TranDate = QDateTime(QDate(2101, 1, 1), QTime(0, 0));
    // The refusal text follows the language at the time of the save.
    EXPECT_EQ(SaveCashBookEntry(e).error, QStringLiteral("日期不正确，请检查"));
    SetLanguage(false);
}

TEST_F(CashBookTest, LowerLevelsReachOnlyTheLoginCompany)
{
    // At level 4 the user may write for BR while signed in at HQ.
    const CashBookSave a = SaveCashBookEntry(entry("BR", "Cash In", 100));
    CurrentUserLevel = 2;
    // For a level-2 user another company's entry looks as if it did not exist. Load and delete
    // both report it as not found, and the row must survive the attempt.
    EXPECT_FALSE(LoadCashBookEntry(a.DocID).found);
    const CashBookDelete d = DeleteCashBookEntry(a.DocID);
    EXPECT_FALSE(d.found);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CashBook")), 1);
    CurrentUserLevel = 4;
    // Back at level 4 the same entry is found, so it was hidden and not gone.
    EXPECT_TRUE(LoadCashBookEntry(a.DocID).found);
}

// Expenses

using ExpenseTest = BackOfficeTest;

namespace {
// Builds an HQ expense dated 1 March 2024 with the debit in cents. An empty id adds a row, a given
// one replaces it.
ExpenseRow expense(const char* desc, qint64 debitCents, const QString& id = QString())
{
    ExpenseRow r;
    r.TrxID = id;
    r.CompCode = QStringLiteral("HQ");
    r.TrxDate = QDate(2024, 3, 1);
    r.TrxDesc = QString::fromLatin1(desc);
    r.DebitAmt = Money::fromCents(debitCents);
    r.CBCat = QStringLiteral("GEN");
    r.Bank = QStringLiteral("CASH");
    return r;
}
// The texts for the audit row, in the order the save takes them: description, amount, a fixed 0
// and the date. They are passed beside the row and not derived from it, so a test must keep the
// two in step.
QStringList audit(const char* desc, const char* inc) { return {QString::fromLatin1(desc), QString::fromLatin1(inc), QStringLiteral("0"), QStringLiteral("01-03-2024")}; }
}

TEST_F(ExpenseTest, NewNumberComesFromTheInsertUnderTwoConnections)
{
    QString err;
    // A second connection to the same database plays another workstation.
    ASSERT_TRUE(Db::open(QStringLiteral("Other"), db_->dataSource(ConnName::Kestrel), &err)) << err.toStdString();
    // Another workstation's row with a high number (an import): a MAX() read-back would name it.
    Exec(QStringLiteral("INSERT INTO PersonalExp (TrxID, CompCode, TrxDesc, DebitAmt, CreditAmt) VALUES (900, 'HQ', 'OTHER', 1, 0)"), {},
         QStringLiteral("Other"));
    for (const char* d : {"FIRST", "SECOND"}) {
        const ExpenseSave s = SaveExpense(expense(d, 15000), audit(d, "150.00"));
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        // Reading by the returned number through the other connection shows two things: the number
        // belongs to this very row, and the row was committed.
        EXPECT_EQ(QueryValue(QStringLiteral("SELECT TrxDesc FROM PersonalExp WHERE TrxID = ?"), {s.TrxID.toLongLong()}, QStringLiteral("Other")),
                  QString::fromLatin1(d));
    }
    Db::close(QStringLiteral("Other"));
}

TEST_F(ExpenseTest, AuditRowsFollowTheCommit)
{
    // Switches the audit log on, so that the saves below write to the audit store.
    Sys.TransLogs = true;
    const ExpenseSave s = SaveExpense(expense("RENT", 15000), audit("RENT", "150.00"));
    ASSERT_TRUE(s.ok);
    const ExpenseSave m = SaveExpense(expense("RENT 2", 20000, s.TrxID), audit("RENT 2", "200.00"));
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(m.TrxID, s.TrxID);
    // Sorted by type, Create comes before Modify, which is also the order in which the rows were
    // written.
    const Recordset rs = OpenQuery(QStringLiteral("SELECT Type, TrxID, Remarks FROM TransLogs ORDER BY Type"), {}, ConnName::Audit);
    ASSERT_EQ(rs.rowCount(), 2);
    EXPECT_EQ(rs.text(0, QStringLiteral("Type")), QStringLiteral("Create"));
    // The Create row carries no number; the Modify row names the change in its remarks.
    EXPECT_EQ(rs.text(0, QStringLiteral("TrxID")), QString());
    EXPECT_EQ(rs.text(1, QStringLiteral("Type")), QStringLiteral("Modify"));
    // Changed fields are noted as old/new, here RENT and RENT 2.
    EXPECT_TRUE(rs.text(1, QStringLiteral("Remarks")).contains(QStringLiteral("Desc RENT/RENT 2"))) << rs.text(1, QStringLiteral("Remarks")).toStdString();
    // A failed save leaves no audit row.
    Exec(QStringLiteral("DROP TABLE PersonalExp"));
    EXPECT_FALSE(SaveExpense(expense("X", 100), audit("X", "1.00")).ok);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TransLogs"), {}, ConnName::Audit), 2);
}

TEST_F(ExpenseTest, ADateOutsideTheTypedRangeIsRefusedBeforeAnythingIsWritten)
{
    Sys.TransLogs = true;
    const ExpenseSave stored = SaveExpense(expense("RENT", 15000), audit("RENT", "150.00"));
    ASSERT_TRUE(stored.ok);
    const auto storedDate = [&] { return QueryValue(QStringLiteral("SELECT TrxDate FROM PersonalExp WHERE TrxID = ?"), {stored.TrxID.toLongLong()}); };
    for (const bool resave : {false, true})
        for (const EdgeDate& c : kEdgeDates) {
            SCOPED_TRACE(std::string(c.name) + (resave ? ", resaved" : ""));
            const int rows = count(QStringLiteral("SELECT COUNT(*) FROM PersonalExp"));
            // The audit log lives in another store, which the main table's count does not cover,
            // so it is counted separately.
            const int audits = count(QStringLiteral("SELECT COUNT(*) FROM TransLogs"), {}, ConnName::Audit);
            const QString before = storedDate();
            // A replacing save names the stored RENT row, a new one has no number. Description and
            // amount differ from that row, so the date is not the only change a refused save must
            // drop.
            ExpenseRow r = expense("FUEL", 3000, resave ? stored.TrxID : QString());
            r.TrxDate = c.date;
            const ExpenseSave s = SaveExpense(r, audit("FUEL", "30.00"));
            EXPECT_EQ(s.ok, c.ok);
            // Expenses tell a missing date from one out of range, so the two texts differ.
            EXPECT_EQ(s.error, edgeRefusal(c, "Expenses Date is require", "Invalid Expenses Date"));
            if (c.ok) {
                EXPECT_EQ(OpenQuery(QStringLiteral("SELECT TrxDate FROM PersonalExp WHERE TrxID = ?"), {s.TrxID.toLongLong()})
                              .date(0, QStringLiteral("TrxDate")),
                          c.date);
            } else {
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PersonalExp")), rows);
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TransLogs"), {}, ConnName::Audit), audits);
                EXPECT_EQ(storedDate(), before);
            }
        }
    SetLanguage(true);
    ExpenseRow r = expense("FUEL", 3000);
    // A null date takes the missing-date text, and the day before the range below takes the other
    // one.
    r.TrxDate = QDate();
    EXPECT_EQ(SaveExpense(r, audit("FUEL", "30.00")).error, QStringLiteral("需要用费日期"));
    r.TrxDate = QDate(1900, 12, 31);
    EXPECT_EQ(SaveExpense(r, audit("FUEL", "30.00")).error, QStringLiteral("用费日期不正确"));
    SetLanguage(false);
}

TEST_F(ExpenseTest, DeleteWritesItsAuditRowOnlyWhenARowWent)
{
    Sys.TransLogs = true;
    const ExpenseSave s = SaveExpense(expense("RENT", 15000), audit("RENT", "150.00"));
    Exec(QStringLiteral("DELETE FROM TransLogs"), {}, ConnName::Audit);
    EXPECT_TRUE(DeleteExpense(s.TrxID, QStringLiteral("HQ"), audit("RENT", "150.00")).found);
    // The second delete finds no row and must not log one, which leaves a single Delete row.
    EXPECT_FALSE(DeleteExpense(s.TrxID, QStringLiteral("HQ"), audit("RENT", "150.00")).found);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TransLogs WHERE Type = 'Delete'"), {}, ConnName::Audit), 1);
}

// Gold

using GoldTest = BackOfficeTest;

namespace {
// A line whose figures agree: price 10.50 × weight 3.20 = 33.60 as the estimate. The weight uses
// Money for its two decimals. The price actually paid goes into LoanAmt.
GoldLine line(const char* type, const char* desc, qint64 priceCents)
{
    GoldLine l;
    l.GoldID = QString::fromLatin1(type);
    l.GoldDesc = QString::fromLatin1(desc);
    l.Qty = 1;
    l.UnitPrice = Money::fromCents(1050);
    l.Weight = Money::fromCents(320);
    l.TotalAmt = Money::fromCents(3360);
    l.LoanAmt = Money::fromCents(priceCents);
    return l;
}
// A buy of 30 + 20 = 50. The middle line has no gold type and stands for one left blank on the
// screen, so two of the three lines are stored.
GoldBuy buy(const char* comp = "HQ")
{
    GoldBuy b;
    b.CompCode = QString::fromLatin1(comp);
    b.CustID = QStringLiteral("C1");
    b.UserID = QStringLiteral("U1");
    b.TrxDate = QDateTime(QDate(2024, 3, 31), QTime(15, 30));
    b.lines = {line("916", "RING", 3000), line("", "EMPTY", 0), line("999", "CHAIN", 2000)};
    b.TotAmt = Money::fromWhole(50);
    b.PayAmt = Money::fromWhole(50);
    return b;
}
}

TEST_F(GoldTest, NewBuyNumbersPerCompanyAndDropsEmptyLines)
{
    const GoldBuySave a = SaveGoldBuy(buy("HQ"));
    ASSERT_TRUE(a.ok) << a.error.toStdString();
    EXPECT_EQ(a.LoanID, QStringLiteral("HQ#B0001"));
    // BR starts at 1 although HQ has already drawn a number, and HQ goes on with 2 afterwards.
    EXPECT_EQ(SaveGoldBuy(buy("BR")).LoanID, QStringLiteral("BR#B0001"));
    EXPECT_EQ(SaveGoldBuy(buy("HQ")).LoanID, QStringLiteral("HQ#B0002"));
    const Recordset rs = OpenQuery(QStringLiteral("SELECT SeqNo, GoldDesc FROM LoanCollateral WHERE LoanID = 'HQ#B0001' ORDER BY SeqNo"));
    ASSERT_EQ(rs.rowCount(), 2);
    EXPECT_EQ(rs.text(1, QStringLiteral("GoldDesc")), QStringLiteral("CHAIN"));
    // The chain is third in the list but gets number 2: lines are numbered after the blank one is
    // dropped, so no gap is left.
    EXPECT_EQ(rs.integer(1, QStringLiteral("SeqNo")), 2);
}

TEST_F(GoldTest, ResaveKeepsSaleDataAndRefusesToDropASoldLine)
{
    const GoldBuySave a = SaveGoldBuy(buy());
    // Sells the second stored line, the chain, by SQL and for another user.
    Exec(QStringLiteral("UPDATE LoanCollateral SET SoldDate = '2024-04-02', SoldAmt = 45, SoldUserID = 'U9' WHERE LoanID = ? AND SeqNo = 2"), {a.LoanID});
    GoldBuyLoad l = LoadGoldBuy(a.LoanID);
    ASSERT_TRUE(l.found);
    ASSERT_EQ(l.buy.lines.size(), 2);
    EXPECT_TRUE(l.buy.lines.at(1).sold);
    // Drop the unsold first line and change the sold one: it moves to line 1 with its sale.
    l.buy.lines.removeFirst();
    l.buy.lines[0].Remarks = QStringLiteral("EDITED");
    l.buy.lines << line("916", "NEW", 100);
    const GoldBuySave r = SaveGoldBuy(l.buy);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const Recordset rs = OpenQuery(QStringLiteral("SELECT SeqNo, GoldDesc, Remarks, SoldAmt, SoldUserID FROM LoanCollateral WHERE LoanID = ? ORDER BY SeqNo"), {a.LoanID});
    ASSERT_EQ(rs.rowCount(), 2);
    EXPECT_EQ(rs.text(0, QStringLiteral("GoldDesc")), QStringLiteral("CHAIN"));
    EXPECT_EQ(rs.text(0, QStringLiteral("Remarks")), QStringLiteral("EDITED"));
    // The sale follows the chain to its new number, together with the edited remark.
    EXPECT_EQ(rs.money(0, QStringLiteral("SoldAmt")), Money::fromWhole(45));
    EXPECT_EQ(rs.text(0, QStringLiteral("SoldUserID")), QStringLiteral("U9"));
    EXPECT_EQ(rs.text(1, QStringLiteral("GoldDesc")), QStringLiteral("NEW"));
    // Removing the sold line is refused, and nothing of that save is kept.
    GoldBuy again = LoadGoldBuy(a.LoanID).buy;
    again.lines.removeFirst();
    again.Remarks = QStringLiteral("CHANGED");
    EXPECT_FALSE(SaveGoldBuy(again).ok);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LoanCollateral WHERE LoanID = ?"), {a.LoanID}), 2);
    // The header's remark is still empty, so the refusal undid the header along with the lines.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT Remarks FROM GoldTransMast WHERE LoanID = ?"), {a.LoanID}), QString());
}

TEST_F(GoldTest, DeleteIsOneUnitAndRefusesSoldOrUnknownBuys)
{
    const GoldBuySave a = SaveGoldBuy(buy());
    const GoldBuySave b = SaveGoldBuy(buy());
    Exec(QStringLiteral("UPDATE LoanCollateral SET SoldAmt = 45 WHERE LoanID = ? AND SeqNo = 1"), {b.LoanID});
    const GoldBuyDelete none = DeleteGoldBuy(QStringLiteral("HQ#B0099"));
    // An unknown number is no error: ok is true and found is false, so the caller can tell it from
    // a failed delete.
    EXPECT_TRUE(none.ok);
    EXPECT_FALSE(none.found);
    const GoldBuyDelete sold = DeleteGoldBuy(b.LoanID);
    // The buy was found but is refused because one of its lines is sold, and both its lines stay.
    EXPECT_TRUE(sold.found && sold.sold);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LoanCollateral WHERE LoanID = ?"), {b.LoanID}), 2);
    const GoldBuyDelete ok = DeleteGoldBuy(a.LoanID);
    EXPECT_TRUE(ok.found && !ok.sold);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LoanCollateral WHERE LoanID = ?"), {a.LoanID}), 0);
    // The header goes together with the lines, so neither is left without the other.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GoldTransMast WHERE LoanID = ?"), {a.LoanID}), 0);
}

TEST_F(GoldTest, SaleListsTheWholeLastDayWithinTheUsersCompanies)
{
    SaveGoldBuy(buy("HQ"));   // 31-03-2024 15:30
    SaveGoldBuy(buy("BR"));
    // Two buys with two stored lines each make four. They were bought at 15:30 on the last day, so
    // the upper limit has to reach past midnight at its start.
    EXPECT_EQ(ListGoldLinesForSale(QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("ALL")).lines.size(), 4);
    // With the day before as the limit the same lines fall outside.
    EXPECT_EQ(ListGoldLinesForSale(QDate(2024, 3, 1), QDate(2024, 3, 30), QStringLiteral("ALL")).lines.size(), 0);
    EXPECT_EQ(ListGoldLinesForSale(QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("BR")).lines.size(), 2);
    CurrentUserLevel = 2;
    // For a level-2 user ALL means the companies open to that user, which leaves the two HQ lines.
    const GoldSaleList scoped = ListGoldLinesForSale(QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("ALL"));
    ASSERT_EQ(scoped.lines.size(), 2);
    EXPECT_EQ(scoped.lines.at(0).CompCode, QStringLiteral("HQ"));
}

TEST_F(GoldTest, SaleWritesChangedLinesAndKeepsOthersSellers)
{
    const GoldBuySave a = SaveGoldBuy(buy());
    // The first line is already sold by another user, long before the listed period. It is still
    // listed, because the period applies to the date of the buy.
    Exec(QStringLiteral("UPDATE LoanCollateral SET SoldDate = '1998-06-01', SoldAmt = 45, SoldUserID = 'U9' WHERE LoanID = ? AND SeqNo = 1"), {a.LoanID});
    const QList<GoldSaleLine> listed = ListGoldLinesForSale(QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("ALL")).lines;
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed.at(0).SoldDate, QDate(1998, 6, 1));
    QList<GoldSaleLine> edited = listed;
    edited[1].SoldDate = QDate(2024, 4, 1);
    edited[1].SoldAmt = Money::fromCents(123450);
    // The save compares the list as shown with the list as edited and writes just the lines that
    // differ, here one of two.
    const GoldSaleSave s = SaveGoldSales(listed, edited);
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    EXPECT_EQ(s.written, 1);
    const Recordset rs = OpenQuery(QStringLiteral("SELECT SeqNo, SoldDate, SoldAmt, SoldUserID FROM LoanCollateral WHERE LoanID = ? ORDER BY SeqNo"), {a.LoanID});
    // The untouched line keeps its seller U9; the changed one is stamped with the signed-in user,
    // U1.
    EXPECT_EQ(rs.text(0, QStringLiteral("SoldUserID")), QStringLiteral("U9"));
    EXPECT_EQ(rs.date(0, QStringLiteral("SoldDate")), QDate(1998, 6, 1));
    EXPECT_EQ(rs.text(1, QStringLiteral("SoldUserID")), QStringLiteral("U1"));
    EXPECT_EQ(rs.money(1, QStringLiteral("SoldAmt")), Money::fromCents(123450));
    // Clearing a sold amount clears its seller.
    QList<GoldSaleLine> cleared = ListGoldLinesForSale(QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("ALL")).lines;
    QList<GoldSaleLine> c2 = cleared;
    // An amount that is absent, not zero, is what marks a line as unsold.
    c2[1].SoldAmt.reset();
    ASSERT_TRUE(SaveGoldSales(cleared, c2).ok);
    EXPECT_TRUE(QueryValue(QStringLiteral("SELECT SoldUserID FROM LoanCollateral WHERE LoanID = ? AND SeqNo = 2"), {a.LoanID}).isEmpty());
}

TEST_F(GoldTest, ASaleDateOutsideTheTypedRangeIsRefusedBeforeAnythingIsWritten)
{
    const GoldBuySave a = SaveGoldBuy(buy());
    ASSERT_TRUE(a.ok) << a.error.toStdString();
    // Reads the sale fields of both lines, so that a write to either one is seen.
    const auto sold = [&] {
        return OpenQuery(QStringLiteral("SELECT SoldDate, SoldAmt FROM LoanCollateral WHERE LoanID = ? ORDER BY SeqNo"), {a.LoanID});
    };
    for (const EdgeDate& c : kEdgeDates) {
        SCOPED_TRACE(c.name);
        const QList<GoldSaleLine> listed = ListGoldLinesForSale(QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("HQ")).lines;
        ASSERT_EQ(listed.size(), 2);
        // Read again for each case, because the accepted dates before it have already changed
        // these rows.
        const Recordset before = sold();
        QList<GoldSaleLine> edited = listed;
        edited[0].SoldAmt = Money::fromWhole(40);
        edited[1].SoldDate = c.date;
        edited[1].SoldAmt = Money::fromWhole(60);
        const GoldSaleSave s = SaveGoldSales(listed, edited);
        EXPECT_EQ(s.ok, c.ok);
        // Gold sales use one text for a missing and for an out-of-range date, so edgeRefusal is
        // not needed.
        EXPECT_EQ(s.error, c.ok ? QString() : QStringLiteral("Invalid Date"));
        const Recordset after = sold();
        if (c.ok) {
            EXPECT_EQ(after.date(1, QStringLiteral("SoldDate")), c.date);
        } else {
            // Both lines are compared, since a save that wrote the first before refusing the
            // second would leave half a sale list behind.
            for (int r = 0; r < 2; ++r) {
                EXPECT_EQ(after.value(r, QStringLiteral("SoldDate")), before.value(r, QStringLiteral("SoldDate")));
                EXPECT_EQ(after.value(r, QStringLiteral("SoldAmt")), before.value(r, QStringLiteral("SoldAmt")));
            }
        }
    }
}

// Suppliers

class SupplierTest : public BackOfficeTest {
protected:
    // Switches the accounting link on, maps the invoice and credit note accounts, and stores two
    // suppliers. The posting tests need the link and the accounts; the ownership tests need the
    // second supplier.
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Sys.LinkAcc = QStringLiteral("1");
        Exec(QStringLiteral("INSERT INTO LinkAccMast (SeqNo, LinkID, LinkDesc, LinkAccCode, LinkAccDesc) VALUES (1, 'APINV', 'APINV', 'P-100', 'P')"));
        Exec(QStringLiteral("INSERT INTO LinkAccMast (SeqNo, LinkID, LinkDesc, LinkAccCode, LinkAccDesc) VALUES (2, 'APCN', 'APCN', 'C-200', 'C')"));
        Supplier s;
        s.CompCode = QStringLiteral("HQ");
        s.SuppName = QStringLiteral("GOLDSMITH");
        s.TrxDate = QDate(2024, 3, 1);
        s.UserID = QStringLiteral("U1");
        supp_ = SaveSupplier(s).SuppID;
        s.SuppName = QStringLiteral("OTHER");
        // The same record is used twice. Its SuppID stays empty because the number is taken from
        // the result, so this adds a second supplier and does not rename the first.
        other_ = SaveSupplier(s).SuppID;
    }
    // A document of the first supplier. The caller gives the sign that suits the type: positive
    // cents for an invoice, negative for a payment or credit note.
    SupplierTransRow doc(const char* type, qint64 cents, const QString& id = QString()) const
    {
        SupplierTransRow r;
        r.TransID = id;
        r.SuppID = supp_;
        r.CompCode = QStringLiteral("HQ");
        r.TrxDate = QDate(2024, 3, 2);
        // Exactly 45 characters, long enough to be cut when the posting puts the type in front.
        r.TransDesc = QStringLiteral("Forty-five characters of description text ok.");
        r.TransType = QString::fromLatin1(type);
        r.TransAmt = Money::fromCents(cents);
        return r;
    }
    // Counts the rows waiting in a table of the accounting store.
    static int staged(const char* table)
    {
        return QueryValue(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table), {}, ConnName::Accounting).toInt();
    }
    QString supp_, other_;
};

TEST_F(SupplierTest, NumbersAndResaveKeepsCompany)
{
    EXPECT_EQ(supp_, QStringLiteral("HQ#S0001"));
    EXPECT_EQ(other_, QStringLiteral("HQ#S0002"));
    Supplier s = LoadSupplier(supp_).supp;
    s.CompCode = QStringLiteral("BR");
    s.SuppName = QStringLiteral("RENAMED");
    ASSERT_TRUE(SaveSupplier(s).ok);
    // The name may change but the company stays HQ, which is also the prefix of the supplier's
    // number.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT CompCode FROM SupplierMast WHERE SuppID = ?"), {supp_}), QStringLiteral("HQ"));
    Exec(QStringLiteral("DELETE FROM SupplierMast WHERE SuppID = ?"), {supp_});
    // Saving a supplier that has been deleted meanwhile must not bring it back; the result says it
    // is missing.
    const SupplierSave gone = SaveSupplier(s);
    EXPECT_FALSE(gone.ok);
    EXPECT_TRUE(gone.missing);
    // The fields are given by position, so a member inserted into Supplier shifts them. The name
    // has 90 letters to pass the limit of 80.
    const QStringList c = CreditorValues(Supplier{QStringLiteral("X"), {}, QString(90, QLatin1Char('n')), {}, {}, {}, {}, {}, QStringLiteral("T1"), QStringLiteral("T2")});
    EXPECT_EQ(c.at(1).size(), 80);
    EXPECT_EQ(c.at(8), QStringLiteral("T1"));
    // The two last fields do not land side by side: T1 goes to place 8, T2 to place 10, and the
    // one between stays empty.
    EXPECT_TRUE(c.at(9).isEmpty());
    EXPECT_EQ(c.at(10), QStringLiteral("T2"));
}

TEST_F(SupplierTest, ADateOutsideTheTypedRangeIsRefusedBeforeAnythingIsWritten)
{
    const SupplierTransSave storedDoc = SaveSupplierTrans(doc("Invoice", 10000));
    ASSERT_TRUE(storedDoc.ok);
    // Table and key names are joined into the statement, as a bind cannot stand for a name; the id
    // itself is bound.
    const auto dateOf = [](const char* table, const char* key, const QString& id) {
        return QueryValue(QStringLiteral("SELECT TrxDate FROM %1 WHERE %2 = ?").arg(QString::fromLatin1(table), QString::fromLatin1(key)), {id});
    };
    for (const bool resave : {false, true})
        for (const EdgeDate& c : kEdgeDates) {
            SCOPED_TRACE(std::string(c.name) + (resave ? ", resaved" : ""));
            const int suppliers = count(QStringLiteral("SELECT COUNT(*) FROM SupplierMast"));
            const int docs = count(QStringLiteral("SELECT COUNT(*) FROM SupplierTrans"));
            const QString suppBefore = dateOf("SupplierMast", "SuppID", supp_), docBefore = dateOf("SupplierTrans", "TransID", storedDoc.TransID);

            Supplier sp = LoadSupplier(supp_).supp;
            // Without a number the loaded supplier is saved as a new one; with it the stored one
            // is replaced.
            if (!resave) sp.SuppID.clear();
            sp.TrxDate = c.date;
            const SupplierSave ss = SaveSupplier(sp);
            EXPECT_EQ(ss.ok, c.ok);
            // The supplier and document texts differ by one letter, "require" here and "required"
            // below, and both are compared exactly.
            EXPECT_EQ(ss.error, edgeRefusal(c, "Date is require", "Invalid Date"));

            // Minus 5.00 is right for a payment, so the date is the only reason to refuse it. When
            // saved again it also turns the stored invoice into a payment.
            SupplierTransRow r = doc("Payment", -500, resave ? storedDoc.TransID : QString());
            r.TrxDate = c.date;
            const SupplierTransSave ts = SaveSupplierTrans(r);
            EXPECT_EQ(ts.ok, c.ok);
            EXPECT_EQ(ts.error, edgeRefusal(c, "Date is required", "Invalid Date"));

            if (c.ok) {
                EXPECT_EQ(OpenQuery(QStringLiteral("SELECT TrxDate FROM SupplierMast WHERE SuppID = ?"), {ss.SuppID}).date(0, QStringLiteral("TrxDate")), c.date);
                EXPECT_EQ(LoadSupplierTrans(ts.TransID, supp_).row.TrxDate, c.date);
            } else {
                // A refused date leaves the row counts and the stored dates of both tables as they
                // were.
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SupplierMast")), suppliers);
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SupplierTrans")), docs);
                EXPECT_EQ(dateOf("SupplierMast", "SuppID", supp_), suppBefore);
                EXPECT_EQ(dateOf("SupplierTrans", "TransID", storedDoc.TransID), docBefore);
            }
        }
    // The refused new ones drew no number: two suppliers and one document came before, two of each since.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT LoanNo FROM NumberMast WHERE CustID = 'HQ#S'")).toInt(), 4);
    // The accepted saves of stored records keep their numbers, so they add nothing to either
    // counter.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT LoanNo FROM NumberMast WHERE CustID = 'HQ#T'")).toInt(), 3);
}

// An invoice must be positive, a payment or credit note negative. Zero has its own message, given
// before the sign is looked at.
TEST(SupplierTransAmount, SignRules)
{
    struct Case { const char* type; int amt; const char* msg; };
    const Case cases[] = {
        {"Invoice", 0, "Amount is required"},
        {"Invoice", -10, "Invalid amount, Invoice cannot in negative amount"},
        {"Payment", 10, "Invalid amount, Payment should be in negative amount"},
        {"Credit Note", 10, "Invalid amount, Credit Note should be in negative amount"},
        {"Invoice", 10, ""}, {"Payment", -10, ""}, {"Credit Note", -10, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(CheckSupplierTransAmount(QString::fromLatin1(c.type), Money::fromWhole(c.amt)), QString::fromUtf8(c.msg)) << c.type << c.amt;
}

TEST_F(SupplierTest, DocumentBelongsToTheSupplierOnScreen)
{
    const SupplierTransSave s = SaveSupplierTrans(doc("Invoice", 10000));
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    EXPECT_EQ(s.TransID, QStringLiteral("HQ#T0001"));
    // Asked for under the wrong supplier, the document is not handed out, but otherSupplier lets
    // the caller say why.
    const SupplierTransLoad other = LoadSupplierTrans(s.TransID, other_);
    EXPECT_FALSE(other.found);
    EXPECT_TRUE(other.otherSupplier);
    // Tries to take the document over by saving it under the second supplier. The save looks for
    // number and supplier together, finds none and must not change anything.
    SupplierTransRow foreign = doc("Invoice", 99900, s.TransID);
    foreign.SuppID = other_;
    const SupplierTransSave refused = SaveSupplierTrans(foreign);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.missing);
    EXPECT_FALSE(DeleteSupplierTrans(s.TransID, other_).found);
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT SuppID FROM SupplierTrans WHERE TransID = ?"), {s.TransID}), supp_);
    // Still 100.00 and not the 999.00 of the refused save.
    EXPECT_EQ(LoadSupplierTrans(s.TransID, supp_).row.TransAmt, Money::fromWhole(100));
}

TEST_F(SupplierTest, PostingsFollowTypeChangesAndDeletes)
{
    // Posting reports its errors in message boxes; the responder catches them, and the last line
    // checks that none came.
    ScriptedResponder r;
    SupplierTransSave s = SaveSupplierTrans(doc("Invoice", 10000));
    // Posts the row as stored, loaded again after the save. oldType tells the posting which
    // earlier entry has to go.
    ASSERT_TRUE(PostSupplierTrans(LoadSupplierTrans(s.TransID, supp_).row, QStringLiteral("GOLDSMITH"), s.oldType));
    EXPECT_EQ(staged("TM_APInvoice"), 1);
    EXPECT_EQ(staged("TM_APInvoiceDTL"), 1);
    // The type and " - " take 10 characters and 40 of the 45 follow, so the line is cut at 50.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT Description FROM TM_APInvoiceDTL"), {}, ConnName::Accounting),
              QStringLiteral("Invoice - Forty-five characters of description tex"));
    // Re-saved as a payment: the invoice posting goes, the payment is posted turned positive.
    s = SaveSupplierTrans(doc("Payment", -125000, s.TransID));
    ASSERT_TRUE(s.ok);
    // The type before this save. Without it the old invoice would stay in the accounting store
    // beside the new payment.
    EXPECT_EQ(s.oldType, QStringLiteral("Invoice"));
    ASSERT_TRUE(PostSupplierTrans(LoadSupplierTrans(s.TransID, supp_).row, QStringLiteral("GOLDSMITH"), s.oldType));
    EXPECT_EQ(staged("TM_APInvoice"), 0);
    EXPECT_EQ(staged("TM_APInvoiceDTL"), 0);
    // Stored as −1,250.00, posted as 1,250.00. The text is parsed to Money so that its format does
    // not matter.
    EXPECT_EQ(Money::fromText(QueryValue(QStringLiteral("SELECT PaymentAmount FROM TM_APPayment"), {}, ConnName::Accounting)), Money::fromWhole(1250));
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT PaymentMethod FROM TM_APPayment"), {}, ConnName::Accounting), QStringLiteral("CASH"));
    // Deleted: its posting goes with it.
    const SupplierTransDelete d = DeleteSupplierTrans(s.TransID, supp_);
    ASSERT_TRUE(d.found);
    // The document is already gone, so its type has to come from the result of the delete to find
    // the right table.
    ASSERT_TRUE(UnpostSupplierTrans(s.TransID, d.type));
    EXPECT_EQ(staged("TM_APPayment"), 0);
    // A credit note posts on the APCN account.
    const SupplierTransSave cn = SaveSupplierTrans(doc("Credit Note", -8000));
    ASSERT_TRUE(PostSupplierTrans(LoadSupplierTrans(cn.TransID, supp_).row, QStringLiteral("GOLDSMITH"), cn.oldType));
    // C-200 is the account mapped to APCN in SetUp.
    EXPECT_EQ(QueryValue(QStringLiteral("SELECT CreditAccNo FROM TM_APCN"), {}, ConnName::Accounting), QStringLiteral("C-200"));
    EXPECT_TRUE(r.prompts().isEmpty()) << r.lastText().toStdString();
}

TEST_F(SupplierTest, InvoiceHeaderAndLineStandOrFallTogether)
{
    ScriptedResponder r;
    // The failed posting shows one message, and this answers it.
    r.answer(MsgResOk);
    const SupplierTransSave s = SaveSupplierTrans(doc("Invoice", 10000));
    Exec(QStringLiteral("DROP TABLE TM_APInvoiceDTL"), {}, ConnName::Accounting);
    // The header delete also touches the lines' table, so make the line insert alone fail.
    Exec(QStringLiteral("CREATE TABLE TM_APInvoiceDTL (DocNO varchar(20))"), {}, ConnName::Accounting);
    EXPECT_FALSE(PostSupplierTrans(LoadSupplierTrans(s.TransID, supp_).row, QStringLiteral("GOLDSMITH"), QString()));
    // The header was written before the line failed, so finding none shows that both were undone.
    EXPECT_EQ(staged("TM_APInvoice"), 0);
    ASSERT_FALSE(r.prompts().isEmpty());
    EXPECT_TRUE(r.prompts().first().text.startsWith(QStringLiteral("an error occur on linkage to accounting system")));
}

TEST_F(SupplierTest, DeletingASupplierTakesItsDocuments)
{
    SaveSupplierTrans(doc("Invoice", 10000));
    SaveSupplierTrans(doc("Payment", -100));
    const SupplierDelete d = DeleteSupplier(supp_);
    ASSERT_TRUE(d.ok);
    // The numbers of the deleted documents are returned, as the caller can no longer read them
    // from the table.
    EXPECT_EQ(d.transIds.size(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SupplierTrans")), 0);
    // The second supplier is left; only the first and its own documents went.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SupplierMast")), 1);
}
