// The answers of an unattended run, and the logging of a run with a person at the screen.
#include "engine/UnattendedAnswers.h"

#include <memory>
#include <thread>
#include <utility>

#include "profile/MessageFormat.h"

namespace {

std::string AnswerName(const TAnswerTexts& texts, platform::MessageResult answer) {
    switch (answer) {
        case platform::mrYes: return texts.Yes;
        case platform::mrNo: return texts.No;
        case platform::mrRetry: return texts.Retry;
        case platform::mrIgnore: return texts.Ignore;
        // mrOk and any result not listed above are logged under the OK name.
        default: return texts.Ok;
    }
}

// Where the retries of one file in use stand.
struct RetryCount {
    std::string text;
    int retries = 0;
};

}  // namespace

platform::MessageBoxHandler UnattendedAnswers(TRunLog& log, TAnswerTexts texts, TRetryPolicy policy) {
    // The counter lives behind a shared pointer, so every copy of the returned handler advances
    // and resets the same count.
    auto retry = std::make_shared<RetryCount>();
    return [&log, texts = std::move(texts), policy, retry](const std::string& text, const std::string&,
                                                            platform::MessageButtons buttons, platform::MessageKind) {
        platform::MessageResult answer = platform::mrOk;
        // A Yes/No box is answered Yes; any set of buttons other than Yes/No or Retry/Ignore is
        // answered OK.
        if (buttons == platform::MessageButtons::YesNo) answer = platform::mrYes;
        if (buttons == platform::MessageButtons::RetryIgnore) {
            const bool sameFile = retry->text == text;
            // A different text starts a new count at zero.
            if (!sameFile) *retry = RetryCount{text, 0};
            if (retry->retries < policy.Retries) {
                ++retry->retries;
                // The text is logged only on the first asking, not on every retry. This sleep
                // blocks the calling thread.
                if (!sameFile) log.Add(text);
                std::this_thread::sleep_for(policy.Pause);
                return platform::mrRetry;
            }
            *retry = RetryCount{};
            if (!sameFile) log.Add(text);
            log.Add(FormatText(texts.AnswerFormat, {texts.Ignore}));
            return platform::mrIgnore;
        }
        log.Add(text);
        // OK-only boxes get their text logged but no answer line.
        if (buttons != platform::MessageButtons::Ok) log.Add(FormatText(texts.AnswerFormat, {AnswerName(texts, answer)}));
        return answer;
    };
}

platform::MessageBoxHandler LoggedAnswers(TRunLog& log, TAnswerTexts texts) {
    return [&log, texts = std::move(texts)](const std::string& text, const std::string& caption,
                                            platform::MessageButtons buttons, platform::MessageKind kind) {
        // The text is logged before the box is shown, so it is on disk even if the run ends while
        // the box is open.
        log.Add(text);
        const platform::MessageResult answer = platform::SystemMessageBox(text, caption, buttons, kind);
        if (buttons != platform::MessageButtons::Ok) log.Add(FormatText(texts.AnswerFormat, {AnswerName(texts, answer)}));
        return answer;
    };
}
