#pragma once

// Counts the heap allocations (malloc, calloc, realloc, aligned allocations and every operator new) that
// the constructing thread makes while the counter lives; other threads are not counted. Under the address
// sanitizer the counts come from its allocator's hooks, otherwise from the C allocation functions, which
// this file's object interposes.
//
// The OpenGL driver and the window system (Mesa, GLX, Xlib, xcb) allocate for their own ends inside GL
// calls and swaps, which the program cannot avoid: the allocations made with any of them on the stack are
// counted apart.
//
//     HeapAllocationCounter counted;
//     drawSomething();
//     EXPECT_EQ(counted.outsideGraphicsDriver(), 0);
class HeapAllocationCounter
{
public:
    HeapAllocationCounter();
    ~HeapAllocationCounter();
    HeapAllocationCounter(const HeapAllocationCounter&) = delete;
    HeapAllocationCounter& operator=(const HeapAllocationCounter&) = delete;

    // Every allocation of the thread since the counter was made.
    long count() const;
    // Those without the graphics driver or the window system on the stack.
    long outsideGraphicsDriver() const;

private:
    long mStart;
    long mStartOutside;
};
