#include "reports/engine/engine.h"
#include "core/globals.h"
#include <QRegularExpression>

void ReportSettings::setParameterField(int index, const QString& text)
{
    if (index < 0) return;
    while (parameterFields.size() <= index) parameterFields << QString();
    parameterFields[index] = text;
}

QStringList ReportTemplateFolders(const ReportSettings& s)
{
    if (!s.templateFolder.isEmpty()) return {s.templateFolder};
    return {ReportPath + QStringLiteral("/reports")};
}

bool BuildReportQuery(const ReportTemplate& t, const QString& formula, const QString& connection,
                      ReportQuery* out, QString* error)
{
    FormulaSqlCondition cond;
    QVector<FormulaField> known;
    for (const TemplateField& f : t.fields) known.push_back(FormulaField{f.column, f.type});
    try {
        cond = TranslateSelectionFormula(formula, [&t, &known](const QString& name) -> const FormulaField* {
            const int i = t.fieldIndex(name);
            if (i >= 0 && t.fields[i].computed())
                throw FormulaError(QStringLiteral("The selection formula names the field {%1}, which the report computes: records are "
                                                  "selected by stored fields.").arg(name));
            return i < 0 ? nullptr : &known[i];
        });
    } catch (const FormulaError& e) {
        if (error) *error = e.text();
        return false;
    }
    QStringList cols;
    for (int i = 0; i < t.fields.size(); ++i)
        if (!t.fields[i].computed() && t.fields[i].selected) cols << t.fields[i].column + QStringLiteral(" AS ") + ReportTemplate::columnAlias(i);
    QString sql = QString::fromLatin1(t.distinct ? "SELECT DISTINCT " : "SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + t.fromTable + QLatin1Char(' ') + t.fromAlias;
    for (const TemplateJoin& j : t.joins) {
        QStringList on;
        for (const auto& p : j.on) on << p.first + QStringLiteral(" = ") + p.second;
        sql += (j.left ? QStringLiteral(" LEFT JOIN ") : QStringLiteral(" INNER JOIN ")) + j.table + QLatin1Char(' ') + j.alias
            + QStringLiteral(" ON ") + on.join(QStringLiteral(" AND "));
    }
    if (!cond.sql.isEmpty()) sql += QStringLiteral(" WHERE ") + cond.sql;
    QStringList order;
    for (const TemplateGroup& g : t.groups) order << t.field(g.field)->column;
    for (const OrderKey& k : t.order) order << t.field(k.field)->column + (k.descending ? QStringLiteral(" DESC") : QString());
    if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    if (out) {
        out->sql = sql;
        out->binds = cond.binds;
        out->connection = connection;
    }
    return true;
}

namespace {
// The connection a setting names: a connection name, or the data source text of the
// business connection (what callers hand over as "the connection string").
QString connectionFor(const QString& setting, QString* error)
{
    const QString s = setting.isEmpty() ? ConnName::Kestrel : setting;
    if (Db::isOpen(s)) return s;
    if (Db::isOpen(ConnName::Kestrel) && s == Db::dataSource(ConnName::Kestrel)) return ConnName::Kestrel;
    // A connection text may hold a password: only a connection name is shown.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    if (error)
        *error = name.match(s).hasMatch() ? QStringLiteral("The report cannot reach its data: the connection %1 is not open.").arg(s)
                                          : QStringLiteral("The report cannot reach its data: its connection is not open.");
    return QString();
}
}

ReportOutcome PrepareReport(const ReportSettings& s)
{
    ReportOutcome r;
    ReportTemplate t;
    if (!LoadReportTemplate(ReportTemplateFolders(s), s.reportFileName, &t, &r.error)) return r;
    LayoutInput in;
    if (!ResolveParameters(t.parameters, s.parameterFields, &in.params, &r.error)) return r;
    // A template of a store of its own (the audit log, the SMS database) reads that store's
    // connection whatever the caller set; a closed store is named in the read's failure.
    const QString conn = t.connection.isEmpty() ? connectionFor(s.connect, &r.error) : t.connection;
    if (conn.isEmpty()) return r;
    ReportQuery q;
    if (!BuildReportQuery(t, s.selectionFormula, conn, &q, &r.error)) return r;
    Recordset rows;
    try {
        rows = OpenQuery(q.sql, q.binds, q.connection);
    } catch (const DbError& e) {
        r.error = QStringLiteral("The data of %1 cannot be read: %2").arg(t.reportName, e.text());
        return r;
    }
    in.windowTitle = s.windowTitle;
    in.companyName = CompanyName;
    in.programFolder = ReportPath;
    try {
        in.printedAt = ServerNow(conn);
    } catch (const DbError&) {
        in.printedAt = QDateTime::currentDateTime();
    }
    r.report = LayoutReport(t, rows, in);
    r.ok = true;
    return r;
}
