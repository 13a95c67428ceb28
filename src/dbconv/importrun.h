#pragma once
// One run of the legacy import: its options, progress, keys and the prepared inserts of its
// table steps. convert.cpp runs it (the transaction, the steps in order, the rebuild),
// importtables.cpp holds the table steps, importkeys.cpp the payment keys and the
// counters, importinsert.cpp the prepared inserts. Shared by the import's own files.
#include "core/db.h"
#include "dbconv/convert.h"
#include "dbconv/importvalues.h"
#include "dbconv/keymap.h"
#include "dbconv/legacyfile.h"
#include <QSet>
#include <QSqlQuery>
#include <QVector>

namespace LegacyImport {

class Run {
public:
    Run(const LegacyImportOptions& o, const LegacyImportProgress& p) : opt(o), prog(p), comp(o.compCode) {}
    void caption(const QString& c) { cap = c; if (prog.caption) prog.caption(c); }
    void step(int n) { if (prog.step) prog.step(n); }
    void rowsMax(int n) { if (prog.rowsMax) prog.rowsMax(n); }
    void rows(int n) { if (prog.rows) prog.rows(n); }

    void import();
    void rebuild(LegacyImportOutcome& out);

    const LegacyImportOptions& opt;
    const LegacyImportProgress& prog;
    QString comp;
    QString cap;
    LegacyFile file;
    QString interestWord;
    // A customer's and a loan's code key their own counters in NumberMast: customer, loan
    // and other counter keys come from one pool, so no two of them are one NumberMast row.
    QSet<QString> counterKeys;
    KeyMap custKeys{&counterKeys}, loanKeys{&counterKeys}, otherKeys{&counterKeys};
    KeyMap payKeys, receiptKeys;

private:
    QSqlDatabase db() const { return Db::handle(Conn2()); }
    void clear();
    void codeTable(int p1, const QString& table, const QString& code, const QString& desc, const QString& cap);
    void company();
    void counters();
    void expenses();
    void customers();
    void loans();
    void payments();
    void referrers();
    void schedules();
    // A prepared INSERT of the columns, each value converted to its column's type. With
    // rows > 1 the rows are sent that many to a statement; flush() sends the rest. Values
    // are bound by name (":v<n>", n counting the values of the statement), each name made
    // once; a fixed column's value is bound once and stays for every row.
    struct Insert {
        QSqlQuery q;
        QList<const ColumnDef*> cols;
        QString table;
        int rows = 1;
        QSqlQuery multi;
        QStringList names;
        QVector<bool> fixed;
        QVariantList last; // the value each name holds: bound again only when it changes
        int pendingRows = 0;
    };
    Insert prepareInsert(const QString& table, const QStringList& columns, bool batched = false);
    // The value of a column of the row being filled, in its bound form; endRow() sends it.
    void put(Insert& ins, int col, const QVariant& value);
    void endRow(Insert& ins);
    void fix(Insert& ins, int col, const QVariant& value);
    void exec(Insert& ins, const QVariantList& values);
    void flush(Insert& ins);
    template <size_t N, class Own>
    void mappedRow(Insert& ins, const Map (&map)[N], const QVector<int>& own, QVector<int>& src, const LegacyRow& r,
                   Own&& ownValue);
    template <size_t N> void fixConstants(Insert& ins, const Map (&map)[N], const QVector<int>& own);
    // keys: the map that gets a key for each row of the table, given room for them.
    template <class Fn> void perRow(int p1, const QString& table, Fn&& fn, KeyMap* keys = nullptr);
    QString custKey(const LegacyValue& v) { return custKeys.map(comp, opt.clearData, plainText(v), "CustID"); }
    QString loanKey(const LegacyValue& v) { return loanKeys.map(comp, opt.clearData, plainText(v), "LoanID"); }
    QString payKey(const QString& legacy);
    QSet<QString> existing(const QString& sql, const QVariantList& binds = {});
};

template <size_t N, class Own>
void Run::mappedRow(Insert& ins, const Map (&map)[N], const QVector<int>& own, QVector<int>& src, const LegacyRow& r,
                    Own&& ownValue)
{
    // The legacy columns are found on the first row, in the order the values are made.
    for (int i = 0; i < int(N); ++i) {
        if (ins.fixed.at(i)) continue;
        const ColumnDef* c = ins.cols.at(i);
        if (own.at(i) >= 0) {
            put(ins, i, bound(c, ownValue(own.at(i)), ins.table));
            continue;
        }
        if (src[i] < 0) src[i] = r.indexOf(map[i].legacy);
        put(ins, i, storedValue(c, map[i], r.at(src[i]), comp, ins.table));
    }
    endRow(ins);
}

template <size_t N> void Run::fixConstants(Insert& ins, const Map (&map)[N], const QVector<int>& own)
{
    for (int i = 0; i < int(N); ++i)
        if (own.at(i) < 0 && constantForm(map[i].form))
            fix(ins, i, bound(ins.cols.at(i), formValue(nullptr, map[i], comp), ins.table));
}

template <class Fn> void Run::perRow(int p1, const QString& table, Fn&& fn, KeyMap* keys)
{
    rows(0);
    caption(S("DB Connection - Process ") + table);
    step(p1);
    const qint64 n = file.rowCount(table);
    rowsMax(n == 0 ? 1 : int(n));
    if (keys) keys->reserve(n);
    int counter = 0;
    file.forEachRow(table, [&](const LegacyRow& r) {
        rows(counter);
        ++counter;
        fn(r);
    });
}

} // namespace LegacyImport
