// mvunzip on several cores: workers, each with an extraction component of its own on a
// thread of its own, take the archive's entries in turn (every entry goes to exactly one
// worker), and their lines are printed entry by entry in index order, so that what the user
// sees, the files written and the exit code are those of a run on one worker.
#pragma once

#include "Options.h"
#include "ReportOutput.h"

#include <functional>

class TVCLUnZip;

// What one component's run reported.
struct RunCounts {
    int selected = 0;   // entries selected (OnStartUnZipInfo)
    int extracted = 0;  // UnZip's result
};

// How many workers the run gets: --threads (every core by default), but one whenever the
// run could ask a question (an overwrite question, a password on a terminal), spans several
// parts or has a rebuilt directory. Reads the directory of zip, whose settings must already
// be those of the run.
int WorkerCount(TVCLUnZip& zip, const ToolOptions& options);

// The run of one worker on its own component: settings and events, then UnZip.
using WorkerRun = std::function<RunCounts(TVCLUnZip& worker, ReportOutput& output)>;

// Runs `workers` workers over the archive of zip (whose directory is read), each on a new
// component prepared by run with the same settings; zip itself is cleared first (ClearZip),
// since every worker reads the directory for itself. An entry that writes where an earlier
// one writes (the same file, or a file against a folder) starts only when that one is done.
// Returns the selected count and the sum of the extracted counts. When a worker fails, the
// others take no further entry; the lines of the entries before the failed one and of the
// failed one are printed, files of later entries that a worker had already written are
// removed, and the failure is raised again.
RunCounts RunOnWorkers(TVCLUnZip& zip, int workers, bool showProgress, const WorkerRun& run);
