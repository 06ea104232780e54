#include "Objects/MediaPathAnswers.h"

#include <gtest/gtest.h>

namespace {

// A file-system answer that changes every time it is worked out, so a repeated answer shows it was kept.
struct CountingLookup
{
    int asked = 0;
    int kind() { return ++asked; }
    QString absolute(const QString& path) { return QString("/doc/%1#%2").arg(path).arg(++asked); }
};

TEST(MediaPathAnswersTest, EachPathIsWorkedOutOncePerScope)
{
    CountingLookup lookup;
    MediaPathAnswers answers;
    ASSERT_EQ(MediaPathAnswers::current(), &answers);
    const auto kindOf = [&](const QString& path) {
        return answers.fileKind(path, [&] { return lookup.kind(); });
    };
    EXPECT_EQ(kindOf("/doc/a.png"), 1);
    EXPECT_EQ(kindOf("/doc/b.mov"), 2);
    EXPECT_EQ(kindOf("/doc/a.png"), 1);
    EXPECT_EQ(answers.absolutePath("a.png", [&] { return lookup.absolute("a.png"); }), "/doc/a.png#3");
    EXPECT_EQ(answers.absolutePath("a.png", [&] { return lookup.absolute("a.png"); }), "/doc/a.png#3");
    // The three questions are kept apart: a path's kind is no answer to whether it is a movie.
    EXPECT_TRUE(answers.isMovie("/doc/a.png", [] { return true; }));
    EXPECT_TRUE(answers.isMovie("/doc/a.png", [] { return false; }));
    EXPECT_EQ(lookup.asked, 3);
}

TEST(MediaPathAnswersTest, AnswersEndWithTheirScopeAndAnInnerScopeSharesTheOuter)
{
    CountingLookup lookup;
    {
        MediaPathAnswers outer;
        outer.fileKind("/doc/a.png", [&] { return lookup.kind(); });
        {
            MediaPathAnswers inner;
            EXPECT_EQ(MediaPathAnswers::current(), &outer);
        }
        // The inner scope's end leaves the outer one answering.
        ASSERT_EQ(MediaPathAnswers::current(), &outer);
        EXPECT_EQ(outer.fileKind("/doc/a.png", [&] { return lookup.kind(); }), 1);
    }
    EXPECT_EQ(MediaPathAnswers::current(), nullptr);
    // A later read sees the files as they are then.
    MediaPathAnswers later;
    EXPECT_EQ(later.fileKind("/doc/a.png", [&] { return lookup.kind(); }), 2);
}

} // namespace
