#include "loans/record/loanfields.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/money.h"
#include "schedule/calculators.h"
#include <QHash>

namespace {
QString pick(bool chinese, const char* en, const char* zh)
{
    return chinese ? QString::fromUtf8(zh) : QString::fromUtf8(en);
}

struct Rule {
    enum Kind { Amount, Rate, Term, Periods, Count, LateCharge, Whole, Money2, Date, DateShown, DateEmptied } kind;
    const char* en;
    const char* zh;         // nullptr: the message is English only
    bool captionTitle;
};

// Field -> its rule. Money2 and Whole reformat the number; DateShown rewrites the date.
// Periods are whole counts from 0.
const QHash<QString, Rule>& rules()
{
    static const QHash<QString, Rule> r = {
        // Terms
        {"LoanAmt", {Rule::Amount, "Invalid Loan Amt", "贷款数额不正确", false}},
        {"InsRate", {Rule::Rate, "Invalid Interest Amount", "利率不正确", false}},
        {"InsRate2", {Rule::Rate, "Invalid Interest Amount", "利率不正确", false}},
        {"LoanTerm", {Rule::Term, "Invalid Loan Term Value", "贷款期数不正确", false}},
        {"LoanTerm2", {Rule::Periods, "Invalid Grace Period Value", "宽限期不正确", false}},
        {"LoanTerm3", {Rule::Periods, "Invalid Bullet Term Value", "整付期数不正确", false}},
        {"FirstPayment", {Rule::Count, "Invalid First Payment Amount, Please check", "每期供款不正确，请检查", false}},
        {"LastPayment", {Rule::Count, "Invalid Final Payment Amount", "最后供款不正确", false}},
        {"TrxDate", {Rule::Date, "Invalid date, Please check", "日期不正确，请检查", false}},
        {"TopUpAmt", {Rule::Money2, "Invalid Depostit Amount", "追加数额不正确", true}},
        {"TermInt", {Rule::Count, "Invalid Term Interest, Please check", "房贷保险费不正确，请检查", false}},
        {"LateChargePerDay", {Rule::LateCharge, "Invalid Late Interest Rate PA", "罚利率不正确", false}},
        // Collateral items
        {"BuiltUpArea", {Rule::Whole, "Invalid value", "数值不正确", true}},
        {"LandArea", {Rule::Whole, "Invalid value", "数值不正确", true}},
        {"ExpectRental", {Rule::Money2, "Invalid amount", "数额不正确", true}},
        {"ForceSalesAmt", {Rule::Money2, "Invalid amount", "数额不正确", true}},
        {"LeaseHoldExpDate", {Rule::DateShown, "Invalid date", "日期不正确", true}},
        {"SumInsured", {Rule::Money2, "Invalid Amount", nullptr, true}},
        {"ValuationDate", {Rule::DateShown, "Invalid Date", nullptr, true}},
        // Loan detail, misc and payment records
        {"StopInt", {Rule::DateShown, "Invalid Date", nullptr, true}},
        {"StampingDate", {Rule::DateEmptied, "Invalid date", "日期不正确", true}},
        {"NextCall", {Rule::Date, "Invalid Date format, Please check!", nullptr, false}},
        {"NextDueDate", {Rule::Date, "Invalid Date format", "日期格式不正确", false}},
        {"OfferDays", {Rule::Periods, "Invalid data", "资料不正确", false}},
        {"PayOutAmt", {Rule::Count, "Invalid amount, Please check", "数额不正确，请检查", false}},
        {"DepositAmt", {Rule::Count, "Invalid Stamp Fee, Please check", "印花税不正确，请检查", false}},
        {"DepositAmt2", {Rule::Count, "Invalid Deposit, Please check", "按金不正确，请检查", false}},
        {"ProcessFee", {Rule::Count, "Invalid amount, Please check", "数额不正确，请检查", false}},
        {"SalesmanComm", {Rule::Count, "Invalid amount, Please check", "数额不正确，请检查", false}},
    };
    return r;
}

LoanFieldCheck refused(const QString& text, const Rule& rule, bool chinese, const char* en = nullptr,
                       const char* zh = nullptr)
{
    LoanFieldCheck c;
    c.accepted = false;
    c.text = text;
    c.message = en ? pick(chinese, en, zh) : (rule.zh ? pick(chinese, rule.en, rule.zh) : QString::fromUtf8(rule.en));
    c.captionTitle = rule.captionTitle;
    return c;
}

std::optional<Money> amountInRange(const QString& t)
{
    const auto m = ParseAmountText(t);
    if (!m || *m < Money()) return std::nullopt;
    return m;
}

QString wholeWithSeparators(Money m)
{
    QString s = m.roundHalfAway(0).toDisplay(); // "#,##0.00"
    s.chop(3);
    return s;
}
} // namespace

LoanFieldCheck CheckLoanField(const QString& field, const QString& text, bool chinese)
{
    LoanFieldCheck ok;
    ok.text = text;
    const auto it = rules().constFind(field);
    if (it == rules().cend()) return ok;
    const Rule& rule = *it;
    const QString t = text.trimmed();
    if (t.isEmpty() && rule.kind != Rule::Term) return ok;

    switch (rule.kind) {
    case Rule::Amount:
        if (!amountInRange(t)) return refused(text, rule, chinese);
        return ok;
    case Rule::Rate: {
        const auto r = ParseRateText(t);
        if (!r || *r < 0) {
            LoanFieldCheck c = refused(text, rule, chinese);
            // A rate that cannot be used becomes 0 in the box it was typed in.
            if (field == QLatin1String("InsRate")) c.text = QStringLiteral("0");
            return c;
        }
        return ok;
    }
    case Rule::Term: {
        if (t.isEmpty()) ok.text = QStringLiteral("0");
        const auto d = ParseRateText(ok.text);
        if (d && *d == 0) {
            LoanFieldCheck c = refused(ok.text, rule, chinese, "Loan Term cannot in 0", "贷款期数不能是0");
            return c;
        }
        if (!d || *d < 1 || *d > kMaxLoanTerm || *d != double(qint64(*d))) return refused(text, rule, chinese);
        return ok;
    }
    case Rule::Periods: {
        const auto d = ParseRateText(t);
        if (!d || *d < 0 || *d > kMaxLoanTerm || *d != double(qint64(*d))) return refused(text, rule, chinese);
        return ok;
    }
    case Rule::Count:
    case Rule::LateCharge:
        if (!amountInRange(t)) return refused(text, rule, chinese);
        return ok;
    case Rule::Whole: {
        const auto m = amountInRange(t);
        if (!m) return refused(text, rule, chinese);
        ok.text = wholeWithSeparators(*m);
        return ok;
    }
    case Rule::Money2: {
        const auto m = amountInRange(t);
        if (!m) return refused(text, rule, chinese);
        ok.text = m->toDisplay();
        return ok;
    }
    case Rule::Date:
    case Rule::DateShown:
    case Rule::DateEmptied: {
        const auto d = ParseTypedDate(t);
        if (!d) {
            LoanFieldCheck c = refused(text, rule, chinese);
            if (rule.kind == Rule::DateEmptied) {
                c.text.clear();
                c.focusBack = false;
            }
            return c;
        }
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
    if (!AddLoanInterval(intervalWord, *d, next, false)) return std::nullopt;
    return next.toString(QStringLiteral("dd-MM-yyyy"));
}
