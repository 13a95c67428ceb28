#include "lookup/profile.h"
#include "core/db.h"
#include "core/logs.h"

const QStringList& CompanyProfileColumns()
{
    static const QStringList c = {QStringLiteral("CompanyName"), QStringLiteral("RegNo"), QStringLiteral("CompAdd1"),
                                  QStringLiteral("CompAdd2"), QStringLiteral("CompAdd3"), QStringLiteral("CompTel1"),
                                  QStringLiteral("CompTel2"), QStringLiteral("CompFax1"), QStringLiteral("CompFax2"),
                                  QStringLiteral("ContactPerson"), QStringLiteral("CompHP1"), QStringLiteral("CompHP2"),
                                  QStringLiteral("CompWebsite"), QStringLiteral("Compemail")};
    return c;
}

ProfileLoad LoadCompanyProfile(const QString& key)
{
    ProfileLoad out;
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT ") + CompanyProfileColumns().join(QLatin1Char(','))
                                           + QStringLiteral(" FROM CompanyProfile WHERE Key = ?"),
                                       {key});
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
    QStringList values = valuesIn;
    while (values.size() < cols.size()) values << QString();
    QVariantList binds;
    for (int i = 0; i < cols.size(); ++i) binds << (values.at(i).isNull() ? QStringLiteral("") : values.at(i));
    try {
        Transaction tx;
        const qint64 n = QueryValue(QStringLiteral("SELECT COUNT(*) FROM CompanyProfile WHERE Key = ?"), {key}).toLongLong();
        if (n > 1) {
            out.message = QStringLiteral("The company profile ") + key
                + QStringLiteral(" is held in more than one row; nothing was saved.");
            return out;
        }
        if (n == 0) {
            QStringList marks;
            for (int i = 0; i <= cols.size(); ++i) marks << QStringLiteral("?");
            Exec(QStringLiteral("INSERT INTO CompanyProfile (Key,") + cols.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                     + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                 QVariantList{key} + binds);
        } else {
            QStringList sets;
            for (const QString& c : cols) sets << c + QStringLiteral(" = ?");
            Exec(QStringLiteral("UPDATE CompanyProfile SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE Key = ?"),
                 binds + QVariantList{key});
        }
        tx.commit();
        out.ok = true;
    } catch (const DbError& e) {
        WriteDayLogLine(QStringLiteral("an error occur during saving company profile: ") + e.text());
        out.message = QStringLiteral("an error occur during saving company profile\n") + e.text();
    }
    return out;
}
