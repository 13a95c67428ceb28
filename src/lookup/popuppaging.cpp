// The window's paging: the page offset and limit, and the page read for a turn (first,
// next, previous, a deep page read afresh) from the page on screen.
#include "lookup/popup.h"
#include <optional>

namespace {

// The order values (SortKey_, TieKey<n>_) of a row of a page.
QVariantList orderValues(const Recordset& rows, int row)
{
    QVariantList out;
    const int sortAt = rows.indexOf(QStringLiteral("SortKey_"));
    if (sortAt < 0) return out;
    out << rows.value(row, sortAt);
    for (int i = 0;; ++i) {
        const int at = rows.indexOf(QStringLiteral("TieKey%1_").arg(i));
        if (at < 0) break;
        out << rows.value(row, at);
    }
    return out;
}

// The page from a CountedPage read (the page and the row before it, or the last rows past
// the end, each with the count last): the page's rows without the count. Sets the total.
// Nothing when a row was not read back by its tie-break values (a null one).
std::optional<LookupResult> countedPage(const LookupResult& read, int limit, qint64 offset, LookupPageState& state)
{
    const Recordset& rows = read.rows;
    const int n = rows.rowCount();
    const int countAt = rows.columnCount() - 1;
    const qint64 total = n > 0 ? rows.value(0, countAt).toLongLong() : 0;
    const qint64 end = qMin(offset, total);
    if (countAt < 0 || n != qMin<qint64>(limit + 1, end)) return std::nullopt;
    state.total = total;
    const int skip = end > limit ? 1 : 0; // the row before the page
    LookupResult page = read;
    page.rows = Recordset();
    page.rows.setColumns(rows.columns().mid(0, countAt));
    for (int i = skip; i < n; ++i) {
        QVector<QVariant> row(countAt);
        for (int c = 0; c < countAt; ++c) row[c] = rows.value(i, c);
        page.rows.addRow(std::move(row));
    }
    return page;
}

} // namespace

LookupResult RunLookupPage(LookupRequest r, LookupPageState& state, LookupTurn turn)
{
    const LookupMode* m = FindLookupMode(r.mode);
    const int limit = r.limit > 0 ? r.limit : 20;
    const qint64 offset = qBound<qint64>(1, r.offset, LookupPaging::kMaxOffset);
    const bool fromScreen = m && m->paged && state.valid && state.limit == limit && state.rows.rowCount() > 0;
    auto run = [&](LookupSeek seek, const QVariantList& key = {}) {
        r.seek = seek;
        r.seekKey = key;
        return RunLookupQuery(r);
    };
    auto keep = [&](const LookupResult& res, bool aligned) {
        state.valid = res.ok;
        state.rows = res.rows;
        state.offset = offset;
        state.limit = limit;
        state.aligned = res.ok && aligned;
        if (!res.ok) state.total.reset();
        return res;
    };
    // The last min(limit, total) rows: the page of every offset from the total on.
    auto tail = [&] { return keep(run(LookupSeek::Tail), state.total && offset == *state.total); };

    if (fromScreen && turn == LookupTurn::Next && offset == state.offset + limit) {
        if (!state.aligned) {
            // A page read by its offset may lie past the end: then nothing follows it.
            const LookupResult after = run(LookupSeek::After, orderValues(state.rows, state.rows.rowCount() - 1));
            if (!after.ok) return keep(after, false);
            if (after.rows.rowCount() == 0) return tail();
            state.aligned = true; // rows follow it: it ended at its offset
            if (after.rows.rowCount() == limit) return keep(after, true);
            state.total = state.offset + after.rows.rowCount();
            return tail();
        }
        if (state.total && offset > *state.total) return tail();
        const LookupResult after = run(LookupSeek::After, orderValues(state.rows, state.rows.rowCount() - 1));
        if (!after.ok) return keep(after, false);
        if (after.rows.rowCount() == limit) return keep(after, true);
        state.total = state.offset + after.rows.rowCount();
        return tail();
    }
    if (fromScreen && turn == LookupTurn::Prev && offset == state.offset - limit && offset >= limit) {
        if (state.aligned)
            return keep(run(LookupSeek::Before, orderValues(state.rows, 0)), true);
        if (state.total && state.rows.rowCount() == qMin<qint64>(limit, *state.total)) {
            const qint64 total = *state.total;
            if (offset >= total) return tail();
            // The page on screen holds the rows total-limit+1 .. total; the new page ends
            // just before the row after its offset.
            const int at = int(offset - total + limit);
            if (at > 0 && at < state.rows.rowCount())
                return keep(run(LookupSeek::Before, orderValues(state.rows, at)), true);
        }
    }
    if (m && m->paged && offset > limit) {
        // The order values of rows offset-limit .. offset, counted off from the start
        // without the rest of the columns; then the page's rows by their tie-break values,
        // or the limit rows after row offset-limit.
        state.total.reset();
        // A search reads every row whatever the order: the rows are counted as they are
        // read and the page read in the same statement, also past the end.
        if (!r.search.isEmpty() && !m->tieBreak.isEmpty()) {
            const LookupResult read = run(LookupSeek::CountedPage);
            if (!read.ok) return keep(read, false);
            if (const std::optional<LookupResult> page = countedPage(read, limit, offset, state))
                return keep(*page, *state.total >= offset);
            const LookupResult res = run(LookupSeek::Offset);
            state.total.reset();
            return keep(res, false);
        }
        const LookupResult keys = run(LookupSeek::Keys);
        if (!keys.ok) return keep(keys, false);
        const int n = keys.rows.rowCount();
        if (n == 0) {
            // Fewer rows than offset-limit: the page is the last rows.
            const LookupResult res = run(LookupSeek::Tail);
            if (res.ok && res.rows.rowCount() < limit) state.total = res.rows.rowCount();
            return keep(res, false);
        }
        if (n < limit + 1) {
            state.total = offset - limit - 1 + n;
            return tail();
        }
        const int tieAt = keys.rows.indexOf(QStringLiteral("TieKey0_"));
        const bool oneTie = m->tieBreak.size() == 1 && tieAt >= 0;
        QVariantList tieValues;
        for (int i = 1; oneTie && i < n; ++i) {
            const QVariant v = keys.rows.value(i, tieAt);
            if (v.isNull()) break;
            tieValues << v;
        }
        if (oneTie && tieValues.size() == limit) {
            const LookupResult page = run(LookupSeek::Rows, tieValues);
            if (!page.ok) return keep(page, false);
            if (page.rows.rowCount() == limit) return keep(page, true);
            // Rows changed between the two reads: sought from the row before instead.
        }
        const LookupResult after = run(LookupSeek::After, orderValues(keys.rows, 0));
        if (!after.ok) return keep(after, false);
        if (after.rows.rowCount() == limit) return keep(after, true);
        state.total = offset - limit + after.rows.rowCount();
        return tail();
    }
    // Counted off from the start.
    const LookupResult res = run(LookupSeek::Offset);
    state.total.reset();
    if (res.ok && res.rows.rowCount() < limit) state.total = res.rows.rowCount(); // every row is on it
    // A full first page holds the first rows whatever follows.
    return keep(res, offset == limit && res.rows.rowCount() == limit);
}

void LookupPaging::next()
{
    if (offset <= kMaxOffset - limit) offset += limit;
}

bool LookupPaging::prev()
{
    if (offset <= limit) return false;
    offset -= limit;
    return true;
}
