/*
 * Checks the text of one loan field by finding the field's name in a table of rules and running
 * the test that the rule's kind selects. The result carries the text to show afterwards and, on
 * refusal, the message and how to present it, so a caller needs to know nothing of the rules. The
 * table is built once, on first use, and stays constant. Apart from that, a loan date and a
 * repayment interval are turned into the first due date.
 */
#include "loans/record/loanfields.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/money.h"
#include "schedule/calculators.h"
#include <QCoreApplication>
#include <QHash>

namespace {
// The context must be the same "LoanFields" that marks the texts in the table, or Qt finds no
// translation and returns the English.
QString translated(const char* en) { return QCoreApplication::translate("LoanFields", en); }

struct Rule {
    enum Kind { Amount, Rate, Term, Periods, Count, LateCharge, Whole, Money2, Date, DateShown, DateEmptied } kind;
    const char* en;
    bool translatedText;    // false: the message is English only
    bool captionTitle;
};

// Field -> its rule. Money2 and Whole reformat the number; DateShown rewrites the date.
// Periods are whole counts from 0.
const QHash<QString, Rule>& rules()
{
    static const QHash<QString, Rule> r = {
        // Terms
        {"LoanAmt", {Rule::Amount, QT_TRANSLATE_NOOP("LoanFields", "Invalid Loan Amt"), true, false}},
        {"InsRate", {Rule::Rate, QT_TRANSLATE_NOOP("LoanFields", "Invalid Interest Amount"), true, false}},
        {"InsRate2", {Rule::Rate, QT_TRANSLATE_NOOP("LoanFields", "Invalid Interest Amount"), true, false}},
        {"LoanTerm", {Rule::Term, QT_TRANSLATE_NOOP("LoanFields", "Invalid Loan Term Value"), true, false}},
        {"LoanTerm2", {Rule::Periods, QT_TRANSLATE_NOOP("LoanFields", "Invalid Grace Period Value"), true, false}},
        {"LoanTerm3", {Rule::Periods, QT_TRANSLATE_NOOP("LoanFields", "Invalid Bullet Term Value"), true, false}},
        {"FirstPayment", {Rule::Count, QT_TRANSLATE_NOOP("LoanFields", "Invalid First Payment Amount, Please check"), true, false}},
        {"LastPayment", {Rule::Count, QT_TRANSLATE_NOOP("LoanFields", "Invalid Final Payment Amount"), true, false}},
        {"TrxDate", {Rule::Date, QT_TRANSLATE_NOOP("LoanFields", "Invalid date, Please check"), true, false}},
        {"TopUpAmt", {Rule::Money2, QT_TRANSLATE_NOOP("LoanFields", "Invalid Depostit Amount"), true, true}},
        {"TermInt", {Rule::Count, QT_TRANSLATE_NOOP("LoanFields", "Invalid Term Interest, Please check"), true, false}},
        {"LateChargePerDay", {Rule::LateCharge, QT_TRANSLATE_NOOP("LoanFields", "Invalid Late Interest Rate PA"), true, false}},
        // Collateral items
        {"BuiltUpArea", {Rule::Whole, QT_TRANSLATE_NOOP("LoanFields", "Invalid value"), true, true}},
        {"LandArea", {Rule::Whole, QT_TRANSLATE_NOOP("LoanFields", "Invalid value"), true, true}},
        {"ExpectRental", {Rule::Money2, QT_TRANSLATE_NOOP("LoanFields", "Invalid amount"), true, true}},
        {"ForceSalesAmt", {Rule::Money2, QT_TRANSLATE_NOOP("LoanFields", "Invalid amount"), true, true}},
        {"LeaseHoldExpDate", {Rule::DateShown, QT_TRANSLATE_NOOP("LoanFields", "Invalid date"), true, true}},
        {"SumInsured", {Rule::Money2, "Invalid Amount", false, true}},
        {"ValuationDate", {Rule::DateShown, "Invalid Date", false, true}},
        // Loan detail, misc and payment records
        {"StopInt", {Rule::DateShown, "Invalid Date", false, true}},
        {"StampingDate", {Rule::DateEmptied, QT_TRANSLATE_NOOP("LoanFields", "Invalid date"), true, true}},
        {"NextCall", {Rule::Date, "Invalid Date format, Please check!", false, false}},
        {"NextDueDate", {Rule::Date, QT_TRANSLATE_NOOP("LoanFields", "Invalid Date format"), true, false}},
        {"OfferDays", {Rule::Periods, QT_TRANSLATE_NOOP("LoanFields", "Invalid data"), true, false}},
        {"PayOutAmt", {Rule::Count, QT_TRANSLATE_NOOP("LoanFields", "Invalid amount, Please check"), true, false}},
        {"DepositAmt", {Rule::Count, QT_TRANSLATE_NOOP("LoanFields", "Invalid Stamp Fee, Please check"), true, false}},
        {"DepositAmt2", {Rule::Count, QT_TRANSLATE_NOOP("LoanFields", "Invalid Deposit, Please check"), true, false}},
        {"ProcessFee", {Rule::Count, QT_TRANSLATE_NOOP("LoanFields", "Invalid amount, Please check"), true, false}},
        {"SalesmanComm", {Rule::Count, QT_TRANSLATE_NOOP("LoanFields", "Invalid amount, Please check"), true, false}},
    };
    return r;
}

// Builds a refusal from the rule. A message given in en replaces the rule's own and is translated
// whatever translatedText says; the Term case uses this for zero. The text argument is what the
// field will show.
LoanFieldCheck refused(const QString& text, const Rule& rule, const char* en = nullptr)
{
    LoanFieldCheck c;
    c.accepted = false;
    c.text = text;
    c.message = en ? translated(en) : (rule.translatedText ? translated(rule.en) : QString::fromUtf8(rule.en));
    c.captionTitle = rule.captionTitle;
    return c;
}

std::optional<Money> amountInRange(const QString& t)
{
    const auto m = ParseAmountText(t);
    // Zero passes, as only values below it are refused: "0" gives an amount, while "-1" gives
    // nullopt just like text that is no number.
    if (!m || *m < Money()) return std::nullopt;
    return m;
}

QString wholeWithSeparators(Money m)
{
    // Rounding first makes the display end in ".00", so dropping three characters removes only the
    // decimals: 1234.5 becomes 1,235.00 and then "1,235".
    QString s = m.roundHalfAway(0).toDisplay(); // "#,##0.00"
    s.chop(3);
    return s;
}
} // namespace

LoanFieldCheck CheckLoanField(const QString& field, const QString& text)
{
    LoanFieldCheck ok;
    ok.text = text;
    const auto it = rules().constFind(field);
    if (it == rules().cend()) return ok;
    const Rule& rule = *it;
    const QString t = text.trimmed();
    // Blanks alone count as empty. Term has to go on from here, because its own case turns an
    // empty field into "0".
    if (t.isEmpty() && rule.kind != Rule::Term) return ok;

    switch (rule.kind) {
    case Rule::Amount:
        if (!amountInRange(t)) return refused(text, rule);
        return ok;
    case Rule::Rate: {
        const auto r = ParseRateText(t);
        if (!r || *r < 0) {
            LoanFieldCheck c = refused(text, rule);
            // A rate that cannot be used becomes 0 in the box it was typed in.
            if (field == QLatin1String("InsRate")) c.text = QStringLiteral("0");
            return c;
        }
        return ok;
    }
    case Rule::Term: {
        if (t.isEmpty()) ok.text = QStringLiteral("0");
        const auto d = ParseRateText(ok.text);
        // Zero is tested before the range so that it gets its own message; an empty field has
        // become "0" just above and ends here too.
        if (d && *d == 0) {
            LoanFieldCheck c = refused(ok.text, rule, QT_TRANSLATE_NOOP("LoanFields", "Loan Term cannot in 0"));
            return c;
        }
        // The cast drops decimals, so 12.5 is compared with 12 and refused, while 12.0 passes. The
        // range tests stand first and keep numbers too large for qint64 away from the cast.
        if (!d || *d < 1 || *d > kMaxLoanTerm || *d != double(qint64(*d))) return refused(text, rule);
        return ok;
    }
    case Rule::Periods: {
        const auto d = ParseRateText(t);
        if (!d || *d < 0 || *d > kMaxLoanTerm || *d != double(qint64(*d))) return refused(text, rule);
        return ok;
    }
    case Rule::Count:
    case Rule::LateCharge:
        if (!amountInRange(t)) return refused(text, rule);
        return ok;
    case Rule::Whole: {
        const auto m = amountInRange(t);
        if (!m) return refused(text, rule);
        ok.text = wholeWithSeparators(*m);
        return ok;
    }
    case Rule::Money2: {
        const auto m = amountInRange(t);
        if (!m) return refused(text, rule);
        ok.text = m->toDisplay();
        return ok;
    }
    case Rule::Date:
    case Rule::DateShown:
    case Rule::DateEmptied: {
        const auto d = ParseTypedDate(t);
        if (!d) {
            LoanFieldCheck c = refused(text, rule);
            // This kind drops the unreadable date and lets the user move on; the other two date
            // kinds keep the typed text and ask for the focus back.
            if (rule.kind == Rule::DateEmptied) {
                c.text.clear();
                c.focusBack = false;
            }
            return c;
        }
        // With DateShown, 5 March 2024 is shown as "05-03-2024"; the other date kinds keep the
        // text as typed, surrounding blanks included.
        if (rule.kind == Rule::DateShown) ok.text = d->toString(QStringLiteral("dd-MM-yyyy"));
        return ok;
    }
    }
    return ok;
}

std::optional<QString> FirstDueDateText(const QString& intervalWord, const QString& trxDate)
{
    if (intervalWord.trimmed().isEmpty() || trxDate.trimmed().isEmpty()) return std::nullopt;
    const auto d = ParseTypedDate(trxDate);
    if (!d) return std::nullopt;
    QDate next;
    // AddLoanInterval fills next through the reference; the value is used only when the call
    // reports success, so an unknown interval word gives no date.
    if (!AddLoanInterval(intervalWord, *d, next, false)) return std::nullopt;
    return next.toString(QStringLiteral("dd-MM-yyyy"));
}
