#pragma once

#include <vector>

class ZTSprites;
class ZTTreeNode;

// The stage as the user left it, kept through an export. The run empties the selection, so that its frames
// show no handles or outlines, and owns the clock the stage views would draw at; meanwhile every stage view
// shows the picture it showed as the run started, and the selection comes back when the run is over.
class ExportStageHold
{
public:
    explicit ExportStageHold(ZTSprites& sprites);
    ~ExportStageHold();
    ExportStageHold(const ExportStageHold&) = delete;
    ExportStageHold& operator=(const ExportStageHold&) = delete;

private:
    void restoreSelection();

    ZTSprites& mSprites;
    std::vector<ZTTreeNode*> mSelected;
    ZTTreeNode* mCurrent;
};
