/*
 * Compares the message CounterTextProblem() returns for a counter text with a table of expected
 * messages, where an empty message means that the text is accepted.
 */
#include "TextEditors/TextEditorCommands.h"

#include <gtest/gtest.h>

TEST(CounterTextProblem, TheEditorSaysWhatIsWrongWithACounterText)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Speed [00.0]", ""},
        {"v. [55]", ""},
        {"", "Cannot set an empty string."},
        {"Speed", "The [ is missed"},
        {"Speed [00", "The ] is missed"},
        {"Speed ]0[", "The ] must go after the ["},
        {"Speed []", "You must enter a value between the brackets. E.g. [123] or [12.00]"},
        // Every full stop of the text counts, inside the brackets or not.
        {"v. [5]", "You must enter a value between the brackets. E.g. [123] or [12.00]"},
        {"[.]", "You must enter a value between the brackets. E.g. [123] or [12.00]"},
    };
    // The rows share one assertion, so the text is streamed into it to tell which row failed.
    for (const auto& [text, problem] : cases)
        EXPECT_EQ(TextEditorCommands::CounterTextProblem(QString::fromUtf8(text)), QString::fromUtf8(problem))
            << text;
}
