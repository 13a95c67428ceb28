// Pagination: bands placed top to bottom, a new page when the next band does not fit
// above the page footer; page numbers filled in once the number of pages is known.
#include "reports/engine/engine.h"
#include "core/format.h"
#include "core/money.h"
#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {
ReportTextMeasure& measureSlotRef()
{
    static ReportTextMeasure m;
    return m;
}
}

QStringList LaidReport::pageTexts(int page) const
{
    QStringList out;
    if (page < 0 || page >= pages.size()) return out;
    for (const LaidItem& it : pages[page].items)
        if (it.kind == ItemKind::Text && !it.text.isEmpty()) out << it.text;
    return out;
}

void SetReportTextMeasure(ReportTextMeasure m) { measureSlotRef() = std::move(m); }
const ReportTextMeasure& CurrentReportTextMeasure() { return measureSlotRef(); }

namespace {

// Without the fonts: an average glyph of 0.55 em (0.6 em bold), 1.2 em a line.
double estimateWidth(const QString& text, const ReportTextStyle& s)
{
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, double(line.size()) * s.size * (s.bold ? 0.6 : 0.55) * 25.4 / 72.0);
    return widest;
}
double estimateHeight(const QString& text, const ReportTextStyle& s, double width)
{
    const double lineHeight = s.size * 1.2 * 25.4 / 72.0;
    int lines = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const double w = estimateWidth(line, s);
        lines += std::max(1, int(std::ceil(w / std::max(width, 1.0) - 1e-9)));
    }
    return lines * lineHeight;
}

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
            const Built b = build(t_.reportHeader, Scope{0, int(rows_.rowCount())}, -1);
            if (b.shown) {
                put(b, y_, out_.pages.back());
                y_ += b.height;
                if (t_.reportHeader.newPageAfter) pendingBreak_ = true;
            }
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
        // Worked out once a record: bands, totals and other formulas read it again.
        QVector<std::optional<Money>>& kept = computed_[field];
        if (kept.isEmpty()) kept.resize(rows_.rowCount());
        if (row < kept.size() && kept[row]) return *kept[row];
        const FormulaValue v = EvaluateValueFormula(*f.compute, source(row, nullptr));
        const Money m = v.kind == FormulaValue::Number ? Money::fromRaw(v.raw) : Money();
        if (row < kept.size()) kept[row] = m;
        return m;
    }

    // What a formula reads: the record's fields (none without a record), the parameters and,
    // given a scope, the sums over it.
    ValueSource source(int row, const Scope* scope) const
    {
        ValueSource src;
        src.field = [this, row](int field) -> FormulaValue {
            FormulaValue v;
            if (row < 0) return v;
            const TemplateField& f = t_.fields[field];
            if (f.type == FieldType::Date || f.type == FieldType::DateTime) {
                const auto d = rows_.date(row, rows_.columns().at(columnOf_[field]));
                if (d && d->isValid()) {
                    v.kind = FormulaValue::Date;
                    v.date = *d;
                }
                return v;
            }
            v.kind = FormulaValue::Number;
            v.raw = amount(row, field).raw();
            return v;
        };
        src.param = [this](const QString& name) -> FormulaValue {
            FormulaValue v;
            const ParamValue p = in_.params.value(name.toLower());
            if (p.value.isNull()) return v;
            if (p.type == ParamType::Date) {
                v.kind = FormulaValue::Date;
                v.date = p.value.toDate();
            } else if (p.type == ParamType::Number) {
                v.kind = FormulaValue::Number;
                v.raw = Money::fromDouble(p.value.toDouble()).raw();
            }
            return v;
        };
        if (scope) {
            const Scope sc = *scope;
            src.sum = [this, sc](int field) -> FormulaValue {
                FormulaValue v;
                v.kind = FormulaValue::Number;
                const Prefix& p = prefix(field);
                v.raw = (p.sums[sc.to] - p.sums[sc.from]).raw();
                return v;
            };
        }
        return src;
    }

    bool holds(const std::shared_ptr<const ValueNode>& when, int row, Scope scope) const
    {
        if (!when) return true;
        const FormulaValue v = EvaluateValueFormula(*when, source(row, &scope));
        return v.kind == FormulaValue::Truth && v.raw != 0;
    }

    // Sums and non-null counts of a field over the first n records, for totals of any range.
    struct Prefix {
        QVector<Money> sums;
        QVector<int> counts;
    };
    const Prefix& prefix(int field) const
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
            const Built b = build(t_.pageHeader, Scope{0, 0}, -1);
            if (b.shown) {
                put(b, y_, out_.pages.back());
                y_ += b.height;
            }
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

    // A band laid out from its top: its items and the height they need.
    struct Built {
        QVector<LaidItem> items;
        double height = 0;
        bool shown = false;
    };

    void place(const TemplateBand& b, Scope scope, int row, double keepWithNext = 0)
    {
        if (!b.present()) return;
        Built built = build(b, scope, row);
        if (!built.shown) return;
        if (pendingBreak_ || (y_ + built.height + keepWithNext > footerTop_ + 0.001 && y_ > bodyTop_ + 0.001)) newPage();
        pendingBreak_ = false;
        if (y_ + built.height > footerTop_ + 0.001) split(built);
        else put(built, y_, out_.pages.back());
        y_ += built.height;
        if (b.newPageAfter) pendingBreak_ = true;
    }

    // A band taller than what is left of a fresh page goes on over the next pages: a line of
    // items that would reach into the page footer starts the next page's body.
    void split(Built& b)
    {
        QVector<int> order(b.items.size());
        for (int i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&b](int x, int y) { return b.items[x].rect.top() < b.items[y].rect.top(); });
        double offset = y_;
        bool first = true;
        for (int a = 0; a < order.size();) {
            const double top = b.items[order[a]].rect.top();
            int end = a;
            double bottom = top;
            while (end < order.size() && b.items[order[end]].rect.top() < top + 0.01) bottom = std::max(bottom, b.items[order[end++]].rect.bottom());
            if (!first && offset + bottom > footerTop_ + 0.001) {
                newPage();
                offset = y_ - top;
            }
            for (int k = a; k < end; ++k) {
                LaidItem li = b.items[order[k]];
                li.rect.translate(0, offset);
                out_.pages.back().items << li;
            }
            first = false;
            a = end;
        }
        // What follows goes on below the band's end on the page it ended.
        y_ = offset;
    }

    static void put(const Built& b, double top, LaidPage& page)
    {
        for (LaidItem li : b.items) {
            li.rect.translate(0, top);
            page.items << li;
        }
    }

    // Whether an item's text may wrap and grow: captions, texts of the record and of the
    // parameters, the title and names; numbers, dates and page numbers keep their line.
    static bool textual(const TemplateItem& it, const LaidItem& li)
    {
        if (!it.canGrow || li.kind != ItemKind::Text || it.w <= 0 || li.text.isEmpty() || !li.pagePattern.isEmpty()) return false;
        switch (it.kind) {
        case ItemKind::Text: return true;
        case ItemKind::Field: return it.form == DisplayForm::Text;
        case ItemKind::Param: return !it.formGiven || it.form == DisplayForm::Text;
        case ItemKind::Special:
            return it.special == QLatin1String("title") || it.special == QLatin1String("reportTitle") || it.special == QLatin1String("companyName");
        default: return false;
        }
    }

    // How far an item grows: a text wider than its box wraps; the box takes the lines it needs.
    double growth(const TemplateItem& it, LaidItem& li) const
    {
        if (!textual(it, li)) return 0;
        const ReportTextMeasure& m = CurrentReportTextMeasure();
        ReportTextStyle style{t_.fontFamily, li.fontSize, li.bold, li.italic};
        const bool lines = li.text.contains(QLatin1Char('\n'));
        const double width = m.width ? m.width(li.text, style) : estimateWidth(li.text, style);
        if (!li.wrap && !lines && width <= li.rect.width() + 0.01) return 0;
        li.wrap = true;
        const double height = m.height ? m.height(li.text, style, li.rect.width()) : estimateHeight(li.text, style, li.rect.width());
        return std::max(0.0, height - li.rect.height());
    }

    Built build(const TemplateBand& b, Scope scope, int row) const
    {
        Built out;
        if (!b.present() || !holds(b.when, row, scope)) return out;
        out.shown = true;
        out.height = b.height;
        QVector<double> grow;
        double lowest = 0;
        bool grows = false;
        for (const TemplateItem& it : b.items) {
            if (!holds(it.when, row, scope)) continue;
            LaidItem li;
            if (!layItem(it, scope, row, li)) continue;
            lowest = std::max(lowest, li.rect.bottom());
            const double g = growth(it, li);
            grows = grows || g > 0;
            grow << g;
            out.items << li;
        }
        if (grows) stretch(out, grow, lowest);
        return out;
    }

    // Moves every item below a grown one down by as much, stretches the boxes and upright
    // lines around it, and lengthens the band by what its lowest item moved.
    static void stretch(Built& b, const QVector<double>& grow, double lowest)
    {
        const int n = int(b.items.size());
        QVector<int> order(n);
        for (int i = 0; i < n; ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&b](int x, int y) { return b.items[x].rect.top() < b.items[y].rect.top(); });
        QVector<double> shift(n, 0);
        for (int a = 0; a < n; ++a) {
            const int i = order[a];
            const QRectF& r = b.items[i].rect;
            for (int c = 0; c < a; ++c) {
                const int j = order[c];
                if (b.items[j].rect.bottom() <= r.top() + 0.01) shift[i] = std::max(shift[i], shift[j] + grow[j]);
            }
        }
        QVector<double> extra(grow);
        for (int i = 0; i < n; ++i) {
            const LaidItem& box = b.items[i];
            const bool upright = box.kind == ItemKind::Box || (box.kind == ItemKind::Line && box.rect.height() > 0);
            if (!upright) continue;
            for (int k = 0; k < n; ++k) {
                const QRectF& r = b.items[k].rect;
                if (k == i || grow[k] <= 0 || r.top() < box.rect.top() - 0.01 || r.bottom() > box.rect.bottom() + 0.01) continue;
                extra[i] = std::max(extra[i], shift[k] + grow[k] - shift[i]);
            }
        }
        double lowestNow = 0;
        for (int i = 0; i < n; ++i) {
            QRectF& r = b.items[i].rect;
            r.translate(0, shift[i]);
            r.setHeight(r.height() + extra[i]);
            lowestNow = std::max(lowestNow, r.bottom());
        }
        if (lowestNow > lowest + 0.001)
            b.height = std::max(b.height, lowestNow + std::clamp(b.height - lowest, 0.0, 2.0));
    }

    // One item of a band laid out from the band's top; false when it shows nothing here.
    bool layItem(const TemplateItem& it, Scope scope, int row, LaidItem& li) const
    {
        li.kind = ItemKind::Text;
        li.origin = it.kind;
        li.form = it.form;
        li.rect = QRectF(t_.marginLeft + it.x, it.y, it.w, it.h);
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
            if (row < 0) return false;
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
            else {
                const Money sum = p.sums[scope.to] - p.sums[scope.from];
                li.text = formatSum(it.absolute ? sum.abs() : sum, it.form);
            }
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
                if (row < 0) return false;
                li.imageData = value(row, t_.fieldIndex(it.fields[0])).toByteArray();
            } else {
                li.imagePath = resolvePicture(in_.programFolder, it.path);
            }
            break;
        }
        // Lines as written: a stored address keeps its line breaks, whatever their kind.
        if (li.text.contains(QLatin1Char('\r'))) {
            li.text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            li.text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        }
        return true;
    }

    void finish()
    {
        const int total = int(out_.pages.size());
        for (int p = 0; p < total; ++p) {
            if (t_.pageFooter.present()) {
                const Built b = build(t_.pageFooter, Scope{0, 0}, -1);
                if (b.shown) put(b, footerTop_, out_.pages[p]);
            }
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
    mutable QHash<int, Prefix> prefix_;
    mutable QHash<int, QVector<std::optional<Money>>> computed_;  // by computed field, by record
    LaidReport out_;
    double y_ = 0, bodyTop_ = 0, pageHeight_ = 0, footerTop_ = 0;
    bool pendingBreak_ = false;
};

} // namespace

LaidReport LayoutReport(const ReportTemplate& t, const Recordset& rows, const LayoutInput& in)
{
    return Layouter(t, rows, in).run();
}
