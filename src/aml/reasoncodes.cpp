/*
 * Turns the two reason lists between table rows and the text of an edit box, and stores both
 * together as one replacement of AMLADesc. Reading goes from rows to a list to CR LF text. Saving
 * splits that text again, checks the reasons of both lists, and only then opens the transaction
 * that empties and refills the table.
 */
#include "aml/reasoncodes.h"
#include "core/checks.h"
#include "core/db.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString trimSpaces(const QString& s)
{
    int b = 0;
    int e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' ')) ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}
}

QStringList ReadReasonCodes(const QString& listSid)
{
    const Recordset rs = OpenQuery(QStringLiteral("SELECT AMLADesc FROM AMLADesc WHERE SID = ? ORDER BY AMLADesc"), {listSid});
    QStringList out;
    for (int i = 0; i < rs.rowCount(); ++i) out << rs.text(i, 0);
    return out;
}

QString ReasonCodesBoxText(const QStringList& reasons)
{
    QString t;
    for (const QString& r : reasons) t += r + kCrLf;
    return t;
}

QStringList ReasonsFromBoxText(const QString& boxText)
{
    QStringList out;
    // The CR LF after the last reason gives one more, empty piece: "A", CR LF, "B", CR LF splits
    // into "A", "B" and "", and the last is dropped below.
    for (const QString& piece : boxText.split(kCrLf)) {
        const QString r = trimSpaces(piece);
        // A line of blanks of any kind (tabs, ideographic spaces) is a blank line.
        if (!r.trimmed().isEmpty()) out << r;
    }
    return out;
}

bool SaveReasonCodeLists(const QString& loanPurposeText, const QString& sourceOfFundText, QString* error)
{
    try {
        const QString texts[2] = {loanPurposeText, sourceOfFundText};
        // Same width on every database (SQLite does not enforce it).
        const int width = TextColumnSize(QStringLiteral("AMLADesc"), QStringLiteral("AMLADesc"));
        for (const QString& t : texts)
            for (const QString& r : ReasonsFromBoxText(t))
            {
                // A width of 0 or less turns the length check off.
                if (width > 0 && r.size() > width)
                    throw DbError(QStringLiteral("The reason is longer than %1 characters: ").arg(width) + r);
                for (const QChar c : r)
                    if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7f)
                        throw DbError(QStringLiteral("Invalid character in text, please check"));
            }
        Transaction tx;
        // The delete has no condition, so two empty texts leave the table empty once committed.
        Exec(QStringLiteral("DELETE FROM AMLADesc"));
        // The loop index is both the place in texts and the stored SID, so the order of the two
        // must stay the same.
        for (int sid = 0; sid < 2; ++sid)
            for (const QString& r : ReasonsFromBoxText(texts[sid]))
                Exec(QStringLiteral("INSERT INTO AMLADesc (SID, AMLADesc) VALUES (?, ?)"), {QString::number(sid), r});
        tx.commit();
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        return false;
    }
}
