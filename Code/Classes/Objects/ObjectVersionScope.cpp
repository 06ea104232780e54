/*
 * Saves the global version on construction and puts it back on destruction, so nested scopes
 * unwind in reverse order.
 */
#include "Objects/ObjectVersionScope.h"

int gCurrentObjectVersion = ObjectVersionScope::kCurrentObjectVersion;

ObjectVersionScope::ObjectVersionScope(int version) : mPreviousVersion(gCurrentObjectVersion)
{
    gCurrentObjectVersion = version;
}

ObjectVersionScope::~ObjectVersionScope()
{
    gCurrentObjectVersion = mPreviousVersion;
}
