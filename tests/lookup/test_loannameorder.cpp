// The loans' name order (LoanNameOrder) that the database's triggers keep: the loans joined
// to their customers after whatever writes them, and the loan lookup's pages by name, read
// afresh deep in the list, the pages counted off from the start, whether the order is kept,
// missing or left behind by a missing trigger.
#include "fixture.h"
#include "core/loannameorder.h"
#include "lookup/popup.h"
#include <functional>

namespace {

QStringList rowsOf(const QString& sql, const QVariantList& binds = {}) { return RecordsetLines(OpenQuery(sql, binds)); }

// A name order and the rows it stands for: the loans' (which also keep whether each is open)
// or the gold purchases'.
struct Order {
    const char* table;
    const char* source;
    bool open;
};
const Order kLoanOrder{"LoanNameOrder", "LoanMast", true};
const Order kGoldOrder{"GoldNameOrder", "GoldTransMast", false};

QString keptColumns(const Order& o)
{
    return QStringLiteral("SELECT LoanID, CustID, CompCode, CustName%1 FROM %2 ")
        .arg(o.open ? QStringLiteral(", LoanOpen") : QString(), QString::fromLatin1(o.table));
}

QStringList kept(const Order& o = kLoanOrder) { return rowsOf(keptColumns(o) + QStringLiteral("ORDER BY LoanID")); }

// What the table stands for: each row whose customer is on file (a loan open while its balance is not zero).
QStringList joined(const Order& o = kLoanOrder)
{
    return rowsOf(QStringLiteral("SELECT l.LoanID, l.CustID, l.CompCode, c.CustName%1 FROM %2 l "
                                 "INNER JOIN CustMast c ON c.CustID = l.CustID ORDER BY l.LoanID")
                      .arg(o.open ? QStringLiteral(", CASE WHEN l.LoanBal <> 0 THEN 1 ELSE 0 END") : QString(),
                           QString::fromLatin1(o.source)));
}

QString keptRow(const QString& id, const Order& o = kLoanOrder)
{
    return rowsOf(keptColumns(o) + QStringLiteral("WHERE LoanID = ?"), {id}).value(0);
}

const char* const kTriggers[] = {"TR_LoanMast_NameOrderIns", "TR_LoanMast_NameOrderDel", "TR_LoanMast_NameOrderUpd",
                                 "TR_LoanMast_NameOrderBal", "TR_CustMast_NameOrderIns", "TR_CustMast_NameOrderDel",
                                 "TR_CustMast_NameOrderUpd"};
QString tableOf(const char* trigger) { return QString::fromLatin1(trigger).section(QLatin1Char('_'), 1, 1); }

void dropTrigger(const QString& name, const QString& table) { Exec(Dialect::dropTrigger(Db::kind(), table, name)); }

} // namespace

class LoanNameOrderTest : public LookupDbTest {
protected:
    void SetUp() override
    {
        LookupDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        signIn(4, QStringLiteral("KL"));
        addCompany(QStringLiteral("KL"));
        addCompany(QStringLiteral("PG"));
    }
    // The company choices the page tests sign in with: the level, the combo's text and the
    // user's list of companies (the login company is PG).
    struct Choice {
        int level;
        const char* combo;
        const char* list;
    };
    // A write to the tables and the row of the name order it leaves for one key.
    struct WriteStep {
        const char* what;
        const char* sql;
        const char* key;       // the code whose row is then checked
        const char* expected;  // its row; "" when it has none
        bool sqliteOnly = false;
    };
    // Each step committed in turn: the key's row is as expected and `same` holds after it.
    template <size_t N>
    static void runWriteSteps(const WriteStep (&steps)[N], const std::function<QString(const QString&)>& keptRowOf,
                              const std::function<void()>& same)
    {
        for (const WriteStep& s : steps) {
            if (s.sqliteOnly && Db::kind() != DbKind::SQLite) continue;
            SCOPED_TRACE(s.what);
            Transaction tx;
            Exec(QString::fromLatin1(s.sql));
            tx.commit();
            EXPECT_EQ(keptRowOf(QString::fromLatin1(s.key)), QString::fromLatin1(s.expected));
            same();
        }
    }
    // Customer i's name: runs of equal names and null names, so that the order needs its tie-break.
    static QVariant sharedName(int i)
    {
        const QString names[] = {QStringLiteral("Ali"), QStringLiteral("Ah Kow"), QStringLiteral("Siti"), QString(),
                                 QStringLiteral("Bala")};
        const QString name = names[(i * 7) % 5];
        return name.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(name);
    }
    // Customers C01 to C<count>, two in three filed in KL, named by sharedName (the rows' own
    // codes break the ties); rowsOf(code, i) books customer i's rows.
    void addNamedCustomers(int count, const std::function<void(const QString&, int)>& rowsOf)
    {
        for (int i = 1; i <= count; ++i) {
            const QString cust = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
            addCustomer(cust, i % 3 ? QStringLiteral("KL") : QStringLiteral("PG"));
            Exec(QStringLiteral("UPDATE CustMast SET CustName = ? WHERE CustID = ?"), {sharedName(i), cust});
            rowsOf(cust, i);
        }
    }
    // Every page of r's list from the second to the one ending at lastOffset, read afresh,
    // equals the page counted off from the start; `each` sees each request read.
    static void expectPagesCountedOff(LookupRequest r, qint64 lastOffset, const QString& what,
                                      const std::function<void(LookupRequest)>& each = {})
    {
        for (qint64 offset = 2 * r.limit; offset <= lastOffset; offset += r.limit) {
            SCOPED_TRACE(QStringLiteral("%1 offset %2").arg(what).arg(offset).toStdString());
            r.offset = offset;
            LookupPageState fresh;
            const LookupResult page = RunLookupPage(r, fresh, LookupTurn::Fresh);
            const LookupResult counted = RunLookupQuery(r);
            ASSERT_TRUE(page.ok && counted.ok) << page.error.toStdString() << counted.error.toStdString();
            ASSERT_FALSE(counted.rows.isEmpty());
            EXPECT_EQ(RecordsetLines(page.rows), RecordsetLines(counted.rows));
            if (each) each(r);
        }
    }
};

// Each write, in turn, leaves the table equal to the loans joined to their customers.
TEST_F(LoanNameOrderTest, EveryWriteLeavesTheLoansWithTheirCustomersNames)
{
    ASSERT_TRUE(LoanNameOrderPresent());
    {
        Transaction tx;
        addCustomer(QStringLiteral("C1"), QStringLiteral("KL"), QStringLiteral("Ali"));
        addCustomer(QStringLiteral("C2"), QStringLiteral("PG"), QStringLiteral("Siti"));
        addCustomer(QStringLiteral("C3"), QStringLiteral("KL"), QStringLiteral("Ah Kow"));
        addLoan(QStringLiteral("L1"), QStringLiteral("C1"), QStringLiteral("KL"));
        addLoan(QStringLiteral("L2"), QStringLiteral("C1"), QStringLiteral("PG"), 0);
        addLoan(QStringLiteral("L3"), QStringLiteral("C2"), QStringLiteral("PG"));
        tx.commit();
    }
    ASSERT_EQ(kept(), (QStringList{"L1|C1|KL|Ali|1", "L2|C1|PG|Ali|0", "L3|C2|PG|Siti|1"}));
    const WriteStep steps[] = {
        {"a customer renamed", "UPDATE CustMast SET CustName = 'Zainal' WHERE CustID = 'C1'", "L2", "L2|C1|PG|Zainal|0"},
        {"a name made null", "UPDATE CustMast SET CustName = NULL WHERE CustID = 'C2'", "L3", "L3|C2|PG|<null>|1"},
        {"a loan moved to another customer", "UPDATE LoanMast SET CustID = 'C3' WHERE LoanID = 'L1'", "L1", "L1|C3|KL|Ah Kow|1"},
        {"a loan moved to another company", "UPDATE LoanMast SET CompCode = 'PG' WHERE LoanID = 'L1'", "L1", "L1|C3|PG|Ah Kow|1"},
        {"a loan settled", "UPDATE LoanMast SET LoanBal = 0 WHERE LoanID = 'L1'", "L1", "L1|C3|PG|Ah Kow|0"},
        {"a loan reopened", "UPDATE LoanMast SET LoanBal = LoanBal + 25 WHERE LoanID = 'L1'", "L1", "L1|C3|PG|Ah Kow|1"},
        {"a payment that leaves it open", "UPDATE LoanMast SET LoanBal = LoanBal - 5 WHERE LoanID = 'L1'", "L1", "L1|C3|PG|Ah Kow|1"},
        {"a loan moved and settled at once", "UPDATE LoanMast SET CompCode = 'KL', LoanBal = 0 WHERE LoanID = 'L1'", "L1", "L1|C3|KL|Ah Kow|0"},
        {"and moved back and reopened", "UPDATE LoanMast SET CompCode = 'PG', LoanBal = 20 WHERE LoanID = 'L1'", "L1", "L1|C3|PG|Ah Kow|1"},
        {"a balance made null", "UPDATE LoanMast SET LoanBal = NULL WHERE LoanID = 'L3'", "L3", "L3|C2|PG|<null>|0"},
        {"a loan of a customer not on file", "INSERT INTO LoanMast (LoanID, CustID, CompCode, LoanBal) VALUES ('L9', 'C9', 'KL', 10)", "L9", ""},
        {"that customer filed", "INSERT INTO CustMast (CustID, CustName, CompCode) VALUES ('C9', 'Bala', 'KL')", "L9", "L9|C9|KL|Bala|1"},
        {"the customer's code changed", "UPDATE CustMast SET CustID = 'C8' WHERE CustID = 'C9'", "L9", ""},
        {"the loan following it", "UPDATE LoanMast SET CustID = 'C8' WHERE LoanID = 'L9'", "L9", "L9|C8|KL|Bala|1"},
        {"the loan's code changed", "UPDATE LoanMast SET LoanID = 'L7' WHERE LoanID = 'L9'", "L7", "L7|C8|KL|Bala|1"},
        {"every name in one statement", "UPDATE CustMast SET CustName = CustName || ' bin'", "L7", "L7|C8|KL|Bala bin|1"},
        {"every loan's company in one statement", "UPDATE LoanMast SET CompCode = 'KL'", "L3", "L3|C2|KL|<null>|0"},
        {"a loan moved by an upsert", "INSERT INTO LoanMast (LoanID, CustID, CompCode, LoanBal) VALUES ('L7', 'C2', 'PG', 3) "
                                      "ON CONFLICT (LoanID) DO UPDATE SET CustID = excluded.CustID, CompCode = excluded.CompCode",
         "L7", "L7|C2|PG|<null>|1"},
        {"a loan replaced", "INSERT OR REPLACE INTO LoanMast (LoanID, CustID, CompCode, LoanBal) VALUES ('L7', 'C3', 'KL', 0)", "L7",
         "L7|C3|KL|Ah Kow bin|0", true},
        {"a customer replaced", "INSERT OR REPLACE INTO CustMast (CustID, CustName, CompCode) VALUES ('C3', 'Chong', 'KL')", "L1",
         "L1|C3|KL|Chong|1", true},
        {"a loan deleted", "DELETE FROM LoanMast WHERE LoanID = 'L2'", "L2", ""},
        {"a customer deleted", "DELETE FROM CustMast WHERE CustID = 'C3'", "L1", ""},
    };
    runWriteSteps(steps, [](const QString& loan) { return keptRow(loan); }, [] { EXPECT_EQ(kept(), joined()); });
    // A rolled-back rename leaves the names as they were.
    const QStringList before = kept();
    {
        Transaction tx;
        Exec(QStringLiteral("UPDATE CustMast SET CustName = 'Rolled' WHERE CustID = 'C2'"));
    }
    EXPECT_EQ(kept(), before);
}

// The upgrade step fills the table from the rows already stored, and makes it again over a
// table left stale.
TEST_F(LoanNameOrderTest, TheStepFillsItFromTheStoredRows)
{
    Exec(QStringLiteral("DROP TABLE LoanNameOrder"));
    for (const char* t : kTriggers) dropTrigger(QString::fromLatin1(t), tableOf(t));
    EXPECT_FALSE(LoanNameOrderPresent());
    {
        Transaction tx;
        for (int i = 1; i <= 30; ++i) {
            const QString cust = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
            addCustomer(cust, i % 2 ? QStringLiteral("KL") : QStringLiteral("PG"), QStringLiteral("N%1").arg(i % 7));
            addLoan(QStringLiteral("L%1").arg(i), cust, i % 3 ? QStringLiteral("KL") : QStringLiteral("PG"), i % 4 ? 100 : 0);
        }
        addLoan(QStringLiteral("L99"), QStringLiteral("C99"), QStringLiteral("KL")); // no such customer
        tx.commit();
    }
    for (int round = 0; round < 2; ++round) {
        Transaction tx;
        InstallLoanNameOrder();
        tx.commit();
        EXPECT_TRUE(LoanNameOrderPresent());
        EXPECT_EQ(kept().size(), 30);
        EXPECT_EQ(kept(), joined());
        Exec(QStringLiteral("UPDATE LoanNameOrder SET CustName = 'stale'"));
    }
}

// The loan lookup by customer name: every page read afresh, with the settled loans and
// without, one company's and every company's, equal to the page counted off from the start,
// after customers are renamed and loans move to other customers and companies, and with the
// name order missing or left behind by a missing trigger.
class LoanNamePagesTest : public LoanNameOrderTest {
protected:
    void everyPage(const char* state)
    {
        const Choice choices[] = {{2, "KL", ""}, {4, "", ""}, {2, "", ""}, {2, "", "'KL','PG'"}};
        for (const Choice& c : choices)
            for (const bool hideSettled : {true, false}) {
                signIn(c.level, QStringLiteral("PG"), QString::fromLatin1(c.list));
                LookupRequest r;
                r.mode = QStringLiteral("LoanPop");
                r.sortIndex = 2;
                r.limit = 7;
                r.companyText = QString::fromLatin1(c.combo);
                r.hideSettled = hideSettled;
                expectPagesCountedOff(r, 70 + r.limit,
                                      QStringLiteral("%1: level %2 combo %3 list %4 settled hidden %5")
                                          .arg(QString::fromLatin1(state))
                                          .arg(c.level)
                                          .arg(QString::fromLatin1(c.combo), QString::fromLatin1(c.list))
                                          .arg(hideSettled));
            }
    }
    void write(const QString& sql)
    {
        Transaction tx;
        Exec(sql);
        tx.commit();
    }
};

TEST_F(LoanNamePagesTest, DeepPagesByNameAreThePagesCountedOff)
{
    {
        Transaction tx;
        // Loan codes out of the customers' order; some settled, some booked in the other company.
        addNamedCustomers(40, [this](const QString& cust, int i) {
            for (int n = 0; n < 1 + i % 3; ++n)
                addLoan(QStringLiteral("L%1%2").arg((i * 37) % 101, 3, 10, QLatin1Char('0')).arg(n), cust,
                        (i + n) % 4 ? QStringLiteral("KL") : QStringLiteral("PG"), (i + n) % 5 ? 100 : 0);
        });
        tx.commit();
    }
    ASSERT_TRUE(LoanNameOrderPresent());
    everyPage("as filed");
    // Customers renamed past others, to a name of another and to null.
    write(QStringLiteral("UPDATE CustMast SET CustName = 'Zed' WHERE CustID IN ('C01', 'C05', 'C12')"));
    write(QStringLiteral("UPDATE CustMast SET CustName = 'Ah Kow' WHERE CustID = 'C20'"));
    write(QStringLiteral("UPDATE CustMast SET CustName = NULL WHERE CustID = 'C33'"));
    // Loans moved to another customer, another company, settled and reopened.
    write(QStringLiteral("UPDATE LoanMast SET CustID = 'C02' WHERE CustID = 'C03'"));
    write(QStringLiteral("UPDATE LoanMast SET CompCode = 'PG' WHERE CustID IN ('C07', 'C08', 'C09')"));
    write(QStringLiteral("UPDATE LoanMast SET LoanBal = 0 WHERE CustID IN ('C10', 'C11')"));
    write(QStringLiteral("UPDATE LoanMast SET LoanBal = 40 WHERE CustID IN ('C14', 'C15')"));
    ASSERT_EQ(kept(), joined());
    everyPage("after renames and moves");
    // On PostgreSQL a disabled trigger counts as missing.
    if (Db::kind() == DbKind::PostgreSQL) {
        Exec(QStringLiteral("ALTER TABLE LoanMast DISABLE TRIGGER TR_LoanMast_NameOrderBal"));
        EXPECT_FALSE(LoanNameOrderPresent());
        Exec(QStringLiteral("ALTER TABLE LoanMast ENABLE TRIGGER TR_LoanMast_NameOrderBal"));
        EXPECT_TRUE(LoanNameOrderPresent());
    }

    // A trigger missing: the table is no longer kept and is left behind by the next rename.
    dropTrigger(QStringLiteral("TR_CustMast_NameOrderUpd"), QStringLiteral("CustMast"));
    EXPECT_FALSE(LoanNameOrderPresent());
    write(QStringLiteral("UPDATE CustMast SET CustName = 'Aaron' WHERE CustID IN ('C16', 'C17', 'C18', 'C19')"));
    ASSERT_NE(kept(), joined());
    everyPage("a trigger missing");

    // The table missing with all its triggers.
    Exec(QStringLiteral("DROP TABLE LoanNameOrder"));
    for (const char* t : kTriggers)
        if (qstrcmp(t, "TR_CustMast_NameOrderUpd") != 0) dropTrigger(QString::fromLatin1(t), tableOf(t));
    EXPECT_FALSE(LoanNameOrderPresent());
    write(QStringLiteral("UPDATE LoanMast SET CompCode = 'KL' WHERE CustID = 'C20'"));
    everyPage("the table missing");
}

// The customer lookups of a company (its customers and those holding a loan of it) by code and
// by name: every page read afresh equal to the page counted off from the start, with names
// shared and missing, customers holding two loans of the company or a loan of another, and a
// loan whose customer is not on file; on the business database and the linked one.
class CustomerScopePagesTest : public LoanNameOrderTest {
protected:
    static void fill(const QString& conn)
    {
        Transaction tx(conn);
        for (int i = 1; i <= 40; ++i) {
            const QString cust = QStringLiteral("C%1").arg((i * 17) % 41, 2, 10, QLatin1Char('0'));
            InsertRow(QStringLiteral("CustMast"), {"CustID", "CustName", "CompCode", "TotLoan", "TotLoanBal"},
                      {cust, sharedName(i), i % 3 ? QStringLiteral("KL") : QStringLiteral("PG"), 1, 100}, conn);
            // None, one or two loans, in the customer's company or the other.
            for (int n = 0; n < i % 3; ++n)
                InsertRow(QStringLiteral("LoanMast"), {"LoanID", "CustID", "CompCode", "LoanBal"},
                          {QStringLiteral("L%1%2").arg(i, 2, 10, QLatin1Char('0')).arg(n), cust,
                           (i + n) % 4 ? QStringLiteral("KL") : QStringLiteral("PG"), 100},
                          conn);
        }
        InsertRow(QStringLiteral("LoanMast"), {"LoanID", "CustID", "CompCode", "LoanBal"}, {"L999", "C99", "KL", 100}, conn);
        tx.commit();
    }
    void everyPage(const char* mode, const QList<int>& sorts)
    {
        const Choice choices[] = {{2, "KL", ""}, {2, "PG", ""}, {2, "", ""}, {2, "", "'KL','PG'"}, {4, "", ""}};
        bool merged = false;
        for (const Choice& c : choices)
            for (const int sort : sorts) {
                signIn(c.level, QStringLiteral("PG"), QString::fromLatin1(c.list));
                LookupRequest r;
                r.mode = QString::fromLatin1(mode);
                r.sortIndex = sort;
                r.limit = 4;
                r.companyText = QString::fromLatin1(c.combo);
                expectPagesCountedOff(r, 44 + r.limit,
                                      QStringLiteral("%1: level %2 combo %3 list %4 sort %5")
                                          .arg(QString::fromLatin1(mode))
                                          .arg(c.level)
                                          .arg(QString::fromLatin1(c.combo), QString::fromLatin1(c.list))
                                          .arg(sort),
                                      [&merged](LookupRequest seen) {
                                          seen.seek = LookupSeek::Keys;
                                          merged = merged || BuildLookupQuery(seen)->sql.contains(QStringLiteral("LoanNameOrder"));
                                      });
            }
        // SQLite counts them off the name order.
        EXPECT_EQ(merged, Db::kind() == DbKind::SQLite);
    }
};

TEST_F(CustomerScopePagesTest, DeepPagesByCodeAndNameAreThePagesCountedOff)
{
    fill(ConnName::Kestrel);
    ASSERT_TRUE(LoanNameOrderPresent());
    everyPage("CustPop", {-1, 1, 2});
    QString err;
    ASSERT_TRUE(db_->open(ConnName::Linked, Store::Business, false, &err)) << err.toStdString();
    EnsureLookupTables(ConnName::Linked);
    {
        Transaction tx(ConnName::Linked);
        InstallLoanNameOrder(ConnName::Linked);
        tx.commit();
    }
    fill(ConnName::Linked);
    ASSERT_TRUE(LoanNameOrderPresent(ConnName::Linked));
    everyPage("LinkDB", {-1, 1, 2});
    Db::close(ConnName::Linked);
}

// The gold purchases' name order (GoldNameOrder), kept as the loans' is: the purchases joined
// to their customers after whatever writes them, and the gold lookup's deep pages by code and
// by name equal to the pages counted off, whether the order is kept or left behind.
namespace {

QStringList keptGold() { return kept(kGoldOrder); }
QStringList joinedGold() { return joined(kGoldOrder); }
QString keptGoldRow(const QString& id) { return keptRow(id, kGoldOrder); }
void addGold(const QString& id, const QString& cust, const QString& comp)
{
    InsertRow(QStringLiteral("GoldTransMast"), {"LoanID", "CustID", "CompCode", "PayAmt"}, {id, cust, comp, 300});
}

const char* const kGoldTriggers[] = {"TR_GoldTransMast_GoldOrderIns", "TR_GoldTransMast_GoldOrderDel", "TR_GoldTransMast_GoldOrderUpd",
                                     "TR_CustMast_GoldOrderIns",      "TR_CustMast_GoldOrderDel",      "TR_CustMast_GoldOrderUpd"};

} // namespace

TEST_F(LoanNameOrderTest, EveryGoldWriteLeavesThePurchasesWithTheirCustomersNames)
{
    ASSERT_TRUE(GoldNameOrderPresent());
    {
        Transaction tx;
        addCustomer(QStringLiteral("C1"), QStringLiteral("KL"), QStringLiteral("Ali"));
        addCustomer(QStringLiteral("C2"), QStringLiteral("PG"), QStringLiteral("Siti"));
        addCustomer(QStringLiteral("C3"), QStringLiteral("KL"), QStringLiteral("Ah Kow"));
        addGold(QStringLiteral("G1"), QStringLiteral("C1"), QStringLiteral("KL"));
        addGold(QStringLiteral("G2"), QStringLiteral("C1"), QStringLiteral("PG"));
        addGold(QStringLiteral("G3"), QStringLiteral("C2"), QStringLiteral("PG"));
        addLoan(QStringLiteral("L1"), QStringLiteral("C1"), QStringLiteral("KL"));
        tx.commit();
    }
    ASSERT_EQ(keptGold(), (QStringList{"G1|C1|KL|Ali", "G2|C1|PG|Ali", "G3|C2|PG|Siti"}));
    const WriteStep steps[] = {
        {"a customer renamed", "UPDATE CustMast SET CustName = 'Zainal' WHERE CustID = 'C1'", "G2", "G2|C1|PG|Zainal"},
        {"a name made null", "UPDATE CustMast SET CustName = NULL WHERE CustID = 'C2'", "G3", "G3|C2|PG|<null>"},
        {"a purchase moved to another customer", "UPDATE GoldTransMast SET CustID = 'C3' WHERE LoanID = 'G1'", "G1", "G1|C3|KL|Ah Kow"},
        {"a purchase moved to another company", "UPDATE GoldTransMast SET CompCode = 'PG' WHERE LoanID = 'G1'", "G1", "G1|C3|PG|Ah Kow"},
        {"an amount changed", "UPDATE GoldTransMast SET PayAmt = 500 WHERE LoanID = 'G1'", "G1", "G1|C3|PG|Ah Kow"},
        {"a loan's balance changed", "UPDATE LoanMast SET LoanBal = 0 WHERE LoanID = 'L1'", "G2", "G2|C1|PG|Zainal"},
        {"a purchase of a customer not on file", "INSERT INTO GoldTransMast (LoanID, CustID, CompCode) VALUES ('G9', 'C9', 'KL')", "G9", ""},
        {"that customer filed", "INSERT INTO CustMast (CustID, CustName, CompCode) VALUES ('C9', 'Bala', 'KL')", "G9", "G9|C9|KL|Bala"},
        {"the customer's code changed", "UPDATE CustMast SET CustID = 'C8' WHERE CustID = 'C9'", "G9", ""},
        {"the purchase following it", "UPDATE GoldTransMast SET CustID = 'C8' WHERE LoanID = 'G9'", "G9", "G9|C8|KL|Bala"},
        {"the purchase's code changed", "UPDATE GoldTransMast SET LoanID = 'G7' WHERE LoanID = 'G9'", "G7", "G7|C8|KL|Bala"},
        {"every name in one statement", "UPDATE CustMast SET CustName = CustName || ' bin'", "G7", "G7|C8|KL|Bala bin"},
        {"every purchase's company in one statement", "UPDATE GoldTransMast SET CompCode = 'KL'", "G3", "G3|C2|KL|<null>"},
        {"a purchase moved by an upsert", "INSERT INTO GoldTransMast (LoanID, CustID, CompCode) VALUES ('G7', 'C2', 'PG') "
                                          "ON CONFLICT (LoanID) DO UPDATE SET CustID = excluded.CustID, CompCode = excluded.CompCode",
         "G7", "G7|C2|PG|<null>"},
        {"a purchase replaced", "INSERT OR REPLACE INTO GoldTransMast (LoanID, CustID, CompCode) VALUES ('G7', 'C3', 'KL')", "G7",
         "G7|C3|KL|Ah Kow bin", true},
        {"a customer replaced", "INSERT OR REPLACE INTO CustMast (CustID, CustName, CompCode) VALUES ('C3', 'Chong', 'KL')", "G1",
         "G1|C3|KL|Chong", true},
        {"a purchase deleted", "DELETE FROM GoldTransMast WHERE LoanID = 'G2'", "G2", ""},
        {"a customer deleted", "DELETE FROM CustMast WHERE CustID = 'C3'", "G1", ""},
    };
    runWriteSteps(steps, [](const QString& gold) { return keptGoldRow(gold); }, [] {
        EXPECT_EQ(keptGold(), joinedGold());
        // The loans' order is kept beside it.
        EXPECT_EQ(kept(), joined());
    });
    // The upgrade step makes it again from the stored rows over a table left stale.
    Exec(QStringLiteral("UPDATE GoldNameOrder SET CustName = 'stale'"));
    addGold(QStringLiteral("G5"), QStringLiteral("C1"), QStringLiteral("KL"));
    Exec(QStringLiteral("DELETE FROM GoldNameOrder WHERE LoanID = 'G5'"));
    ASSERT_NE(keptGold(), joinedGold());
    {
        Transaction tx;
        InstallGoldNameOrder();
        tx.commit();
    }
    EXPECT_TRUE(GoldNameOrderPresent());
    EXPECT_EQ(keptGold(), joinedGold());
    EXPECT_EQ(keptGoldRow(QStringLiteral("G5")), QStringLiteral("G5|C1|KL|Zainal bin"));
}

class GoldNamePagesTest : public LoanNamePagesTest {
protected:
    // Every page of both orders read afresh equals the page counted off; whether the keys were
    // counted off the name order.
    void everyPage(const char* state, bool kept)
    {
        const Choice choices[] = {{2, "KL", ""}, {4, "", ""}, {2, "", ""}, {2, "", "'KL','PG'"}};
        for (const Choice& c : choices)
            for (const int sort : {-1, 0, 1}) {
                signIn(c.level, QStringLiteral("PG"), QString::fromLatin1(c.list));
                LookupRequest r;
                r.mode = QStringLiteral("BuyGoldPop");
                r.sortIndex = sort;
                r.limit = 6;
                r.companyText = QString::fromLatin1(c.combo);
                expectPagesCountedOff(r, 60 + r.limit,
                                      QStringLiteral("%1: level %2 combo %3 list %4 sort %5")
                                          .arg(QString::fromLatin1(state))
                                          .arg(c.level)
                                          .arg(QString::fromLatin1(c.combo), QString::fromLatin1(c.list))
                                          .arg(sort),
                                      [kept](LookupRequest seen) {
                                          seen.seek = LookupSeek::Keys;
                                          EXPECT_EQ(BuildLookupQuery(seen)->sql.contains(QStringLiteral("GoldNameOrder")), kept);
                                          // A search reads the purchases themselves.
                                          seen.search = QStringLiteral("a");
                                          EXPECT_FALSE(BuildLookupQuery(seen)->sql.contains(QStringLiteral("GoldNameOrder")));
                                      });
            }
    }
};

TEST_F(GoldNamePagesTest, DeepGoldPagesByCodeAndNameAreThePagesCountedOff)
{
    {
        Transaction tx;
        // Codes out of the customers' order, some booked in the other company.
        addNamedCustomers(30, [](const QString& cust, int i) {
            for (int n = 0; n < 1 + i % 3; ++n)
                addGold(QStringLiteral("G%1%2").arg((i * 37) % 101, 3, 10, QLatin1Char('0')).arg(n), cust,
                        (i + n) % 4 ? QStringLiteral("KL") : QStringLiteral("PG"));
        });
        // Purchases whose customer is not on file are not listed.
        for (int n = 0; n < 5; ++n) addGold(QStringLiteral("G050%1").arg(n + 5), QStringLiteral("C99"), QStringLiteral("KL"));
        tx.commit();
    }
    ASSERT_TRUE(GoldNameOrderPresent());
    everyPage("as filed", true);
    // Customers renamed past others, to a name of another and to null; purchases moved to
    // another customer, another company, and to a customer not on file.
    write(QStringLiteral("UPDATE CustMast SET CustName = 'Zed' WHERE CustID IN ('C01', 'C05', 'C12')"));
    write(QStringLiteral("UPDATE CustMast SET CustName = 'Ah Kow' WHERE CustID = 'C20'"));
    write(QStringLiteral("UPDATE CustMast SET CustName = NULL WHERE CustID = 'C23'"));
    write(QStringLiteral("UPDATE GoldTransMast SET CustID = 'C02' WHERE CustID = 'C03'"));
    write(QStringLiteral("UPDATE GoldTransMast SET CompCode = 'PG' WHERE CustID IN ('C07', 'C08', 'C09')"));
    write(QStringLiteral("UPDATE GoldTransMast SET CustID = 'C98' WHERE CustID = 'C10'"));
    write(QStringLiteral("DELETE FROM CustMast WHERE CustID = 'C11'"));
    ASSERT_EQ(keptGold(), joinedGold());
    everyPage("after renames and moves", true);
    if (Db::kind() == DbKind::PostgreSQL) {
        Exec(QStringLiteral("ALTER TABLE GoldTransMast DISABLE TRIGGER TR_GoldTransMast_GoldOrderUpd"));
        EXPECT_FALSE(GoldNameOrderPresent());
        Exec(QStringLiteral("ALTER TABLE GoldTransMast ENABLE TRIGGER TR_GoldTransMast_GoldOrderUpd"));
        EXPECT_TRUE(GoldNameOrderPresent());
    }

    // A trigger missing: the table is no longer kept and is left behind by the next rename;
    // the loans' order is not the gold's.
    dropTrigger(QStringLiteral("TR_CustMast_GoldOrderUpd"), QStringLiteral("CustMast"));
    EXPECT_FALSE(GoldNameOrderPresent());
    EXPECT_TRUE(LoanNameOrderPresent());
    write(QStringLiteral("UPDATE CustMast SET CustName = 'Aaron' WHERE CustID IN ('C16', 'C17', 'C18', 'C19')"));
    write(QStringLiteral("UPDATE GoldTransMast SET CompCode = 'KL' WHERE CustID IN ('C07', 'C08')"));
    ASSERT_NE(keptGold(), joinedGold());
    everyPage("a trigger missing", false);

    // The table missing with all its triggers.
    Exec(QStringLiteral("DROP TABLE GoldNameOrder"));
    for (const char* t : kGoldTriggers)
        if (qstrcmp(t, "TR_CustMast_GoldOrderUpd") != 0) dropTrigger(QString::fromLatin1(t), tableOf(t));
    EXPECT_FALSE(GoldNameOrderPresent());
    write(QStringLiteral("UPDATE GoldTransMast SET CompCode = 'PG' WHERE CustID = 'C20'"));
    everyPage("the table missing", false);
}
