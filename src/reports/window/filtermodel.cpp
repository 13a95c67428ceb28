/*
 * Holds the report window's filter choices and turns them into a selection formula with a matching
 * readable caption. LoadFilterModel fills the available values per category from a set-up, MoveOne
 * and MoveAll shift values between the available and selected lists, and BuildSelectionFormula
 * reads the selected lists together with the typed codes and dates. The lists share one shape:
 * ListRowCount is the last row index, not a count, and used rows stand first with blanks after
 * them.
 */
#include "reports/window/filtermodel.h"
#include "core/access.h"
#include "core/dates.h"
#include "core/globals.h"
#include "core/lists.h"
#include <QRegularExpression>

namespace {
// Doubles single quotes so that a value such as O'Neil stays inside its quoted literal as O''Neil.
QString literal(const QString& v)
{
    QString t = v;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return t;
}
// Matches by part of the reference, so {LoanMast.CompCode} counts whatever its table. The company
// rule in BuildSelectionFormula depends on this answer.
bool isCompanyField(const QString& ref)
{
    return ref.contains(QStringLiteral(".CompCode}"), Qt::CaseInsensitive)
        || ref.contains(QStringLiteral("{MasterReport.s10}"), Qt::CaseInsensitive)
        || ref.contains(QStringLiteral(".ConmpCode}"), Qt::CaseInsensitive);
}
void fitRows(QVector<QStringList>& t, int rowCount)
{
    for (QStringList& rows : t) {
        while (rows.size() < rowCount + 1) rows << QString();
        while (rows.size() > rowCount + 1) rows.removeLast();
    }
}
} // namespace

FilterModel LoadFilterModel(const ReportSetup* setup, const QString& reportFile)
{
    FilterModel m;
    if (!setup) return m;
    m.CompanyScoped = true;
    m.DateFieldRef = setup->dateFieldFor(reportFile);
    m.CodeFieldRef = setup->codeField;
    m.CodeNumeric = setup->numericCodes;
    // Date and code settings are already in place here, so a set-up without lists still filters by
    // them.
    if (!setup->lists || setup->categories.isEmpty()) return m;
    const int n = int(setup->categories.size());
    m.ListCategoryLast = n - 1;
    m.ListRowCount = setup->rows;
    m.AvailableItems.resize(n);
    m.SelectedItems.resize(n);
    for (int k = 0; k < n; ++k) {
        const ReportCategory& c = setup->categories[k];
        m.ListFieldRefs << c.fieldRef;
        m.ListCaptions << c.caption;
        switch (c.source) {
        case CategorySource::Company:
            // A user who may not choose gets the current company as the sole value on offer.
            if (UserMayChooseCompany())
                FillArrayList(m.AvailableItems, QStringLiteral("CompMast"), QStringLiteral("CompCode"), k, m.ListRowCount);
            else
                SetCategoryValues(m.AvailableItems[k], {CurrentCompCode}, m.ListRowCount);
            break;
        case CategorySource::Table:
            FillArrayList(m.AvailableItems, c.table, c.column, k, m.ListRowCount);
            break;
        case CategorySource::Fixed:
            SetCategoryValues(m.AvailableItems[k], c.values, m.ListRowCount);
            break;
        }
    }
    // Runs after the loop because a later category can raise ListRowCount. If the first list has 2
    // rows and the second brings 5 values, the count becomes 4 and every list is padded to 5 rows.
    fitRows(m.AvailableItems, m.ListRowCount);
    fitRows(m.SelectedItems, m.ListRowCount);
    return m;
}

QStringList CategoryValues(const QStringList& rows)
{
    QStringList out;
    for (const QString& v : rows)
        if (!v.isEmpty()) out << v;
    return out;
}

// Writes the values from the top and blanks the remaining rows; the list itself never shrinks. The
// row count only grows: 3 values with a count of 1 raise it to 2.
void SetCategoryValues(QStringList& rows, const QStringList& values, int& rowCount)
{
    if (values.size() > rowCount + 1) rowCount = int(values.size()) - 1;
    while (rows.size() < values.size()) rows << QString();
    for (int r = 0; r < rows.size(); ++r) rows[r] = r < values.size() ? values[r] : QString();
}

// The position counts non-empty values only, and one out of range changes nothing. With A, B, C
// available, moving position 1 leaves A, C and a blank, and B goes to the end of the selected
// values.
void MoveOne(FilterModel& m, int c, int position, bool toSelected)
{
    if (c < 0 || c >= m.AvailableItems.size()) return;
    QStringList from = CategoryValues(toSelected ? m.AvailableItems[c] : m.SelectedItems[c]);
    QStringList to = CategoryValues(toSelected ? m.SelectedItems[c] : m.AvailableItems[c]);
    if (position < 0 || position >= from.size()) return;
    to << from.takeAt(position);
    // A copy is enough: moving keeps the total of both lists, which fitted within ListRowCount + 1
    // rows when loaded.
    int rows = m.ListRowCount;
    SetCategoryValues(toSelected ? m.AvailableItems[c] : m.SelectedItems[c], from, rows);
    SetCategoryValues(toSelected ? m.SelectedItems[c] : m.AvailableItems[c], to, rows);
}

void MoveAll(FilterModel& m, int c, bool toSelected)
{
    if (c < 0 || c >= m.AvailableItems.size()) return;
    QStringList from = CategoryValues(toSelected ? m.AvailableItems[c] : m.SelectedItems[c]);
    QStringList to = CategoryValues(toSelected ? m.SelectedItems[c] : m.AvailableItems[c]);
    to << from;
    int rows = m.ListRowCount;
    SetCategoryValues(toSelected ? m.AvailableItems[c] : m.SelectedItems[c], {}, rows);
    SetCategoryValues(toSelected ? m.SelectedItems[c] : m.AvailableItems[c], to, rows);
}

bool IsDueDateReport(const QString& f)
{
    return f == QLatin1String("DueDate.rpt") || f == QLatin1String("DueDateC.rpt") || f == QLatin1String("DueDate3.rpt")
        || f == QLatin1String("DueDate3C.rpt");
}

// Gives an empty string when the text is no date. With endOfDay, 17-03-2024 becomes DateTime
// (2024, 3, 17, 23, 59, 59), so an upper bound takes in the whole day.
QString FormulaDateTime(const QString& text, bool endOfDay)
{
    const auto d = ParseDate(text);
    if (!d) return QString();
    return QStringLiteral("DateTime (%1, %2, %3, %4)")
        .arg(d->year())
        .arg(d->month())
        .arg(d->day())
        .arg(endOfDay ? QStringLiteral("23, 59, 59") : QStringLiteral("00, 00, 00"));
}

SelectionOutcome BuildSelectionFormula(const SelectionInput& in)
{
    // Stands in when no model is given; static, so the reference stays valid.
    static const FilterModel none;
    const FilterModel& m = in.model ? *in.model : none;
    SelectionOutcome out;
    QString F, C;
    bool company = false;
    // 1. List categories.
    for (int k = 0; k <= m.ListCategoryLast && k < m.SelectedItems.size(); ++k) {
        const QStringList& rows = m.SelectedItems[k];
        // A blank first row means nothing is selected, since values are packed to the top; the
        // category then sets no condition.
        if (rows.isEmpty() || rows[0].isEmpty()) continue;
        if (!F.isEmpty()) {
            F += QStringLiteral(" and ");
            C += QStringLiteral(" ");
        }
        const QString ref = m.ListFieldRefs.value(k);
        company = company || isCompanyField(ref);
        // Values of one category are joined with "or" inside brackets, and categories with "and".
        // Without the brackets the "and" would bind only to the nearest value.
        F += QStringLiteral(" (") + ref + QStringLiteral(" = '") + literal(rows[0]) + QStringLiteral("' ");
        C += QStringLiteral(" (") + m.ListCaptions.value(k) + QStringLiteral(" - ") + rows[0];
        for (int r = 1; r <= m.ListRowCount && r < rows.size(); ++r) {
            if (rows[r].isEmpty()) break;
            F += QStringLiteral(" or ") + ref + QStringLiteral(" = '") + literal(rows[r]) + QStringLiteral("' ");
            C += QStringLiteral(", ") + rows[r];
        }
        F += QStringLiteral(") ");
        C += QStringLiteral(") ");
    }
    // 2. Code range.
    out.idTo = in.idTo.isEmpty() ? in.idFrom : in.idTo;
    if (!in.idFrom.isEmpty() && !m.CodeFieldRef.isEmpty()) {
        QString K = m.CodeFieldRef + QStringLiteral(" >= '") + literal(in.idFrom) + QStringLiteral("' and ") + m.CodeFieldRef
                  + QStringLiteral(" <= '") + literal(out.idTo) + QStringLiteral("' ");
        if (m.CodeNumeric) {
            // A number field is compared with numbers: 5 to 12 takes 10 in.
            static const QRegularExpression whole(QStringLiteral("^[0-9]{1,18}$"));
            const QString lo = in.idFrom.trimmed(), hi = out.idTo.trimmed();
            if (!whole.match(lo).hasMatch() || !whole.match(hi).hasMatch()) {
                out.error = QStringLiteral("Code From and Code To must be numbers");
                return out;
            }
            K = m.CodeFieldRef + QStringLiteral(" >= ") + QString::number(lo.toLongLong()) + QStringLiteral(" and ") + m.CodeFieldRef
              + QStringLiteral(" <= ") + QString::number(hi.toLongLong()) + QStringLiteral(" ");
        }
        const QString KC = QStringLiteral("From ") + in.idFrom + QStringLiteral(" - ") + out.idTo;
        company = company || isCompanyField(m.CodeFieldRef);
        if (!F.isEmpty()) {
            // Each later part goes in front, so the finished formula and caption read date, codes,
            // lists.
            F = K + QStringLiteral(" and ") + F;
            C = KC + QStringLiteral(" ") + C;
        } else {
            F = K;
            C = KC;
        }
    }
    // 3. Date range; a report without a date field has none.
    if (const QString& ref = m.DateFieldRef; !ref.isEmpty()) {
        QString D, DC;
        // Due-date reports may leave the start empty; they then take everything up to the end
        // date.
        if (IsDueDateReport(in.reportFile) && in.dateFrom.isEmpty()) {
            D = ref + QStringLiteral(" <= ") + FormulaDateTime(in.dateTo, true) + QStringLiteral(" ");
            DC = QStringLiteral("As at ") + in.dateTo;
        } else {
            const QString join = IsDueDateReport(in.reportFile) ? QStringLiteral(" AND ") : QStringLiteral(" and ");
            D = ref + QStringLiteral(" >= ") + FormulaDateTime(in.dateFrom, false) + join + ref + QStringLiteral(" <= ")
              + FormulaDateTime(in.dateTo, true) + QStringLiteral(" ");
            DC = QStringLiteral("From ") + in.dateFrom + QStringLiteral(" to ") + in.dateTo;
        }
        company = company || isCompanyField(ref);
        if (!F.isEmpty()) {
            F = D + QStringLiteral(" and ") + F;
            C = DC + QStringLiteral(" ") + C;
        } else {
            F = D;
            C = DC;
        }
    }
    // 4. Company rule.
    if (!UserSeesAllCompanies(in.userLevel) && m.CompanyScoped && !company) return out;
    out.ok = true;
    out.formula = F;
    out.caption = C;
    return out;
}
