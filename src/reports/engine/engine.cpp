/*
 * Turns a report's settings into laid-out pages: it loads the template, types its parameters,
 * builds one SELECT with bound values and spools the rows before layout begins. ReadReportData
 * does the reading steps in that order, since each needs the one before, and PrepareReport adds
 * the layout. Values are bound by position, so the SQL and its binds must grow together: aggregate
 * columns first, then the template's conditions, then the selection formula.
 */
#include "reports/engine/engine.h"
#include "core/globals.h"
#include <QRegularExpression>

void ReportSettings::setParameterField(int index, const QString& text)
{
    // A negative index is ignored. Slots passed over on the way are filled with empty texts:
    // setting slot 2 of an empty list leaves slots 0 and 1 empty.
    if (index < 0) return;
    while (parameterFields.size() <= index) parameterFields << QString();
    parameterFields[index] = text;
}

QStringList ReportTemplateFolders(const ReportSettings& s)
{
    // A folder in the settings is searched instead of the default one, not ahead of it.
    if (!s.templateFolder.isEmpty()) return {s.templateFolder};
    return {ReportPath + QStringLiteral("/reports")};
}

namespace {
// Year first and zero-padded, so these texts compare in date order.
QString dayText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// One condition of the template's, its values bound. A date parameter covers its whole day.
QString conditionSql(const QueryCondition& c, const QMap<QString, ParamValue>& params, QVariantList& binds)
{
    switch (c.kind) {
    case QueryCondition::Column:
        // The value goes into the SQL as it stands: bound, a column's name would be compared as a
        // plain text.
        return c.column + QLatin1Char(' ') + c.op + QLatin1Char(' ') + c.value;
    case QueryCondition::Number:
        binds << c.value.toDouble();
        return c.column + QLatin1Char(' ') + c.op + QStringLiteral(" ?");
    case QueryCondition::Text:
        binds << c.value;
        return c.column + QLatin1Char(' ') + c.op + QStringLiteral(" ?");
    case QueryCondition::Param:
        break;
    }
    // Parameters are keyed in lower case, so a template may write the name in any case.
    const ParamValue v = params.value(c.value.toLower());
    if (v.type != ParamType::Date || v.value.isNull()) {
        // Nothing given compares as SQL's null does: never true.
        binds << (v.value.isNull() ? QVariant(QMetaType::fromType<QString>()) : v.value);
        return c.column + QLatin1Char(' ') + c.op + QStringLiteral(" ?");
    }
    // The day is the half-open span from lo up to, but without, hi. For 2024-03-05, "<=" becomes
    // "< 2024-03-06", which still takes a record of 15:00 that day, and ">" becomes ">=
    // 2024-03-06", which leaves it out.
    const QDate lo = v.value.toDate(), hi = lo.addDays(1);
    const QString& col = c.column;
    if (c.op == QLatin1String("=")) { binds << dayText(lo) << dayText(hi); return QStringLiteral("(%1 >= ? AND %1 < ?)").arg(col); }
    if (c.op == QLatin1String("<>")) { binds << dayText(lo) << dayText(hi); return QStringLiteral("(%1 < ? OR %1 >= ?)").arg(col); }
    if (c.op == QLatin1String("<")) { binds << dayText(lo); return col + QStringLiteral(" < ?"); }
    if (c.op == QLatin1String("<=")) { binds << dayText(hi); return col + QStringLiteral(" < ?"); }
    if (c.op == QLatin1String(">")) { binds << dayText(hi); return col + QStringLiteral(" >= ?"); }
    // Whatever operator is left is treated as ">=".
    binds << dayText(lo);
    return col + QStringLiteral(" >= ?");
}

QString aggregateSql(const TemplateAggregate& a, const QMap<QString, ParamValue>& params, QVariantList& binds)
{
    QString value;
    if (a.func == QLatin1String("count")) {
        value = QStringLiteral("COUNT(*)");
    } else if (a.func == QLatin1String("sum")) {
        // Each column gets its own COALESCE, as one null would make the whole row's sum null. With
        // A.x added and A.y subtracted the terms are "COALESCE(A.x, 0) - COALESCE(A.y, 0)"; a
        // subtracted first column starts with "0 - ".
        QString terms;
        for (const auto& [col, minus] : a.of)
            terms += (terms.isEmpty() ? (minus ? QStringLiteral("0 - ") : QString()) : (minus ? QStringLiteral(" - ") : QStringLiteral(" + ")))
                + QStringLiteral("COALESCE(") + col + QStringLiteral(", 0)");
        // SUM over no rows is null; the outer COALESCE makes it 0.
        value = QStringLiteral("COALESCE(SUM(") + terms + QStringLiteral("), 0)");
    } else {
        // Other functions read the first column alone and keep SQL's null when no row matches.
        value = a.func.toUpper() + QLatin1Char('(') + a.of[0].first + QLatin1Char(')');
    }
    QStringList conds;
    for (const QueryCondition& c : a.where) conds << conditionSql(c, params, binds);
    // WHERE is written in every case, so an aggregate needs at least one condition.
    return QStringLiteral("(SELECT ") + value + QStringLiteral(" FROM ") + a.table + QLatin1Char(' ') + a.alias + QStringLiteral(" WHERE ")
        + conds.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}
}

bool BuildReportQuery(const ReportTemplate& t, const QString& formula, const QString& connection,
                      ReportQuery* out, QString* error, const QMap<QString, ParamValue>& params, const QVector<bool>* read)
{
    FormulaSqlCondition cond;
    QVector<FormulaField> known;
    // Filled completely before the lambda hands out pointers into it, and in step with t.fields,
    // so one index serves both.
    for (const TemplateField& f : t.fields) known.push_back(FormulaField{f.column, f.type});
    try {
        cond = TranslateSelectionFormula(formula, [&t, &known](const QString& name) -> const FormulaField* {
            const int i = t.fieldIndex(name);
            if (i >= 0 && !t.fields[i].plain())
                throw FormulaError(QStringLiteral("The selection formula names the field {%1}, which the report computes: records are "
                                                  "selected by stored fields.").arg(name));
            // A null answer makes the translator report the field as unknown.
            return i < 0 ? nullptr : &known[i];
        });
    } catch (const FormulaError& e) {
        if (error) *error = e.text();
        return false;
    }
    QStringList cols;
    QVariantList binds;
    for (int i = 0; i < t.fields.size(); ++i) {
        const TemplateField& f = t.fields[i];
        // A skipped field leaves no gap to close: the aliases carry the field's index, not the
        // column's place.
        if (read && !read->value(i)) continue;
        if (f.aggregate) cols << aggregateSql(*f.aggregate, params, binds) + QStringLiteral(" AS ") + ReportTemplate::columnAlias(i);
        else if (!f.computed() && f.selected) {
            // An optional column may be absent from this database; NULL under the same alias keeps
            // the row's shape. The part after the dot is looked up, "L.Note" as "Note".
            const bool there = !f.optional || ColumnExists(f.table, f.column.mid(f.column.indexOf(QLatin1Char('.')) + 1), connection);
            cols << (there ? f.column : QStringLiteral("NULL")) + QStringLiteral(" AS ") + ReportTemplate::columnAlias(i);
        }
    }
    QString sql = QString::fromLatin1(t.distinct ? "SELECT DISTINCT " : "SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + t.fromTable + QLatin1Char(' ') + t.fromAlias;
    for (const TemplateJoin& j : t.joins) {
        QStringList on;
        for (const auto& p : j.on) on << p.first + QStringLiteral(" = ") + p.second;
        sql += (j.left ? QStringLiteral(" LEFT JOIN ") : QStringLiteral(" INNER JOIN ")) + j.table + QLatin1Char(' ') + j.alias
            + QStringLiteral(" ON ") + on.join(QStringLiteral(" AND "));
    }
    QStringList where;
    for (const QueryCondition& c : t.where) where << conditionSql(c, params, binds);
    // AND binds tighter than OR: without the parentheses, a formula "a OR b" would let records
    // past the template's own conditions.
    if (!cond.sql.isEmpty()) where << (t.where.isEmpty() ? cond.sql : QStringLiteral("(") + cond.sql + QStringLiteral(")"));
    binds += cond.binds;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    QStringList order;
    // Groups sort first so that the records of a group arrive together; the template's order
    // applies within them.
    for (const TemplateGroup& g : t.groups) order << t.field(g.field)->column;
    for (const OrderKey& k : t.order) order << t.field(k.field)->column + (k.descending ? QStringLiteral(" DESC") : QString());
    if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    // With a null out the call just tells whether the formula translates.
    if (out) {
        out->sql = sql;
        out->binds = binds;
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

LaidReport ReportData::head() const
{
    LaidReport r = ReportHead(t, in);
    // Before the data is read there is no spool, and the count is 0.
    r.recordCount = rows ? rows->count() : 0;
    return r;
}

bool ReadReportData(const ReportSettings& s, ReportData* out, QString* error)
{
    ReportData& d = *out;
    ReportTemplate& t = d.t;
    LayoutInput& in = d.in;
    if (!LoadReportTemplate(ReportTemplateFolders(s), s.reportFileName, &t, error)) return false;
    if (!ResolveParameters(t.parameters, s.parameterFields, &in.params, error)) return false;
    // A template of a store of its own (the audit log, the SMS database) reads that store's
    // connection whatever the caller set; a closed store is named in the read's failure.
    const QString conn = t.connection.isEmpty() ? connectionFor(s.connect, error) : t.connection;
    if (conn.isEmpty()) return false;
    try {
        // The server's clock dates the report; the local one steps in when the server cannot be
        // asked.
        in.printedAt = ServerNow(conn);
    } catch (const DbError&) {
        in.printedAt = QDateTime::currentDateTime();
    }
    for (const ParamDef& p : t.parameters) {
        ParamValue& v = in.params[p.name.toLower()];
        // Done before the query is built, so a condition on this parameter binds the same date
        // that the layout gets.
        if (p.defaultToday && v.value.isNull()) {
            v.type = ParamType::Date;
            v.value = in.printedAt.date();
            v.text = v.value.toDate().toString(QStringLiteral("dd-MM-yyyy"));
        }
    }
    // The rows hold only what the layout reads; distinct records stay distinct by every field.
    const QVector<bool> read = ReportFieldsRead(t);
    // If no stored field would be read, the query gets no filter and selects all its fields, so
    // that its column list is not left empty. Distinct queries go unfiltered too: dropping a
    // column would merge records that differ in it alone.
    bool any = false;
    for (int i = 0; i < t.fields.size(); ++i) any = any || (read[i] && !t.fields[i].computed() && t.fields[i].selected);
    ReportQuery q;
    if (!BuildReportQuery(t, s.selectionFormula, conn, &q, error, in.params, t.distinct || !any ? nullptr : &read)) return false;
    d.rows = std::make_unique<ReportRowSpool>(ReportSpoolMemoryBytes());
    try {
        SpoolQueryRows(q.sql, q.binds, q.connection, *d.rows);
    } catch (const DbError& e) {
        // Drops a partly filled spool, so head() does not count its rows.
        d.rows.reset();
        if (error) *error = QStringLiteral("The data of %1 cannot be read: %2").arg(t.reportName, e.text());
        return false;
    }
    in.windowTitle = s.windowTitle;
    in.companyName = CompanyName;
    in.programFolder = ReportPath;
    return true;
}

ReportOutcome PrepareReport(const ReportSettings& s)
{
    ReportOutcome r;
    ReportData d;
    if (!ReadReportData(s, &d, &r.error)) return r;
    try {
        // Layout reads the rows back from the spool, which can fail even after the query
        // succeeded.
        r.report = LayoutReport(d.t, *d.rows, d.in);
    } catch (const DbError& e) {
        r.error = QStringLiteral("The data of %1 cannot be read: %2").arg(d.t.reportName, e.text());
        return r;
    }
    r.ok = true;
    return r;
}
