#pragma once
// Lookup modes of the search-and-pick window: the mode catalogue, the query of one
// run (mode + parameters + search + sort + page -> SQL + binds) and its rows.
// popupmodes.cpp holds the modes as data, popupwhere.cpp their conditions, popup.cpp the
// mode query, popupseek.cpp the seeks from a row, popuppaging.cpp the window's paging.
#include "core/db.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

enum class LookupFormat { None, Money, Date };
enum class LookupAlign { Default, Right, Centre };

struct LookupColumn {
    QString expr;       // select expression; the bare column name unless alias is set
    QString alias;      // AS alias (computed columns)
    QString heading;
    bool translated = false;     // the heading has a translation in the "Lookup" context
    const char* note = nullptr;  // its disambiguation there
    LookupFormat format = LookupFormat::None;
    LookupAlign align = LookupAlign::Default;
};

// A heading marked for the "Lookup" translations where it is written: QT_TRANSLATE_NOOP("Lookup", ..)
// or QT_TRANSLATE_NOOP3("Lookup", .., disambiguation).
struct LookupTr {
    const char* source;
    const char* note = nullptr;
};
// A column whose heading is translated.
LookupColumn LookupTranslatedColumn(const QString& expr, LookupTr heading, LookupFormat format = LookupFormat::None,
                                    LookupAlign align = LookupAlign::Default, const QString& alias = QString());

struct LookupSortEntry {
    QString text;
    QString key;        // order expression
    // The mode's FROM with the order key's table first (its inner joins only), where the key
    // lies in a joined table: a count-off that walks the order index walks that table's.
    QString keyFirstFrom = {};
};

// Which company condition a mode applies.
enum class LookupCompanyRule {
    None,          // every company
    Frame,         // combo, else none from level 4, else the allowed list, else the login company
    LoginBelow4,   // the login company alone below level 4
    Scope,         // the users' companies: none from level 4, else the allowed list, else the login company
    Custom,        // the mode builds its own (customers, linked database)
};

// How a paged query finds its rows: by the page's offset (the rows offset-limit+1 ..
// offset), or from a row of the page on screen: the limit rows after it, the limit
// rows before it, or the last limit rows. Keys: the order values alone of the rows
// offset-limit .. offset (the page and the row before it), counted off from the start;
// Rows: the rows whose one tie-break value is among seekKey's, in the order of the key.
// CountedPage: the rows offset-limit .. offset (the page and the row before it; past the end,
// the last limit+1 rows), each with the number of rows that qualify (RowCount_) last.
enum class LookupSeek { Offset, After, Before, Tail, Keys, Rows, CountedPage };

struct LookupRequest;
struct LookupWhere {
    QStringList conditions;  // joined by AND
    QVariantList binds;
    // The conditions are answered from the order key's index (with a probe per row): on
    // SQLite the keys up to a deep offset are then read by walking it, not by a scan and a sort.
    bool walkOrderIndex = false;
    // A table that holds the order (kept by the database), or the mode's tables read by chosen
    // indexes, read instead of the mode's FROM by a count-off of the keys (LookupSeek::Keys): its
    // aliases are those of the mode's tables the conditions name, and keysOrderKey its order key;
    // the tie-break is the mode's.
    QString keysFrom;
    QString keysOrderKey;
    // Row sources (FROM and WHERE, binds in binds in order) whose union, each row once, is the
    // mode's rows, read instead of its FROM and conditions by a count-off of the keys; the order
    // key and tie-break name their columns by the mode's aliases. Only on SQLite and PostgreSQL.
    QStringList keysUnion;
    // On SQLite the keys are read whole and sorted, then counted off: its sorter without a bound
    // is many times faster than keeping the rows up to the offset in order one by one.
    bool keysSortAll = false;
    void add(const QString& cond, const QVariantList& b = {}) { conditions << cond; binds << b; }
};

struct LookupMode {
    QString key;
    bool paged = true;
    QString conn = ConnName::Kestrel;
    QString from;                     // FROM clause (tables, joins, aliases)
    QList<LookupColumn> columns;
    LookupCompanyRule company = LookupCompanyRule::None;
    QString companyColumn;
    QStringList searchColumns;
    bool searchApplies = true;        // false: the box is shown but adds no condition
    QList<LookupSortEntry> sorts;
    QString defaultKey;
    QStringList tieBreak;             // unique key expressions appended to every order
    bool descending = false;          // the key and tie-break in descending order
    QString caption;
    bool captionTranslated = false;   // as the headings
    QString zhOnlyCaption;            // shown in Chinese when there is no English caption
    // Controls besides the grid, pick and close.
    bool showCompany = false;
    bool showCompanyLabel = false;
    bool showSearch = false;
    bool showSort = true;             // false: the list and its label are hidden
    bool showHideLoan = false;
    // Fixed conditions of the mode (after company and search).
    std::function<void(const LookupRequest&, LookupWhere&)> fixed;
    // The whole WHERE of modes with their own company rule.
    std::function<void(const LookupRequest&, LookupWhere&)> custom;
};

// Everything one run of the mode query reads.
struct LookupRequest {
    QString mode;
    QString param1;
    QString param2;
    QString search;
    int sortIndex = -1;               // -1: no entry chosen
    QString companyText;              // the company combo's text
    int limit = 20;
    qint64 offset = 20;               // the number of the page's last row
    bool hideSettled = true;
    LookupSeek seek = LookupSeek::Offset;
    QVariantList seekKey;             // After/Before: the row's SortKey_ and TieKey<n>_ values
    // The sign-in state (CurrentUserLevel, CurrentCompCode, UserCompanyList) is read
    // from the process-wide values.
};

struct LookupQuery {
    QString sql;
    QVariantList binds;
    QString conn;
    int visibleColumns = 0;           // the grid shows the first n columns
    // The columns read as one text (a PostgreSQL array of their texts, after the others), by
    // their places among the mode's columns; the rows are given back with each in its place.
    QList<int> packedColumns;
    // SQLite, a search's counted page: the same page read from its rows kept in their order
    // (orderedSql, orderedBinds), taken where the rows that qualify (inOrderPlan, read as
    // foundSql, both with foundBinds) come in that order without a sort of their own.
    QString orderedSql;
    QVariantList orderedBinds;
    QString foundSql, inOrderPlan;
    QVariantList foundBinds;
};

struct LookupResult {
    bool ok = false;
    QString error;
    Recordset rows;
    int visibleColumns = 0;
};

const LookupMode* FindLookupMode(const QString& key);
QStringList LookupModeKeys();

// The mode query of one run; nullopt for an unknown or empty mode.
std::optional<LookupQuery> BuildLookupQuery(const LookupRequest& r);
// Runs the mode query on the mode's connection. A closed side store is reported as such.
LookupResult RunLookupQuery(const LookupRequest& r);

// The order key a sort entry maps to (the default when no entry is chosen).
QString LookupOrderKey(const LookupMode& m, int sortIndex);

// The entries of the window's company combo: from level 4 a blank entry and every
// company, below it the user's companies (the login company when the list is empty).
// Throws DbError.
QStringList LookupCompanyEntries();

// Page offset and result limit of the window.
struct LookupPaging {
    static constexpr qint64 kMaxOffset = 1000000000;
    int limit = 20;
    qint64 offset = 20;
    void setLimit(int l) { limit = l > 0 ? l : 20; offset = limit; }
    void next();
    bool prev();                      // false on the first page
    QString label() const { return QStringLiteral("Limit From ") + QString::number(offset); }
};

// The page on screen, as RunLookupPage left it.
struct LookupPageState {
    Recordset rows;
    qint64 offset = 0;
    int limit = 0;
    bool valid = false;
    bool aligned = false;             // rows are exactly offset-limit+1 .. offset
    std::optional<qint64> total;      // rows that qualify, once known
};
enum class LookupTurn { Fresh, Next, Prev };

// The page at r.offset, as RunLookupQuery gives it. Turned to from the page on screen
// (Next: the offset one limit further; Prev: one limit back) it is read by seeking from
// that page's last or first row on the order key and tie-break, not by counting rows
// off from the start; read afresh, only the order values of the rows up to it are
// counted off and its rows are read by their tie-break values (or sought from the row
// before it). The rows are the same.
// Updates state to the page returned.
LookupResult RunLookupPage(LookupRequest r, LookupPageState& state, LookupTurn turn);

// The display text of a cell by the column's format.
QString LookupCellText(const LookupColumn& c, const QVariant& v);
// The grid's caption and column headings of a mode, in the language of the program.
QString LookupCaption(const LookupMode& m);
QStringList LookupHeadings(const LookupMode& m);

// Adds a mode of another subsystem's paged list (a key of the catalogue is left alone).
// Register before the first use; a mode stays for the whole run.
void RegisterLookupMode(const LookupMode& mode);
