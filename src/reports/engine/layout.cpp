// Pagination: bands placed top to bottom, a new page when the next band does not fit
// above the page footer; page numbers filled in once the number of pages is known.
#include "reports/engine/engine.h"
#include "core/format.h"
#include "core/money.h"
#include <QDir>
#include <QHash>
#include <QFileInfo>

QStringList LaidReport::pageTexts(int page) const
{
    QStringList out;
    if (page < 0 || page >= pages.size()) return out;
    for (const LaidItem& it : pages[page].items)
        if (it.kind == ItemKind::Text && !it.text.isEmpty()) out << it.text;
    return out;
}

namespace {

QString formatValue(const QVariant& v, DisplayForm f)
{
    switch (f) {
    case DisplayForm::Text: return NullToEmpty(v);
    case DisplayForm::Money: return FormatMoney(v);
    case DisplayForm::Date: return FormatDate(v);
    case DisplayForm::DateTime: return FormatDateTime(v);
    case DisplayForm::Count: return FormatCount(v);
    case DisplayForm::Rate: return FormatRate(v);
    }
    return NullToEmpty(v);
}

QString formatSum(Money m, DisplayForm f)
{
    switch (f) {
    case DisplayForm::Count: return FormatCount(QVariant(m.toDouble()));
    case DisplayForm::Rate: return FormatRate(QVariant(m.toDouble()));
    case DisplayForm::Text: return m.toPlain(2);
    default: return m.toDisplay();
    }
}

QString resolvePicture(const QString& folder, const QString& path)
{
    QString rel = path;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/'))) rel.remove(0, 1);
    const QString full = QDir(folder).filePath(rel);
    if (QFileInfo::exists(full)) return full;
    // Names from the old program may differ in case: match each part without regard to it.
    QDir dir(folder);
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        QString match;
        const auto filter = i + 1 == parts.size() ? QDir::Files : QDir::Dirs | QDir::NoDotAndDotDot;
        for (const QString& e : dir.entryList(filter))
            if (e.compare(parts[i], Qt::CaseInsensitive) == 0) { match = e; break; }
        if (match.isEmpty()) return QString();
        if (i + 1 == parts.size()) return dir.filePath(match);
        if (!dir.cd(match)) return QString();
    }
    return QString();
}

class Layouter {
public:
    Layouter(const ReportTemplate& t, const Recordset& rows, const LayoutInput& in) : t_(t), rows_(rows), in_(in)
    {
        const QSizeF size = t.pageSizeMm();
        pageHeight_ = size.height();
        footerTop_ = pageHeight_ - t.marginBottom - (t.pageFooter.present() ? t.pageFooter.height : 0);
        for (int i = 0; i < t.fields.size(); ++i) columnOf_ << (t.fields[i].computed() || !t.fields[i].selected ? -1 : rows.indexOf(ReportTemplate::columnAlias(i)));
        for (const TemplateGroup& g : t.groups) groupCols_ << columnOf_[t.fieldIndex(g.field)];
        out_.reportName = t.reportName;
        out_.title = t.displayTitle();
        out_.windowTitle = in.windowTitle;
        out_.pageSize = t.pageSize;
        out_.landscape = t.landscape;
        out_.pageSizeMm = size;
        out_.fontFamily = t.fontFamily;
        out_.recordCount = rows.rowCount();
    }

    LaidReport run()
    {
        // Page one: the report header, then the page header.
        out_.pages.push_back(LaidPage{});
        y_ = t_.marginTop;
        if (t_.reportHeader.present()) {
            emitBand(t_.reportHeader, y_, Scope{0, int(rows_.rowCount())}, -1);
            y_ += t_.reportHeader.height;
            if (t_.reportHeader.newPageAfter) pendingBreak_ = true;
        }
        if (pendingBreak_) {
            newPage();
            pendingBreak_ = false;
        } else {
            pageHeader();
        }
        const int n = rows_.rowCount();
        QVector<int> groupStart(groupCols_.size(), 0);
        for (int r = 0; r < n; ++r) {
            // The outermost group whose value changes at this row; every inner one changes too.
            int changed = groupCols_.size();
            if (r == 0) changed = 0;
            else
                for (int g = 0; g < groupCols_.size(); ++g)
                    if (key(r, g) != key(r - 1, g)) { changed = g; break; }
            if (r > 0)
                for (int g = int(groupCols_.size()) - 1; g >= changed; --g)
                    place(t_.groups[g].footer, Scope{groupStart[g], r}, r - 1);
            for (int g = changed; g < groupCols_.size(); ++g) {
                groupStart[g] = r;
                // A group header stays with the group's first record.
                place(t_.groups[g].header, Scope{r, groupEnd(r, g)}, r, keepWith(g));
            }
            // Running totals in the detail band add from the innermost group's first record.
            place(t_.detail, Scope{groupStart.isEmpty() ? 0 : groupStart.last(), r + 1}, r);
        }
        if (n > 0)
            for (int g = int(groupCols_.size()) - 1; g >= 0; --g)
                place(t_.groups[g].footer, Scope{groupStart[g], n}, n - 1);
        pendingBreak_ = false;
        place(t_.reportFooter, Scope{0, n}, n > 0 ? n - 1 : -1);
        finish();
        return out_;
    }

private:
    struct Scope {
        int from, to; // rows [from, to) that totals cover
    };

    QString key(int row, int g) const
    {
        if (t_.groups[g].byMonth) {
            const auto d = rows_.date(row, rows_.columns().at(groupCols_[g]));
            return d ? d->toString(QStringLiteral("yyyyMM")) : QString();
        }
        return rows_.text(row, groupCols_[g]);
    }

    int groupEnd(int row, int g) const
    {
        int r = row + 1;
        for (; r < rows_.rowCount(); ++r) {
            bool same = true;
            for (int k = 0; k <= g && same; ++k) same = key(r, k) == key(row, k);
            if (!same) break;
        }
        return r;
    }

    QString text(const TemplateItem& it) const { return t_.chinese && !it.textZh.isEmpty() ? it.textZh : it.text; }

    // A field's value in a record; a computed one as its exact amount.
    QVariant value(int row, int field) const
    {
        if (!t_.fields[field].computed()) return rows_.value(row, columnOf_[field]);
        return QVariant(amount(row, field).toSql());
    }

    Money amount(int row, int field) const
    {
        const TemplateField& f = t_.fields[field];
        if (!f.computed()) return Money::fromVariant(rows_.value(row, columnOf_[field]));
        Money m;
        for (const FieldTerm& term : f.terms) {
            if (term.subtract) m -= amount(row, term.field);
            else m += amount(row, term.field);
        }
        return m;
    }

    // Sums and non-null counts of a field over the first n records, for totals of any range.
    struct Prefix {
        QVector<Money> sums;
        QVector<int> counts;
    };
    const Prefix& prefix(int field)
    {
        auto it = prefix_.find(field);
        if (it != prefix_.end()) return *it;
        const bool numeric = t_.fields[field].type == FieldType::Money || t_.fields[field].type == FieldType::Number;
        Prefix p;
        const int n = rows_.rowCount();
        p.sums.resize(n + 1);
        p.counts.resize(n + 1);
        for (int r = 0; r < n; ++r) {
            p.sums[r + 1] = numeric ? p.sums[r] + amount(r, field) : p.sums[r];
            p.counts[r + 1] = p.counts[r] + (value(r, field).isNull() ? 0 : 1);
        }
        return *prefix_.insert(field, p);
    }

    void newPage()
    {
        out_.pages.push_back(LaidPage{});
        y_ = t_.marginTop;
        pageHeader();
    }

    void pageHeader()
    {
        if (t_.pageHeader.present()) {
            emitBand(t_.pageHeader, y_, Scope{0, 0}, -1);
            y_ += t_.pageHeader.height;
        }
        bodyTop_ = y_;
    }

    // Height of the bands that follow group g's header before its first record.
    double keepWith(int g) const
    {
        double h = 0;
        for (int k = g + 1; k < t_.groups.size(); ++k) h += t_.groups[k].header.height;
        return h + t_.detail.height;
    }

    void place(const TemplateBand& b, Scope scope, int row, double keepWithNext = 0)
    {
        if (!b.present()) return;
        if (pendingBreak_ || (y_ + b.height + keepWithNext > footerTop_ + 0.001 && y_ > bodyTop_ + 0.001)) newPage();
        pendingBreak_ = false;
        emitBand(b, y_, scope, row);
        y_ += b.height;
        if (b.newPageAfter) pendingBreak_ = true;
    }

    void emitBand(const TemplateBand& b, double top, Scope scope, int row, LaidPage* target = nullptr)
    {
        LaidPage& page = target ? *target : out_.pages.back();
        for (const TemplateItem& it : b.items) {
            LaidItem li;
            li.kind = ItemKind::Text;
            li.rect = QRectF(t_.marginLeft + it.x, top + it.y, it.w, it.h);
            li.fontSize = it.fontSize > 0 ? it.fontSize : t_.fontSize;
            li.bold = it.bold;
            li.italic = it.italic;
            li.wrap = it.wrap;
            li.align = it.align;
            li.lineWidth = it.lineWidth;
            switch (it.kind) {
            case ItemKind::Text:
                li.text = text(it);
                break;
            case ItemKind::Field:
                if (row < 0) continue;
                if (it.fields.size() == 1) {
                    li.text = formatValue(value(row, t_.fieldIndex(it.fields[0])), it.form);
                } else {
                    Money sum;
                    for (const QString& f : it.fields) sum += amount(row, t_.fieldIndex(f));
                    li.text = formatSum(sum, it.form);
                }
                break;
            case ItemKind::Param: {
                const ParamValue pv = in_.params.value(it.param.toLower());
                if (pv.value.isNull()) li.text = QString();
                else if (pv.type == ParamType::Date) li.text = FormatDate(pv.value);
                else if (it.formGiven) li.text = formatValue(pv.value, it.form);
                else li.text = pv.text;
                break;
            }
            case ItemKind::Total: {
                const int field = t_.fieldIndex(it.fields[0]);
                const Prefix& p = prefix(field);
                if (it.func == QLatin1String("count")) li.text = QString::number(p.counts[scope.to] - p.counts[scope.from]);
                else li.text = formatSum(p.sums[scope.to] - p.sums[scope.from], it.form);
                break;
            }
            case ItemKind::Special:
                if (it.special == QLatin1String("page")) li.pagePattern = QStringLiteral("%1");
                else if (it.special == QLatin1String("pages")) li.pagePattern = QStringLiteral("%2");
                else if (it.special == QLatin1String("pageOfPages")) {
                    const QString p = text(it);
                    li.pagePattern = p.contains(QLatin1String("%1")) ? p : QStringLiteral("Page %1 of %2");
                } else if (it.special == QLatin1String("printDate")) li.text = FormatDate(in_.printedAt);
                else if (it.special == QLatin1String("printDateTime")) li.text = FormatDateTime(in_.printedAt);
                else if (it.special == QLatin1String("title")) li.text = in_.windowTitle;
                else if (it.special == QLatin1String("reportTitle")) li.text = t_.displayTitle();
                else if (it.special == QLatin1String("companyName")) li.text = in_.companyName;
                break;
            case ItemKind::Line:
            case ItemKind::Box:
                li.kind = it.kind;
                break;
            case ItemKind::Picture:
                li.kind = ItemKind::Picture;
                if (!it.fields.isEmpty()) {
                    if (row < 0) continue;
                    li.imageData = value(row, t_.fieldIndex(it.fields[0])).toByteArray();
                } else {
                    li.imagePath = resolvePicture(in_.programFolder, it.path);
                }
                break;
            }
            page.items << li;
        }
    }

    void finish()
    {
        const int total = int(out_.pages.size());
        for (int p = 0; p < total; ++p) {
            if (t_.pageFooter.present()) emitBand(t_.pageFooter, footerTop_, Scope{0, 0}, -1, &out_.pages[p]);
            for (LaidItem& li : out_.pages[p].items)
                if (!li.pagePattern.isEmpty()) {
                    QString s = li.pagePattern;
                    s.replace(QLatin1String("%1"), QString::number(p + 1));
                    s.replace(QLatin1String("%2"), QString::number(total));
                    li.text = s;
                }
        }
    }

    const ReportTemplate& t_;
    const Recordset& rows_;
    const LayoutInput& in_;
    QVector<int> columnOf_;   // by field: its column in the rows, -1 when computed
    QVector<int> groupCols_;
    QHash<int, Prefix> prefix_;
    LaidReport out_;
    double y_ = 0, bodyTop_ = 0, pageHeight_ = 0, footerTop_ = 0;
    bool pendingBreak_ = false;
};

} // namespace

LaidReport LayoutReport(const ReportTemplate& t, const Recordset& rows, const LayoutInput& in)
{
    return Layouter(t, rows, in).run();
}
