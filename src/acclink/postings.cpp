/*
 * Writes party records and documents into staging tables on the accounting connection, driven by
 * one description per table. Each Post function passes its table name and values to post, which
 * converts every text by the kind of its column, deletes the rows of the same key where the
 * description asks for it, and inserts the new row in the same transaction. RemovePosting runs the
 * deletes of the same descriptions alone. An invoice header must be posted before its lines, since
 * posting the header deletes the lines already there.
 */
#include "acclink/postings.h"
#include "core/db.h"
#include "core/prompts.h"
#include "core/dates.h"
#include "core/sqltext.h"

namespace {
// Chosen from the column name by kindOf; it decides how bound converts the caller's text.
enum class Kind { Text, Date, Amount };

// Describes one target table. Value i of a posting belongs to columns[i], and where deletes is
// filled the first column has to be the key, because post binds value 0 in the deletes.
struct StagingDef {
    QString table;
    QStringList columns;
    QStringList deletes;   // tables deleted from by DocNO/AccNo before the insert, in order
    // Empty for the invoice line tables, which have no deletes to use it in.
    QString keyColumn;
    QString title;
};

// Shared by the debtor and creditor tables. defs copies it on first use, so that use has to come
// after static initialisation.
const QStringList kPartyColumns = {
    QStringLiteral("AccNo"), QStringLiteral("CompanyName"), QStringLiteral("Desc2"), QStringLiteral("IC"),
    QStringLiteral("Address1"), QStringLiteral("Address2"), QStringLiteral("Address3"), QStringLiteral("Address4"),
    QStringLiteral("Phone1"), QStringLiteral("Phone2"), QStringLiteral("Fax1"), QStringLiteral("EmailAddress")};

QStringList cols(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names) out << QString::fromLatin1(n);
    return out;
}

const QList<StagingDef>& defs()
{
    // The line tables list no deletes on purpose of their key: several lines share one DocNo, and
    // deleting by it before each insert would leave just the last line. Posting a line therefore
    // adds a row, and old lines go when the header is posted again or removed.
    static const QList<StagingDef> d = {
        {QStringLiteral("TM_Debtor"), kPartyColumns, {QStringLiteral("TM_Debtor")}, QStringLiteral("AccNo"),
         QStringLiteral("Create / Edit Debtor")},
        {QStringLiteral("TM_Creditor"), kPartyColumns, {QStringLiteral("TM_Creditor")}, QStringLiteral("AccNo"),
         QStringLiteral("Creditor Profile")},
        {QStringLiteral("TM_ARInvoice"), cols({"DocNo", "DocDate", "DebtorCode", "Total"}),
         {QStringLiteral("TM_ARInvoice"), QStringLiteral("TM_ARInvoiceDTL")}, QStringLiteral("DocNO"), QStringLiteral("Debtor Invoice")},
        {QStringLiteral("TM_ARInvoiceDTL"), cols({"DocNo", "SalesAccountNo", "Description", "Amount"}), {}, QString(),
         QStringLiteral("Debtor Invoice")},
        {QStringLiteral("TM_ARPayment"),
         cols({"DocNo", "DocDate", "DebtorCode", "Description", "PaymentMethod", "ChequeNo", "PaymentAmount"}),
         {QStringLiteral("TM_ARPayment")}, QStringLiteral("DocNO"), QStringLiteral("Debtor Payment")},
        {QStringLiteral("TM_ARCN"), cols({"DocNo", "DocDate", "DebtorCode", "Description", "DebitAccNo", "ProjNo", "Amount"}),
         {QStringLiteral("TM_ARCN")}, QStringLiteral("DocNO"), QStringLiteral("Debtor Credit Note")},
        {QStringLiteral("TM_APInvoice"), cols({"DocNo", "DocDate", "CreditorCode", "Total"}),
         {QStringLiteral("TM_APInvoice"), QStringLiteral("TM_APInvoiceDTL")}, QStringLiteral("DocNO"), QStringLiteral("Creditor Invoice")},
        {QStringLiteral("TM_APInvoiceDTL"), cols({"DocNo", "PurchaseAccountNo", "Description", "Amount"}), {}, QString(),
         QStringLiteral("Creditor Invoice Detail")},
        {QStringLiteral("TM_APPayment"),
         cols({"DocNo", "DocDate", "CreditorCode", "Description", "PaymentMethod", "ChequeNo", "PaymentAmount"}),
         {QStringLiteral("TM_APPayment")}, QStringLiteral("DocNO"), QStringLiteral("Creditor Payment")},
        {QStringLiteral("TM_APCN"), cols({"DocNo", "DocDate", "CreditorCode", "Description", "CreditAccNo", "ProjNo", "Amount"}),
         {QStringLiteral("TM_APCN")}, QStringLiteral("DocNO"), QStringLiteral("Creditor Credit Note")},
    };
    return d;
}

const StagingDef& def(const QString& table)
{
    for (const StagingDef& d : defs())
        if (d.table == table) return d;
    // Reaching this is undefined behaviour, so the table name must match an entry exactly, letter
    // case included. This also binds callers of RemovePosting.
    Q_UNREACHABLE();
}

Kind kindOf(const QString& column)
{
    // The names are compared exactly. A new date or amount column has to be added here, or its
    // value is bound as plain text.
    if (column == QLatin1String("DocDate")) return Kind::Date;
    if (column == QLatin1String("Total") || column == QLatin1String("Amount") || column == QLatin1String("PaymentAmount"))
        return Kind::Amount;
    return Kind::Text;
}

// The value as it is bound: a text as it stands (never null), a date (null when empty), an
// amount by the postings' amount rule. A value of the wrong kind fails the statement.
QVariant bound(const QString& column, const QString& value)
{
    switch (kindOf(column)) {
    case Kind::Date: {
        // Spaces alone count as empty. The null keeps the date type, so the driver is not handed
        // an untyped value.
        if (value.trimmed().isEmpty()) return QVariant(QMetaType::fromType<QDate>());
        const auto d = ParseDate(value);
        if (!d) throw SqlValueError(QStringLiteral("\"%1\" is not a date").arg(value));
        return *d;
    }
    case Kind::Amount: {
        // A blank amount comes back as zero, so only unreadable text throws. post catches the
        // SqlValueError and shows it in the same box as a database error.
        const auto m = PostingAmount(value);
        if (!m) throw SqlValueError(QStringLiteral("\"%1\" is not a number").arg(value));
        return m->toSql();
    }
    case Kind::Text: break;
    }
    // Qt binds a null QString as SQL NULL; the empty literal keeps the column at ''.
    return value.isNull() ? QStringLiteral("") : value;
}

bool post(const QString& table, const QStringList& values)
{
    const StagingDef& d = def(table);
    const QString conn = ConnName::Accounting;
    BusyCursor busy;
    bool open = false;
    QString err;
    try {
        if (!BeginTrans(conn, &err)) throw DbError(err);
        // Set only once the transaction has begun, so the cleanup below does not roll back after a
        // failed start.
        open = true;
        // Guards the indexing below. Surplus values are ignored, while three values for
        // TM_ARInvoice fail with "TM_ARInvoice needs 4 values; 3 were given".
        if (values.size() < d.columns.size())
            throw DbError(QStringLiteral("%1 needs %2 values; %3 were given").arg(d.table).arg(d.columns.size()).arg(values.size()));
        QVariantList binds;
        QStringList marks;
        // All values are converted before the first statement runs, so a bad date or amount stops
        // the posting with nothing deleted.
        for (int i = 0; i < d.columns.size(); ++i) {
            binds << bound(d.columns.at(i), values.at(i));
            marks << QStringLiteral("?");
        }
        // The key is the converted first value, the same one the insert stores. For an invoice
        // header the loop clears the header table and then the line table.
        for (const QString& t : d.deletes)
            Exec(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE ") + d.keyColumn + QStringLiteral("=?"),
                 {binds.at(0)}, conn);
        // Names come from defs and are joined into the text; the values go through the marks, one
        // per column in the same order.
        Exec(QStringLiteral("INSERT INTO ") + d.table + QStringLiteral(" (") + d.columns.join(QLatin1Char(','))
                 + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
             binds, conn);
        // A commit that reports failure is turned into an exception, so it takes the same path to
        // rollback and message as a failed statement.
        if (!CommitTrans(conn, &err)) throw DbError(err);
        return true;
    } catch (const DbError& e) {
        err = e.text();
    } catch (const SqlValueError& e) {
        err = e.text();
    }
    // Rolled back before the box so that no staging lock waits on the user.
    if (open && Db::isOpen(conn) && InTransaction(conn)) RollbackTrans(conn);
    // busy would otherwise last until the function returns, leaving the wait cursor up while the
    // user has a box to answer.
    busy.restore();
    MsgBox(QStringLiteral("an error occur on linkage to accounting system") + QLatin1Char('\n') + err, MsgCritical, d.title);
    return false;
}
}

std::optional<Money> PostingAmount(const QString& text)
{
    if (text.trimmed().isEmpty()) return Money();
    return Money::parse(text);
}

QStringList StagingColumns(const QString& table)
{
    // Letter case is ignored here, unlike in def, and an unknown table gives an empty list.
    for (const StagingDef& d : defs())
        if (d.table.compare(table, Qt::CaseInsensitive) == 0) return d.columns;
    return {};
}

bool PostDebtor(const QStringList& v) { return post(QStringLiteral("TM_Debtor"), v); }
bool PostCreditor(const QStringList& v) { return post(QStringLiteral("TM_Creditor"), v); }
bool PostARInvoice(const QStringList& v) { return post(QStringLiteral("TM_ARInvoice"), v); }
bool PostARInvoiceLine(const QStringList& v) { return post(QStringLiteral("TM_ARInvoiceDTL"), v); }
bool PostARPayment(const QStringList& v) { return post(QStringLiteral("TM_ARPayment"), v); }
bool PostARCreditNote(const QStringList& v) { return post(QStringLiteral("TM_ARCN"), v); }
bool PostAPInvoice(const QStringList& v) { return post(QStringLiteral("TM_APInvoice"), v); }
bool PostAPInvoiceLine(const QStringList& v) { return post(QStringLiteral("TM_APInvoiceDTL"), v); }
bool PostAPPayment(const QStringList& v) { return post(QStringLiteral("TM_APPayment"), v); }
bool PostAPCreditNote(const QStringList& v) { return post(QStringLiteral("TM_APCN"), v); }

bool RemovePosting(const QString& table, const QString& docNo)
{
    const StagingDef& d = def(table);
    const QString conn = ConnName::Accounting;
    BusyCursor busy;
    QString err;
    try {
        // When a delete throws, tx is destroyed on the way to the handler, so the transaction has
        // ended before the box waits on the user.
        Transaction tx(conn);
        // A line table has no deletes, so for it nothing is removed and the result is still true.
        // Its lines are removed by naming the header table.
        for (const QString& t : d.deletes)
            Exec(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE ") + d.keyColumn + QStringLiteral("=?"), {docNo}, conn);
        tx.commit();
        return true;
    } catch (const DbError& e) {
        err = e.text();
    }
    busy.restore();
    MsgBox(QStringLiteral("an error occur on linkage to accounting system") + QLatin1Char('\n') + err, MsgCritical, d.title);
    return false;
}
