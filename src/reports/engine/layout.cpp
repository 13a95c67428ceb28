// Pagination: bands placed top to bottom, a new page when the next band does not fit
// above the page footer; page numbers filled in once the number of pages is known.
#include "reports/engine/engine.h"
#include "core/format.h"
#include "core/dates.h"
#include "core/money.h"
#include "reports/engine/rows.h"
#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <functional>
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

// The sums and non-null counts of the fields that totals and band conditions read, over some
// records; by the field's place in Layouter::tracked_.
struct Totals {
    QVector<Money> sums;
    QVector<int> counts;
};

// Whether a formula sums a field over a band's records.
bool sums(const ValueNode* n)
{
    if (!n) return false;
    if (n->kind == ValueNode::Call && n->name == QLatin1String("Sum")) return true;
    for (const auto& a : n->args)
        if (sums(a.get())) return true;
    return false;
}
void summedFields(const ValueNode* n, QVector<int>& out)
{
    if (!n) return;
    if (n->kind == ValueNode::Call && n->name == QLatin1String("Sum") && n->field >= 0) out << n->field;
    for (const auto& a : n->args) summedFields(a.get(), out);
}
// Whether a band shows totals of its records or its conditions read them.
bool readsTotals(const TemplateBand& b)
{
    if (!b.present()) return false;
    if (sums(b.when.get())) return true;
    for (const TemplateItem& it : b.items)
        if (it.kind == ItemKind::Total || sums(it.when.get())) return true;
    return false;
}
// Whether a page shows how many pages there are.
bool showsPageCount(const ReportTemplate& t)
{
    auto in = [](const TemplateBand& b) {
        for (const TemplateItem& it : b.items)
            if (it.kind == ItemKind::Special && (it.special == QLatin1String("pages") || it.special == QLatin1String("pageOfPages"))) return true;
        return false;
    };
    if (in(t.reportHeader) || in(t.pageHeader) || in(t.detail) || in(t.reportFooter) || in(t.pageFooter)) return true;
    for (const TemplateGroup& g : t.groups)
        if (in(g.header) || in(g.footer)) return true;
    return false;
}

// Lays rows out band by band, reading them forward: a record, the one before it, and the
// running totals. A pass over the rows first (gatherAhead) gives the totals that a header
// shows before its records, where a header shows any.
class Layouter {
public:
    enum class Mode {
        Keep,   // every page kept, its page numbers filled at the end
        Count,  // pages counted, none kept
        Hand,   // each page handed on as it is complete
    };

    Layouter(const ReportTemplate& t, ReportRows& rows, const LayoutInput& in) : t_(t), rows_(rows), in_(in)
    {
        const QSizeF size = t.pageSizeMm();
        pageHeight_ = size.height();
        footerTop_ = pageHeight_ - t.marginBottom - (t.pageFooter.present() ? t.pageFooter.height : 0);
        for (int i = 0; i < t.fields.size(); ++i) columnOf_ << (t.fields[i].computed() || !t.fields[i].selected ? -1 : rows.indexOf(ReportTemplate::columnAlias(i)));
        for (const TemplateGroup& g : t.groups) groupCols_ << columnOf_[t.fieldIndex(g.field)];
        head_ = ReportHead(t, in);
        head_.recordCount = rows.count();
        // The fields totals and conditions read.
        slotOf_.fill(-1, t.fields.size());
        auto track = [this](int field) {
            if (field < 0 || field >= slotOf_.size() || slotOf_[field] >= 0) return;
            slotOf_[field] = int(tracked_.size());
            tracked_ << field;
            numeric_ << (t_.fields[field].type == FieldType::Money || t_.fields[field].type == FieldType::Number);
        };
        auto scan = [&](const TemplateBand& b) {
            QVector<int> f;
            summedFields(b.when.get(), f);
            for (const TemplateItem& it : b.items) {
                summedFields(it.when.get(), f);
                if (it.kind == ItemKind::Total && !it.fields.isEmpty()) f << t_.fieldIndex(it.fields[0]);
            }
            for (int x : f) track(x);
        };
        for (const TemplateBand* b : {&t.reportHeader, &t.pageHeader, &t.detail, &t.reportFooter, &t.pageFooter}) scan(*b);
        auto conditionSums = [](const TemplateBand& b) {
            if (sums(b.when.get())) return true;
            for (const TemplateItem& it : b.items)
                if (sums(it.when.get())) return true;
            return false;
        };
        for (const TemplateBand* b : {&t.reportHeader, &t.pageHeader, &t.detail, &t.reportFooter, &t.pageFooter}) conditionsSum_ = conditionsSum_ || conditionSums(*b);
        for (const TemplateGroup& g : t.groups) conditionsSum_ = conditionsSum_ || conditionSums(g.header) || conditionSums(g.footer);
        for (const TemplateGroup& g : t.groups) {
            scan(g.header);
            scan(g.footer);
        }
        zero_ = emptyTotals();
        aheadAll_ = zero_;
        aheadGroups_.resize(t.groups.size());
        auto plan = [this](const TemplateBand& b, BandKind kind) {
            BandPlan& p = plans_[&b];
            p.kind = kind;
            for (const TemplateItem& it : b.items) {
                QVector<int> fields;
                for (const QString& f : it.fields) fields << t_.fieldIndex(f);
                p.fields << fields;
            }
        };
        plan(t.reportHeader, BandKind::ReportHeader);
        plan(t.pageHeader, BandKind::PageHeader);
        plan(t.detail, BandKind::Detail);
        plan(t.reportFooter, BandKind::ReportFooter);
        plan(t.pageFooter, BandKind::PageFooter);
        for (const TemplateGroup& g : t.groups) {
            plan(g.header, BandKind::GroupHeader);
            plan(g.footer, BandKind::GroupFooter);
        }
    }

    // Whether headers show totals of records after them: a pass over the rows gives them first.
    bool needsAhead() const
    {
        if (readsTotals(t_.reportHeader)) return true;
        for (const TemplateGroup& g : t_.groups)
            if (readsTotals(g.header)) return true;
        return false;
    }

    void gatherAhead()
    {
        const int levels = int(groupCols_.size());
        QVector<bool> wanted(levels);
        for (int g = 0; g < levels; ++g) wanted[g] = readsTotals(t_.groups[g].header);
        for (QVector<Totals>& v : aheadGroups_) v.clear();
        Totals run = zero_;
        QVector<Totals> start(levels, zero_);
        QStringList keys, before;
        resetRows();
        int n = 0;
        while (nextRecord(n)) {
            keys = keysOf(cur_);
            const int changed = n == 0 ? 0 : changedLevel(keys, before);
            if (n > 0)
                for (int g = changed; g < levels; ++g)
                    if (wanted[g]) aheadGroups_[g] << difference(run, start[g]);
            for (int g = changed; g < levels; ++g) start[g] = run;
            add(run, n);
            before = keys;
            ++n;
        }
        if (n > 0)
            for (int g = 0; g < levels; ++g)
                if (wanted[g]) aheadGroups_[g] << difference(run, start[g]);
        aheadAll_ = run;
    }

    // A pass that lays every page out; the number of pages.
    int run(Mode mode, int pageTotal = -1, const ReportPageSink* sink = nullptr)
    {
        mode_ = mode;
        pageTotal_ = pageTotal;
        sink_ = sink;
        pages_.clear();
        pageCount_ = 0;
        headerKept_.reset();
        footerKept_.reset();
        pendingBreak_ = false;
        resetRows();
        // Page one: the report header, then the page header (or the other way round).
        page_ = LaidPage{};
        y_ = t_.marginTop;
        const bool under = t_.reportHeader.underPageHeader && !t_.reportHeader.newPageAfter;
        if (under) pageHeader();
        if (t_.reportHeader.present()) {
            Built b = build(t_.reportHeader, Scope{nullptr, &aheadAll_}, -1);
            if (b.shown) {
                put(b, y_, page_);
                y_ += b.height;
                if (t_.reportHeader.newPageAfter) pendingBreak_ = true;
            }
        }
        if (pendingBreak_) {
            newPage();
            pendingBreak_ = false;
        } else if (under) {
            bodyTop_ = y_;
        } else {
            pageHeader();
        }
        const int levels = int(groupCols_.size());
        Totals run = zero_;
        QVector<Totals> start(levels, zero_);
        QVector<int> instance(levels, -1);
        QStringList keys, before;
        int n = 0;
        while (nextRecord(n)) {
            const int r = n++;
            keys = keysOf(cur_);
            // The outermost group whose value changes at this record; every inner one changes too.
            const int changed = r == 0 ? 0 : changedLevel(keys, before);
            if (r > 0)
                for (int g = levels - 1; g >= changed; --g) place(t_.groups[g].footer, Scope{&start[g], &run}, r - 1);
            for (int g = changed; g < levels; ++g) {
                start[g] = run;
                ++instance[g];
                const QVector<Totals>& ahead = aheadGroups_[g];
                // A group header stays with the group's first record.
                place(t_.groups[g].header, Scope{nullptr, instance[g] < ahead.size() ? &ahead[instance[g]] : &zero_}, r, keepWith(g));
            }
            // Counting pages needs the totals only where a condition reads them.
            if (mode_ != Mode::Count || conditionsSum_) add(run, r);
            // Running totals in the detail band add from the innermost group's first record.
            place(t_.detail, Scope{levels ? &start.last() : nullptr, &run}, r);
            before = keys;
        }
        if (n > 0)
            for (int g = levels - 1; g >= 0; --g) place(t_.groups[g].footer, Scope{&start[g], &run}, n - 1);
        pendingBreak_ = false;
        place(t_.reportFooter, Scope{nullptr, &run}, n > 0 ? n - 1 : -1);
        completePage();
        if (mode_ == Mode::Keep) fillPageNumbers();
        if (mode_ == Mode::Count)
            for (BandPlan& p : plans_) p.wrapsKnown = true;
        return pageCount_;
    }

    LaidReport takeReport()
    {
        LaidReport r = head_;
        r.pages = std::move(pages_);
        return r;
    }

    // The sink gave up: the pass stops.
    struct Stopped {};

private:
    // The records that totals cover: from the totals up to their first to those up to their end.
    struct Scope {
        const Totals* from;   // nullptr: from the first record
        const Totals* to;     // nullptr: nothing
    };

    // A record as read, with the computed fields worked out for it.
    struct Record {
        QVector<QVariant> values;
        int index = -1;
        mutable QVector<std::optional<Money>> computed;
    };

    void resetRows()
    {
        rows_.rewind();
        cur_ = Record{};
        prev_ = Record{};
    }

    // Reads record r; the one before it stays at hand.
    bool nextRecord(int r)
    {
        // The record two back gives its buffers to the new one.
        std::swap(prev_, cur_);
        if (!rows_.next(cur_.values)) {
            std::swap(prev_, cur_);
            return false;
        }
        cur_.index = r;
        cur_.computed.fill(std::nullopt, t_.fields.size());
        return true;
    }

    const Record& record(int row) const
    {
        static const Record none;
        if (row == cur_.index) return cur_;
        if (row == prev_.index) return prev_;
        return none;
    }

    const QVariant& columnValue(const Record& rec, int col) const
    {
        static const QVariant none;
        return col >= 0 && col < rec.values.size() ? rec.values.at(col) : none;
    }

    QStringList keysOf(const Record& rec) const
    {
        QStringList keys;
        for (int g = 0; g < groupCols_.size(); ++g) {
            const QVariant v = columnValue(rec, groupCols_[g]);
            if (t_.groups[g].byMonth) {
                const auto d = DateFromVariant(v);
                keys << (d ? d->toString(QStringLiteral("yyyyMM")) : QString());
            } else {
                keys << (v.isNull() ? QString() : v.toString());
            }
        }
        return keys;
    }

    int changedLevel(const QStringList& keys, const QStringList& before) const
    {
        for (int g = 0; g < keys.size(); ++g)
            if (keys[g] != before.value(g)) return g;
        return int(keys.size());
    }

    Totals emptyTotals() const
    {
        Totals z;
        z.sums.resize(tracked_.size());
        z.counts.resize(tracked_.size());
        return z;
    }

    // Adds record r to the totals.
    void add(Totals& to, int r) const
    {
        for (int k = 0; k < tracked_.size(); ++k) {
            const int f = tracked_[k];
            if (numeric_[k]) to.sums[k] += amount(r, f);
            // A computed field always has a value.
            if (t_.fields[f].computed() || !columnValue(record(r), columnOf_[f]).isNull()) ++to.counts[k];
        }
    }

    static Totals difference(const Totals& a, const Totals& b)
    {
        Totals d = a;
        for (int k = 0; k < d.sums.size(); ++k) {
            d.sums[k] -= b.sums[k];
            d.counts[k] -= b.counts[k];
        }
        return d;
    }

    Money scopeSum(const Scope& sc, int field) const
    {
        const int k = field >= 0 && field < slotOf_.size() ? slotOf_[field] : -1;
        if (k < 0 || !sc.to) return Money();
        return sc.from ? sc.to->sums[k] - sc.from->sums[k] : sc.to->sums[k];
    }
    int scopeCount(const Scope& sc, int field) const
    {
        const int k = field >= 0 && field < slotOf_.size() ? slotOf_[field] : -1;
        if (k < 0 || !sc.to) return 0;
        return sc.from ? sc.to->counts[k] - sc.from->counts[k] : sc.to->counts[k];
    }

    QString text(const TemplateItem& it) const { return t_.chinese && !it.textZh.isEmpty() ? it.textZh : it.text; }

    // A field's value in a record; a computed one as its exact amount.
    QVariant value(int row, int field) const
    {
        if (!t_.fields[field].computed()) return columnValue(record(row), columnOf_[field]);
        return QVariant(amount(row, field).toSql());
    }

    Money amount(int row, int field) const
    {
        const TemplateField& f = t_.fields[field];
        const Record& rec = record(row);
        if (!f.computed()) return Money::fromVariant(columnValue(rec, columnOf_[field]));
        // Worked out once a record: bands, totals and other formulas read it again.
        if (field < rec.computed.size() && rec.computed[field]) return *rec.computed[field];
        const FormulaValue v = EvaluateValueFormula(*f.compute, source(row, nullptr));
        const Money m = v.kind == FormulaValue::Number ? Money::fromRaw(v.raw) : Money();
        if (field < rec.computed.size()) rec.computed[field] = m;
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
                const auto d = DateFromVariant(columnValue(record(row), columnOf_[field]));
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
                v.raw = scopeSum(sc, field).raw();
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

    void newPage()
    {
        completePage();
        y_ = t_.marginTop;
        pageHeader();
    }

    // The page is done: its footer goes on, and it is kept, counted or handed on.
    void completePage()
    {
        const int index = pageCount_++;
        if (mode_ == Mode::Count) {
            page_.items.clear();
            return;
        }
        if (t_.pageFooter.present()) {
            const Built& b = pageBand(t_.pageFooter, footerKept_);
            if (b.shown) putCopy(b, footerTop_, page_);
        }
        if (mode_ == Mode::Keep) {
            pages_.push_back(std::move(page_));
        } else {
            fillPageNumbers(page_, index + 1, pageTotal_);
            if (sink_ && *sink_ && !(*sink_)(page_, index)) throw Stopped{};
        }
        // A page handed on leaves its room to the next.
        page_.items.clear();
    }

    static void fillPageNumbers(LaidPage& page, int number, int total)
    {
        for (LaidItem& li : page.items)
            if (!li.pagePattern.isEmpty()) {
                QString s = li.pagePattern;
                s.replace(QLatin1String("%1"), QString::number(number));
                s.replace(QLatin1String("%2"), QString::number(total));
                li.text = s;
            }
    }

    void fillPageNumbers()
    {
        const int total = int(pages_.size());
        for (int p = 0; p < total; ++p) fillPageNumbers(pages_[p], p + 1, total);
    }

    void pageHeader()
    {
        if (t_.pageHeader.present()) {
            const Built& b = pageBand(t_.pageHeader, headerKept_);
            if (b.shown) {
                putCopy(b, y_, page_);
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
        else put(built, y_, page_);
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
            if (mode_ != Mode::Count)
                for (int k = a; k < end; ++k) {
                    LaidItem& li = b.items[order[k]];
                    li.rect.translate(0, offset);
                    page_.items.push_back(std::move(li));
                }
            first = false;
            a = end;
        }
        // What follows goes on below the band's end on the page it ended.
        y_ = offset;
    }

    // The page header and footer lay out the same on every page (no record, no totals; their
    // page numbers are filled in later): each is built once a pass.
    const Built& pageBand(const TemplateBand& b, std::optional<Built>& kept)
    {
        if (!kept) kept = build(b, Scope{nullptr, nullptr}, -1);
        return *kept;
    }

    void putCopy(const Built& b, double top, LaidPage& page) const
    {
        if (mode_ == Mode::Count) return;
        for (LaidItem li : b.items) {
            li.rect.translate(0, top);
            page.items.push_back(std::move(li));
        }
    }

    void put(Built& b, double top, LaidPage& page) const
    {
        if (mode_ == Mode::Count) return;
        for (LaidItem& li : b.items) {
            li.rect.translate(0, top);
            page.items.push_back(std::move(li));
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

    // Whether an item of the template may wrap, whatever its text (textual() then decides).
    static bool mayWrap(const TemplateItem& it)
    {
        if (!it.canGrow || it.w <= 0) return false;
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
    // wraps: set when the text does not stay on one line as it is.
    double growth(const TemplateItem& it, LaidItem& li, bool& wraps) const
    {
        if (!textual(it, li)) return 0;
        const ReportTextMeasure& m = CurrentReportTextMeasure();
        ReportTextStyle style{t_.fontFamily, li.fontSize, li.bold, li.italic};
        const bool lines = li.text.contains(QLatin1Char('\n'));
        if (!li.wrap && !lines) {
            const double width = m.width ? m.width(li.text, style) : estimateWidth(li.text, style);
            if (width <= li.rect.width() + 0.01) return 0;
        }
        wraps = true;
        li.wrap = true;
        const double height = m.height ? m.height(li.text, style, li.rect.width()) : estimateHeight(li.text, style, li.rect.width());
        return std::max(0.0, height - li.rect.height());
    }

    Built build(const TemplateBand& b, Scope scope, int row)
    {
        Built out;
        if (!b.present() || !holds(b.when, row, scope)) return out;
        BandPlan& plan = *plans_.find(&b);
        out.shown = true;
        out.height = b.height;
        out.items.reserve(b.items.size());
        QVector<double> grow;
        grow.reserve(b.items.size());
        double lowest = 0;
        bool grows = false, wraps = false;
        // The pass that counted the pages measured this band of this record: where every text
        // stayed on its line then, it does now.
        const bool fits = plan.wrapsKnown && row >= 0 && size_t(row) < plan.wraps.size() && !plan.wraps[row];
        for (int i = 0; i < b.items.size(); ++i) {
            const TemplateItem& it = b.items[i];
            if (!holds(it.when, row, scope)) continue;
            LaidItem li;
            if (!layItem(it, plan.fields[i], scope, row, li)) continue;
            li.band = plan.kind;
            lowest = std::max(lowest, li.rect.bottom());
            const double g = fits ? 0 : growth(it, li, wraps);
            grows = grows || g > 0;
            grow << g;
            out.items.push_back(std::move(li));
        }
        if (mode_ == Mode::Count && row >= 0) {
            if (plan.wraps.size() <= size_t(row)) plan.wraps.resize(std::max<size_t>(row + 1, rows_.count()));
            plan.wraps[row] = wraps;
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
    bool layItem(const TemplateItem& it, const QVector<int>& fields, Scope scope, int row, LaidItem& li) const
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
        if (mode_ == Mode::Count && !mayWrap(it)) {
            // Counting pages: an item whose text never wraps needs only its box.
            if (it.kind == ItemKind::Line || it.kind == ItemKind::Box || it.kind == ItemKind::Picture) li.kind = it.kind;
            return row >= 0 || !(it.kind == ItemKind::Field || (it.kind == ItemKind::Picture && !it.fields.isEmpty()));
        }
        switch (it.kind) {
        case ItemKind::Text:
            li.text = text(it);
            break;
        case ItemKind::Field:
            if (row < 0) return false;
            if (fields.size() == 1 && it.form == DisplayForm::Money && t_.fields[fields[0]].computed()) {
                li.text = amount(row, fields[0]).toDisplay();
            } else if (fields.size() == 1) {
                li.text = formatValue(value(row, fields[0]), it.form);
            } else {
                Money sum;
                for (int f : fields) sum += amount(row, f);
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
            const int field = fields[0];
            if (it.func == QLatin1String("count")) li.text = QString::number(scopeCount(scope, field));
            else {
                const Money sum = scopeSum(scope, field);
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
                li.imageData = value(row, fields[0]).toByteArray();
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

    // A band's kind and the fields of each of its items, by index, worked out once.
    // After a pass that counts pages, by record: whether a text of the band laid out for it
    // left its line.
    struct BandPlan {
        BandKind kind = BandKind::Detail;
        QVector<QVector<int>> fields;
        std::vector<bool> wraps;
        bool wrapsKnown = false;
    };

    const ReportTemplate& t_;
    ReportRows& rows_;
    QHash<const TemplateBand*, BandPlan> plans_;
    const LayoutInput& in_;
    QVector<int> columnOf_;   // by field: its column in the rows, -1 when computed
    QVector<int> groupCols_;
    QVector<int> slotOf_;     // by field: its place in the totals, -1 when none reads them
    QVector<int> tracked_;    // the fields totalled, by place
    QVector<bool> numeric_;   // by place: whether it is summed (else only counted)
    Totals zero_, aheadAll_;  // nothing; every record
    QVector<QVector<Totals>> aheadGroups_;  // by group level, by group in order: its records (levels whose header reads them)
    Record cur_, prev_;
    LaidReport head_;
    Mode mode_ = Mode::Keep;
    int pageTotal_ = -1, pageCount_ = 0;
    const ReportPageSink* sink_ = nullptr;
    LaidPage page_;
    QVector<LaidPage> pages_;
    std::optional<Built> headerKept_, footerKept_;
    double y_ = 0, bodyTop_ = 0, pageHeight_ = 0, footerTop_ = 0;
    bool pendingBreak_ = false;
    bool conditionsSum_ = false;   // a band's or an item's condition reads totals
};

} // namespace

QVector<bool> ReportFieldsRead(const ReportTemplate& t)
{
    QVector<bool> read(t.fields.size(), false);
    QVector<int> pending;
    auto mark = [&](int field) {
        if (field < 0 || field >= read.size() || read[field]) return;
        read[field] = true;
        pending << field;
    };
    std::function<void(const ValueNode*)> formula = [&](const ValueNode* n) {
        if (!n) return;
        if (n->field >= 0) mark(n->field);
        for (const auto& a : n->args) formula(a.get());
    };
    auto band = [&](const TemplateBand& b) {
        if (!b.present()) return;
        formula(b.when.get());
        for (const TemplateItem& it : b.items) {
            formula(it.when.get());
            for (const QString& f : it.fields) mark(t.fieldIndex(f));
        }
    };
    for (const TemplateBand* b : {&t.reportHeader, &t.pageHeader, &t.detail, &t.reportFooter, &t.pageFooter}) band(*b);
    for (const TemplateGroup& g : t.groups) {
        mark(t.fieldIndex(g.field));
        band(g.header);
        band(g.footer);
    }
    // A computed field reads the fields of its formula.
    while (!pending.isEmpty()) {
        const int f = pending.takeLast();
        if (t.fields[f].compute) formula(t.fields[f].compute.get());
    }
    return read;
}

LaidReport ReportHead(const ReportTemplate& t, const LayoutInput& in)
{
    LaidReport r;
    r.reportName = t.reportName;
    r.title = t.displayTitle();
    r.windowTitle = in.windowTitle;
    r.pageSize = t.pageSize;
    r.landscape = t.landscape;
    r.pageSizeMm = t.pageSizeMm();
    r.fontFamily = t.fontFamily;
    return r;
}

LaidReport LayoutReport(const ReportTemplate& t, ReportRows& rows, const LayoutInput& in)
{
    Layouter l(t, rows, in);
    if (l.needsAhead()) l.gatherAhead();
    l.run(Layouter::Mode::Keep);
    return l.takeReport();
}

LaidReport LayoutReport(const ReportTemplate& t, const Recordset& rows, const LayoutInput& in)
{
    RecordsetRows r(rows);
    return LayoutReport(t, r, in);
}

bool LayoutReportPages(const ReportTemplate& t, ReportRows& rows, const LayoutInput& in, const ReportPageSink& sink)
{
    Layouter l(t, rows, in);
    if (l.needsAhead()) l.gatherAhead();
    // A page that shows how many there are waits for a pass that counts them.
    const int total = showsPageCount(t) ? l.run(Layouter::Mode::Count) : -1;
    try {
        l.run(Layouter::Mode::Hand, total, &sink);
    } catch (const Layouter::Stopped&) {
        return false;
    }
    return true;
}
