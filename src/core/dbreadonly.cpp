#include "core/db.h"
#include "core/dbinternal.h"
#include <QRegularExpression>
#include <QStringView>

namespace {
// A stored statement as one database reads it. run: the text with every comment replaced by a
// space, quoted texts and names kept; code: the same with every quoted text as '' and every
// quoted name as the word q, the part that is judged. ok false: a quote or comment not closed.
struct ReadStatement {
    QString run, code;
    bool ok = true;
};
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// escapesEverywhere: every quoted text takes backslash escapes (PostgreSQL with standard
// strings off); otherwise only E'...' texts do, on PostgreSQL alone.
ReadStatement readStatement(const QString& sql, DbKind kind, bool escapesEverywhere)
{
    const bool pg = kind == DbKind::PostgreSQL, sqlite = kind == DbKind::SQLite;
    ReadStatement out;
    const int n = int(sql.size());
    int i = 0;
    auto at = [&](int k) { return k < n ? sql[k] : QChar(); };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
            out.run += QLatin1Char(' ');
            out.code += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
            // PostgreSQL and SQL Server nest block comments; SQLite ends one at the first */.
            int depth = 1;
            i += 2;
            while (i < n && depth > 0) {
                if (!sqlite && sql[i] == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (sql[i] == QLatin1Char('*') && at(i + 1) == QLatin1Char('/')) {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
            if (depth > 0) out.ok = false;
            out.run += QLatin1Char(' ');
            out.code += QLatin1Char(' ');
            continue;
        }
        // A quoted stretch: its opening and closing marks, whether the mark doubled stands for
        // itself, and whether a backslash escapes the next character.
        QString close;
        bool doubled = true, escapes = false, text = false;
        int open = 1;
        if (c == QLatin1Char('\'')) {
            close = c;
            text = true;
            const bool prefixE = pg && i > 0 && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e'))
                                 && (i < 2 || !isWordChar(sql[i - 2]));
            escapes = pg && (escapesEverywhere || prefixE);
        } else if (c == QLatin1Char('"')) {
            close = c;
        } else if (c == QLatin1Char('[') && !pg) {
            close = QStringLiteral("]");
            doubled = !sqlite;
        } else if (c == QLatin1Char('`') && sqlite) {
            close = c;
        } else if (c == QLatin1Char('$') && pg && (i == 0 || !isWordChar(sql[i - 1]))) {
            // A dollar quote: $$ or $tag$, ended by the same mark.
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_'))) ++j;
            if (j < n && sql[j] == QLatin1Char('$') && (j == i + 1 || !sql[i + 1].isDigit())) {
                close = sql.mid(i, j - i + 1);
                open = int(close.size());
                doubled = false;
                text = true;
            }
        }
        if (close.isEmpty()) {
            out.run += c;
            out.code += c;
            ++i;
            continue;
        }
        int j = i + open;
        bool closed = false;
        while (j < n) {
            if (escapes && sql[j] == QLatin1Char('\\')) {
                j += 2;
                continue;
            }
            if (QStringView(sql).mid(j).startsWith(close)) {
                if (doubled && QStringView(sql).mid(j + close.size()).startsWith(close)) {
                    j += int(close.size()) * 2;
                    continue;
                }
                j += int(close.size());
                closed = true;
                break;
            }
            ++j;
        }
        if (!closed) {
            out.ok = false;
            j = n;
        }
        out.run += QStringView(sql).mid(i, j - i);
        out.code += text ? QStringLiteral("''") : QStringLiteral(" q ");
        i = j;
    }
    return out;
}
} // namespace

// One SELECT or WITH (a ";" may only end it), without a word that writes or runs something,
// whatever its comments, quoted texts and quoted names hold. A name right after AS is a name.
bool JudgeReadOnlyStatement(const QString& sql, DbKind kind, QString* run)
{
    QVector<ReadStatement> readings{readStatement(sql, kind, false)};
    // Where a text's backslashes may escape or not, both readings must agree and pass.
    if (kind == DbKind::PostgreSQL) readings << readStatement(sql, kind, true);
    static const QRegularExpression alias(QStringLiteral("\\bAS\\s+[A-Za-z_][A-Za-z0-9_$]*"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lead(QStringLiteral("^\\(*\\s*(SELECT|WITH)\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression words(
        QStringLiteral("\\b(INSERT|UPDATE|DELETE|MERGE|DROP|ALTER|CREATE|TRUNCATE|EXEC|EXECUTE|GRANT|REVOKE|INTO|"
                       "ATTACH|DETACH|PRAGMA|VACUUM|REINDEX|CALL|COPY|LOCK|SET)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tail(QStringLiteral("[;\\s]+$"));
    for (const ReadStatement& r : readings) {
        if (!r.ok || r.run != readings.first().run) return false;
        QString code = r.code;
        const int semi = int(code.indexOf(QLatin1Char(';')));
        if (semi >= 0) {
            if (!code.mid(semi).trimmed().remove(QLatin1Char(';')).trimmed().isEmpty()) return false;
            code = code.left(semi);
        }
        code = code.trimmed();
        code.replace(alias, QStringLiteral("AS q"));
        if (!code.contains(lead) || code.contains(words)) return false;
    }
    if (run) {
        *run = readings.first().run;
        run->remove(tail);
    }
    return true;
}

Recordset RunReadOnlyQuery(const QString& sql)
{
    QString stmt;
    if (!JudgeReadOnlyStatement(sql, Db::kind(), &stmt)) throw DbError(QStringLiteral("The stored statement may only read: one SELECT is allowed"));
    if (InTransaction()) throw DbError(QStringLiteral("The stored statement cannot run inside a save"));
    if (Db::kind() == DbKind::SQLite) {
        Exec(QStringLiteral("PRAGMA query_only = 1"));
        try {
            Recordset rs = OpenQuery(stmt);
            Exec(QStringLiteral("PRAGMA query_only = 0"));
            return rs;
        } catch (...) {
            Exec(QStringLiteral("PRAGMA query_only = 0"));
            throw;
        }
    }
    Transaction tx;
    if (Db::kind() == DbKind::PostgreSQL) Exec(QStringLiteral("SET TRANSACTION READ ONLY"));
    Recordset rs = OpenQuery(stmt);
    tx.rollback();
    return rs;
}
