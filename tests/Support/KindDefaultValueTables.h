#pragma once

#include "ObjectKinds/NewObjectDefaults.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/SpriteValueTables.h"

// The values a new sprite of the object kind `kind` holds at its first frame: the kind's defaults, and 0 for
// the parameters it leaves out. The parameter list must be made first (MakeDefaulParameterList).
inline SpriteValueTables kindDefaultValueTables(int kind)
{
    SpriteValueTables tables;
    const Dict timeDict = NewObjectDefaults::TimeDictOfKind(kind);
    for (int index = 0; index < AnimatableParameterTable::kParameterCount; ++index) {
        const QString key = AnimatableParameterTable::TimeKeyFromIndex(index);
        tables[static_cast<size_t>(index)] = {timeDict.contains(key) ? timeDict.getFloat(key) : 0.0f};
    }
    return tables;
}
