#pragma once
// The program's wiring: which screens exist, what the rules take from other subsystems
// through core's hooks, and which start-up jobs run. The one place that knows every subsystem;
// each subsystem hands its part to the registries of the shell and of core.

// Every subsystem's screens and menu entries (core/ui/menuactions.h).
void RegisterAllMenuActions();
// What the rules load through core's hooks: the company values of sign-in and print.
void RegisterRuleHooks();
// The subsystems' start-up jobs (shell/startupjobs.h).
void RegisterStartupJobs();
// All of the above, before the start-up.
void WireKestrel();
// The program: QApplication, the wiring and the run; returns the exit code.
int KestrelMain(int& argc, char** argv);
