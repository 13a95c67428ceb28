/*
 * Proposes, checks and stores the e-invoice particulars of one party. Loading tries ECustMast,
 * CustMast and CompMast in turn and stops at the first with a row for the code; the last two give
 * only a proposal, completed by a state guessed from the address. Saving runs none of the checks
 * on phone, codes and required fields, so a caller makes them first.
 */
#include "einvoice/profile.h"
#include "core/db.h"
#include "core/prompts.h"
#include "einvoice/seller.h"
#include <QRegularExpression>

namespace {
// The one column list of the save, insert and update alike.
QList<QPair<const char*, QString PartyProfile::*>> columns()
{
    // LoadPartyProfile reads the stored row through this list too, so a column added here is both
    // loaded and saved. CustID is left out because it is the key and is bound separately. The
    // names go into the SQL text unbound and must stay literals.
    return {{"TIN", &PartyProfile::TIN},           {"MISCCode", &PartyProfile::MISCCode},
            {"Address", &PartyProfile::Address},   {"Postcode", &PartyProfile::Postcode},
            {"City", &PartyProfile::City},         {"State", &PartyProfile::State},
            {"Country", &PartyProfile::Country},   {"Phone", &PartyProfile::Phone},
            {"Email", &PartyProfile::Email},       {"CustType", &PartyProfile::CustType},
            {"CustTypeID", &PartyProfile::CustTypeID}, {"CustName", &PartyProfile::CustName}};
}

QString noDashes(QString s) { return s.remove(QLatin1Char('-')); }
QString phoneForm(const QString& s) { return noDashes(s.trimmed()); }

struct CodeTable {
    const char* table;
    const char* code;
    const char* name;
};
CodeTable tableOf(EInvCode k)
{
    switch (k) {
    case EInvCode::Misc: return {"eMiscCode", "MiscCode", "MiscName"};
    case EInvCode::State: return {"eState", "StateCode", "StateName"};
    case EInvCode::Country: break;
    }
    return {"eCountry", "CountryCode", "CountryName"};
}

// nullopt means no such row, which keeps an unknown code apart from a known one whose name is
// empty.
std::optional<QString> codeName(EInvCode kind, const QString& code)
{
    const CodeTable t = tableOf(kind);
    const Recordset rs = OpenQuery(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                       .arg(QString::fromLatin1(t.name), QString::fromLatin1(t.table), QString::fromLatin1(t.code)),
                                   {code});
    if (rs.isEmpty()) return std::nullopt;
    return rs.text(0, 0);
}
}

StateList ReadGuessStates()
{
    StateList out;
    const Recordset rs = OpenQuery(QStringLiteral("SELECT StateCode, StateName FROM eState WHERE StateCode <> '17' ORDER BY StateCode"));
    for (int r = 0; r < rs.rowCount(); ++r) out.append({rs.text(r, 0), rs.text(r, 1)});
    return out;
}

// The order of the list decides, not the place in the address: with Johor listed before Selangor,
// "Jalan Selangor, Johor" and "Jalan Johor, Selangor" both give Johor's code. An empty name is
// skipped because every string contains the empty string, so it would match any address.
QString GuessState(const QString& address, const StateList& states)
{
    const QString a = address.toUpper();
    for (const auto& [code, name] : states)
        if (!name.isEmpty() && a.contains(name.toUpper())) return code;
    return QString();
}

// A source other than Stored does not prove that ECustMast has no row: when that read fails, a
// proposal from the next table may still come back, with errors filled. With nothing found the
// source stays None and only CustID is set.
PartyProfileLoad LoadPartyProfile(const QString& code, const StateList& states)
{
    PartyProfileLoad out;
    PartyProfile& p = out.profile;
    p.CustID = code;
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT * FROM ECustMast WHERE CustID = ?"), {code});
        if (!rs.isEmpty()) {
            for (const auto& [col, member] : columns()) p.*member = rs.text(0, QString::fromLatin1(col));
            out.source = ProfileSource::Stored;
            return out;
        }
    } catch (const DbError& e) {
        out.errors << e.text();
    }
    // Reads p.Address, so it must run after the address is set. Without a match State and Country
    // both stay empty, and MissingProfileField asks for them.
    auto guess = [&] {
        const QString state = GuessState(p.Address, states);
        if (!state.isEmpty()) {
            p.State = state;
            p.Country = QStringLiteral("MYS");
        }
    };
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT AreaCode, CompNo, CustNIC, CustOIC, CustAdd1, CustHP1, email, CustName "
                                                      "FROM CustMast WHERE CustID = ?"),
                                       {code});
        if (!rs.isEmpty()) {
            auto t = [&](const char* c) { return rs.text(0, QString::fromLatin1(c)); };
            // The area code outranks the identity numbers: a COMPANY row is BRN even when CustNIC
            // is filled. PASSPORT is the remainder and is set even if CustOIC is empty.
            if (t("AreaCode") == QLatin1String("COMPANY")) {
                p.CustType = QStringLiteral("BRN");
                p.CustTypeID = noDashes(t("CompNo"));
            } else if (!t("CustNIC").isEmpty()) {
                p.CustType = QStringLiteral("NRIC");
                p.CustTypeID = noDashes(t("CustNIC"));
            } else {
                p.CustType = QStringLiteral("PASSPORT");
                p.CustTypeID = noDashes(t("CustOIC"));
            }
            p.Address = OneLineAddress(t("CustAdd1"));
            p.Phone = phoneForm(t("CustHP1"));
            p.Email = t("email");
            p.CustName = t("CustName");
            p.MISCCode = QStringLiteral("00000");
            guess();
            out.source = ProfileSource::Customer;
            return out;
        }
    } catch (const DbError& e) {
        out.errors << e.text();
    }
    try {
        const Recordset rs = OpenQuery(QStringLiteral("SELECT CompNo, Address, Tel1, email, Fax, HP2, CompDesc FROM CompMast WHERE CompCode = ?"),
                                       {code});
        if (!rs.isEmpty()) {
            auto t = [&](const char* c) { return rs.text(0, QString::fromLatin1(c)); };
            p.CustType = QStringLiteral("BRN");
            p.CustTypeID = noDashes(t("CompNo"));
            p.Address = OneLineAddress(t("Address"));
            p.Phone = phoneForm(t("Tel1"));
            p.Email = t("email");
            // The city is read from the Fax column and the postcode from HP2, whatever those names
            // suggest; the phone is Tel1. MISCCode gets no default here, unlike in the customer's
            // proposal.
            p.City = t("Fax");
            p.Postcode = t("HP2");
            p.CustName = t("CompDesc");
            guess();
            out.source = ProfileSource::Company;
        }
    } catch (const DbError& e) {
        out.errors << e.text();
    }
    return out;
}

// An unknown code and a code with an empty name look the same here; EInvCodeExists tells them
// apart.
QString EInvCodeName(EInvCode kind, const QString& code)
{
    if (code.isEmpty()) return QString();
    return codeName(kind, code).value_or(QString());
}

bool EInvCodeExists(EInvCode kind, const QString& code) { return codeName(kind, code).has_value(); }

QString InvalidCodeMessage(EInvCode kind)
{
    switch (kind) {
    case EInvCode::Misc: return QStringLiteral("Invalid Misc Code");
    case EInvCode::State: return QStringLiteral("Invalid State Code");
    case EInvCode::Country: break;
    }
    return QStringLiteral("Invalid Country Code");
}

// An empty phone passes, as MissingProfileField is what demands one. "+6012-3456789" becomes
// "+60123456789" and passes; "012-3456789" fits the pattern but lacks +6 and gets the hint; an
// inner blank is not removed and fails the pattern.
QString CheckProfilePhone(QString& phone)
{
    if (phone.isEmpty()) return QString();
    phone = phoneForm(phone);
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    if (!number.match(phone).hasMatch()) return QStringLiteral("Invalid Phone format");
    if (!phone.startsWith(QLatin1String("+6"))) return QStringLiteral("Invalid Phone format\n") + kPhoneHint;
    return QString();
}

QString MissingProfileField(const PartyProfile& p)
{
    // The order of this list is the order of the messages, one per call. A value of blanks counts
    // as filled.
    const QList<QPair<QString PartyProfile::*, const char*>> required = {
        {&PartyProfile::MISCCode, "Misc Code required"}, {&PartyProfile::Address, "Address required"},
        {&PartyProfile::Phone, "Phone required"},        {&PartyProfile::Postcode, "PostCode required"},
        {&PartyProfile::City, "City required"},          {&PartyProfile::State, "State required"},
        {&PartyProfile::Country, "Country required"}};
    for (const auto& [member, message] : required)
        if ((p.*member).isEmpty()) return QString::fromLatin1(message);
    return QString();
}

bool SavePartyProfile(const PartyProfile& p, QString* error)
{
    try {
        QStringList names, sets;
        QVariantList values;
        // One loop fills all three lists, so the nth placeholder meets the nth value. CustID is
        // added last for the update and first for the insert, where 12 columns give 13 marks.
        for (const auto& [col, member] : columns()) {
            names << QString::fromLatin1(col);
            sets << QString::fromLatin1(col) + QStringLiteral(" = ?");
            values << p.*member;
        }
        const bool exists = !OpenQuery(QStringLiteral("SELECT CustID FROM ECustMast WHERE CustID = ?"), {p.CustID}).isEmpty();
        if (exists) {
            Exec(QStringLiteral("UPDATE ECustMast SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE CustID = ?"),
                 values + QVariantList{p.CustID});
        } else {
            QStringList marks(names.size() + 1, QStringLiteral("?"));
            Exec(QStringLiteral("INSERT INTO ECustMast (CustID, ") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                     + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                 QVariantList{p.CustID} + values);
        }
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
}
