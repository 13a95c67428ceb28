// Report template format: one JSON file per report file name, in a template folder,
// named after the report with ".json" for ".rpt" ("Payment Receipt.rpt" -> "Payment Receipt.json").
//
// {
//   "report": "PaymentList.rpt",                 the report file name it answers to
//   "title": "Payment Report", "titleZh": "...",
//   "page": { "size": "A4" | "A5" | "Letter", "orientation": "portrait" | "landscape",
//             "margins": [left, top, right, bottom] },                 millimetres
//   "font": { "family": "DejaVu Sans", "size": 9 },  points; CJK glyphs come from WenQuanYi Micro Hei
//   "data": {
//     "connection": "photo",                     optional: a named store of its own
//     "from": { "table": "PaymentMast", "alias": "p" },
//     "joins": [ { "table": "LoanMast", "alias": "l", "kind": "left" | "inner",
//                  "on": [ ["l.LoanID", "p.LoanID"] ] } ],
//     "fields": [ { "name": "PaymentMast.PayID", "column": "p.PayID",
//                   "type": "text" | "number" | "money" | "date" | "datetime",
//                   "optional": true (a column an upgrade step adds: null until it is there) },
//                 { "name": "Receipt.Net", "type": "money" | "number",          a computed field
//                   "compute": "PaymentMast.PayAmt + PaymentMast.IntAmt - PaymentMast.DiscAmt" },
//                 { "name": "AsAt.Paid", "type": "money",                        read from other records
//                   "aggregate": { "func": "sum" | "count" | "min" | "max",
//                                  "from": { "table": "PaymentMast", "alias": "x" }, "of": "x.PayAmt - x.DiscAmt",
//                                  "where": [ ["x.LoanID", "=", "l.LoanID"], ["x.PayDate", "<=", "{?ToDate}"] ] } } ],
//     "where": [ ["s.DueDate", "<=", "{?ToDay}"] ],                      conditions of every record
//     "order": [ "PaymentMast.PayDate", "PaymentMast.PayID desc" ]      declared stored fields
//   },
//   "parameters": [ { "name": "RptID", "type": "text" | "number" | "date", "default": "" | "today" },
//                   { "name": "Year1", "match": "^(\\d{4})1$", "index": 1, "value": "name" | "value" } ],
//     a parameter with "match" is bound to the index-th slot whose name matches (slots named
//     after what the caller chose), taking its value or the pattern's first group in its name.
//   "groups": [ { "field": "PaymentMast.CompCode", "by": "month" (a date field, optional), "header": BAND, "footer": BAND } ],
//   "bands": { "reportHeader": BAND, "pageHeader": BAND, "detail": BAND,
//              "reportFooter": BAND, "pageFooter": BAND }
// }
// BAND = { "height": mm, "newPageAfter": false, "when": a condition (below), "items": [ ITEM, ... ] }
// A report header with "underPageHeader": true stands on page one below the page header (the
// company and the title first); without it, above.
// ITEM = { "type": "text" | "field" | "param" | "total" | "special" | "line" | "box" | "picture",
//          "x", "y", "w", "h": mm from the band's top left,
//          "text", "zh": caption (text), "field": "Table.Column" (field, total),
//          "fields": [...] (field: the sum of several), "param": name, "func": "sum" | "count",
//          "value": "page" | "pages" | "pageOfPages" | "printDate" | "printDateTime" | "title"
//                   | "reportTitle" | "companyName" (special),
//          "path": "Image\\b1.bmp" (picture, below the program folder),
//          or "field": "Table.Column" (picture: the image stored in the record's column),
//          "format": "text" | "money" | "date" | "datetime" | "count" | "rate",
//          "size": points, "bold", "italic", "wrap": true/false, "align": "left" | "center" | "right",
//          "lineWidth": mm, "when": a condition (below), "grow": false, "abs": true (total) }
// "title" is the engine's window title (the filter caption); "pageOfPages" takes its pattern from
// "text"/"zh" with %1 for the page and %2 for the pages ("Page %1 of %2" when none).
// A total in a group band counts that group's records, elsewhere (report header or footer)
// all records. Groups sort the records by their fields first, then "order".
// A computed field is a value formula (formula.h) of number, money and date fields declared
// before it and of number and date parameters, worked out exactly (as money, to four decimals);
// a null amount counts as 0. It is shown and totalled like any field; groups, "order" and
// selection formulas use stored fields only.
// An aggregate field is a column of the query read from another table's records, linked by a
// condition to this one's; a condition with a date parameter covers the parameter's whole day
// ("<=" the date takes the records of that day). It is shown and totalled like any field.
// A "when" condition is a value formula that may also Sum (field) over the band's records
// (a group's records in a group band): the band or item shows only while it holds.
// A date parameter whose default is "today" takes the day the report is printed when no slot
// gives it a value.
// A text (a caption, a record's or a parameter's text, the title) that does not fit its box
// wraps, at word boundaries or inside a longer word, and its box grows to hold its lines; the
// items below it in its band move down as much, boxes around it stretch and the band grows.
// A band taller than the rest of a fresh page goes on over the next ones. "grow": false keeps
// an item's box as it is.
//
// Shared parts: "extends": "list" takes everything of the base file "list.base.json" (in the
// same folders; a base may extend another) and lays this file over it: "page" and "font" key by
// key, "data" with its joins merged by alias and its fields by name ("from", "order" replaced),
// parameters by name, groups by field, bands band by band; any other key is replaced.
// A field with "select": false is only for selection formulas (never shown, grouped or ordered);
// "data": { "distinct": true } reads each set of the selected values once.
// "columns": [ { "field": "LoanMast.LoanAmt" (or "fields": [...]), "caption": "Amount", "zh": "...",
//                "w": mm, "align", "format", "size", "wrap", "total": "sum" | "count" } ]
// lays a list out left to right: captions into every band marked "columnCaptions": true (at its
// "captionY", default 1), values into the detail band (made when none is given, height
// "rowHeight" of "columnLayout", default 5; a given detail band marked "columnValues": true gets them
// appended), and totals into every band marked "columnTotals": true (at its "totalsY", default 1.5).
// Money and number columns are right-aligned. Columns wider than the page are refused.
// In any band, "w": "page" is the width between the margins, "inset": mm keeps that much from
// both margins (centred texts leave room for what stands at either end) and "anchor": "right" measures "x"
// from the right margin to the item's right edge. A "total" with "running": true in the detail band
// adds from the innermost group's first record (or the report's) to the current one.
//
// A Chinese variant is a file of its own that names its base:
// { "report": "PaymentListC.rpt", "variantOf": "PaymentList.rpt", "language": "zh" }
// Only the column names declared under "fields" ever reach SQL; they are checked here.
#include "reports/engine/template.h"
#include "core/sqltext.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace {

struct LoadError {
    QString text;
};
// A base file that is in none of the folders, and the file that names it.
struct MissingBase {
    QString file, of;
};

[[noreturn]] void bad(const QString& what) { throw LoadError{what}; }

bool isColumnRef(const QString& s, const QSet<QString>& aliases)
{
    const int dot = s.indexOf(QLatin1Char('.'));
    if (dot <= 0) return false;
    return aliases.contains(s.left(dot).toLower()) && IsSqlIdentifier(s.left(dot)) && IsSqlIdentifier(s.mid(dot + 1));
}

bool isFieldName(const QString& s)
{
    const int dot = s.indexOf(QLatin1Char('.'));
    return dot > 0 && IsSqlIdentifier(s.left(dot)) && IsSqlIdentifier(s.mid(dot + 1));
}

FieldType fieldTypeOf(const QString& t, const QString& where)
{
    if (t == QLatin1String("text")) return FieldType::Text;
    if (t == QLatin1String("number")) return FieldType::Number;
    if (t == QLatin1String("money")) return FieldType::Money;
    if (t == QLatin1String("date")) return FieldType::Date;
    if (t == QLatin1String("datetime")) return FieldType::DateTime;
    bad(QStringLiteral("%1 has the unknown type \"%2\"").arg(where, t));
}

DisplayForm formOf(const QString& f)
{
    if (f == QLatin1String("text")) return DisplayForm::Text;
    if (f == QLatin1String("money")) return DisplayForm::Money;
    if (f == QLatin1String("date")) return DisplayForm::Date;
    if (f == QLatin1String("datetime")) return DisplayForm::DateTime;
    if (f == QLatin1String("count")) return DisplayForm::Count;
    if (f == QLatin1String("rate")) return DisplayForm::Rate;
    bad(QStringLiteral("the display form \"%1\" is not known").arg(f));
}

DisplayForm defaultFormFor(FieldType t)
{
    switch (t) {
    case FieldType::Money: return DisplayForm::Money;
    case FieldType::Date: return DisplayForm::Date;
    case FieldType::DateTime: return DisplayForm::DateTime;
    case FieldType::Number: return DisplayForm::Count;
    case FieldType::Text: break;
    }
    return DisplayForm::Text;
}

class Reader {
public:
    explicit Reader(ReportTemplate& t) : t_(t) {}

    void read(const QJsonObject& o)
    {
        t_.reportName = o.value(QLatin1String("report")).toString();
        t_.title = o.value(QLatin1String("title")).toString();
        t_.titleZh = o.value(QLatin1String("titleZh")).toString();
        const QJsonObject page = o.value(QLatin1String("page")).toObject();
        if (page.contains(QLatin1String("size"))) t_.pageSize = page.value(QLatin1String("size")).toString();
        if (t_.pageSize != QLatin1String("A4") && t_.pageSize != QLatin1String("A5") && t_.pageSize != QLatin1String("Letter"))
            bad(QStringLiteral("the page size \"%1\" is not known").arg(t_.pageSize));
        const QString orient = page.value(QLatin1String("orientation")).toString(QStringLiteral("portrait"));
        if (orient != QLatin1String("portrait") && orient != QLatin1String("landscape"))
            bad(QStringLiteral("the orientation \"%1\" is not known").arg(orient));
        t_.landscape = orient == QLatin1String("landscape");
        if (page.contains(QLatin1String("margins"))) {
            const QJsonArray m = page.value(QLatin1String("margins")).toArray();
            if (m.size() != 4) bad(QStringLiteral("the page margins need four numbers"));
            t_.marginLeft = m[0].toDouble(); t_.marginTop = m[1].toDouble();
            t_.marginRight = m[2].toDouble(); t_.marginBottom = m[3].toDouble();
        }
        const QJsonObject font = o.value(QLatin1String("font")).toObject();
        t_.fontFamily = font.value(QLatin1String("family")).toString(t_.fontFamily);
        t_.fontSize = font.value(QLatin1String("size")).toDouble(t_.fontSize);

        for (const QJsonValue& v : o.value(QLatin1String("parameters")).toArray()) {
            const QJsonObject p = v.toObject();
            ParamDef d;
            d.name = p.value(QLatin1String("name")).toString();
            if (!d.name.contains(QRegularExpression(QStringLiteral("^[A-Za-z0-9_]+$"))))
                bad(QStringLiteral("the parameter name \"%1\" is not valid").arg(d.name));
            const QString type = p.value(QLatin1String("type")).toString(QStringLiteral("text"));
            if (type == QLatin1String("text")) d.type = ParamType::Text;
            else if (type == QLatin1String("number")) d.type = ParamType::Number;
            else if (type == QLatin1String("date")) d.type = ParamType::Date;
            else bad(QStringLiteral("the parameter %1 has the unknown type \"%2\"").arg(d.name, type));
            d.defaultValue = p.value(QLatin1String("default")).toString();
            if (d.type == ParamType::Date && d.defaultValue.compare(QLatin1String("today"), Qt::CaseInsensitive) == 0) {
                d.defaultToday = true;
                d.defaultValue.clear();
            }
            if (p.contains(QLatin1String("match"))) {
                d.match = p.value(QLatin1String("match")).toString();
                const QRegularExpression re(d.match);
                if (d.match.isEmpty() || !re.isValid()) bad(QStringLiteral("the parameter %1 has a pattern that does not read").arg(d.name));
                d.matchIndex = p.value(QLatin1String("index")).toInt(1);
                if (d.matchIndex < 1) bad(QStringLiteral("the parameter %1 needs an index from 1").arg(d.name));
                const QString value = p.value(QLatin1String("value")).toString(QStringLiteral("value"));
                if (value == QLatin1String("name")) d.captureName = true;
                else if (value != QLatin1String("value")) bad(QStringLiteral("the parameter %1 takes the value or the name, not \"%2\"").arg(d.name, value));
                if (d.captureName && re.captureCount() < 1) bad(QStringLiteral("the parameter %1 needs a group in its pattern").arg(d.name));
            }
            t_.parameters.push_back(d);
        }
        readData(o.value(QLatin1String("data")).toObject());
        for (const QJsonValue& v : o.value(QLatin1String("groups")).toArray()) {
            const QJsonObject g = v.toObject();
            TemplateGroup grp;
            grp.field = g.value(QLatin1String("field")).toString();
            if (!t_.field(grp.field)) bad(QStringLiteral("the group field %1 is not declared").arg(grp.field));
            if (!t_.field(grp.field)->plain()) bad(QStringLiteral("the group field %1 is computed, not stored").arg(grp.field));
            if (!t_.field(grp.field)->selected) bad(QStringLiteral("the group field %1 is for selection only").arg(grp.field));
            const QString by = g.value(QLatin1String("by")).toString();
            if (by == QLatin1String("month")) {
                const FieldType ft = t_.field(grp.field)->type;
                if (ft != FieldType::Date && ft != FieldType::DateTime) bad(QStringLiteral("the group field %1 is no date: it cannot group by month").arg(grp.field));
                grp.byMonth = true;
            } else if (!by.isEmpty()) {
                bad(QStringLiteral("the group \"by\" \"%1\" is not known").arg(by));
            }
            grp.header = readBand(g.value(QLatin1String("header")).toObject(), QStringLiteral("group header"), true);
            grp.footer = readBand(g.value(QLatin1String("footer")).toObject(), QStringLiteral("group footer"), true);
            t_.groups << grp;
        }
        const QJsonObject bands = o.value(QLatin1String("bands")).toObject();
        for (const QString& k : bands.keys()) {
            static const QStringList known = {QStringLiteral("reportHeader"), QStringLiteral("pageHeader"), QStringLiteral("detail"),
                                              QStringLiteral("reportFooter"), QStringLiteral("pageFooter")};
            if (!known.contains(k)) bad(QStringLiteral("the band \"%1\" is not known").arg(k));
        }
        t_.reportHeader = readBand(bands.value(QLatin1String("reportHeader")).toObject(), QStringLiteral("report header"), true);
        t_.pageHeader = readBand(bands.value(QLatin1String("pageHeader")).toObject(), QStringLiteral("page header"), false);
        t_.detail = readBand(bands.value(QLatin1String("detail")).toObject(), QStringLiteral("detail"), false, true);
        t_.reportFooter = readBand(bands.value(QLatin1String("reportFooter")).toObject(), QStringLiteral("report footer"), true);
        t_.pageFooter = readBand(bands.value(QLatin1String("pageFooter")).toObject(), QStringLiteral("page footer"), false);
    }

private:
    void readData(const QJsonObject& d)
    {
        t_.connection = d.value(QLatin1String("connection")).toString();
        t_.distinct = d.value(QLatin1String("distinct")).toBool();
        const QJsonObject from = d.value(QLatin1String("from")).toObject();
        t_.fromTable = from.value(QLatin1String("table")).toString();
        t_.fromAlias = from.value(QLatin1String("alias")).toString();
        if (!IsSqlIdentifier(t_.fromTable) || !IsSqlIdentifier(t_.fromAlias))
            bad(QStringLiteral("the data needs a \"from\" table and alias"));
        QSet<QString> aliases{t_.fromAlias.toLower()};
        QHash<QString, QString> tableOf{{t_.fromAlias.toLower(), t_.fromTable}};
        for (const QJsonValue& v : d.value(QLatin1String("joins")).toArray()) {
            const QJsonObject j = v.toObject();
            TemplateJoin join;
            join.table = j.value(QLatin1String("table")).toString();
            join.alias = j.value(QLatin1String("alias")).toString();
            if (!IsSqlIdentifier(join.table) || !IsSqlIdentifier(join.alias) || aliases.contains(join.alias.toLower()))
                bad(QStringLiteral("the join of \"%1\" needs a table and an alias of its own").arg(join.table));
            aliases.insert(join.alias.toLower());
            tableOf.insert(join.alias.toLower(), join.table);
            const QString kind = j.value(QLatin1String("kind")).toString(QStringLiteral("left"));
            if (kind != QLatin1String("left") && kind != QLatin1String("inner")) bad(QStringLiteral("the join kind \"%1\" is not known").arg(kind));
            join.left = kind == QLatin1String("left");
            for (const QJsonValue& pv : j.value(QLatin1String("on")).toArray()) {
                const QJsonArray pair = pv.toArray();
                if (pair.size() != 2) bad(QStringLiteral("the join of %1 needs column pairs").arg(join.table));
                const QString a = pair[0].toString(), b = pair[1].toString();
                if (!isColumnRef(a, aliases) || !isColumnRef(b, aliases))
                    bad(QStringLiteral("the join of %1 compares \"%2\" with \"%3\", which are not declared columns").arg(join.table, a, b));
                join.on << qMakePair(a, b);
            }
            if (join.on.isEmpty()) bad(QStringLiteral("the join of %1 has no condition").arg(join.table));
            t_.joins << join;
        }
        bool stored = false;
        for (const QJsonValue& v : d.value(QLatin1String("fields")).toArray()) {
            const QJsonObject f = v.toObject();
            TemplateField fld;
            fld.name = f.value(QLatin1String("name")).toString();
            if (!isFieldName(fld.name)) bad(QStringLiteral("\"%1\" is not a field name (Table.Column)").arg(fld.name));
            if (t_.field(fld.name)) bad(QStringLiteral("the field %1 is declared twice").arg(fld.name));
            if (f.contains(QLatin1String("compute"))) {
                if (f.contains(QLatin1String("column"))) bad(QStringLiteral("the field %1 has both a column and a computation").arg(fld.name));
                fld.type = fieldTypeOf(f.value(QLatin1String("type")).toString(QStringLiteral("money")), QStringLiteral("the field ") + fld.name);
                if (fld.type != FieldType::Money && fld.type != FieldType::Number)
                    bad(QStringLiteral("the computed field %1 must be money or a number").arg(fld.name));
                fld.compute = readCompute(fld.name, f.value(QLatin1String("compute")).toString());
            } else if (f.contains(QLatin1String("aggregate"))) {
                if (f.contains(QLatin1String("column"))) bad(QStringLiteral("the field %1 has both a column and an aggregate").arg(fld.name));
                fld.type = fieldTypeOf(f.value(QLatin1String("type")).toString(QStringLiteral("money")), QStringLiteral("the field ") + fld.name);
                fld.aggregate = readAggregate(fld, f.value(QLatin1String("aggregate")).toObject(), aliases);
                stored = true;
            } else {
                fld.column = f.value(QLatin1String("column")).toString();
                if (!isColumnRef(fld.column, aliases)) bad(QStringLiteral("the field %1 reads \"%2\", which is not alias.Column of a declared table").arg(fld.name, fld.column));
                fld.type = fieldTypeOf(f.value(QLatin1String("type")).toString(QStringLiteral("text")), QStringLiteral("the field ") + fld.name);
                fld.selected = f.value(QLatin1String("select")).toBool(true);
                fld.optional = f.value(QLatin1String("optional")).toBool();
                fld.table = tableOf.value(fld.column.left(fld.column.indexOf(QLatin1Char('.'))).toLower());
                stored = stored || fld.selected;
            }
            t_.fields << fld;
        }
        if (!stored) bad(QStringLiteral("the data declares no fields"));
        t_.where = readConditions(d.value(QLatin1String("where")).toArray(), QStringLiteral("the data"), aliases, {});
        for (const QJsonValue& v : d.value(QLatin1String("order")).toArray()) {
            QString s = v.toString().trimmed();
            OrderKey k;
            if (s.endsWith(QLatin1String(" desc"), Qt::CaseInsensitive)) { k.descending = true; s.chop(5); s = s.trimmed(); }
            else if (s.endsWith(QLatin1String(" asc"), Qt::CaseInsensitive)) { s.chop(4); s = s.trimmed(); }
            if (!t_.field(s)) bad(QStringLiteral("the order field %1 is not declared").arg(s));
            if (!t_.field(s)->plain()) bad(QStringLiteral("the order field %1 is computed, not stored").arg(s));
            if (!t_.field(s)->selected) bad(QStringLiteral("the order field %1 is for selection only").arg(s));
            k.field = s;
            t_.order << k;
        }
    }

    // The kind a field has in a value formula.
    ValueKind valueKindOf(const TemplateField& f, const QString& where, const QString& name)
    {
        if (!f.selected) bad(QStringLiteral("%1 %2, which is for selection only").arg(where, name));
        switch (f.type) {
        case FieldType::Money:
        case FieldType::Number: return ValueKind::Number;
        case FieldType::Date:
        case FieldType::DateTime: return ValueKind::Date;
        case FieldType::Text: break;
        }
        bad(QStringLiteral("%1 %2, which is not a number").arg(where, name));
    }

    ValueNames valueNames(const QString& where, int before, bool sums)
    {
        ValueNames n;
        n.sums = sums;
        n.field = [this, where, before](const QString& name) -> std::pair<int, ValueKind> {
            const int i = t_.fieldIndex(name);
            if (i < 0 || (before >= 0 && i >= before))
                bad(QStringLiteral("%1 %2, which is not declared%3").arg(where, name, before >= 0 ? QStringLiteral(" before it") : QString()));
            return {i, valueKindOf(t_.fields[i], where, name)};
        };
        n.param = [this, where](const QString& name) -> ValueKind {
            for (const ParamDef& d : t_.parameters)
                if (d.name.compare(name, Qt::CaseInsensitive) == 0) {
                    if (d.type == ParamType::Number) return ValueKind::Number;
                    if (d.type == ParamType::Date) return ValueKind::Date;
                    bad(QStringLiteral("%1 the parameter %2, which is not a number or a date").arg(where, name));
                }
            bad(QStringLiteral("%1 the parameter %2, which is not declared").arg(where, name));
        };
        return n;
    }

    // A value formula of the fields declared before the computed one.
    std::shared_ptr<const ValueNode> readCompute(const QString& name, const QString& given)
    {
        const QString text = given.trimmed();
        if (text.isEmpty()) bad(QStringLiteral("the field %1 computes nothing").arg(name));
        std::shared_ptr<ValueNode> node;
        ValueKind k = ValueKind::Number;
        try {
            node = ParseValueFormula(text);
            k = CheckValueFormula(*node, valueNames(QStringLiteral("the field %1 computes with").arg(name), int(t_.fields.size()), false));
        } catch (const FormulaError& e) {
            bad(QStringLiteral("the field %1 computes \"%2\", which cannot be worked out: %3").arg(name, text, e.text()));
        }
        if (k != ValueKind::Number) bad(QStringLiteral("the field %1 computes \"%2\", which is no amount").arg(name, text));
        return node;
    }

    // A condition of the band or item of "where" over the band's records.
    std::shared_ptr<const ValueNode> readWhen(const QJsonObject& o, const QString& where)
    {
        if (!o.contains(QLatin1String("when"))) return nullptr;
        const QString text = o.value(QLatin1String("when")).toString().trimmed();
        std::shared_ptr<ValueNode> node;
        try {
            node = ParseValueFormula(text);
            if (!node) bad(QStringLiteral("a condition of the %1 is empty").arg(where));
            if (CheckValueFormula(*node, valueNames(QStringLiteral("a condition of the %1 reads").arg(where), -1, true)) != ValueKind::Truth)
                bad(QStringLiteral("the condition \"%1\" of the %2 is no condition").arg(text, where));
        } catch (const FormulaError& e) {
            bad(QStringLiteral("the condition \"%1\" of the %2 cannot be worked out: %3").arg(text, where, e.text()));
        }
        return node;
    }

    bool isParamName(const QString& name) const
    {
        for (const ParamDef& d : t_.parameters)
            if (d.name.compare(name, Qt::CaseInsensitive) == 0) return true;
        return false;
    }

    // [ "alias.Column", op, "{?Param}" | "alias.Column" | number | "'text'" ], joined by AND. The left
    // column belongs to the aliases "own"; the other side may also be a column of "outer".
    QVector<QueryCondition> readConditions(const QJsonArray& list, const QString& where, const QSet<QString>& own, const QSet<QString>& outer)
    {
        static const QStringList ops = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"), QStringLiteral(">"),
                                        QStringLiteral("<="), QStringLiteral(">=")};
        QSet<QString> all = own;
        all.unite(outer);
        QVector<QueryCondition> out;
        for (const QJsonValue& v : list) {
            const QJsonArray c = v.toArray();
            if (c.size() != 3) bad(QStringLiteral("a condition of %1 needs a column, a comparison and a value").arg(where));
            QueryCondition q;
            q.column = c[0].toString();
            q.op = c[1].toString();
            if (!isColumnRef(q.column, own)) bad(QStringLiteral("a condition of %1 compares \"%2\", which is not a declared column").arg(where, q.column));
            if (!ops.contains(q.op)) bad(QStringLiteral("a condition of %1 compares with \"%2\", which is no comparison").arg(where, q.op));
            if (c[2].isDouble()) {
                q.kind = QueryCondition::Number;
                q.value = QString::number(c[2].toDouble(), 'g', 15);
            } else {
                const QString r = c[2].toString();
                if (r.startsWith(QLatin1String("{?")) && r.endsWith(QLatin1Char('}'))) {
                    q.kind = QueryCondition::Param;
                    q.value = r.mid(2, r.size() - 3).trimmed();
                    if (!isParamName(q.value)) bad(QStringLiteral("a condition of %1 reads the parameter %2, which is not declared").arg(where, q.value));
                } else if (r.size() >= 2 && r.startsWith(QLatin1Char('\'')) && r.endsWith(QLatin1Char('\''))) {
                    q.kind = QueryCondition::Text;
                    q.value = r.mid(1, r.size() - 2);
                } else if (isColumnRef(r, all)) {
                    q.kind = QueryCondition::Column;
                    q.value = r;
                } else {
                    bad(QStringLiteral("a condition of %1 compares with \"%2\", which is no parameter, column or value").arg(where, r));
                }
            }
            out << q;
        }
        return out;
    }

    std::shared_ptr<const TemplateAggregate> readAggregate(const TemplateField& f, const QJsonObject& a, const QSet<QString>& outer)
    {
        auto ag = std::make_shared<TemplateAggregate>();
        const QString where = QStringLiteral("the field ") + f.name;
        ag->func = a.value(QLatin1String("func")).toString(QStringLiteral("sum"));
        const QJsonObject from = a.value(QLatin1String("from")).toObject();
        ag->table = from.value(QLatin1String("table")).toString();
        ag->alias = from.value(QLatin1String("alias")).toString();
        if (!IsSqlIdentifier(ag->table) || !IsSqlIdentifier(ag->alias) || outer.contains(ag->alias.toLower()))
            bad(QStringLiteral("%1 needs a table and an alias of its own to read from").arg(where));
        const QSet<QString> own{ag->alias.toLower()};
        const QString of = a.value(QLatin1String("of")).toString().trimmed();
        if (ag->func == QLatin1String("count")) {
            if (!of.isEmpty()) bad(QStringLiteral("%1 counts records, of no column").arg(where));
        } else if (ag->func == QLatin1String("sum") || ag->func == QLatin1String("min") || ag->func == QLatin1String("max")) {
            static const QRegularExpression term(QStringLiteral(R"(\s*([+-])?\s*([A-Za-z_][A-Za-z0-9_]*\.[A-Za-z_][A-Za-z0-9_]*)\s*)"));
            qsizetype at = 0;
            while (at < of.size()) {
                const auto m = term.match(of, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
                if (!m.hasMatch() || m.capturedLength() == 0 || (!ag->of.isEmpty() && m.captured(1).isEmpty()))
                    bad(QStringLiteral("%1 reads \"%2\", which is not columns joined by + and -").arg(where, of));
                if (!isColumnRef(m.captured(2), own)) bad(QStringLiteral("%1 reads %2, which is not a column of %3").arg(where, m.captured(2), ag->alias));
                ag->of << qMakePair(m.captured(2), m.captured(1) == QLatin1String("-"));
                at = m.capturedEnd();
            }
            if (ag->of.isEmpty()) bad(QStringLiteral("%1 reads no column").arg(where));
            if (ag->func != QLatin1String("sum") && (ag->of.size() > 1 || ag->of[0].second))
                bad(QStringLiteral("%1 takes the %2 of one column").arg(where, ag->func));
        } else {
            bad(QStringLiteral("%1 has the unknown aggregate \"%2\"").arg(where, ag->func));
        }
        if ((ag->func == QLatin1String("sum") || ag->func == QLatin1String("count")) && f.type != FieldType::Money && f.type != FieldType::Number)
            bad(QStringLiteral("%1 adds or counts, so it must be money or a number").arg(where));
        ag->where = readConditions(a.value(QLatin1String("where")).toArray(), where, own, outer);
        bool linked = false;
        for (const QueryCondition& c : ag->where) linked = linked || c.kind == QueryCondition::Column;
        if (!linked) bad(QStringLiteral("%1 reads records that no condition links to this report's").arg(where));
        return ag;
    }

    TemplateBand readBand(const QJsonObject& b, const QString& where, bool totalsAllowed, bool runningAllowed = false)
    {
        TemplateBand band;
        if (b.isEmpty()) return band;
        band.height = b.value(QLatin1String("height")).toDouble();
        if (band.height < 0) bad(QStringLiteral("the %1 has a negative height").arg(where));
        band.newPageAfter = b.value(QLatin1String("newPageAfter")).toBool();
        band.underPageHeader = b.value(QLatin1String("underPageHeader")).toBool();
        band.when = readWhen(b, where);
        for (const QJsonValue& v : b.value(QLatin1String("items")).toArray())
            band.items << readItem(v.toObject(), where, totalsAllowed, runningAllowed);
        return band;
    }

    TemplateItem readItem(const QJsonObject& o, const QString& where, bool totalsAllowed, bool runningAllowed)
    {
        TemplateItem it;
        const QString type = o.value(QLatin1String("type")).toString();
        it.x = o.value(QLatin1String("x")).toDouble();
        it.y = o.value(QLatin1String("y")).toDouble();
        it.w = o.value(QLatin1String("w")).toDouble();
        it.h = o.value(QLatin1String("h")).toDouble();
        it.text = o.value(QLatin1String("text")).toString();
        it.textZh = o.value(QLatin1String("zh")).toString();
        it.fontSize = o.value(QLatin1String("size")).toDouble(0);
        it.bold = o.value(QLatin1String("bold")).toBool();
        it.italic = o.value(QLatin1String("italic")).toBool();
        it.wrap = o.value(QLatin1String("wrap")).toBool();
        it.lineWidth = o.value(QLatin1String("lineWidth")).toDouble(0.3);
        it.canGrow = o.value(QLatin1String("grow")).toBool(true);
        it.when = readWhen(o, where);
        const QString align = o.value(QLatin1String("align")).toString(QStringLiteral("left"));
        if (align == QLatin1String("left")) it.align = ItemAlign::Left;
        else if (align == QLatin1String("center")) it.align = ItemAlign::Center;
        else if (align == QLatin1String("right")) it.align = ItemAlign::Right;
        else bad(QStringLiteral("the alignment \"%1\" is not known").arg(align));
        if (o.contains(QLatin1String("format"))) {
            it.form = formOf(o.value(QLatin1String("format")).toString());
            it.formGiven = true;
        }
        if (type == QLatin1String("text")) {
            it.kind = ItemKind::Text;
        } else if (type == QLatin1String("field")) {
            it.kind = ItemKind::Field;
            if (o.contains(QLatin1String("fields"))) {
                for (const QJsonValue& f : o.value(QLatin1String("fields")).toArray()) it.fields << f.toString();
            } else {
                it.fields << o.value(QLatin1String("field")).toString();
            }
            if (it.fields.isEmpty()) bad(QStringLiteral("a field item of the %1 names no field").arg(where));
            for (const QString& f : it.fields) {
                const TemplateField* fd = t_.field(f);
                if (!fd) bad(QStringLiteral("the %1 shows the field %2, which is not declared").arg(where, f));
                if (!fd->selected) bad(QStringLiteral("the %1 shows the field %2, which is for selection only").arg(where, f));
                if (it.fields.size() > 1 && fd->type != FieldType::Money && fd->type != FieldType::Number)
                    bad(QStringLiteral("the %1 adds the field %2, which is not a number").arg(where, f));
            }
            if (!it.formGiven) it.form = it.fields.size() > 1 ? DisplayForm::Money : defaultFormFor(t_.field(it.fields[0])->type);
        } else if (type == QLatin1String("param")) {
            it.kind = ItemKind::Param;
            it.param = o.value(QLatin1String("param")).toString();
            bool found = false;
            for (const ParamDef& d : t_.parameters) found = found || d.name.compare(it.param, Qt::CaseInsensitive) == 0;
            if (!found) bad(QStringLiteral("the %1 shows the parameter %2, which is not declared").arg(where, it.param));
        } else if (type == QLatin1String("total")) {
            it.kind = ItemKind::Total;
            it.running = o.value(QLatin1String("running")).toBool();
            if (it.running ? !runningAllowed : !totalsAllowed)
                bad(QString::fromLatin1(it.running ? "the %1 cannot hold a running total" : "the %1 cannot hold a total").arg(where));
            it.fields << o.value(QLatin1String("field")).toString();
            it.func = o.value(QLatin1String("func")).toString(QStringLiteral("sum"));
            it.absolute = o.value(QLatin1String("abs")).toBool();
            const TemplateField* fd = t_.field(it.fields[0]);
            if (!fd) bad(QStringLiteral("the %1 totals the field %2, which is not declared").arg(where, it.fields[0]));
            if (!fd->selected) bad(QStringLiteral("the %1 totals the field %2, which is for selection only").arg(where, it.fields[0]));
            if (it.func == QLatin1String("sum")) {
                if (fd->type != FieldType::Money && fd->type != FieldType::Number)
                    bad(QStringLiteral("the %1 adds the field %2, which is not a number").arg(where, it.fields[0]));
                if (!it.formGiven) it.form = fd->type == FieldType::Money ? DisplayForm::Money : DisplayForm::Count;
            } else if (it.func == QLatin1String("count")) {
                if (!it.formGiven) it.form = DisplayForm::Count;
            } else {
                bad(QStringLiteral("the total function \"%1\" is not known").arg(it.func));
            }
        } else if (type == QLatin1String("special")) {
            it.kind = ItemKind::Special;
            it.special = o.value(QLatin1String("value")).toString();
            static const QStringList known = {QStringLiteral("page"), QStringLiteral("pages"), QStringLiteral("pageOfPages"),
                                              QStringLiteral("printDate"), QStringLiteral("printDateTime"), QStringLiteral("title"),
                                              QStringLiteral("reportTitle"), QStringLiteral("companyName")};
            if (!known.contains(it.special)) bad(QStringLiteral("the special value \"%1\" is not known").arg(it.special));
        } else if (type == QLatin1String("line")) {
            it.kind = ItemKind::Line;
        } else if (type == QLatin1String("box")) {
            it.kind = ItemKind::Box;
        } else if (type == QLatin1String("picture")) {
            it.kind = ItemKind::Picture;
            if (o.contains(QLatin1String("field"))) {
                // The picture stored in the record (a photo column).
                const QString f = o.value(QLatin1String("field")).toString();
                const TemplateField* fd = t_.field(f);
                if (!fd || !fd->plain() || !fd->selected)
                    bad(QStringLiteral("the picture of the %1 shows the field %2, which is not a stored field").arg(where, f));
                it.fields << f;
            } else {
                it.path = o.value(QLatin1String("path")).toString();
                if (it.path.isEmpty() || it.path.contains(QLatin1String("..")) || QDir::isAbsolutePath(it.path))
                    bad(QStringLiteral("a picture of the %1 needs a path below the program folder").arg(where));
            }
        } else {
            bad(QStringLiteral("the item type \"%1\" in the %2 is not known").arg(type, where));
        }
        return it;
    }

    ReportTemplate& t_;
};

QString findFile(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    if (!dir.exists()) return QString();
    if (QFileInfo::exists(dir.filePath(fileName))) return dir.filePath(fileName);
    for (const QString& f : dir.entryList(QDir::Files))
        if (f.compare(fileName, Qt::CaseInsensitive) == 0) return dir.filePath(f);
    return QString();
}


// ---- Shared parts: bases and column lists, resolved on the JSON before it is read ----

QJsonArray mergeByKey(const QJsonArray& base, const QJsonArray& over, const QString& key)
{
    QJsonArray out = base;
    for (const QJsonValue& v : over) {
        const QString k = v.toObject().value(key).toString();
        bool replaced = false;
        for (int i = 0; i < out.size() && !k.isEmpty(); ++i)
            if (out[i].toObject().value(key).toString().compare(k, Qt::CaseInsensitive) == 0) {
                out[i] = v;
                replaced = true;
                break;
            }
        if (!replaced) out.append(v);
    }
    return out;
}

QJsonObject mergeObjects(QJsonObject base, const QJsonObject& over)
{
    for (auto it = over.begin(); it != over.end(); ++it) base.insert(it.key(), it.value());
    return base;
}

QJsonObject mergeTemplate(const QJsonObject& base, const QJsonObject& over)
{
    QJsonObject out = base;
    out.remove(QLatin1String("extends"));
    for (auto it = over.begin(); it != over.end(); ++it) {
        const QString k = it.key();
        if (k == QLatin1String("extends")) continue;
        if (k == QLatin1String("page") || k == QLatin1String("font") || k == QLatin1String("bands")) {
            out.insert(k, mergeObjects(base.value(k).toObject(), it.value().toObject()));
        } else if (k == QLatin1String("data")) {
            QJsonObject d = base.value(k).toObject();
            const QJsonObject o = it.value().toObject();
            for (auto dit = o.begin(); dit != o.end(); ++dit) {
                // A file that starts from another table joins its way to the base's tables first.
                if (dit.key() == QLatin1String("joins") && o.contains(QLatin1String("from"))) {
                    QJsonArray joins = dit.value().toArray();
                    for (const QJsonValue& b : d.value(QLatin1String("joins")).toArray()) {
                        bool given = false;
                        for (const QJsonValue& c : dit.value().toArray())
                            given = given || c.toObject().value(QLatin1String("alias")).toString().compare(b.toObject().value(QLatin1String("alias")).toString(), Qt::CaseInsensitive) == 0;
                        if (!given) joins.append(b);
                    }
                    d.insert(dit.key(), joins);
                }
                else if (dit.key() == QLatin1String("joins")) d.insert(dit.key(), mergeByKey(d.value(dit.key()).toArray(), dit.value().toArray(), QStringLiteral("alias")));
                else if (dit.key() == QLatin1String("fields")) d.insert(dit.key(), mergeByKey(d.value(dit.key()).toArray(), dit.value().toArray(), QStringLiteral("name")));
                else d.insert(dit.key(), dit.value());
            }
            out.insert(k, d);
        } else if (k == QLatin1String("parameters")) {
            out.insert(k, mergeByKey(base.value(k).toArray(), it.value().toArray(), QStringLiteral("name")));
        } else if (k == QLatin1String("groups")) {
            out.insert(k, mergeByKey(base.value(k).toArray(), it.value().toArray(), QStringLiteral("field")));
        } else {
            out.insert(k, it.value());
        }
    }
    return out;
}

// owner: the name of the file that names the first base.
QJsonObject resolveBases(QJsonObject o, const QStringList& folders, QString owner)
{
    for (int depth = 0; o.contains(QLatin1String("extends")); ++depth) {
        if (depth >= 6) bad(QStringLiteral("its bases extend one another too deeply"));
        const QString name = o.value(QLatin1String("extends")).toString();
        if (!name.contains(QRegularExpression(QStringLiteral("^[A-Za-z0-9_ -]+$"))))
            bad(QStringLiteral("the base \"%1\" is not a plain name").arg(name));
        QString path;
        for (const QString& f : folders) {
            path = findFile(f, name + QStringLiteral(".base.json"));
            if (!path.isEmpty()) break;
        }
        if (path.isEmpty()) throw MissingBase{name + QStringLiteral(".base.json"), owner};
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) bad(QStringLiteral("its base %1 cannot be opened").arg(path));
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &pe);
        if (pe.error != QJsonParseError::NoError || !doc.isObject())
            bad(QStringLiteral("its base %1 cannot be read: %2 at offset %3").arg(path, pe.errorString(), QString::number(pe.offset)));
        const QJsonObject base = doc.object();
        QJsonObject merged = mergeTemplate(base, o);
        if (base.contains(QLatin1String("extends"))) merged.insert(QStringLiteral("extends"), base.value(QLatin1String("extends")));
        o = merged;
        owner = QFileInfo(path).fileName();
    }
    return o;
}

double contentWidthOf(const QJsonObject& o)
{
    const QJsonObject page = o.value(QLatin1String("page")).toObject();
    ReportTemplate probe;
    probe.pageSize = page.value(QLatin1String("size")).toString(probe.pageSize);
    probe.landscape = page.value(QLatin1String("orientation")).toString() == QLatin1String("landscape");
    double left = probe.marginLeft, right = probe.marginRight;
    const QJsonArray m = page.value(QLatin1String("margins")).toArray();
    if (m.size() == 4) { left = m[0].toDouble(); right = m[2].toDouble(); }
    return probe.pageSizeMm().width() - left - right;
}

QJsonObject placeItems(QJsonObject band, double width)
{
    QJsonArray items = band.value(QLatin1String("items")).toArray();
    for (int i = 0; i < items.size(); ++i) {
        QJsonObject it = items[i].toObject();
        if (it.contains(QLatin1String("inset"))) {
            const double inset = it.value(QLatin1String("inset")).toDouble();
            it.insert(QStringLiteral("x"), inset);
            it.insert(QStringLiteral("w"), width - 2 * inset);
            it.remove(QStringLiteral("inset"));
        }
        if (it.value(QLatin1String("w")).toString() == QLatin1String("page")) it.insert(QStringLiteral("w"), width - it.value(QLatin1String("x")).toDouble());
        if (it.value(QLatin1String("anchor")).toString() == QLatin1String("right")) {
            it.insert(QStringLiteral("x"), width - it.value(QLatin1String("x")).toDouble() - it.value(QLatin1String("w")).toDouble());
            it.remove(QStringLiteral("anchor"));
        }
        items[i] = it;
    }
    band.insert(QStringLiteral("items"), items);
    return band;
}

QJsonObject expandColumns(QJsonObject o)
{
    const double width = contentWidthOf(o);
    const QJsonArray columns = o.value(QLatin1String("columns")).toArray();
    const QJsonObject layout = o.value(QLatin1String("columnLayout")).toObject();
    const double rowHeight = layout.value(QLatin1String("rowHeight")).toDouble(5);
    QHash<QString, QString> typeOf;
    for (const QJsonValue& v : o.value(QLatin1String("data")).toObject().value(QLatin1String("fields")).toArray())
        typeOf.insert(v.toObject().value(QLatin1String("name")).toString().toLower(), v.toObject().value(QLatin1String("type")).toString(QStringLiteral("text")));

    QJsonArray captions, values, totals;
    double x = 0;
    for (const QJsonValue& v : columns) {
        const QJsonObject c = v.toObject();
        const double width0 = c.value(QLatin1String("w")).toDouble();
        if (width0 <= 0) bad(QStringLiteral("a column has no width"));
        // Texts keep a little space from the next column.
        const double pad = 0.8, w = width0 - 2 * pad;
        x += pad;
        const QString field = c.contains(QLatin1String("fields")) ? c.value(QLatin1String("fields")).toArray().first().toString()
                                                                  : c.value(QLatin1String("field")).toString();
        const QString type = typeOf.value(field.toLower());
        const bool numeric = type == QLatin1String("money") || type == QLatin1String("number") || c.contains(QLatin1String("fields"));
        const QString align = c.value(QLatin1String("align")).toString(numeric ? QStringLiteral("right") : QStringLiteral("left"));
        QJsonObject cap{{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), c.value(QLatin1String("caption")).toString()},
                        {QStringLiteral("x"), x}, {QStringLiteral("w"), w}, {QStringLiteral("h"), 6}, {QStringLiteral("bold"), true},
                        {QStringLiteral("align"), align}};
        if (c.contains(QLatin1String("zh"))) cap.insert(QStringLiteral("zh"), c.value(QLatin1String("zh")));
        captions.append(cap);
        if (!field.isEmpty()) {
            QJsonObject val{{QStringLiteral("type"), QStringLiteral("field")}, {QStringLiteral("x"), x}, {QStringLiteral("y"), 0},
                            {QStringLiteral("w"), w}, {QStringLiteral("h"), rowHeight}, {QStringLiteral("align"), align}};
            if (c.contains(QLatin1String("fields"))) val.insert(QStringLiteral("fields"), c.value(QLatin1String("fields")));
            else val.insert(QStringLiteral("field"), field);
            for (const char* k : {"format", "size", "wrap", "bold"})
                if (c.contains(QLatin1String(k))) val.insert(QLatin1String(k), c.value(QLatin1String(k)));
            values.append(val);
            const QString total = c.value(QLatin1String("total")).toString();
            if (!total.isEmpty())
                totals.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("total")}, {QStringLiteral("func"), total},
                                          {QStringLiteral("field"), field}, {QStringLiteral("x"), x}, {QStringLiteral("w"), w},
                                          {QStringLiteral("h"), 5}, {QStringLiteral("bold"), true}, {QStringLiteral("align"), align}});
        }
        x += w + pad;
    }
    if (x > width + 0.001)
        bad(QStringLiteral("the columns are %1 mm wide, wider than the page's %2 mm").arg(QString::number(x), QString::number(width)));

    auto fill = [&](QJsonObject band) {
        auto add = [&band](const QJsonArray& extra, double y) {
            QJsonArray items = band.value(QLatin1String("items")).toArray();
            for (const QJsonValue& e : extra) {
                QJsonObject it = e.toObject();
                it.insert(QStringLiteral("y"), y);
                items.append(it);
            }
            band.insert(QStringLiteral("items"), items);
        };
        if (band.value(QLatin1String("columnCaptions")).toBool()) add(captions, band.value(QLatin1String("captionY")).toDouble(1));
        if (band.value(QLatin1String("columnTotals")).toBool()) add(totals, band.value(QLatin1String("totalsY")).toDouble(1.5));
        if (band.value(QLatin1String("columnValues")).toBool()) add(values, 0);
        return placeItems(band, width);
    };
    QJsonObject bands = o.value(QLatin1String("bands")).toObject();
    if (!columns.isEmpty() && !bands.contains(QLatin1String("detail")))
        bands.insert(QStringLiteral("detail"), QJsonObject{{QStringLiteral("height"), rowHeight}, {QStringLiteral("columnValues"), true}});
    for (const QString& k : bands.keys()) bands.insert(k, fill(bands.value(k).toObject()));
    o.insert(QStringLiteral("bands"), bands);
    QJsonArray groups = o.value(QLatin1String("groups")).toArray();
    for (int i = 0; i < groups.size(); ++i) {
        QJsonObject g = groups[i].toObject();
        for (const char* k : {"header", "footer"})
            if (g.contains(QLatin1String(k))) g.insert(QLatin1String(k), fill(g.value(QLatin1String(k)).toObject()));
        groups[i] = g;
    }
    o.insert(QStringLiteral("groups"), groups);
    return o;
}

} // namespace

const TemplateField* ReportTemplate::field(const QString& name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : &fields[i];
}

int ReportTemplate::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QSizeF ReportTemplate::pageSizeMm() const
{
    QSizeF s(210, 297);
    if (pageSize == QLatin1String("A5")) s = QSizeF(148, 210);
    else if (pageSize == QLatin1String("Letter")) s = QSizeF(215.9, 279.4);
    return landscape ? s.transposed() : s;
}

QString ReportKeyOf(const QString& reportFile)
{
    QString s = reportFile.trimmed();
    const int cut = std::max(s.lastIndexOf(QLatin1Char('\\')), s.lastIndexOf(QLatin1Char('/')));
    return cut >= 0 ? s.mid(cut + 1) : s;
}

QString TemplateFileNameFor(const QString& reportFile)
{
    QString key = ReportKeyOf(reportFile);
    if (key.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive)) key.chop(4);
    return key + QStringLiteral(".json");
}

namespace {
// ParseReportTemplate; owner names the template in the message of a missing base.
bool parseTemplate(const QByteArray& json, const QString& sourceName, const QString& owner, ReportTemplate* out, QString* error,
                   const QStringList& baseFolders)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error) *error = QStringLiteral("The report template %1 cannot be read: %2 at offset %3.").arg(sourceName, pe.errorString(), QString::number(pe.offset));
        return false;
    }
    ReportTemplate t;
    t.sourceFile = sourceName;
    try {
        Reader(t).read(expandColumns(resolveBases(doc.object(), baseFolders, owner)));
    } catch (const MissingBase& m) {
        if (error) *error = QStringLiteral("There is no report template for %1 (the base of %2).").arg(m.file, m.of);
        return false;
    } catch (const LoadError& e) {
        if (error) *error = QStringLiteral("The report template %1 cannot be used: %2.").arg(sourceName, e.text);
        return false;
    }
    if (out) *out = t;
    return true;
}
}

bool ParseReportTemplate(const QByteArray& json, const QString& sourceName, ReportTemplate* out, QString* error,
                         const QStringList& baseFolders)
{
    return parseTemplate(json, sourceName, QFileInfo(sourceName).fileName(), out, error, baseFolders);
}

bool LoadReportTemplate(const QStringList& folders, const QString& reportFile, ReportTemplate* out, QString* error)
{
    const QString key = ReportKeyOf(reportFile);
    if (key.isEmpty()) {
        if (error) *error = QStringLiteral("No report file is set.");
        return false;
    }
    QString wanted = key;
    bool chinese = false;
    QString answeredAs = key;
    for (int depth = 0; depth < 4; ++depth) {
        const QString fileName = TemplateFileNameFor(wanted);
        QString path;
        for (const QString& f : folders) {
            path = findFile(f, fileName);
            if (!path.isEmpty()) break;
        }
        if (path.isEmpty()) {
            if (error) *error = wanted == key ? QStringLiteral("There is no report template for %1.").arg(key)
                                              : QStringLiteral("There is no report template for %1 (the base of %2).").arg(wanted, key);
            return false;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error) *error = QStringLiteral("The report template %1 cannot be opened: %2.").arg(path, file.errorString());
            return false;
        }
        const QByteArray bytes = file.readAll();
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
        if (doc.isObject() && doc.object().contains(QLatin1String("variantOf"))) {
            const QJsonObject v = doc.object();
            const QString lang = v.value(QLatin1String("language")).toString();
            if (lang == QLatin1String("zh")) chinese = true;
            else if (!lang.isEmpty() && lang != QLatin1String("en")) {
                if (error) *error = QStringLiteral("The report template %1 cannot be used: the language \"%2\" is not known.").arg(path, lang);
                return false;
            }
            wanted = ReportKeyOf(v.value(QLatin1String("variantOf")).toString());
            continue;
        }
        ReportTemplate t;
        if (!parseTemplate(bytes, path, wanted, &t, error, folders)) return false;
        t.chinese = t.chinese || chinese;
        t.reportName = answeredAs;
        if (out) *out = t;
        return true;
    }
    if (error) *error = QStringLiteral("The report template of %1 names variants of variants too deeply.").arg(key);
    return false;
}
