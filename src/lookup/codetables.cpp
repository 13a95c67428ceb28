/*
 * Describes each simple code table as a data record and runs the same load, add, update and remove
 * code on all of them. The records are built once, and their table and column names are joined
 * into the SQL, while codes and descriptions are bound as values. Flags in a record switch on the
 * extras: repayment code checks, commission columns, a PANo column, kept letter case or English
 * messages. Writes return an outcome with a message instead of throwing DbError, and removal is
 * refused while other tables still use the code.
 */
#include "lookup/codetables.h"
#include "core/checks.h"
#include "core/dates.h"
#include "core/logs.h"
#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// A text of the "CodeTables" translations with its disambiguation (the kind); QT_TRANSLATE_NOOP3
// marks those that have one, a null note those that stay English.
struct Noted {
    const char* text;
    // Only whether this is null reaches the record; its words serve the translation tools.
    const char* note;
};

// Turns one row of literals into a record. The notes must equal the kind's own name, because the
// lookups later pass k.kind as the disambiguation: a note spelled differently would leave its
// translation unfound.
CodeTableKind kind(const char* k, const char* menu, const char* table, const char* code, const char* desc,
                   const char* capEn, Noted codeLbl, Noted descLbl, Noted newTitle, Noted editTitle,
                   bool noEditTitleZh, QStringList counts)
{
    CodeTableKind t;
    t.kind = QString::fromUtf8(k);
    t.menu = QString::fromUtf8(menu);
    t.table = QString::fromUtf8(table);
    t.codeColumn = QString::fromUtf8(code);
    t.descColumn = QString::fromUtf8(desc);
    t.captionEn = QString::fromUtf8(capEn);
    t.codeLabel = QString::fromUtf8(codeLbl.text);
    t.descLabel = QString::fromUtf8(descLbl.text);
    // The pointer becomes a bool here: true for a text that has its own translation.
    t.codeLabelTr = codeLbl.note;
    t.descLabelTr = descLbl.note;
    t.newTitleTr = newTitle.note;
    t.editTitleTr = editTitle.note;
    t.noEditTitleZh = noEditTitleZh;
    t.refCounts = std::move(counts);
    return t;
}

QString translated(const QString& source, const QString& note = QString())
{
    // A null disambiguation asks for the text without one. The temporary byte arrays live until
    // the call returns, so their pointers stay valid for it.
    return QCoreApplication::translate("CodeTables", source.toUtf8().constData(),
                                       note.isEmpty() ? nullptr : note.toUtf8().constData());
}

// The order of these entries is the order of the list that callers get. To add a table, give its
// reference queries one ? for each place the code has to be bound.
QList<CodeTableKind> buildKinds()
{
    QList<CodeTableKind> out;
    // A race can be used by a customer and by either guarantor of a loan, so the second query
    // takes the code twice.
    out << kind("Races Setup", "RacesMnu", "CustRaceMast", "CustRaceID", "CustRaceDesc",
                QT_TRANSLATE_NOOP("CodeTables", "Race Setup"),
                QT_TRANSLATE_NOOP3("CodeTables", "Race", "Races Setup"), QT_TRANSLATE_NOOP3("CodeTables", "Description", "Races Setup"),
                QT_TRANSLATE_NOOP3("CodeTables", "New %1", "Races Setup"), QT_TRANSLATE_NOOP3("CodeTables", "Edit %1", "Races Setup"), false,
                {"SELECT COUNT(*) FROM CustMast WHERE CustRace = ?",
                 "SELECT COUNT(*) FROM LoanMast WHERE GuarantorRace = ? OR GuarantorRace2 = ?"});
    out << kind("Area Code", "AreaCodeMnu", "AreaMast", "AreaCode", "AreaDesc",
                QT_TRANSLATE_NOOP("CodeTables", "Area Code Setup"),
                QT_TRANSLATE_NOOP3("CodeTables", "Area Code", "Area Code"), QT_TRANSLATE_NOOP3("CodeTables", "Description", "Area Code"),
                QT_TRANSLATE_NOOP3("CodeTables", "New %1", "Area Code"), QT_TRANSLATE_NOOP3("CodeTables", "Edit %1", "Area Code"), false,
                {"SELECT COUNT(*) FROM CustMast WHERE AreaCode = ?"});
    CodeTableKind salesman = kind("Salesman ID", "SalesmanIDMnu", "SalesmanMast", "SalesmanID", "SalesmanName",
                QT_TRANSLATE_NOOP("CodeTables", "Salesman Setup"),
                QT_TRANSLATE_NOOP3("CodeTables", "Salesman ID", "Salesman ID"), QT_TRANSLATE_NOOP3("CodeTables", "Salesman Name", "Salesman ID"),
                QT_TRANSLATE_NOOP3("CodeTables", "New %1", "Salesman ID"), QT_TRANSLATE_NOOP3("CodeTables", "Edit %1", "Salesman ID"), false,
                {"SELECT COUNT(*) FROM LoanMast WHERE SalesmanID = ?",
                                   "SELECT COUNT(*) FROM PaymentMast WHERE SalesmanID = ?"});
    // Makes AddCodeRow start both commission totals at 0.
    salesman.salesman = true;
    out << salesman;
    out << kind("Advertisement Code", "AdvertisementCodeMnu", "AdvertiseMast", "AdvertiseID", "AdvertiseDesc",
                QT_TRANSLATE_NOOP("CodeTables", "Advertisement Setup"),
                QT_TRANSLATE_NOOP3("CodeTables", "Advertisement Code", "Advertisement Code"), QT_TRANSLATE_NOOP3("CodeTables", "Description", "Advertisement Code"),
                QT_TRANSLATE_NOOP3("CodeTables", "New %1", "Advertisement Code"), QT_TRANSLATE_NOOP3("CodeTables", "Edit %1", "Advertisement Code"), false,
                {"SELECT COUNT(*) FROM LoanMast WHERE AdvertiseID = ?"});
    out << kind("Collection Type", "ColTypeMnu", "CollectInfoMast", "CollectInfoID", "CollectInfoDesc",
                QT_TRANSLATE_NOOP("CodeTables", "Collection Type Setup"),
                QT_TRANSLATE_NOOP3("CodeTables", "Collection Type", "Collection Type"), QT_TRANSLATE_NOOP3("CodeTables", "Description", "Collection Type"),
                QT_TRANSLATE_NOOP3("CodeTables", "New %1", "Collection Type"), QT_TRANSLATE_NOOP3("CodeTables", "Edit %1", "Collection Type"), false,
                {"SELECT COUNT(*) FROM PaymentMast WHERE CollectInfoID = ?"});
    CodeTableKind repay = kind("Loan Repayment", "LoanTypeMnu", "LoanTypeMast", "LoanTypeID", "LoanTypeDesc",
                QT_TRANSLATE_NOOP("CodeTables", "Loan Repayment Setup"),
                QT_TRANSLATE_NOOP3("CodeTables", "Loan Repayment", "Loan Repayment"), QT_TRANSLATE_NOOP3("CodeTables", "Description", "Loan Repayment"),
                QT_TRANSLATE_NOOP3("CodeTables", "New %1", "Loan Repayment"), QT_TRANSLATE_NOOP3("CodeTables", "Edit %1", "Loan Repayment"), false,
                {"SELECT COUNT(*) FROM LoanMast WHERE LoanTypeID = ?"});
    repay.orderBy = QStringLiteral("LoanTypeID");
    // Makes AddCodeRow accept only codes the interval stepping can read, such as MONTH or 14DAYS.
    repay.repayment = true;
    out << repay;
    out << kind("Loan Status", "LoanStatusMnu", "LoanGroupMast", "LoanGroupID", "LoanGroupDesc",
                QT_TRANSLATE_NOOP("CodeTables", "Loan Status"),
                QT_TRANSLATE_NOOP3("CodeTables", "Loan Status", "Loan Status"), QT_TRANSLATE_NOOP3("CodeTables", "Description", "Loan Status"),
                QT_TRANSLATE_NOOP3("CodeTables", "New %1", "Loan Status"), QT_TRANSLATE_NOOP3("CodeTables", "Edit %1", "Loan Status"), false,
                {"SELECT COUNT(*) FROM LoanMast WHERE LoanGroupID = ?"});
    // This caption is already in Chinese and is not marked for translation, so the lookup returns
    // it unchanged unless a translation is supplied. The labels and titles have null notes and
    // stay English.
    CodeTableKind follow = kind("Follow Up", "HisStatusMnu", "HisStatusMast", "HisStatusID", "HisStatusDesc",
                "追帐状况",
                {"Follow Up Code", nullptr}, {"Description", nullptr},
                {"New %1", nullptr}, {"Edit %1", nullptr}, false,
                {"SELECT COUNT(*) FROM FollowUpMast WHERE HisStatus = ?"});
    // Keeps the duplicate message in English as well.
    follow.englishOnlyMessages = true;
    out << follow;
    // The table name goes into the SQL exactly as spelled here, so it has to match the database.
    out << kind("Company Category", "CompCatMnu", "CampanyCategory", "CompCatCode", "CompCatDesc",
                QT_TRANSLATE_NOOP("CodeTables", "Company Category"),
                QT_TRANSLATE_NOOP3("CodeTables", "Company Category", "Company Category"), QT_TRANSLATE_NOOP3("CodeTables", "Description", "Company Category"),
                QT_TRANSLATE_NOOP3("CodeTables", "New %1", "Company Category"), QT_TRANSLATE_NOOP3("CodeTables", "Edit %1", "Company Category"), false,
                {"SELECT COUNT(*) FROM CustMast WHERE CompCatCode = ?"});
    out << kind("Cash Book Category", "CBCatMnu", "CashBookCat", "CatCode", "CatDesc",
                QT_TRANSLATE_NOOP("CodeTables", "Cash Book Category"),
                QT_TRANSLATE_NOOP3("CodeTables", "Cash Book Category", "Cash Book Category"), QT_TRANSLATE_NOOP3("CodeTables", "Description", "Cash Book Category"),
                QT_TRANSLATE_NOOP3("CodeTables", "New %1", "Cash Book Category"), QT_TRANSLATE_NOOP3("CodeTables", "Edit %1", "Cash Book Category"), false,
                {"SELECT COUNT(TrxID) FROM PersonalExp WHERE CBCat = ?"});
    // The new title has a translation of its own but the edit title has none, so when editing,
    // CodeTableEditorTitle returns the English title its caller passed in.
    out << kind("Loan Type", "GoldTypeMnu", "GoldTypeMast", "GoldID", "GoldDesc",
                QT_TRANSLATE_NOOP("CodeTables", "Loan Type Setup"),
                QT_TRANSLATE_NOOP3("CodeTables", "Loan Type Code", "Loan Type"), QT_TRANSLATE_NOOP3("CodeTables", "Description", "Loan Type"),
                QT_TRANSLATE_NOOP3("CodeTables", "New %1", "Loan Type"), {"Edit %1", nullptr}, true,
                {"SELECT COUNT(LoanID) FROM LoanMast WHERE LoanPurpose = ?"});
    out << kind("Collateral Type", "CollateralSetupMnu", "CollateralMast", "CollateralID", "CollateralDesc",
                QT_TRANSLATE_NOOP("CodeTables", "Collateral Type Setup"),
                QT_TRANSLATE_NOOP3("CodeTables", "Collateral Type Code", "Collateral Type"), QT_TRANSLATE_NOOP3("CodeTables", "Description", "Collateral Type"),
                QT_TRANSLATE_NOOP3("CodeTables", "New %1", "Collateral Type"), {"Edit %1", nullptr}, true,
                {"SELECT COUNT(LoanID) FROM LoanMast WHERE CollateralID = ?"});
    // Banks are referenced from three tables, and a use in any one of them blocks removal.
    CodeTableKind bank = kind("Bank Setup", "BankSetupMnu", "BankMast", "BankCode", "BankName",
                QT_TRANSLATE_NOOP("CodeTables", "Bank Setup"),
                QT_TRANSLATE_NOOP3("CodeTables", "Bank Code", "Bank Setup"), QT_TRANSLATE_NOOP3("CodeTables", "Description", "Bank Setup"),
                QT_TRANSLATE_NOOP3("CodeTables", "New %1", "Bank Setup"), {"Edit %1", nullptr}, true,
                {"SELECT COUNT(LoanID) FROM LoanMast WHERE Bank = ?",
                               "SELECT COUNT(PayID) FROM PaymentMast WHERE Bank = ?",
                               "SELECT COUNT(SID) FROM DrawDownMast WHERE Bank = ?"});
    bank.orderBy = QStringLiteral("BankCode");
    out << bank;
    // Here the code column holds a name and the description column an IC. The name keeps the
    // letter case it was typed in, and each row carries an additional PANo.
    CodeTableKind owner = kind("Power of Attorney", "OwnerNameMnu", "OwnerMast", "OwnerName", "OwnerIC",
                "Power of Attorney Setup",
                {"Power of Attorney", nullptr}, {"Owner IC", nullptr},
                {"New %1", nullptr}, {"Edit %1", nullptr}, true,
                {"SELECT COUNT(LoanID) FROM LoanMast WHERE OwnerName = ?"});
    owner.orderBy = QStringLiteral("OwnerName");
    owner.keepsCase = true;
    owner.hasPANo = true;
    out << owner;
    return out;
}

// An empty box is written as an empty text, never as null.
QString text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// Gives one copy of the code for each ? in the query, so a query naming two columns gets two
// binds. Every ? is counted, so the queries must not contain one inside a quoted text.
QVariantList codeBinds(const QString& sql, const QString& code)
{
    QVariantList b;
    for (int i = 0; i < sql.count(QLatin1Char('?')); ++i) b << code;
    return b;
}

// Writes the error to the day log on one line and returns the same words for the user, with the
// database's text on a second line.
QString failure(const QString& action, const QString& text)
{
    WriteDayLogLine(QStringLiteral("an error occur during ") + action + QStringLiteral(": ") + text);
    return QStringLiteral("an error occur during ") + action + QLatin1Char('\n') + text;
}

// Table and column are joined into the SQL unescaped, so they must come from the fixed records and
// not from user input. Only the code is bound.
qint64 countCode(const QString& table, const QString& column, const QString& code)
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + column
                          + QStringLiteral(" = ?"),
                      {code})
        .toLongLong();
}

// Refuses by name a value longer than its column; the values are in the order of the columns.
void refuseTooLong(const QString& table, const QStringList& cols, const QVariantList& vals)
{
    // The value is found by its column's position, so both lists need the same length and order.
    const auto tooLong = FindTooLongValue(table, cols, [&](const QString& c) { return vals.at(cols.indexOf(c)).toString(); });
    // Thrown as a DbError so that the callers' existing catch reports it like a failure of the
    // database itself.
    if (tooLong) throw DbError(ColumnTooLongMessage(*tooLong));
}

} // namespace

// Built on the first call and then kept for the life of the program, so references and pointers
// into the list stay valid.
const QList<CodeTableKind>& CodeTableKinds()
{
    static const QList<CodeTableKind> k = buildKinds();
    return k;
}

// Finds a kind by its exact name, including letter case. An unknown name gives null, which callers
// have to test; the result points into the shared list and must not be deleted.
const CodeTableKind* FindCodeTableKind(const QString& kind)
{
    for (const CodeTableKind& k : CodeTableKinds())
        if (k.kind == kind) return &k;
    return nullptr;
}

// The caption is looked up without a disambiguation, unlike the labels and titles, which matches
// how it is marked in buildKinds.
QString CodeTableCaptionFor(const CodeTableKind& k) { return translated(k.captionEn); }

// A text without a translation of its own is not looked up: the translator would offer another
// kind's translation of the same words.
QString CodeTableCodeLabel(const CodeTableKind& k) { return k.codeLabelTr ? translated(k.codeLabel, k.kind) : k.codeLabel; }

QString CodeTableDescLabel(const CodeTableKind& k) { return k.descLabelTr ? translated(k.descLabel, k.kind) : k.descLabel; }

// Picks the translated title of the kind, or the caller's English one when the kind has no
// translation for this case. Where a translation keeps %1, the kind's name takes its place: "New
// %1" for Area Code becomes "New Area Code" in its English form.
QString CodeTableEditorTitle(const CodeTableKind& k, bool adding, const QString& english)
{
    // The kind's title may leave the English words out: %1 is filled by replace, which does not warn.
    if (!(adding ? k.newTitleTr : k.editTitleTr)) return english;
    return translated(QString::fromLatin1(adding ? "New %1" : "Edit %1"), k.kind).replace(QLatin1String("%1"), k.kind);
}

Recordset LoadCodeTable(const CodeTableKind& k)
{
    QString sql = QStringLiteral("SELECT * FROM ") + k.table;
    // Without an orderBy the row order is left to the database.
    if (!k.orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + k.orderBy;
    return OpenQuery(sql);
}

// Stops at the first query that finds a use, so the result is not a total: a bank on 3 loans and 5
// payments gives 3. It is meant to be compared with 0.
qint64 CodeReferenceCount(const CodeTableKind& k, const QString& code)
{
    for (const QString& sql : k.refCounts) {
        const qint64 n = QueryValue(sql, codeBinds(sql, code)).toLongLong();
        if (n > 0) return n;
    }
    return 0;
}

// NIL is a reserved code and is refused without asking the database. A DbError raised by the count
// is not caught here and passes to the caller.
bool CodeRemovable(const CodeTableKind& k, const QString& code)
{
    if (code == QLatin1String("NIL")) return false;
    return CodeReferenceCount(k, code) == 0;
}

// Codes are stored in upper case except for kinds that keep the typed case. AddCodeRow does not do
// this itself, so a caller has to normalise the code first.
QString NormaliseCode(const CodeTableKind& k, const QString& text)
{
    return k.keepsCase ? text : text.toUpper();
}

bool ValidRepaymentCode(const QString& code)
{
    // The code exactly as it will be stored: the word alone, ASCII, without a blank anywhere
    // ("WEEK ", "7 DAYS" are refused), so that the table holds only words the interval
    // stepping reads as they stand.
    static const QRegularExpression form(QStringLiteral("^(MONTH|WEEK|DAILY|[0-9]+DAYS)$"));
    // Both tests are needed: the pattern fixes the spelling, and the parser must also be able to
    // read the word. 14DAYS fits the pattern, while 14 DAYS and month do not.
    return form.match(code).hasMatch() && ParseIntervalWord(code).has_value();
}

QString RepaymentCodeMessage()
{
    return QCoreApplication::translate("CodeTables", "Invalid code, should be in (NN)DAYS format, (NN) is numeric");
}

// Checks the code, then adds the row unless it already exists. The result has ok set only after
// the commit; aboutCode tells the caller that the code itself was refused, as opposed to a failed
// write.
CodeWriteOutcome AddCodeRow(const CodeTableKind& k, const QString& code, const QString& desc, const QString& paNo)
{
    CodeWriteOutcome out;
    // An empty code is refused without a message, leaving ok false.
    if (code.isEmpty()) return out;
    // Tested before the transaction opens, as it needs nothing from the database.
    if (k.repayment && !ValidRepaymentCode(code)) {
        out.message = RepaymentCodeMessage();
        out.aboutCode = true;
        return out;
    }
    try {
        // The duplicate count and the insert share one transaction. The duplicate return and any
        // error leave the block without reaching the commit.
        Transaction tx;
        // The database's own comparison decides what is a duplicate.
        if (countCode(k.table, k.codeColumn, code) > 0) {
            // Marked here and translated below, so that one literal serves both the English and
            // the translated message.
            const char* existed = QT_TRANSLATE_NOOP("CodeTables", "%1 %2 existed");
            out.message = (k.englishOnlyMessages ? QString::fromLatin1(existed) : QCoreApplication::translate("CodeTables", existed))
                              .arg(k.kind, code);
            out.aboutCode = true;
            return out;
        }
        // Columns and values grow in step: each optional column below adds its value in the same
        // place.
        QStringList cols{k.codeColumn, k.descColumn};
        QVariantList vals{code, text(desc)};
        if (k.salesman) {
            cols << QStringLiteral("TotAccComm") << QStringLiteral("TotPayComm");
            vals << 0 << 0;
        }
        if (k.hasPANo) {
            cols << QStringLiteral("PANo");
            vals << text(paNo);
        }
        // Runs before the insert, so an overlong value is reported by its column.
        refuseTooLong(k.table, cols, vals);
        // One mark for each column keeps the statement right whichever optional columns were
        // added.
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
        Exec(QStringLiteral("INSERT INTO ") + k.table + QStringLiteral(" (") + cols.join(QLatin1Char(','))
                 + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
             vals);
        tx.commit();
        // Set after the commit, so an error thrown by the commit leaves it false.
        out.ok = true;
    } catch (const DbError& e) {
        out.message = failure(QStringLiteral("saving ") + k.kind, e.text());
    }
    return out;
}

// Changes the description, and the PANo where the kind has one. The code only selects the row and
// is not itself changed, so neither the repayment check nor the duplicate check is needed.
CodeWriteOutcome UpdateCodeRow(const CodeTableKind& k, const QString& code, const QString& desc, const QString& paNo)
{
    CodeWriteOutcome out;
    try {
        QString sql = QStringLiteral("UPDATE ") + k.table + QStringLiteral(" SET ") + k.descColumn + QStringLiteral(" = ?");
        QVariantList binds{text(desc)};
        if (k.hasPANo) {
            sql += QStringLiteral(", PANo = ?");
            binds << text(paNo);
        }
        QStringList cols{k.descColumn};
        if (k.hasPANo) cols << QStringLiteral("PANo");
        // The length check must come before the code is appended to binds: until then binds holds
        // just the values of cols, in the same order.
        refuseTooLong(k.table, cols, binds);
        sql += QStringLiteral(" WHERE ") + k.codeColumn + QStringLiteral(" = ?");
        // Added last because its ? is the last one in the statement.
        binds << code;
        Exec(sql, binds);
        out.ok = true;
    } catch (const DbError& e) {
        out.message = failure(QStringLiteral("saving ") + k.kind, e.text());
    }
    return out;
}

// Deletes a code that is neither NIL nor in use. Both refusals and a database error come back as a
// message with ok false.
CodeWriteOutcome RemoveCodeRow(const CodeTableKind& k, const QString& code)
{
    CodeWriteOutcome out;
    // Repeated from CodeRemovable, so the reserved code is refused even if the caller did not ask
    // first.
    if (code == QLatin1String("NIL")) {
        out.message = k.kind + QLatin1Char(' ') + code + QStringLiteral(" cannot be removed");
        return out;
    }
    try {
        // The count and the delete share one transaction, and a code found in use returns before
        // anything is deleted.
        Transaction tx;
        // Counted again now: the code may have come into use since the editor opened.
        if (CodeReferenceCount(k, code) > 0) {
            out.message = k.kind + QLatin1Char(' ') + code + QStringLiteral(" is in use and cannot be removed");
            return out;
        }
        Exec(QStringLiteral("DELETE FROM ") + k.table + QStringLiteral(" WHERE ") + k.codeColumn + QStringLiteral(" = ?"),
             {code});
        tx.commit();
        out.ok = true;
    } catch (const DbError& e) {
        out.message = failure(QStringLiteral("deleting ") + k.kind, e.text());
    }
    return out;
}
