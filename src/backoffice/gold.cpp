/*
 * Stores gold purchases as a header with numbered lines, and records the later sale of those lines
 * on the same line rows. Loading gives each line its stored position, which the save uses to tell
 * kept lines from new and removed ones before it renumbers them without gaps. A line counts as
 * sold once its SoldAmt is not NULL, and that one test guards both the removal of a line and the
 * deletion of a whole buy. The sale functions work across many buys: one lists lines by purchase
 * date, the other writes back only those that differ from the list. Each writing function uses a
 * single transaction, so a failure leaves nothing half done.
 */
#include "backoffice/gold.h"
#include "core/access.h"
#include "core/datecheck.h"
#include "core/db.h"
#include "core/globals.h"
#include "core/lists.h"
#include "core/numbering.h"
#include "core/prompts.h"
#include <QSet>

namespace {
QString dt(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString(); }
// An invalid date becomes a typed null, which is bound as SQL NULL rather than as a text.
QVariant dtOrNull(const QDateTime& d) { return d.isValid() ? QVariant(dt(d)) : QVariant(QMetaType::fromType<QString>()); }

// The columns of a line that the buy screen writes, shared by insert and update.
QStringList lineColumns()
{
    // Must keep the order of lineValues. The insert adds LoanID in front of these eleven, which
    // makes its twelve placeholders, so a new column also needs another one there. The sale
    // columns are left out on purpose of the update: saving a buy again does not touch a recorded
    // sale.
    return {QStringLiteral("CompCode"), QStringLiteral("CustID"), QStringLiteral("SeqNo"), QStringLiteral("GoldID"),
            QStringLiteral("GoldDesc"), QStringLiteral("Qty"), QStringLiteral("UnitPrice"), QStringLiteral("Weight"),
            QStringLiteral("TotalAmt"), QStringLiteral("LoanAmt"), QStringLiteral("Remarks")};
}
// The position comes in as seq because it is the new one; the line's storedSeq may differ after a
// removal.
QVariantList lineValues(const GoldBuy& b, const GoldLine& l, int seq)
{
    return {b.CompCode, b.CustID, seq, l.GoldID, l.GoldDesc, l.Qty, l.UnitPrice.toSql(), l.Weight.toSql(),
            l.TotalAmt.toSql(), l.LoanAmt.toSql(), l.Remarks};
}
}

// An unknown number gives ok with found false. When a read fails, ok is false and the buy may be
// partly filled, so ok has to be tested first.
GoldBuyLoad LoadGoldBuy(const QString& loanId)
{
    GoldBuyLoad out;
    BusyCursor busy;
    try {
        const Recordset h = OpenQuery(QStringLiteral("SELECT LoanID, CompCode, CustID, TrxDate, TotEstAmt, TotAmt, OtherAmt, PayAmt, UserID, Remarks "
                                                     "FROM GoldTransMast WHERE LoanID = ?"), {loanId});
        if (h.isEmpty()) return out;
        GoldBuy& b = out.buy;
        b.LoanID = h.text(0, QStringLiteral("LoanID"));
        b.CompCode = h.text(0, QStringLiteral("CompCode"));
        b.CustID = h.text(0, QStringLiteral("CustID"));
        b.UserID = h.text(0, QStringLiteral("UserID"));
        b.TrxDate = h.dateTime(0, QStringLiteral("TrxDate")).value_or(QDateTime());
        b.TotEstAmt = h.money(0, QStringLiteral("TotEstAmt"));
        b.TotAmt = h.money(0, QStringLiteral("TotAmt"));
        b.OtherAmt = h.money(0, QStringLiteral("OtherAmt"));
        b.PayAmt = h.money(0, QStringLiteral("PayAmt"));
        b.Remarks = h.text(0, QStringLiteral("Remarks"));
        const Recordset l = OpenQuery(QStringLiteral("SELECT SeqNo, GoldID, GoldDesc, Qty, UnitPrice, Weight, TotalAmt, LoanAmt, Remarks, SoldAmt "
                                                     "FROM LoanCollateral WHERE LoanID = ? ORDER BY SeqNo"), {loanId});
        for (int i = 0; i < l.rowCount(); ++i) {
            GoldLine g;
            // Remembers which row the line came from; SaveGoldBuy finds the row again by this
            // number, even when the line's position changes.
            g.storedSeq = int(l.integer(i, QStringLiteral("SeqNo")));
            g.GoldID = l.text(i, QStringLiteral("GoldID"));
            g.GoldDesc = l.text(i, QStringLiteral("GoldDesc"));
            g.Qty = l.integer(i, QStringLiteral("Qty"));
            g.UnitPrice = l.money(i, QStringLiteral("UnitPrice"));
            g.Weight = l.money(i, QStringLiteral("Weight"));
            g.TotalAmt = l.money(i, QStringLiteral("TotalAmt"));
            g.LoanAmt = l.money(i, QStringLiteral("LoanAmt"));
            g.Remarks = l.text(i, QStringLiteral("Remarks"));
            // Judged by NULL and not by value, so a line sold for 0 is still sold.
            g.sold = !l.isNull(i, QStringLiteral("SoldAmt"));
            b.lines << g;
        }
        // Set after the lines as well as the header have been read, so found means a complete buy.
        out.found = true;
    } catch (const DbError& e) {
        out.ok = false;
        out.error = e.text();
    }
    return out;
}

// Writes the header first, then removes the stored lines that the screen no longer holds, then
// updates or inserts the rest with positions from 1 upwards. An empty LoanID makes a new buy. Any
// DbError, including the two thrown here, abandons the whole save and leaves LoanID in the result
// empty.
GoldBuySave SaveGoldBuy(const GoldBuy& b)
{
    GoldBuySave out;
    // The buy's date is part of what is stored: one that is not a date is refused.
    if (!b.TrxDate.isValid() || !IsTypedDateInRange(b.TrxDate.date())) {
        out.error = QStringLiteral("Invalid Date");
        return out;
    }
    BusyCursor busy;
    try {
        Transaction tx;
        QString id = b.LoanID;
        const QVariantList head = {dtOrNull(b.TrxDate), b.CompCode, b.TotEstAmt.toSql(), b.TotAmt.toSql(), b.OtherAmt.toSql(),
                                   b.PayAmt.toSql(), b.Remarks};
        if (!id.isEmpty()) {
            QVariantList binds = head;
            binds << id;
            // No row changed means the buy has gone since it was loaded. Throwing stops the save
            // before lines are written for a header that does not exist.
            if (Exec(QStringLiteral("UPDATE GoldTransMast SET TrxDate = ?, CompCode = ?, TotEstAmt = ?, TotAmt = ?, OtherAmt = ?, PayAmt = ?, "
                                    "Remarks = ? WHERE LoanID = ?"), binds) == 0)
                throw DbError(QStringLiteral("Buy ") + id + QStringLiteral(" no longer exists"));
        } else {
            id = NextDocumentNo(QStringLiteral("B"), b.CompCode, true);
            QVariantList binds = {id, b.CustID, b.UserID, dt(ServerNow())};
            // The shared header values follow the four values used only by an insert, which is why
            // TrxDate comes fifth in the column list below.
            binds << head;
            Exec(QStringLiteral("INSERT INTO GoldTransMast (LoanID, CustID, UserID, DateCreated, TrxDate, CompCode, TotEstAmt, TotAmt, "
                                "OtherAmt, PayAmt, Remarks) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), binds);
        }
        // Lines: the stored ones the screen still holds keep their rows.
        QSet<int> kept;
        // A stored line whose GoldID has been blanked is not counted as kept, so it is deleted
        // like one taken off the screen.
        for (const GoldLine& l : b.lines)
            if (l.storedSeq > 0 && !l.GoldID.isEmpty()) kept.insert(l.storedSeq);
        const Recordset stored = OpenQuery(QStringLiteral("SELECT SeqNo, SoldAmt FROM LoanCollateral WHERE LoanID = ? ORDER BY SeqNo"), {id});
        for (int i = 0; i < stored.rowCount(); ++i) {
            const int seq = int(stored.integer(i, QStringLiteral("SeqNo")));
            if (kept.contains(seq)) continue;
            // Checked against the database and not the screen's sold flag, so a sale recorded
            // after the buy was loaded also stops the removal. The header update made above is
            // undone with it.
            if (!stored.isNull(i, QStringLiteral("SoldAmt")))
                throw DbError(QStringLiteral("Line %1 of %2 is sold and cannot be removed").arg(seq).arg(id));
            // Deleting comes before renumbering, because the lines that follow move into the
            // positions freed here.
            Exec(QStringLiteral("DELETE FROM LoanCollateral WHERE LoanID = ? AND SeqNo = ?"), {id, seq});
        }
        // Positions close up from the first line; a kept line only ever moves down.
        int seq = 0;
        QStringList sets;
        for (const QString& c : lineColumns()) sets << c + QStringLiteral(" = ?");
        for (const GoldLine& l : b.lines) {
            if (l.GoldID.isEmpty()) continue;
            // Suppose rows 1, 2 and 3 are stored, 2 was removed and one line was added. Row 1
            // stays 1, row 3 is updated to 2, and the new line is inserted as 3. This needs
            // b.lines to hold the kept lines in stored order with new ones after them; otherwise a
            // position could be given out while another row still has it.
            ++seq;
            QVariantList v = lineValues(b, l, seq);
            if (l.storedSeq > 0) {
                // The WHERE part looks for the old position while the SET part writes the new one,
                // so both numbers are bound.
                v << id << l.storedSeq;
                Exec(QStringLiteral("UPDATE LoanCollateral SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE LoanID = ? AND SeqNo = ?"), v);
            } else {
                // LoanID is the first column of the insert, so its value goes in front of the
                // line's values.
                v.prepend(id);
                Exec(QStringLiteral("INSERT INTO LoanCollateral (LoanID, ") + lineColumns().join(QStringLiteral(", "))
                         + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), v);
            }
        }
        tx.commit();
        // Handed back only after the commit, so a caller never receives the number of a buy that
        // was rolled back.
        out.LoanID = id;
        out.ok = true;
    } catch (const DbError& e) {
        out.error = e.text();
    }
    return out;
}

// One sold line keeps the whole buy, and the result then has found and sold set with ok true. ok
// therefore says only that the database work succeeded; the buy is gone when found is true and
// sold is false.
GoldBuyDelete DeleteGoldBuy(const QString& loanId)
{
    GoldBuyDelete out;
    BusyCursor busy;
    try {
        Transaction tx;
        out.found = !QueryValue(QStringLiteral("SELECT LoanID FROM GoldTransMast WHERE LoanID = ?"), {loanId}).isEmpty();
        if (out.found) {
            out.sold = QueryValue(QStringLiteral("SELECT COUNT(*) FROM LoanCollateral WHERE LoanID = ? AND SoldAmt IS NOT NULL"), {loanId}).toInt() > 0;
            if (!out.sold) {
                // Lines go before their header, so no line refers to a missing buy at any point.
                Exec(QStringLiteral("DELETE FROM LoanCollateral WHERE LoanID = ?"), {loanId});
                Exec(QStringLiteral("DELETE FROM GoldTransMast WHERE LoanID = ?"), {loanId});
            }
        }
        tx.commit();
        out.ok = true;
    } catch (const DbError& e) {
        out.error = e.text();
    }
    return out;
}

// Lists sold and unsold lines alike for buys from the first to the last day, both included. The
// company chosen and the companies the user may see are separate conditions, and both must hold.
GoldSaleList ListGoldLinesForSale(const QDate& from, const QDate& to, const QString& compCode)
{
    GoldSaleList out;
    BusyCursor busy;
    try {
        QString sql = QStringLiteral(
            "SELECT c.CompCode, c.LoanID, c.SeqNo, g.TrxDate, c.GoldID, c.GoldDesc, c.Qty, c.UnitPrice, c.Weight, c.TotalAmt, "
            "c.LoanAmt, c.Remarks, c.SoldDate, c.SoldAmt, c.SoldRemarks, c.SoldUserID "
            "FROM LoanCollateral c INNER JOIN GoldTransMast g ON g.LoanID = c.LoanID "
            "WHERE g.TrxDate >= ? AND g.TrxDate < ?");
        // The upper bound is the start of the following day. For a range ending on the 31st, a buy
        // made at 15:30 that day is still included, which a comparison with the 31st itself would
        // miss.
        QVariantList binds = {from.toString(QStringLiteral("yyyy-MM-dd")), to.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))};
        // "ALL" leaves out only this filter; the user's own company condition below still applies.
        if (compCode != QLatin1String("ALL")) {
            sql += QStringLiteral(" AND g.CompCode = ?");
            binds << compCode;
        }
        const SqlCondition scope = UserSeesCompanyCondition(QStringLiteral("g.CompCode"));
        if (!scope.isEmpty()) {
            sql += QStringLiteral(" AND ") + scope.sql;
            // Values are appended in the same order as their conditions, since the placeholders
            // are filled by position.
            binds << scope.binds;
        }
        sql += QStringLiteral(" ORDER BY c.LoanID, c.SeqNo");
        const Recordset rs = OpenQuery(sql, binds);
        for (int i = 0; i < rs.rowCount(); ++i) {
            GoldSaleLine l;
            l.CompCode = rs.text(i, QStringLiteral("CompCode"));
            l.LoanID = rs.text(i, QStringLiteral("LoanID"));
            l.SeqNo = int(rs.integer(i, QStringLiteral("SeqNo")));
            l.BuyDate = rs.date(i, QStringLiteral("TrxDate")).value_or(QDate());
            l.GoldID = rs.text(i, QStringLiteral("GoldID"));
            l.GoldDesc = rs.text(i, QStringLiteral("GoldDesc"));
            l.Qty = rs.integer(i, QStringLiteral("Qty"));
            l.UnitPrice = rs.money(i, QStringLiteral("UnitPrice"));
            l.Weight = rs.money(i, QStringLiteral("Weight"));
            l.TotalAmt = rs.money(i, QStringLiteral("TotalAmt"));
            l.LoanAmt = rs.money(i, QStringLiteral("LoanAmt"));
            l.Remarks = rs.text(i, QStringLiteral("Remarks"));
            l.SoldDate = rs.date(i, QStringLiteral("SoldDate"));
            // SoldAmt stays without a value for an unsold line, which keeps it distinct from one
            // sold for 0.
            if (!rs.isNull(i, QStringLiteral("SoldAmt"))) l.SoldAmt = rs.money(i, QStringLiteral("SoldAmt"));
            l.SoldRemarks = rs.text(i, QStringLiteral("SoldRemarks"));
            l.SoldUserID = rs.text(i, QStringLiteral("SoldUserID"));
            out.lines << l;
        }
    } catch (const DbError& e) {
        out.ok = false;
        out.error = e.text();
    }
    return out;
}

// Compares the two lists index by index, so edited must keep the order in which listed was shown.
// An edited line beyond the end of listed has nothing to compare with and is written. All dates
// are checked before the transaction starts, so one bad date stops the entire save.
GoldSaleSave SaveGoldSales(const QList<GoldSaleLine>& listed, const QList<GoldSaleLine>& edited)
{
    GoldSaleSave out;
    // A sale date given is a date inside the typed-date range; a line left as listed is not written.
    for (int i = 0; i < edited.size(); ++i) {
        const GoldSaleLine& e = edited.at(i);
        const GoldSaleLine* was = i < listed.size() ? &listed.at(i) : nullptr;
        // A date that was not changed is not checked again, so an old one outside the range does
        // not block edits to other lines.
        if (was && was->SoldDate == e.SoldDate) continue;
        if (e.SoldDate && !IsTypedDateInRange(*e.SoldDate)) {
            out.error = QStringLiteral("Invalid Date");
            return out;
        }
    }
    BusyCursor busy;
    try {
        Transaction tx;
        for (int i = 0; i < edited.size(); ++i) {
            const GoldSaleLine& e = edited.at(i);
            const GoldSaleLine* was = i < listed.size() ? &listed.at(i) : nullptr;
            // The user is not compared: SoldUserID follows from the amount and is rewritten
            // whenever one of these three fields changes.
            if (was && was->SoldDate == e.SoldDate && was->SoldAmt == e.SoldAmt && was->SoldRemarks == e.SoldRemarks) continue;
            // An empty date or amount is stored as NULL, so clearing the amount makes the line
            // unsold again and also blanks the selling user. With an amount present, the current
            // user is recorded, even if only the remarks were edited.
            Exec(QStringLiteral("UPDATE LoanCollateral SET SoldDate = ?, SoldAmt = ?, SoldRemarks = ?, SoldUserID = ? WHERE LoanID = ? AND SeqNo = ?"),
                 {e.SoldDate ? QVariant(e.SoldDate->toString(QStringLiteral("yyyy-MM-dd"))) : QVariant(QMetaType::fromType<QString>()),
                  e.SoldAmt ? QVariant(e.SoldAmt->toSql()) : QVariant(QMetaType::fromType<QString>()), e.SoldRemarks,
                  e.SoldAmt ? CurrentUserID : QString(QLatin1String("")), e.LoanID, e.SeqNo});
            // Counts updates run inside the transaction, so the number stands for stored changes
            // only when ok is true.
            ++out.written;
        }
        tx.commit();
        out.ok = true;
    } catch (const DbError& e) {
        out.error = e.text();
    }
    return out;
}
