#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <vector>

// Puts the program globals back to the values they had before the first test after every test, so that a
// test never sees what an earlier one left behind and the cases pass alone, in any order and shuffled. The
// suite mains register one with the globals of the libraries the suite links (see ProgramGlobals.h).
class ProgramGlobalsGuard : public ::testing::EmptyTestEventListener
{
public:
    // Remembers the global's value as it is now.
    template <typename T> void keep(T& global)
    {
        mRestores.push_back([&global, initial = global] { global = initial; });
    }
    template <typename T, std::size_t N> void keep(T (&global)[N])
    {
        for (T& element : global)
            keep(element);
    }

    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    std::vector<std::function<void()>> mRestores;
};
