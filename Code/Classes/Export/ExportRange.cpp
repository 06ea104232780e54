#include "Export/ExportRange.h"

ExportRange ExportRange::madeValid(int first, int last, int endTime)
{
    if (first < 0)
        first = 0;
    if (last < 0 || last > endTime)
        last = endTime;
    if (first > last || first > endTime)
        return {0, endTime};
    return {first, last};
}
