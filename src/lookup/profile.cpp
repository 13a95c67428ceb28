/*
 * Reads and writes one CompanyProfile row, chosen by its key. A single column list drives the
 * SELECT, INSERT and UPDATE text and also the order of the values loaded and saved, so values are
 * matched to columns by position alone. Both loading and saving build their SQL for the current
 * database kind and turn a DbError into a message in the returned struct.
 */
#include "lookup/profile.h"
#include "core/checks.h"
#include "core/db.h"
#include "core/logs.h"

// The order is a contract: callers' value lists follow it, so moving or inserting a name here
// shifts what each position means in both load and save.
const QStringList& CompanyProfileColumns()
{
    static const QStringList c = {QStringLiteral("CompanyName"), QStringLiteral("RegNo"), QStringLiteral("CompAdd1"),
                                  QStringLiteral("CompAdd2"), QStringLiteral("CompAdd3"), QStringLiteral("CompTel1"),
                                  QStringLiteral("CompTel2"), QStringLiteral("CompFax1"), QStringLiteral("CompFax2"),
                                  QStringLiteral("ContactPerson"), QStringLiteral("CompHP1"), QStringLiteral("CompHP2"),
                                  QStringLiteral("CompWebsite"), QStringLiteral("Compemail")};
    return c;
}

CompanyProfileSql CompanyProfileStatements(DbKind k)
{
    // Key is a reserved word on SQL Server: the dialect writes every name of these statements.
    const QString key = Dialect::quoteName(k, QStringLiteral("Key"));
    const QStringList& cols = CompanyProfileColumns();
    QStringList marks;
    // One mark more than there are columns, for the key: 14 columns give 15 marks.
    for (int i = 0; i <= cols.size(); ++i) marks << QStringLiteral("?");
    QStringList sets;
    for (const QString& c : cols) sets << Dialect::quoteName(k, c) + QStringLiteral(" = ?");
    CompanyProfileSql s;
    s.select = QStringLiteral("SELECT ") + Dialect::quoteNames(k, cols, QStringLiteral(","))
        + QStringLiteral(" FROM CompanyProfile WHERE ") + key + QStringLiteral(" = ?");
    s.count = QStringLiteral("SELECT COUNT(*) FROM CompanyProfile WHERE ") + key + QStringLiteral(" = ?");
    s.insert = QStringLiteral("INSERT INTO CompanyProfile (") + key + QLatin1Char(',')
        + Dialect::quoteNames(k, cols, QStringLiteral(",")) + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(','))
        + QLatin1Char(')');
    s.update = QStringLiteral("UPDATE CompanyProfile SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + key
        + QStringLiteral(" = ?");
    return s;
}

// ok says only that the query ran. With no row or several, matches tells which and values stays
// empty, so check matches == 1 before indexing values.
ProfileLoad LoadCompanyProfile(const QString& key)
{
    ProfileLoad out;
    try {
        const Recordset rs = OpenQuery(CompanyProfileStatements(Db::kind()).select, {key});
        out.ok = true;
        out.matches = rs.rowCount();
        if (out.matches == 1)
            for (int i = 0; i < CompanyProfileColumns().size(); ++i) out.values << rs.text(0, i);
    } catch (const DbError& e) {
        out.error = QStringLiteral("an error occur during loading company profile\n") + e.text();
    }
    return out;
}

ProfileSave SaveCompanyProfile(const QString& key, const QStringList& valuesIn)
{
    ProfileSave out;
    const QStringList& cols = CompanyProfileColumns();
    // A short list is padded to the column count, so missing trailing values overwrite their
    // columns with empty text; entries past the last column are ignored.
    QStringList values = valuesIn;
    while (values.size() < cols.size()) values << QString();
    QVariantList binds;
    // Null strings, the padding included, are swapped for empty non-null ones before binding.
    for (int i = 0; i < cols.size(); ++i) binds << (values.at(i).isNull() ? QStringLiteral("") : values.at(i));
    try {
        // A value longer than its column is refused by name before anything is written.
        if (const auto tooLong = FindTooLongValue(QStringLiteral("CompanyProfile"), cols,
                                                  [&](const QString& c) { return values.at(cols.indexOf(c)); }))
            throw DbError(ColumnTooLongMessage(*tooLong));
        const CompanyProfileSql sql = CompanyProfileStatements(Db::kind());
        Transaction tx;
        const qint64 n = QueryValue(sql.count, {key}).toLongLong();
        // The update filters on the key alone and would overwrite every duplicate, so this returns
        // before any write.
        if (n > 1) {
            out.message = QStringLiteral("The company profile ") + key
                + QStringLiteral(" is held in more than one row; nothing was saved.");
            return out;
        }
        // The key is bound first for the insert but last for the update, where its mark stands in
        // the WHERE after the SET list.
        if (n == 0)
            Exec(sql.insert, QVariantList{key} + binds);
        else
            Exec(sql.update, binds + QVariantList{key});
        tx.commit();
        out.ok = true;
    } catch (const DbError& e) {
        // The too-long refusal thrown above also lands here, so it is logged and reported like a
        // database failure.
        WriteDayLogLine(QStringLiteral("an error occur during saving company profile: ") + e.text());
        out.message = QStringLiteral("an error occur during saving company profile\n") + e.text();
    }
    return out;
}
