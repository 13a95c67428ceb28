/*
 * Declares the tables around the main loan records: AML/CFT reports, card and photo data,
 * accounting transfer, bank records, audit queue, report staging and SMS. They are spread over the
 * business, central, card-reader, photo, accounting and SMS stores, so the Store value in a
 * definition decides which database gets the table. Accounting documents go through stagingTable,
 * which derives a key or an index from the column list. Tables in different stores may be separate
 * databases, so links between them are matching codes rather than declared relations.
 */
#include "core/schema.h"

namespace {
const QString S(const char* s) { return QString::fromLatin1(s); }

// Pass keyed as true for a table with one row per document and false for one with several lines
// per document. The list must not be empty, since its first entry is read to find the key, and an
// unkeyed table must have a DocNo column for the index to name.
void stagingTable(Catalog& c, const char* table, std::initializer_list<const char*> cols, bool keyed)
{
    // For a keyed table the key is the first spec up to its colon, so "DocNo:t50!" gives DocNo;
    // moving another column to the front would change the key without any error. An unkeyed table
    // gets an index instead, as with TM_ARInvoiceDTL, which gets IX_TM_ARInvoiceDTL_DocNo. Exactly
    // one of the two is made, because the key already serves searches by DocNo.
    c.add({S(table), Store::Accounting, Cols(cols), keyed ? QStringList{S(cols.begin()[0]).section(QLatin1Char(':'), 0, 0)} : QStringList{},
           {}, keyed ? QList<IndexDef>{} : QList<IndexDef>{Ix(S("IX_") + S(table) + S("_DocNo"), S("DocNo"))}, {}});
}
}

void DeclareSideTables(Catalog& c)
{
    // AML/CFT
    c.add({S("AMLADesc"), Store::Business, Cols({"SID:t10!", "AMLADesc:t100!"}),
           {S("SID"), S("AMLADesc")}, S("PK_AMLADesc"), {}, S("AMLA")});
    // TrxID closes the sort order of each lookup index, so reports with the same date or name keep
    // a settled order. The indexes without a leading company hold CompCode last, to be read rather
    // than searched. Name1 is the one name part with an index; a search on Name2 to Name4 has to
    // read the rows.
    c.add({S("AMLATrans"), Store::Business, Cols({
        "TrxID:t100!", "TrxDate:d", "Nationality:t300", "Name1:t300", "Name2:t300", "Name3:t300",
        "Name4:t300", "NRIC:t50", "OldIC:t50", "OthIC:t50", "IDType:t100", "Gender:t10", "email:t100",
        "Tel1:t50", "Tel2:t50", "HP:t50", "FAX:t50", "Add1:t500", "Add2:t500", "Add3:t500", "Add4:t500",
        "BizType:t100", "Occupation:t100", "JobDetail:t100", "EmployerName:t100", "EmploymentArea:t100",
        "OtherWork:t100", "MaritalStatus:t100", "SpouseName:t300", "SpouseNIC:t50", "SpouseOIC:t50",
        "SpouseOthIC:t50", "SpouseIDType:t50", "SpousePassportCountry:t100", "Trans:t10", "CustID:t50",
        "TransType:t100", "TransDate:d", "TransAmt:n18.2", "LoanType:t100", "SuspiciousWork:t100",
        "CrimeDesc:t1000", "CrimeEnv:t1000", "CompCode:t50", "SpousePassportNo:t50"}),
           {S("TrxID")}, S("PK_AMLATrans"),
           // The report lookup's orders with the company and without.
           {Ix(S("IX_AMLATrans_CompCode"), S("CompCode, TrxDate, TrxID")), Ix(S("IX_AMLATrans_CompTrx"), S("CompCode, TrxID")),
            Ix(S("IX_AMLATrans_CompName"), S("CompCode, Name1, TrxID")), Ix(S("IX_AMLATrans_TrxDate"), S("TrxDate, TrxID, CompCode")),
            Ix(S("IX_AMLATrans_Name1"), S("Name1, TrxID, CompCode"))},
           S("AMLA")});
    // No column is required and there is no key, so an entry may have an NRIC, a passport number,
    // both or neither. Each number has its own index, so either can be looked up without the
    // other; a search by Name has none to use.
    c.add({S("AMLAMast"), Store::Central, Cols({
        "RefNo:t100", "Name:t300", "NRIC:t50", "PassportNo:t100", "OtherInformation:t1000"}),
           {}, {}, {Ix(S("IX_AMLAMast_NRIC"), S("NRIC")), Ix(S("IX_AMLAMast_PassportNo"), S("PassportNo"))}, {}});

    // Card reader and photo store
    c.add({S("JPNInfo"), Store::CardReader, Cols({
        "NewIC:t50", "NameOriginal:t255", "NameGMPC:t255", "Gender:t20", "OldIC:t50", "Race:t50", "Add1:t255",
        "Add2:t255", "Add3:t255", "Postcode:t20", "City:t100", "State:t100", "photo:blob"}),
           {}, {}, {}, {}});
    // The picture is held in a column with the same name as the table, so a query joining other
    // tables should qualify it. DateTime is text and is compared as text, not as a time.
    c.add({S("CustPhoto"), Store::Photo, Cols({
        "IC:t50", "Name:t255", "Gender:t20", "Religion:t50", "Citizenship:t50", "Add1:t255", "Add2:t255",
        "Add3:t255", "PostCode:t20", "City:t100", "State:t100", "DateTime:t50", "CustPhoto:blob"}),
           {}, {}, {}, {}});

    // Accounting package
    const char* party[] = {"AccNo:t50!", "CompanyName:t255", "Desc2:t255", "IC:t50", "Address1:t255", "Address2:t255",
                           "Address3:t255", "Address4:t255", "Phone1:t50", "Phone2:t50", "Fax1:t50", "EmailAddress:t100"};
    // Debtors and creditors share one column list, so a change to party reaches both tables and
    // they cannot drift apart.
    for (const char* t : {"TM_Debtor", "TM_Creditor"}) {
        QList<ColumnDef> cols;
        // party is an array, and Cols is given brace lists in this code, so the specs are passed
        // one at a time and the results joined. The order in party becomes the column order.
        for (const char* p : party) cols += Cols({p});
        c.add({S(t), Store::Accounting, cols, {S("AccNo")}, {}, {}, {}});
    }
    // An invoice is split in two: this table holds one row per DocNo, and the DTL table below
    // holds its lines. An invoice with three lines thus has one row here and three there, all with
    // the same DocNo.
    stagingTable(c, "TM_ARInvoice", {"DocNo:t50!", "DocDate:d", "DebtorCode:t50", "Total:m"}, true);
    // Unkeyed because DocNo repeats from line to line; a key on it would refuse the second line of
    // an invoice. No line number is stored, so the table itself does not record the order of the
    // lines.
    stagingTable(c, "TM_ARInvoiceDTL", {"DocNo:t50!", "SalesAccountNo:t50", "Description:t255", "Amount:m"}, false);
    stagingTable(c, "TM_ARPayment", {"DocNo:t50!", "DocDate:d", "DebtorCode:t50", "Description:t255", "PaymentMethod:t50",
                                     "ChequeNo:t50", "PaymentAmount:m"}, true);
    stagingTable(c, "TM_ARCN", {"DocNo:t50!", "DocDate:d", "DebtorCode:t50", "Description:t255", "DebitAccNo:t50",
                                "ProjNo:t50", "Amount:m"}, true);
    // The payable tables mirror the receivable ones, with CreditorCode in place of DebtorCode. A
    // change to one side usually has a counterpart on the other, as nothing in the code links the
    // two lists.
    stagingTable(c, "TM_APInvoice", {"DocNo:t50!", "DocDate:d", "CreditorCode:t50", "Total:m"}, true);
    stagingTable(c, "TM_APInvoiceDTL", {"DocNo:t50!", "PurchaseAccountNo:t50", "Description:t255", "Amount:m"}, false);
    stagingTable(c, "TM_APPayment", {"DocNo:t50!", "DocDate:d", "CreditorCode:t50", "Description:t255", "PaymentMethod:t50",
                                     "ChequeNo:t50", "PaymentAmount:m"}, true);
    stagingTable(c, "TM_APCN", {"DocNo:t50!", "DocDate:d", "CreditorCode:t50", "Description:t255", "CreditAccNo:t50",
                                "ProjNo:t50", "Amount:m"}, true);
    c.add({S("GLMast"), Store::Accounting, Cols({"AccNo:t50!", "Description:t255"}), {S("AccNo")}, {}, {}, {}});
    // Stored with the business data although it names accounting accounts. LinkAccCode has the
    // same 50 characters as GLMast's AccNo, but that table is in the accounting store, so a code
    // can outlive its account there.
    c.add({S("LinkAccMast"), Store::Business, Cols({
        "SeqNo:i!", "LinkID:t20", "LinkDesc:t100", "LinkAccCode:t50", "LinkAccDesc:t255"}),
           {S("SeqNo")}, {}, {}, {}});

    // Bank records already handled by the payment reader (filled outside the program).
    c.add({S("PaymentReader"), Store::Business, Cols({"RefNo:t100!", "Remarks:t255", "PayID:t50", "ErrMsg:t255"}),
           {S("RefNo")}, {}, {}, {}});
    // Bank records the batch posting handled, known by what they hold (a digest of the
    // record): each is posted once, PayID naming its payment ('' while unposted).
    c.add({S("BankRecord"), Store::Business, Cols({"RecordKey:t100!", "RefNo:t255", "LoanID:t50", "PayDate:d", "Amount:m",
                                                   "PayID:t50", "ErrMsg:t255", "UserID:t50", "DateCreated:d"}),
           {S("RecordKey")}, S("PK_BankRecord"), {Ix(S("IX_BankRecord_PayID"), S("PayID"))}, S("BankRecordKey")});
    // Audit rows queued inside the business transaction they record, moved to the audit
    // store's TransLogs once it committed (and at start-up for any left).
    c.add({S("TransLogsQueue"), Store::Business, Cols({"QueueID:id", "TrxDate:d", "UserID:t50", "UserName:t100",
                                                       "ConmpCode:t20", "Type:t50", "Module:t50", "TrxID:t100",
                                                       "Remarks:x"}),
           {S("QueueID")}, {}, {}, S("AuditQueue")});
    // Emptied by the data import only.
    c.add({S("MonthlyMast"), Store::Business, Cols({"CompCode:t50", "MonthKey:t20"}), {}, {}, {}, {}});

    // Report staging
    c.add({S("MasterReport"), Store::Business, Cols({
        "pcname:t50", "reportname:t100", "recordid:t100", "s1:t255", "s2:t255", "s3:t255", "s4:t255", "s5:t255",
        "s6:t255", "s10:t255", "s11:t255", "s20:t255", "c1:m", "c2:m", "c3:m", "c4:m", "c5:m", "c6:m", "c7:m",
        "c8:m", "c9:m", "c10:m", "c11:m", "c12:m", "c13:m", "c14:m", "d1:d", "d2:d"}),
           {}, {}, {Ix(S("IX_MasterReport_Set"), S("pcname, reportname, recordid"))}, {}});

    // SMS store
    c.add({S("SMSList"), Store::Sms, Cols({
        "SMSID:id", "CustID:t50", "CustName:t255", "LoanID:t50", "CompCode:t50", "HP:t50", "SMSMsg:t1000",
        "SMSStatus:t20", "SMSLog:t1000", "UserID:t50", "DateCreated:d", "DateSent:d"}),
           {S("SMSID")}, {}, {Ix(S("IX_SMSList_SMSStatus"), S("SMSStatus, DateCreated")), Ix(S("IX_SMSList_DateSent"), S("DateSent"))}, {}});
    // SMSContent has 300 characters while SMSMsg in SMSList has 1,000, so a message can grow
    // beyond the stored text it began from.
    c.add({S("SMSMast"), Store::Sms, Cols({
        "TID:t50!", "TrxDate:d", "TName:t50", "SMSContent:t300", "UserID:t50", "DateCreated:d"}),
           {S("TID")}, {}, {}, {}});
    // The field's name is the whole row, and the key keeps each name from being listed twice.
    c.add({S("SMSField"), Store::Sms, Cols({"FieldID:t50!"}), {S("FieldID")}, {}, {}, {}});
}
