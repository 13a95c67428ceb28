/*
 * Decides what the application screen does when a field is left, a status is picked or the
 * approval state changes, without touching any control. CheckApplicationField lets checkField
 * accept or refuse the text and then adds the display form from shownForm for fields that keep
 * what was typed. The other functions take the current texts, user and level and return stamps or
 * locks for the caller to apply. Nothing is stored between calls, so each result depends on its
 * arguments, the access rule and the language set.
 */
#include "applications/appchecks.h"
#include "core/access.h"
#include "core/datecheck.h"
#include "core/dates.h"
#include "core/money.h"
#include "schedule/calculators.h"
#include <QCoreApplication>
#include <QHash>

namespace {
// The context "AppChecks" has to match the one in the QT_TRANSLATE_NOOP marks below, or the lookup
// falls back to the English text.
QString translated(const char* en) { return QCoreApplication::translate("AppChecks", en); }

AppFieldCheck refused(const QString& text, const QString& message, bool actionTitle)
{
    AppFieldCheck c;
    c.accepted = false;
    c.text = text;
    c.message = message;
    c.actionTitle = actionTitle;
    return c;
}

QString wholeWithSeparators(double d)
{
    // A whole amount always ends in ".00" here, so chopping three characters leaves only the
    // grouped number: 1234.6 becomes "1,235.00" and then "1,235".
    QString s = Money::fromWhole(RoundToWhole(d)).toDisplay(); // "#,##0.00"
    s.chop(3);
    return s;
}

// Typed dates run from 01-01-1901 (earlier ones are the old system's empty dates) to 31-12-2100.
bool dateInRange(const QDate& d) { return IsTypedDateInRange(d); }

// The text is kept in English because the table holding it is static and built once; it is
// translated at each refusal, so a later change of language still takes effect.
struct TermsRule {
    const char* en;             // a text of the translation table
    bool actionTitle;
};
} // namespace

namespace {
// The display form of a terms-panel entry that only shows the value (the value stays as
// typed); empty for a field without one.
QString shownForm(const QString& field, const QString& t)
{
    if (t.isEmpty()) return QString();
    if (field == QLatin1String("LoanAmt2") || field == QLatin1String("LoanAmt")) {
        const auto m = Money::parse(t);
        return m ? m->toDisplay() : QString();
    }
    if (field == QLatin1String("InsRate")) {
        const auto m = Money::parse(t);
        return m ? m->toPlain(2) : QString();
    }
    if (field == QLatin1String("LoanTerm") || field == QLatin1String("LoanTerm3")) {
        const auto m = Money::parse(t);
        return m ? m->toPlain(0) : QString();
    }
    if (field == QLatin1String("NextDueDate")) {
        const auto d = ParseDate(t);
        return d ? d->toString(QStringLiteral("dd-MM-yyyy")) : QString();
    }
    return QString();
}

AppFieldCheck checkField(const QString& field, const QString& text);
} // namespace

AppFieldCheck CheckApplicationField(const QString& field, const QString& text)
{
    AppFieldCheck c = checkField(field, text);
    // The value is taken before the display form replaces the text. LoanAmt2 typed as 1000 keeps
    // the value "1000" and shows "1,000.00", while TopUpAmt was already rewritten by checkField
    // and has the display form in both.
    c.value = c.text;
    if (c.accepted)
        if (const QString shown = shownForm(field, c.text.trimmed()); !shown.isEmpty()) c.text = shown;
    return c;
}

namespace {
AppFieldCheck checkField(const QString& field, const QString& text)
{
    AppFieldCheck ok;
    ok.text = text;
    const QString t = text.trimmed();

    // Terms panel.
    static const QHash<QString, TermsRule> amounts = {
        {"LoanAmt2", {QT_TRANSLATE_NOOP("AppChecks", "Invalid Purchase Amount"), true}},
        {"TopUpAmt", {QT_TRANSLATE_NOOP("AppChecks", "Invalid Depostit Amount"), false}},
        {"LoanAmt", {QT_TRANSLATE_NOOP("AppChecks", "Invalid Loan Amt"), true}},
        {"InsRate", {QT_TRANSLATE_NOOP("AppChecks", "Invalid Interest Amount"), true}},
        {"TermInt", {QT_TRANSLATE_NOOP("AppChecks", "Invalid Term Interest, Please check"), true}},
    };
    if (const auto it = amounts.constFind(field); it != amounts.cend()) {
        if (t.isEmpty()) {
            // An emptied purchase amount still asks for the total and the calculation; the other
            // amounts pass empty without any follow-up.
            ok.total = ok.calculate = field == QLatin1String("LoanAmt2");
            return ok;
        }
        const auto m = Money::parse(t);
        if (!m || *m < Money()) return refused(text, translated(it->en), it->actionTitle);
        // LoanAmt and TermInt match none of these cases, so they are accepted without starting a
        // calculation.
        if (field == QLatin1String("LoanAmt2")) ok.total = ok.calculate = true;
        else if (field == QLatin1String("TopUpAmt")) {
            ok.text = m->toDisplay();
            ok.total = ok.calculate = true;
        } else if (field == QLatin1String("InsRate")) ok.calculate = true;
        return ok;
    }
    if (field == QLatin1String("LoanTerm") || field == QLatin1String("LoanTerm3")) {
        const bool bullet = field == QLatin1String("LoanTerm3");
        const QString v = t.isEmpty() ? QStringLiteral("0") : text;
        // The raw value counts ten-thousandths: 12.5 is 125000, leaves a remainder of 5000 and is
        // refused, while 12 is 120000 and passes.
        const auto m = Money::parse(v.trimmed());
        // A term is a whole number of instalments; one that is 0 at four decimals is 0.
        if (!m || *m < Money() || (!m->isZero() && m->raw() % 10000 != 0))
            return bullet ? refused(v, translated(QT_TRANSLATE_NOOP("AppChecks", "Invalid Loan Bullet Term Value")), true)
                          : refused(v, translated(QT_TRANSLATE_NOOP("AppChecks", "Invalid Loan Term Value")), true);
        if (m->isZero())
            return bullet ? refused(v, translated(QT_TRANSLATE_NOOP("AppChecks", "Bullet Term cannot in 0")), true)
                          : refused(v, translated(QT_TRANSLATE_NOOP("AppChecks", "Loan Term cannot in 0")), true);
        ok.text = v;
        ok.calculate = true;
        // Only the loan term asks for the copy, so leaving the bullet term never overwrites what
        // was just typed there.
        ok.copyTerm = !bullet;
        return ok;
    }
    if (field == QLatin1String("TrxDate") || field == QLatin1String("NextDueDate")) {
        if (t.isEmpty()) return ok;
        const auto d = ParseDate(t);
        const bool trx = field == QLatin1String("TrxDate");
        if (!d || !dateInRange(*d))
            return refused(text, trx ? translated(QT_TRANSLATE_NOOP("AppChecks", "Invalid date, Please check"))
                                     : translated(QT_TRANSLATE_NOOP("AppChecks", "Invalid Date format")),
                           true);
        // NextDueDate keeps its typed text here and gets its display form later from shownForm.
        if (trx) ok.text = d->toString(QStringLiteral("dd-MM-yyyy"));
        return ok;
    }

    // Collateral and property tab: English messages titled with the screen's caption.
    static const QHash<QString, const char*> money = {
        {"ExpectRental", "Invalid amount"}, {"ForceSalesAmt", "Invalid amount"}, {"PurchasePrice", "Invalid Amount"},
        {"PropertyLand", "Invalid Amount"}, {"BumiPrice", "Invalid Amount"},     {"Construction", "Invalid Amount"},
        {"SumInsured", "Invalid Amount"},
    };
    if (const auto it = money.constFind(field); it != money.cend()) {
        if (t.isEmpty()) return ok;
        const auto m = Money::parse(t);
        if (!m || *m < Money()) return refused(text, QString::fromLatin1(*it), false);
        ok.text = m->toDisplay();
        return ok;
    }
    if (field == QLatin1String("BuiltUpArea") || field == QLatin1String("LandArea")) {
        if (t.isEmpty()) return ok;
        const auto m = Money::parse(t);
        if (!m || *m < Money()) return refused(text, QStringLiteral("Invalid value"), false);
        // The text itself is rewritten, so the fraction is lost from the kept value too: 120.7
        // becomes 121.
        ok.text = wholeWithSeparators(m->toDouble());
        return ok;
    }
    if (field == QLatin1String("ValuationDate") || field == QLatin1String("LeaseHoldExpDate")) {
        if (t.isEmpty()) return ok;
        const auto d = ParseDate(t);
        if (!d || !dateInRange(*d))
            return refused(text, field == QLatin1String("ValuationDate") ? QStringLiteral("Invalid Date")
                                                                           : QStringLiteral("Invalid date"),
                           false);
        ok.text = d->toString(QStringLiteral("dd-MM-yyyy"));
        return ok;
    }
    // Names not matched above end here, so a misspelt field name passes unchecked instead of
    // failing.
    return ok;
}
} // namespace

// The tests run in a fixed order: an empty value passes before the loan amount is looked at, and a
// missing loan amount is reported before the value is parsed.
CollateralCheck CheckCollateralValue(const QString& memo4, const QString& loanAmt, int userLevel)
{
    CollateralCheck c;
    c.text = memo4;
    if (memo4.trimmed().isEmpty()) return c;
    const auto loan = Money::parse(loanAmt.trimmed());
    if (!loan) {
        // No total loan amount to hold the value against (empty, or an entry still refused).
        c.kind = CollateralCheck::LoanAmountMissing;
        // The value is cleared only in this case; an invalid one stays as typed so that it can be
        // corrected.
        c.text.clear();
        c.message = QStringLiteral("Loan Amount is required");
        return c;
    }
    const auto value = Money::parse(memo4.trimmed());
    if (!value || *value < Money()) {
        c.kind = CollateralCheck::Invalid;
        c.message = translated(QT_TRANSLATE_NOOP("AppChecks", "Invalid Value"));
        return c;
    }
    c.text = value->toDisplay();
    // A value equal to the loan amount passes. With a loan of 100,000.00 and a value of 80,000.00,
    // a user without the right gets the question; the text already has its display form, and
    // acting on the answer is left to the caller.
    if (*value < *loan && !UserMayTakeCollateralBelowLoan(userLevel)) {
        c.kind = CollateralCheck::AskCosign;
        c.message = QString::fromLatin1(kCollateralQuestion);
    }
    return c;
}

// Picking Pending returns an empty user and date, so a caller that copies the stamp over removes
// the earlier one.
StatusStamp AppStatusPicked(const QString& status, const QString& user, const QString& now)
{
    StatusStamp s;
    s.status = status;
    if (status != QLatin1String("Pending")) {
        s.user = user;
        s.date = now;
    }
    return s;
}

// Only a final "Approved" depends on the first status; "Rejected" is stamped whatever the first
// one shows. An empty pick is accepted with no user or date.
StatusStamp AppStatus2Picked(const QString& status2, const QString& appStatusShown, const QString& user,
                             const QString& now)
{
    StatusStamp s;
    s.status = status2;
    if (status2.isEmpty()) return s;
    if (status2 == QLatin1String("Approved") && appStatusShown != QLatin1String("Approved")) {
        s.accepted = false;
        s.status.clear();
        s.message = QStringLiteral("Recommended not approved, please approve before final approve");
        return s;
    }
    s.user = user;
    s.date = now;
    return s;
}

// The rules run from general to specific and later ones overwrite earlier ones: the user's level,
// then the recorded approver, then the decisions taken. Parts that no rule touches keep the state
// passed in, such as SaveCmd while there is no loan.
ApprovalLocks LockByApprovalState(const ApprovalView& v, ApprovalLocks l, const QString& user, int level)
{
    // Once a loan exists everything is locked, whatever the level or the approver.
    if (!v.LoanID.isEmpty()) {
        l.AppStatus = l.AppStatus2 = l.F1 = l.F2 = l.SaveCmd = false;
        l.historyEditable = false;
        return l;
    }
    l.F1 = l.F2 = true;
    l.historyEditable = true;
    // Level 2 leaves AppStatus2 as it was passed in, and a level outside 1 to 4 leaves both lists
    // so.
    if (level == 1) l.AppStatus = false;
    else if (level == 2) l.AppStatus = true;
    else if (level == 3 || level == 4) l.AppStatus = l.AppStatus2 = true;
    // A recorded approver outranks the level: that user keeps the list even at level 1, and
    // everyone else loses it even at level 4.
    if (!v.ApprovedUser.isEmpty()) l.AppStatus = v.ApprovedUser == user;
    if (!v.ApprovedUser2.isEmpty()) l.AppStatus2 = v.ApprovedUser2 == user;
    const bool decided = v.AppStatus == QLatin1String("Approved") || v.AppStatus == QLatin1String("Rejected");
    l.F1 = l.F2 = !decided;
    // This has to come last, because a final decision locks the first status even for the user who
    // set it.
    if (v.AppStatus2 == QLatin1String("Approved") || v.AppStatus2 == QLatin1String("Rejected")) l.AppStatus = false;
    return l;
}
