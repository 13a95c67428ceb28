/*
 * Fills a message template from one row of the recipient grid and measures what a text costs as
 * SMS. The merge pairs each placeholder with its value by position in two parallel lists. The
 * measuring looks up each character in two GSM tables, which decides both the unit counted and the
 * part size, and the short label is built from that result.
 */
#include "sms/smsmerge.h"
#include "core/format.h"

QStringList SmsPlaceholders()
{
    return {QStringLiteral("{Customer Name}"), QStringLiteral("{LoanID}"), QStringLiteral("{Due Date}"),
            QStringLiteral("{Due Amt}"), QStringLiteral("{Loan Amt}"), QStringLiteral("{Loan Date}"),
            QStringLiteral("{Installment Amt}"), QStringLiteral("{Loan Balance}"), QStringLiteral("{Company Name}"),
            QStringLiteral("{Day}"), QStringLiteral("{Month}"), QStringLiteral("{Year}"), QStringLiteral("{Today}"),
            QStringLiteral("{Staff Name}"), QStringLiteral("{DOB}"), QStringLiteral("{Company Tel}"),
            QStringLiteral("{Company HP}")};
}

QString MergeSmsTemplate(int smsType, const QString& content, const QStringList& cells, const QDate& today)
{
    // Types 0 to 4 share the SmsCol layout. Resend rows are laid out differently: cell 7 is Send
    // there, not DueDate.
    if (smsType < SmsOutstandingDue || smsType > SmsTextFile) return QString();
    // A row with fewer cells gives empty text for the absent ones.
    auto cell = [&](int c) { return c < cells.size() ? cells.at(c) : QString(); };
    // Must keep the order and the count of SmsPlaceholders(), 17 in each, since the loop below
    // indexes both with the same i.
    const QString values[] = {
        cell(SmsCol::Name), cell(SmsCol::LoanID), cell(SmsCol::DueDate), cell(SmsCol::DueAmt),
        cell(SmsCol::LoanAmt), cell(SmsCol::LoanDate), cell(SmsCol::InstallmentAmt), cell(SmsCol::LoanBal),
        cell(SmsCol::AreaCode), QString::number(today.day()), QString::number(today.month()),
        QString::number(today.year()), FormatDate(QVariant(today)), cell(SmsCol::Name), cell(SmsCol::DOB),
        cell(SmsCol::Tel), cell(SmsCol::CompHP)};
    QString text = content;
    const QStringList names = SmsPlaceholders();
    for (int i = 0; i < names.size(); ++i) text.replace(names.at(i), values[i], Qt::CaseSensitive);
    return text;
}

namespace {
// The GSM 7-bit default alphabet, and the characters of its extension table (two septets).
const QString& gsmBasic()
{
    static const QString s = QString::fromUtf8(
        "@£$¥èéùìòÇ\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ !\"#¤%&'()*+,-./0123456789:;<=>?"
        "¡ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§¿abcdefghijklmnopqrstuvwxyzäöñüà");
    return s;
}
const QString& gsmExtended()
{
    static const QString s = QString::fromUtf8("^{}\\[~]|€\f");
    return s;
}
}

SmsLength SmsLengthOf(const QString& text)
{
    SmsLength l;
    int septets = 0;
    for (const QChar c : text) {
        // "€5" counts 3 septets, two for the extension character and one for the digit. One
        // character outside both tables turns the whole text to Unicode, so the septets counted so
        // far are dropped.
        if (gsmBasic().contains(c)) septets += 1;
        else if (gsmExtended().contains(c)) septets += 2;
        else { l.unicode = true; break; }
    }
    if (l.unicode) {
        l.characters = int(text.size()); // UTF-16 units, as the message carries them
        // Adding 66 before dividing rounds up: 70 units fit one part, 71 give 137 / 67 = 2, and
        // 135 give 201 / 67 = 3.
        l.parts = l.characters == 0 ? 0 : (l.characters <= 70 ? 1 : (l.characters + 66) / 67);
    } else {
        l.characters = septets;
        // The same rounding up with 153: 160 septets are one part, 161 give 313 / 153 = 2, 307
        // give 459 / 153 = 3.
        l.parts = septets == 0 ? 0 : (septets <= 160 ? 1 : (septets + 152) / 153);
    }
    return l;
}

QString SmsLengthText(const QString& text)
{
    const SmsLength l = SmsLengthOf(text);
    if (l.parts <= 1) return QString::number(l.characters);
    return QStringLiteral("%1 (%2 SMS)").arg(l.characters).arg(l.parts);
}
