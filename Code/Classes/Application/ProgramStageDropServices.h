#pragma once

#include "Stage/StageDropServices.h"

// What drops on the stage need of the application: the media kind of a file from the program's kind lists,
// and where the preferences put a dropped file.
class ProgramStageDropServices : public StageDropServices
{
public:
    int WhichFileKind(const QString& path) const override;
    QString GetFinalPathName(const QString& path) const override;
};
