#include "lookup/codetables.h"
#include "core/checks.h"
#include "core/dates.h"
#include "core/logs.h"
#include <QRegularExpression>

namespace {

CodeTableKind kind(const char* k, const char* menu, const char* table, const char* code, const char* desc,
                   const char* capEn, const char* capZh, const char* codeLbl, const char* descLbl, const char* codeZh,
                   const char* descZh, const char* newZh, const char* editZh, QStringList counts)
{
    CodeTableKind t;
    t.kind = QString::fromUtf8(k);
    t.menu = QString::fromUtf8(menu);
    t.table = QString::fromUtf8(table);
    t.codeColumn = QString::fromUtf8(code);
    t.descColumn = QString::fromUtf8(desc);
    t.captionEn = QString::fromUtf8(capEn);
    t.captionZh = QString::fromUtf8(capZh);
    t.codeLabel = QString::fromUtf8(codeLbl);
    t.descLabel = QString::fromUtf8(descLbl);
    t.codeLabelZh = QString::fromUtf8(codeZh);
    t.descLabelZh = QString::fromUtf8(descZh);
    t.titleNewZh = QString::fromUtf8(newZh);
    t.titleEditZh = QString::fromUtf8(editZh);
    t.refCounts = std::move(counts);
    return t;
}

QList<CodeTableKind> buildKinds()
{
    QList<CodeTableKind> out;
    out << kind("Races Setup", "RacesMnu", "CustRaceMast", "CustRaceID", "CustRaceDesc", "Race Setup", "种族设定", "Race",
                "Description", "种族代号", "种族名称", "新种族代号", "种族代号",
                {"SELECT COUNT(*) FROM CustMast WHERE CustRace = ?",
                 "SELECT COUNT(*) FROM LoanMast WHERE GuarantorRace = ? OR GuarantorRace2 = ?"});
    out << kind("Area Code", "AreaCodeMnu", "AreaMast", "AreaCode", "AreaDesc", "Area Code Setup", "地区设定", "Area Code",
                "Description", "地区代号", "地区名称", "新地区代号", "地区代号",
                {"SELECT COUNT(*) FROM CustMast WHERE AreaCode = ?"});
    CodeTableKind salesman = kind("Salesman ID", "SalesmanIDMnu", "SalesmanMast", "SalesmanID", "SalesmanName",
                                  "Salesman Setup", "售銷員设定", "Salesman ID", "Salesman Name", "售銷員代号", "售銷員名称",
                                  "新售銷員代号", "售銷員代号",
                                  {"SELECT COUNT(*) FROM LoanMast WHERE SalesmanID = ?",
                                   "SELECT COUNT(*) FROM PaymentMast WHERE SalesmanID = ?"});
    salesman.salesman = true;
    out << salesman;
    out << kind("Advertisement Code", "AdvertisementCodeMnu", "AdvertiseMast", "AdvertiseID", "AdvertiseDesc",
                "Advertisement Setup", "广告设定", "Advertisement Code", "Description", "广告代号", "广告名称", "新广告代号",
                "广告代号", {"SELECT COUNT(*) FROM LoanMast WHERE AdvertiseID = ?"});
    out << kind("Collection Type", "ColTypeMnu", "CollectInfoMast", "CollectInfoID", "CollectInfoDesc",
                "Collection Type Setup", "收款方式设定", "Collection Type", "Description", "收款方式代号", "收款方式名称",
                "新收款方式代号", "收款方式代号", {"SELECT COUNT(*) FROM PaymentMast WHERE CollectInfoID = ?"});
    CodeTableKind repay = kind("Loan Repayment", "LoanTypeMnu", "LoanTypeMast", "LoanTypeID", "LoanTypeDesc",
                               "Loan Repayment Setup", "贷款类型设定", "Loan Repayment", "Description", "贷款类型代号",
                               "贷款类型名称", "新贷款类型代号", "贷款类型代号",
                               {"SELECT COUNT(*) FROM LoanMast WHERE LoanTypeID = ?"});
    repay.orderBy = QStringLiteral("LoanTypeID");
    repay.repayment = true;
    out << repay;
    out << kind("Loan Status", "LoanStatusMnu", "LoanGroupMast", "LoanGroupID", "LoanGroupDesc", "Loan Status",
                "贷款详情设定", "Loan Status", "Description", "贷款详情代号", "贷款详情名称", "新贷款详情代号", "贷款详情代号",
                {"SELECT COUNT(*) FROM LoanMast WHERE LoanGroupID = ?"});
    CodeTableKind follow = kind("Follow Up", "HisStatusMnu", "HisStatusMast", "HisStatusID", "HisStatusDesc", "追帐状况",
                                "追帐状况", "Follow Up Code", "Description", "Follow Up Code", "Description", "-", "-",
                                {"SELECT COUNT(*) FROM FollowUpMast WHERE HisStatus = ?"});
    follow.englishOnlyMessages = true;
    out << follow;
    out << kind("Company Category", "CompCatMnu", "CampanyCategory", "CompCatCode", "CompCatDesc", "Company Category",
                "公司种类", "Company Category", "Description", "公司种类代号", "公司种类名称", "新公司种类", "公司种类",
                {"SELECT COUNT(*) FROM CustMast WHERE CompCatCode = ?"});
    out << kind("Cash Book Category", "CBCatMnu", "CashBookCat", "CatCode", "CatDesc", "Cash Book Category", "流动资金种类",
                "Cash Book Category", "Description", "流动资金种类代号", "流动资金种类名称", "新流动资金种类", "流动资金种类",
                {"SELECT COUNT(TrxID) FROM PersonalExp WHERE CBCat = ?"});
    out << kind("Loan Type", "GoldTypeMnu", "GoldTypeMast", "GoldID", "GoldDesc", "Loan Type Setup", "贷款类型",
                "Loan Type Code", "Description", "款项代号", "款项名称", "新贷款款项", "",
                {"SELECT COUNT(LoanID) FROM LoanMast WHERE LoanPurpose = ?"});
    out << kind("Collateral Type", "CollateralSetupMnu", "CollateralMast", "CollateralID", "CollateralDesc",
                "Collateral Type Setup", "抵押类型设置", "Collateral Type Code", "Description", "抵押代号", "抵押名称", "新抵押",
                "", {"SELECT COUNT(LoanID) FROM LoanMast WHERE CollateralID = ?"});
    CodeTableKind bank = kind("Bank Setup", "BankSetupMnu", "BankMast", "BankCode", "BankName", "Bank Setup", "银行设定",
                              "Bank Code", "Description", "银行代号", "银行名称", "新银行", "",
                              {"SELECT COUNT(LoanID) FROM LoanMast WHERE Bank = ?",
                               "SELECT COUNT(PayID) FROM PaymentMast WHERE Bank = ?",
                               "SELECT COUNT(SID) FROM DrawDownMast WHERE Bank = ?"});
    bank.orderBy = QStringLiteral("BankCode");
    out << bank;
    CodeTableKind owner = kind("Power of Attorney", "OwnerNameMnu", "OwnerMast", "OwnerName", "OwnerIC",
                               "Power of Attorney Setup", "Power of Attorney Setup", "Power of Attorney", "Owner IC",
                               "Power of Attorney", "Owner IC", "New Power of Attorney", "",
                               {"SELECT COUNT(LoanID) FROM LoanMast WHERE OwnerName = ?"});
    owner.orderBy = QStringLiteral("OwnerName");
    owner.keepsCase = true;
    owner.hasPANo = true;
    out << owner;
    return out;
}

// An empty box is written as an empty text, never as null.
QString text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

QVariantList codeBinds(const QString& sql, const QString& code)
{
    QVariantList b;
    for (int i = 0; i < sql.count(QLatin1Char('?')); ++i) b << code;
    return b;
}

QString failure(const QString& action, const QString& text)
{
    WriteDayLogLine(QStringLiteral("an error occur during ") + action + QStringLiteral(": ") + text);
    return QStringLiteral("an error occur during ") + action + QLatin1Char('\n') + text;
}

qint64 countCode(const QString& table, const QString& column, const QString& code)
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + column
                          + QStringLiteral(" = ?"),
                      {code})
        .toLongLong();
}

// Refuses by name a value longer than its column; the values are in the order of the columns.
void refuseTooLong(const QString& table, const QStringList& cols, const QVariantList& vals)
{
    const auto tooLong = FindTooLongValue(table, cols, [&](const QString& c) { return vals.at(cols.indexOf(c)).toString(); });
    if (tooLong) throw DbError(ColumnTooLongMessage(*tooLong));
}

} // namespace

const QList<CodeTableKind>& CodeTableKinds()
{
    static const QList<CodeTableKind> k = buildKinds();
    return k;
}

const CodeTableKind* FindCodeTableKind(const QString& kind)
{
    for (const CodeTableKind& k : CodeTableKinds())
        if (k.kind == kind) return &k;
    return nullptr;
}

QString CodeTableCaptionFor(const CodeTableKind& k, bool chinese)
{
    return chinese ? k.captionZh : k.captionEn;
}

Recordset LoadCodeTable(const CodeTableKind& k)
{
    QString sql = QStringLiteral("SELECT * FROM ") + k.table;
    if (!k.orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + k.orderBy;
    return OpenQuery(sql);
}

qint64 CodeReferenceCount(const CodeTableKind& k, const QString& code)
{
    for (const QString& sql : k.refCounts) {
        const qint64 n = QueryValue(sql, codeBinds(sql, code)).toLongLong();
        if (n > 0) return n;
    }
    return 0;
}

bool CodeRemovable(const CodeTableKind& k, const QString& code)
{
    if (code == QLatin1String("NIL")) return false;
    return CodeReferenceCount(k, code) == 0;
}

QString NormaliseCode(const CodeTableKind& k, const QString& text)
{
    return k.keepsCase ? text : text.toUpper();
}

bool ValidRepaymentCode(const QString& code)
{
    // The code exactly as it will be stored: the word alone, ASCII, without a blank anywhere
    // ("WEEK ", "7 DAYS" are refused), so that the table holds only words the interval
    // stepping reads as they stand.
    static const QRegularExpression form(QStringLiteral("^(MONTH|WEEK|DAILY|[0-9]+DAYS)$"));
    return form.match(code).hasMatch() && ParseIntervalWord(code).has_value();
}

QString RepaymentCodeMessage(bool chinese)
{
    return chinese ? QStringLiteral("贷款类型不正确，应该是 (NN)DAYS 方式，(NN) 是数目")
                   : QStringLiteral("Invalid code, should be in (NN)DAYS format, (NN) is numeric");
}

CodeWriteOutcome AddCodeRow(const CodeTableKind& k, const QString& code, const QString& desc, const QString& paNo,
                            bool chinese)
{
    CodeWriteOutcome out;
    if (code.isEmpty()) return out;
    if (k.repayment && !ValidRepaymentCode(code)) {
        out.message = RepaymentCodeMessage(chinese);
        out.aboutCode = true;
        return out;
    }
    try {
        Transaction tx;
        // The database's own comparison decides what is a duplicate.
        if (countCode(k.table, k.codeColumn, code) > 0) {
            out.message = k.kind + QLatin1Char(' ') + code
                + ((chinese && !k.englishOnlyMessages) ? QStringLiteral(" 已存在") : QStringLiteral(" existed"));
            out.aboutCode = true;
            return out;
        }
        QStringList cols{k.codeColumn, k.descColumn};
        QVariantList vals{code, text(desc)};
        if (k.salesman) {
            cols << QStringLiteral("TotAccComm") << QStringLiteral("TotPayComm");
            vals << 0 << 0;
        }
        if (k.hasPANo) {
            cols << QStringLiteral("PANo");
            vals << text(paNo);
        }
        refuseTooLong(k.table, cols, vals);
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
        Exec(QStringLiteral("INSERT INTO ") + k.table + QStringLiteral(" (") + cols.join(QLatin1Char(','))
                 + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
             vals);
        tx.commit();
        out.ok = true;
    } catch (const DbError& e) {
        out.message = failure(QStringLiteral("saving ") + k.kind, e.text());
    }
    return out;
}

CodeWriteOutcome UpdateCodeRow(const CodeTableKind& k, const QString& code, const QString& desc, const QString& paNo)
{
    CodeWriteOutcome out;
    try {
        QString sql = QStringLiteral("UPDATE ") + k.table + QStringLiteral(" SET ") + k.descColumn + QStringLiteral(" = ?");
        QVariantList binds{text(desc)};
        if (k.hasPANo) {
            sql += QStringLiteral(", PANo = ?");
            binds << text(paNo);
        }
        QStringList cols{k.descColumn};
        if (k.hasPANo) cols << QStringLiteral("PANo");
        refuseTooLong(k.table, cols, binds);
        sql += QStringLiteral(" WHERE ") + k.codeColumn + QStringLiteral(" = ?");
        binds << code;
        Exec(sql, binds);
        out.ok = true;
    } catch (const DbError& e) {
        out.message = failure(QStringLiteral("saving ") + k.kind, e.text());
    }
    return out;
}

CodeWriteOutcome RemoveCodeRow(const CodeTableKind& k, const QString& code)
{
    CodeWriteOutcome out;
    if (code == QLatin1String("NIL")) {
        out.message = k.kind + QLatin1Char(' ') + code + QStringLiteral(" cannot be removed");
        return out;
    }
    try {
        Transaction tx;
        // Counted again now: the code may have come into use since the editor opened.
        if (CodeReferenceCount(k, code) > 0) {
            out.message = k.kind + QLatin1Char(' ') + code + QStringLiteral(" is in use and cannot be removed");
            return out;
        }
        Exec(QStringLiteral("DELETE FROM ") + k.table + QStringLiteral(" WHERE ") + k.codeColumn + QStringLiteral(" = ?"),
             {code});
        tx.commit();
        out.ok = true;
    } catch (const DbError& e) {
        out.message = failure(QStringLiteral("deleting ") + k.kind, e.text());
    }
    return out;
}
