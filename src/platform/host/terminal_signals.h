// Signals while the terminal is ours. The main-loop signals (INT, TERM,
// HUP, QUIT, TSTP, WINCH, CONT) are only noted by their handlers and acted
// on at the next poll; a terminating one that no poll takes within the
// watchdog period (two seconds) while the screen is ours (a loop that never polls) puts the
// terminal back and ends the process from a watchdog alarm. The crash
// signals (SEGV, ABRT, BUS, FPE, ILL) put the terminal back at once, with
// async-signal-safe writes of bytes prepared beforehand, and then take their
// default course.
#pragma once
#include <string_view>

struct termios;

namespace platform::host::terminal_signals {

// Installs the main-loop handlers (before ncurses starts, so that it keeps
// its own away); restore puts the previous actions back.
void installMainLoopHandlers();
void restoreMainLoopHandlers();

// What arrived since the last take: the terminating signal (INT, TERM, HUP
// or QUIT; 0 for none), a stop request, a resize, a continue.
int takeTermination();
bool takeStop();
bool takeResize();
bool takeContinue();
// Forgets INT and QUIT (typed at a child program that ran on the terminal).
void forgetInterrupts();

// Readable once a main-loop signal has come since the last drain: a wait
// for input also waits on it, so that no signal waits for the next key.
int wakeupDescriptor();
void drainWakeups();

// Stops the process as SIGTSTP would; returns once it is continued.
void stopNow();
// While a child program has the terminal, a stop request stops this
// process too, at once, as it stops the child (the terminal is already
// given back then).
void stopWithChildren(bool on);
// Ends the process by the signal's default action.
[[noreturn]] void terminateBy(int signal);

// The crash handlers, installed once. While armed (the screen is ours, no
// child program has the terminal) they and the watchdog write `restore` to
// the terminal's output and set its input back to `modes`.
void installCrashHandlers();
void armCrashRestore(std::string_view restore, const struct termios& modes, int input, int output);
void disarmCrashRestore();

// How long, in milliseconds, a terminating signal may wait for the main
// loop (two seconds unless set; tests shorten it).
void setWatchdogPeriod(long milliseconds);

}  // namespace platform::host::terminal_signals
