<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AMLADescFrm</name>
    <message>
        <source>AML/CFT Description Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AML/CFT Reason Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Purpose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source of Fund</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AMLAFrm</name>
    <message>
        <source>AML/CFT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suspicious Transaction Report (STR)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>font-weight: bold; font-size: 14pt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Printing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ca&amp;ncel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Personal Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PART A: INFORMATION ON CUSTOMER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>font-weight: bold;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sea&amp;rch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date of Reporting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Calender</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nationality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other Name 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other Name 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other Name 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New IC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Old IC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gender</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tel (Off)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tel (House)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fax</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Residential / Business Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Correspondence Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Working Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Employment information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Business Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Occupation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Occupation Desc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Employer Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Employment Area</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other Known Employment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marital Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marital Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spouse Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spouse identification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passport</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passport Issue Country</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PART B: TRANSACTION DETAILS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attempted but not Completed Transaction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Ref No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transaction Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transaction Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transaction Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other Information Type of Loan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transaction Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PART C: DESCRIPTION OF SUSPICIOUS TRANSACTION</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grounds for Suspicion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description of Suspected Criminal Activity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details of the Nature and Circumstances Surrounding it</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AboutFrm</name>
    <message>
        <source>About Kestrel</source>
        <translation>关于 Kestrel</translation>
    </message>
    <message>
        <source>Kestrel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>确定(&amp;O)</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>版本 %1</translation>
    </message>
    <message>
        <source>Licensed to: %1</source>
        <translation>公司: %1</translation>
    </message>
    <message>
        <source>Installed at: %1</source>
        <translation>地点: %1</translation>
    </message>
    <message>
        <source>Workstation: %1</source>
        <translation>工作站: %1</translation>
    </message>
    <message>
        <source>Database: %1</source>
        <translation>数据库: %1</translation>
    </message>
</context>
<context>
    <name>AccessDB</name>
    <message>
        <source>DB Conversion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Text File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Convert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;ancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expenses Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccessPasswordFrm</name>
    <message>
        <source>Access Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLineEdit { lineedit-password-character: 42; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>确定(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
</context>
<context>
    <name>AppChecks</name>
    <message>
        <source>Invalid Purchase Amount</source>
        <translation>买屋数额不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid Depostit Amount</source>
        <translation>头期不正确</translation>
    </message>
    <message>
        <source>Invalid Loan Amt</source>
        <translation>贷款数额不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid Interest Amount</source>
        <translation>利息不正确利息，请检查</translation>
    </message>
    <message>
        <source>Invalid Term Interest, Please check</source>
        <translation>贷款利息不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid Loan Bullet Term Value</source>
        <translation>贷款期数不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid Loan Term Value</source>
        <translation>贷款期数不正确，请检查</translation>
    </message>
    <message>
        <source>Bullet Term cannot in 0</source>
        <translation>贷款期数不能 0，请检查</translation>
    </message>
    <message>
        <source>Loan Term cannot in 0</source>
        <translation>贷款期数不能 0，请检查</translation>
    </message>
    <message>
        <source>Invalid date, Please check</source>
        <translation>日期不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid Date format</source>
        <translation>日期不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid Value</source>
        <translation>数额不正确</translation>
    </message>
</context>
<context>
    <name>AppSave</name>
    <message>
        <source>You Cannot Access Company %1</source>
        <translation>您不能进入 %1</translation>
    </message>
    <message>
        <source>Invalid Loan Bullet Term Value</source>
        <translation>贷款期数不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid Value</source>
        <translation>数额不正确</translation>
    </message>
    <message>
        <source>Invalid date, Please check</source>
        <translation>日期不正确，请检查</translation>
    </message>
    <message>
        <source>Installment Amount not tally with loan terms, please Cal. Payment</source>
        <translation>每期数额和贷款条件不符合，请按计算还款</translation>
    </message>
</context>
<context>
    <name>BackOffice</name>
    <message>
        <source>User %1 Level not allow to edit or delete expenses record</source>
        <translation>%1 用户不可更改或删除资料</translation>
    </message>
    <message>
        <source>User %1 Level not allow to edit or delete record</source>
        <translation>%1 用户不可更改或删除资料</translation>
    </message>
</context>
<context>
    <name>BatchLinkfrm</name>
    <message>
        <source>Batch - Late Charges Reversal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find a loan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ALL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment Record(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double click for late charges detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pay ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lot No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pay Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No     </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batch ID      </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan ID      </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date           </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Due Date         </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount    </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OrgAmt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cl&amp;ose</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BatchListfrm</name>
    <message>
        <source>Batch Listing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double click for detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batch ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batch Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Command1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalendarFrm</name>
    <message>
        <source>Calendar</source>
        <translation>日历</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
</context>
<context>
    <name>CashBook</name>
    <message>
        <source>Invalid Date, Please check</source>
        <translation>日期不正确，请检查</translation>
    </message>
</context>
<context>
    <name>CashBookFrm</name>
    <message>
        <source>Cash Book</source>
        <translation>资金流动</translation>
    </message>
    <message>
        <source>font-size: 18pt; font-weight: bold;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transaction No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation>公司代号</translation>
    </message>
    <message>
        <source>Company Name</source>
        <translation>公司名称</translation>
    </message>
    <message>
        <source>Transaction Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Transaction Type</source>
        <translation>流动款式</translation>
    </message>
    <message>
        <source>Category</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation>流动讲解</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>备忘录</translation>
    </message>
    <message>
        <source>Transaction Amount</source>
        <translation>流动数额</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>储存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>删除(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>退出(&amp;E)</translation>
    </message>
    <message>
        <source>numeric is require, Please check</source>
        <translation>请输入号码，请检查</translation>
    </message>
    <message>
        <source>Invalid Amount, Please check</source>
        <translation>流动数额不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid Date, Please check</source>
        <translation>日期不正确，请检查</translation>
    </message>
    <message>
        <source>User %1 Level not allow to edit or delete record</source>
        <translation>%1 用户不可更改或删除资料</translation>
    </message>
    <message>
        <source>Company Code is require, Please check</source>
        <translation>需要公司代号，请检查</translation>
    </message>
    <message>
        <source>Transaction Type is require, Please check</source>
        <translation>需要流动资金款式，请检查</translation>
    </message>
    <message>
        <source>Amount cannot be %1</source>
        <translation>流动资金数额不可以 %1</translation>
    </message>
    <message>
        <source>Transaction Description is require, Please check</source>
        <translation>需要流动资金讲解，请检查</translation>
    </message>
    <message>
        <source>Category is require, Please check</source>
        <translation>需要流动资金种类，请检查</translation>
    </message>
    <message>
        <source>Confirm Save ?</source>
        <translation>确定储存？</translation>
    </message>
    <message>
        <source>Cash Book Transaction saved</source>
        <translation>资金流动已储存</translation>
    </message>
</context>
<context>
    <name>ChangePasswordfrm</name>
    <message>
        <source>Change User Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLineEdit { lineedit-password-character: 42; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Password</source>
        <translation>现有密码</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>新密码</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>重填密码</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>储存(&amp;S)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>Current Password is require</source>
        <translation>需要现有密码</translation>
    </message>
    <message>
        <source>New Password is require</source>
        <translation>需要新密码</translation>
    </message>
    <message>
        <source>Confirm Password is require</source>
        <translation>需要重填密码</translation>
    </message>
    <message>
        <source>Password mismatch</source>
        <translation>密码不相配</translation>
    </message>
    <message>
        <source>User %1 not found</source>
        <translation>用户 %1 找不到</translation>
    </message>
    <message>
        <source>Invalid Current password</source>
        <translation>现有密码不正确</translation>
    </message>
    <message>
        <source>Confirm to change password?</source>
        <translation>确定更换密码?</translation>
    </message>
    <message>
        <source>Password change successfully</source>
        <translation>密码成功更改</translation>
    </message>
</context>
<context>
    <name>Cheques</name>
    <message>
        <source>Cheque No, Cheque Amount, Cheque Date and Bank is required</source>
        <translation>需要支票号码，支票数额，支票日期，银行</translation>
    </message>
    <message>
        <source>Invalid Date, Please check</source>
        <translation>日期不正确，请检查</translation>
    </message>
</context>
<context>
    <name>ChqCtrlFrm</name>
    <message>
        <source>Cheque</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cheque Control</source>
        <translation>支票管理</translation>
    </message>
    <message>
        <source>Loan Code</source>
        <translation>贷款代号</translation>
    </message>
    <message>
        <source>&amp;Laon ID</source>
        <translation>贷款代号(&amp;L)</translation>
    </message>
    <message>
        <source>Loan Date</source>
        <translation>贷款日期</translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation>顾客姓名</translation>
    </message>
    <message>
        <source>Cheque No</source>
        <translation>支票号码</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>支票日期</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>支票数额</translation>
    </message>
    <message>
        <source>Bank</source>
        <translation>银行</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>&amp;Add New</source>
        <translation>新增(&amp;A)</translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>更改(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation>储存(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>刪除(&amp;R)</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>返回(&amp;X)</translation>
    </message>
    <message>
        <source>Invalid Date, Please check</source>
        <translation>日期不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid Cheque Amount, Please check</source>
        <translation>数额不正确，请检查</translation>
    </message>
    <message>
        <source>Loan ID not found</source>
        <translation>贷款代号找不到</translation>
    </message>
    <message>
        <source>No deny in %1&apos;s data</source>
        <translation>不可进行 %1 的资料</translation>
    </message>
    <message>
        <source>Cheque for %1</source>
        <translation>%1 支票管理</translation>
    </message>
    <message>
        <source>Bank</source>
        <comment>loan shown</comment>
        <translation>支票银行</translation>
    </message>
    <message>
        <source>Status</source>
        <comment>loan shown</comment>
        <translation>支票详情</translation>
    </message>
    <message>
        <source>Loan ID is required</source>
        <translation>需要贷款代号</translation>
    </message>
    <message>
        <source>Cheque No, Cheque Amount, Cheque Date and Bank is required</source>
        <translation>需要支票号码，支票数额，支票日期，银行</translation>
    </message>
    <message>
        <source>Add %1 Cheque No ?</source>
        <translation>付加支票 %1 ？</translation>
    </message>
    <message>
        <source>Cheque No %1 existed</source>
        <translation>支票号码 %1 已存在</translation>
    </message>
    <message>
        <source>Cheque No %1 added</source>
        <translation>支票号码 %1 已加入</translation>
    </message>
    <message>
        <source>Cannot amend or remove cheque status %1</source>
        <translation>%1 支票，不可更改或刪除</translation>
    </message>
    <message>
        <source>Confirm to change cheque No %1 ?</source>
        <translation>确定更改支票号码 %1 ？</translation>
    </message>
    <message>
        <source>Cheque No %1 not found</source>
        <translation>支票号码 %1 找不到</translation>
    </message>
    <message>
        <source>Cheque No %1 amended</source>
        <translation>支票号码 %1 已更改</translation>
    </message>
    <message>
        <source>Cannot remove %1 Cheque status</source>
        <translation>%1 支票，不可更改或刪除</translation>
    </message>
    <message>
        <source>Cheque No, Cheque Amount and Cheque Date is required</source>
        <translation>需要支票号码，支票数额，支票日期，银行</translation>
    </message>
    <message>
        <source>Confirm to remove Cheque No %1 ?</source>
        <translation>确定刪除支票号码 %1 ？</translation>
    </message>
    <message>
        <source>Cheque No %1 not exist</source>
        <translation>支票号码 %1 不存在</translation>
    </message>
    <message>
        <source>Cheque No %1 used by payment, cannot remove</source>
        <translation>支票号码 %1 已使用，不可刪除</translation>
    </message>
    <message>
        <source>Cheque No %1 deleted</source>
        <translation>支票号码 %1 已刪除</translation>
    </message>
</context>
<context>
    <name>CodeTables</name>
    <message>
        <source>Race Setup</source>
        <translation>种族设定</translation>
    </message>
    <message>
        <source>Race</source>
        <comment>Races Setup</comment>
        <translation>种族代号</translation>
    </message>
    <message>
        <source>Description</source>
        <comment>Races Setup</comment>
        <translation>种族名称</translation>
    </message>
    <message>
        <source>New %1</source>
        <comment>Races Setup</comment>
        <translation>新种族代号</translation>
    </message>
    <message>
        <source>Edit %1</source>
        <comment>Races Setup</comment>
        <translation>种族代号</translation>
    </message>
    <message>
        <source>Area Code Setup</source>
        <translation>地区设定</translation>
    </message>
    <message>
        <source>Area Code</source>
        <comment>Area Code</comment>
        <translation>地区代号</translation>
    </message>
    <message>
        <source>Description</source>
        <comment>Area Code</comment>
        <translation>地区名称</translation>
    </message>
    <message>
        <source>New %1</source>
        <comment>Area Code</comment>
        <translation>新地区代号</translation>
    </message>
    <message>
        <source>Edit %1</source>
        <comment>Area Code</comment>
        <translation>地区代号</translation>
    </message>
    <message>
        <source>Salesman Setup</source>
        <translation>售銷員设定</translation>
    </message>
    <message>
        <source>Salesman ID</source>
        <comment>Salesman ID</comment>
        <translation>售銷員代号</translation>
    </message>
    <message>
        <source>Salesman Name</source>
        <comment>Salesman ID</comment>
        <translation>售銷員名称</translation>
    </message>
    <message>
        <source>New %1</source>
        <comment>Salesman ID</comment>
        <translation>新售銷員代号</translation>
    </message>
    <message>
        <source>Edit %1</source>
        <comment>Salesman ID</comment>
        <translation>售銷員代号</translation>
    </message>
    <message>
        <source>Advertisement Setup</source>
        <translation>广告设定</translation>
    </message>
    <message>
        <source>Advertisement Code</source>
        <comment>Advertisement Code</comment>
        <translation>广告代号</translation>
    </message>
    <message>
        <source>Description</source>
        <comment>Advertisement Code</comment>
        <translation>广告名称</translation>
    </message>
    <message>
        <source>New %1</source>
        <comment>Advertisement Code</comment>
        <translation>新广告代号</translation>
    </message>
    <message>
        <source>Edit %1</source>
        <comment>Advertisement Code</comment>
        <translation>广告代号</translation>
    </message>
    <message>
        <source>Collection Type Setup</source>
        <translation>收款方式设定</translation>
    </message>
    <message>
        <source>Collection Type</source>
        <comment>Collection Type</comment>
        <translation>收款方式代号</translation>
    </message>
    <message>
        <source>Description</source>
        <comment>Collection Type</comment>
        <translation>收款方式名称</translation>
    </message>
    <message>
        <source>New %1</source>
        <comment>Collection Type</comment>
        <translation>新收款方式代号</translation>
    </message>
    <message>
        <source>Edit %1</source>
        <comment>Collection Type</comment>
        <translation>收款方式代号</translation>
    </message>
    <message>
        <source>Loan Repayment Setup</source>
        <translation>贷款类型设定</translation>
    </message>
    <message>
        <source>Loan Repayment</source>
        <comment>Loan Repayment</comment>
        <translation>贷款类型代号</translation>
    </message>
    <message>
        <source>Description</source>
        <comment>Loan Repayment</comment>
        <translation>贷款类型名称</translation>
    </message>
    <message>
        <source>New %1</source>
        <comment>Loan Repayment</comment>
        <translation>新贷款类型代号</translation>
    </message>
    <message>
        <source>Edit %1</source>
        <comment>Loan Repayment</comment>
        <translation>贷款类型代号</translation>
    </message>
    <message>
        <source>Loan Status</source>
        <translation>贷款详情设定</translation>
    </message>
    <message>
        <source>Loan Status</source>
        <comment>Loan Status</comment>
        <translation>贷款详情代号</translation>
    </message>
    <message>
        <source>Description</source>
        <comment>Loan Status</comment>
        <translation>贷款详情名称</translation>
    </message>
    <message>
        <source>New %1</source>
        <comment>Loan Status</comment>
        <translation>新贷款详情代号</translation>
    </message>
    <message>
        <source>Edit %1</source>
        <comment>Loan Status</comment>
        <translation>贷款详情代号</translation>
    </message>
    <message>
        <source>Company Category</source>
        <translation>公司种类</translation>
    </message>
    <message>
        <source>Company Category</source>
        <comment>Company Category</comment>
        <translation>公司种类代号</translation>
    </message>
    <message>
        <source>Description</source>
        <comment>Company Category</comment>
        <translation>公司种类名称</translation>
    </message>
    <message>
        <source>New %1</source>
        <comment>Company Category</comment>
        <translation>新公司种类</translation>
    </message>
    <message>
        <source>Edit %1</source>
        <comment>Company Category</comment>
        <translation>公司种类</translation>
    </message>
    <message>
        <source>Cash Book Category</source>
        <translation>流动资金种类</translation>
    </message>
    <message>
        <source>Cash Book Category</source>
        <comment>Cash Book Category</comment>
        <translation>流动资金种类代号</translation>
    </message>
    <message>
        <source>Description</source>
        <comment>Cash Book Category</comment>
        <translation>流动资金种类名称</translation>
    </message>
    <message>
        <source>New %1</source>
        <comment>Cash Book Category</comment>
        <translation>新流动资金种类</translation>
    </message>
    <message>
        <source>Edit %1</source>
        <comment>Cash Book Category</comment>
        <translation>流动资金种类</translation>
    </message>
    <message>
        <source>Loan Type Setup</source>
        <translation>贷款类型</translation>
    </message>
    <message>
        <source>Loan Type Code</source>
        <comment>Loan Type</comment>
        <translation>款项代号</translation>
    </message>
    <message>
        <source>Description</source>
        <comment>Loan Type</comment>
        <translation>款项名称</translation>
    </message>
    <message>
        <source>New %1</source>
        <comment>Loan Type</comment>
        <translation>新贷款款项</translation>
    </message>
    <message>
        <source>Collateral Type Setup</source>
        <translation>抵押类型设置</translation>
    </message>
    <message>
        <source>Collateral Type Code</source>
        <comment>Collateral Type</comment>
        <translation>抵押代号</translation>
    </message>
    <message>
        <source>Description</source>
        <comment>Collateral Type</comment>
        <translation>抵押名称</translation>
    </message>
    <message>
        <source>New %1</source>
        <comment>Collateral Type</comment>
        <translation>新抵押</translation>
    </message>
    <message>
        <source>Bank Setup</source>
        <translation>银行设定</translation>
    </message>
    <message>
        <source>Bank Code</source>
        <comment>Bank Setup</comment>
        <translation>银行代号</translation>
    </message>
    <message>
        <source>Description</source>
        <comment>Bank Setup</comment>
        <translation>银行名称</translation>
    </message>
    <message>
        <source>New %1</source>
        <comment>Bank Setup</comment>
        <translation>新银行</translation>
    </message>
    <message>
        <source>Invalid code, should be in (NN)DAYS format, (NN) is numeric</source>
        <translation>贷款类型不正确，应该是 (NN)DAYS 方式，(NN) 是数目</translation>
    </message>
    <message>
        <source>%1 %2 existed</source>
        <translation>%1 %2 已存在</translation>
    </message>
</context>
<context>
    <name>CompCodeFrm</name>
    <message>
        <source>Company Code Setup</source>
        <translation>公司代号设定</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>储存(&amp;S)</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>清除(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>删除(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>公司资料</translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation>公司代号</translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;E-Invoice</source>
        <translation>电子发票(&amp;E)</translation>
    </message>
    <message>
        <source>Company Name</source>
        <translation>公司名称</translation>
    </message>
    <message>
        <source>Company No</source>
        <translation>公司号码</translation>
    </message>
    <message>
        <source>SMS Name</source>
        <translation>SMS 名称</translation>
    </message>
    <message>
        <source>Year Month Receipt No</source>
        <translation>年月收据号码</translation>
    </message>
    <message>
        <source>License No</source>
        <translation>贷款执照号码</translation>
    </message>
    <message>
        <source>Business Type</source>
        <translation>公司行业</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Postcode / City</source>
        <translation>邮区 / 城市</translation>
    </message>
    <message>
        <source>Company Type</source>
        <translation>公司类型</translation>
    </message>
    <message>
        <source>SDN BHD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BHD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ENTERPRISE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PARTNERSHIP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Person In-Charge / IC</source>
        <translation>负责人 / 身份证</translation>
    </message>
    <message>
        <source>Telephone</source>
        <translation>电话</translation>
    </message>
    <message>
        <source>Mobile No</source>
        <translation>手提电话</translation>
    </message>
    <message>
        <source>email</source>
        <translation>电子邮件</translation>
    </message>
    <message>
        <source>AML/CFT Setting</source>
        <translation>AML/CFT 设定</translation>
    </message>
    <message>
        <source>AML/CFT Checking</source>
        <translation>AML/CFT 检查</translation>
    </message>
    <message>
        <source>MOHA Blacklisted IC</source>
        <translation>MOHA 黑名单身份证</translation>
    </message>
    <message>
        <source>Loan amount exceeded</source>
        <translation>贷款数额超过</translation>
    </message>
    <message>
        <source>Payment amount exceeded</source>
        <translation>还账数额超过</translation>
    </message>
    <message>
        <source>ALM/CFT Warning Only</source>
        <translation>AML/CFT 只警告</translation>
    </message>
    <message>
        <source>Disable STR</source>
        <translation>停用 STR</translation>
    </message>
    <message>
        <source>Compliance Officer ID</source>
        <translation>合规主任 ID</translation>
    </message>
    <message>
        <source>Company Client ID</source>
        <translation>公司客户 ID</translation>
    </message>
    <message>
        <source>Company Client Secret</source>
        <translation>公司客户密钥</translation>
    </message>
    <message>
        <source>Ed&amp;it</source>
        <translation>更改(&amp;I)</translation>
    </message>
    <message>
        <source>Intermediary Client ID</source>
        <translation>中介客户 ID</translation>
    </message>
    <message>
        <source>Intermediary Client Secret Key</source>
        <translation>中介客户密钥</translation>
    </message>
    <message>
        <source>Confirm to save record ?</source>
        <translation>确定储存？</translation>
    </message>
    <message>
        <source>Company Code Save</source>
        <translation>公司代号已储存</translation>
    </message>
    <message>
        <source>Confirm to delete %1 record ?</source>
        <translation>刪除 %1 公司代号？</translation>
    </message>
    <message>
        <source>Company Code %1 deleted</source>
        <translation>公司代号 %1 已刪除</translation>
    </message>
</context>
<context>
    <name>CompProfileFrm</name>
    <message>
        <source>Vendor Information</source>
        <translation>公司资料</translation>
    </message>
    <message>
        <source>Company Name</source>
        <translation>公司名称</translation>
    </message>
    <message>
        <source>Co. Reg. No.</source>
        <translation>公司篇号</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>公司地址</translation>
    </message>
    <message>
        <source>Telephone</source>
        <translation>公司电话</translation>
    </message>
    <message>
        <source>Fax</source>
        <translation>公司传真</translation>
    </message>
    <message>
        <source>Contact Person</source>
        <translation>联络人</translation>
    </message>
    <message>
        <source>Handphone</source>
        <translation>手提电话</translation>
    </message>
    <message>
        <source>Co. WebSite</source>
        <translation>公司网址</translation>
    </message>
    <message>
        <source>Co. email</source>
        <translation>电邮</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>储存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>Confirm to save record ?</source>
        <translation>确定储存？</translation>
    </message>
    <message>
        <source>Company Profile Saved</source>
        <translation>公司资料已储存</translation>
    </message>
</context>
<context>
    <name>Company</name>
    <message>
        <source>Company Code is required</source>
        <translation>需要代号</translation>
    </message>
</context>
<context>
    <name>CustomerGrids</name>
    <message>
        <source>No</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>说明</translation>
    </message>
    <message>
        <source>Doc Name</source>
        <translation>文件名称</translation>
    </message>
    <message>
        <source>UserID</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>DateCreated</source>
        <translation>建立日期</translation>
    </message>
    <message>
        <source>Payment ID</source>
        <translation>还账代号</translation>
    </message>
    <message>
        <source>OR No</source>
        <translation>收据号码</translation>
    </message>
    <message>
        <source>Sch</source>
        <translation>供期数表</translation>
    </message>
    <message>
        <source>Payment Date</source>
        <translation>还账日期</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>还账数额</translation>
    </message>
    <message>
        <source>Capital</source>
        <translation>还本</translation>
    </message>
    <message>
        <source>Interest</source>
        <translation>还利</translation>
    </message>
    <message>
        <source>Lt Int Paid</source>
        <translation>罚利息</translation>
    </message>
    <message>
        <source>Oth Charge</source>
        <translation>其他收费</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>折扣</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>余數</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>备忘录</translation>
    </message>
    <message>
        <source>App Date</source>
        <translation>申请日期</translation>
    </message>
    <message>
        <source>App Loan</source>
        <translation>申请贷款</translation>
    </message>
    <message>
        <source>Tenure</source>
        <translation>期数</translation>
    </message>
    <message>
        <source>Repayment</source>
        <translation>还账方式</translation>
    </message>
    <message>
        <source>No    |Comp    |Loan Code      |Alt Code         |Loan Date      |Loan Amt               |Capital                  |Term                     |Tot Paid                  | Balance                |Status      </source>
        <translation>#     |公司    |贷款代号       |备用代号          |贷款日期       |贷款数额                |本钱                     |期数                     |总还账                     |余额                    |详情        </translation>
    </message>
</context>
<context>
    <name>CustomerIdentity</name>
    <message>
        <source>New IC %1 is belong to %2 customer %3
%4</source>
        <translation>新身份证 %1 是属于 %2 顾客 %3
%4</translation>
    </message>
    <message>
        <source>Old IC %1 is belong to %2 customer %3
%4</source>
        <translation>旧身份证 %1 是属于 %2 顾客 %3
%4</translation>
    </message>
    <message>
        <source>Other IC %1 is belong to %2 customer %3
%4</source>
        <translation>其他身份证 %1 是属于 %2 顾客 %3
%4</translation>
    </message>
</context>
<context>
    <name>CustomerPhotos</name>
    <message>
        <source>Photo not found</source>
        <translation>相片找不到</translation>
    </message>
    <message>
        <source>Photo not accessable</source>
        <translation>相片开启不到</translation>
    </message>
    <message>
        <source>Invalid path</source>
        <translation>路径不正确</translation>
    </message>
    <message>
        <source>Invalid Photo format</source>
        <translation>不是相片程式</translation>
    </message>
    <message>
        <source>Open error</source>
        <translation>开启不到</translation>
    </message>
    <message>
        <source>Please save Customer Profile first before upload photo</source>
        <translation>请先储存顾客资料</translation>
    </message>
</context>
<context>
    <name>CustomerRecord</name>
    <message>
        <source>Customer ID %1 not found</source>
        <translation>顾客代号 %1 找不到</translation>
    </message>
    <message>
        <source>Customer not found</source>
        <translation>顾客代号找不到</translation>
    </message>
    <message>
        <source>Date is required</source>
        <translation>需要日期</translation>
    </message>
    <message>
        <source>Custome Name is required</source>
        <translation>需要顾客名子</translation>
    </message>
    <message>
        <source>Company Code is required</source>
        <translation>需要公司代号</translation>
    </message>
    <message>
        <source>Race is required</source>
        <translation>需要种族</translation>
    </message>
    <message>
        <source>Gender is required</source>
        <translation>需要性别</translation>
    </message>
    <message>
        <source>Customer in Peronal or Corporate are required</source>
        <translation>需要顾客类型</translation>
    </message>
    <message>
        <source>Co. Reg. No is required</source>
        <translation>需要公司编号</translation>
    </message>
    <message>
        <source>Bumi / Non Bumi is required</source>
        <translation>需要公司种类</translation>
    </message>
    <message>
        <source>Invalid Customer Income</source>
        <translation>顾客月入不正确</translation>
    </message>
    <message>
        <source>Invalid Spouse Income</source>
        <translation>配偶人月入不正确</translation>
    </message>
    <message>
        <source>Invalid Date</source>
        <translation>日期不正确</translation>
    </message>
    <message>
        <source>Invalid Amount, Please check</source>
        <translation>数额不正确，请检查</translation>
    </message>
    <message>
        <source>User %1 Level not allow to edit or delete Customer record</source>
        <translation>%1 用户不可更改或删除顾客资料</translation>
    </message>
    <message>
        <source>Invalid New IC, Please check</source>
        <translation>新身份证不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid New IC format, Please check</source>
        <translation>新身份证不正确，请检查</translation>
    </message>
</context>
<context>
    <name>Drawdown</name>
    <message>
        <source>Loan Progressive Drawdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drawdown Loan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drawdown Amt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backspace to clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payee</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cheque No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DueDateFrm</name>
    <message>
        <source>Due Date Inquiry</source>
        <translation>到期收帐资料</translation>
    </message>
    <message>
        <source>Customer Due Date Listing</source>
        <translation>到期收帐资料</translation>
    </message>
    <message>
        <source>Date From</source>
        <translation>从日期</translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date To</source>
        <translation>至日期</translation>
    </message>
    <message>
        <source>Customer Code</source>
        <translation>顾客代号</translation>
    </message>
    <message>
        <source>Loan Code</source>
        <translation>贷款代号</translation>
    </message>
    <message>
        <source>* Double click for customer detail</source>
        <translation>* 双击查看顾客资料</translation>
    </message>
    <message>
        <source>&amp;Process</source>
        <translation>处理(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>清除(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>返回(&amp;E)</translation>
    </message>
    <message>
        <source>On Due Loan Record</source>
        <translation>到期收帐顾客</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>收帐日期</translation>
    </message>
    <message>
        <source>Alt Code</source>
        <translation>备用号码</translation>
    </message>
    <message>
        <source>Cust Code</source>
        <translation>顾客代号</translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation>顾客姓名</translation>
    </message>
    <message>
        <source>Payable Amt</source>
        <translation>应付数额</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>已付数额</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>于数</translation>
    </message>
    <message>
        <source>Invalid Date</source>
        <translation>日期不正确</translation>
    </message>
    <message>
        <source>Customer ID %1 not found</source>
        <translation>顾客代号 %1 找不到</translation>
    </message>
    <message>
        <source>Loan ID %1 not found</source>
        <translation>贷款代号 %1 找不到</translation>
    </message>
</context>
<context>
    <name>ECustMast</name>
    <message>
        <source>Customer Detial - E-Invocing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID Type / ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NRIC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PASSPORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BRN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ARMY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIN </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get &amp;TIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Misc Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Postcode / City</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Country</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eg. +60XXXXXXXXX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EInvFrm</name>
    <message>
        <source>E-Invoicing Data Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-Invoice Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submit Method</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Individual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Consolidated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Get Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Date</source>
        <translation>日期不正确</translation>
    </message>
</context>
<context>
    <name>Expenses</name>
    <message>
        <source>Expenses Date is require</source>
        <translation>需要用费日期</translation>
    </message>
    <message>
        <source>Invalid Expenses Date</source>
        <translation>用费日期不正确</translation>
    </message>
</context>
<context>
    <name>Extend</name>
    <message>
        <source>Interest changes with the new due dates:</source>
        <translation>新的到期日会改变利息:</translation>
    </message>
    <message>
        <source>Schedule %1: %2 to %3</source>
        <translation>期数 %1: %2 改为 %3</translation>
    </message>
    <message>
        <source>and %1 more schedule(s)</source>
        <translation>还有 %1 期</translation>
    </message>
</context>
<context>
    <name>FollowUp</name>
    <message>
        <source>Next call is require</source>
        <translation>需要下期追账日期</translation>
    </message>
    <message>
        <source>Invalid date, Please Check!</source>
        <translation>日期不正确</translation>
    </message>
</context>
<context>
    <name>FollowupFrm</name>
    <message>
        <source>Follow Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Due Date Record(s)</source>
        <translation>到期记录</translation>
    </message>
    <message>
        <source>Next Call</source>
        <translation>下期追账</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>限期</translation>
    </message>
    <message>
        <source>Loan Code</source>
        <translation>贷款代号</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>公司</translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation>顾客姓名</translation>
    </message>
    <message>
        <source>Double click for detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Result Limit</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>50</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>100</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>500</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>99999</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limit From 6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact No</source>
        <translation>电话</translation>
    </message>
    <message>
        <source>Track Date</source>
        <translation>追账日期</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>追账时间</translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>用户代号</translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation>备忘录</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>储存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Customer</source>
        <translation>顾客(&amp;C)</translation>
    </message>
    <message>
        <source>Loan &amp;Detail</source>
        <translation>贷款(&amp;D)</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>重新(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>返回(&amp;E)</translation>
    </message>
    <message>
        <source>Follow Up Details</source>
        <translation>追账详细</translation>
    </message>
    <message>
        <source>Next Call</source>
        <comment>due list</comment>
        <translation>追账</translation>
    </message>
    <message>
        <source>Status</source>
        <comment>follow up entry</comment>
        <translation>追账详情</translation>
    </message>
    <message>
        <source>Follow Up - </source>
        <translation>追账 - </translation>
    </message>
    <message>
        <source>Invalid date, Please Check!</source>
        <translation>日期不正确</translation>
    </message>
    <message>
        <source>No Customer Code found</source>
        <translation>顾客找不到</translation>
    </message>
    <message>
        <source>Invalid Loan Code %1</source>
        <translation>贷款代号 %1 找不到</translation>
    </message>
    <message>
        <source>Laon ID not found</source>
        <translation>贷款代号找不到</translation>
    </message>
    <message>
        <source>History data are not allow to change</source>
        <translation>资料不可更改</translation>
    </message>
    <message>
        <source>Loan ID is require</source>
        <translation>需要贷款代号</translation>
    </message>
    <message>
        <source>Status is require</source>
        <translation>需要详情</translation>
    </message>
    <message>
        <source>Next call is require</source>
        <translation>需要下期追账日期</translation>
    </message>
    <message>
        <source>Remarks is require</source>
        <translation>需要备忘录</translation>
    </message>
    <message>
        <source>Confirm to save Follow Up record?</source>
        <translation>确认储存？</translation>
    </message>
    <message>
        <source>Record save</source>
        <translation>资料已储存</translation>
    </message>
</context>
<context>
    <name>FrmBuyGold</name>
    <message>
        <source>Buy Gold</source>
        <translation>买金</translation>
    </message>
    <message>
        <source>Buying Gold</source>
        <translation>买金</translation>
    </message>
    <message>
        <source>font-size: 18pt; font-weight: bold;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID</source>
        <translation>代号</translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation>公司</translation>
    </message>
    <message>
        <source>Date</source>
        <translation> 买金日期</translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Code</source>
        <translation>顾客代号</translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation>顾客姓名</translation>
    </message>
    <message>
        <source>No</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Gold Type</source>
        <translation>金款</translation>
    </message>
    <message>
        <source>Item Type                    </source>
        <translation>金饰说明                    </translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Unit Price</source>
        <translation>金价</translation>
    </message>
    <message>
        <source>Weight (GM)</source>
        <translation>重量（克）</translation>
    </message>
    <message>
        <source>Total Amt</source>
        <translation>供金额</translation>
    </message>
    <message>
        <source>Confirmed Amt</source>
        <translation>买价</translation>
    </message>
    <message>
        <source>Remarks                    </source>
        <translation>备注                    </translation>
    </message>
    <message>
        <source>Total Estimate</source>
        <translation>供金额</translation>
    </message>
    <message>
        <source>Total Amount</source>
        <translation>买额</translation>
    </message>
    <message>
        <source>Other Charges</source>
        <translation>其他费用</translation>
    </message>
    <message>
        <source>Pay Amount</source>
        <translation>总额</translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>储存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>清除(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>打印(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>删除(&amp;D)</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>Invalid Date</source>
        <translation>日期不正确</translation>
    </message>
    <message>
        <source>Invalid Amount</source>
        <translation>数额不正确</translation>
    </message>
    <message>
        <source>Record not found</source>
        <translation>资料不存在</translation>
    </message>
    <message>
        <source>Invalid %1</source>
        <translation>%1 Tidak Sah</translation>
    </message>
    <message>
        <source>Confirm to remove %1 ?</source>
        <translation>确认删除 %1 ?</translation>
    </message>
    <message>
        <source>Date is require</source>
        <translation>需要日期</translation>
    </message>
    <message>
        <source>Customer ID is require</source>
        <translation>需要顾客代号</translation>
    </message>
    <message>
        <source>Pay Amount is require</source>
        <translation>需要数额</translation>
    </message>
    <message>
        <source>Gold Detail is require</source>
        <translation>需要内容</translation>
    </message>
    <message>
        <source>Confirm to save record?</source>
        <translation>确认储存？</translation>
    </message>
    <message>
        <source>Record Saved</source>
        <translation>资料已储存</translation>
    </message>
    <message>
        <source>Confirm to Delete Buy Gold Record ?</source>
        <translation>确认删除买金资料？</translation>
    </message>
    <message>
        <source>Gold of this record has been sold, cannot delete</source>
        <translation>此买金资料已有卖出，不能删除</translation>
    </message>
    <message>
        <source>Buy Gold Record Deleted</source>
        <translation>买金资料已删除</translation>
    </message>
</context>
<context>
    <name>FrmSellGold</name>
    <message>
        <source>Selling Gold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>font-size: 18pt; font-weight: bold;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compamy Cpde</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comp Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buy ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buy Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gold Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unit Price</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Amt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buy Amt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sold Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sold Amt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Date</source>
        <translation>日期不正确</translation>
    </message>
    <message>
        <source>Date From is required</source>
        <translation>需要从日期</translation>
    </message>
    <message>
        <source>Date To is required</source>
        <translation>需要至日期</translation>
    </message>
    <message>
        <source>Invalid Amount</source>
        <translation>数额不正确</translation>
    </message>
    <message>
        <source>Nothing to save</source>
        <translation>没有资料可储存</translation>
    </message>
    <message>
        <source>Confirm to save?</source>
        <translation>确认储存？</translation>
    </message>
    <message>
        <source>Sell Gold Saved</source>
        <translation>卖金已储存</translation>
    </message>
</context>
<context>
    <name>ISSetupfrm</name>
    <message>
        <source>Direct Debit Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>font-size: 16pt; font-weight: bold;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Header File ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detail File ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Footer File ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sender ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Receiver ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payee Corporation Code</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Invoicefrm</name>
    <message>
        <source>Invoice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invoice / CN</source>
        <translation>发票 / 收费</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find a charge of the loan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan ID</source>
        <translation>贷款代号</translation>
    </message>
    <message>
        <source>Customer ID</source>
        <translation>顾客代号</translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation>顾客姓名</translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation>公司</translation>
    </message>
    <message>
        <source>Trans Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>数额</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>Batch Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Charges Description </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inccured Date</source>
        <translation>到期</translation>
    </message>
    <message>
        <source>Inccured Amount</source>
        <translation>迟供期</translation>
    </message>
    <message>
        <source>Interest Rate p.a.</source>
        <translation>迟罚款利率</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cl&amp;ose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Date</source>
        <translation>日期不正确</translation>
    </message>
    <message>
        <source>Invalid Amount</source>
        <translation>数额不正确</translation>
    </message>
    <message>
        <source>User %1 Level not allow to edit or delete record</source>
        <translation>%1 用户不可更改或删除资料</translation>
    </message>
    <message>
        <source>Amount is required</source>
        <translation>需要数额</translation>
    </message>
    <message>
        <source>Description is required</source>
        <translation>需要内容</translation>
    </message>
    <message>
        <source>Confirm to save record ?</source>
        <translation>确认储存 ？</translation>
    </message>
    <message>
        <source>Record saved</source>
        <translation>资料已储存</translation>
    </message>
    <message>
        <source>Confirm to delete %1 ?</source>
        <translation>确定删除 %1 ？</translation>
    </message>
    <message>
        <source>%1 deleted</source>
        <translation>%1 已删除</translation>
    </message>
</context>
<context>
    <name>LampiranB1</name>
    <message>
        <source>Lampiran B1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;From Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;To Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Retrieve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ca&amp;ncel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LateIntfrm</name>
    <message>
        <source>Late Interest Process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process Up to Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LinkAccSetupfrm</name>
    <message>
        <source>Link Account Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Lists</name>
    <message>
        <source>You Cannot Access Company %1</source>
        <translation>您不能进入 %1</translation>
    </message>
</context>
<context>
    <name>LoanAmlaButtons</name>
    <message>
        <source>Su&amp;bmit STR</source>
        <translation>呈报可疑交易(&amp;B)</translation>
    </message>
    <message>
        <source>CDD(&amp;U)</source>
        <translation>客户尽职调查(&amp;U)</translation>
    </message>
</context>
<context>
    <name>LoanAppFrm</name>
    <message>
        <source>Loan Application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Applications</source>
        <translation>贷款申请</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>储存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>打印(&amp;P)</translation>
    </message>
    <message>
        <source>Letter &amp;Offer</source>
        <translation>贷款通知书(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>Created By</source>
        <translation>建立者</translation>
    </message>
    <message>
        <source>Loan &amp;Detail</source>
        <translation>贷款详情(&amp;D)</translation>
    </message>
    <message>
        <source>Application Code</source>
        <translation>申请代号</translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Application Date</source>
        <translation>申请日期</translation>
    </message>
    <message>
        <source>Loan Code</source>
        <translation>贷款代号</translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation>公司代号</translation>
    </message>
    <message>
        <source>Customer Code</source>
        <translation>顾客代号</translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation>顾客名字</translation>
    </message>
    <message>
        <source>Repayment / Collateral</source>
        <translation>还账方式 / 抵押</translation>
    </message>
    <message>
        <source>Loan Scheme</source>
        <translation>贷款计划</translation>
    </message>
    <message>
        <source>Loan Type</source>
        <translation>贷款种类</translation>
    </message>
    <message>
        <source>Loan Amount</source>
        <translation>贷款数额</translation>
    </message>
    <message>
        <source>Finance MRTA</source>
        <translation>融资保险</translation>
    </message>
    <message>
        <source>Total Loan Amount</source>
        <translation>贷款总额</translation>
    </message>
    <message>
        <source>Interest Rate % p.a.</source>
        <translation>年利率 %</translation>
    </message>
    <message>
        <source>Loan Term / Int Only</source>
        <translation>贷款期数 / 只付利息</translation>
    </message>
    <message>
        <source>Expected Installment Date</source>
        <translation>预计还账日期</translation>
    </message>
    <message>
        <source>Installment Amt</source>
        <translation>每期数额</translation>
    </message>
    <message>
        <source>Non Finance MRTA</source>
        <translation>非融资保险</translation>
    </message>
    <message>
        <source>Loan Balance</source>
        <translation>贷款余额</translation>
    </message>
    <message>
        <source>Cal. Pa&amp;yment</source>
        <translation>计算还款(&amp;Y)</translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>double click to remove link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>顾客</translation>
    </message>
    <message>
        <source>Applicant</source>
        <translation>申请人</translation>
    </message>
    <message>
        <source>Relation</source>
        <translation>关系</translation>
    </message>
    <message>
        <source>Customer ID</source>
        <translation>顾客代号</translation>
    </message>
    <message>
        <source>Applicant / Guarantor</source>
        <translation>申请人 / 担保人</translation>
    </message>
    <message>
        <source>Relationship</source>
        <translation>关系</translation>
    </message>
    <message>
        <source>&lt;= &amp;Add Customer</source>
        <translation>&lt;= 加顾客(&amp;A)</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>推荐</translation>
    </message>
    <message>
        <source>Approve Status</source>
        <translation>批准</translation>
    </message>
    <message>
        <source>P&amp;roperty Detail</source>
        <translation>产业详情(&amp;R)</translation>
    </message>
    <message>
        <source>Collateral Type</source>
        <translation>抵押种类</translation>
    </message>
    <message>
        <source>Collateral Desc</source>
        <translation>抵押详情</translation>
    </message>
    <message>
        <source>Collateral Market Value</source>
        <translation>抵押市值</translation>
    </message>
    <message>
        <source>Type Of Charge</source>
        <translation>抵押方式</translation>
    </message>
    <message>
        <source>Property Status</source>
        <translation>产业状况</translation>
    </message>
    <message>
        <source>Buit Up Area (sq ft)</source>
        <translation>建筑面积 (平方尺)</translation>
    </message>
    <message>
        <source>Land Area (sq ft)</source>
        <translation>土地面积 (平方尺)</translation>
    </message>
    <message>
        <source>Land Status</source>
        <translation>地契</translation>
    </message>
    <message>
        <source>Leasehold Exp Date</source>
        <translation>租赁地契到期日</translation>
    </message>
    <message>
        <source>Property Address</source>
        <translation>产业地址</translation>
    </message>
    <message>
        <source>Name of Valuer</source>
        <translation>估价师</translation>
    </message>
    <message>
        <source>Valuation Date</source>
        <translation>估价日期</translation>
    </message>
    <message>
        <source>Force Sales Value</source>
        <translation>强制出售价值</translation>
    </message>
    <message>
        <source>Expected Rental</source>
        <translation>预计租金</translation>
    </message>
    <message>
        <source>Title Type</source>
        <translation>地契种类</translation>
    </message>
    <message>
        <source>Title No</source>
        <translation>地契号码</translation>
    </message>
    <message>
        <source>Mukim</source>
        <translation>区</translation>
    </message>
    <message>
        <source>Lot No / PT No</source>
        <translation>地段号码</translation>
    </message>
    <message>
        <source>District</source>
        <translation>县</translation>
    </message>
    <message>
        <source>Section No</source>
        <translation>段号</translation>
    </message>
    <message>
        <source>State</source>
        <translation>州</translation>
    </message>
    <message>
        <source>Purchase Price</source>
        <translation>买价</translation>
    </message>
    <message>
        <source>Property Land</source>
        <translation>土地价</translation>
    </message>
    <message>
        <source>Bumi Price</source>
        <translation>土著价</translation>
    </message>
    <message>
        <source>Construction</source>
        <translation>建筑费</translation>
    </message>
    <message>
        <source>Fire Insurance</source>
        <translation>火险公司</translation>
    </message>
    <message>
        <source>Sum Covered</source>
        <translation>保额</translation>
    </message>
    <message>
        <source>MRTA Details</source>
        <translation>保险详情</translation>
    </message>
    <message>
        <source>Insured</source>
        <translation>受保人</translation>
    </message>
    <message>
        <source>Sum Insured</source>
        <translation>保额</translation>
    </message>
    <message>
        <source>Premium</source>
        <translation>保费</translation>
    </message>
    <message>
        <source> Other Co&amp;nditions</source>
        <translation>其他条件(&amp;N)</translation>
    </message>
    <message>
        <source>Conditions to be fulfilled before release of loan facilities:   </source>
        <translation>放款前需履行的条件：</translation>
    </message>
    <message>
        <source>Condition &amp;1</source>
        <translation>条件 1(&amp;1)</translation>
    </message>
    <message>
        <source>Condition &amp;2</source>
        <translation>条件 2(&amp;2)</translation>
    </message>
    <message>
        <source>Condition &amp;3</source>
        <translation>条件 3(&amp;3)</translation>
    </message>
    <message>
        <source>Condition &amp;4</source>
        <translation>条件 4(&amp;4)</translation>
    </message>
    <message>
        <source>Condition &amp;5</source>
        <translation>条件 5(&amp;5)</translation>
    </message>
    <message>
        <source>Vendor M/S</source>
        <translation>卖方</translation>
    </message>
    <message>
        <source>Other Conditions</source>
        <translation>其他条件</translation>
    </message>
    <message>
        <source> Process &amp;Tracking</source>
        <translation>进度追踪(&amp;T)</translation>
    </message>
    <message>
        <source>No</source>
        <translation>号</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>说明</translation>
    </message>
    <message>
        <source>User</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation>建立日期</translation>
    </message>
    <message>
        <source>...</source>
        <comment>calendar</comment>
        <translation>日历(&amp;L)</translation>
    </message>
</context>
<context>
    <name>LoanCalcfrm</name>
    <message>
        <source>Loan Calculation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>font-size: 16pt; font-weight: bold;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Due Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Scheme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Term Loan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interest Rate % PA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Term / Grace Period</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installment Amt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calc Pa&amp;yment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Payment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Schedules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double Click to change schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Loan Term Value</source>
        <translation>贷款期数不正确，请检查</translation>
    </message>
    <message>
        <source>Loan Term cannot in 0</source>
        <translation>贷款期数不能 0，请检查</translation>
    </message>
    <message>
        <source>Invalid Loan Amt</source>
        <translation>贷款数额不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid Interest Amount</source>
        <translation>利息不正确利息，请检查</translation>
    </message>
    <message>
        <source>Invalid date, Please check</source>
        <translation>日期不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid Date format</source>
        <translation>日期不正确，请检查</translation>
    </message>
</context>
<context>
    <name>LoanChargeGrid</name>
    <message>
        <source>ID</source>
        <translation>代号</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>数额</translation>
    </message>
    <message>
        <source>Incur Date</source>
        <translation>发生日期</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>说明</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类别</translation>
    </message>
</context>
<context>
    <name>LoanChequeGrid</name>
    <message>
        <source>No</source>
        <translation>号</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Cheque No</source>
        <translation>支票号码</translation>
    </message>
    <message>
        <source>Bank</source>
        <translation>银行</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>数额</translation>
    </message>
    <message>
        <source>Pay ID</source>
        <translation>还账代号</translation>
    </message>
    <message>
        <source>Pay Date</source>
        <translation>还账日期</translation>
    </message>
</context>
<context>
    <name>LoanDrawdownGrid</name>
    <message>
        <source>ID</source>
        <translation>代号</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>数额</translation>
    </message>
    <message>
        <source>User</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>Payee</source>
        <translation>收款人</translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation>备忘录</translation>
    </message>
</context>
<context>
    <name>LoanExtendfrm</name>
    <message>
        <source>Extend Schedule</source>
        <translation>延长还账期限</translation>
    </message>
    <message>
        <source>Loan Code</source>
        <translation>贷款代号</translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation>顾客姓名</translation>
    </message>
    <message>
        <source>Loan Term</source>
        <translation>贷款款项</translation>
    </message>
    <message>
        <source>Loan Schedule</source>
        <translation>供期数表</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>期数</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>到期如期</translation>
    </message>
    <message>
        <source>Payable Amt</source>
        <translation>供期数额</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>还账数额</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>余数</translation>
    </message>
    <message>
        <source>&amp;Extend</source>
        <translation>延长(&amp;E)</translation>
    </message>
    <message>
        <source>C&amp;ut Short</source>
        <translation>缩短(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>Loan ID %1 not found</source>
        <translation>贷款 %1 找不到</translation>
    </message>
    <message>
        <source>Laon ID %1 belong to company %2</source>
        <translation>贷款代号 %1 是属于 %2 公司</translation>
    </message>
    <message>
        <source>Conform to Cut Short Schedule?</source>
        <translation>确认缩短数期?</translation>
    </message>
    <message>
        <source>Conform to Extend Schedule?</source>
        <translation>确认延长数期?</translation>
    </message>
    <message>
        <source>Laon ID %1 schedule cut shorted</source>
        <translation>贷款代号 %1 数期已缩短</translation>
    </message>
    <message>
        <source>Laon ID %1 schedule extended</source>
        <translation>贷款代号 %1 数期已延长</translation>
    </message>
</context>
<context>
    <name>LoanFields</name>
    <message>
        <source>Invalid Loan Amt</source>
        <translation>贷款数额不正确</translation>
    </message>
    <message>
        <source>Invalid Interest Amount</source>
        <translation>利率不正确</translation>
    </message>
    <message>
        <source>Invalid Loan Term Value</source>
        <translation>贷款期数不正确</translation>
    </message>
    <message>
        <source>Invalid Grace Period Value</source>
        <translation>宽限期不正确</translation>
    </message>
    <message>
        <source>Invalid Bullet Term Value</source>
        <translation>整付期数不正确</translation>
    </message>
    <message>
        <source>Invalid First Payment Amount, Please check</source>
        <translation>每期供款不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid Final Payment Amount</source>
        <translation>最后供款不正确</translation>
    </message>
    <message>
        <source>Invalid date, Please check</source>
        <translation>日期不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid Depostit Amount</source>
        <translation>追加数额不正确</translation>
    </message>
    <message>
        <source>Invalid Term Interest, Please check</source>
        <translation>房贷保险费不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid Late Interest Rate PA</source>
        <translation>罚利率不正确</translation>
    </message>
    <message>
        <source>Invalid value</source>
        <translation>数值不正确</translation>
    </message>
    <message>
        <source>Invalid amount</source>
        <translation>数额不正确</translation>
    </message>
    <message>
        <source>Invalid date</source>
        <translation>日期不正确</translation>
    </message>
    <message>
        <source>Invalid Date format</source>
        <translation>日期格式不正确</translation>
    </message>
    <message>
        <source>Invalid data</source>
        <translation>资料不正确</translation>
    </message>
    <message>
        <source>Invalid amount, Please check</source>
        <translation>数额不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid Stamp Fee, Please check</source>
        <translation>印花税不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid Deposit, Please check</source>
        <translation>按金不正确，请检查</translation>
    </message>
    <message>
        <source>Loan Term cannot in 0</source>
        <translation>贷款期数不能是0</translation>
    </message>
</context>
<context>
    <name>LoanLateChargefrm</name>
    <message>
        <source>Late Charge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Late Interest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incur Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Command1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoanLoad</name>
    <message>
        <source>Laon ID %1 not found</source>
        <translation>贷款代号 %1 找不到</translation>
    </message>
    <message>
        <source>Laon ID not found</source>
        <translation>贷款代号找不到</translation>
    </message>
    <message>
        <source>Cannot edit for %1 Loan</source>
        <translation>不能更改%1贷款</translation>
    </message>
    <message>
        <source>Customer ID %1 not found</source>
        <translation>顾客代号 %1 找不到</translation>
    </message>
    <message>
        <source>%1 customer, Please take note</source>
        <translation>%1顾客，请注意</translation>
    </message>
    <message>
        <source>No loan for %1 customer</source>
        <translation>不能给%1顾客贷款</translation>
    </message>
</context>
<context>
    <name>LoanMode</name>
    <message>
        <source>New Loan</source>
        <translation>新贷款</translation>
    </message>
    <message>
        <source>Edit Loan</source>
        <translation>更改贷款</translation>
    </message>
    <message>
        <source>Close Loan</source>
        <translation>结束贷款</translation>
    </message>
    <message>
        <source>Open Loan</source>
        <translation>重开贷款</translation>
    </message>
    <message>
        <source>Delete Loan</source>
        <translation>删除贷款</translation>
    </message>
</context>
<context>
    <name>LoanPartiesPart</name>
    <message>
        <source>Cred&amp;it Note</source>
        <translation>贷项通知单(&amp;I)</translation>
    </message>
    <message>
        <source>Dra&amp;wdown</source>
        <translation>提款(&amp;W)</translation>
    </message>
    <message>
        <source>Se&amp;ttlement</source>
        <translation>结清(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Application</source>
        <translation>申请(&amp;A)</translation>
    </message>
    <message>
        <source>...</source>
        <comment>second applicant search</comment>
        <translation>找顾客(&amp;U)</translation>
    </message>
    <message>
        <source>Card Reader</source>
        <translation>读卡</translation>
    </message>
    <message>
        <source>&amp;Find Photo</source>
        <translation>寻找相片(&amp;F)</translation>
    </message>
    <message>
        <source>Invalid Income Amount</source>
        <translation>收入数额无效</translation>
    </message>
    <message>
        <source>Invalid New IC Amount</source>
        <translation>新身份证号码无效</translation>
    </message>
    <message>
        <source>Invalid Amount</source>
        <translation>数额无效</translation>
    </message>
    <message>
        <source>Invalid Oaths Commission, Please check</source>
        <translation>信用查询费无效，请检查</translation>
    </message>
    <message>
        <source>Invalid Misc Charges, Please check</source>
        <translation>杂费无效，请检查</translation>
    </message>
    <message>
        <source>No</source>
        <comment>checklist</comment>
        <translation>号</translation>
    </message>
    <message>
        <source>Documents</source>
        <comment>checklist</comment>
        <translation>文件</translation>
    </message>
    <message>
        <source>Detail</source>
        <comment>checklist</comment>
        <translation>详情</translation>
    </message>
    <message>
        <source>Tick</source>
        <comment>checklist</comment>
        <translation>勾选</translation>
    </message>
    <message>
        <source>Remarks</source>
        <comment>checklist</comment>
        <translation>备注</translation>
    </message>
    <message>
        <source>No Info Obtained From The Device</source>
        <translation>读卡机没有资料</translation>
    </message>
    <message>
        <source>Please Save Record First</source>
        <translation>请先储存记录</translation>
    </message>
    <message>
        <source>Confirm to retrieve guarantor info?</source>
        <translation>确定取得担保人资料?</translation>
    </message>
    <message>
        <source>No info found</source>
        <translation>找不到资料</translation>
    </message>
    <message>
        <source>Guarantor Info assigned</source>
        <translation>担保人资料已填入</translation>
    </message>
</context>
<context>
    <name>LoanPaymentGrid</name>
    <message>
        <source>No</source>
        <translation>号</translation>
    </message>
    <message>
        <source>Pay ID</source>
        <translation>还账代号</translation>
    </message>
    <message>
        <source>OR No</source>
        <translation>收据号码</translation>
    </message>
    <message>
        <source>Payment Date</source>
        <translation>还账日期</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>还账数额</translation>
    </message>
    <message>
        <source>Capital</source>
        <translation>还本</translation>
    </message>
    <message>
        <source>Interest</source>
        <translation>还利</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>余额</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>备忘录</translation>
    </message>
</context>
<context>
    <name>LoanSave</name>
    <message>
        <source>Company Code is required</source>
        <translation>需要公司代号</translation>
    </message>
    <message>
        <source>Loan Type required</source>
        <translation>需要贷款类型</translation>
    </message>
    <message>
        <source>Collateral Type required</source>
        <translation>需要抵押类型</translation>
    </message>
    <message>
        <source>Next due date required</source>
        <translation>需要下期日期</translation>
    </message>
    <message>
        <source>Customer ID required</source>
        <translation>需要顾客代号</translation>
    </message>
    <message>
        <source>Loan Date required</source>
        <translation>需要贷款日期</translation>
    </message>
    <message>
        <source>Loan Amount required</source>
        <translation>需要贷款数额</translation>
    </message>
    <message>
        <source>Interest Rate required</source>
        <translation>需要利率</translation>
    </message>
    <message>
        <source>Loan Term required</source>
        <translation>需要期数</translation>
    </message>
    <message>
        <source>First Payment required</source>
        <translation>需要首期</translation>
    </message>
    <message>
        <source>Collateral Desc required</source>
        <translation>需要抵押说明</translation>
    </message>
    <message>
        <source>Collateral Value required</source>
        <translation>需要抵押价值</translation>
    </message>
    <message>
        <source>Late Interest Rate PA required</source>
        <translation>需要罚利率</translation>
    </message>
    <message>
        <source>Guarantor 2 Income required</source>
        <translation>需要担保人2月入</translation>
    </message>
    <message>
        <source>Guarantor Income required</source>
        <translation>需要担保人月入</translation>
    </message>
    <message>
        <source>Invalid Loan Amt</source>
        <translation>贷款数额不正确</translation>
    </message>
    <message>
        <source>Invalid Installment Amount</source>
        <translation>每期供款不正确</translation>
    </message>
    <message>
        <source>Invalid amount, Please check</source>
        <translation>数额不正确，请检查</translation>
    </message>
    <message>
        <source>You Cannot Access Company %1</source>
        <translation>您不能进入 %1</translation>
    </message>
    <message>
        <source>Invalid Late Interest Rate PA</source>
        <translation>罚利率不正确</translation>
    </message>
    <message>
        <source>Invalid Interest Amount</source>
        <translation>利率不正确</translation>
    </message>
    <message>
        <source>Invalid data</source>
        <translation>资料不正确</translation>
    </message>
    <message>
        <source>Invalid date, Please check</source>
        <translation>日期不正确，请检查</translation>
    </message>
    <message>
        <source>Due date of instalment %1 is outside %2 to %3, Please check</source>
        <translation>第%1期的到期日不在%2至%3之内，请检查</translation>
    </message>
    <message>
        <source>Installment not tally with Loan Amount, Interest Rate and Loan Term (%1), please press Cal. Payment</source>
        <translation>每期供款与贷款数额、利率及期数不符 (%1)，请按计算供款</translation>
    </message>
    <message>
        <source>Loan Balance %1 not tally with Loan Amount, Interest Rate and Loan Term (%2), please press Cal. Payment</source>
        <translation>贷款余额 %1 与贷款数额、利率及期数不符 (%2)，请按计算供款</translation>
    </message>
</context>
<context>
    <name>LoanScheduleGrid</name>
    <message>
        <source>Sch</source>
        <translation>期</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>还账日期</translation>
    </message>
    <message>
        <source>Payable</source>
        <translation>应付</translation>
    </message>
    <message>
        <source>Capital</source>
        <translation>本钱</translation>
    </message>
    <message>
        <source>Interest</source>
        <translation>利息</translation>
    </message>
    <message>
        <source>Total Payment</source>
        <translation>总还款</translation>
    </message>
    <message>
        <source>Capital Paid</source>
        <translation>已还本</translation>
    </message>
    <message>
        <source>Interest Paid</source>
        <translation>已还利</translation>
    </message>
    <message>
        <source>Sch Balance</source>
        <translation>每期余额</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>余额</translation>
    </message>
    <message>
        <source>Extra Payment</source>
        <translation>额外还款</translation>
    </message>
</context>
<context>
    <name>LoanSettlementfrm</name>
    <message>
        <source>Loan Settlement</source>
        <translation>清账</translation>
    </message>
    <message>
        <source>font-size: 16pt; font-weight: bold;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>background-color: #336699;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settlement Code</source>
        <translation>清账代号</translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Code</source>
        <translation>贷款代号</translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation>顾客姓名</translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation>公司代号</translation>
    </message>
    <message>
        <source>Settle Date</source>
        <translation>清账日期</translation>
    </message>
    <message>
        <source>Settle Amount</source>
        <translation>清账数额</translation>
    </message>
    <message>
        <source>Loan Date</source>
        <translation>贷款日期</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>还账日期</translation>
    </message>
    <message>
        <source>Loan Amount</source>
        <translation>贷款数额</translation>
    </message>
    <message>
        <source>Loan Term</source>
        <translation>贷款款式</translation>
    </message>
    <message>
        <source>Total Payment</source>
        <translation>总还账</translation>
    </message>
    <message>
        <source>Outstanding Balance</source>
        <translation>余数额</translation>
    </message>
    <message>
        <source>Settlement Rebate</source>
        <translation>清账折扣</translation>
    </message>
    <message>
        <source>Forfeit Deposit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment Record(s)</source>
        <translation>还账资料</translation>
    </message>
    <message>
        <source>&amp;Settle</source>
        <translation>清账(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>撤除(&amp;D)</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>清除(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>关闭(&amp;C)</translation>
    </message>
    <message>
        <source>Payment ID</source>
        <translation>还账代号</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>供期数表</translation>
    </message>
    <message>
        <source>Payment Date</source>
        <translation>还账日期</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>还账数额</translation>
    </message>
    <message>
        <source>Interest</source>
        <translation>利息</translation>
    </message>
    <message>
        <source>Drag Int</source>
        <translation>收费</translation>
    </message>
    <message>
        <source>Charges</source>
        <translation>外费</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>折扣</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>余數</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>Loan record %1 not found</source>
        <translation>贷款代号 %1 找不到</translation>
    </message>
    <message>
        <source>Laon ID %1 belong to company %2</source>
        <translation>贷款代号 %1 是属于 %2 公司</translation>
    </message>
    <message>
        <source>Record not found or this is not Settlement Payment</source>
        <translation>清账代号找不到或这不是清账资料</translation>
    </message>
    <message>
        <source>Settlement ID %1 belong to company %2</source>
        <translation>清账代号 %1 是属于 %2 公司</translation>
    </message>
    <message>
        <source>Invalid Date</source>
        <translation>日期不正确</translation>
    </message>
    <message>
        <source>Invalid Amount</source>
        <translation>数额不正确</translation>
    </message>
    <message>
        <source>Payment Amount cannot more than Loan Balance</source>
        <translation>数额不能过大于余额</translation>
    </message>
    <message>
        <source>Date is require</source>
        <translation>需要日期</translation>
    </message>
    <message>
        <source>Payment is require</source>
        <translation>需要清账数额</translation>
    </message>
    <message>
        <source>Confirm to Settle Loan Amount %1 ?</source>
        <translation>确定 %1 清账?</translation>
    </message>
    <message>
        <source>Loan %1 settled</source>
        <translation>贷款 %1 已清账</translation>
    </message>
    <message>
        <source>Confirm to delete Settlement %1 ?</source>
        <translation>确定撤除 %1 清账资料?</translation>
    </message>
    <message>
        <source>Settlement payment deleted</source>
        <translation>清账代号已撤除</translation>
    </message>
</context>
<context>
    <name>Lookup</name>
    <message>
        <source>Cust ID</source>
        <translation>顾客代号</translation>
    </message>
    <message>
        <source>Cust Name</source>
        <translation>顾客姓名</translation>
    </message>
    <message>
        <source>New IC</source>
        <translation>新身份证</translation>
    </message>
    <message>
        <source>Old IC</source>
        <translation>旧身份证</translation>
    </message>
    <message>
        <source>Other IC</source>
        <translation>其他身份证</translation>
    </message>
    <message>
        <source>File No</source>
        <translation>`文件号码</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>公司</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>Debt</source>
        <translation>财务</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>备忘录</translation>
    </message>
    <message>
        <source>Loan ID</source>
        <translation>贷款代号</translation>
    </message>
    <message>
        <source>Comp</source>
        <translation>公司代号</translation>
    </message>
    <message>
        <source>Loan Date</source>
        <translation>贷款日期</translation>
    </message>
    <message>
        <source>Capital</source>
        <translation>本钱</translation>
    </message>
    <message>
        <source>Loan Type</source>
        <translation>贷款类型</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>余數</translation>
    </message>
    <message>
        <source>Drawdown</source>
        <translation>提取贷款</translation>
    </message>
    <message>
        <source>Loan Status</source>
        <translation>贷款详情</translation>
    </message>
    <message>
        <source>Loan Popup</source>
        <translation>贷款视览</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>数表</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>到期</translation>
    </message>
    <message>
        <source>Interest</source>
        <translation>利息</translation>
    </message>
    <message>
        <source>Payable</source>
        <translation>应付款</translation>
    </message>
    <message>
        <source>Cap Paid</source>
        <translation>还本钱</translation>
    </message>
    <message>
        <source>Int Paid</source>
        <translation>还利息</translation>
    </message>
    <message>
        <source>Payment</source>
        <comment>schedule</comment>
        <translation>还款數额</translation>
    </message>
    <message>
        <source>Late Int</source>
        <translation>罚款利息</translation>
    </message>
    <message>
        <source>Schedule Popup</source>
        <translation>数表视览</translation>
    </message>
    <message>
        <source>Payment ID</source>
        <translation>还账代号</translation>
    </message>
    <message>
        <source>Comp Code</source>
        <translation>公司代号</translation>
    </message>
    <message>
        <source>Payment Date</source>
        <translation>还账日期</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>还账</translation>
    </message>
    <message>
        <source>Other Charge</source>
        <translation>收费</translation>
    </message>
    <message>
        <source>Flexi Int</source>
        <translation>拉数利息</translation>
    </message>
    <message>
        <source>Next Due Date</source>
        <translation>下期付款</translation>
    </message>
    <message>
        <source>Payment Popup</source>
        <translation>还账视览</translation>
    </message>
    <message>
        <source>Settlement</source>
        <translation>清账</translation>
    </message>
    <message>
        <source>Settlement Popup</source>
        <translation>清账视览</translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>用户姓名</translation>
    </message>
    <message>
        <source>User Level</source>
        <translation>用户级别</translation>
    </message>
    <message>
        <source>User Management Popup</source>
        <translation>用户管理视览</translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation>公司代号</translation>
    </message>
    <message>
        <source>Company Name</source>
        <translation>公司名称</translation>
    </message>
    <message>
        <source>Company Type</source>
        <translation>公司类型</translation>
    </message>
    <message>
        <source>Person Incharge</source>
        <translation>负责人</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>代号</translation>
    </message>
    <message>
        <source>Company</source>
        <comment>expenses</comment>
        <translation>组别</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>用费摘要</translation>
    </message>
    <message>
        <source>Debit</source>
        <translation>收入数额</translation>
    </message>
    <message>
        <source>Credit</source>
        <translation>支出数额</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>费用类型</translation>
    </message>
    <message>
        <source>Expenses</source>
        <translation>个人用费处理</translation>
    </message>
    <message>
        <source>Loan ID</source>
        <comment>gold</comment>
        <translation>代号</translation>
    </message>
    <message>
        <source>Buy Amount</source>
        <translation>买额</translation>
    </message>
    <message>
        <source>New IC</source>
        <comment>gold</comment>
        <translation>身份证</translation>
    </message>
    <message>
        <source>Loan Scheme</source>
        <translation>贷款类型</translation>
    </message>
    <message>
        <source>Collateral</source>
        <translation>抵押</translation>
    </message>
    <message>
        <source>Next Call</source>
        <translation>追账</translation>
    </message>
    <message>
        <source>Due Date</source>
        <comment>follow up</comment>
        <translation>限期</translation>
    </message>
    <message>
        <source>Loan Code</source>
        <translation>贷款代号</translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation>顾客姓名</translation>
    </message>
</context>
<context>
    <name>MainFrm</name>
    <message>
        <source>Kestrel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User: %1</source>
        <translation>用户: %1</translation>
    </message>
    <message>
        <source>Confirm to sign out ?</source>
        <translation>确定登出?</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>&amp;System</source>
        <translation>系统(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Sign In</source>
        <translation>登入(&amp;S)</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Customer</source>
        <translation>顾客(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;New Customer</source>
        <translation>新顾客(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Edit Customer</source>
        <translation>更改顾客(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Delete Customer</source>
        <translation>删除顾客(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Referer Detail</source>
        <translation>介绍人资料(&amp;R)</translation>
    </message>
    <message>
        <source>Customer &amp;Inquiry</source>
        <translation>顾客查询(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Check &amp;IC</source>
        <translation>检查身份证(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Loan</source>
        <translation>贷款(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;New Loan</source>
        <translation>新贷款(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Edit Loan</source>
        <translation>更改贷款(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Close Loan</source>
        <translation>结束贷款(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Open Loan</source>
        <translation>重开贷款(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Delete Loan</source>
        <translation>删除贷款(&amp;D)</translation>
    </message>
    <message>
        <source>E&amp;xtend Schedule</source>
        <translation>延长还账期限(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Loan Calculation</source>
        <translation>贷款计算(&amp;L)</translation>
    </message>
    <message>
        <source>D&amp;ue Date Inquiry</source>
        <translation>到期查询(&amp;U)</translation>
    </message>
    <message>
        <source>Data &amp;Query</source>
        <translation>资料查询(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Follow Up</source>
        <translation>追帐(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Payment</source>
        <translation>还账(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;New Payment</source>
        <translation>新还账(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Edit Payment</source>
        <translation>更改还账(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Delete Payment</source>
        <translation>删除还账(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Loan Settlement</source>
        <translation>清账(&amp;L)</translation>
    </message>
    <message>
        <source>Payment &amp;Receipt</source>
        <translation>还账收据(&amp;R)</translation>
    </message>
    <message>
        <source>Restructure Receipt No</source>
        <translation>重整收据号码</translation>
    </message>
    <message>
        <source>Update Last Receipt No</source>
        <translation>更新最后收据号码</translation>
    </message>
    <message>
        <source>&amp;Reports</source>
        <translation>报告(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Master Reports</source>
        <translation>主要报告(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Customer Report</source>
        <translation>顾客报告(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Referer Report</source>
        <translation>介绍人报告(&amp;R)</translation>
    </message>
    <message>
        <source>C&amp;ompany Code Report</source>
        <translation>公司报告(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Area Code Report</source>
        <translation>地区报告(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Salesman Report</source>
        <translation>售銷員报告(&amp;S)</translation>
    </message>
    <message>
        <source>A&amp;dvertisement Report</source>
        <translation>广告报告(&amp;D)</translation>
    </message>
    <message>
        <source>Loan Repa&amp;yment Report</source>
        <translation>贷款类型报告(&amp;Y)</translation>
    </message>
    <message>
        <source>Loan S&amp;tatus Report</source>
        <translation>贷款详情报告(&amp;T)</translation>
    </message>
    <message>
        <source>Co&amp;llection Type Report</source>
        <translation>收款方式报告(&amp;L)</translation>
    </message>
    <message>
        <source>Company Cate&amp;gory Report</source>
        <translation>公司种类报告(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;Bank Code Report</source>
        <translation>银行报告(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Transaction Reports</source>
        <translation>交易报告(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Loan Report</source>
        <translation>贷款报告(&amp;L)</translation>
    </message>
    <message>
        <source>Loan Report By &amp;Customer</source>
        <translation>顾客贷款报告(&amp;C)</translation>
    </message>
    <message>
        <source>Loan Report &amp;2</source>
        <translation>贷款报告 2(&amp;2)</translation>
    </message>
    <message>
        <source>Loan Report By Date Created</source>
        <translation>贷款报告(建立日期)</translation>
    </message>
    <message>
        <source>Loan &amp;Schedule Report</source>
        <translation>还账表报告(&amp;S)</translation>
    </message>
    <message>
        <source>Loan C&amp;ollateral Report</source>
        <translation>贷款抵押报告(&amp;O)</translation>
    </message>
    <message>
        <source>Loan &amp;Guarantor Report</source>
        <translation>担保人报告(&amp;G)</translation>
    </message>
    <message>
        <source>Customer Loan L&amp;ist</source>
        <translation>顾客贷款列表(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Payment Report</source>
        <translation>还账报告(&amp;P)</translation>
    </message>
    <message>
        <source>Payment Report By Lo&amp;an</source>
        <translation>贷款还账报告(&amp;A)</translation>
    </message>
    <message>
        <source>Payment Report 2</source>
        <translation>还账报告 2</translation>
    </message>
    <message>
        <source>Payment Report By Date Created</source>
        <translation>还账报告(建立日期)</translation>
    </message>
    <message>
        <source>C&amp;harges Report</source>
        <translation>收费报告(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Analysis Reports</source>
        <translation>分析报告(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Due Date Report</source>
        <translation>到期报告(&amp;D)</translation>
    </message>
    <message>
        <source>Due Date Summary &amp;2</source>
        <translation>到期简报 2(&amp;2)</translation>
    </message>
    <message>
        <source>Due Date Summary &amp;3</source>
        <translation>到期简报 3(&amp;3)</translation>
    </message>
    <message>
        <source>&amp;Outstanding Balance</source>
        <translation>未还余额(&amp;O)</translation>
    </message>
    <message>
        <source>Outstanding Balance 2</source>
        <translation>未还余额 2</translation>
    </message>
    <message>
        <source>&amp;Unsettled Interest</source>
        <translation>未还利息(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Expected Collection</source>
        <translation>预计收款(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Staff Commission</source>
        <translation>员工佣金(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Cheque Report</source>
        <translation>支票报告(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Loan Cheque Report</source>
        <translation>贷款支票报告(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Reminder Letter</source>
        <translation>催款信(&amp;R)</translation>
    </message>
    <message>
        <source>Dail&amp;y Collection</source>
        <translation>每日收款(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;Agreement</source>
        <translation>合约(&amp;A)</translation>
    </message>
    <message>
        <source>Aud&amp;it Logs</source>
        <translation>审计记录(&amp;I)</translation>
    </message>
    <message>
        <source>Cas&amp;h Book Report</source>
        <translation>流动资金报告(&amp;H)</translation>
    </message>
    <message>
        <source>Personal Expenses Report</source>
        <translation>个人用费报告</translation>
    </message>
    <message>
        <source>Expenses Report By Date Crea&amp;ted</source>
        <translation>用费报告(建立日期)(&amp;T)</translation>
    </message>
    <message>
        <source>Buy &amp;Gold Report</source>
        <translation>买金报告(&amp;G)</translation>
    </message>
    <message>
        <source>Sell Gold Re&amp;port</source>
        <translation>卖金报告(&amp;P)</translation>
    </message>
    <message>
        <source>Summary P/L</source>
        <translation>损益简报</translation>
    </message>
    <message>
        <source>Summary B/S</source>
        <translation>资产负债简报</translation>
    </message>
    <message>
        <source>SMS By Company</source>
        <translation>公司短信报告</translation>
    </message>
    <message>
        <source>SMS By HP</source>
        <translation>手机短信报告</translation>
    </message>
    <message>
        <source>CDD Loan</source>
        <translation>CDD 贷款</translation>
    </message>
    <message>
        <source>CDD Payment</source>
        <translation>CDD 还账</translation>
    </message>
    <message>
        <source>Loan Exceed Threshold</source>
        <translation>贷款超过限额</translation>
    </message>
    <message>
        <source>Payment Exceed Threshold</source>
        <translation>还账超过限额</translation>
    </message>
    <message>
        <source>&amp;Easy Reports</source>
        <translation>简易报告(&amp;E)</translation>
    </message>
    <message>
        <source>Lampiran &amp;B</source>
        <translation>Lampiran B(&amp;B)</translation>
    </message>
    <message>
        <source>Lampiran B&amp;1</source>
        <translation>Lampiran B1(&amp;1)</translation>
    </message>
    <message>
        <source>New Lampiran</source>
        <translation>New Lampiran</translation>
    </message>
    <message>
        <source>&amp;Lejar Akaun</source>
        <translation>Lejar Akaun(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Other</source>
        <translation>其他(&amp;O)</translation>
    </message>
    <message>
        <source>C&amp;heque Management</source>
        <translation>支票管理(&amp;H)</translation>
    </message>
    <message>
        <source>Cash Book</source>
        <translation>流动资金</translation>
    </message>
    <message>
        <source>Recalculate Cash Book</source>
        <translation>重算流动资金</translation>
    </message>
    <message>
        <source>&amp;Payment Due</source>
        <translation>到期还账(&amp;P)</translation>
    </message>
    <message>
        <source>Personal Expenses</source>
        <translation>个人用费</translation>
    </message>
    <message>
        <source>&amp;Sell Gold</source>
        <translation>卖金(&amp;S)</translation>
    </message>
    <message>
        <source>S&amp;upplier Profile</source>
        <translation>供应商资料(&amp;U)</translation>
    </message>
    <message>
        <source>Supplier &amp;Transactions</source>
        <translation>供应商交易(&amp;T)</translation>
    </message>
    <message>
        <source>Late Charges Invoice</source>
        <translation>迟付费发票</translation>
    </message>
    <message>
        <source>Late Charges Reversal</source>
        <translation>迟付费撤销</translation>
    </message>
    <message>
        <source>Direct Debit</source>
        <translation>直接扣账</translation>
    </message>
    <message>
        <source>Payment Reader</source>
        <translation>还账读取</translation>
    </message>
    <message>
        <source>Lampiran B1</source>
        <translation>Lampiran B1</translation>
    </message>
    <message>
        <source>NPL Loan</source>
        <translation>不良贷款</translation>
    </message>
    <message>
        <source>Data Export</source>
        <translation>资料输出</translation>
    </message>
    <message>
        <source>SMS Master</source>
        <translation>短信</translation>
    </message>
    <message>
        <source>SMS Template Setup</source>
        <translation>短信模板设定</translation>
    </message>
    <message>
        <source>&amp;E-Invoicing Sumssion</source>
        <translation>电子发票提交(&amp;E)</translation>
    </message>
    <message>
        <source>E-Invocing Sell-&amp;Bill</source>
        <translation>电子自开发票(&amp;B)</translation>
    </message>
    <message>
        <source>Daily Batch</source>
        <translation>每日批处理</translation>
    </message>
    <message>
        <source>AutoCount Linked</source>
        <translation>AutoCount 连接</translation>
    </message>
    <message>
        <source>Link DB Code</source>
        <translation>连接数据库代码</translation>
    </message>
    <message>
        <source>&amp;Change User Password</source>
        <translation>更换用户密码(&amp;C)</translation>
    </message>
    <message>
        <source>S&amp;ystem</source>
        <translation>系统(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;Setting</source>
        <translation>设定(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Company Code Setup</source>
        <translation>公司设定(&amp;C)</translation>
    </message>
    <message>
        <source>Races Setup</source>
        <translation>种族设定</translation>
    </message>
    <message>
        <source>Area Code</source>
        <translation>地区设定</translation>
    </message>
    <message>
        <source>Salesman ID</source>
        <translation>售銷員设定</translation>
    </message>
    <message>
        <source>Advertisement Code</source>
        <translation>广告设定</translation>
    </message>
    <message>
        <source>Collection Type</source>
        <translation>收款方式设定</translation>
    </message>
    <message>
        <source>Loan Repayment</source>
        <translation>贷款类型设定</translation>
    </message>
    <message>
        <source>Loan Status</source>
        <translation>贷款详情设定</translation>
    </message>
    <message>
        <source>Follow Up</source>
        <translation>追帐状况</translation>
    </message>
    <message>
        <source>Company Category</source>
        <translation>公司种类</translation>
    </message>
    <message>
        <source>Cash Book Category</source>
        <translation>流动资金种类</translation>
    </message>
    <message>
        <source>Loan Type</source>
        <translation>贷款类型</translation>
    </message>
    <message>
        <source>Collateral Type</source>
        <translation>抵押类型设置</translation>
    </message>
    <message>
        <source>Bank Setup</source>
        <translation>银行设定</translation>
    </message>
    <message>
        <source>Power of Attorney</source>
        <translation>授权书设定</translation>
    </message>
    <message>
        <source>Acc Link Setup</source>
        <translation>账户连接设定</translation>
    </message>
    <message>
        <source>AML/CFT Description Setup</source>
        <translation>AML/CFT 说明设定</translation>
    </message>
    <message>
        <source>Update EInvoicing Code</source>
        <translation>更新电子发票代码</translation>
    </message>
    <message>
        <source>&amp;User Setup</source>
        <translation>用户设定(&amp;U)</translation>
    </message>
    <message>
        <source>Chinese &amp;Language</source>
        <translation>中文(&amp;L)</translation>
    </message>
    <message>
        <source>Sign &amp;Out</source>
        <translation>登出(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>关于(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Company Profile</source>
        <translation>公司资料设置(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;About Kestrel</source>
        <translation>关于 Kestrel(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Terms and Conditions</source>
        <translation>使用条款(&amp;T)</translation>
    </message>
</context>
<context>
    <name>NPLExportfrm</name>
    <message>
        <source>Data Exporter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Get Ideal Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ToDate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sa&amp;ve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;fresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ca&amp;ncel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NPLLoanFrm</name>
    <message>
        <source>Nonperforming Loan (NPL)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;ompany</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Up to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No of Loan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Loan Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update PINJAM SEMASA overdue loan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>months</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up&amp;date Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;rint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ca&amp;ncel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NewCustFrm</name>
    <message>
        <source>Customer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Code</source>
        <translation>顾客代号</translation>
    </message>
    <message>
        <source>Searc&amp;h</source>
        <translation>寻找顾客(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>新(&amp;N)</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状况</translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>Personal</source>
        <translation>个人资料</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>C&amp;alendar</source>
        <translation>日历(&amp;A)</translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation>公司代号</translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation>顾客姓名</translation>
    </message>
    <message>
        <source>Nick Name</source>
        <translation>顾客外名</translation>
    </message>
    <message>
        <source>New / Alt ID</source>
        <translation>新/旧身份証</translation>
    </message>
    <message>
        <source>Checking New IC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking Old IC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking Other IC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Type</source>
        <translation>顾客类型</translation>
    </message>
    <message>
        <source>Bumi / Co. Reg. No</source>
        <translation>土著 / 公司注册号码</translation>
    </message>
    <message>
        <source>Corresponce Address</source>
        <translation>书信地址</translation>
    </message>
    <message>
        <source>Postcode / City</source>
        <translation>邮区 / 城市</translation>
    </message>
    <message>
        <source>State</source>
        <translation>州</translation>
    </message>
    <message>
        <source>Telephone/Fax</source>
        <translation>电话/传真</translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation>手提电话</translation>
    </message>
    <message>
        <source>Academic Qualification</source>
        <translation>学历</translation>
    </message>
    <message>
        <source>Employer</source>
        <translation>雇主</translation>
    </message>
    <message>
        <source>Company Category</source>
        <translation>公司种类</translation>
    </message>
    <message>
        <source>Job Type</source>
        <translation>工作类型</translation>
    </message>
    <message>
        <source>House Ownership / How Long Stay</source>
        <translation>屋主</translation>
    </message>
    <message>
        <source>Cagaran</source>
        <translation>抵押</translation>
    </message>
    <message>
        <source>Mother Name</source>
        <translation>母亲姓名</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>电子邮件</translation>
    </message>
    <message>
        <source>Marital Status</source>
        <translation>婚姻</translation>
    </message>
    <message>
        <source>Nationality</source>
        <translation>公民</translation>
    </message>
    <message>
        <source>Preferred Language</source>
        <translation>首选语言</translation>
    </message>
    <message>
        <source>Credit Limit</source>
        <translation>信用额度</translation>
    </message>
    <message>
        <source>Available Limit</source>
        <translation>可用额度</translation>
    </message>
    <message>
        <source>Card &amp;Reader</source>
        <translation>读卡(&amp;R)</translation>
    </message>
    <message>
        <source>Employer Info</source>
        <translation>公司资料</translation>
    </message>
    <message>
        <source>Company Name</source>
        <translation>公司名称</translation>
    </message>
    <message>
        <source>Business Type</source>
        <translation>公司行业</translation>
    </message>
    <message>
        <source>Perkerjaan</source>
        <translation>工作职位</translation>
    </message>
    <message>
        <source>Monthly Income</source>
        <translation>月入</translation>
    </message>
    <message>
        <source>Postcode</source>
        <translation>邮区</translation>
    </message>
    <message>
        <source>Office Telephone</source>
        <translation>公司电话</translation>
    </message>
    <message>
        <source>Previous Company</source>
        <translation>前公司</translation>
    </message>
    <message>
        <source>Years of Service</source>
        <translation>服务年数</translation>
    </message>
    <message>
        <source>Start Working Date</source>
        <translation>开始工作</translation>
    </message>
    <message>
        <source>C&amp;alender</source>
        <translation>日历(&amp;A)</translation>
    </message>
    <message>
        <source>Working Permit Exp</source>
        <translation>工作准证到期</translation>
    </message>
    <message>
        <source>Cal&amp;ender</source>
        <translation>日历(&amp;E)</translation>
    </message>
    <message>
        <source>Salary Date</source>
        <translation>发薪日</translation>
    </message>
    <message>
        <source>Vehicle No</source>
        <translation>车牌号码</translation>
    </message>
    <message>
        <source>Vehicle Model</source>
        <translation>气车款式</translation>
    </message>
    <message>
        <source>Spouse</source>
        <translation>配偶人資料</translation>
    </message>
    <message>
        <source>Spouse Name</source>
        <translation>配偶人姓名</translation>
    </message>
    <message>
        <source>999999-99-9999;_</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alternate ID</source>
        <translation>旧身份証</translation>
    </message>
    <message>
        <source>Children</source>
        <translation>小孩</translation>
    </message>
    <message>
        <source>Tel / Fax</source>
        <translation>公司电话/传真</translation>
    </message>
    <message>
        <source>Spouse IC Photo</source>
        <translation>配偶身份证相片</translation>
    </message>
    <message>
        <source>Photos / Docs</source>
        <translation>顾客相照</translation>
    </message>
    <message>
        <source>IC Photo</source>
        <translation>身份证相片</translation>
    </message>
    <message>
        <source>Retrieve &amp;Photo</source>
        <translation>拿相片(&amp;P)</translation>
    </message>
    <message>
        <source>Photo 1</source>
        <translation>相片 1</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>找(&amp;B)</translation>
    </message>
    <message>
        <source>Photo 2</source>
        <translation>相片 2</translation>
    </message>
    <message>
        <source>B&amp;rowse</source>
        <translation>找(&amp;R)</translation>
    </message>
    <message>
        <source>Webcam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photo 3</source>
        <translation>相片 3</translation>
    </message>
    <message>
        <source>Br&amp;owse</source>
        <translation>找(&amp;O)</translation>
    </message>
    <message>
        <source>Photo 4</source>
        <translation>相片 4</translation>
    </message>
    <message>
        <source>Bro&amp;wse</source>
        <translation>找(&amp;W)</translation>
    </message>
    <message>
        <source>Photo 5</source>
        <translation>相片 5</translation>
    </message>
    <message>
        <source>Brows&amp;e</source>
        <translation>找(&amp;E)</translation>
    </message>
    <message>
        <source>ATM</source>
        <translation>卡号码</translation>
    </message>
    <message>
        <source>Pin No</source>
        <translation>卡密码</translation>
    </message>
    <message>
        <source>Bank Account</source>
        <translation>退款银行</translation>
    </message>
    <message>
        <source>Unique Ref No</source>
        <translation>唯一参考号码</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>备忘录</translation>
    </message>
    <message>
        <source>F3 - Browse documents / F4 - for webcam</source>
        <translation>F3 - 浏览文件 / F4 - 摄像头</translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Doc Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UserID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DateCreated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Records</source>
        <translation>贷款资料</translation>
    </message>
    <message>
        <source>Hide settled loan</source>
        <translation>隐藏清账</translation>
    </message>
    <message>
        <source>N&amp;ew Loan</source>
        <translation>新贷款(&amp;E)</translation>
    </message>
    <message>
        <source>L&amp;oan Detail</source>
        <translation>贷款详情(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Payment</source>
        <translation>还账(&amp;P)</translation>
    </message>
    <message>
        <source>Comp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Amt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capital</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Term</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tot Paid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Loan             Total Capital       Total Loan Bal    PnL</source>
        <translation>总額 / 本钱</translation>
    </message>
    <message>
        <source>Tot Loan Balance / PnL</source>
        <translation>余额 / 亏盈</translation>
    </message>
    <message>
        <source>Outstanding Flexi</source>
        <translation>利息余额</translation>
    </message>
    <message>
        <source>Outstanding Late Interest</source>
        <translation>迟利息余额</translation>
    </message>
    <message>
        <source>Get O&amp;utstanding Interest</source>
        <translation>读取利息余额(&amp;U)</translation>
    </message>
    <message>
        <source>Payment Record(s)</source>
        <translation>还账资料</translation>
    </message>
    <message>
        <source>Payment ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OR No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lt Int Paid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oth Charge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application Record</source>
        <translation>申请资料</translation>
    </message>
    <message>
        <source>&amp;Application</source>
        <translation>申请(&amp;A)</translation>
    </message>
    <message>
        <source>Application ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relationship</source>
        <translation>关系</translation>
    </message>
    <message>
        <source>Link Application</source>
        <translation>连接申请</translation>
    </message>
    <message>
        <source>Add Lin&amp;k Application</source>
        <translation>添加连接申请(&amp;K)</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>参考人资料</translation>
    </message>
    <message>
        <source>Referrer Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>Old IC</source>
        <translation>旧身份証</translation>
    </message>
    <message>
        <source>Biz Type</source>
        <translation>公司行业</translation>
    </message>
    <message>
        <source>Income</source>
        <translation>月入</translation>
    </message>
    <message>
        <source>Gender</source>
        <translation>性别</translation>
    </message>
    <message>
        <source>Race</source>
        <translation>种族</translation>
    </message>
    <message>
        <source>Telephone</source>
        <translation>电话</translation>
    </message>
    <message>
        <source>email</source>
        <translation>电子邮件</translation>
    </message>
    <message>
        <source>Reference Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>Alt ID</source>
        <translation>旧身份証</translation>
    </message>
    <message>
        <source>Telephone / Fax</source>
        <translation>电话/传真</translation>
    </message>
    <message>
        <source>House Onwer</source>
        <translation>屋主</translation>
    </message>
    <message>
        <source>&amp;Add/Edit</source>
        <translation>添加/更改(&amp;A)</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>删除(&amp;M)</translation>
    </message>
    <message>
        <source>Cl&amp;ear</source>
        <translation>重新(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>储存(&amp;S)</translation>
    </message>
    <message>
        <source>Dele&amp;te</source>
        <translation>删除(&amp;T)</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>重新(&amp;L)</translation>
    </message>
    <message>
        <source>Tax &amp;Inv</source>
        <translation>电子发票(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>返回(&amp;C)</translation>
    </message>
    <message>
        <source>Gender/Race/DOB</source>
        <comment>Label21</comment>
        <translation>性别/种族</translation>
    </message>
    <message>
        <source>Home Address</source>
        <comment>Label5</comment>
        <translation>地址</translation>
    </message>
    <message>
        <source>Address</source>
        <comment>Label10</comment>
        <translation>公司地址</translation>
    </message>
    <message>
        <source>Fax</source>
        <comment>Label24</comment>
        <translation>公司传真</translation>
    </message>
    <message>
        <source>Designation</source>
        <comment>lblCustCompPos2</comment>
        <translation>前职位</translation>
    </message>
    <message>
        <source>New IC</source>
        <comment>Label25</comment>
        <translation>新身份証</translation>
    </message>
    <message>
        <source>Gender/Race/DOB</source>
        <comment>lblCustSpouseDOB</comment>
        <translation>性别/种族/生日</translation>
    </message>
    <message>
        <source>Designation</source>
        <comment>Label33</comment>
        <translation>工作职位</translation>
    </message>
    <message>
        <source>Home Address</source>
        <comment>Label28</comment>
        <translation>公司地址</translation>
    </message>
    <message>
        <source>New IC</source>
        <comment>RefLV</comment>
        <translation>新身份証名</translation>
    </message>
    <message>
        <source>Designation</source>
        <comment>RefLV</comment>
        <translation>工作职位</translation>
    </message>
    <message>
        <source>Address</source>
        <comment>RefLV</comment>
        <translation>地址</translation>
    </message>
    <message>
        <source>Fax</source>
        <comment>RefLV</comment>
        <translation>传真</translation>
    </message>
    <message>
        <source>New IC</source>
        <comment>Label48</comment>
        <translation>新身份証</translation>
    </message>
    <message>
        <source>Designation</source>
        <comment>Label17</comment>
        <translation>工作职位</translation>
    </message>
    <message>
        <source>Address</source>
        <comment>Label51</comment>
        <translation>地址</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <comment>save button</comment>
        <translation>储存(&amp;D)</translation>
    </message>
    <message>
        <source>Person Contact</source>
        <translation>联络人</translation>
    </message>
    <message>
        <source>Borrower</source>
        <translation>借贷人资料</translation>
    </message>
    <message>
        <source>Company Info</source>
        <translation>公司资料</translation>
    </message>
    <message>
        <source>Start Operate Date</source>
        <translation>开始工作</translation>
    </message>
    <message>
        <source>Customer Profile</source>
        <comment>new customer</comment>
        <translation>新顾客资料</translation>
    </message>
    <message>
        <source>Customer Profile</source>
        <comment>removing a customer</comment>
        <translation>刪除顾客资料</translation>
    </message>
    <message>
        <source>Customer Profile</source>
        <comment>any other mode</comment>
        <translation>顾客资料</translation>
    </message>
    <message>
        <source>New Customer</source>
        <translation>新顾客资料</translation>
    </message>
    <message>
        <source>Delete Customer</source>
        <translation>刪除顾客资料</translation>
    </message>
    <message>
        <source>Edit Customer</source>
        <translation>顾客资料</translation>
    </message>
    <message>
        <source>Inquiry Customer</source>
        <translation>顾客资料</translation>
    </message>
    <message>
        <source>Follow Up</source>
        <translation>顾客资料</translation>
    </message>
    <message>
        <source>Due Date Inquiry</source>
        <translation>顾客资料</translation>
    </message>
    <message>
        <source>Please Select Company Code</source>
        <translation>Sila Pilih Kod Syarikat</translation>
    </message>
    <message>
        <source>No Info Obtained From The Device</source>
        <translation>没找到身份证资料</translation>
    </message>
    <message>
        <source>Read New IC %1 difference from existing New IC %2</source>
        <translation>身份证 %1 不属于 %2 顾客</translation>
    </message>
    <message>
        <source>Save Unsave Referrer ?</source>
        <translation>需要储存参考人吗?</translation>
    </message>
    <message>
        <source>Confirm to save ?</source>
        <translation>确定储存？</translation>
    </message>
    <message>
        <source>Customer ID %1 saved</source>
        <translation>顾客代号 %1 已储存</translation>
    </message>
    <message>
        <source>Invalid New IC, Please check</source>
        <translation>新身份证不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid Date</source>
        <translation>日期不正确</translation>
    </message>
    <message>
        <source>Invalid New IC format, Please check</source>
        <translation>新身份证不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid New IC</source>
        <translation>新身份证不正确</translation>
    </message>
    <message>
        <source>Invalid Income</source>
        <translation>月入不正确</translation>
    </message>
    <message>
        <source>Invalid Amount, Please check</source>
        <translation>数额不正确，请检查</translation>
    </message>
    <message>
        <source>Invaid Date, please check</source>
        <translation>日期不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid date format</source>
        <translation>日期不正确</translation>
    </message>
    <message>
        <source>Invalid date</source>
        <translation>日期不正确</translation>
    </message>
</context>
<context>
    <name>NewLoanFrm</name>
    <message>
        <source>Loan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Loan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>font-weight: bold; font-size: 14pt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Detail</source>
        <translation>贷款资料</translation>
    </message>
    <message>
        <source>Loan Code</source>
        <translation>贷款代号</translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation>公司代号</translation>
    </message>
    <message>
        <source>Customer Code</source>
        <translation>顾客代号</translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation>顾客姓名</translation>
    </message>
    <message>
        <source>Credit Limit</source>
        <translation>信用额度</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>99-99-9999</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repayment / Collateral</source>
        <translation>还账方式 / 抵押</translation>
    </message>
    <message>
        <source>Loan Scheme</source>
        <translation>贷款计划</translation>
    </message>
    <message>
        <source>Loan Type</source>
        <translation>利息计算</translation>
    </message>
    <message>
        <source>Interest</source>
        <translation>利息方式</translation>
    </message>
    <message>
        <source>Next Due Date</source>
        <translation>下期还账日期</translation>
    </message>
    <message>
        <source>Next Call</source>
        <translation>下次联络</translation>
    </message>
    <message>
        <source>Stamping Date</source>
        <translation>盖印日期</translation>
    </message>
    <message>
        <source>Alternate Code</source>
        <translation>替代代号</translation>
    </message>
    <message>
        <source>Lot No</source>
        <translation>批号</translation>
    </message>
    <message>
        <source>Loan Amount</source>
        <translation>贷款数额</translation>
    </message>
    <message>
        <source>Amount Before Top Up</source>
        <translation>追加前数额</translation>
    </message>
    <message>
        <source>Top Up</source>
        <translation>追加数额</translation>
    </message>
    <message>
        <source>Interest Rate % p.a.</source>
        <translation>年利率 %</translation>
    </message>
    <message>
        <source>Loan Term</source>
        <translation>贷款期数</translation>
    </message>
    <message>
        <source>Grace Period</source>
        <translation>宽限期</translation>
    </message>
    <message>
        <source>Bullet Term</source>
        <translation>整付期数</translation>
    </message>
    <message>
        <source>Installment Amt</source>
        <translation>每期供款</translation>
    </message>
    <message>
        <source>Installment</source>
        <translation>定期供款</translation>
    </message>
    <message>
        <source>Last Payment</source>
        <translation>最后供款</translation>
    </message>
    <message>
        <source>Loan Balance</source>
        <translation>贷款余额</translation>
    </message>
    <message>
        <source>Late Int Rate PA</source>
        <translation>迟付年利率</translation>
    </message>
    <message>
        <source>Offer Days</source>
        <translation>优惠天数</translation>
    </message>
    <message>
        <source>Term End Interest Start at</source>
        <translation>期满后利息开始日期</translation>
    </message>
    <message>
        <source>Stop Interest</source>
        <translation>停止利息</translation>
    </message>
    <message>
        <source>Stamp Fee</source>
        <translation>印花税</translation>
    </message>
    <message>
        <source>Deposit</source>
        <translation>按金</translation>
    </message>
    <message>
        <source>Others</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>CTOS</source>
        <translation>信用查询费</translation>
    </message>
    <message>
        <source>Legal Fee</source>
        <translation>律师费</translation>
    </message>
    <message>
        <source>Processing Fee</source>
        <translation>手续费</translation>
    </message>
    <message>
        <source>Misc Charges</source>
        <translation>杂费</translation>
    </message>
    <message>
        <source>Total Drawdown</source>
        <translation>总提款</translation>
    </message>
    <message>
        <source>Sijil Stamp No</source>
        <translation>印花证书号码</translation>
    </message>
    <message>
        <source>Bank</source>
        <translation>银行</translation>
    </message>
    <message>
        <source>Amount in Words</source>
        <translation>数额文字</translation>
    </message>
    <message>
        <source>Saved Installment</source>
        <translation>储存供款</translation>
    </message>
    <message>
        <source>Special Schedule</source>
        <translation>特别还账表</translation>
    </message>
    <message>
        <source>Ca&amp;l. Payment</source>
        <translation>计算供款(&amp;L)</translation>
    </message>
    <message>
        <source>Cal. Int</source>
        <translation>计算利息</translation>
    </message>
    <message>
        <source>Calc A&amp;mt</source>
        <translation>计算数额(&amp;M)</translation>
    </message>
    <message>
        <source>Guarantor 1</source>
        <translation>担保人 1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>New IC</source>
        <translation>新身份证</translation>
    </message>
    <message>
        <source>999999-99-9999</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Old IC</source>
        <translation>旧身份证</translation>
    </message>
    <message>
        <source>Other ID</source>
        <translation>其他证件</translation>
    </message>
    <message>
        <source>Relationship</source>
        <translation>关系</translation>
    </message>
    <message>
        <source>Gender / Race</source>
        <translation>性别 / 种族</translation>
    </message>
    <message>
        <source>Mother Name</source>
        <translation>母亲姓名</translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation>手提电话</translation>
    </message>
    <message>
        <source>From Customer</source>
        <translation>从顾客</translation>
    </message>
    <message>
        <source>Employer</source>
        <translation>公司名称</translation>
    </message>
    <message>
        <source>Business</source>
        <translation>公司行业</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>工作职位</translation>
    </message>
    <message>
        <source>Income</source>
        <translation>月入</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Postcode / City</source>
        <translation>邮区 / 城市</translation>
    </message>
    <message>
        <source>State</source>
        <translation>州</translation>
    </message>
    <message>
        <source>Tel / Fax</source>
        <translation>电话 / 传真</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>相片</translation>
    </message>
    <message>
        <source>&amp;Retrieve Photo</source>
        <translation>拿相片(&amp;R)</translation>
    </message>
    <message>
        <source>Guarantor 2</source>
        <translation>担保人 2</translation>
    </message>
    <message>
        <source>Misc</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>备忘录</translation>
    </message>
    <message>
        <source>Schedule J Repayment</source>
        <translation>J表还账</translation>
    </message>
    <message>
        <source>2nd Applicants</source>
        <translation>第二申请人</translation>
    </message>
    <message>
        <source>IC / Alternate ID</source>
        <translation>身份证 / 其他证件</translation>
    </message>
    <message>
        <source>Get Know</source>
        <translation>认识途径</translation>
    </message>
    <message>
        <source>Duration Date</source>
        <translation>期限日期</translation>
    </message>
    <message>
        <source>Loan Status / Date</source>
        <translation>贷款状况</translation>
    </message>
    <message>
        <source>Salesman ID</source>
        <translation>推销员</translation>
    </message>
    <message>
        <source>Introducer</source>
        <translation>介绍人</translation>
    </message>
    <message>
        <source>Introducer Comm</source>
        <translation>介绍人佣金</translation>
    </message>
    <message>
        <source>Power of Attorney</source>
        <translation>授权书持有人</translation>
    </message>
    <message>
        <source>Interest Rate</source>
        <translation>利率</translation>
    </message>
    <message>
        <source>Saved Last Payment</source>
        <translation>储存最后供款</translation>
    </message>
    <message>
        <source>[ SI Detail ]</source>
        <translation>[ 常年指示 ]</translation>
    </message>
    <message>
        <source>Branch</source>
        <translation>分行</translation>
    </message>
    <message>
        <source>Contact Person</source>
        <translation>联络人</translation>
    </message>
    <message>
        <source>Contact No</source>
        <translation>联络号码</translation>
    </message>
    <message>
        <source>SI Ref No</source>
        <translation>常年指示参考号码</translation>
    </message>
    <message>
        <source>SI Amount</source>
        <translation>常年指示数额</translation>
    </message>
    <message>
        <source>SI Date Start</source>
        <translation>常年指示开始日期</translation>
    </message>
    <message>
        <source>Collateral Items</source>
        <translation>抵押品</translation>
    </message>
    <message>
        <source>Collateral</source>
        <translation>抵押品</translation>
    </message>
    <message>
        <source>Collateral Type</source>
        <translation>抵押类型</translation>
    </message>
    <message>
        <source>Collateral Desc</source>
        <translation>抵押说明</translation>
    </message>
    <message>
        <source>Collateral Market Value</source>
        <translation>抵押市值</translation>
    </message>
    <message>
        <source>Name of Valuer</source>
        <translation>估价师</translation>
    </message>
    <message>
        <source>Valuation Date</source>
        <translation>估价日期</translation>
    </message>
    <message>
        <source>Force Sales Value</source>
        <translation>强制出售价值</translation>
    </message>
    <message>
        <source>Expected Rental</source>
        <translation>预计租金</translation>
    </message>
    <message>
        <source>Property Status</source>
        <translation>产业状况</translation>
    </message>
    <message>
        <source>Type Of Charge</source>
        <translation>抵押方式</translation>
    </message>
    <message>
        <source>Property Address</source>
        <translation>产业地址</translation>
    </message>
    <message>
        <source>Buit Up Area (sq ft)</source>
        <translation>建筑面积 (平方尺)</translation>
    </message>
    <message>
        <source>Land Area (sq ft)</source>
        <translation>土地面积 (平方尺)</translation>
    </message>
    <message>
        <source>Land Status</source>
        <translation>土地状况</translation>
    </message>
    <message>
        <source>Leasehold Exp Date</source>
        <translation>租赁到期日</translation>
    </message>
    <message>
        <source>Title Type</source>
        <translation>地契类型</translation>
    </message>
    <message>
        <source>Title No</source>
        <translation>地契号码</translation>
    </message>
    <message>
        <source>Mukim</source>
        <translation>县区</translation>
    </message>
    <message>
        <source>Lot No / PT No</source>
        <translation>地段号码</translation>
    </message>
    <message>
        <source>District</source>
        <translation>县</translation>
    </message>
    <message>
        <source>Section No</source>
        <translation>区段号码</translation>
    </message>
    <message>
        <source>Purchase Price</source>
        <translation>购买价</translation>
    </message>
    <message>
        <source>Property Land</source>
        <translation>土地价值</translation>
    </message>
    <message>
        <source>Bumi Price</source>
        <translation>土著价</translation>
    </message>
    <message>
        <source>Construction</source>
        <translation>建筑价值</translation>
    </message>
    <message>
        <source>Insurance Co.</source>
        <translation>保险公司</translation>
    </message>
    <message>
        <source>Sum Covered</source>
        <translation>保额</translation>
    </message>
    <message>
        <source>MRTA</source>
        <translation>房贷保险</translation>
    </message>
    <message>
        <source>Payment Records</source>
        <translation>还账记录</translation>
    </message>
    <message>
        <source>Toal Drawdown</source>
        <translation>总提款</translation>
    </message>
    <message>
        <source>Total Payment</source>
        <translation>总还款</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>折扣</translation>
    </message>
    <message>
        <source>Late Int</source>
        <translation>迟利息</translation>
    </message>
    <message>
        <source>Payments</source>
        <translation>已付</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>余额</translation>
    </message>
    <message>
        <source>Charges / Extra Payment</source>
        <translation>收费 / 额外还款</translation>
    </message>
    <message>
        <source>New Schedule</source>
        <translation>新还账表</translation>
    </message>
    <message>
        <source>Agreement</source>
        <translation>合约</translation>
    </message>
    <message>
        <source>Payment Schedule(s)</source>
        <translation>还账表</translation>
    </message>
    <message>
        <source>Payment Record(s)</source>
        <translation>还账资料</translation>
    </message>
    <message>
        <source>Drawdown</source>
        <translation>提款</translation>
    </message>
    <message>
        <source>Checklist</source>
        <translation>检查表</translation>
    </message>
    <message>
        <source>Cheque</source>
        <translation>支票</translation>
    </message>
    <message>
        <source>AML/CFT</source>
        <translation>反洗钱</translation>
    </message>
    <message>
        <source>Loan Purpose</source>
        <translation>贷款用途</translation>
    </message>
    <message>
        <source>Further Describe</source>
        <translation>详细说明</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>新贷款(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>储存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>重新(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>打印(&amp;P)</translation>
    </message>
    <message>
        <source>New Pa&amp;yment</source>
        <translation>新还账(&amp;Y)</translation>
    </message>
    <message>
        <source>Sc&amp;hedule</source>
        <translation>还账表(&amp;H)</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>返回(&amp;X)</translation>
    </message>
    <message>
        <source>...</source>
        <comment>loan search</comment>
        <translation>找贷款(&amp;O)</translation>
    </message>
    <message>
        <source>...</source>
        <comment>customer search</comment>
        <translation>找顾客(&amp;U)</translation>
    </message>
    <message>
        <source>...</source>
        <comment>loan date calendar</comment>
        <translation>日历(&amp;G)</translation>
    </message>
    <message>
        <source>...</source>
        <comment>due date calendar</comment>
        <translation>日历(&amp;E)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>结束</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>重开</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>删除(&amp;D)</translation>
    </message>
    <message>
        <source>Late Interest &amp; Others Charges / Payments &amp; CN</source>
        <translation>罚利息及其他收费 / 还账及贷项通知单</translation>
    </message>
    <message>
        <source>In&amp;voice</source>
        <translation>发票(&amp;V)</translation>
    </message>
    <message>
        <source>Confirm to save ?</source>
        <translation>确定储存？</translation>
    </message>
    <message>
        <source>Loan ID %1 saved</source>
        <translation>贷款代号 %1 已储存</translation>
    </message>
</context>
<context>
    <name>OutsidePrograms</name>
    <message>
        <source>Press OK when ready</source>
        <translation>Sila Tekan OK</translation>
    </message>
</context>
<context>
    <name>Payment</name>
    <message>
        <source>Date is required</source>
        <translation>需要日期</translation>
    </message>
    <message>
        <source>Invalid Date, Please check</source>
        <translation>日期不正确，请检查</translation>
    </message>
    <message>
        <source>Instalment &amp; Extra not tally with Payment Amount</source>
        <translation>供期，付额外和付款不符合，请检查</translation>
    </message>
    <message>
        <source>No payment for %1 loan</source>
        <translation>不可付款 %1 贷款</translation>
    </message>
    <message>
        <source>Payment ID %1 not found</source>
        <translation>还账代号 %1 找不到</translation>
    </message>
    <message>
        <source>Cheque, Cannot be reuse</source>
        <translation>%1 支票， 不能再使用</translation>
    </message>
    <message>
        <source>User %1 are not allow to save discount payment</source>
        <translation>%1 用户不可储存折扣还账</translation>
    </message>
    <message>
        <source>User %1 Level not allow to edit or delete payment record</source>
        <translation>%1 用户不可更改或删除还账资料</translation>
    </message>
    <message>
        <source>Payment amount cannot more than loan balance amount</source>
        <translation>付款数额不能多过应付款，请检查</translation>
    </message>
    <message>
        <source>No payment</source>
        <translation>没有付款数额</translation>
    </message>
    <message>
        <source>You Cannot Access Company %1</source>
        <translation>您不能进入 %1</translation>
    </message>
    <message>
        <source>Loan ID %1 not found</source>
        <translation>贷款代号 %1 找不到</translation>
    </message>
    <message>
        <source>Loan ID not found</source>
        <translation>贷款代号找不到</translation>
    </message>
    <message>
        <source>Customer ID %1 not found</source>
        <translation>顾客代号 %1 找不到</translation>
    </message>
    <message>
        <source>Loan settled, cannot make payment</source>
        <translation>贷款已还清，再还账吗？</translation>
    </message>
    <message>
        <source>Payment ID</source>
        <translation>还账代号</translation>
    </message>
    <message>
        <source>Sch</source>
        <translation>供期数表</translation>
    </message>
    <message>
        <source>Payment Date</source>
        <translation>还账日期</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>还账数额</translation>
    </message>
    <message>
        <source>Capital</source>
        <translation>还本</translation>
    </message>
    <message>
        <source>Interest</source>
        <translation>还利</translation>
    </message>
    <message>
        <source>Lt Int Paid</source>
        <translation>罚利息</translation>
    </message>
    <message>
        <source>Oth Charge</source>
        <translation>其他收费</translation>
    </message>
    <message>
        <source>Discount</source>
        <translation>折扣</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>余數</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>备忘录</translation>
    </message>
    <message>
        <source>Payment ID not found</source>
        <translation>还账代号找不到</translation>
    </message>
    <message>
        <source>No Edit for %1 record</source>
        <translation>不可 %2%1 详情 </translation>
    </message>
    <message>
        <source>Settlement Payment cannot be edit</source>
        <translation>不能更改清账资料</translation>
    </message>
    <message>
        <source>Invalid Amount, Please check</source>
        <translation>数额不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid Amount, Please check</source>
        <comment>late interest</comment>
        <translation>号码不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid Payable Amount</source>
        <translation>数额不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid Refund Deposit Amount, Please check</source>
        <translation>退还抵押金数额不正确，请检查</translation>
    </message>
    <message>
        <source>Invalid data, Please check</source>
        <translation>数目不正确，请检查</translation>
    </message>
    <message>
        <source>Cannot exceed %1 payment</source>
        <translation>不能供多过 %1</translation>
    </message>
    <message>
        <source>Payment cannot more than Payable Amount</source>
        <translation>付款数额不能多过应付款，请检查</translation>
    </message>
    <message>
        <source>This loan has no deposit or fully refunded</source>
        <translation>此贷款没有抵押金或已退还了，请检查</translation>
    </message>
    <message>
        <source>Refund Deposit cannot more than %1 Deposit Amount, Please check</source>
        <translation>退还抵押金不可超越 %1 抵押金数额，请检查</translation>
    </message>
    <message>
        <source>confirm to Save Payment ID %1 ?</source>
        <translation>确定更改还账代号 %1 ?</translation>
    </message>
    <message>
        <source>Confirm to delete Payment ID %1 ?</source>
        <translation>确定刪除还账代号 %1 ？</translation>
    </message>
    <message>
        <source>Confirm to save ?</source>
        <translation>确定储存？</translation>
    </message>
    <message>
        <source>Payment ID %1 Saved</source>
        <comment>changed</comment>
        <translation>还账代号 %1 已更改</translation>
    </message>
    <message>
        <source>Payment ID %1 Deleted</source>
        <translation>还账代号 %1 已刪除</translation>
    </message>
    <message>
        <source>Payment ID %1 Saved</source>
        <translation>还账代号 %1 已储存</translation>
    </message>
</context>
<context>
    <name>PaymentFrm</name>
    <message>
        <source>Payment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Payment</source>
        <translation>新还账</translation>
    </message>
    <message>
        <source>font-weight: bold; font-size: 14pt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment Detail</source>
        <translation>收款资料</translation>
    </message>
    <message>
        <source>Payment Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pa&amp;y ID</source>
        <translation>还账代号(&amp;Y)</translation>
    </message>
    <message>
        <source>Loan Code</source>
        <translation>贷款代号</translation>
    </message>
    <message>
        <source>&amp;Loan ID</source>
        <translation>贷款代号(&amp;L)</translation>
    </message>
    <message>
        <source>Customer Code</source>
        <translation>顾客代号</translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation>顾客姓名</translation>
    </message>
    <message>
        <source>Loan Amount</source>
        <translation>贷款数目</translation>
    </message>
    <message>
        <source>Loan Balance</source>
        <translation>贷款余數</translation>
    </message>
    <message>
        <source>New Balance</source>
        <translation>新余數</translation>
    </message>
    <message>
        <source>Payable Amt</source>
        <translation>应付款</translation>
    </message>
    <message>
        <source>Capital / Balance</source>
        <translation>本钱 / 余数</translation>
    </message>
    <message>
        <source>Interest / Balance</source>
        <translation>利息 / 余数</translation>
    </message>
    <message>
        <source>Outstanding Charges</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Payment</source>
        <translation>总付款</translation>
    </message>
    <message>
        <source>Payment Installment</source>
        <translation>付款</translation>
    </message>
    <message>
        <source>Late Interest / Disc</source>
        <translation>过期利息 / 折扣</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>期数表</translation>
    </message>
    <message>
        <source>Sc&amp;hedule</source>
        <translation>供期数表(&amp;H)</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>99-99-9999;_</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;alendar</source>
        <translation>日历(&amp;A)</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>还账日期</translation>
    </message>
    <message>
        <source>Next Due Date</source>
        <translation>下期还账</translation>
    </message>
    <message>
        <source>Loan Type</source>
        <translation>贷款类型</translation>
    </message>
    <message>
        <source>Loan Scheme</source>
        <translation>利息项目/拉数</translation>
    </message>
    <message>
        <source>Interest Rate</source>
        <translation>贷款利息</translation>
    </message>
    <message>
        <source>Late Charge</source>
        <translation>过期利息</translation>
    </message>
    <message>
        <source>Receipt No</source>
        <translation>临时收据</translation>
    </message>
    <message>
        <source>Bank Code</source>
        <translation>现金 / 银行</translation>
    </message>
    <message>
        <source>Cheque No</source>
        <translation>支票</translation>
    </message>
    <message>
        <source>Collection Type</source>
        <translation>收款方式</translation>
    </message>
    <message>
        <source>Payment Status</source>
        <translation>还账组别</translation>
    </message>
    <message>
        <source>Late Charges</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interest Payment</source>
        <translation>利息付款</translation>
    </message>
    <message>
        <source>Other Charges</source>
        <translation>其他收费</translation>
    </message>
    <message>
        <source>Multiple Payment</source>
        <translation>多期付款</translation>
    </message>
    <message>
        <source>Fix Repayment</source>
        <translation>固定还款</translation>
    </message>
    <message>
        <source>Topup Amount</source>
        <translation>追加数额</translation>
    </message>
    <message>
        <source>Misc</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>Salesman ID</source>
        <translation>售銷員</translation>
    </message>
    <message>
        <source>Salesman Comm</source>
        <translation>佣金</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>备忘录</translation>
    </message>
    <message>
        <source>Withdraw Date</source>
        <translation>提款日期</translation>
    </message>
    <message>
        <source>&amp;Calender</source>
        <translation>日历(&amp;C)</translation>
    </message>
    <message>
        <source>Open Balance</source>
        <translation>开户余额</translation>
    </message>
    <message>
        <source>Withdraw Amount</source>
        <translation>提款数额</translation>
    </message>
    <message>
        <source>Repayment</source>
        <translation>还款</translation>
    </message>
    <message>
        <source>Bank in Return</source>
        <translation>存回银行</translation>
    </message>
    <message>
        <source>Current Balance</source>
        <translation>现有余额</translation>
    </message>
    <message>
        <source>Payment History</source>
        <translation>收账资料</translation>
    </message>
    <message>
        <source>Payment Record(s)</source>
        <translation>还账资料</translation>
    </message>
    <message>
        <source>AML/CFT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source of Funds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Further Describe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Su&amp;bmit STR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CDD(&amp;U)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>储存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Printing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>重新(&amp;C)</translation>
    </message>
    <message>
        <source>Ca&amp;ncel</source>
        <translation>返回(&amp;N)</translation>
    </message>
    <message>
        <source>Receipt No</source>
        <comment>receipt number</comment>
        <translation>收据号码</translation>
    </message>
    <message>
        <source>Edit Payment</source>
        <translation>还账</translation>
    </message>
    <message>
        <source>Delete Payment</source>
        <translation>刪除还账</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>删除(&amp;D)</translation>
    </message>
</context>
<context>
    <name>PaymentListFrm</name>
    <message>
        <source>Payment Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>font-weight: bold; font-size: 16pt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ca&amp;ncel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PaymentReaderfrm</name>
    <message>
        <source>Payment Reader</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QDialog#PaymentReaderfrm { background-color: rgb(192, 255, 192); }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>font-weight: bold; font-size: 16pt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pay Until</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>99-99-9999;_</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorting by</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select N&amp;one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bank File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;JomPay File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rea&amp;d All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Payment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ca&amp;ncel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PersonalEpxFrm</name>
    <message>
        <source>Expenses</source>
        <translation>个人用费处理</translation>
    </message>
    <message>
        <source>font-size: 18pt; font-weight: bold;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>查找(&amp;S)</translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation>组别</translation>
    </message>
    <message>
        <source>Expenses Date</source>
        <translation>用费日期</translation>
    </message>
    <message>
        <source>Expenses Desc</source>
        <translation>用费摘要</translation>
    </message>
    <message>
        <source>Income</source>
        <translation>收入数额</translation>
    </message>
    <message>
        <source>Payout</source>
        <translation>支出数额</translation>
    </message>
    <message>
        <source>Cash / Bank / Cheque No</source>
        <translation>现金 / 银行 / 支票号码</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>费用类型</translation>
    </message>
    <message>
        <source>Sa&amp;ve</source>
        <translation>储存(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>删除(&amp;D)</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>清除(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>退出(&amp;E)</translation>
    </message>
    <message>
        <source>Invalid Expenses Date</source>
        <translation>用费日期不正确</translation>
    </message>
    <message>
        <source>Invald Debit Amount</source>
        <translation>收入数额不正确</translation>
    </message>
    <message>
        <source>Invald Credit Amount</source>
        <translation>支出数额不正确</translation>
    </message>
    <message>
        <source>Debit Amount cannot less then 0</source>
        <translation>收入不能少过零</translation>
    </message>
    <message>
        <source>Credit Amount cannot less then 0</source>
        <translation>支出不能少过零</translation>
    </message>
    <message>
        <source>Record not found</source>
        <translation>资料找不到</translation>
    </message>
    <message>
        <source>Company Code is require</source>
        <translation>需要组别</translation>
    </message>
    <message>
        <source>Expenses Date is require</source>
        <translation>需要用费日期</translation>
    </message>
    <message>
        <source>Expenses Desc is require</source>
        <translation>需要用费讲解</translation>
    </message>
    <message>
        <source>Debit or Credit Amount is require</source>
        <translation>需要收入数额或支出数额</translation>
    </message>
    <message>
        <source>Category is require</source>
        <translation>需要费用类型</translation>
    </message>
    <message>
        <source>Cheque No is require</source>
        <translation>需要支票号码</translation>
    </message>
    <message>
        <source>Confirm to save Expenses?</source>
        <translation>确认储存个人用费？</translation>
    </message>
    <message>
        <source>Expenses saved</source>
        <translation>个人用费已储存</translation>
    </message>
    <message>
        <source>Confirm to delete record?</source>
        <translation>确认删除资料？</translation>
    </message>
    <message>
        <source>Record deleted</source>
        <translation>资料已删除</translation>
    </message>
</context>
<context>
    <name>PhotoBrowseFrm</name>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture Path not found</source>
        <translation>路径不正确</translation>
    </message>
    <message>
        <source>Invalid Picture Format</source>
        <translation>不是相片程式</translation>
    </message>
    <message>
        <source>Drive Not Ready</source>
        <translation>磁碟还没好</translation>
    </message>
</context>
<context>
    <name>PopupFrm</name>
    <message>
        <source>Popup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation>公司代号</translation>
    </message>
    <message>
        <source>Sort Order</source>
        <translation>排式</translation>
    </message>
    <message>
        <source>Result Limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>20</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>50</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>100</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>250</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>500</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limit From </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Settled Loan</source>
        <translation>隐藏清账</translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>确定(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>关闭(&amp;C)</translation>
    </message>
    <message>
        <source>No record(s) found</source>
        <translation>资料找不到</translation>
    </message>
</context>
<context>
    <name>ReadMyKadfrm</name>
    <message>
        <source>Reading MyKad Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MyKad Reader</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecalcReceiptNo</name>
    <message>
        <source>Restructuring Payment Receipt No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restructuring Receipt No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dd-mm-yyyy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left blank for Auto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>color: red; font-style: italic;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invaid Date, please check</source>
        <translation>日期不正确，请检查</translation>
    </message>
</context>
<context>
    <name>ReceiptNoFrm</name>
    <message>
        <source>Next Receipt No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Receipt No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Receipt No     R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving the record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To exit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Referrers</name>
    <message>
        <source>Referrer Name is require</source>
        <translation>需要參考人姓名</translation>
    </message>
    <message>
        <source>Confirm to Remove Referrer %1 ?</source>
        <translation>确定刪除%1參考人？</translation>
    </message>
</context>
<context>
    <name>Reminderfrm</name>
    <message>
        <source>Reminder Letter</source>
        <translation>催款信</translation>
    </message>
    <message>
        <source>As at Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>99-99-9999</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process</source>
        <translation>处理</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>打印(&amp;P)</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>清除(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>No</source>
        <translation>号</translation>
    </message>
    <message>
        <source>Loan ID</source>
        <translation>贷款号码</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>顾客</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>1st Reminder</source>
        <translation>第一次催款</translation>
    </message>
</context>
<context>
    <name>ReportCatalogue</name>
    <message>
        <source>Outstanding as at</source>
        <translation>余數在于</translation>
    </message>
    <message>
        <source>With Photo</source>
        <translation>打印相片</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>简略</translation>
    </message>
</context>
<context>
    <name>ReportFrm</name>
    <message>
        <source>Report</source>
        <translation>报告表</translation>
    </message>
    <message>
        <source>background-color: #C0FFC0;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date From</source>
        <translation>从日期</translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date To</source>
        <translation>至日期</translation>
    </message>
    <message>
        <source>Code From</source>
        <translation>从代号</translation>
    </message>
    <message>
        <source>Code To</source>
        <translation>至代号</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt;&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;&lt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected Items</source>
        <translation>已选项目</translation>
    </message>
    <message>
        <source>With Photo</source>
        <translation>打印相片</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With Loan ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>打印(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>Summary</source>
        <comment>second box</comment>
        <translation>简略</translation>
    </message>
    <message>
        <source>Invalid Date</source>
        <translation>日期不正确</translation>
    </message>
</context>
<context>
    <name>ReportPreviewWindow</name>
    <message>
        <source>Save as PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>First</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>上一页</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一页</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>末页</translation>
    </message>
    <message>
        <source>Fit width</source>
        <translation>适合宽度</translation>
    </message>
    <message>
        <source>Whole page</source>
        <translation>整页</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>打印...</translation>
    </message>
    <message>
        <source>Save as PDF...</source>
        <translation>另存为 PDF...</translation>
    </message>
</context>
<context>
    <name>ReportPrint</name>
    <message>
        <source>Invalid Date</source>
        <translation>日期不正确</translation>
    </message>
    <message>
        <source>From ID is required</source>
        <translation>需要从代号</translation>
    </message>
</context>
<context>
    <name>SIProcessfrm</name>
    <message>
        <source>Direct Debit Process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>font-size: 16pt; font-weight: bold;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Se&amp;tup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clea&amp;r</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Due Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bank Deduction Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account no is compulsory for auto debit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>color: red; font-style: italic;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &amp;None</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SMSTemplatefrm</name>
    <message>
        <source>SMS Template Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SMS Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sea&amp;rch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SMS Content (Max 300 Charactor)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;- &amp;Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SMSfrm</name>
    <message>
        <source>SMS Master</source>
        <translation>短信</translation>
    </message>
    <message>
        <source>SMS Type</source>
        <translation>短信类型</translation>
    </message>
    <message>
        <source>Outstanding Due</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full Settled Loan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other SMS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Staff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>浏览(&amp;B)</translation>
    </message>
    <message>
        <source>Date From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company / Loan Status</source>
        <translation>公司 / 贷款状态</translation>
    </message>
    <message>
        <source>Race / Customer Status</source>
        <translation>种族 / 顾客状态</translation>
    </message>
    <message>
        <source>ACTIVE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>INACTIVE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BAD DEBT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BLACKLIST</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Level / Birth Month</source>
        <translation>用户级别 / 生日月份</translation>
    </message>
    <message>
        <source>Clerk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supervisor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Admin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>January</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>February</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>March</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>April</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>May</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>June</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>July</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>August</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>September</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>October</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>November</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>December</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Secured</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsecured</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show All Int Due</source>
        <translation>显示所有到期利息</translation>
    </message>
    <message>
        <source>Show Loan Bal</source>
        <translation>显示贷款余额</translation>
    </message>
    <message>
        <source>SMS Template</source>
        <translation>短信模板</translation>
    </message>
    <message>
        <source>&amp;Search Template</source>
        <translation>搜寻模板(&amp;S)</translation>
    </message>
    <message>
        <source>SMS Content</source>
        <translation>短信内容</translation>
    </message>
    <message>
        <source>&lt;- Insert</source>
        <translation>&lt;- 插入</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>全选(&amp;A)</translation>
    </message>
    <message>
        <source>Select &amp;None</source>
        <translation>全不选(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Process</source>
        <translation>处理(&amp;P)</translation>
    </message>
    <message>
        <source>S&amp;end</source>
        <translation>发送(&amp;E)</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>清除(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>Secured</source>
        <comment>label</comment>
        <translation>抵押</translation>
    </message>
    <message>
        <source>No</source>
        <translation>号</translation>
    </message>
    <message>
        <source>Customer Code</source>
        <translation>顾客代号</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>公司</translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation>顾客名字</translation>
    </message>
    <message>
        <source>HP</source>
        <translation>手机</translation>
    </message>
    <message>
        <source>Loan ID</source>
        <translation>贷款号码</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>Due Amt</source>
        <translation>到期数额</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>Loan Amt</source>
        <translation>贷款数额</translation>
    </message>
    <message>
        <source>Loan Date</source>
        <translation>贷款日期</translation>
    </message>
    <message>
        <source>Installment Amt</source>
        <translation>分期数额</translation>
    </message>
    <message>
        <source>Loan Bal</source>
        <translation>贷款余额</translation>
    </message>
    <message>
        <source>DOB</source>
        <translation>生日</translation>
    </message>
    <message>
        <source>Tel</source>
        <translation>电话</translation>
    </message>
    <message>
        <source>Area Code</source>
        <translation>地区代号</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>长度</translation>
    </message>
    <message>
        <source>Date Sent</source>
        <translation>发送日期</translation>
    </message>
    <message>
        <source>Sent by</source>
        <translation>发送者</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Staff ID</source>
        <translation>职员代号</translation>
    </message>
    <message>
        <source>Staff Name</source>
        <translation>职员名字</translation>
    </message>
    <message>
        <source>User Level</source>
        <translation>用户级别</translation>
    </message>
    <message>
        <source>AreaCode</source>
        <translation>地区代号</translation>
    </message>
    <message>
        <source>Due Date From</source>
        <translation>到期日从</translation>
    </message>
    <message>
        <source>Due Date To</source>
        <translation>到期日至</translation>
    </message>
    <message>
        <source>Register Date From</source>
        <translation>注册日期从</translation>
    </message>
    <message>
        <source>Register Date To</source>
        <translation>注册日期至</translation>
    </message>
    <message>
        <source>Invalid Date Format</source>
        <translation>日期不正确</translation>
    </message>
    <message>
        <source>Date To required</source>
        <translation>需要至日期</translation>
    </message>
    <message>
        <source>SMS Template is required</source>
        <translation>需要短讯模板</translation>
    </message>
    <message>
        <source>SMS Contents is required</source>
        <translation>需要短讯内容</translation>
    </message>
    <message>
        <source>Conform to process ?</source>
        <translation>确认进行？</translation>
    </message>
</context>
<context>
    <name>ScreenRules</name>
    <message>
        <source>Invalid character in text, please check</source>
        <translation>文字含有无效字符，请检查</translation>
    </message>
</context>
<context>
    <name>SelfBillFrm</name>
    <message>
        <source>Self-Bill Submission</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cl&amp;ass Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ta&amp;x Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Get Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>color: red; font-style: italic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sea&amp;rch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ca&amp;ncel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invoice No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supplier Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supplier SST No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID Type / ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NRIC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PASSPORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BRN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ARMY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get TIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supplier TIN No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conso EI00000000010</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supplier Misc Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supplier Bank Acc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status / uuid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supplier Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Postcode / City</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Country</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eg. +60XXXXXXXXX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tax Code / Amt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Class Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tax Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tax %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tax Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>color: red</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Settlementfrm</name>
    <message>
        <source>Loan Settlement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find a loan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print settlement letter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Settle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alternate Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Scheme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interest Rate % p.a.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Term</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installment Amt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Payment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Due Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other Charges</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settlement Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installment Payment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other Payment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settlement Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Settlement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SetupCaption</name>
    <message>
        <source>Race Setup</source>
        <translation>种族设定</translation>
    </message>
    <message>
        <source>Area Code Setup</source>
        <translation>地区设定</translation>
    </message>
    <message>
        <source>Salesman Setup</source>
        <translation>售銷員设定</translation>
    </message>
    <message>
        <source>Advertisement Setup</source>
        <translation>广告设定</translation>
    </message>
    <message>
        <source>Collection Type Setup</source>
        <translation>收款方式设定</translation>
    </message>
    <message>
        <source>Loan Repayment Setup</source>
        <translation>贷款类型设定</translation>
    </message>
    <message>
        <source>Loan Status</source>
        <translation>贷款详情设定</translation>
    </message>
    <message>
        <source>追帐状况</source>
        <translation>追帐状况</translation>
    </message>
    <message>
        <source>Company Category</source>
        <translation>公司种类</translation>
    </message>
    <message>
        <source>Cash Book Category</source>
        <translation>流动资金种类</translation>
    </message>
    <message>
        <source>Loan Type Setup</source>
        <translation>贷款类型</translation>
    </message>
    <message>
        <source>Collateral Type Setup</source>
        <translation>抵押类型设置</translation>
    </message>
    <message>
        <source>Bank Setup</source>
        <translation>银行设定</translation>
    </message>
    <message>
        <source>Power of Attorney Setup</source>
        <translation>Power of Attorney Setup</translation>
    </message>
</context>
<context>
    <name>SetupFrm</name>
    <message>
        <source>Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Setup - %2</source>
        <translation>设定 - %2</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>No amendment empty data</source>
        <translation>不可更改空的资料</translation>
    </message>
</context>
<context>
    <name>SetupModifyFrm</name>
    <message>
        <source>Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PA No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>储存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>刪除(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>Confirm to delete %1 ?</source>
        <translation>确定刪除 %1 ？</translation>
    </message>
</context>
<context>
    <name>SignIn</name>
    <message>
        <source>Too many failed tries, please try again in 1 second</source>
        <translation>失败次数太多，请 1 秒后再试</translation>
    </message>
    <message>
        <source>Too many failed tries, please try again in %1 seconds</source>
        <translation>失败次数太多，请 %1 秒后再试</translation>
    </message>
    <message>
        <source>Invalid User ID or Password</source>
        <translation>用户或密码不正确</translation>
    </message>
    <message>
        <source>User ID is require</source>
        <translation>需要用户</translation>
    </message>
    <message>
        <source>Password is require</source>
        <translation>需要密码</translation>
    </message>
</context>
<context>
    <name>SpecialRpt</name>
    <message>
        <source>Loan Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment Due</source>
        <translation>到期还账</translation>
    </message>
    <message>
        <source>font-weight: bold; font-size: 16pt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date From</source>
        <translation>从日期</translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date To</source>
        <translation>至日期</translation>
    </message>
    <message>
        <source>Company / Bank Code</source>
        <translation>公司 / 银行</translation>
    </message>
    <message>
        <source>Sorting Order</source>
        <translation>排序</translation>
    </message>
    <message>
        <source>&amp;List</source>
        <translation>列出(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>清除(&amp;C)</translation>
    </message>
    <message>
        <source>Ca&amp;ncel</source>
        <translation>取消(&amp;N)</translation>
    </message>
    <message>
        <source>No    </source>
        <translation>#</translation>
    </message>
    <message>
        <source>Loan ID      </source>
        <translation>贷款代号</translation>
    </message>
    <message>
        <source>Old Code    </source>
        <translation>旧号码</translation>
    </message>
    <message>
        <source>Due Date       </source>
        <translation>到期</translation>
    </message>
    <message>
        <source>Customer                                  </source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>Balance        </source>
        <translation>余额</translation>
    </message>
    <message>
        <source>Payment      </source>
        <translation>还本</translation>
    </message>
    <message>
        <source>Interest     </source>
        <translation>还利息</translation>
    </message>
    <message>
        <source>Late Charge    </source>
        <translation>罚款</translation>
    </message>
    <message>
        <source>Total          </source>
        <translation>总额</translation>
    </message>
    <message>
        <source>Withdrawal         </source>
        <translation>提款数额</translation>
    </message>
    <message>
        <source>Refund            </source>
        <translation>退还数额</translation>
    </message>
    <message>
        <source>Invalid Date Format</source>
        <translation>日期不正确</translation>
    </message>
    <message>
        <source>Date To is required</source>
        <translation>需要至日期</translation>
    </message>
    <message>
        <source>Company Code To is required</source>
        <translation>需要至公司</translation>
    </message>
    <message>
        <source>Conform to proceed?</source>
        <translation>确认进行？</translation>
    </message>
</context>
<context>
    <name>StartupFrm</name>
    <message>
        <source>Kestrel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SuppTransfrm</name>
    <message>
        <source>Supplier Transactions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>font-size: 18pt; font-weight: bold;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sea&amp;rch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;alendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supplier ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supplier Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transaction Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searc&amp;h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cance&amp;l</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Supplierfrm</name>
    <message>
        <source>Supplier Profiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>font-size: 18pt; font-weight: bold;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supplier ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sea&amp;rch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ca&amp;lendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supplier Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Transactions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cl&amp;ear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TermsFrm</name>
    <message>
        <source>Terms and Conditions</source>
        <translation>使用条款</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>关闭(&amp;C)</translation>
    </message>
</context>
<context>
    <name>UserFrm</name>
    <message>
        <source>User Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLineEdit { lineedit-password-character: 42; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation>公司</translation>
    </message>
    <message>
        <source>User Level</source>
        <translation>用户级别</translation>
    </message>
    <message>
        <source>Mobile No</source>
        <translation>手机号码</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>重填密码</translation>
    </message>
    <message>
        <source>Sign In From (hh:mm)</source>
        <translation>登入时间由 (hh:mm)</translation>
    </message>
    <message>
        <source>Sign In To (hh:mm)</source>
        <translation>登入时间至 (hh:mm)</translation>
    </message>
    <message>
        <source>Allow Edit</source>
        <translation>允许更改</translation>
    </message>
    <message>
        <source>Allow Delete</source>
        <translation>允许删除</translation>
    </message>
    <message>
        <source>Allow Discount</source>
        <translation>允许折扣</translation>
    </message>
    <message>
        <source>Allow Credit Limit</source>
        <translation>允许信用额</translation>
    </message>
    <message>
        <source>Special</source>
        <translation>特别</translation>
    </message>
    <message>
        <source>Follow Up</source>
        <translation>追帐</translation>
    </message>
    <message>
        <source>Access Loan</source>
        <translation>贷款权限</translation>
    </message>
    <message>
        <source>Access Payment</source>
        <translation>还账权限</translation>
    </message>
    <message>
        <source>Allowed Companies</source>
        <translation>可用公司</translation>
    </message>
    <message>
        <source>Menu Access</source>
        <translation>菜单权限</translation>
    </message>
    <message>
        <source>S&amp;earch</source>
        <translation>搜寻(&amp;E)</translation>
    </message>
    <message>
        <source>Find a user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>储存(&amp;S)</translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>删除(&amp;R)</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>清除(&amp;L)</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>User Setup</source>
        <comment>heading</comment>
        <translation>用户设定</translation>
    </message>
    <message>
        <source>You cannot change a user of a higher level</source>
        <translation>不能更改高于自己级别的用户</translation>
    </message>
    <message>
        <source>Confirm to save user ?</source>
        <translation>确定储存用户?</translation>
    </message>
    <message>
        <source>User saved</source>
        <translation>用户已储存</translation>
    </message>
    <message>
        <source>Confirm to remove user %1 ?</source>
        <translation>确定删除用户 %1 ?</translation>
    </message>
</context>
<context>
    <name>UserLogin</name>
    <message>
        <source>User Login</source>
        <translation>用户登入</translation>
    </message>
    <message>
        <source>QLineEdit { lineedit-password-character: 42; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please sign in</source>
        <translation>请登入</translation>
    </message>
    <message>
        <source>User ID</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>确定(&amp;O)</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserRecord</name>
    <message>
        <source>Please Input User ID</source>
        <translation>请输入用户</translation>
    </message>
    <message>
        <source>User Name is require</source>
        <translation>需要用户名</translation>
    </message>
    <message>
        <source>Please Select Company Code</source>
        <translation>请选择公司</translation>
    </message>
    <message>
        <source>Please Select User Level</source>
        <translation>请选择用户级别</translation>
    </message>
    <message>
        <source>You cannot give a level above your own</source>
        <translation>不能设定高于自己的级别</translation>
    </message>
    <message>
        <source>Password is require</source>
        <translation>需要密码</translation>
    </message>
    <message>
        <source>Password mismatch</source>
        <translation>密码不相配</translation>
    </message>
    <message>
        <source>Invalid Time, please check</source>
        <translation>时间不正确</translation>
    </message>
    <message>
        <source>User ID already exist</source>
        <translation>用户已存在</translation>
    </message>
    <message>
        <source>You cannot change a user of a higher level</source>
        <translation>不能更改高于自己级别的用户</translation>
    </message>
    <message>
        <source>The signed-in user cannot be removed</source>
        <translation>不能删除已登入的用户</translation>
    </message>
    <message>
        <source>You cannot remove a user of a higher level</source>
        <translation>不能删除高于自己级别的用户</translation>
    </message>
</context>
<context>
    <name>WebCam</name>
    <message>
        <source>Webcam Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>background-color: black; color: white;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmNIC</name>
    <message>
        <source>Customer New IC</source>
        <translation>顾客身份证查询</translation>
    </message>
    <message>
        <source>New IC / Old IC / Other IC</source>
        <translation>新/旧/其他身份证</translation>
    </message>
    <message>
        <source>Go</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation>顾客姓名</translation>
    </message>
    <message>
        <source>background-color: rgb(255, 192, 192);</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>清除(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>返回(&amp;C)</translation>
    </message>
    <message>
        <source>No</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Comp Code</source>
        <translation>公司代号</translation>
    </message>
    <message>
        <source>Loan ID</source>
        <translation>贷款编号</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation>到期日</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类别</translation>
    </message>
    <message>
        <source>Loan Amount</source>
        <translation>贷款额</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>余额</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Customer IC is require</source>
        <translation>需要顾客身份证号码</translation>
    </message>
</context>
<context>
    <name>frmPrinting</name>
    <message>
        <source>Documents Printing</source>
        <translation>打印文件</translation>
    </message>
    <message>
        <source>No</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Report Name</source>
        <translation>报告名称</translation>
    </message>
    <message>
        <source>Report Field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Send to Printer</source>
        <translation>发送到打印机</translation>
    </message>
    <message>
        <source>Preview On Screen</source>
        <translation>显示在屏幕</translation>
    </message>
    <message>
        <source>Check All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>打印(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>返回(&amp;C)</translation>
    </message>
    <message>
        <source>Confirm to print report?</source>
        <translation>确认打印报表？</translation>
    </message>
</context>
<context>
    <name>frmUserSignIn</name>
    <message>
        <source>User Access</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLineEdit { lineedit-password-character: 42; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User ID is require</source>
        <translation>需要用户</translation>
    </message>
    <message>
        <source>Password is require</source>
        <translation>需要密码</translation>
    </message>
</context>
</TS>
