// The run log of an unattended run: entries with their time and indented further lines, the
// file in the ANSI code page with CR LF; and how a silent run answers each kind of message
// box, with what it writes to the log.
#include "engine/RunLog.h"
#include "engine/UnattendedAnswers.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/AnsiText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace {

using platform::MessageButtons;
using platform::MessageKind;

const TAnswerTexts Texts{"Answered: %s.", "OK", "Yes", "No", "Retry", "Ignore"};

TEST(RunLog, EntriesCarryTheirTimeAndIndentFurtherLines) {
    TRunLog log;
    log.AddAt("2026-12-17 01:02:03", "The Morvane system is installed.\r\nCould not update:\n\"C:\\a\".");
    log.AddAt("2026-12-17 01:02:04", "Exit code 0.");
    const std::vector<std::string> expected = {
        "2026-12-17 01:02:03  The Morvane system is installed.",
        "    Could not update:",
        "    \"C:\\a\".",
        "2026-12-17 01:02:04  Exit code 0.",
    };
    EXPECT_EQ(log.Lines(), expected);
    log.Add("now");
    EXPECT_TRUE(std::regex_match(log.Lines().back(), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d  now)")));
}

// Each entry is in the file as soon as it is added: a run killed after it leaves it there.
TEST(RunLog, IsWrittenAsItGoesInTheAnsiCodePageWithCrLf) {
    testsupport::TempFolder folder;
    TRunLog log;
    log.AddAt("2026-12-17 01:02:03", "Into \"C:\\Morvan\u00e9\".\nDone");
    ASSERT_TRUE(log.AttachFile(folder / "setup.log"));
    const std::string first = platform::Utf8ToAnsi("2026-12-17 01:02:03  Into \"C:\\Morvan\u00e9\".\r\n    Done\r\n");
    EXPECT_EQ(testsupport::ReadFileBytes(folder / "setup.log"), first) << "the entries before it was attached";
    log.AddAt("2026-12-17 01:02:04", "Exit code 0.");
    EXPECT_EQ(testsupport::ReadFileBytes(folder / "setup.log"), first + "2026-12-17 01:02:04  Exit code 0.\r\n");
    log.DetachFile(folder / "setup.log");
    log.AddAt("2026-12-17 01:02:05", "not in the file");
    EXPECT_EQ(testsupport::ReadFileBytes(folder / "setup.log"), first + "2026-12-17 01:02:04  Exit code 0.\r\n");
    EXPECT_FALSE(log.AttachFile(folder / "missing\\setup.log")) << "a folder that is not there";
    EXPECT_FALSE(log.AttachFile(folder.Path())) << "a folder";
}

class UnattendedAnswersTest : public ::testing::Test {
protected:
    platform::MessageResult Ask(const std::string& text, MessageButtons buttons) {
        return answer(text, "Caption", buttons, MessageKind::Warning);
    }
    // The log's texts without their times.
    std::vector<std::string> Logged() const {
        std::vector<std::string> texts;
        for (const std::string& line : log.Lines()) texts.push_back(line.substr(line.find("  ") + 2));
        return texts;
    }
    TRunLog log;
    platform::MessageBoxHandler answer = UnattendedAnswers(log, Texts, TRetryPolicy{3, std::chrono::milliseconds(0)});
};

TEST_F(UnattendedAnswersTest, GoesOnAtEveryQuestionAndLogsIt) {
    EXPECT_EQ(Ask("Old components. Continue?", MessageButtons::YesNo), platform::mrYes);
    EXPECT_EQ(Ask("Installed.", MessageButtons::Ok), platform::mrOk);
    EXPECT_EQ(Ask("Go on?", MessageButtons::OkCancel), platform::mrOk);
    const std::vector<std::string> expected = {"Old components. Continue?", "Answered: Yes.", "Installed.",
                                               "Go on?", "Answered: OK."};
    EXPECT_EQ(Logged(), expected);
}

TEST_F(UnattendedAnswersTest, RetriesAFileInUseAFewTimesThenIgnoresIt) {
    for (int retry = 0; retry < 3; ++retry)
        EXPECT_EQ(Ask("File a is in use.", MessageButtons::RetryIgnore), platform::mrRetry) << retry;
    EXPECT_EQ(Ask("File a is in use.", MessageButtons::RetryIgnore), platform::mrIgnore);
    // The next file in use gets its own retries.
    EXPECT_EQ(Ask("File b is in use.", MessageButtons::RetryIgnore), platform::mrRetry);
    const std::vector<std::string> expected = {"File a is in use.", "Answered: Ignore.", "File b is in use."};
    EXPECT_EQ(Logged(), expected);
}

}  // namespace
