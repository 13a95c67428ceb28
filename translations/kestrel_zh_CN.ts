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
    <name>CashBookFrm</name>
    <message>
        <source>Cash Book</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transaction Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transaction Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Category</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transaction Amount</source>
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
        <source>&amp;Exit</source>
        <translation type="unfinished"></translation>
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
    <name>ChqCtrlFrm</name>
    <message>
        <source>Cheque</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cheque Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Laon ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cheque No</source>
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
        <source>Bank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add New</source>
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
        <source>&amp;Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CompCodeFrm</name>
    <message>
        <source>Company Code Setup</source>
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
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;E-Invoice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SMS Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Year Month Receipt No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>License No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Business Type</source>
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
        <source>Company Type</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Telephone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mobile No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AML/CFT Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AML/CFT Checking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MOHA Blacklisted IC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan amount exceeded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment amount exceeded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ALM/CFT Warning Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable STR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compliance Officer ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company Client ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company Client Secret</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ed&amp;it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intermediary Client ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intermediary Client Secret Key</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CompProfileFrm</name>
    <message>
        <source>Vendor Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Co. Reg. No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Telephone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fax</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact Person</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Handphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Co. WebSite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Co. email</source>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Due Date Listing</source>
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
        <source>Customer Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>* Double click for customer detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On Due Loan Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cust Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payable Amt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Balance</source>
        <translation type="unfinished"></translation>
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
</context>
<context>
    <name>FollowupFrm</name>
    <message>
        <source>Follow Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Due Date Record(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double click for detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Result Limit</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Track Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User ID</source>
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
        <source>&amp;Customer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan &amp;Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Follow Up Details</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FrmBuyGold</name>
    <message>
        <source>Buy Gold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buying Gold</source>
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
        <source>Company Code</source>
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
        <source>Customer Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gold Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item Type                    </source>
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
        <source>Weight (GM)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Amt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed Amt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remarks                    </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Estimate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other Charges</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pay Amount</source>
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
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID</source>
        <translation type="unfinished"></translation>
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
        <source>Loan ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trans Type</source>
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
        <source>Batch Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Charges Description </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inccured Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inccured Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interest Rate p.a.</source>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CDD(&amp;U)</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Letter &amp;Offer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Created By</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan &amp;Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Application Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company Code</source>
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
        <source>Repayment / Collateral</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Scheme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finance MRTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Loan Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interest Rate % p.a.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Term / Int Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expected Installment Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installment Amt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non Finance MRTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cal. Pa&amp;yment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>double click to remove link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Applicant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Applicant / Guarantor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relationship</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;= &amp;Add Customer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Approve Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;roperty Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collateral Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collateral Desc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collateral Market Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type Of Charge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Property Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buit Up Area (sq ft)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Land Area (sq ft)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Land Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leasehold Exp Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Property Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name of Valuer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valuation Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Force Sales Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expected Rental</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mukim</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lot No / PT No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>District</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Section No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Purchase Price</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Property Land</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bumi Price</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Construction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fire Insurance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sum Covered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MRTA Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insured</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sum Insured</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Premium</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Other Co&amp;nditions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conditions to be fulfilled before release of loan facilities:   </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Condition &amp;1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Condition &amp;2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Condition &amp;3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Condition &amp;4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Condition &amp;5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vendor M/S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other Conditions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Process &amp;Tracking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Created</source>
        <translation type="unfinished"></translation>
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
</context>
<context>
    <name>LoanExtendfrm</name>
    <message>
        <source>Extend Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Term</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payable Amt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Extend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;ut Short</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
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
    <name>LoanSettlementfrm</name>
    <message>
        <source>Loan Settlement</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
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
        <source>Company Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settle Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settle Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Term</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Payment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outstanding Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settlement Rebate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forfeit Deposit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment Record(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Settle</source>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Code</source>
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
        <source>Customer Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Customer Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Credit Limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>99-99-9999</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repayment / Collateral</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Scheme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Due Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stamping Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alternate Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lot No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount Before Top Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top Up</source>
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
        <source>Grace Period</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bullet Term</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installment Amt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installment</source>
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
        <source>Late Int Rate PA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offer Days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Term End Interest Start at</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Interest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stamp Fee</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deposit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Others</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CTOS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Legal Fee</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processing Fee</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Misc Charges</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Drawdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sijil Stamp No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount in Words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved Installment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Special Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ca&amp;l. Payment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cal. Int</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calc A&amp;mt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guarantor 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New IC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>999999-99-9999</source>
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
        <source>Relationship</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gender / Race</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mother Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From Customer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Employer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Business</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Income</source>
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
        <source>Tel / Fax</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Retrieve Photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guarantor 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Misc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule J Repayment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2nd Applicants</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IC / Alternate ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get Know</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Status / Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salesman ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Introducer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Introducer Comm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power of Attorney</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interest Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved Last Payment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[ SI Detail ]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Branch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact Person</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SI Ref No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SI Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SI Date Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collateral Items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collateral</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collateral Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collateral Desc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collateral Market Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name of Valuer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valuation Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Force Sales Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expected Rental</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Property Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type Of Charge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Property Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buit Up Area (sq ft)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Land Area (sq ft)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Land Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leasehold Exp Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mukim</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lot No / PT No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>District</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Section No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Purchase Price</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Property Land</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bumi Price</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Construction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insurance Co.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sum Covered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MRTA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment Records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toal Drawdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Payment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Late Int</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payments</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charges / Extra Payment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Agreement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment Schedule(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment Record(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drawdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checklist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cheque</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AML/CFT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Purpose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Further Describe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New</source>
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
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Pa&amp;yment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sc&amp;hedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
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
    <name>PaymentFrm</name>
    <message>
        <source>Payment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Payment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>font-weight: bold; font-size: 14pt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment Detail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pa&amp;y ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Loan ID</source>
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
        <source>Loan Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payable Amt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capital / Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interest / Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outstanding Charges</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Payment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment Installment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Late Interest / Disc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sc&amp;hedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>99-99-9999;_</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;alendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Due Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Due Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loan Scheme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interest Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Late Charge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Receipt No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bank Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cheque No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collection Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Late Charges</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interest Payment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other Charges</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multiple Payment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fix Repayment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Topup Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Misc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salesman ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salesman Comm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Withdraw Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Calender</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Withdraw Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repayment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bank in Return</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payment Record(s)</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Printing</source>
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
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expenses Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expenses Desc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Income</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Payout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cash / Bank / Cheque No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Category</source>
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
        <source>C&amp;lear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort Order</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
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
    <name>ReportFrm</name>
    <message>
        <source>Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>background-color: #C0FFC0;</source>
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
        <source>Code From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code To</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With Photo</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>font-weight: bold; font-size: 16pt;</source>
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
        <source>Company / Bank Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorting Order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;List</source>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report Field</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send to Printer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview On Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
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
