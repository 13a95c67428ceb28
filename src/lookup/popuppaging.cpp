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

// The page from the order values of a CountedKeys read (the page and the row before it, or
// the last rows past the end): its rows by their tie-break values, or sought from the row
// before it. Sets the total. Nothing when the rows changed between the reads, or the page
// is the first rows and has no tie-break of its own: the caller reads the last rows then.
template <class Run>
std::optional<LookupResult> countedPage(const Recordset& keys, const LookupMode& m, int limit, qint64 offset,
                                        LookupPageState& state, Run& run)
{
    const int n = keys.rowCount();
    const bool oneTie = m.tieBreak.size() == 1;
    if (n == 0) {
        state.total = 0;
        // Nothing qualifies: the page's columns without a second pass.
        if (oneTie) return run(LookupSeek::Rows, QVariantList{QVariant()});
        return std::nullopt;
    }
    const qint64 total = keys.value(0, keys.indexOf(QStringLiteral("RowCount_"))).toLongLong();
    state.total = total;
    const qint64 end = qMin(offset, total);
    const int skip = end > limit ? 1 : 0; // the row before the page
    if (oneTie) {
        const int tieAt = keys.indexOf(QStringLiteral("TieKey0_"));
        QVariantList tieValues;
        for (int i = skip; i < n; ++i) {
            const QVariant v = keys.value(i, tieAt);
            if (v.isNull()) break;
            tieValues << v;
        }
        if (tieValues.size() == n - skip) {
            const LookupResult page = run(LookupSeek::Rows, tieValues);
            if (!page.ok || page.rows.rowCount() == n - skip) return page;
        }
    }
    if (skip == 0) return std::nullopt;
    const LookupResult after = run(LookupSeek::After, orderValues(keys, 0));
    if (!after.ok || after.rows.rowCount() == n - skip) return after;
    return std::nullopt;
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
        // A search reads every row whatever the order: the rows are numbered as they are
        // read, so that a page past the end needs no second pass for the last rows.
        if (!r.search.isEmpty()) {
            const LookupResult keys = run(LookupSeek::CountedKeys);
            if (!keys.ok) return keep(keys, false);
            const std::optional<LookupResult> page = countedPage(keys.rows, *m, limit, offset, state, run);
            if (page) return keep(*page, state.total && *state.total >= offset);
            return tail();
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
