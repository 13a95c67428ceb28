/*
 * Turns "name;value;flag" texts into typed values keyed by lower-case parameter name.
 * ResolveParameters splits the slots first, then picks one text per definition (by name, by
 * pattern or the default) and has TypeParameterValue convert it. The first error ends the work,
 * and out is written only on success.
 */
#include "reports/engine/params.h"
#include "core/dates.h"
#include <QRegularExpression>
#include <cmath>

std::optional<ParsedSlot> ParseParameterSlot(const QString& slot, QString* error)
{
    if (slot.isEmpty()) return std::nullopt;
    const int first = slot.indexOf(QLatin1Char(';'));
    const int last = slot.lastIndexOf(QLatin1Char(';'));
    // The outer two semicolons bound the value, so it may hold more: "Note;a;b;True" gives the
    // name "Note" and the value "a;b".
    if (first <= 0 || last == first) {
        if (error) *error = QStringLiteral("The report parameter \"%1\" is not in the form name;value;True.").arg(slot);
        return std::nullopt;
    }
    const QString flag = slot.mid(last + 1).trimmed();
    if (flag.compare(QLatin1String("True"), Qt::CaseInsensitive) != 0 && flag.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0) {
        if (error) *error = QStringLiteral("The report parameter \"%1\" is not in the form name;value;True.").arg(slot);
        return std::nullopt;
    }
    ParsedSlot p;
    p.name = slot.left(first).trimmed();
    // The value keeps its blanks because a text parameter takes it unchanged; numbers and dates
    // are trimmed when typed.
    p.value = slot.mid(first + 1, last - first - 1);
    // A name of blanks alone passes the position check above and is caught here after trimming.
    if (p.name.isEmpty()) {
        if (error) *error = QStringLiteral("The report parameter \"%1\" has no name.").arg(slot);
        return std::nullopt;
    }
    return p;
}

bool TypeParameterValue(const ParamDef& def, const QString& value, ParamValue* out, QString* error)
{
    ParamValue v;
    v.type = def.type;
    v.text = value;
    const QString t = value.trimmed();
    switch (def.type) {
    case ParamType::Text:
        v.value = value;
        break;
    case ParamType::Number: {
        // A blank number or date succeeds with a null QVariant, so callers must test for null.
        if (t.isEmpty()) break;
        // Rates and amounts as given, every decimal kept; thousands separators allowed.
        static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)"));
        QString digits = t;
        digits.remove(QLatin1Char(','));
        bool ok = false;
        const double d = number.match(digits).hasMatch() ? digits.toDouble(&ok) : 0.0;
        if (!ok || !std::isfinite(d)) {
            if (error) *error = QStringLiteral("The report parameter %1 takes a number, not \"%2\".").arg(def.name, value);
            return false;
        }
        v.value = d;
        break;
    }
    case ParamType::Date: {
        if (t.isEmpty()) break;
        static const QRegularExpression call(QStringLiteral(R"(^date\s*\(\s*(\d{1,4})\s*,\s*(\d{1,2})\s*,\s*(\d{1,2})\s*\)$)"),
                                             QRegularExpression::CaseInsensitiveOption);
        const auto m = call.match(t);
        QDate d;
        if (m.hasMatch()) d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        else if (const auto p = ParseDate(t)) d = *p;
        // Also catches impossible calendar days: date(2023,2,30) matches the pattern but makes an
        // invalid QDate.
        if (!d.isValid()) {
            if (error) *error = QStringLiteral("The report parameter %1 takes a date, not \"%2\".").arg(def.name, value);
            return false;
        }
        v.value = d;
        break;
    }
    }
    if (out) *out = v;
    return true;
}

bool ResolveParameters(const std::vector<ParamDef>& defs, const QStringList& slotTexts,
                       QMap<QString, ParamValue>* out, QString* error)
{
    QMap<QString, QString> given; // lower-case name -> value
    QStringList names;            // the slots' names, in slot order, each once
    for (const QString& s : slotTexts) {
        QString err;
        const auto p = ParseParameterSlot(s, &err);
        if (!p) {
            // An empty err means an unused slot, which is skipped; only a malformed one stops the
            // report.
            if (!err.isEmpty()) {
                if (error) *error = err;
                return false;
            }
            continue;
        }
        // A repeated name keeps its first place in names but takes the last value, so pattern
        // indexes do not shift.
        if (!given.contains(p->name.toLower())) names << p->name;
        given.insert(p->name.toLower(), p->value);
    }
    QMap<QString, ParamValue> result;
    for (const ParamDef& d : defs) {
        QString value = d.defaultValue;
        if (d.match.isEmpty()) {
            const auto it = given.constFind(d.name.toLower());
            if (it != given.constEnd()) value = *it;
        } else {
            const QRegularExpression re(d.match, QRegularExpression::CaseInsensitiveOption);
            int seen = 0;
            for (const QString& n : names) {
                const QRegularExpressionMatch m = re.match(n);
                // seen counts matching names only. With ^(\d{4})1$ and index 2, the names 20231,
                // 20232, 20241 pick 20241, and captureName yields "2024".
                if (!m.hasMatch() || ++seen != d.matchIndex) continue;
                value = d.captureName ? m.captured(1) : given.value(n.toLower());
                break;
            }
        }
        ParamValue v;
        // Defaults are typed too, so one that does not fit fails like a slot's value. defaultToday
        // is not applied here.
        if (!TypeParameterValue(d, value, &v, error)) return false;
        result.insert(d.name.toLower(), v);
    }
    if (out) *out = result;
    return true;
}
