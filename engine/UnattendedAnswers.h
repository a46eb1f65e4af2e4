// Message boxes with no one at the screen. A silent run answers every box itself, as an
// unattended run must: OK, Yes (go on), and for a file in use Retry a few times with a pause
// between them, then Ignore. Each box's text and the answer go to the run log. With a person
// at the screen and a run log asked for, the boxes are shown as always and logged too.
#pragma once

#include <chrono>
#include <string>

#include "engine/RunLog.h"
#include "platform/Ui.h"

// The log's wording: the answer sentence ("Answered: %s.") and the names of the buttons.
struct TAnswerTexts {
    std::string AnswerFormat;
    std::string Ok;
    std::string Yes;
    std::string No;
    std::string Retry;
    std::string Ignore;
};

// How long a file in use is waited for: this many retries, each after the pause.
struct TRetryPolicy {
    int Retries = 5;
    std::chrono::milliseconds Pause{1000};
};

// The handler of a silent run; log must outlive it. The same Retry/Ignore text asked again
// right after a Retry counts as the same file.
platform::MessageBoxHandler UnattendedAnswers(TRunLog& log, TAnswerTexts texts, TRetryPolicy policy);
// The handler that shows each box on the screen and logs its text and the user's answer.
platform::MessageBoxHandler LoggedAnswers(TRunLog& log, TAnswerTexts texts);
