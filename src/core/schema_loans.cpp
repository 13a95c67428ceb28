/*
 * Declares the tables for loans, their schedules, payments, charges, drawdowns, follow-ups and
 * cheques, with two derived tables that triggers keep. LoanMast is the centre: the others refer to
 * it by LoanID. SchMast, PaymentMast and LoanLedger share one row figure, as a loan's rebuild
 * rewrites their rows after a payment. Most of the indexes are shaped for lists walked in order,
 * with the tested columns held in the index itself. Changing a column's place in an index, or
 * dropping its last one, can thus slow a list without changing its results.
 */
#include "core/schema.h"

namespace {
const QString S(const char* s) { return QString::fromLatin1(s); }
// The schedule rows and payments a loan's rebuild rewrites after every payment.
constexpr int kRewrittenRows = 80;
}

void DeclareLoanTables(Catalog& c)
{
    c.add({S("LoanMast"), Store::Business, Cols({
        "LoanID:t50!", "CompCode:t50", "CustID:t50", "TrxDate:d", "LoanAmt:m", "LoanAmt2:m", "TopUpAmt:m",
        "InsRate:f", "PayOutAmt:m", "DepositAmt:m", "LoanTerm:i", "ProcessFee:m", "LoanTypeID:t50",
        "OfferDays:i", "FirstPayment:m", "InstallmentAmt:m", "LastPayment:m", "NextDueDate:d", "IntType:t50",
        "LateChargePerDay:f", "DragLoan:i", "GuarantorName:t255", "GuarantorNIC:t50", "GuarantorOIC:t50",
        "GuarantorOthIC:t50", "GuarantorRelationship:t100", "GuarantorComp:t255", "GuarantorCompBiz:t255",
        "GuarantorCompPos:t100", "GuarantorCompIncome:m", "GuarantorCompAdd1:t255", "GuarantorCompAdd2:t255",
        "GuarantorCompAdd3:t255", "GuarantorCompPostCode:t50", "GuarantorCompCity:t100",
        "GuarantorCompState:t100", "GuarantorRace:t50", "GuarantorGender:t50", "GuarantorCompTel1:t50",
        "GuarantorCompFax1:t50", "GuarantorHP1:t50", "GuarantorMN:t255", "GuarantorName2:t255",
        "GuarantorNIC2:t50", "GuarantorOIC2:t50", "GuarantorOthIC2:t50", "GuarantorRelationship2:t100",
        "GuarantorComp2:t255", "GuarantorCompBiz2:t255", "GuarantorCompPos2:t100", "GuarantorCompIncome2:m",
        "GuarantorCompAdd12:t255", "GuarantorCompAdd22:t255", "GuarantorCompAdd32:t255",
        "GuarantorCompPostCode2:t50", "GuarantorCompCity2:t100", "GuarantorCompState2:t100",
        "GuarantorRace2:t50", "GuarantorGender2:t50", "GuarantorCompTel12:t50", "GuarantorCompFax12:t50",
        "GuarantorHP12:t50", "GuarantorMN2:t255", "SalesmanID:t50", "SalesmanComm:m", "AdvertiseID:t50",
        "LoanStatus:t50", "LoanGroupID:t50", "TotPay:m", "TotInt:m", "TotCharge:m", "LoanBal:m",
        "TotDiscAmt:m", "LastPaymentDate:d", "TotCollectorAmt:m", "Bank:t100", "BankBranch:t100",
        "Memo1:t300", "Memo2:x", "Memo3:x", "Memo4:t255", "Memo5:t255", "LoanPurpose:t255",
        "Introducer:t100", "IntroducerAmt:m", "LoanDuration:d", "OldLoanCode:t50", "AgreementNo:t50",
        "AgreementPrint:b", "NumberToText:t100", "BankBook:t100", "ATMCardNo:t50", "ATMPinNo:t255",
        "NextCall:d", "LastPaymentNo:t50", "UserID:t50", "CloseBal:m", "SchChanged:b", "LoanType:t50",
        "DragIntType:t50", "StampingDate:d", "Pic1:t255", "Pic2:t255", "DateCreated:d", "CollateralID:t50",
        "LoanTerm2:i", "InstallmentAmt2:m", "LastPayment2:m", "PayOutAmt2:m", "InsRate2:f", "TermInt:m",
        "OathsAmt:m", "LegalFee:m", "MiscAmt:m", "DepositAmt2:m", "PayExtra:m", "SIBank:t100",
        "SIBankBranch:t100", "SIBankContactPerson:t100", "SIBankContactNo:t50", "SIBankNo:t50",
        "SIBankAmt:m", "SIBankDate:d", "ForceSalesAmt:m", "ValuerName:t255", "IntDate:d", "ValuerFrom:t100",
        "ValuationDate:d", "PropertyStatus:t50", "PropertyAdd1:t300", "PropertyType:t50", "BuiltUpArea:m",
        "LandArea:m", "LandStatus:t50", "LeaseHoldExpDate:d", "ExpectRental:m", "TitleType:t100",
        "TitleNo:t100", "Mukim:t100", "LotNoPTNo:t100", "District:t100", "SectionNo:t100", "State:t100",
        "PurchasePrice:m", "PropertyLand:m", "BumiPrice:m", "Construction:m", "InsuranceComp:t255",
        "SumInsured:m", "CustID2:t50", "CustName2:t255", "CustNIC2:t50", "CustAdd12:t300", "MRTA:t300",
        "LoanTerm3:i", "SpecialSch:b", "StopInt:d", "OwnerName:t255", "EndTermIntDate:d", "TotLoanInt:m",
        "SchAmt:m", "LastDueDate:d", "CreditLimit:m", "ReminderDate:d", "ReminderDate2:d",
        "OrgDueDate:d@OrgDueDate", "LastDownDate:d@LastDownDate", "AMLACode:t100@AMLA",
        "AMLADesc:t1000@AMLA", "AMLAID:t100@AMLA"}),
           {S("LoanID")}, {},
           {Ix(S("IX_LoanMast_CustID"), S("CustID, CompCode, LoanBal, LoanID")), Ix(S("IX_LoanMast_CompCust"), S("CompCode, CustID")), Ix(S("IX_LoanMast_CompCode"), S("CompCode, LoanStatus")),
            Ix(S("IX_LoanMast_LoanStatus"), S("LoanStatus, NextDueDate")), Ix(S("IX_LoanMast_OldLoanCode"), S("OldLoanCode")),
            Ix(S("IX_LoanMast_NextCall"), S("NextCall")), Ix(S("IX_LoanMast_TrxDate"), S("TrxDate, LoanID, CustID, LoanBal")),
            Ix(S("IX_LoanMast_AgreementNo"), S("AgreementNo")), Ix(S("IX_LoanMast_GuarantorNIC"), S("GuarantorNIC")),
            Ix(S("IX_LoanMast_GuarantorNIC2"), S("GuarantorNIC2")), Ix(S("IX_LoanMast_SalesmanID"), S("SalesmanID")),
            // The loan lookup's orders (TrxDate above too), walked in order with what the list
            // tests of each loan (its customer, whether it is settled) read from the index; a
            // customer's loans (CustID above) likewise, for the order of the customers' names.
            Ix(S("IX_LoanMast_CompLoan"), S("CompCode, LoanID, CustID, LoanBal")),
            Ix(S("IX_LoanMast_CompDate"), S("CompCode, TrxDate, LoanID, CustID, LoanBal"))},
           {}});

    // SchID is unique only within a loan: L1/1 and L2/1 are different rows. The key puts LoanID
    // first, although SchID is listed first among the columns, so one loan's schedule can be read
    // as a single range. IX_SchMast_LoanDue seeks straight to a loan and a date, with SchID
    // ordering rows due on the same day. IX_SchMast_DueDate serves searches by date across loans,
    // which the loan-first index cannot seek. The last value passes the number of rows a rebuild
    // rewrites.
    c.add({S("SchMast"), Store::Business, Cols({
        "SchID:i!", "LoanID:t50!", "CustID:t50", "DueDate:d", "PayableAmt:m", "CapitalAmt:m", "InterestAmt:m",
        "IntChargeAmt:m", "IntAmt:m", "Payment:m", "CapitalPayment:m", "InterestPayment:m", "DragInt:m",
        "DragIntPaid:m", "LateInt:m", "LoanBal:m", "PayExtra:m", "IntDate:d", "FIntAmt:m"}),
           {S("LoanID"), S("SchID")}, {},
           {Ix(S("IX_SchMast_DueDate"), S("DueDate")), Ix(S("IX_SchMast_CustID"), S("CustID")),
            // A loan's rows by due date: those due after a row, without reading the ones before it.
            Ix(S("IX_SchMast_LoanDue"), S("LoanID, DueDate, SchID"))},
           {}, kRewrittenRows});
    // Keyed like SchMast but without its payment and late-interest columns, and given no
    // rewritten-row figure. It has no further index, so rows are reached through LoanID; a search
    // by CustID or DueDate has to read the table.
    c.add({S("SchMast2"), Store::Business, Cols({
        "SchID:i!", "LoanID:t50!", "CustID:t50", "DueDate:d", "PayableAmt:m", "CapitalAmt:m", "InterestAmt:m",
        "LoanBal:m", "FIntAmt:m"}),
           {S("LoanID"), S("SchID")}, {}, {}, {}});
    // The index on PayID leaves out rows whose PayID is blank. It also leaves out null ones,
    // because a comparison with null is not true in SQL. A query can use it only when its own
    // conditions rule out those rows, as a search for one non-blank PayID given as a literal does.
    c.add({S("PaymentList"), Store::Business, Cols({
        "LoanID:t50!", "SeqNo:i!", "DueDate:d", "PayDate:d", "PayAmt:m", "PayID:t50", "DateCreated:d", "UserID:t50"}),
           {S("LoanID"), S("SeqNo")}, {},
           {Ix(S("IX_PaymentList_PayDate"), S("PayDate")), Ix(S("IX_PaymentList_PayID"), S("PayID"), false, S("PayID <> ''"))}, {}});

    // LoanID with PType lets one kind of charge be picked out for a loan, such as the "Payment"
    // rows that LoanLedger counts and sums, without reading that loan's other charges.
    // OldChargeID, WaivePayID and PreWaivePayID are plain optional text, with no declared tie to
    // the rows they name.
    c.add({S("ChargeMast"), Store::Business, Cols({
        "ChargeID:t50!", "TrxDate:d", "LoanID:t50", "CustID:t50", "CompCode:t50", "DueDate:d", "LateAmt:m",
        "LateInt:m", "ChargeAmt:m", "ChargeDesc:t255", "UserID:t50", "DateCreated:d", "PType:t50", "OrgAmt:m",
        "BatchDate:d", "OldChargeID:t50", "WaivePayID:t50", "PreWaiveOrgAmt:m", "PreWaivePayID:t50"}),
           {S("ChargeID")}, {},
           {Ix(S("IX_ChargeMast_LoanID"), S("LoanID, PType")),
            Ix(S("IX_ChargeMast_TrxDate"), S("TrxDate")), Ix(S("IX_ChargeMast_CompCode"), S("CompCode"))},
           {}});

    // IX_PaymentMast_PayCust starts with the key column yet is not redundant: it also holds CustID
    // and settlement, so a walk by PayID need not visit the payment rows. The four settlement
    // indexes hold just the rows where the flag is 1; with 1,000 payments and 100 settlements,
    // each has 100 entries instead of 1,000. A query must carry the same "settlement = 1"
    // condition for them to be usable. SchID is not required, so a payment can stand without a
    // schedule row.
    c.add({S("PaymentMast"), Store::Business, Cols({
        "PayID:t50!", "LoanID:t50", "CustID:t50", "SchID:i", "PayDate:d", "CollectInfoID:t50", "TopUpAmt:m",
        "PayAmt:m", "IntAmt:m", "ChargeAmt:m", "DiscAmt:m", "Bank:t50", "ChqNo:t50", "SalesmanID:t50",
        "SalesmanComm:m", "LastDueDate:d", "NextDueDate:d", "PaymentStatus:t50", "PayableAmt:m",
        "IntChargeAmt:m", "DragInt:m", "Memo1:t255", "Memo2:t255", "Memo3:t255", "Memo5:m", "OldLoanBal:m",
        "NewLoanBal:m", "CollectorAmt:m", "DeletePayID:t50", "UserID:t50", "settlement:b", "CompCode:t50",
        "WithdrawDate:d", "BankOpenBal:m", "WithdrawAmt:m", "RepaymentAmt:m", "BankinReturn:m",
        "BankCloseBal:m", "TopTerm:i", "TopAmt:m", "DateCreated:d", "InstalAmt:m", "PayExtra:m",
        "ReceiptNo:t50", "LampiranStatus:t50", "AMLACode:t100@AMLA", "AMLADesc:t1000@AMLA",
        "AMLAID:t100@AMLA", "IntPay:m", "CapPay:m", "DragLoan:i", "OldPayID:t50"}),
           {S("PayID")}, {},
           {Ix(S("IX_PaymentMast_LoanID"), S("LoanID, PayDate")),
            Ix(S("IX_PaymentMast_ReceiptNo"), S("CompCode, ReceiptNo")), Ix(S("IX_PaymentMast_DateCreated"), S("DateCreated")),
            // The payment lookup's orders, with and without the company, walked in order with
            // what the list tests of each payment (its customer, the settlement flag) read from the index.
            Ix(S("IX_PaymentMast_PayDate"), S("PayDate, PayID, CustID, settlement")),
            Ix(S("IX_PaymentMast_CustID"), S("CustID, CompCode, PayID, settlement")),
            Ix(S("IX_PaymentMast_CompCode"), S("CompCode, PayDate, PayID, CustID, settlement")),
            Ix(S("IX_PaymentMast_CompPay"), S("CompCode, PayID, CustID, settlement")),
            Ix(S("IX_PaymentMast_PayCust"), S("PayID, CustID, settlement")),
            // The settlements alone (a tenth of the payments), with the company and without.
            // The flag is in each, so that SQLite reads it from the index alone.
            Ix(S("IX_PaymentMast_SettleComp"), S("CompCode, PayID, CustID, settlement"), false, S("settlement = 1")),
            Ix(S("IX_PaymentMast_SettlePay"), S("PayID, CustID, settlement"), false, S("settlement = 1")),
            Ix(S("IX_PaymentMast_SettleDate"), S("PayDate, PayID, CustID, settlement"), false, S("settlement = 1")),
            // By the customer: each settlement's name looked up in the order of the customers' codes.
            Ix(S("IX_PaymentMast_SettleCust"), S("CustID, PayID, settlement"), false, S("settlement = 1"))},
           {}, kRewrittenRows});

    // Each loan's running counts and sums over its schedule rows, payments and "Payment"
    // charge rows, kept by triggers (core/loanledger.cpp), which its step makes with it.
    {
        // LoanID is the whole key, giving one ledger row per loan. It is built with Col directly
        // because the counters below need a default, which the spec strings in this document do
        // not show.
        QList<ColumnDef> cols{Col::text(S("LoanID"), 50, true)};
        // The prefix tells the source: Sch for schedule rows, Pay for payments and Chg for
        // "Payment" charge rows. A name added here also needs the triggers to maintain it, or it
        // would stay at its default of 0.
        for (const char* n : {"SchRows:i", "SchDated:i", "SchPaid:m", "PayRows:i", "PayInstal:m", "PayExtra:m", "PayCharge:m",
                              "PayDisc:m", "PayLate:i", "PayLateInt:m", "PayExtraRows:i", "ChgRows:i", "ChgAbove:m", "ChgBelow:m"}) {
            const QString spec = QString::fromLatin1(n);
            // Takes the part before the colon: "PayLateInt:m" gives "PayLateInt".
            const QString name = spec.section(QLatin1Char(':'), 0, 0);
            // The test looks at the last character alone, so this list understands just two types.
            // "SchPaid:m" becomes money and "SchRows:i" an integer, but "d" would also become an
            // integer, and so would "m!" because it no longer ends in m. The true argument makes
            // the column required, so "!" is not needed here.
            ColumnDef col = spec.endsWith(QLatin1Char('m')) ? Col::money(name, true) : Col::integer(name, true);
            // A new loan's row can be inserted with its LoanID alone and start from zero. Starting
            // from null would not work for a running sum, as null plus 100 is still null in SQL.
            col.defaultSql = S("0");
            cols << col;
        }
        // The marker is the table's own name, so the step that makes the table can make its
        // triggers too. The table takes the rewritten-row figure because its sums change along
        // with the schedule and payment rows.
        c.add({S("LoanLedger"), Store::Business, cols, {S("LoanID")}, {}, {}, S("LoanLedger"), kRewrittenRows});
    }

    // Each loan with its customer's name, its company and whether it is open, kept by triggers
    // (core/loannameorder.cpp), which its step makes with it: the loans of a company by name.
    c.add({S("LoanNameOrder"), Store::Business,
           Cols({"LoanID:t50!", "CustID:t50", "CompCode:t50", "CustName:t255", "LoanOpen:i!"}),
           {S("LoanID")}, {},
           {Ix(S("IX_LoanNameOrder_CompName"), S("CompCode, CustName, LoanID, LoanOpen")),
            Ix(S("IX_LoanNameOrder_Name"), S("CustName, LoanID, CompCode, LoanOpen")),
            Ix(S("IX_LoanNameOrder_CustID"), S("CustID")),
            // The customers holding a loan of a company, by name and by code.
            Ix(S("IX_LoanNameOrder_CompNameCust"), S("CompCode, CustName, CustID")),
            Ix(S("IX_LoanNameOrder_CompCust"), S("CompCode, CustID"))},
           S("LoanNameOrder")});

    // SID is the key, so a loan can have several drawdowns, returned in date order by the LoanID
    // index. ChqNo has 20 characters here against 50 in PaymentMast and ChqMast, which matters
    // when a number is copied across.
    c.add({S("DrawDownMast"), Store::Business, Cols({
        "SID:t50!", "LoanID:t50", "CustID:t50", "TrxDate:d", "CompCode:t50", "DrawDownAmt:m", "Payee:t100",
        "Bank:t50", "ChqNo:t20", "Remarks:t100", "UserID:t50", "DateCreated:d"}),
           {S("SID")}, {},
           {Ix(S("IX_DrawDownMast_LoanID"), S("LoanID, TrxDate")), Ix(S("IX_DrawDownMast_TrxDate"), S("TrxDate"))}, {}});
    // Has no primary key, so two notes for one loan with the same date and time can both be kept.
    // An update or delete must therefore choose its rows by their contents. Date and time are
    // separate columns of the same type, and the indexes order by HisDate alone, so notes from one
    // day come in no promised order unless the query also sorts by HisTime.
    c.add({S("FollowUpMast"), Store::Business, Cols({
        "HisDate:d", "HisTime:d", "LoanID:t50", "HisStatus:t50", "HisRemarks:t1000", "NextCall:d", "UserID:t50",
        "DateCreated:d"}),
           {}, {},
           {Ix(S("IX_FollowUpMast_LoanID"), S("LoanID, HisDate")), Ix(S("IX_FollowUpMast_HisDate"), S("HisDate"))}, {}});
    // The key is SeqNo, whose "id" type differs from the "i" used for caller-numbered sequences
    // such as PaymentList's. LoanID and ChqNo are required, but they are not the key, so the key
    // does not stop a loan having the same cheque number twice. PayID is optional, and its index
    // leads from a payment back to its cheques.
    c.add({S("ChqMast"), Store::Business, Cols({
        "LoanID:t50!", "ChqNo:t50!", "ChqDate:d", "ChqBank:t50", "ChqAmt:m", "ChqStatus:t50", "PayID:t50",
        "PayDate:d", "SeqNo:id"}),
           {S("SeqNo")}, {},
           {Ix(S("IX_ChqMast_LoanID"), S("LoanID, ChqNo")), Ix(S("IX_ChqMast_ChqDate"), S("ChqDate")), Ix(S("IX_ChqMast_PayID"), S("PayID"))}, {}});
}
