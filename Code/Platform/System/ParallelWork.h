#pragma once

#include <cstddef>
#include <functional>

// Work made of independent pieces (the outlines of an imported drawing) runs on the calling thread and on
// threads kept for it, each thread taking the next piece left: pieces differ a lot in cost, so no thread gets
// a fixed share. The threads are started once and wait between runs. Started for each run they cost more
// than a small drawing's work, and what a thread keeps for itself (a tessellator, its part of the heap) was
// thrown away with them.
class ParallelWork
{
public:
    // At least two threads, else one per core the process may run on (not every core of the machine): a
    // thread waiting for a core holds up the whole run.
    static size_t threadCount();

    // Runs piece(i) for every i in 0 .. count - 1 and returns once all have run. Pieces must not throw.
    // One run at a time: a run asked for by another thread waits for the current one, and a run asked for
    // by a piece runs its own pieces on that piece's thread alone. Without threads to be had, the calling
    // thread runs every piece.
    static void forEachIndex(size_t count, const std::function<void(size_t)>& piece);

    // Ends the kept threads once the current run is over; the next run starts them again. The program's end
    // calls it so that no thread of ours is left waiting while the process tears down, and so does a test
    // suite before its leak check, which stops every thread to read its stack.
    static void endThreads();
};
