#pragma once
// The cleaning of the start-up archive's cache (the rules are chooseRemovals'): run by
// a start at most once a day per application, and by the start that puts a new archive
// in place, never by tovir-check.
#include "launch/StartupArchive.h"

// Cleans every application's folder of the cache that the plan's folder is in: when the
// plan's folder was not cleaned for a day, or at once when `now`. The plan's archive is
// never removed as a whole. Only folders the user alone may write and that the launcher
// marked as its own are entered; every archive whose lock another process holds (a live
// launch, a background maker) is left as it is.
void cleanStartupArchiveCache(const StartupArchivePlan& plan, bool now);
