/*
 * Reads two small languages, each through a tokenizer and a recursive-descent parser that gives a
 * tree. A selection formula becomes a SQL condition: Translator checks the field types, writes the
 * columns into the text and leaves a placeholder for each literal, with the values collected in
 * the same order. A value formula is worked out here instead, and its tree must pass
 * CheckValueFormula first, because that stores the field indexes EvaluateValueFormula reads.
 * Mistakes in a formula are thrown as FormulaError, while a missing value at evaluation ends in an
 * empty result or a false condition.
 */
#include "reports/engine/formula.h"
#include "core/money.h"
#include "core/sqltext.h"
#include <QDate>
#include <QTime>
#include <cmath>

// The word mismatch() puts into its message, as in "compares the money field {Loan.Amount} with a
// text".
QString FieldTypeName(FieldType t)
{
    switch (t) {
    case FieldType::Text: return QStringLiteral("text");
    case FieldType::Number: return QStringLiteral("number");
    case FieldType::Money: return QStringLiteral("money");
    case FieldType::Date: return QStringLiteral("date");
    case FieldType::DateTime: return QStringLiteral("datetime");
    }
    return QString();
}

namespace {

// Minus is a kind of its own and not an Op, because this language has no arithmetic: it can only
// be the sign of a number.
struct Token {
    enum Kind { End, Field, Text, Number, Word, Op, LParen, RParen, Comma, Minus } kind = End;
    QString text;
    int pos = 0; // 1-based column of its first character
};

// Being noreturn, it can end a branch of a function that must give a value, as parseOperand's
// switch does.
[[noreturn]] void fail(const QString& why, int pos)
{
    // One pass over both values: a "%1" inside the reason stays as it was written.
    throw FormulaError(QStringLiteral("The selection formula cannot be read: %1 at position %2.").arg(why, QString::number(pos)));
}

// Letters of any script start a word here; names in braces have to pass IsSqlIdentifier instead.
bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Splits the whole formula before parsing starts. The list closes with an End token one past the
// text, which is what lets the parser look ahead without a bounds check. "{Loan.ID} = 5" gives
// Field at 1, Op at 11, Number at 13 and End at 14.
std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> out;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        Token t;
        t.pos = i + 1;
        if (c == QLatin1Char('{')) {
            const int close = s.indexOf(QLatin1Char('}'), i + 1);
            if (close < 0) fail(QStringLiteral("a field reference has no closing brace"), t.pos);
            const QString inner = s.mid(i + 1, close - i - 1).trimmed();
            // The first dot splits table from column. No dot (-1) and nothing before the dot (0)
            // are both refused, and each half must be an identifier.
            const int dot = inner.indexOf(QLatin1Char('.'));
            if (dot <= 0 || !IsSqlIdentifier(inner.left(dot)) || !IsSqlIdentifier(inner.mid(dot + 1)))
                fail(QStringLiteral("\"{%1}\" is not a field reference").arg(inner), t.pos);
            t.kind = Token::Field;
            t.text = inner;
            i = close + 1;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text; the quote itself is written twice inside. Never a null text: ''
            // is the empty text, which a database compares, not a null.
            QString v = QStringLiteral("");
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (s[j] == c) {
                    // A doubled quote stands for one: 'it''s' reads as it's. The other kind of
                    // quote needs no doubling, so "it's" gives the same text.
                    if (j + 1 < n && s[j + 1] == c) { v += c; j += 2; continue; }
                    closed = true;
                    ++j;
                    break;
                }
                v += s[j++];
            }
            // Reached with closed still false when the text ran out, for instance after a last
            // quote that was taken as half of a pair.
            if (!closed) fail(QStringLiteral("a quoted text is not closed"), t.pos);
            t.kind = Token::Text;
            t.text = v;
            i = j;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            // Takes digits with at most one point, so "12", "12." and ".5" all pass. The sign is
            // not part of the token; parseOperand and parseInteger join it on.
            int j = i;
            while (j < n && s[j].isDigit()) ++j;
            if (j < n && s[j] == QLatin1Char('.')) {
                ++j;
                while (j < n && s[j].isDigit()) ++j;
            }
            // Without this, "12a" would split into 12 and a word, and the message would point at
            // the wrong place. One character past the digits is shown, here "12a".
            if (j < n && isIdentPart(s[j])) fail(QStringLiteral("\"%1\" is not a number").arg(s.mid(i, j - i + 1)), t.pos);
            t.kind = Token::Number;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (isIdentStart(c)) {
            int j = i;
            while (j < n && isIdentPart(s[j])) ++j;
            // Keywords are not told apart from other words here: the parser compares them by text,
            // in any case.
            t.kind = Token::Word;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('<')) {
            t.kind = Token::Op;
            // The longer operator is tried first, or "<=" would come out as "<" followed by "=".
            if (i + 1 < n && (s[i + 1] == QLatin1Char('>') || s[i + 1] == QLatin1Char('='))) { t.text = s.mid(i, 2); i += 2; }
            else { t.text = QStringLiteral("<"); ++i; }
        } else if (c == QLatin1Char('>')) {
            t.kind = Token::Op;
            if (i + 1 < n && s[i + 1] == QLatin1Char('=')) { t.text = QStringLiteral(">="); i += 2; }
            else { t.text = QStringLiteral(">"); ++i; }
        } else if (c == QLatin1Char('=')) {
            t.kind = Token::Op; t.text = QStringLiteral("="); ++i;
        } else if (c == QLatin1Char('(')) {
            t.kind = Token::LParen; t.text = c; ++i;
        } else if (c == QLatin1Char(')')) {
            t.kind = Token::RParen; t.text = c; ++i;
        } else if (c == QLatin1Char(',')) {
            t.kind = Token::Comma; t.text = c; ++i;
        } else if (c == QLatin1Char('-')) {
            t.kind = Token::Minus; t.text = c; ++i;
        } else {
            fail(QStringLiteral("the character \"%1\" is not allowed").arg(c), t.pos);
        }
        out.push_back(t);
    }
    Token end;
    // Lets a message about something missing at the end point just behind the last character.
    end.pos = n + 1;
    out.push_back(end);
    return out;
}

// One method per level of binding, the loosest first: or, and, not, comparison. "a or b and not c"
// is therefore read as a or (b and (not c)). The parser looks one token ahead and does not go
// back.
class Parser {
public:
    explicit Parser(std::vector<Token> t) : toks_(std::move(t)) {}

    std::unique_ptr<FormulaNode> parseAll()
    {
        auto node = parseOr();
        // Tokens left over, such as a second ")" or a comparison with no "and" before it, are an
        // error; ignoring them would select other records than the formula says.
        if (peek().kind != Token::End) fail(QStringLiteral("unexpected \"%1\"").arg(peek().text), peek().pos);
        return node;
    }

private:
    const Token& peek() const { return toks_[pos_]; }
    // Called after peek() has shown something other than End, so pos_ stays inside the list. The
    // list does not change while parsing, and the references handed out stay valid.
    const Token& next() { return toks_[pos_++]; }
    // A quoted "and" has kind Text and so is not taken for the keyword.
    bool isWord(const Token& t, const char* w) const { return t.kind == Token::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; }
    [[noreturn]] void expected(const QString& what) const
    {
        const Token& t = peek();
        fail(QStringLiteral("%1 expected %2").arg(what, t.kind == Token::End ? QStringLiteral("at the end") : QStringLiteral("before \"%1\"").arg(t.text)), t.pos);
    }

    // Adds a term to a chain; a term that is a chain of the same operator ("(a or b) or c")
    // gives its terms instead.
    static void append(FormulaNode& chain, std::unique_ptr<FormulaNode> term)
    {
        // Grouping within one operator does not change the result, so the terms can be lifted out.
        // The tree stays shallow, and render() writes no parentheses for them.
        if (term->kind == chain.kind) {
            for (auto& t : term->children) chain.children.push_back(std::move(t));
        } else {
            chain.children.push_back(std::move(term));
        }
    }

    // A chain is read in a loop, however long: only nesting recurses, and it is limited.
    std::unique_ptr<FormulaNode> parseChain(FormulaNode::Kind kind)
    {
        const char* word = kind == FormulaNode::Or ? "or" : "and";
        // An Or chain is made of And chains, and an And chain of parseNot() terms; this is what
        // makes "and" bind tighter.
        auto term = [this, kind] { return kind == FormulaNode::Or ? parseChain(FormulaNode::And) : parseNot(); };
        auto first = term();
        // A lone term comes back without a chain around it, so an And or Or node has at least two
        // children: "a and b and c" is one node with three.
        if (!isWord(peek(), word)) return first;
        auto chain = std::make_unique<FormulaNode>();
        chain->kind = kind;
        append(*chain, std::move(first));
        while (isWord(peek(), word)) {
            next();
            append(*chain, term());
        }
        return chain;
    }

    std::unique_ptr<FormulaNode> parseOr() { return parseChain(FormulaNode::Or); }

    void enter(int pos)
    {
        // Every return path that follows must lower depth_ again. "((a = 1))" reaches 2 and ends
        // at 0, while "(a = 1) and (b = 2)" stays at 1. A throw needs no such care, as it ends the
        // parse.
        if (++depth_ > kMaxFormulaNesting)
            fail(QStringLiteral("parentheses and NOT are nested more than %1 deep").arg(kMaxFormulaNesting), pos);
    }

    std::unique_ptr<FormulaNode> parseNot()
    {
        if (isWord(peek(), "not")) {
            enter(next().pos);
            auto n = std::make_unique<FormulaNode>();
            n->kind = FormulaNode::Not;
            // NOT takes the nearest term alone: "not a = 1 and b = 2" negates a = 1 and leaves b =
            // 2 as it is. Calling itself allows "not not".
            n->children.push_back(parseNot());
            --depth_;
            return n;
        }
        if (peek().kind == Token::LParen) {
            enter(next().pos);
            // Parentheses leave no node behind. The shape of the tree keeps their meaning, and
            // render() writes new ones where SQL needs them.
            auto inner = parseOr();
            if (peek().kind != Token::RParen) expected(QStringLiteral("\")\""));
            next();
            --depth_;
            return inner;
        }
        return parseComparison();
    }

    std::unique_ptr<FormulaNode> parseComparison()
    {
        // Counted apart from the nesting, because a long flat chain adds conditions without adding
        // depth.
        if (++conditions_ > kMaxFormulaConditions)
            throw FormulaError(QStringLiteral("The selection formula is too long: it has more than %1 conditions.").arg(kMaxFormulaConditions));
        auto n = std::make_unique<FormulaNode>();
        n->kind = FormulaNode::Compare;
        n->left = parseOperand();
        if (peek().kind != Token::Op) expected(QStringLiteral("a comparison (=, <>, <, >, <=, >=)"));
        // One operator is taken for each comparison. In "{A.X} = 1 = 2" the second "=" is left
        // over, and parseAll() refuses it.
        n->op = next().text;
        n->right = parseOperand();
        return n;
    }

    int parseInteger()
    {
        bool neg = false;
        if (peek().kind == Token::Minus) { next(); neg = true; }
        // The point is looked for in the text, so "5.0" is refused although its value is whole.
        if (peek().kind != Token::Number || peek().text.contains(QLatin1Char('.'))) expected(QStringLiteral("a whole number"));
        bool ok = false;
        const int v = next().text.toInt(&ok);
        // The number has already been taken, so its token is the one before pos_. toInt fails
        // above 2147483647; below that, changing the sign cannot overflow.
        if (!ok) fail(QStringLiteral("a number is too large"), toks_[pos_ - 1].pos);
        return neg ? -v : v;
    }

    // Called once the word itself has been taken; pos is that word's place, where a wrong count or
    // an impossible date is reported.
    FormulaNode::Operand parseDateCall(bool withTime, int pos)
    {
        if (peek().kind != Token::LParen) expected(QStringLiteral("\"(\""));
        next();
        std::vector<int> args;
        args.push_back(parseInteger());
        while (peek().kind == Token::Comma) {
            next();
            args.push_back(parseInteger());
        }
        if (peek().kind != Token::RParen) expected(QStringLiteral("\")\""));
        next();
        // The arguments are read first and counted afterwards, so "Date(2024, 3)" is answered with
        // what Date takes and not with a complaint about the parenthesis.
        const bool okCount = withTime ? (args.size() == 3 || args.size() == 6) : args.size() == 3;
        if (!okCount)
            fail(withTime ? QStringLiteral("DateTime takes year, month, day and optionally hour, minute, second")
                          : QStringLiteral("Date takes year, month and day"), pos);
        const QDate d(args[0], args[1], args[2]);
        QTime t(0, 0, 0);
        if (args.size() == 6) t = QTime(args[3], args[4], args[5]);
        // Refuses dates the calendar does not have, such as Date(2024, 2, 30), and times such as
        // 25 hours. QDate itself also knows years before 1 and after 9999, but the texts that are
        // bound compare correctly only with four-digit years.
        if (!d.isValid() || !t.isValid() || args[0] < 1 || args[0] > 9999) fail(QStringLiteral("not a valid date"), pos);
        FormulaNode::Operand o;
        o.kind = withTime ? FormulaNode::Operand::DateTime : FormulaNode::Operand::Date;
        o.when = QDateTime(d, t);
        return o;
    }

    FormulaNode::Operand parseOperand()
    {
        FormulaNode::Operand o;
        // Refers into the token list, so it still describes the first token after next() has moved
        // on.
        const Token& t = peek();
        switch (t.kind) {
        case Token::Field:
            o.kind = FormulaNode::Operand::Field;
            o.text = next().text;
            return o;
        case Token::Text:
            o.kind = FormulaNode::Operand::Text;
            o.text = next().text;
            return o;
        case Token::Minus:
        case Token::Number: {
            bool neg = false;
            if (t.kind == Token::Minus) {
                next();
                neg = true;
                if (peek().kind != Token::Number) expected(QStringLiteral("a number"));
            }
            const Token& num = next();
            o.kind = FormulaNode::Operand::Number;
            o.text = (neg ? QStringLiteral("-") : QString()) + num.text;
            bool ok = false;
            if (!num.text.contains(QLatin1Char('.'))) {
                // A whole number is kept as a 64-bit integer as well: a double holds them exactly
                // only up to 9007199254740992, and a longer key could match its neighbour. When
                // the integer does not fit, integral stays false and the double is used.
                o.integer = o.text.toLongLong(&ok);
                o.integral = ok;
            }
            o.number = o.text.toDouble(&ok);
            // Digits enough to overflow a double are refused here, instead of binding an infinity.
            if (!ok || !std::isfinite(o.number)) fail(QStringLiteral("\"%1\" is not a number").arg(o.text), num.pos);
            return o;
        }
        case Token::Word:
            // These two are the words that can begin a value. A keyword in this place, as in
            // "{A.X} = and", ends in the message below.
            if (isWord(t, "datetime")) { const int p = t.pos; next(); return parseDateCall(true, p); }
            if (isWord(t, "date")) { const int p = t.pos; next(); return parseDateCall(false, p); }
            fail(QStringLiteral("\"%1\" is not known").arg(t.text), t.pos);
        default:
            expected(QStringLiteral("a field or a value"));
        }
    }

    std::vector<Token> toks_;
    size_t pos_ = 0;
    int depth_ = 0;       // parentheses and NOT open around the current token
    int conditions_ = 0;
};

// Both date types compare with each other and with either date literal; isNumberKind joins Number
// and Money in the same way.
bool isDateKind(FieldType t) { return t == FieldType::Date || t == FieldType::DateTime; }
bool isNumberKind(FieldType t) { return t == FieldType::Number || t == FieldType::Money; }

// A moment as the stored form compares: "yyyy-MM-dd" at midnight, else with the time.
QString boundMoment(const QDateTime& dt)
{
    // As texts, "2024-03-05" comes before "2024-03-05 00:00:00". A midnight bound written with its
    // time would therefore miss a plain date stored for that very day.
    if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Turns the operator round for swapped sides, which is not the same as negating it: 5 < {A.X}
// becomes {A.X} > 5. "=" and "<>" read the same both ways.
QString flip(const QString& op)
{
    if (op == QLatin1String("<")) return QStringLiteral(">");
    if (op == QLatin1String(">")) return QStringLiteral("<");
    if (op == QLatin1String("<=")) return QStringLiteral(">=");
    if (op == QLatin1String(">=")) return QStringLiteral("<=");
    return op;
}

// Serves one formula: render() adds to binds and nothing clears it, so a second call would leave
// the first one's values in front.
class Translator {
public:
    explicit Translator(const FieldResolver& f) : fields_(f) {}

    // A chain is written flat ("a OR b OR c"); a chain inside a chain of the other operator,
    // and what NOT applies to, stands in parentheses.
    QString render(const FormulaNode& n)
    {
        switch (n.kind) {
        case FormulaNode::And:
        case FormulaNode::Or: {
            // One term after the other: the binds follow the text.
            QStringList terms;
            for (const auto& c : n.children) {
                const QString t = render(*c);
                // For "{A.X} = 1 or {A.Y} = 2 and {A.Z} = 3", with columns of the same names, the
                // result is "A.X = ? OR (A.Y = ? AND A.Z = ?)" and the binds are 1, 2, 3.
                terms << (c->kind == FormulaNode::And || c->kind == FormulaNode::Or ? QStringLiteral("(%1)").arg(t) : t);
            }
            return terms.join(n.kind == FormulaNode::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
        }
        case FormulaNode::Not:
            return QStringLiteral("NOT (%1)").arg(render(*n.children[0]));
        case FormulaNode::Compare:
            return compare(n);
        }
        return QString();
    }

    QVariantList binds;

private:
    const FormulaField& field(const QString& name)
    {
        // An unset resolver is accepted, and each field then counts as unknown. A resolver may
        // also throw a FormulaError of its own, which passes through.
        const FormulaField* f = fields_ ? fields_(name) : nullptr;
        if (!f) throw FormulaError(QStringLiteral("The selection formula names the field {%1}, which this report does not have.").arg(name));
        return *f;
    }

    QString compare(const FormulaNode& n)
    {
        using O = FormulaNode::Operand;
        const O* a = &n.left;
        const O* b = &n.right;
        QString op = n.op;
        // Such a condition would hold for all records or for none, so it is refused.
        if (a->kind != O::Field && b->kind != O::Field)
            throw FormulaError(QStringLiteral("The selection formula compares two values without a field (%1 %2 %3).")
                                   .arg(describe(*a), op, describe(*b)));
        // From here on a is the field, whichever side it was written on.
        if (a->kind != O::Field) { std::swap(a, b); op = flip(op); }
        const FormulaField& fa = field(a->text);
        if (b->kind == O::Field) {
            const FormulaField& fb = field(b->text);
            // Types are matched by group: Number with Money and Date with DateTime are fine, a
            // text with a number is not.
            const bool alike = (fa.type == FieldType::Text && fb.type == FieldType::Text)
                || (isNumberKind(fa.type) && isNumberKind(fb.type)) || (isDateKind(fa.type) && isDateKind(fb.type));
            if (!alike) mismatch(a->text, fa.type, QStringLiteral("the field {%1}").arg(b->text));
            // Two columns are compared as they are stored, with nothing to bind. The day span used
            // for literals below does not apply.
            return QStringLiteral("%1 %2 %3").arg(fa.sql, op, fb.sql);
        }
        switch (b->kind) {
        case O::Text:
            if (fa.type != FieldType::Text) mismatch(a->text, fa.type, QStringLiteral("a text"));
            // The text travels as a bound value, so quotes in it need no escaping.
            binds << b->text;
            return QStringLiteral("%1 %2 ?").arg(fa.sql, op);
        case O::Number:
            if (!isNumberKind(fa.type)) mismatch(a->text, fa.type, QStringLiteral("a number"));
            // The exact integer is preferred; the double serves for fractions and for whole
            // numbers beyond 64 bits.
            if (b->integral) binds << QVariant(b->integer);
            else binds << QVariant(b->number);
            return QStringLiteral("%1 %2 ?").arg(fa.sql, op);
        case O::Date:
        case O::DateTime: {
            if (!isDateKind(fa.type)) mismatch(a->text, fa.type, QStringLiteral("a date"));
            // A literal covers the span [lo, hi): its second, or its whole day for Date.
            const QDateTime lo = b->when;
            // Date(2024, 3, 5) ends at the start of 6 March. DateTime(2024, 3, 5, 14, 30, 0) ends
            // at 14:30:01, so a moment stored as 14:30:00.250 still equals it.
            const QDateTime hi = b->kind == O::Date ? lo.addDays(1) : lo.addSecs(1);
            const QString& c = fa.sql;
            // A span that ends with the last day a date can have (31-12-9999) has no upper
            // bound to write: every date is before its end, and none after it.
            if (hi.date().year() > 9999) {
                // Not simply "true": a null column matches no comparison, and this keeps it so.
                if (op == QLatin1String("<=")) return QStringLiteral("%1 IS NOT NULL").arg(c);
                if (op == QLatin1String(">")) return QStringLiteral("1 = 0");
                // Nothing can lie after this span, so being different from it means being before
                // it.
                if (op == QLatin1String("<>") || op == QLatin1String("<")) { binds << boundMoment(lo); return QStringLiteral("%1 < ?").arg(c); }
                // "=" and ">=" are left, and they agree for the same reason.
                binds << boundMoment(lo);
                return QStringLiteral("%1 >= ?").arg(c);
            }
            // The start belongs to the span and the end does not, so "<" and ">=" test against lo
            // while "<=" and ">" test against hi. With Date(2024, 3, 5), ">" becomes ">=
            // 2024-03-06" and leaves out all of the 5th.
            if (op == QLatin1String("=")) { binds << boundMoment(lo) << boundMoment(hi); return QStringLiteral("(%1 >= ? AND %1 < ?)").arg(c); }
            if (op == QLatin1String("<>")) { binds << boundMoment(lo) << boundMoment(hi); return QStringLiteral("(%1 < ? OR %1 >= ?)").arg(c); }
            if (op == QLatin1String("<")) { binds << boundMoment(lo); return QStringLiteral("%1 < ?").arg(c); }
            if (op == QLatin1String("<=")) { binds << boundMoment(hi); return QStringLiteral("%1 < ?").arg(c); }
            if (op == QLatin1String(">")) { binds << boundMoment(hi); return QStringLiteral("%1 >= ?").arg(c); }
            // The one operator left is ">=".
            binds << boundMoment(lo);
            return QStringLiteral("%1 >= ?").arg(c);
        }
        case O::Field:
            break;
        }
        return QString();
    }

    // For messages: numbers and fields appear as written, texts and dates just by their kind.
    static QString describe(const FormulaNode::Operand& o)
    {
        switch (o.kind) {
        case FormulaNode::Operand::Text: return QStringLiteral("a text");
        case FormulaNode::Operand::Number: return o.text;
        case FormulaNode::Operand::Date:
        case FormulaNode::Operand::DateTime: return QStringLiteral("a date");
        case FormulaNode::Operand::Field: return QStringLiteral("{%1}").arg(o.text);
        }
        return QString();
    }

    [[noreturn]] static void mismatch(const QString& name, FieldType t, const QString& other)
    {
        throw FormulaError(QStringLiteral("The selection formula compares the %1 field {%2} with %3.").arg(FieldTypeName(t), name, other));
    }

    // Held by reference, so the resolver has to outlive the translator. In
    // TranslateSelectionFormula it is the caller's argument and does.
    const FieldResolver& fields_;
};

} // namespace

std::unique_ptr<FormulaNode> ParseSelectionFormula(const QString& formula)
{
    // A blank formula is no error: null stands for "no condition".
    if (formula.trimmed().isEmpty()) return nullptr;
    // The text is split to its end first, so a forbidden character near the end is reported before
    // a syntax mistake near the beginning.
    Parser p(tokenize(formula));
    return p.parseAll();
}

FormulaSqlCondition TranslateSelectionFormula(const QString& formula, const FieldResolver& fields)
{
    FormulaSqlCondition out;
    const auto tree = ParseSelectionFormula(formula);
    // Empty sql with no binds tells the caller to add no condition.
    if (!tree) return out;
    Translator t(fields);
    // Has to run before the binds are copied, since rendering is what collects them.
    out.sql = t.render(*tree);
    out.binds = t.binds;
    return out;
}

// ---- Value formulas

int DaysBetween(const QDate& from, const QDate& to) { return int(from.daysTo(to)); }

// Counts completed months, so the day matters: from 15-01 to 14-03 is 1, and to 15-03 is 2.
int MonthsBetween(const QDate& from, const QDate& to)
{
    // Dates in reverse order are counted forwards and given a minus sign. The swapped call cannot
    // come back here.
    if (to < from) return -MonthsBetween(to, from);
    // The difference by calendar month can be one too many: 15-01 to 14-03 starts as 2, but 15-01
    // plus two months is 15-03, past the end, and so 1 remains.
    int months = (to.year() - from.year()) * 12 + (to.month() - from.month());
    // addMonths keeps the day or takes the month's last: 31-01 plus one month is 28-02.
    if (from.addMonths(months) > to) --months;
    return months;
}

namespace {

// Unlike Token, this has parameters but no quoted texts, and "+" and "-" are ordinary Ops because
// value formulas calculate.
struct VToken {
    enum Kind { End, Name, Param, Number, Op, LParen, RParen, Comma } kind = End;
    QString text;
    int pos = 0;
};

// Gives the reason and the place but does not name the formula, unlike fail().
[[noreturn]] void vfail(const QString& why, int pos)
{
    throw FormulaError(QStringLiteral("%1 at position %2").arg(why, QString::number(pos)));
}

bool isQualifiedName(const QString& s)
{
    // dot > 0 refuses both a name without a dot and one that begins with it.
    const int dot = s.indexOf(QLatin1Char('.'));
    return dot > 0 && IsSqlIdentifier(s.left(dot)) && IsSqlIdentifier(s.mid(dot + 1));
}

// Works as tokenize() does and also closes with End. A field may be written with or without
// braces: {Loan.Amount} and Loan.Amount give the same Name token.
std::vector<VToken> vtokenize(const QString& s)
{
    std::vector<VToken> out;
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        VToken t;
        t.pos = i + 1;
        if (c == QLatin1Char('{')) {
            const int close = s.indexOf(QLatin1Char('}'), i + 1);
            if (close < 0) vfail(QStringLiteral("a brace is not closed"), t.pos);
            QString inner = s.mid(i + 1, close - i - 1).trimmed();
            // "{?From}" is the parameter From. The question mark is dropped, and spaces around the
            // name are allowed.
            if (inner.startsWith(QLatin1Char('?'))) {
                t.kind = VToken::Param;
                t.text = inner.mid(1).trimmed();
                if (!IsSqlIdentifier(t.text)) vfail(QStringLiteral("\"{%1}\" is not a parameter").arg(inner), t.pos);
            } else {
                t.kind = VToken::Name;
                t.text = inner;
                if (!isQualifiedName(inner)) vfail(QStringLiteral("\"{%1}\" is not a field (Table.Column)").arg(inner), t.pos);
            }
            i = close + 1;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            // A letter right after the digits starts a new token here: "2x" gives 2 and x, and the
            // parser then refuses the x.
            int j = i;
            while (j < n && s[j].isDigit()) ++j;
            if (j < n && s[j] == QLatin1Char('.')) {
                ++j;
                while (j < n && s[j].isDigit()) ++j;
            }
            t.kind = VToken::Number;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_'))) ++j;
            // The dot joins the name only if another name follows it, and just once.
            // parsePrimary() relies on this dot to tell a field from a function.
            if (j + 1 < n && s[j] == QLatin1Char('.') && (s[j + 1].isLetter() || s[j + 1] == QLatin1Char('_'))) {
                ++j;
                while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_'))) ++j;
            }
            t.kind = VToken::Name;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
            t.kind = VToken::Op;
            // Takes "<=", ">=" and "<>" whole. "=<" is no operator: it splits into "=" and "<",
            // which the parser refuses.
            if (i + 1 < n && (s[i + 1] == QLatin1Char('=') || (c == QLatin1Char('<') && s[i + 1] == QLatin1Char('>')))) {
                t.text = s.mid(i, 2);
                i += 2;
            } else {
                t.text = c;
                ++i;
            }
        } else if (c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-')) {
            // Whether "+" or "-" is a sign or joins two values is decided by the parser, from
            // where it stands.
            t.kind = VToken::Op; t.text = c; ++i;
        } else if (c == QLatin1Char('(')) {
            t.kind = VToken::LParen; t.text = c; ++i;
        } else if (c == QLatin1Char(')')) {
            t.kind = VToken::RParen; t.text = c; ++i;
        } else if (c == QLatin1Char(',')) {
            t.kind = VToken::Comma; t.text = c; ++i;
        } else {
            vfail(QStringLiteral("\"%1\" is not allowed").arg(c), t.pos);
        }
        out.push_back(t);
    }
    VToken end;
    end.pos = n + 1;
    out.push_back(end);
    return out;
}

// The functions and their number of arguments.
struct FunctionDef {
    const char* name;
    int args;
};
// A function added here also needs its own branches in CheckValueFormula and EvaluateValueFormula.
// Both end in a general case: the check would ask for numbers alone, and the evaluation would work
// it out as Min.
constexpr FunctionDef kFunctions[] = {{"DaysBetween", 2}, {"MonthsBetween", 2}, {"If", 3}, {"Max", 2},
                                      {"Min", 2},         {"Abs", 1},           {"Sum", 1}};

// The levels run from or, and, not and comparison to sums, signs and single values, so "A.X + 1 >
// 3 and not B.Y = 2" needs no parentheses. Only the form is checked here: "1 and 2" parses, and
// CheckValueFormula refuses it.
class ValueParser {
public:
    explicit ValueParser(std::vector<VToken> t) : toks_(std::move(t)) {}

    std::unique_ptr<ValueNode> parseAll()
    {
        auto n = parseOr();
        if (peek().kind != VToken::End) vfail(QStringLiteral("\"%1\" is not expected").arg(peek().text), peek().pos);
        return n;
    }

private:
    const VToken& peek() const { return toks_[pos_]; }
    const VToken& next() { return toks_[pos_++]; }
    bool isWord(const char* w) const
    {
        return peek().kind == VToken::Name && peek().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const char* o) const { return peek().kind == VToken::Op && peek().text == QLatin1String(o); }
    [[noreturn]] void expected(const QString& what) const
    {
        vfail(QStringLiteral("%1 is expected").arg(what), peek().pos);
    }
    static std::unique_ptr<ValueNode> node(ValueNode::Kind k)
    {
        auto n = std::make_unique<ValueNode>();
        n->kind = k;
        return n;
    }
    void enter()
    {
        // Counts the nots, minus signs, parentheses and calls open around the current token; each
        // caller lowers it again when done.
        if (++depth_ > 40) vfail(QStringLiteral("the formula is nested too deeply"), peek().pos);
    }

    // term reads the next tighter level. A single term passes through without a node, so a plain
    // sum comes back from parseOr() unchanged.
    std::unique_ptr<ValueNode> chain(ValueNode::Kind kind, const char* word, std::unique_ptr<ValueNode> (ValueParser::*term)())
    {
        auto first = (this->*term)();
        if (!isWord(word)) return first;
        auto c = node(kind);
        c->args.push_back(std::move(first));
        while (isWord(word)) {
            next();
            c->args.push_back((this->*term)());
        }
        return c;
    }
    std::unique_ptr<ValueNode> parseOr() { return chain(ValueNode::Or, "or", &ValueParser::parseAnd); }
    std::unique_ptr<ValueNode> parseAnd() { return chain(ValueNode::And, "and", &ValueParser::parseNot); }
    std::unique_ptr<ValueNode> parseNot()
    {
        if (isWord("not")) {
            next();
            enter();
            auto n = node(ValueNode::Not);
            n->args.push_back(parseNot());
            --depth_;
            return n;
        }
        // The sum is read first, as only the token after it shows whether this is a comparison.
        // Without an operator the sum itself is the result, which is how plain numbers pass
        // through this level.
        auto left = parseSum();
        static const QStringList cmp = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"), QStringLiteral(">"),
                                        QStringLiteral("<="), QStringLiteral(">=")};
        // An if and not a loop: "1 < 2 < 3" leaves the second "<" over, and it is refused.
        if (peek().kind == VToken::Op && cmp.contains(peek().text)) {
            auto n = node(ValueNode::Compare);
            n->op = next().text;
            n->args.push_back(std::move(left));
            n->args.push_back(parseSum());
            return n;
        }
        return left;
    }
    std::unique_ptr<ValueNode> parseSum()
    {
        auto left = parseUnary();
        // Each result becomes the left side of the next step, so 10 - 3 - 2 is (10 - 3) - 2 = 5.
        // Reading the right side as a whole sum would give 9.
        while (isOp("+") || isOp("-")) {
            auto n = node(next().text == QLatin1String("+") ? ValueNode::Add : ValueNode::Sub);
            n->args.push_back(std::move(left));
            n->args.push_back(parseUnary());
            left = std::move(n);
        }
        return left;
    }
    std::unique_ptr<ValueNode> parseUnary()
    {
        if (isOp("-")) {
            next();
            enter();
            auto n = node(ValueNode::Neg);
            // The sign takes just the next value: -A.X + A.Y is (-A.X) + A.Y.
            n->args.push_back(parseUnary());
            --depth_;
            return n;
        }
        if (isOp("+")) {
            // A leading plus changes nothing and leaves no node.
            next();
            return parseUnary();
        }
        return parsePrimary();
    }
    std::unique_ptr<ValueNode> parsePrimary()
    {
        // A copy of the token, whose name and place are still needed for messages after the parser
        // has moved on.
        const VToken t = peek();
        switch (t.kind) {
        case VToken::Number: {
            next();
            // Literals are held in Money's raw units, as the arithmetic in EvaluateValueFormula
            // expects, and not as floating point.
            const auto m = Money::fromText(t.text);
            if (!m) vfail(QStringLiteral("\"%1\" is not a number").arg(t.text), t.pos);
            auto n = node(ValueNode::Number);
            n->raw = m->raw();
            return n;
        }
        case VToken::Param: {
            next();
            auto n = node(ValueNode::Param);
            n->name = t.text;
            return n;
        }
        case VToken::LParen: {
            next();
            enter();
            auto n = parseOr();
            if (peek().kind != VToken::RParen) expected(QStringLiteral("\")\""));
            next();
            --depth_;
            return n;
        }
        case VToken::Name: {
            next();
            // With a dot it is a field, and without one it must be a function from the table.
            if (t.text.contains(QLatin1Char('.'))) {
                auto n = node(ValueNode::Field);
                n->name = t.text;
                return n;
            }
            const FunctionDef* f = nullptr;
            for (const FunctionDef& d : kFunctions)
                if (t.text.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0) f = &d;
            if (!f) vfail(QStringLiteral("\"%1\" is not known").arg(t.text), t.pos);
            if (peek().kind != VToken::LParen) expected(QStringLiteral("\"(\" after %1").arg(QLatin1String(f->name)));
            next();
            enter();
            auto n = node(ValueNode::Call);
            // Stores the table's spelling, not the one typed: "max(" becomes Max. The later steps
            // compare this name exactly.
            n->name = QLatin1String(f->name);
            // An argument may be a whole expression, conditions included, as If needs. At least
            // one is read, so empty parentheses are an error.
            for (;;) {
                n->args.push_back(parseOr());
                if (peek().kind != VToken::Comma) break;
                next();
            }
            if (peek().kind != VToken::RParen) expected(QStringLiteral("\")\""));
            next();
            --depth_;
            // Tested after all arguments are read, so the message can give their number: "Max
            // takes 2 value(s), not 1". It points at the function's name.
            if (int(n->args.size()) != f->args)
                vfail(QStringLiteral("%1 takes %2 value(s), not %3").arg(QLatin1String(f->name), QString::number(f->args),
                                                                           QString::number(n->args.size())),
                      t.pos);
            return n;
        }
        // End has no text to quote, so it gets a message of its own.
        case VToken::End:
            expected(QStringLiteral("a value"));
        default:
            vfail(QStringLiteral("\"%1\" is not expected").arg(t.text), t.pos);
        }
    }

    std::vector<VToken> toks_;
    size_t pos_ = 0;
    int depth_ = 0;
};

QString kindName(ValueKind k)
{
    switch (k) {
    case ValueKind::Number: return QStringLiteral("a number");
    case ValueKind::Date: return QStringLiteral("a date");
    case ValueKind::Truth: return QStringLiteral("a condition");
    }
    return QString();
}

// Here where is the operator or function as the message shows it: "Abs takes a number, not a
// date".
void want(const ValueNode& n, ValueKind got, ValueKind wanted, const QString& where)
{
    if (got != wanted) throw FormulaError(QStringLiteral("%1 takes %2, not %3").arg(where, kindName(wanted), kindName(got)));
    (void)n;
}

} // namespace

// Null stands for a blank formula. Otherwise the tree still has to go through CheckValueFormula
// before it is evaluated.
std::unique_ptr<ValueNode> ParseValueFormula(const QString& text)
{
    if (text.trimmed().isEmpty()) return nullptr;
    return ValueParser(vtokenize(text)).parseAll();
}

// Works from the leaves up: a node's kind follows from those of its arguments. It also writes into
// the tree, the field index and the kind, which is why n is not const.
ValueKind CheckValueFormula(ValueNode& n, const ValueNames& names)
{
    // Each call checks the whole subtree again, so the branches below keep the result when they
    // need it twice.
    auto arg = [&](int i) { return CheckValueFormula(*n.args[size_t(i)], names); };
    ValueKind k = ValueKind::Number;
    switch (n.kind) {
    case ValueNode::Number:
        k = ValueKind::Number;
        break;
    case ValueNode::Field: {
        // The pair is the field's index and its kind. Evaluation uses the index and does not look
        // the name up again.
        const auto f = names.field(n.name);
        n.field = f.first;
        k = f.second;
        // A field cannot stand as a condition by itself; it has to be compared with something.
        if (k == ValueKind::Truth) throw FormulaError(QStringLiteral("%1 is not a number or a date").arg(n.name));
        break;
    }
    case ValueNode::Param:
        k = names.param(n.name);
        break;
    case ValueNode::Add:
    case ValueNode::Sub:
        // Dates are refused on both sides of "+" and "-"; the days between two dates come from
        // DaysBetween.
        want(n, arg(0), ValueKind::Number, n.kind == ValueNode::Add ? QStringLiteral("\"+\"") : QStringLiteral("\"-\""));
        want(n, arg(1), ValueKind::Number, n.kind == ValueNode::Add ? QStringLiteral("\"+\"") : QStringLiteral("\"-\""));
        k = ValueKind::Number;
        break;
    case ValueNode::Neg:
        want(n, arg(0), ValueKind::Number, QStringLiteral("\"-\""));
        k = ValueKind::Number;
        break;
    case ValueNode::Compare: {
        const ValueKind a = arg(0), b = arg(1);
        // Refuses a number against a date, and also two conditions, even though their kinds are
        // equal.
        if (a == ValueKind::Truth || a != b)
            throw FormulaError(QStringLiteral("\"%1\" compares %2 with %3").arg(n.op, kindName(a), kindName(b)));
        k = ValueKind::Truth;
        break;
    }
    case ValueNode::And:
    case ValueNode::Or:
        for (int i = 0; i < int(n.args.size()); ++i)
            want(n, arg(i), ValueKind::Truth, n.kind == ValueNode::And ? QStringLiteral("\"and\"") : QStringLiteral("\"or\""));
        k = ValueKind::Truth;
        break;
    case ValueNode::Not:
        want(n, arg(0), ValueKind::Truth, QStringLiteral("\"not\""));
        k = ValueKind::Truth;
        break;
    case ValueNode::Call: {
        const QString& f = n.name;
        if (f == QLatin1String("DaysBetween") || f == QLatin1String("MonthsBetween")) {
            want(n, arg(0), ValueKind::Date, f);
            want(n, arg(1), ValueKind::Date, f);
            k = ValueKind::Number;
        } else if (f == QLatin1String("If")) {
            want(n, arg(0), ValueKind::Truth, QStringLiteral("If"));
            // The result has one kind whichever way the condition falls, so both branches must
            // agree. If(A.X > 0, A.X, 0) is a number; a date in place of the 0 would be refused.
            k = arg(1);
            const ValueKind other = arg(2);
            if (k == ValueKind::Truth || other != k)
                throw FormulaError(QStringLiteral("If gives %1 or %2: both must be numbers or both dates").arg(kindName(k), kindName(other)));
        } else if (f == QLatin1String("Sum")) {
            // The caller's names say whether totals exist where this formula is used.
            if (!names.sums) throw FormulaError(QStringLiteral("Sum is for a band's condition, not a record's"));
            if (n.args[0]->kind != ValueNode::Field) throw FormulaError(QStringLiteral("Sum takes a field"));
            // Must come before the next step: checking the argument is what fills in its field
            // index, which the Sum node then takes over.
            want(n, arg(0), ValueKind::Number, QStringLiteral("Sum"));
            n.field = n.args[0]->field;
            k = ValueKind::Number;
        } else {
            for (int i = 0; i < int(n.args.size()); ++i) want(n, arg(i), ValueKind::Number, f);
            k = ValueKind::Number;
        }
        break;
    }
    }
    // Kept on the node, so the kind can be read later without another check.
    n.type = k;
    return k;
}

namespace {
// raw is in Money's units; a plain count goes through Money::fromWhole first.
FormulaValue num(qint64 raw)
{
    FormulaValue v;
    v.kind = FormulaValue::Number;
    v.raw = raw;
    return v;
}
FormulaValue truth(bool b)
{
    FormulaValue v;
    v.kind = FormulaValue::Truth;
    v.raw = b ? 1 : 0;
    return v;
}
// An empty value or a number is not true, so conditions need no separate test for missing values.
bool isTrue(const FormulaValue& v) { return v.kind == FormulaValue::Truth && v.raw != 0; }
}

// Expects a tree that CheckValueFormula has accepted; it looks at kinds again only to notice
// missing values.
FormulaValue EvaluateValueFormula(const ValueNode& n, const ValueSource& s)
{
    auto arg = [&](int i) { return EvaluateValueFormula(*n.args[size_t(i)], s); };
    switch (n.kind) {
    case ValueNode::Number: return num(n.raw);
    case ValueNode::Field: return s.field(n.field);
    case ValueNode::Param: return s.param(n.name);
    case ValueNode::Add:
    case ValueNode::Sub:
    case ValueNode::Neg: {
        const FormulaValue a = arg(0);
        // A missing operand makes the whole sum missing; it is not counted as 0.
        if (a.kind != FormulaValue::Number) return {};
        // Returns before the second operand is asked for, as a sign has just one.
        if (n.kind == ValueNode::Neg) return num((-Money::fromRaw(a.raw)).raw());
        const FormulaValue b = arg(1);
        if (b.kind != FormulaValue::Number) return {};
        const Money x = Money::fromRaw(a.raw), y = Money::fromRaw(b.raw);
        return num((n.kind == ValueNode::Add ? x + y : x - y).raw());
    }
    case ValueNode::Compare: {
        const FormulaValue a = arg(0), b = arg(1);
        // With a missing side the answer is false for every operator, "<>" included.
        if (a.kind == FormulaValue::Null || b.kind == FormulaValue::Null) return truth(false);
        int c = 0;
        // The check has made both kinds equal, so asking for one is enough. c is -1, 0 or 1: for 3
        // against 5 it is -1, and "<", "<=" and "<>" hold.
        if (a.kind == FormulaValue::Date) c = a.date < b.date ? -1 : (b.date < a.date ? 1 : 0);
        else c = a.raw < b.raw ? -1 : (b.raw < a.raw ? 1 : 0);
        const QString& op = n.op;
        if (op == QLatin1String("=")) return truth(c == 0);
        if (op == QLatin1String("<>")) return truth(c != 0);
        if (op == QLatin1String("<")) return truth(c < 0);
        if (op == QLatin1String(">")) return truth(c > 0);
        if (op == QLatin1String("<=")) return truth(c <= 0);
        return truth(c >= 0);
    }
    case ValueNode::And:
        // Stops at the first term that is not true, and the rest are not worked out; Or stops at
        // the first that is.
        for (int i = 0; i < int(n.args.size()); ++i)
            if (!isTrue(arg(i))) return truth(false);
        return truth(true);
    case ValueNode::Or:
        for (int i = 0; i < int(n.args.size()); ++i)
            if (isTrue(arg(i))) return truth(true);
        return truth(false);
    // Differs from SQL when a value is missing: the comparison inside gives false, so "not A.X =
    // 1" is true for an empty A.X.
    case ValueNode::Not: return truth(!isTrue(arg(0)));
    case ValueNode::Call: {
        const QString& f = n.name;
        // Works out the chosen branch alone. A condition on a missing value counts as not met and
        // takes the third argument.
        if (f == QLatin1String("If")) return isTrue(arg(0)) ? arg(1) : arg(2);
        // A source without totals gives an empty value instead of calling an unset function.
        if (f == QLatin1String("Sum")) return s.sum ? s.sum(n.field) : FormulaValue{};
        if (f == QLatin1String("DaysBetween") || f == QLatin1String("MonthsBetween")) {
            const FormulaValue a = arg(0), b = arg(1);
            // A date value may still hold an invalid QDate, and counting from one would give a
            // meaningless number.
            if (a.kind != FormulaValue::Date || b.kind != FormulaValue::Date || !a.date.isValid() || !b.date.isValid()) return {};
            const int d = f == QLatin1String("DaysBetween") ? DaysBetween(a.date, b.date) : MonthsBetween(a.date, b.date);
            // Brings the count to the scale of the other numbers, so that 30 days equal the
            // literal 30.
            return num(Money::fromWhole(d).raw());
        }
        const FormulaValue a = arg(0);
        if (a.kind != FormulaValue::Number) return {};
        // Abs has a single argument and must return before the second is read; Max and Min go on.
        if (f == QLatin1String("Abs")) return num(Money::fromRaw(a.raw).abs().raw());
        const FormulaValue b = arg(1);
        if (b.kind != FormulaValue::Number) return {};
        // Both values are in the same units, so the raw numbers compare directly.
        return num(f == QLatin1String("Max") ? std::max(a.raw, b.raw) : std::min(a.raw, b.raw));
    }
    }
    return {};
}
