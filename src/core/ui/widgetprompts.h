#pragma once
// The window-system prompt handler and busy pointer.
void InstallWidgetPrompts();
