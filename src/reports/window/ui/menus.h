#pragma once
// The menu items of the reports: each opens the report window for its report file.
void RegisterReportMenuActions();
