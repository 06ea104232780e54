// The main of every *Bench program: the heap is prepared first, as the program's own main prepares it, so
// that what is measured is what the program does; then Google Benchmark runs as its own main runs it.
#include "Platform/System/ProcessHeap.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    ProcessHeap::prepare();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
